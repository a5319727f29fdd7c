// The only code that changes which item a map unit belongs to or which parent
// an item has. Every road that changes the alignment ends here, so every
// member chain and child chain is repaired here and nowhere else.
#include "document/AlignmentCore.h"

#include <algorithm>

#include "document/JournalState.h"
#include "document/ProgramContext.h"
#include "document/UndoLog.h"
#include "document/ViewCore.h"
#include "document/ViewDocument.h"
#include "document/ZonewrightDoc.h"
#include "resources/StatusTexts.h"

bool IsCandidateUnit(const CZonewrightDoc& doc, uint32_t unit) {
  const int layer = doc.Units[unit].Layer;
  return layer >= 1 && layer < kLayerSlots && (doc.Layers[layer].Flags & LAYER_ALIGNMENT_CANDIDATE);
}

bool IsReplayTool(uint32_t tool) { return tool == TOOL_UNDO || tool == TOOL_REDO; }

namespace {

// Chain links name units, or accounts from 500,000 on.
void SetNextMember(CZonewrightDoc& doc, uint32_t link, uint32_t next) {
  if (link >= static_cast<uint32_t>(kAccountBase)) {
    const uint32_t a = link - kAccountBase;
    if (doc.Accounts && a >= 1 && a <= static_cast<uint32_t>(doc.AccountCount)) doc.Accounts[a].NextMember = next;
  } else if (ValidUnit(doc, link)) {
    doc.Units[link].NextMember = next;
  }
}

void SetPrevMember(CZonewrightDoc& doc, uint32_t link, uint32_t prev) {
  if (link >= static_cast<uint32_t>(kAccountBase)) {
    const uint32_t a = link - kAccountBase;
    if (doc.Accounts && a >= 1 && a <= static_cast<uint32_t>(doc.AccountCount)) doc.Accounts[a].PrevMember = prev;
  } else if (ValidUnit(doc, link)) {
    doc.Units[link].PrevMember = prev;
  }
}

uint32_t NextMemberOf(const CZonewrightDoc& doc, uint32_t link) {
  if (link >= static_cast<uint32_t>(kAccountBase)) {
    const uint32_t a = link - kAccountBase;
    return doc.Accounts && a >= 1 && a <= static_cast<uint32_t>(doc.AccountCount) ? doc.Accounts[a].NextMember : 0;
  }
  return ValidUnit(doc, link) ? doc.Units[link].NextMember : 0;
}

// Changed flag and membership-change date of an item and its ancestors;
// with refreshIcons also their tree icons. The walk is bounded so that a
// damaged parent chain cannot hang it.
void MarkChangedUpwards(CZonewrightDoc& doc, int item, bool refreshIcons) {
  for (int steps = 0; ValidItem(doc, item) && steps <= doc.ItemCount; ++steps) {
    if (refreshIcons) doc.Notify(&IDocumentListener::ItemIconChanged, item);
    doc.Items[item].Flags |= ITEM_CHANGED;
    doc.Items[item].Changed = doc.RecordDate;
    if (item == 0) break;
    item = doc.Items[item].Parent;
  }
}

// Whether the item sits in its parent's child chain where its own links say.
bool InParentChain(const CZonewrightDoc& doc, int item) {
  const HierarchyItem& it = doc.Items[item];
  if (!ValidItem(doc, it.Parent)) return false;
  const HierarchyItem& parent = doc.Items[it.Parent];
  const bool prevOk = it.PrevSibling ? ValidItem(doc, it.PrevSibling) &&
                                           doc.Items[it.PrevSibling].NextSibling == static_cast<uint32_t>(item)
                                     : parent.FirstChild == static_cast<uint32_t>(item);
  const bool nextOk = it.NextSibling ? ValidItem(doc, it.NextSibling) &&
                                           doc.Items[it.NextSibling].PrevSibling == static_cast<uint32_t>(item)
                                     : parent.LastChild == static_cast<uint32_t>(item);
  return prevOk && nextOk;
}

void UnlinkFromParent(CZonewrightDoc& doc, int item) {
  HierarchyItem& it = doc.Items[item];
  if (InParentChain(doc, item)) {
    HierarchyItem& parent = doc.Items[it.Parent];
    if (it.PrevSibling) doc.Items[it.PrevSibling].NextSibling = it.NextSibling;
    else parent.FirstChild = it.NextSibling;
    if (it.NextSibling) doc.Items[it.NextSibling].PrevSibling = it.PrevSibling;
    else parent.LastChild = it.PrevSibling;
  }
  it.PrevSibling = 0;
  it.NextSibling = 0;
}

}  // namespace

void CViewCore::RelinkUnit(uint32_t unit) {
  CZonewrightDoc* doc = DocOf(*this);
  if (doc) RelinkUnit(unit, doc->CurrentItem[LEVEL_TERRITORY]);
}

