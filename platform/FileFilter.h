// The filter texts the program's file dialogs are given, written as the
// stored settings and tables write them ("description|pattern|...||"), and
// the extension a chosen file type gives a name.
#pragma once

#include <string>
#include <vector>

namespace zw {

struct FileFilterEntry {
  std::string description;
  std::string pattern;  // e.g. "*.bmp" or "*.jpg;*.jpeg"
};

// The pairs of a filter text; the trailing "||" (or any empty tail) ends the
// list, and a description without a pattern is left out.
std::vector<FileFilterEntry> ParseFileFilter(const std::string& filter);
// The toolkit's wildcard text for the pairs ("description|pattern|...").
std::string WildcardOf(const std::vector<FileFilterEntry>& entries);

// The name a file type gives the name typed: the name without its extension
// (the text up to its last "." after the last "/"), an empty name becoming
// "*", with the pattern's first extension from its "." on. A pattern without
// a "." leaves the name as it is.
std::string NameForFilter(const std::string& name, const std::string& pattern);

// The same for a name that is about to be used: a pattern whose extension is
// itself a wildcard ("*.*") leaves the name alone, and so does an empty name.
std::string FinalNameForFilter(const std::string& name, const std::string& pattern);

}  // namespace zw
