#include "datasources/SiblingFile.h"

#include "platform/File.h"

std::string SiblingFile(const std::string& path, std::string_view extension) {
  // Only the file's own name: a '.' in a folder's name is no extension.
  const std::string name = zw::FileNameOf(path);
  const std::string base = path.substr(0, path.size() - name.size()) + name.substr(0, name.rfind('.'));
  return zw::FindCaseInsensitive(base + std::string(extension));
}
