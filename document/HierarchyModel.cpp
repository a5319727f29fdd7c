// Walks and repairs of the sales hierarchy held in the item records, the
// access rule of password users, wiping the alignment and applying the
// assignment list of a legacy file.
//
// Every walk is bounded by the item count and ignores links that point
// outside the items, so a cycle or a wild link from a damaged journal cannot
// hang or crash the program.
#include <cstring>
#include <vector>

#include "document/Globals.h"
#include "document/QuickSort.h"
#include "document/UnitIndex.h"
#include "document/ZonewrightDoc.h"
#include "document/ViewCore.h"
#include "resources/StatusTexts.h"

namespace {

// A link to an item: 1 .. count, anything else means "none".
inline bool IsItemLink(uint32_t link, int count) {
  return link >= 1 && link <= static_cast<uint32_t>(count);
}

// Items that hold a chain of child items (the root, regions, districts);
// a territory's first and last child are member units.
inline bool HoldsItemChain(const HierarchyItem& item) { return item.Level > LEVEL_TERRITORY; }

inline bool IsFixedItem(uint32_t item) { return item >= 1 && item < kFirstUserItem; }

inline int CompareNames(const HierarchyItem& a, const HierarchyItem& b) {
  return std::strncmp(a.Name, b.Name, sizeof a.Name);
}

}  // namespace

int CZonewrightDoc::NextItem(int item, int top) {
  if (!Items || item < 0 || item > ItemCount) return 0;
  const HierarchyItem& it = Items[item];
  if (item == 0) return IsItemLink(it.FirstChild, ItemCount) ? static_cast<int>(it.FirstChild) : 0;
  if (it.Level > LEVEL_TERRITORY && IsItemLink(it.FirstChild, ItemCount)) return static_cast<int>(it.FirstChild);
  if (item == top) return 0;
  if (IsItemLink(it.NextSibling, ItemCount)) return static_cast<int>(it.NextSibling);
  int p = it.Parent;
  for (int steps = 0; steps <= ItemCount && p > 0 && p <= ItemCount; ++steps) {
    if (p == top) return 0;
    const HierarchyItem& parent = Items[p];
    if (IsItemLink(parent.NextSibling, ItemCount)) return static_cast<int>(parent.NextSibling);
    p = parent.Parent;
  }
  return 0;
}

bool CZonewrightDoc::IsDescendant(int item, int ancestor) {
  if (!Items || item < 0 || item > ItemCount) return false;
  int p = Items[item].Parent;
  for (int steps = 0; steps <= ItemCount && p > 0 && p <= ItemCount; ++steps) {
    if (p == ancestor) return true;
    p = Items[p].Parent;
  }
  return false;
}

bool CZonewrightDoc::CanUserAccessItem(int item) {
  if (CurrentUser == 0) return true;
  if (item >= 0 && item < kFirstUserItem) return true;
  if (!Items || item < 0 || item > ItemCount) return false;
  int i = item;
  for (int steps = 0; steps <= ItemCount && i > 0 && i <= ItemCount; ++steps) {
    if (Items[i].PasswordSlot == CurrentUser) return true;
    i = Items[i].Parent;
  }
  return false;
}

bool CZonewrightDoc::CanUserAccessUnit(int unit) {
  if (CurrentUser == 0) return true;
  if (unit >= kAccountBase) {
    const int account = unit - kAccountBase;
    if (!Accounts || account < 1 || account > AccountCount) return false;
    return CanUserAccessItem(Accounts[account].Item);
  }
  if (!Units || unit < 1 || unit > UnitCount) return false;
  const int alignmentLayer = View() ? View()->AlignmentLayer : -1;
  if (Units[unit].Layer != alignmentLayer) return true;
  return CanUserAccessItem(Units[unit].Item);
}

int CZonewrightDoc::GetHighestLevel() {
  int highest = 0;
  for (int i = kFirstUserItem; Items && i <= ItemCount; ++i) {
    const int level = Items[i].Level;
    if (level > highest && CanUserAccessItem(i)) highest = level;
  }
  return highest;
}

