// Rebuilding the hierarchy and the alignment from the journal, record by
// record in file order. The replay moves units and items through the view's
// alignment operations while the replaying flags keep them from writing
// records of their own.
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "document/Globals.h"
#include "document/ZonewrightDoc.h"
#include "document/ViewTypes.h"
#include "document/ViewCore.h"
#include "platform/Clock.h"
#include "platform/UiServices.h"
#include "resources/StatusTexts.h"
#include "document/ProgramContext.h"

namespace {

// Sets both replaying flags for its lifetime and puts everything back on
// every way out, exceptions included.
class ReplayScope {
 public:
  ReplayScope(CZonewrightDoc& doc, CViewCore* view) : doc_(doc), view_(view) {
    if (view_) {
      viewReplaying_ = view_->Replaying;
      view_->Replaying = 1;
    }
    doc_.Journal.Replaying = true;
    doc_.Journal.BlockEnd = 0;
    doc_.Journal.NoBlockEnd = 0;
  }
  ~ReplayScope() {
    if (view_) view_->Replaying = viewReplaying_;
    doc_.Journal.Replaying = false;
    std::vector<uint8_t>().swap(doc_.Journal.Buffer);
    doc_.Journal.BufferLength = 0;
    doc_.RecordDate = doc_.AlignmentDate;
  }
  ReplayScope(const ReplayScope&) = delete;
  ReplayScope& operator=(const ReplayScope&) = delete;

 private:
  CZonewrightDoc& doc_;
  CViewCore* view_;
  uint8_t viewReplaying_ = 0;
  zw::WaitCursor wait_;
};

// Puts the two values a unit move borrows back when it ends.
class BorrowedMoveSettings {
 public:
  explicit BorrowedMoveSettings(CViewCore& view)
      : view_(view), autoPoint_(Program().AutoPointGeoAlign), layer_(view.AlignmentLayer) {}
  ~BorrowedMoveSettings() {
    Program().AutoPointGeoAlign = autoPoint_;
    view_.AlignmentLayer = layer_;
  }
  BorrowedMoveSettings(const BorrowedMoveSettings&) = delete;
  BorrowedMoveSettings& operator=(const BorrowedMoveSettings&) = delete;

 private:
  CViewCore& view_;
  int32_t autoPoint_;
  int32_t layer_;
};

// Progress over a journal that may be longer than an int counts.
class ReplayProgress {
 public:
  explicit ReplayProgress(uint64_t length) : divisor_(1 + length / INT_MAX) {
    started_ = BeginProgress(173u, static_cast<int>(length / divisor_));
    total_ = static_cast<int>(length / divisor_);
  }
  ~ReplayProgress() {
    if (started_) EndProgress();
  }
  ReplayProgress(const ReplayProgress&) = delete;
  ReplayProgress& operator=(const ReplayProgress&) = delete;
  void Step(uint64_t position) {
    if (!started_ || total_ <= 0) return;
    const int at = static_cast<int>(position / divisor_);
    // The bar has a thousand steps: tell it only when one is passed.
    const int permille = static_cast<int>(static_cast<int64_t>(at) * 1000 / total_);
    if (permille == lastPermille_) return;
    lastPermille_ = permille;
    StepProgress(at);
  }

 private:
  uint64_t divisor_;
  int total_ = 0;
  int lastPermille_ = -1;
  bool started_ = false;
};

// The colour of an item slot kept for a record that was not applied.
constexpr COLORREF kDeletedItemColour = 0xDFDFDF;

bool IsLiveItem(const CZonewrightDoc& doc, int n) { return n >= 0 && n <= doc.ItemCount && doc.Items[n].Level > 0; }

// A user item holds units of the alignment layer: some such unit belongs to
// an item of number 4 or more (only territories hold units).
bool UserItemsHoldAlignmentUnits(const CZonewrightDoc& doc, const CViewCore* view) {
  if (!doc.Units) return false;
  const int layer = view ? view->AlignmentLayer : -1;
  for (int u = 1; u <= doc.UnitCount; ++u) {
    const MapUnit& unit = doc.Units[u];
    if (unit.Item >= kFirstUserItem && (layer < 0 || unit.Layer == layer)) return true;
  }
  return false;
}

}  // namespace

