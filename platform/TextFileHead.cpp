/*
 * Reads the start of a file into a buffer of the requested size, cuts it to what was read and
 * blanks out the NULs.
 */
#include "platform/TextFileHead.h"

#include <algorithm>

#include "platform/File.h"

namespace zw {

std::string ReadTextFileHead(const std::string& path, size_t maxBytes) {
  File file;
  if (!file.Open(path, File::kRead)) return {};
  std::string text(maxBytes, '\0');
  const size_t read = file.ReadAt(0, text.data(), maxBytes);
  // Cutting comes before the replacement; otherwise the unread filler would become trailing
  // blanks.
  text.resize(read);
  std::replace(text.begin(), text.end(), '\0', ' ');
  return text;
}

}  // namespace zw