void CZonewrightDoc::RebuildSiblingChains() {
  if (!Items || ItemCount < 0) return;
  const int count = ItemCount;
  std::vector<uint8_t> reachable(static_cast<size_t>(count) + 1, 0);
  std::vector<uint8_t> placed(static_cast<size_t>(count) + 1, 0);
  std::vector<int> pending;

  // Marks the subtree below `top` as reachable and makes its chains sound on
  // the way: previous links and last children follow the next links, and a
  // chain is cut at the first entry that does not belong in it (a wild link,
  // an item met before, a deleted item or one naming another parent). What is
  // cut off is lost and placed again below.
  auto markSubtree = [&](int top) {
    pending.assign(1, top);
    while (!pending.empty()) {
      const int p = pending.back();
      pending.pop_back();
      HierarchyItem& parent = Items[p];
      if (!HoldsItemChain(parent)) continue;
      uint32_t prev = 0;
      uint32_t c = parent.FirstChild;
      while (c != 0) {
        const bool belongs = IsItemLink(c, count) && !reachable[c] && Items[c].Level > 0 && Items[c].Parent == p;
        if (!belongs) break;
        reachable[c] = 1;
        Items[c].PrevSibling = prev;
        pending.push_back(static_cast<int>(c));
        prev = c;
        c = Items[c].NextSibling;
      }
      if (prev) Items[prev].NextSibling = 0;
      else parent.FirstChild = 0;
      parent.LastChild = prev;
    }
  };

  reachable[0] = 1;
  markSubtree(0);

  // Parents come before their children (regions, then districts, then
  // territories), so a lost branch is placed from the top down. An item that
  // cannot be placed is left as it is and the next one is tried.
  for (int level = LEVEL_REGION; level >= LEVEL_TERRITORY; --level) {
    for (int x = 1; x <= count; ++x) {
      HierarchyItem& item = Items[x];
      if (item.Level != level || reachable[x] || placed[x] || !CanUserAccessItem(x)) continue;
      const int p = item.Parent;
      if (p < 0 || p > count || p == x || !HoldsItemChain(Items[p])) continue;
      HierarchyItem& parent = Items[p];
      const uint32_t last = parent.LastChild;
      if (IsItemLink(last, count) && Items[last].Parent == p && static_cast<int>(last) != x) {
        Items[last].NextSibling = static_cast<uint32_t>(x);
        item.PrevSibling = last;
      } else {
        parent.FirstChild = static_cast<uint32_t>(x);
        item.PrevSibling = 0;
      }
      item.NextSibling = 0;
      parent.LastChild = static_cast<uint32_t>(x);
      placed[x] = 1;
      if (reachable[p]) {
        reachable[x] = 1;
        markSubtree(x);
      }
    }
  }
}

void CZonewrightDoc::SortItemAmongSiblings(int x) {
  if (!Items || x < 1 || x > ItemCount) return;
  const int p = Items[x].Parent;
  if (p < 0 || p > ItemCount) return;
  HierarchyItem& parent = Items[p];
  const uint32_t ux = static_cast<uint32_t>(x);

  // Exchanges a with its next sibling b (a moves after b).
  auto swapWithNext = [&](uint32_t a, uint32_t b) {
    HierarchyItem& ia = Items[a];
    HierarchyItem& ib = Items[b];
    const uint32_t before = ia.PrevSibling;
    const uint32_t after = ib.NextSibling;
    if (IsItemLink(before, ItemCount)) Items[before].NextSibling = b;
    else parent.FirstChild = b;
    if (IsItemLink(after, ItemCount)) Items[after].PrevSibling = a;
    else parent.LastChild = a;
    ib.PrevSibling = IsItemLink(before, ItemCount) ? before : 0;
    ib.NextSibling = a;
    ia.PrevSibling = b;
    ia.NextSibling = IsItemLink(after, ItemCount) ? after : 0;
  };

  for (int steps = 0; steps <= ItemCount; ++steps) {
    const uint32_t v = Items[x].PrevSibling;
    if (!IsItemLink(v, ItemCount) || v == ux) break;
    const bool inOrder = CompareNames(Items[x], Items[v]) >= 0;
    if (inOrder && (IsFixedItem(ux) || !IsFixedItem(v))) break;
    swapWithNext(v, ux);
  }
  for (int steps = 0; steps <= ItemCount; ++steps) {
    const uint32_t w = Items[x].NextSibling;
    if (!IsItemLink(w, ItemCount) || w == ux) break;
    const bool inOrder = CompareNames(Items[x], Items[w]) <= 0;
    if (inOrder && (IsFixedItem(w) || !IsFixedItem(ux))) break;
    swapWithNext(ux, w);
  }
}