void CZonewrightDoc::ReplayMovedUnit(CViewCore& view) {
  const JournalRecord& r = Journal.Record;
  const int parent = r.Parent;
  // Units belong to live territories only.
  if (!IsLiveItem(*this, parent) || Items[parent].Level != LEVEL_TERRITORY) return;
  CurrentItem[LEVEL_TERRITORY] = parent;
  const int u = Journal.Unit;
  if (u >= kAccountBase) return;
  BorrowedMoveSettings borrowed(view);
  Program().AutoPointGeoAlign = static_cast<int32_t>(r.Flags & 1u);
  view.AlignmentLayer = Units[u].Layer;
  // Contained units first, then the unit: the order of an assignment, so
  // the member chains come out as the user's own moves left them.
  const bool stepOfDeletion = !(Journal.Marker > kJournalLongFormMarker && (r.Flags & 2u));
  if (!(stepOfDeletion && IsInDeletionBlock())) view.AlignLinkedUnits(static_cast<uint32_t>(u));
  view.RelinkUnit(static_cast<uint32_t>(u));
  // The move's day, as the interactive move left it.
  if (Units[u].Item == parent) Units[u].LastChange = RecordDate;
}

void CZonewrightDoc::ReplayMovedItem(CViewCore& view) {
  const JournalRecord& r = Journal.Record;
  const int n = Journal.Item;
  const int level = r.Level;
  if (n > ItemCount || level < LEVEL_TERRITORY || level > LEVEL_REGION) return;
  HierarchyItem& item = Items[n];
  if (std::abs(item.Level) != level) return;
  // The parent must be a live item exactly one level up.
  const int parent = r.Parent;
  if (!IsLiveItem(*this, parent) || Items[parent].Level != level + 1) return;
  if (item.Level < 0) {
    item.Level = static_cast<int16_t>(-item.Level);
    item.Flags |= ITEM_DISPLAYED;
    item.Parent = 0;
    item.PrevSibling = 0;
    item.NextSibling = 0;
  }
  CurrentItem[level + 1] = parent;
  view.ReparentItem(n, false);
  if (item.Parent == parent) item.LastChange = RecordDate;
}

void CZonewrightDoc::ReplayNewItem(bool applied, Time32 day) {
  const HierarchyItem& image = Journal.Image;
  const int n = Journal.Item;
  if (image.Level < LEVEL_TERRITORY || image.Level > LEVEL_REGION) return;
  // The numbering started again: the alignment was cleared meanwhile.
  if (n < ItemCount) ClearAlignment();
  if (!GrowItemArrays(n)) return;
  ItemCount = n;
  HierarchyItem& item = Items[n];
  if (!applied) {
    item.Level = static_cast<int16_t>(-image.Level);
    item.Colour = kDeletedItemColour;
    return;
  }
  item = image;
  // The record's code names the slot; the image's own code may not.
  std::memset(item.Code, 0, sizeof item.Code);
  std::memcpy(item.Code, Journal.Record.Code, strnlen(Journal.Record.Code, sizeof item.Code - 1));
  item.LastJournalPos = static_cast<uint32_t>(Journal.Position);
  item.Parent = 0;  // linked by the move record that follows
  item.FirstChild = 0;
  item.LastChild = 0;
  item.PrevSibling = 0;
  item.NextSibling = 0;
  item.TreeItem = 0;
  item.Flags = (item.Flags | ITEM_DISPLAYED | ITEM_NO_MEMBERS) & ~ITEM_CHANGED;
  if (item.LinkedUnit > static_cast<uint32_t>(UnitCount)) item.LinkedUnit = 0;
  if (item.PasswordSlot < 0 || item.PasswordSlot > 255) item.PasswordSlot = 0;
  item.Created = day;
  item.Changed = RecordDate;
}

void CZonewrightDoc::ReplayChangedItem() {
  const int n = Journal.Item;
  if (n > ItemCount) return;
  const HierarchyItem& image = Journal.Image;
  HierarchyItem& item = Items[n];
  std::memcpy(item.Name, image.Name, sizeof item.Name);
  item.Colour = image.Colour;
  item.Changed = image.Changed;
  if (Locked && image.PasswordSlot >= 0 && image.PasswordSlot <= 255) item.PasswordSlot = image.PasswordSlot;
}

