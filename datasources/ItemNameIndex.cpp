/*
 * Files each item of one level under a text key and remembers that key by item number, so that an
 * entry can be found again after the item has changed. The constructor files the items through
 * Update, which must run again after an item is created or moved, because Find sees only what was
 * filed.
 */
#include "datasources/ItemNameIndex.h"

#include <cstring>

#include "document/ZonewrightDoc.h"

namespace {

// Only A to Z are compared without regard to case, as the names are
// compared in the items' own 8-bit text.
std::string FoldedName(std::string_view name) {
  std::string folded(name);
  for (char& c : folded)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return folded;
}

std::string_view StoredName(const HierarchyItem& item) {
  return std::string_view(item.Name, strnlen(item.Name, sizeof item.Name));
}

}  // namespace

CItemNameIndex::CItemNameIndex(CZonewrightDoc& doc, int level, bool byParent)
    : doc_(doc), level_(level), byParent_(byParent) {
  for (int i = 1; doc_.Items && i <= doc_.ItemCount; ++i) Update(i);
}

// "East" under parent 7 becomes "EAST", a NUL and "7"; without byParent it is just "EAST".
std::string CItemNameIndex::KeyOf(std::string_view name, int parent) const {
  std::string key = FoldedName(name);
  // Names hold no NUL, so the parent after one cannot meet a name.
  if (byParent_) key.append(1, '\0').append(std::to_string(parent));
  return key;
}

int CItemNameIndex::Find(std::string_view name, int parent) const {
  const auto found = items_.find(KeyOf(name, parent));
  if (found == items_.end()) return 0;
  // The set is in ascending order, so the lowest accessible number wins.
  for (const int item : found->second)
    if (doc_.CanUserAccessItem(item)) return item;
  return 0;
}

void CItemNameIndex::Update(int item) {
  if (!doc_.Items || item < 1 || item > doc_.ItemCount) return;
  if (keyOfItem_.size() <= static_cast<size_t>(item)) keyOfItem_.resize(static_cast<size_t>(item) + 1);
  std::string& filed = keyOfItem_[static_cast<size_t>(item)];
  const HierarchyItem& it = doc_.Items[item];
  // An item of another level, or a deleted one with its level negated, gets an empty key and is
  // only taken out.
  const std::string key = it.Level == level_ ? KeyOf(StoredName(it), it.Parent) : std::string();
  if (key == filed && !key.empty()) return;
  if (!filed.empty()) {
    const auto old = items_.find(filed);
    if (old != items_.end()) {
      old->second.erase(item);
      if (old->second.empty()) items_.erase(old);
    }
  }
  filed = key;
  if (!key.empty()) items_[key].insert(item);
}
