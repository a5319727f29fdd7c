/*
 * Splits a filter text into description and pattern pairs, joins pairs back with single bars, and
 * swaps a name's extension for the one a pattern carries. FinalNameForFilter screens out wildcard
 * extensions and empty names, then leaves the work to NameForFilter.
 */
#include "platform/FileFilter.h"

namespace zw {
namespace {

std::string FirstPattern(const std::string& pattern) { return pattern.substr(0, pattern.find(';')); }

// The extension of the pattern from its "." on, or empty.
std::string ExtensionOf(const std::string& pattern) {
  const std::string first = FirstPattern(pattern);
  // The first dot counts, so "*.tar.gz;*.tgz" gives ".tar.gz".
  const size_t dot = first.find('.');
  return dot == std::string::npos ? std::string() : first.substr(dot);
}

}  // namespace

std::vector<FileFilterEntry> ParseFileFilter(const std::string& filter) {
  std::vector<std::string> parts;
  size_t start = 0;
  // After a closing bar start equals the size; substr still accepts that and yields the empty part
  // that ends the loop.
  while (start <= filter.size()) {
    const size_t bar = filter.find('|', start);
    const std::string part = filter.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
    if (part.empty()) break;  // "||" ends the list
    parts.push_back(part);
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  std::vector<FileFilterEntry> entries;
  for (size_t i = 0; i + 1 < parts.size(); i += 2) entries.push_back({parts[i], parts[i + 1]});
  return entries;
}

std::string WildcardOf(const std::vector<FileFilterEntry>& entries) {
  std::string out;
  for (const FileFilterEntry& e : entries) {
    if (!out.empty()) out += '|';
    out += e.description + '|' + e.pattern;
  }
  return out;
}

std::string NameForFilter(const std::string& name, const std::string& pattern) {
  const std::string extension = ExtensionOf(pattern);
  if (extension.empty()) return name;
  const size_t slash = name.find_last_of('/');
  const size_t from = slash == std::string::npos ? 0 : slash + 1;
  const size_t dot = name.find_last_of('.');
  // A dot before the last '/' belongs to a folder: "/a.b/map" with "*.jpg" becomes "/a.b/map.jpg".
  std::string stem = dot != std::string::npos && dot >= from ? name.substr(0, dot) : name;
  if (stem.size() == from) stem += '*';
  return stem + extension;
}

std::string FinalNameForFilter(const std::string& name, const std::string& pattern) {
  const std::string extension = ExtensionOf(pattern);
  if (name.empty() || extension.find_first_of("*?") != std::string::npos) return name;
  return NameForFilter(name, pattern);
}

}  // namespace zw
