// The keys of the map view (Esc, Delete, F8), the annotation tools' buttons
// and the Clear All commands.
#include <wx/event.h>

#include <algorithm>
#include <iterator>

#include "document/Globals.h"
#include "document/UndoLog.h"
#include "document/ViewDocument.h"
#include "document/VirtualArrays.h"
#include "document/ZonewrightDoc.h"
#include "mapview/CommandBinding.h"
#include "mapview/ZonewrightView.h"

namespace {

enum : int { kCmdClearAllPushpins = 32868, kCmdClearAllText = 32869, kCmdClearAllSymbols = 32870 };

// Puts the corners in order before growing, since a line's end points may come either way round:
// {10, 4, 2, 8} grown by 1 becomes {1, 3, 11, 9}.
RectL Grown(const RectL& r, int by) {
  return {std::min(r.left, r.right) - by, std::min(r.top, r.bottom) - by, std::max(r.left, r.right) + by,
          std::max(r.top, r.bottom) + by};
}

}  // namespace

// The result says whether the key was used up. Delete counts as used even when nothing is being
// edited.
bool CZonewrightView::OnKeyDown(int key) {
  switch (key) {
    case WXK_ESCAPE: SetTool(TOOL_QUERY); return true;
    case WXK_F8: ShowVirtualMemoryStatus(); return true;
    case WXK_DELETE: break;
    default: return false;
  }
  CZonewrightDoc* doc = DocOf(*this);
  if (!doc || TrackKind == 0) return true;
  int32_t slot = -1;
  RectL device{};
  if (TrackKind == TOOL_TEXT) slot = SelectedText;
  else if (TrackKind == TOOL_PUSHPIN) slot = SelectedPushpin;
  else slot = SelectedShape;
  // The limit must match the array indexed below: 500 slots for texts and pushpins, 100 for
  // shapes. A selection of -1 ends here, before an undo record is written.
  const int32_t slots = TrackKind == TOOL_TEXT || TrackKind == TOOL_PUSHPIN ? 500 : 100;
  if (slot < 0 || slot >= slots) return true;
  ++UndoGroup;
  // The record names only the slot and the kind, so it has to be written before both are reset
  // below.
  AddUndoRecord(UNDO_DELETE_ANNOTATION, static_cast<uint32_t>(slot), static_cast<uint32_t>(TrackKind), 0, 0);
  // Must run while TrackKind is still set, because HideHandles inverts the frame away only then.
  HideHandles(nullptr);
  PrepareMapDC(nullptr);
  if (TrackKind == TOOL_TEXT) {
    // Only a flag changes. The text stays in its slot, as the undo record holds no copy of it.
    doc->Texts[slot].Flags |= 2u;
    device = LogicalRectToDevice(doc->Texts[slot].Bounds);
    SelectedText = -1;
  } else if (TrackKind == TOOL_PUSHPIN) {
    doc->Pushpins[slot].Flags |= PUSHPIN_DELETED;
    device = LogicalRectToDevice(doc->Pushpins[slot].Bounds);
    SelectedPushpin = -1;
  } else {
    MapSymbol& s = doc->Symbols[slot];
    s.Flags |= 2u;
    // The area to redraw is worked out from the two stored map corners, first to logical and then
    // to device coordinates.
    const PointL a = DcMap.ToDevice(MapToDevice(s.X1, s.Y1)), b = DcMap.ToDevice(MapToDevice(s.X2, s.Y2));
    device = Grown(RectL{a.x, a.y, b.x, b.y}, 1);
    SelectedShape = -1;
  }
  TrackKind = 0;
  // Kept unsaved, a deletion would be lost without a word at closing.
  doc->MarkModified();
  BackBufferValid = 0;
  RequestRedraw(device, true);
  return true;
}

void CZonewrightView::OnEditClearAllPushpins() {
  CZonewrightDoc* doc = DocOf(*this);
  if (!doc) return;
  for (MapPushpin& p : doc->Pushpins) p.Flags &= ~(PUSHPIN_IN_USE | PUSHPIN_DELETED);
  // The flag is cleared without inverting the handles away; the redraw requested below replaces
  // the picture.
  if (TrackKind == TOOL_PUSHPIN) TrackKind = 0, HandlesShown = false;
  SelectedPushpin = -1;
  // Older records name slots that are now free and may be filled by new pushpins, so they must not
  // be replayed.
  DropAnnotationUndoRecords(TOOL_PUSHPIN);
  doc->MarkModified();
  RequestRedraw(nullptr, true);
}

void CZonewrightView::OnEditClearAllText() {
  CZonewrightDoc* doc = DocOf(*this);
  if (!doc) return;
  for (MapText& t : doc->Texts) t.Flags &= ~3u;
  if (TrackKind == TOOL_TEXT) TrackKind = 0, HandlesShown = false;
  SelectedText = -1;
  DropAnnotationUndoRecords(TOOL_TEXT);
  doc->MarkModified();
  RequestRedraw(nullptr, true);
}

void CZonewrightView::OnEditClearAllSymbols() {
  CZonewrightDoc* doc = DocOf(*this);
  if (!doc) return;
  for (MapSymbol& s : doc->Symbols) {
    // Kind 0 is what marks a shape slot as free; ToolShape looks for it when a new shape is
    // started.
    s.Kind = 0;
    s.Flags &= ~2u;
  }
  // TrackKind holds a tool id, so anything other than 0, text or pushpin is a shape.
  if (TrackKind != 0 && TrackKind != TOOL_TEXT && TrackKind != TOOL_PUSHPIN) TrackKind = 0, HandlesShown = false;
  SelectedShape = -1;
  DropAnnotationUndoRecords(TOOL_RECTANGLE);
  doc->MarkModified();
  RequestRedraw(nullptr, true);
}

void CZonewrightView::BindAnnotationCommands() {
  using zw::BindCommand;
  // The Text and shape buttons start a new one; the Pushpin button keeps
  // the pushpin selected.
  BindCommand(*this, TOOL_PUSHPIN, [this] { SetTool(TOOL_PUSHPIN); });
  BindCommand(*this, TOOL_TEXT, [this] { SetTool(TOOL_TEXT), SelectedText = -1; });
  for (int tool : {TOOL_RECTANGLE, TOOL_ELLIPSE, TOOL_LINE})
    BindCommand(*this, tool, [this, tool] { SetTool(tool), SelectedShape = -1; });
  BindCommand(*this, kCmdClearAllPushpins, [this] { OnEditClearAllPushpins(); });
  BindCommand(*this, kCmdClearAllText, [this] { OnEditClearAllText(); });
  BindCommand(*this, kCmdClearAllSymbols, [this] { OnEditClearAllSymbols(); });
  Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
    // Without Skip, wxWidgets would stop handling the key here and send no character event for it.
    if (!OnKeyDown(e.GetKeyCode())) e.Skip();
  });
}
