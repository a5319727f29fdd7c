// The view's undo log: appending records under the current group, dropping
// the oldest group of a full log, and replaying a group backwards (Undo) or
// forwards (Redo) through the ordinary alignment operations.
#include "document/UndoLog.h"

#include <wx/event.h>

#include <algorithm>
#include <cstring>

#include "document/Globals.h"
#include "document/JournalState.h"
#include "document/ZonewrightDoc.h"
#include "document/ViewDocument.h"
#include "mapview/CommandBinding.h"
#include "mapview/ZonewrightView.h"
#include "platform/Text.h"
#include "platform/UiServices.h"
#include "resources/CommandIds.h"
#include "resources/StringTable.h"
#include "resources/StatusTexts.h"

namespace {

// The three kinds share the document's Symbols array, so they are treated as one kind wherever
// slots are concerned.
bool IsShapeKind(uint32_t kind) { return kind == TOOL_RECTANGLE || kind == TOOL_ELLIPSE || kind == TOOL_LINE; }

// Empty rectangles are skipped, so something without a place on the screen does not stretch the
// region.
void Unite(RectL& into, const RectL& r) {
  if (r.left >= r.right || r.top >= r.bottom) return;
  into.left = std::min(into.left, r.left);
  into.top = std::min(into.top, r.top);
  into.right = std::max(into.right, r.right);
  into.bottom = std::max(into.bottom, r.bottom);
}

// One replay: the region (logical units) and whether anything needs drawing.
struct Replay {
  // Starts inside out, so the first rectangle united replaces it: with {10, 20, 30, 40} the
  // minimum of 32767 and 10 is 10, and the maximum of -32767 and 30 is 30. If nothing is united it
  // stays inverted, which ReplayGroup takes as no known region.
  RectL region{32767, 32767, -32767, -32767};
  bool redraw = false;
};

// Reads the journal record at pos (and the item image after it when asked
// and present). The read-ahead copy is dropped first: appends since it was
// filled do not reach it.
bool ReadJournalAt(CZonewrightDoc& doc, uint32_t pos, JournalRecord* record, HierarchyItem* image) {
  // Pending records are written out first, so the length tested below covers them. Position 0
  // stands for no record.
  doc.FlushJournal();
  if (!doc.JournalFile || !doc.JournalFile->IsOpen() || pos == 0) return false;
  if (pos >= doc.JournalFile->Length()) return false;
  // The reader works through the document's own cursor, marker and record. They are saved here and
  // put back on success and failure alike, so a lookup in the middle of a replay does not disturb
  // the journal's state.
  const uint64_t cursor = doc.Journal.Cursor;
  const uint32_t marker = doc.Journal.Marker;
  const JournalRecord current = doc.Journal.Record;
  doc.Journal.BufferLength = 0;
  doc.Journal.Cursor = pos;
  bool ok = doc.ReadJournalRecord();
  if (ok) {
    *record = doc.Journal.Record;
    if (image) {
      // The image follows the record directly, where the cursor stands after the read. Asking for
      // an image of another record type fails, even though the record itself was read.
      ok = (record->Type == JOURNAL_NEW_ITEM || record->Type == JOURNAL_ITEM_CHANGED) &&
           doc.JournalFile->Seek(doc.Journal.Cursor) &&
           doc.JournalFile->Read(image, sizeof *image) == sizeof *image;
      // Ends the name inside its field, whatever the file holds, since callers read it as a C
      // string.
      if (ok) image->Name[sizeof image->Name - 1] = 0;
    }
  }
  doc.Journal.Cursor = cursor;
  doc.Journal.Marker = marker;
  doc.Journal.Record = current;
  // The buffer now holds bytes from around pos, not from the restored cursor, so it is dropped
  // again.
  doc.Journal.BufferLength = 0;
  return ok;
}

void SetItemName(CZonewrightDoc& doc, int item, const char* name) {
  zw::CopyToField(doc.Items[item].Name, sizeof doc.Items[item].Name, std::string(name));
  doc.Notify(&IDocumentListener::ItemRenamed, item);
}

}  // namespace

