// The items of the sales hierarchy as the editing commands see them: whether
// an item has members, and making a new one.
#include "document/HierarchyItems.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "document/Globals.h"
#include "document/JournalState.h"
#include "document/ProgramContext.h"
#include "document/UndoLog.h"
#include "document/ViewCore.h"
#include "document/ZonewrightDoc.h"
#include "platform/Text.h"
#include "platform/UiServices.h"
#include "resources/StringTable.h"

namespace {

constexpr uint32_t kUndoTool = 57643, kRedoTool = 57644;
constexpr size_t kNameBytes = 19;

// Item numbers run from 0 to ItemCount inclusive, so this also guarantees items 1 to 3, which a
// reserved name makes current.
bool HasItems() { return g_pDoc && g_pDoc->Items && g_pDoc->ItemCount >= 3; }
bool IsItem(int item) { return HasItems() && item >= 0 && item <= g_pDoc->ItemCount; }
HierarchyItem& ItemAt(int item) { return g_pDoc->Items[item]; }

// Whether a territory holds a member that counts.
bool TerritoryHasMembers(int item, bool onlyDisplayed) {
  CZonewrightDoc& doc = *g_pDoc;
  const CViewCore* view = doc.View();
  // Units and accounts share one chain, linked by NextMember and ended by 0; numbers from
  // kAccountBase up are accounts.
  uint32_t m = ItemAt(item).FirstChild;
  // An intact chain visits each unit and account at most once, so this bound stops a walk whose
  // links form a loop.
  const int64_t bound = static_cast<int64_t>(doc.UnitCount) + doc.AccountCount + 1;
  for (int64_t steps = 0; m != 0 && steps <= bound; ++steps) {
    if (m >= static_cast<uint32_t>(kAccountBase)) {
      const uint32_t a = m - kAccountBase;
      if (!doc.Accounts || a < 1 || a > static_cast<uint32_t>(doc.AccountCount)) return false;
      if (!onlyDisplayed || (doc.Accounts[a].Flags & 1)) return true;
      m = doc.Accounts[a].NextMember;
      continue;
    }
    if (!doc.Units || m > static_cast<uint32_t>(doc.UnitCount)) return false;
    const MapUnit& u = doc.Units[m];
    // A unit counts only on the view's alignment layer; without a view no unit counts, while
    // accounts still can.
    if (view && u.Layer == view->AlignmentLayer && (!onlyDisplayed || (u.Flags & UNIT_DRAWN))) return true;
    m = u.NextMember;
  }
  return false;
}

bool MembersTest(int item, bool onlyDisplayed, bool onlyShownTerritories) {
  if (!IsItem(item)) return false;
  const int level = ItemAt(item).Level;
  // Deleted items have negative levels and drop out here, before item 0 is accepted without
  // looking for members.
  if (level < LEVEL_TERRITORY) return false;
  if (item == 0) return true;
  auto territoryCounts = [&](int t) {
    if (onlyShownTerritories && !(ItemAt(t).Flags & ITEM_DISPLAYED)) return false;
    return TerritoryHasMembers(t, onlyDisplayed);
  };
  if (level == LEVEL_TERRITORY) return territoryCounts(item);
  // For higher levels, NextItem walks the items below this one until it returns 0, and the first
  // territory that counts settles the answer.
  int x = g_pDoc->NextItem(item, item);
  for (int steps = 0; x != 0 && steps <= g_pDoc->ItemCount; ++steps, x = g_pDoc->NextItem(x, item)) {
    if (ItemAt(x).Level == LEVEL_TERRITORY && territoryCounts(x)) return true;
  }
  return false;
}

}  // namespace

bool ItemHasAlignmentMembers(int item, bool onlyDisplayed) { return MembersTest(item, onlyDisplayed, false); }
// Unlike the test above, this skips territories that are not themselves displayed, whatever they
// hold.
bool ItemHasDisplayedMembers(int item, bool onlyDisplayed) { return MembersTest(item, onlyDisplayed, true); }

bool IsReservedItemName(const std::string& name) {
  std::string upper = name;
  // The cast keeps bytes above 127 from reaching toupper as negative values, which is undefined.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (upper == "UNASSIGNED") return true;
  if (upper.size() < 2 || upper.front() != '[' || upper.back() != ']') return false;
  const std::string inner = upper.substr(1, upper.size() - 2);
  for (unsigned id = 5001; id <= 5056; ++id) {
    if (inner == zw::LoadString(id)) return true;
  }
  return false;
}

