// Where a map text's line too wide for its box is cut: before its last
// blank, else before its last hyphen (which then begins the next line);
// never at its start, so that every line takes a character.
#pragma once

#include <string>

namespace zw {

// The length the line keeps, or npos when it stays whole.
inline size_t TextCutPoint(const std::string& line) {
  const size_t blank = line.find_last_of(' ');
  if (blank != std::string::npos && blank > 0) return blank;
  const size_t hyphen = line.find_last_of('-');
  if (hyphen != std::string::npos && hyphen > 0) return hyphen;
  return std::string::npos;
}

}  // namespace zw