// --- appending ------------------------------------------------------------------

void CZonewrightView::DropAnnotationUndoRecords(uint32_t kind) {
  // Removes the deletions of one annotation kind by moving the remaining records down in place.
  // UndoPos falls by one for each removed record below it, so it keeps pointing between the same
  // neighbours. With a limit of 5, UndoPos 3 and matches at 1 and 4, it ends as 2 and the limit as
  // 3. The vector keeps its size; UndoLimit alone marks the end.
  const int32_t limit = std::clamp<int32_t>(UndoLimit, 0, static_cast<int32_t>(UndoLog.size()));
  auto matches = [kind](const UndoRecord& r) {
    return r.Action == UNDO_DELETE_ANNOTATION && (r.Old == kind || (IsShapeKind(kind) && IsShapeKind(r.Old)));
  };
  int32_t kept = 0, pos = UndoPos;
  for (int32_t i = 0; i < limit; ++i) {
    const UndoRecord& r = UndoLog[static_cast<size_t>(i)];
    if (matches(r)) {
      if (i < UndoPos) --pos;
      continue;
    }
    UndoLog[static_cast<size_t>(kept++)] = r;
  }
  UndoPos = pos;
  UndoLimit = kept;
}

// --- menu -----------------------------------------------------------------------

std::string CZonewrightView::UndoMenuText(bool redo, bool* enabled) const {
  // UndoPos is a boundary between records: those below it can be undone, those from it up to
  // UndoLimit redone.
  const bool can = redo ? UndoPos >= 0 && UndoPos < UndoLimit && static_cast<size_t>(UndoPos) < UndoLog.size()
                        : UndoPos > 0 && static_cast<size_t>(UndoPos) <= UndoLog.size();
  if (enabled) *enabled = can;
  // The key stays in the text: the entry is where the key is registered.
  const char* key = redo ? "\tCtrl+A" : "\tCtrl+Z";
  if (!can) return zw::LoadString(redo ? 224u : 223u) + key;
  // The record next to the boundary names the entry for its whole group.
  const uint16_t action = UndoLog[static_cast<size_t>(redo ? UndoPos : UndoPos - 1)].Action;
  unsigned id = 0;
  switch (action) {
    case UNDO_ASSIGN_UNIT: id = redo ? 219 : 217; break;
    case UNDO_AUTO_ALIGN: id = redo ? 220 : 218; break;
    case UNDO_DELETE_ITEM:
    case UNDO_REPARENT_ITEM:
    case UNDO_DELETE_MEMBER:
    case UNDO_ADD_ITEM:
    case UNDO_RENAME_ITEM: id = redo ? 222 : 221; break;
    case UNDO_DELETE_ANNOTATION: id = redo ? 339 : 338; break;
    default: break;
  }
  return (id ? zw::LoadString(id) : std::string()) + key;
}

void CZonewrightView::BindUndoEvents() {
  // The entries' texts name the action they undo or redo.
  auto rule = [this](bool redo) {
    return [this, redo](wxUpdateUIEvent& event) {
      bool enabled = false;
      event.SetText(zw::FromCp1252(UndoMenuText(redo, &enabled)));
      event.Enable(enabled);
    };
  };
  zw::BindCommand(*this, TOOL_UNDO, [this] { OnEditUndo(); }, rule(false));
  zw::BindCommand(*this, TOOL_REDO, [this] { OnEditRedo(); }, rule(true));
}

// --- replay ---------------------------------------------------------------------