void CZonewrightDoc::ReplayMergedItem(CViewCore& view) {
  const int source = Journal.Item;
  const int target = Journal.Record.Parent;
  if (source > ItemCount || !IsLiveItem(*this, source) || !IsLiveItem(*this, target)) return;
  const int level = Items[source].Level;
  if (target == source || Items[target].Level != level || level < LEVEL_TERRITORY || level > LEVEL_REGION) return;
  CurrentItem[level] = target;
  // Every member moves to the target; the next link is read before a move.
  uint32_t member = Items[source].FirstChild;
  const int bound = UnitCount + ItemCount + 1;
  for (int steps = 0; member != 0 && steps < bound; ++steps) {
    if (level == LEVEL_TERRITORY) {
      if (member >= static_cast<uint32_t>(kAccountBase)) break;  // accounts do not move here
      if (member > static_cast<uint32_t>(UnitCount)) break;
      const uint32_t next = Units[member].NextMember;
      view.RelinkUnit(member);
      member = next;
    } else {
      if (member > static_cast<uint32_t>(ItemCount)) break;
      const uint32_t next = Items[member].NextSibling;
      view.ReparentItem(static_cast<int>(member), false);
      member = next;
    }
  }
  view.DeleteItem(source);
}

void CZonewrightDoc::ReplayJournal() {
  CViewCore* view = View();
  if (UserItemsHoldAlignmentUnits(*this, view)) ClearAlignment();

  ReplayScope scope(*this, view);
  bool current = OpenJournalForReplay();
  {
    ReplayProgress progress(Journal.Length);
    Time32 lastDate = 0, lastDay = 0;
    bool haveDay = false;
    while (current) {
      JournalRecord& r = Journal.Record;
      // Rebuild each object's chain of records from the order of the file.
      uint32_t* last = nullptr;
      if (Journal.Unit != -1) {
        if (Journal.Unit >= kAccountBase) {
          const int a = Journal.Unit - kAccountBase;
          if (Accounts && a >= 1 && a <= AccountCount) last = &Accounts[a].LastJournalPos;
        } else {
          last = &Units[Journal.Unit].LastJournalPos;
        }
      } else if (Journal.Item != -1 && GrowItemArrays(Journal.Item)) {
        last = &Items[Journal.Item].LastJournalPos;
      }
      if (last) {
        // A record whose link is right already is left as it is.
        const bool changed = r.PrevPos != *last;
        r.PrevPos = *last;
        *last = static_cast<uint32_t>(Journal.Position);
        if (changed) RewriteJournalRecord();
      }

      // Records of one day share their date: convert each date once.
      if (!haveDay || r.Date != lastDate) {
        lastDate = r.Date;
        lastDay = zw::LocalMidnight32(r.Date);
        haveDay = true;
      }
      const Time32 day = lastDay;
      RecordDate = day;
      const bool applied = day <= AlignmentDate;
      const bool itemKnown = Journal.Item != -1 && Journal.Item < ItemCapacity();
      switch (r.Type) {
        case JOURNAL_MOVED:
          if (!applied || !view) break;
          if (Journal.Unit != -1) ReplayMovedUnit(*view);
          else if (itemKnown) ReplayMovedItem(*view);
          break;
        case JOURNAL_NEW_ITEM:
          if (itemKnown) ReplayNewItem(applied, day);
          break;
        case JOURNAL_DELETED_ITEM:
          if (applied && view && itemKnown && IsLiveItem(*this, Journal.Item)) view->DeleteItem(Journal.Item);
          break;
        case JOURNAL_ITEM_CHANGED:
          if (applied && itemKnown) ReplayChangedItem();
          break;
        case JOURNAL_MERGED:
          if (applied && view && itemKnown) ReplayMergedItem(*view);
          break;
        case JOURNAL_LINKED_UNIT:
          if (applied && Journal.Unit != -1 && Journal.Unit < kAccountBase && r.Parent >= 0 && r.Parent <= ItemCount)
            Items[r.Parent].LinkedUnit = static_cast<uint32_t>(Journal.Unit);
          break;
        default:
          break;
      }
      current = NextLogObject();
      progress.Step(Journal.Position);
    }
  }

  if (view) {
    if (view->Flags & VF_SHOW_UNASSIGNED) Items[3].Flags |= ITEM_DISPLAYED;
    else Items[3].Flags &= ~ITEM_DISPLAYED;
  }
  // Parents before their children.
  for (int level = LEVEL_REGION; level >= LEVEL_TERRITORY; --level) {
    for (int i = kFirstUserItem; i <= ItemCount; ++i) {
      if (Items[i].Level != level) continue;
      Items[i].Flags &= ~ITEM_CHANGED;
      Notify(&IDocumentListener::ItemInserted, i);
    }
  }
  Notify(&IDocumentListener::ItemsRefreshed);
  // Replayed changes cannot be undone.
  if (view) {
    view->UndoPos = 0;
    view->UndoLimit = 0;
  }
}
