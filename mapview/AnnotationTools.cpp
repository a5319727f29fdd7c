// The tools that draw shapes, place notes and pushpins, and move or resize
// the annotation being edited. Rubber frames and handles are inverted into
// the front buffer; a finished change is stored in map coordinates and the
// annotations are drawn again.
#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include <algorithm>
#include <iterator>

#include "document/Globals.h"
#include "document/ViewDocument.h"
#include "document/ZonewrightDoc.h"
#include "mapview/MouseInput.h"
#include "mapview/SymbolCells.h"
#include "mapview/ShapeTemplate.h"
#include "mapview/ZonewrightView.h"

namespace {


// Orders the edges after a drag that went left or up.
RectL NormalisedRect(const RectL& r) {
  return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
          std::max(r.top, r.bottom)};
}

bool SamePoint(PointL a, PointL b) { return a.x == b.x && a.y == b.y; }

bool ValidShape(const CZonewrightDoc* doc, int32_t slot) {
  return doc && slot >= 0 && slot < static_cast<int32_t>(std::size(doc->Symbols));
}

// Serves texts and pushpins alike, as both have 500 slots; -1 means none is selected.
bool ValidNote(int32_t slot) { return slot >= 0 && slot < 500; }

// A note's anchor is its frame's left/top corner.
void PlaceTextAtFrame(const CZonewrightView& view, MapText& text) {
  text.X = static_cast<float>(view.DeviceToMapX(view.TrackRect.left));
  text.Y = static_cast<float>(view.DeviceToMapY(view.TrackRect.top));
  text.Bounds = view.TrackRect;
}

}  // namespace

// The frame of the edited annotation shows with its handles, as a handle's
// drag expects.
void CZonewrightView::ShowHandles(wxDC* dc) {
  // Frame and handles are drawn by inverting, so a second drawing would erase them. HandlesShown
  // keeps showing and hiding strictly in turn.
  if (HandlesShown || TrackKind == 0) return;
  DrawRubberShape(dc);
  DrawSelectionHandles(dc);
  HandlesShown = true;
}

void CZonewrightView::HideHandles(wxDC* dc) {
  if (!HandlesShown) return;
  // Put back after the drawing calls, so that the handle being dragged is still known once the old
  // handles are gone.
  const int32_t handle = HandleIndex;
  // A pass since has drawn over them and ended the editing.
  if (TrackKind != 0) {
    DrawSelectionHandles(dc);
    DrawRubberShape(dc);
  }
  for (RectL& r : HandleRects) r = RectL{};
  HandleIndex = handle;
  HandlesShown = false;
}

// The annotation pass can end the editing, so kind and frame are saved around it. HandlesShown is
// not saved: callers hide the handles before this and show them again afterwards.
void CZonewrightView::RenderAnnotationsKeepingEdit() {
  const int32_t kind = TrackKind;
  const RectL frame = TrackRect;
  RenderNow(2);
  TrackKind = kind;
  TrackRect = frame;
}

// Message 513 reserves a free slot, 512 stretches the frame while the button is down, and 514
// stores the shape.
void CZonewrightView::ToolShape(wxDC* dc, int message) {
  CZonewrightDoc* doc = DocOf(*this);
  if (!doc) return;
  // A shape being drawn is the selected slot while it is still free.
  const bool drawing = ValidShape(doc, SelectedShape) && doc->Symbols[SelectedShape].Kind == 0 && TrackKind == 0;
  if (message == 513) {
    HideHandles(dc);
    TrackKind = 0;
    SelectedShape = -1;
    for (int32_t slot = 0; slot < static_cast<int32_t>(std::size(doc->Symbols)); ++slot) {
      if (doc->Symbols[slot].Kind != 0) continue;
      SelectedShape = slot;
      break;
    }
    // With all slots taken nothing is selected, so the moves and the release that follow do
    // nothing.
    if (SelectedShape < 0) return;
    MapSymbol& shape = doc->Symbols[SelectedShape];
    shape = doc->DefaultSymbols[zw::ShapeTemplateIndex(CurrentTool)];
    // The template gives the style, but Kind stays 0 until the release. That keeps the slot free,
    // and "drawing" true, if the drag is given up.
    shape.Kind = 0;
    shape.Flags &= ~2u;
    TrackRect = {g_ptLogical.x, g_ptLogical.y, g_ptLogical.x, g_ptLogical.y};
    DrawRubberShape(dc);
  } else if (message == 512 && drawing && (Flags & VF_BUTTON_DOWN)) {
    // Inverting the old frame once more erases it. This must come before TrackRect changes, or the
    // old outline stays on the screen.
    DrawRubberShape(dc);
    TrackRect.right = g_ptLogical.x;
    TrackRect.bottom = g_ptLogical.y;
    if (g_mouseKeys & wxMOD_CONTROL) SnapCursorToHandle(dc);
    DrawRubberShape(dc);
    ShowViewExtentStatus();
  } else if (message == 514 && drawing) {
    DrawRubberShape(dc);
    // A click without a drag makes no shape; the slot still has Kind 0 and can be used again.
    if (SamePoint(g_ptLogical, g_ptDrag)) {
      SelectedShape = -1;
      return;
    }
    TrackRect.right = g_ptLogical.x;
    TrackRect.bottom = g_ptLogical.y;
    if (g_mouseKeys & wxMOD_CONTROL) SnapCursorToHandle(dc);
    // A line keeps its direction: one from (50, 10) to (20, 40), put in order, would run from (20,
    // 10) to (50, 40), the other diagonal.
    if (CurrentTool != TOOL_LINE) TrackRect = NormalisedRect(TrackRect);
    // Set before FinishShape, whose drawing pass would otherwise meet a free slot.
    doc->Symbols[SelectedShape].Kind = CurrentTool;
    FinishShape(dc);
    SelectedShape = -1;
    doc->MarkModified();
    UpdateViewExtentStatus();
  }
}