namespace {

// A unit back into (or again into) a territory.
void ReplayAssignment(CZonewrightView& view, CZonewrightDoc& doc, const UndoRecord& r, uint32_t territory,
                      Replay& out) {
  // Object numbers from kAccountBase up pass this test, but without being a valid unit they move
  // nothing and just ask for a redraw.
  if (!ValidUnit(doc, r.Object) && r.Object < static_cast<uint32_t>(kAccountBase)) return;
  // The target territory is handed to the assignment through CurrentItem, so the user's own choice
  // is kept aside and restored at the end.
  const int saved = doc.CurrentItem[LEVEL_TERRITORY];
  doc.CurrentItem[LEVEL_TERRITORY] = static_cast<int>(territory);
  const bool isUnit = ValidUnit(doc, r.Object);
  // A unit already in the target territory is not assigned again, though its place is still
  // redrawn.
  if (isUnit && doc.Units[r.Object].Item != static_cast<int>(territory)) {
    if (r.Flags & kUndoUnitFlag) {
      // Undo acts at the territory level whatever level the map shows.
      const int32_t level = view.CurrentLevel;
      view.CurrentLevel = LEVEL_TERRITORY;
      view.AssignUnit(static_cast<int32_t>(r.Object), false);
      view.CurrentLevel = level;
    } else {
      view.RelinkUnit(r.Object);
    }
  }
  if (isUnit) {
    // A unit can lie within a larger alignment unit, and then that one's rectangle is used; 0
    // means there is none.
    uint32_t shown = doc.FindContainingAlignmentUnit(r.Object);
    if (shown == 0) shown = r.Object;
    if (shown < view.UnitRects.size()) Unite(out.region, view.UnitRects[shown]);
  }
  doc.CurrentItem[LEVEL_TERRITORY] = saved;
  out.redraw = true;
}

void ReplayReparent(CZonewrightView& view, CZonewrightDoc& doc, const UndoRecord& r, bool redo, Replay& out) {
  const int item = static_cast<int>(r.Object);
  if (item < 1 || !ValidItem(doc, item)) return;
  const int level = doc.Items[item].Level;
  if (level < LEVEL_TERRITORY || level > LEVEL_REGION) return;
  if (!redo) {
    // The item comes back into sight with its ancestors and descendants.
    doc.Items[item].Flags &= ~ITEM_DISPLAYED;
    // The flag is cleared first so that the toggle turns the display on. When the toggle reports
    // false, the flag is set by hand.
    if (!view.Around().ToggleItemDisplay(item)) doc.Items[item].Flags |= ITEM_DISPLAYED;
  }
  // ReparentItem takes the new parent from the current item one level up: the old parent for undo,
  // the new one for redo.
  doc.CurrentItem[level + 1] = static_cast<int>(redo ? r.New : r.Old);
  view.ReparentItem(item, false);
  doc.Notify(&IDocumentListener::ItemMoved, item);
  Unite(out.region, view.GetItemScreenRect(item));
  out.redraw = true;
}

// Serves both the undo of a deletion and the redo of an addition. The item's slot still holds its
// data, so it needs its level and its links back.
void RestoreItem(CZonewrightView& view, CZonewrightDoc& doc, const UndoRecord& r) {
  const int item = static_cast<int>(r.Object);
  if (item < kFirstUserItem || !ValidItem(doc, item)) return;
  HierarchyItem& it = doc.Items[item];
  // The recorded level may carry a minus sign; -2 and 2 both mean level 2.
  const int level = std::abs(static_cast<int>(static_cast<int32_t>(r.Old)));
  if (it.Level > 0 || level < LEVEL_TERRITORY || level > LEVEL_REGION) return;
  it.Level = static_cast<int16_t>(level);
  it.Flags |= ITEM_DISPLAYED;
  // The parent is read before the links are cleared. The old siblings may have changed since, so
  // ReparentItem links the item afresh; a parent that is no longer valid becomes 0.
  const int parent = it.Parent;
  doc.CurrentItem[level + 1] = ValidItem(doc, parent) ? parent : 0;
  it.Parent = 0;
  it.PrevSibling = 0;
  it.NextSibling = 0;
  view.ReparentItem(item, false);
  doc.Notify(&IDocumentListener::ItemInserted, item);
  doc.Notify(&IDocumentListener::ItemMoved, item);
}

void RemoveItem(CZonewrightView& view, CZonewrightDoc& doc, const UndoRecord& r) {
  const int item = static_cast<int>(r.Object);
  if (item < kFirstUserItem || !ValidItem(doc, item) || doc.Items[item].Level < 0) return;
  view.DeleteItem(item);
  // Listeners hear of the deletion only if the level turned negative, which is the mark of a
  // deleted item.
  if (doc.Items[item].Level < 0) doc.Notify(&IDocumentListener::ItemDeleted, item);
}

// Old holds no name but the journal position of the record written for the rename. Redo takes the
// name from that record's image; undo looks for the item's previous image. If the rename is at
// 900, its PrevPos 600 is some other record and that one's PrevPos is 300, the name comes from
// 300. A chain that ends without an image leaves the name alone.
void ReplayRename(CZonewrightDoc& doc, const UndoRecord& r, bool redo) {
  const int item = static_cast<int>(r.Object);
  if (item < kFirstUserItem || !ValidItem(doc, item) || r.Old == 0) return;
  JournalRecord record{};
  HierarchyItem image{};
  if (redo) {
    if (ReadJournalAt(doc, r.Old, &record, &image)) SetItemName(doc, item, image.Name);
    return;
  }
  if (!ReadJournalAt(doc, r.Old, &record, nullptr)) return;
  // Back along the item's chain; positions must fall strictly, so a damaged
  // chain that points forward or at itself ends the walk.
  uint32_t last = r.Old;
  uint32_t pos = record.PrevPos;
  while (pos != 0 && pos < last) {
    if (!ReadJournalAt(doc, pos, &record, nullptr)) return;
    if (record.Type == JOURNAL_NEW_ITEM || record.Type == JOURNAL_ITEM_CHANGED) {
      // Read a second time for the image, as the type had to be known before asking for one.
      if (ReadJournalAt(doc, pos, &record, &image)) SetItemName(doc, item, image.Name);
      return;
    }
    last = pos;
    pos = record.PrevPos;
  }
}

void ReplayAnnotation(CZonewrightView& view, CZonewrightDoc& doc, const UndoRecord& r, bool redo, Replay& out) {
  const uint32_t slot = r.Object;
  // The log holds only deletions of annotations, so redo sets the deleted bit and undo clears it.
  // The annotation itself stays in its slot throughout.
  auto mark = [redo](uint32_t& flags, uint32_t bit) {
    if (redo) flags |= bit;
    else flags &= ~bit;
  };
  // A slot cleared since (Clear All) is not brought back.
  if (r.Old == TOOL_TEXT) {
    if (slot >= 500 || !(doc.Texts[slot].Flags & 0x1)) return;
    mark(doc.Texts[slot].Flags, 0x2);
    Unite(out.region, doc.Texts[slot].Bounds);
  } else if (r.Old == TOOL_PUSHPIN) {
    if (slot >= 500 || !(doc.Pushpins[slot].Flags & 0x100)) return;
    mark(doc.Pushpins[slot].Flags, 0x400);
    Unite(out.region, doc.Pushpins[slot].Bounds);
  } else if (IsShapeKind(r.Old)) {
    if (slot >= 100 || doc.Symbols[slot].Kind == 0) return;
    MapSymbol& s = doc.Symbols[slot];
    mark(s.Flags, 0x2);
    // The corners can be stored in either order, so they are sorted into a proper rectangle.
    const PointL a = view.MapToDevice(s.X1, s.Y1);
    const PointL b = view.MapToDevice(s.X2, s.Y2);
    Unite(out.region, RectL{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)});
  } else {
    return;
  }
  out.redraw = true;
}

