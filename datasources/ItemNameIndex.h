// The items of one hierarchy level by name, for the table import: the name
// with only the letters A to Z folded, and the parent when the rows name the
// level above. A lookup gives the item a scan of the items in index order
// would find first among those the current user may access.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CZonewrightDoc;

class CItemNameIndex {
 public:
  // Every item of `level` the document holds now; `byParent` keys them by
  // their parent too.
  CItemNameIndex(CZonewrightDoc& doc, int level, bool byParent);

  // The first accessible item named `name` (under `parent` when keyed by
  // parent); 0 when there is none.
  int Find(std::string_view name, int parent) const;
  // An item was created or may have a new parent: its entry follows it.
  void Update(int item);

 private:
  std::string KeyOf(std::string_view name, int parent) const;

  CZonewrightDoc& doc_;
  int level_;
  bool byParent_;
  // Item numbers in index order under each key.
  std::unordered_map<std::string, std::set<int>> items_;
  // The key each item is filed under; empty when it is not filed.
  std::vector<std::string> keyOfItem_;
};