void CZonewrightDoc::ClearAlignment() {
  if (!Items) return;
  Notify(&IDocumentListener::TreeCleared);

  if (ItemCount >= kFirstUserItem) {
    std::memset(&Items[kFirstUserItem], 0, static_cast<size_t>(ItemCount - kFirstUserItem + 1) * sizeof(HierarchyItem));
  }
  Items[0].TreeItem = 0;
  ItemCount = kFirstUserItem - 1;
  for (int i = 1; i < kFirstUserItem; ++i) {
    CurrentItem[LEVEL_ROOT - i] = i;
    HierarchyItem& item = Items[i];
    item.Geometry.LabelX = 0;
    item.Geometry.LabelY = 0;
    item.FirstChild = 0;
    item.LastChild = 0;
    item.PrevSibling = 0;
    item.NextSibling = 0;
    item.TreeItem = 0;
    item.Flags = (item.Flags | ITEM_DISPLAYED | ITEM_NO_MEMBERS) & ~ITEM_CHANGED;
    Items[i - 1].FirstChild = static_cast<uint32_t>(i);
    Items[i - 1].LastChild = static_cast<uint32_t>(i);
  }
  Notify(&IDocumentListener::TreeRebuilt);

  const bool started = BeginProgress(282u, UnitCount + AccountCount);
  CViewCore* view = View();
  const uint8_t replaying = view ? view->Replaying : 0;
  const uint8_t noTreeRefresh = view ? view->NoTreeRefresh : 0;
  if (view) {
    view->Replaying = 1;
    view->NoTreeRefresh = 1;
  }
  const int territory = CurrentItem[LEVEL_TERRITORY];  // item 3 after the reset above
  for (int u = 1; Units && u <= UnitCount; ++u) {
    if (started) StepProgress(u);
    MapUnit& unit = Units[u];
    unit.Item = 0;
    unit.PrevMember = 0;
    unit.NextMember = 0;
    unit.Flags = (unit.Flags | UNIT_DRAWN) & ~UNIT_SELECTED;
    unit.LastChange = 0;
    if (view) {
      view->RelinkUnit(static_cast<uint32_t>(u));
    } else if (unit.Layer >= 1 && unit.Layer < kLayerSlots && (Layers[unit.Layer].Flags & LAYER_ALIGNMENT_CANDIDATE)) {
      // No view to move it (a document being set up on its own): append it
      // to the territory's member chain directly.
      HierarchyItem& target = Items[territory];
      unit.Item = static_cast<int16_t>(territory);
      unit.PrevMember = target.LastChild;
      if (target.LastChild) Units[target.LastChild].NextMember = static_cast<uint32_t>(u);
      else target.FirstChild = static_cast<uint32_t>(u);
      target.LastChild = static_cast<uint32_t>(u);
    }
  }
  // No account is ever created, so there are none to clear.
  if (view) {
    view->Replaying = replaying;
    view->NoTreeRefresh = noTreeRefresh;
  }
  if (started) EndProgress();
}

void CZonewrightDoc::ApplyPendingAssignments(int count) {
  if (count <= 0 || !PendingAssignments || !Items) return;
  CViewCore* view = View();
  if (!view) return;
  PendingAssignment* first = PendingAssignments;
  QuickSort(first, static_cast<size_t>(count), sizeof(PendingAssignment), CompareAssignmentOrder);
  const bool started = BeginProgress(173u, count);
  for (int i = 0; i < count; ++i) {
    const PendingAssignment& a = first[i];
    if (started) StepProgress(i);
    // A damaged legacy file may name units beyond the map or items that are
    // not live territories: those entries are left out.
    if (a.Unit < 1 || a.Unit > UnitCount) continue;
    if (a.Item < 1 || a.Item > ItemCount || Items[a.Item].Level != LEVEL_TERRITORY) continue;
    CurrentItem[LEVEL_TERRITORY] = a.Item;
    view->RelinkUnit(static_cast<uint32_t>(a.Unit));
    view->AlignLinkedUnits(static_cast<uint32_t>(a.Unit));
  }
  if (started) EndProgress();
}
