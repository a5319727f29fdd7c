/*
 * Turns the UTF-8 texts of an included data list into a map of Windows-1252 strings, built on the
 * first lookup and kept for the rest of the run.
 */
#include "resources/StringTable.h"

#include <algorithm>
#include <unordered_map>

#include "platform/Text.h"

namespace zw {
namespace {

struct StringEntry {
  unsigned id;
  const char* text;
};

const StringEntry kStrings[] = {
#include "resources/StringTableData.inc"
};

const std::unordered_map<unsigned, std::string>& Table() {
  static const std::unordered_map<unsigned, std::string> table = [] {
    std::unordered_map<unsigned, std::string> t;
    for (const StringEntry& e : kStrings) {
      // When an id occurs twice, emplace keeps the first text, while StringIds lists the id twice.
      t.emplace(e.id, ToCp1252(wxString::FromUTF8(e.text)));
    }
    return t;
  }();
  return table;
}

}  // namespace

std::string LoadString(unsigned id) {
  auto it = Table().find(id);
  return it == Table().end() ? std::string() : it->second;
}

bool HasString(unsigned id) { return Table().count(id) != 0; }

std::vector<unsigned> StringIds() {
  std::vector<unsigned> ids;
  for (const StringEntry& e : kStrings) ids.push_back(e.id);
  std::sort(ids.begin(), ids.end());
  return ids;
}

}  // namespace zw