// Picks a colour by how many items the level already has, cycling through 100 table strings: a
// count of 102 reads string 3003. Without a hierarchy the result is white.
COLORREF DefaultItemColor(int level) {
  if (!HasItems()) return 0xFFFFFF;
  CZonewrightDoc& doc = *g_pDoc;
  int count = 0;
  for (int i = kFirstUserItem; i <= doc.ItemCount; ++i)
    if (std::abs(static_cast<int>(doc.Items[i].Level)) == level) ++count;
  // The alternative hierarchies count too, and abs includes deleted items, so deleting one does
  // not shift the next colour.
  for (int h = 0; h < 3; ++h) {
    if (!doc.AltItems[h]) continue;
    for (int i = kFirstUserItem; i <= doc.AltItemCount[h]; ++i)
      if (std::abs(static_cast<int>(doc.AltItems[h][i].Level)) == level) ++count;
  }
  // Parts that sscanf cannot read keep these values, so an unreadable string gives white.
  int rgb[4] = {255, 255, 255, 0};
  std::sscanf(zw::LoadString(3001u + static_cast<unsigned>(count % 100)).c_str(), "%d %d %d %d", &rgb[0], &rgb[1],
              &rgb[2], &rgb[3]);
  // Red is the lowest byte: 255, 128, 0 gives 255 + 32768 + 0 = 33023.
  return static_cast<COLORREF>(rgb[0] + 256 * rgb[1] + 65536 * rgb[2]);
}

// The document side of a new item: record, undo record and its place under
// the current item of the level above. n receives the new number.
static AddItemResult CreateHierarchyItem(int level, const std::string& name, int& n) {
  CViewCore* view = HasItems() ? g_pDoc->View() : nullptr;
  if (!view || level < LEVEL_TERRITORY || level > LEVEL_REGION) return AddItemResult::Refused;
  CZonewrightDoc& doc = *g_pDoc;
  // A reserved name creates nothing; it only makes the fixed items 3, 2 and 1 current at their
  // levels.
  if (IsReservedItemName(name)) {
    doc.CurrentItem[LEVEL_TERRITORY] = 3;
    doc.CurrentItem[LEVEL_DISTRICT] = 2;
    doc.CurrentItem[LEVEL_REGION] = 1;
    return AddItemResult::Reserved;
  }
  // The left side is the number of user items including the new one, so at most kMaxUserItems - 1
  // can exist.
  if (doc.ItemCount - kFirstUserItem + 2 >= kMaxUserItems) {
    Program().ShowError(10036);
    return AddItemResult::Refused;
  }
  n = doc.ItemCount + 1;
  // The count and current item change only after the arrays have grown, so a failure here leaves
  // both as they were.
  if (!doc.GrowItemArrays(n)) return AddItemResult::Refused;
  doc.ItemCount = n;
  doc.CurrentItem[level] = n;
  HierarchyItem& it = doc.Items[n];
  std::memset(&it, 0, sizeof it);
  char code[16];
  // Four digits are a minimum: item 12 becomes H0012, item 12345 becomes H12345.
  std::snprintf(code, sizeof code, "H%04d", n);
  zw::CopyToField(it.Code, sizeof it.Code, code);
  zw::CopyToField(it.Name, kNameBytes + 1, name.substr(0, kNameBytes));
  it.Level = static_cast<int16_t>(level);
  // Level and ItemCount must be set first, because the new item is included in the count that
  // selects its colour.
  it.Colour = DefaultItemColor(level);
  it.Flags = ITEM_NO_MEMBERS;
  it.Created = doc.RecordDate;
  it.Changed = doc.RecordDate;
  doc.AppendJournalRecord(JOURNAL_NEW_ITEM, n, JOURNAL_ITEM);
  // Replay, undo and redo must not record the creation as a fresh user action.
  if (!view->Replaying && view->CurrentTool != kUndoTool && view->CurrentTool != kRedoTool)
    view->AddUndoRecord(UNDO_ADD_ITEM, static_cast<uint32_t>(n), static_cast<uint32_t>(level), 0, 0);
  view->ReparentItem(n, false);
  return AddItemResult::Added;
}

AddItemResult AddHierarchyItem(int level, const std::string& name) {
  int n = 0;
  const AddItemResult result = CreateHierarchyItem(level, name, n);
  if (result != AddItemResult::Added) return result;
  CZonewrightDoc& doc = *g_pDoc;
  // Climbs from the new item through its parents to item 0, marking each displayed; the step limit
  // ends a looped parent chain. This precedes the notification because ItemAdded promises
  // listeners a displayed item with displayed ancestors.
  for (int p = n, steps = 0; steps <= doc.ItemCount && p >= 0 && p <= doc.ItemCount; ++steps) {
    doc.Items[p].Flags |= ITEM_DISPLAYED;
    if (p == 0) break;
    p = doc.Items[p].Parent;
  }
  doc.MarkModified();
  doc.Notify(&IDocumentListener::ItemAdded, n);
  return result;
}

bool ChooseItemColour(CZonewrightDoc& doc, int item) {
  if (!doc.Items || item < 1 || item > doc.ItemCount) return false;
  // The chooser works on a copy, so cancelling leaves the item, journal and modified state
  // untouched.
  uint32_t colour = doc.Items[item].Colour;
  if (!zw::Ui().ChooseColour(colour)) return false;
  doc.Items[item].Colour = colour;
  doc.AppendJournalRecord(JOURNAL_ITEM_CHANGED, item, JOURNAL_ITEM);
  doc.MarkModified();
  return true;
}