// Deleting and adding an item mirror each other, so their cases use the same two functions with
// the directions swapped. An unknown action is passed over, and the replay goes on.
void ReplayRecord(CZonewrightView& view, CZonewrightDoc& doc, const UndoRecord& r, bool redo, Replay& out) {
  switch (r.Action) {
    case UNDO_ASSIGN_UNIT:
    case UNDO_AUTO_ALIGN:
    case UNDO_DELETE_MEMBER: ReplayAssignment(view, doc, r, redo ? r.New : r.Old, out); break;
    case UNDO_REPARENT_ITEM: ReplayReparent(view, doc, r, redo, out); break;
    case UNDO_DELETE_ITEM:
      if (redo) RemoveItem(view, doc, r);
      else RestoreItem(view, doc, r);
      break;
    case UNDO_ADD_ITEM:
      if (redo) RestoreItem(view, doc, r);
      else RemoveItem(view, doc, r);
      break;
    case UNDO_RENAME_ITEM: ReplayRename(doc, r, redo); break;
    case UNDO_DELETE_ANNOTATION: ReplayAnnotation(view, doc, r, redo, out); break;
    default: break;
  }
}

void ReplayGroup(CZonewrightView& view, bool redo) {
  CZonewrightDoc* doc = DocOf(view);
  if (!doc || !doc->Items) return;
  const int32_t size = static_cast<int32_t>(view.UndoLog.size());
  // The limit is clamped first because the position is clamped against it; after both, indexing
  // the log stays in range.
  view.UndoLimit = std::clamp(view.UndoLimit, 0, size);
  view.UndoPos = std::clamp(view.UndoPos, 0, view.UndoLimit);
  if (redo ? view.UndoPos >= view.UndoLimit : view.UndoPos <= 0) return;

  zw::WaitCursor wait;
  CZonewrightDoc::JournalAction action(*doc);  // the journal is written once, at the end
  const uint32_t tool = view.CurrentTool;
  view.SetTool(redo ? TOOL_REDO : TOOL_UNDO);
  const std::vector<UndoRecord>& log = view.UndoLog;
  // With groups 7, 7, 8, 8, 8 and UndoPos 5, undo takes group 8 and stops at 2; redo from there
  // takes the same three records and returns to 5.
  const uint16_t group = log[static_cast<size_t>(redo ? view.UndoPos : view.UndoPos - 1)].Group;
  // Cleared before the first record, so marks left by an earlier operation do not mix with those
  // of this replay.
  for (int i = 1; i <= doc->ItemCount; ++i) doc->Items[i].Flags &= ~ITEM_CHANGED;
  Replay replay;

  int count = 0;
  // The records are counted ahead for the progress display alone, which appears for more than 100;
  // the loops below find the group's end themselves.
  if (redo) {
    for (int32_t i = view.UndoPos; i < view.UndoLimit && log[static_cast<size_t>(i)].Group == group; ++i) ++count;
  } else {
    for (int32_t i = view.UndoPos - 1; i >= 0 && log[static_cast<size_t>(i)].Group == group; --i) ++count;
  }
  const bool progress = count > 100 && BeginProgress(202u, count);
  int step = 0;
  if (redo) {
    do {
      // A copy, so the record stays intact whatever the replayed operation does to the log.
      const UndoRecord r = log[static_cast<size_t>(view.UndoPos)];
      ReplayRecord(view, *doc, r, true, replay);
      ++view.UndoPos;
      if (progress) StepProgress(++step);
    } while (view.UndoPos < view.UndoLimit && log[static_cast<size_t>(view.UndoPos)].Group == group);
  } else {
    do {
      // Undo steps down before it reads and redo steps up after, since the position lies between
      // records. Going newest first, each record meets the state it left behind.
      --view.UndoPos;
      const UndoRecord r = log[static_cast<size_t>(view.UndoPos)];
      ReplayRecord(view, *doc, r, false, replay);
      if (progress) StepProgress(++step);
    } while (view.UndoPos > 0 && log[static_cast<size_t>(view.UndoPos - 1)].Group == group);
  }
  if (progress) EndProgress();

  if (replay.redraw) {
    // Units that were not drawn last time have no rectangle: the change is
    // somewhere on the map, so all of it is drawn again.
    const RectL region = view.LogicalRectToDevice(replay.region);
    if (region.left < region.right) view.RequestRedraw(region, true);
    else view.RequestRedraw(static_cast<const RectL*>(nullptr), true);
  }
  // The user's tool comes back last, after the redraw has been requested.
  view.SetTool(tool);
}

}  // namespace

void CZonewrightView::OnEditUndo() { ReplayGroup(*this, false); }

void CZonewrightView::OnEditRedo() { ReplayGroup(*this, true); }