// Moves unit into item's member chain; item is the current territory for
// every caller but the loaders, which pass it.
void CViewCore::RelinkUnit(uint32_t unit, int item) {
  CZonewrightDoc* doc = DocOf(*this);
  // Accounts would move here too; none exist.
  if (!doc || !ValidUnit(*doc, unit) || !ValidItem(*doc, item) || item == 0) return;
  MapUnit& u = doc->Units[unit];
  if (u.Item == item || !IsCandidateUnit(*doc, unit)) return;
  // Units belong to live territories only: anything else would thread a
  // unit into a chain of child items.
  if (doc->Items[item].Level != LEVEL_TERRITORY) return;
  if (!doc->ChangedByRecordDate(static_cast<int>(unit), false)) return;
  const int oldItem = ValidItem(*doc, u.Item) ? u.Item : 0;
  // The journal replays what every user did; a user's own changes stay
  // within the items he may see.
  if (!doc->Journal.Replaying && (!doc->CanUserAccessItem(item) || !doc->CanUserAccessItem(oldItem))) return;

  // A unit without an item (just loaded) is in no chain: unlinking it would
  // cut the root's chain of regions.
  if (oldItem != 0) {
    HierarchyItem& old = doc->Items[oldItem];
    if (u.PrevMember) SetNextMember(*doc, u.PrevMember, u.NextMember);
    else old.FirstChild = u.NextMember;
    if (u.NextMember) SetPrevMember(*doc, u.NextMember, u.PrevMember);
    else old.LastChild = u.PrevMember;
  }
  HierarchyItem& target = doc->Items[item];
  u.Item = static_cast<int16_t>(item);
  u.PrevMember = target.LastChild;
  u.NextMember = 0;
  if (target.LastChild) SetNextMember(*doc, target.LastChild, unit);
  else target.FirstChild = unit;
  target.LastChild = unit;

  if (oldItem != 0) doc->AppendJournalRecord(JOURNAL_MOVED, static_cast<int>(unit), JOURNAL_UNIT);
  if (!NoTreeRefresh) {
    MarkChangedUpwards(*doc, item, true);
    if (oldItem != 0) MarkChangedUpwards(*doc, oldItem, true);
    doc->MarkModified();
  }
}

void CViewCore::AlignLinkedUnits(uint32_t unit) {
  CZonewrightDoc* doc = DocOf(*this);
  if (!doc) return;
  const int first = doc->FindPairByContainer(unit);
  // Accounts would follow their containing unit here; none exist.
  if (first < 0) return;

  const uint8_t replaying = Replaying;
  // The linked moves write no journal records: a replay derives them again
  // from the unit's own record.
  Replaying = 1;
  const bool points = Program().AutoPointGeoAlign != 0;
  auto visited = [&](uint32_t member) {
    const bool onAlignmentLayer = ValidUnit(*doc, member) && doc->Units[member].Layer == AlignmentLayer;
    return points || (!onAlignmentLayer && member != unit);
  };
  const ContainmentPair* pairs = doc->Containment;
  int count = 0;
  for (int i = first; i < doc->ContainmentCount && pairs[i].Container == unit; ++i)
    if (visited(pairs[i].Member)) ++count;
  const bool started = !AutoAligning && !IsReplayTool(CurrentTool) && BeginProgress(253u, count);

  const int level = std::clamp(CurrentLevel, static_cast<int32_t>(LEVEL_TERRITORY), static_cast<int32_t>(LEVEL_REGION));
  int step = 0;
  for (int i = first; i < doc->ContainmentCount && pairs[i].Container == unit; ++i) {
    const uint32_t member = pairs[i].Member;
    if (!visited(member)) continue;
    if (started) StepProgress(++step);
    if (member == unit || !ValidUnit(*doc, member)) continue;
    if (doc->Units[member].Item == doc->CurrentItem[level]) continue;
    RelinkUnit(member);
  }
  Replaying = replaying;
  if (started) EndProgress();
}

