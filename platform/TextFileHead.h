// The start of a text file for a read-only viewer: at most a given number of
// bytes, NUL bytes turned into blanks so the text is not cut at the first.
#pragma once

#include <cstddef>
#include <string>

namespace zw {

// Empty when the file is missing or unreadable.
std::string ReadTextFileHead(const std::string& path, size_t maxBytes);

}  // namespace zw