void CZonewrightView::ToolText(wxDC* dc, int) {
  // No selected slot plus a point asks for a new text there. The query tool selects a slot first
  // and passes 0, 0 to edit an existing one.
  SelectedText = -1;
  EditTextObject(dc, g_ptLogical.x, g_ptLogical.y);
}

void CZonewrightView::ToolPushpin(wxDC* dc, int) {
  SelectedPushpin = -1;
  EditPushpin(dc, g_ptLogical.x, g_ptLogical.y);
}

void CZonewrightView::ToolQueryAnnotations(wxDC* dc, int message) {
  CZonewrightDoc* doc = DocOf(*this);
  if (!doc) return;
  const bool buttonDown = (Flags & VF_BUTTON_DOWN) != 0;
  if (message == 512 && !buttonDown) {
    HitTestAnnotations(dc);
  } else if (message == 512) {
    if (HandleIndex >= 0 && TrackKind != 0) TrackHandle(dc);
  } else if (message == 513) {
    HitTestAnnotations(dc);
    // A press on a handle keeps the frame and the selection, so that the following moves go to
    // TrackHandle.
    if (HandleIndex >= 0 && TrackKind != 0) return;  // the moves resize
    HideHandles(dc);
    TrackKind = 0;
    if (HitKind == 3 && ValidShape(doc, HitIndex)) {
      const MapSymbol& s = doc->Symbols[HitIndex];
      SelectedShape = HitIndex;
      // Shapes store the id of the tool that drew them as their Kind, so it can be used directly
      // as the TrackKind.
      TrackKind = static_cast<int32_t>(s.Kind);
      const PointL a = MapToDevice(s.X1, s.Y1), b = MapToDevice(s.X2, s.Y2);
      TrackRect = {a.x, a.y, b.x, b.y};
    } else if (HitKind == 2 && ValidNote(HitIndex)) {
      SelectedText = HitIndex;
      TrackKind = TOOL_TEXT;
      TrackRect = doc->Texts[HitIndex].Bounds;
    } else if (HitKind == 1 && ValidNote(HitIndex)) {
      SelectedPushpin = HitIndex;
      TrackKind = TOOL_PUSHPIN;
      TrackRect = doc->Pushpins[HitIndex].Bounds;
    } else {
      return;  // an empty place ends the editing
    }
    // The rest of this drag belongs to ToolMoveResize, which goes back to ResumeTool at the
    // release.
    ResumeTool = TOOL_QUERY;
    SetTool(TOOL_MOVE_RESIZE);
    // Only the frame is drawn, because ToolMoveResize inverts just the frame on each move and adds
    // the handles at the end.
    DrawRubberShape(dc);
  } else if (message == 514) {
    // Only the end of a real handle drag stores anything; a plain click leaves the document
    // unmodified.
    if (HandleIndex < 0 || TrackKind == 0 || SamePoint(g_ptLogical, g_ptDrag)) return;
    if (TrackKind != TOOL_LINE) TrackRect = NormalisedRect(TrackRect);
    if (TrackKind == TOOL_TEXT && ValidNote(SelectedText)) {
      HideHandles(dc);
      MapText& text = doc->Texts[SelectedText];
      PlaceTextAtFrame(*this, text);
      text.Flags |= 1u;
      RenderAnnotationsKeepingEdit();
      // The pass put the dragged frame back, so the frame is taken from Bounds again in case
      // drawing the text changed them.
      TrackRect = text.Bounds;
      ShowHandles(dc);
    } else if (TrackKind != TOOL_PUSHPIN && ValidShape(doc, SelectedShape)) {
      FinishShape(dc);
    } else {
      // A handle drag on a pushpin, or a selection out of range, stores nothing, so MarkModified
      // is passed over.
      return;
    }
    doc->MarkModified();
  } else if (message == 516) {
    HitTestAnnotations(dc);
    if (HitKind == 3) EditShapeStyle(HitIndex);
    else if (HitKind == 2) SelectedText = HitIndex, EditTextObject(dc, 0, 0);
    else if (HitKind == 1) SelectedPushpin = HitIndex, EditPushpin(dc, 0, 0);
  }
}

