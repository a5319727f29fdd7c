// A text in double quotes with each double quote inside doubled: a
// delimited SQL identifier, and a csv value as RFC 4180 writes it.
#pragma once

#include <string>
#include <string_view>

inline void AppendDoubleQuoted(std::string& out, std::string_view text) {
  out += '"';
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}
