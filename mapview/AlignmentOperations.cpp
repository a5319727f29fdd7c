// The alignment operations of the map's tools: assigning a unit to the
// current item of the shading level and dropping a dragged object. Both end
// in the document's own operations (document/AlignmentCore.h).
#include <algorithm>

#include "document/AlignmentCore.h"
#include "document/Globals.h"
#include "document/JournalState.h"
#include "document/ProgramContext.h"
#include "document/UndoLog.h"
#include "document/ViewDocument.h"
#include "document/ZonewrightDoc.h"
#include "mapview/ZonewrightView.h"

namespace {

// Inverted bounds let the first rectangle AddToRect merges set all four sides, as long as
// coordinates stay within 32767 of zero: min(32767, 10) gives a left of 10.
RectL EmptyRect() { return RectL{32767, 32767, -32767, -32767}; }

void AddToRect(RectL& into, const RectL& r) {
  // A rectangle without area is skipped, since its corner would otherwise stretch the union.
  if (r.left >= r.right || r.top >= r.bottom) return;
  into.left = std::min(into.left, r.left);
  into.top = std::min(into.top, r.top);
  into.right = std::max(into.right, r.right);
  into.bottom = std::max(into.bottom, r.bottom);
}

}  // namespace

// At territory level this relinks the unit itself; at higher levels it moves the whole branch the
// unit hangs on. The target is whatever CurrentItem holds for the level, so callers set that
// first.
void CZonewrightView::AssignUnit(int32_t unit, bool redraw) {
  CZonewrightDoc* doc = DocOf(*this);
  if (!doc || unit < 1 || !ValidUnit(*doc, unit)) return;
  MapUnit& u = doc->Units[unit];
  // The selection is dropped before the remaining checks, so it goes even when the assignment is
  // then refused.
  u.Flags &= ~UNIT_SELECTED;

  const int level = std::clamp(CurrentLevel, static_cast<int32_t>(LEVEL_TERRITORY), static_cast<int32_t>(LEVEL_REGION));
  // The unit's owner at the shading level, and the owner's child on the way.
  int owner = ValidItem(*doc, u.Item) ? u.Item : 0;
  int child = 0;
  // Example: the unit is in territory 5, whose parent 9 is at the shading level. The walk ends
  // with owner 9 and child 5, the branch to move. A unit without an item leaves child at 0. The
  // step limit ends the walk if parents form a loop.
  for (int steps = 0; owner != 0 && doc->Items[owner].Level < level && steps <= doc->ItemCount; ++steps) {
    child = owner;
    owner = ValidItem(*doc, doc->Items[owner].Parent) ? doc->Items[owner].Parent : 0;
  }
  const int target = doc->CurrentItem[level];
  if (target == 0 || !ValidItem(*doc, target)) return;
  const bool replayTool = IsReplayTool(CurrentTool);
  if (!IsUnitShown(unit) && !AutoAligning && !replayTool) return;
  // Replaying a journal skips the access checks here and for the child below.
  if (!doc->Journal.Replaying && !doc->CanUserAccessItem(target)) return;

  if (level > LEVEL_TERRITORY) {
    if (owner != target && child != 0) {
      if (!doc->Journal.Replaying && !doc->CanUserAccessItem(child)) return;
      ReparentItem(child, false);
      doc->Notify(&IDocumentListener::ItemMoved, child);
    }
    return;
  }

  // Runs even when the unit already belongs to the target, because the owner test comes after it.
  AlignLinkedUnits(static_cast<uint32_t>(unit));
  if (owner != target && IsCandidateUnit(*doc, static_cast<uint32_t>(unit))) {
    // The record needs the previous owner, which was read before any relinking. Replay tools add
    // none.
    if (!replayTool)
      AddUndoRecord(static_cast<uint16_t>(CurrentTool & 0xFFFF), static_cast<uint32_t>(unit),
                    static_cast<uint32_t>(owner), static_cast<uint32_t>(target), kUndoUnitFlag);
    RelinkUnit(static_cast<uint32_t>(unit));
  }
  if (redraw) InvalidateMapObject(unit);
}