void CZonewrightView::ToolMoveResize(wxDC* dc, int message) {
  CZonewrightDoc* doc = DocOf(*this);
  if (!doc || TrackKind == 0) return;
  if (message == 512 && (Flags & VF_BUTTON_DOWN)) {
    DrawRubberShape(dc);
    TrackRect.left += g_ptLogical.x - g_ptPress.x;
    TrackRect.right += g_ptLogical.x - g_ptPress.x;
    TrackRect.top += g_ptLogical.y - g_ptPress.y;
    TrackRect.bottom += g_ptLogical.y - g_ptPress.y;
    // Each move adds only the step since the last one: from 100 to 104 and then 109 shifts the
    // frame by 4 and by 5, 9 in all.
    g_ptPress = g_ptLogical;
    DrawRubberShape(dc);
    return;
  }
  if (message != 514) return;
  DrawRubberShape(dc);
  // g_ptPress has followed the moves and can't tell a click from a drag, so g_ptDrag is compared.
  if (!SamePoint(g_ptLogical, g_ptDrag)) {
    bool stored = true;
    if (TrackKind == TOOL_TEXT && ValidNote(SelectedText)) {
      PlaceTextAtFrame(*this, doc->Texts[SelectedText]);
      RenderAnnotationsKeepingEdit();
    } else if (TrackKind == TOOL_PUSHPIN && ValidNote(SelectedPushpin)) {
      MeasureTextObject(dc);
      RenderAnnotationsKeepingEdit();
    } else if (TrackKind != TOOL_TEXT && TrackKind != TOOL_PUSHPIN && ValidShape(doc, SelectedShape)) {
      FinishShape(dc);
    } else {
      stored = false;
    }
    if (stored) doc->MarkModified();
  }
  ShowHandles(dc);
  SetTool(ResumeTool ? ResumeTool : TOOL_QUERY);
}

// Stores TrackRect as the selected shape's map corners, then draws the annotations again.
// SelectedShape must still be set, and TrackRect final.
void CZonewrightView::FinishShape(wxDC* dc) {
  CZonewrightDoc* doc = DocOf(*this);
  if (!ValidShape(doc, SelectedShape)) return;
  MapSymbol& shape = doc->Symbols[SelectedShape];
  shape.X1 = static_cast<float>(DeviceToMapX(TrackRect.left));
  shape.Y1 = static_cast<float>(DeviceToMapY(TrackRect.top));
  shape.X2 = static_cast<float>(DeviceToMapX(TrackRect.right));
  shape.Y2 = static_cast<float>(DeviceToMapY(TrackRect.bottom));
  // Read before HideHandles clears it. It is true after a handle drag, whose handles must return,
  // and false for a newly drawn shape.
  const bool handleDrag = HandlesShown;
  HideHandles(dc);
  RenderAnnotationsKeepingEdit();
  if (handleDrag) ShowHandles(dc);
}

// Works back from the moved frame to the pushpin's map point, which lies inside the frame at an
// offset that depends on the font.
void CZonewrightView::MeasureTextObject(wxDC* dc) {
  CZonewrightDoc* doc = DocOf(*this);
  if (!doc || !ValidNote(SelectedPushpin)) return;
  MapPushpin& pin = doc->Pushpins[SelectedPushpin];
  PrepareMapDC(nullptr);
  PointL p = DcMap.ToDevice({TrackRect.left, TrackRect.top});
  wxBitmap scratch(1, 1);
  wxMemoryDC measuring(scratch);
  // Without a caller's DC, a memory DC on a 1 by 1 bitmap is enough to measure text.
  wxDC& m = dc ? *dc : measuring;
  PrepareDeviceDC(nullptr);
  // The fixed "q" stands for every symbol, as the drawing's cell did.
  const wxFont& symbols = zw::CachedSymbolFont(pin.Font);
  const wxSize cell = zw::SymbolCell(m, symbols, pin.Font, 'q');
  // With a cell of 20 by 20 and a blank 4 wide, the point ends 10 + 3 = 13 to the right of the
  // frame's corner and 18 below it.
  p.x += (52 * cell.x) / 100;
  p.y += (9 * cell.y) / 10;
  const wxFont previous = m.GetFont();
  m.SetFont(zw::CachedFont(pin.Font));
  wxCoord blank = 0, height = 0;
  m.GetTextExtent(" ", &blank, &height);
  // The DC may be the caller's, so its font is put back.
  m.SetFont(previous);
  p.x += blank - 1;
  // The map mapping is needed again before the measured point can be turned back into logical
  // coordinates.
  PrepareMapDC(nullptr);
  const PointL logical = DcMap.ToLogical(p);
  pin.X = static_cast<float>(DeviceToMapX(logical.x));
  pin.Y = static_cast<float>(DeviceToMapY(logical.y));
  pin.Bounds = TrackRect;
}