void CViewCore::ReparentItem(int item, bool writeUndo) {
  CZonewrightDoc* doc = DocOf(*this);
  // The root never moves; deleted items are revived by their callers first.
  if (!doc || item < 1 || !ValidItem(*doc, item)) return;
  const int level = doc->Items[item].Level;
  if (level < LEVEL_TERRITORY || level > LEVEL_REGION) return;
  if (!doc->ChangedByRecordDate(item, true)) return;

  const int above = level + 1;
  const int oldParent = doc->Items[item].Parent;
  int newParent = doc->CurrentItem[above];
  if (newParent > 0 && newParent == oldParent) return;
  if (newParent == 0 && above < LEVEL_ROOT) {
    // No current item above: the first one the user may access becomes
    // current, and the item goes under it rather than under the root.
    for (int i = 1; i <= doc->ItemCount; ++i) {
      if (doc->Items[i].Level == above && doc->CanUserAccessItem(i)) {
        newParent = i;
        break;
      }
    }
    if (newParent == 0) return;
    doc->CurrentItem[above] = newParent;
  }
  if (!ValidItem(*doc, newParent)) return;
  const int parentLevel = newParent == 0 ? static_cast<int>(LEVEL_ROOT) : doc->Items[newParent].Level;
  if (parentLevel != above) return;
  // The reserved unassigned items keep their own chain root > 1 > 2 > 3.
  if (item < kFirstUserItem && newParent != item - 1) return;
  if (!doc->Journal.Replaying && (!doc->CanUserAccessItem(item) || !doc->CanUserAccessItem(newParent))) return;

  UnlinkFromParent(*doc, item);
  HierarchyItem& it = doc->Items[item];
  HierarchyItem& parent = doc->Items[newParent];
  it.Parent = static_cast<int16_t>(newParent);
  const uint32_t last = parent.LastChild;
  if (last >= 1 && last < static_cast<uint32_t>(kFirstUserItem) && last != static_cast<uint32_t>(item)) {
    // The unassigned item stays the last child.
    const uint32_t prev = doc->Items[last].PrevSibling;
    it.PrevSibling = prev;
    it.NextSibling = last;
    doc->Items[last].PrevSibling = static_cast<uint32_t>(item);
    if (prev) doc->Items[prev].NextSibling = static_cast<uint32_t>(item);
    else parent.FirstChild = static_cast<uint32_t>(item);
  } else {
    it.PrevSibling = last;
    it.NextSibling = 0;
    if (last) doc->Items[last].NextSibling = static_cast<uint32_t>(item);
    else parent.FirstChild = static_cast<uint32_t>(item);
    parent.LastChild = static_cast<uint32_t>(item);
  }

  if (writeUndo)
    AddUndoRecord(UNDO_REPARENT_ITEM, static_cast<uint32_t>(item), static_cast<uint32_t>(oldParent),
                  static_cast<uint32_t>(newParent), 0);
  if (!NoTreeRefresh) {
    MarkChangedUpwards(*doc, newParent, false);
    MarkChangedUpwards(*doc, oldParent, false);
  }
  doc->SortItemAmongSiblings(item);
  doc->AppendJournalRecord(JOURNAL_MOVED, item, JOURNAL_ITEM);
  if (!NoTreeRefresh) doc->MarkModified();
}

bool CViewCore::DeleteItem(int item) {
  CZonewrightDoc* doc = DocOf(*this);
  // The root and the fixed unassigned items are never deleted.
  if (!doc || item < kFirstUserItem || !ValidItem(*doc, item)) return false;
  HierarchyItem& it = doc->Items[item];
  if (it.Level < 0) return false;
  if (!doc->Journal.Replaying && !doc->CanUserAccessItem(item)) return false;
  // Above territories the chain holds child items, not units: such an item
  // must be emptied by its caller first.
  if (it.Level > LEVEL_TERRITORY && it.FirstChild != 0) return false;

  doc->InBatch = 1;
  doc->CurrentItem[LEVEL_TERRITORY] = 3;
  const bool writeUndo = !IsReplayTool(CurrentTool) && !doc->Journal.Replaying;
  bool drawn = false;
  uint32_t member = it.Level == LEVEL_TERRITORY ? it.FirstChild : 0;
  for (int64_t steps = 0; member != 0 && steps <= static_cast<int64_t>(doc->UnitCount) + doc->AccountCount; ++steps) {
    const uint32_t next = NextMemberOf(*doc, member);
    if (ValidUnit(*doc, member)) {
      MapUnit& u = doc->Units[member];
      if (writeUndo) AddUndoRecord(UNDO_DELETE_MEMBER, member, static_cast<uint32_t>(u.Item), 3, 0);
      if (u.Flags & UNIT_DRAWN) drawn = true;
      RelinkUnit(member);
    }
    member = next;
  }
  // A member that could not be handed over keeps the item alive, so that no
  // unit is left in the chain of a deleted item.
  if (it.Level == 0 || (it.Level == LEVEL_TERRITORY && it.FirstChild != 0)) {
    doc->InBatch = 0;
    return it.Level == 0 ? false : drawn;
  }

  UnlinkFromParent(*doc, item);
  it.Level = static_cast<int16_t>(-it.Level);
  it.Flags &= ~ITEM_DISPLAYED;
  doc->AppendJournalRecord(JOURNAL_DELETED_ITEM, item, JOURNAL_ITEM);
  doc->InBatch = 0;
  doc->MarkModified();
  return drawn;
}