// Works out the destination item, makes it current, then moves the dragged object. A refusal
// clears DragItem, so the drag is over either way.
bool CZonewrightView::DropDraggedItem() {
  CZonewrightDoc* doc = DocOf(*this);
  if (!doc || DragItem == 0 || DropItem == 0) return false;

  auto refuse = [&](bool tell) {
    if (tell) Program().ShowError(10006);
    DragItem = 0;
    return false;
  };
  // The dragged object must be what its level says.
  if (DragLevel == LEVEL_UNIT) {
    if (!ValidUnit(*doc, DragItem)) return refuse(false);
  } else if (DragLevel >= LEVEL_TERRITORY && DragLevel <= LEVEL_REGION) {
    if (!ValidItem(*doc, DragItem) || doc->Items[DragItem].Level != DragLevel) return refuse(false);
  } else if (DragLevel != LEVEL_ACCOUNT) {
    return refuse(true);
  }

  int destination = -1;  // the item that becomes current, at destinationLevel
  int destinationLevel = 0;
  if (DropLevel == DragLevel + 1) {
    destinationLevel = DropLevel;
    // Dropped on an item one level up: that item is the destination itself.
    destination = DropItem;
  } else if (DropLevel == DragLevel && DragLevel > LEVEL_UNIT) {
    destinationLevel = DragLevel + 1;
    // Dropped on a peer, the object joins that peer's parent.
    destination = ValidItem(*doc, DropItem) ? doc->Items[DropItem].Parent : -1;
  } else if (DropLevel == DragLevel && DragLevel == LEVEL_UNIT) {
    destinationLevel = LEVEL_TERRITORY;
    // Dropping unit 12 on unit 30 of territory 4 sends unit 12 to territory 4.
    destination = ValidUnit(*doc, DropItem) ? doc->Units[DropItem].Item : -1;
  } else if (DropLevel == LEVEL_ACCOUNT) {
    // Accounts arrive offset by kAccountBase and count from 1, so base + 3 is account 3.
    const int a = DropItem - kAccountBase;
    destinationLevel = LEVEL_TERRITORY;
    if (doc->Accounts && a >= 1 && a <= doc->AccountCount) destination = doc->Accounts[a].Item;
  } else {
    return refuse(true);
  }
  if (destinationLevel > LEVEL_ROOT || !ValidItem(*doc, destination)) return refuse(true);
  // A drop onto a unit outside every territory has nowhere to go.
  if (destination == 0 && destinationLevel != LEVEL_ROOT) return refuse(false);
  // Item 0 stands for the root level; any other destination must really be at the level worked out
  // above.
  const int wantLevel = destination == 0 ? static_cast<int>(LEVEL_ROOT) : doc->Items[destination].Level;
  if (wantLevel != destinationLevel) return refuse(true);
  if (!doc->CanUserAccessItem(destination)) return refuse(false);
  if (DragLevel == LEVEL_UNIT ? !doc->CanUserAccessUnit(DragItem) : !doc->CanUserAccessItem(DragItem))
    return refuse(false);
  // Must precede the move, because AssignUnit reads its target from this array.
  doc->CurrentItem[destinationLevel] = destination;

  ++UndoGroup;
  Flags |= VF_DROPPING;
  // Dragging an account moves nothing; it only changes the current item and the tree selection.
  if (DragLevel != LEVEL_ACCOUNT) {
    for (int i = 1; i <= doc->ItemCount; ++i) doc->Items[i].Flags &= ~ITEM_CHANGED;
    ChangeRect = EmptyRect();
    for (int u = 1; u <= doc->UnitCount && static_cast<size_t>(u) < UnitRects.size(); ++u) {
      bool under = false;
      if (DragLevel == LEVEL_UNIT) {
        under = u == DragItem;
      } else {
        int i = ValidItem(*doc, doc->Units[u].Item) ? doc->Units[u].Item : 0;
        // Climbs from the unit's item to the dragged level. With item 7 dragged, a unit in
        // territory 3 under 7 climbs from 3 to 7 and counts.
        for (int steps = 0; i != 0 && doc->Items[i].Level < DragLevel && steps <= doc->ItemCount; ++steps)
          i = ValidItem(*doc, doc->Items[i].Parent) ? doc->Items[i].Parent : 0;
        under = i == DragItem;
      }
      if (under) AddToRect(ChangeRect, UnitRects[static_cast<size_t>(u)]);
    }
    if (DragLevel == LEVEL_UNIT) {
      // No redraw here, as ChangeRect is redrawn once below.
      AssignUnit(DragItem, false);
    } else {
      ReparentItem(DragItem, true);
      doc->Notify(&IDocumentListener::ItemMoved, static_cast<int>(DragItem));
    }
    // The rectangles are in logical units; the redraw takes pixels.
    ChangeRect = LogicalRectToDevice(ChangeRect);
    if (ChangeRect.left < ChangeRect.right) RequestRedraw(ChangeRect, true);
  }
  Flags &= ~VF_DROPPING;
  Around().SelectTreeItem(doc->CurrentItem[std::min(DragLevel + 1, 6)]);
  DragItem = 0;
  return true;
}

