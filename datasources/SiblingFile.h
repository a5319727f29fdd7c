// The file beside a chosen one that holds the rest of its table (a dBase
// file's .dbf, a MapInfo table's .dat, a Quillbase database's .dbb).
#pragma once

#include <string>
#include <string_view>

// `path` with the extension of its file name (from the last '.' of the name
// on) replaced by `extension`, or with it appended to a name without one;
// found whatever the letter case of the file's name.
std::string SiblingFile(const std::string& path, std::string_view extension);
