// Editing an annotation on the map: the handles of the one being edited
// (inverted into the front buffer, so drawing twice hides them), resizing by
// a handle, the square constraint of the shape tools, and the hit tests that
// find the pushpin, text or shape under the pointer.
#include <wx/window.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "document/Globals.h"
#include "document/ZonewrightDoc.h"
#include "mapview/MouseInput.h"
#include "document/ViewDocument.h"
#include "mapview/ZonewrightView.h"
#include "document/ProgramContext.h"

namespace {

constexpr int16_t kPastedImagePen = 11030;
constexpr int kHandleHalf = 3;  // pixels each side of the handle's point

// Corners may come in any order, as a shape can be drawn or resized towards any side; the result
// has left <= right and top <= bottom.
RectL Normalised(PointL a, PointL b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// Edges count as inside, so the frame of an exactly horizontal or vertical line, which has no
// height or width, can still be hit.
bool HoldsEdgesIncluded(const RectL& r, PointL p) {
  return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}

// Which handles a kind of annotation has (bit i: handle i).
unsigned HandleMask(int32_t kind) {
  // Handles are numbered row by row on a 3 x 3 grid, with 4 in the centre. An ellipse has the
  // middles of its sides, a line its two ends (0 and 8), and the framed kinds everything but the
  // centre.
  switch (kind) {
    case TOOL_ELLIPSE: return (1u << 1) | (1u << 3) | (1u << 5) | (1u << 7);
    case TOOL_LINE: return (1u << 0) | (1u << 8);
    case TOOL_TEXT:
    case TOOL_PUSHPIN:
    case TOOL_RECTANGLE: return 0x1FFu & ~(1u << 4);
    default: return 0;
  }
}

bool IsPastedImage(const MapSymbol& s) { return s.Kind == TOOL_RECTANGLE && s.PenStyle == kPastedImagePen; }
// Kind 0 is an empty slot; a shape with bit 1 of Flags set is passed over as well.
bool ShapeInUse(const MapSymbol& s) { return s.Kind != 0 && !(s.Flags & 2u); }

// The corners are sorted first, so the same frame inverts the same lines whichever corner comes
// first, and a second call undoes the first.
void InvertOutline(CZonewrightView& view, PointL a, PointL b) {
  const RectL r = Normalised(a, b);
  InvertLine(view.FrontBuffer, {r.left, r.top}, {r.right, r.top});
  InvertLine(view.FrontBuffer, {r.right, r.top}, {r.right, r.bottom});
  InvertLine(view.FrontBuffer, {r.right, r.bottom}, {r.left, r.bottom});
  InvertLine(view.FrontBuffer, {r.left, r.bottom}, {r.left, r.top});
}

void RefreshDevice(CZonewrightView& view, PointL a, PointL b, int margin) {
  if (!view.GetHandle()) return;
  const RectL r = Normalised(a, b);
  view.RefreshRect(wxRect(wxPoint(r.left - margin, r.top - margin), wxPoint(r.right + margin, r.bottom + margin)),
                   false);
}

// Slot of the topmost shape under the pointer; which: 0 any, 1 shapes other
// than pasted images, 2 pasted images only.
int32_t HitShapeOf(const CZonewrightView& view, int which) {
  const CZonewrightDoc* doc = DocOf(view);
  if (!doc) return -1;
  // Goes from the highest slot down, so the first match is the topmost.
  for (int32_t slot = 99; slot >= 0; --slot) {
    const MapSymbol& s = doc->Symbols[slot];
    if (!ShapeInUse(s)) continue;
    if ((which == 1 && IsPastedImage(s)) || (which == 2 && !IsPastedImage(s))) continue;
    const PointL a = view.DcMap.ToDevice(view.MapToDevice(s.X1, s.Y1));
    const PointL b = view.DcMap.ToDevice(view.MapToDevice(s.X2, s.Y2));
    if (!HoldsEdgesIncluded(Normalised(a, b), g_ptDevice)) continue;
    // A line has to pass both tests: the pointer within its frame and less than 3 from the
    // segment. A miss goes on to the shapes below instead of ending the search.
    if (s.Kind == TOOL_LINE && view.DistanceToSegment(nullptr, a, b) >= 3) continue;
    return slot;
  }
  return -1;
}

}  // namespace

// Inverts the outline of TrackRect, in the kind being tracked or else that of the current tool. To
// erase it, call again before TrackRect or the kind changes.
void CZonewrightView::DrawRubberShape(wxDC*) {
  PrepareMapDC(nullptr);
  const PointL a = DcMap.ToDevice({TrackRect.left, TrackRect.top});
  const PointL b = DcMap.ToDevice({TrackRect.right, TrackRect.bottom});
  const int32_t kind = TrackKind != 0 ? TrackKind : static_cast<int32_t>(CurrentTool);
  if (kind == TOOL_LINE) {
    InvertLine(FrontBuffer, a, b);
  } else if (kind == TOOL_ELLIPSE) {
    // The ellipse is drawn as 64 chords starting at its rightmost point. Corners (10,20) and
    // (50,40) give centre (30,30) and radii 20 and 10, so it starts at (50,30), passes (30,40) at
    // step 16 and closes at step 64.
    const double cx = (a.x + b.x) / 2.0, cy = (a.y + b.y) / 2.0;
    const double rx = std::abs(b.x - a.x) / 2.0, ry = std::abs(b.y - a.y) / 2.0;
    constexpr int kSteps = 64;
    PointL prev{static_cast<int32_t>(std::lround(cx + rx)), static_cast<int32_t>(std::lround(cy))};
    for (int i = 1; i <= kSteps; ++i) {
      const double t = 2 * M_PI * i / kSteps;
      const PointL p{static_cast<int32_t>(std::lround(cx + rx * std::cos(t))),
                     static_cast<int32_t>(std::lround(cy + ry * std::sin(t)))};
      InvertLine(FrontBuffer, prev, p);
      prev = p;
    }
  } else {
    InvertOutline(*this, a, b);
  }
  RefreshDevice(*this, a, b, 2);
}

// Besides inverting the handles this rebuilds HandleRects and resets HandleIndex to -1, so a
// caller in the middle of a drag has to put the index back.
void CZonewrightView::DrawSelectionHandles(wxDC*) {
  for (RectL& r : HandleRects) r = RectL{};
  HandleIndex = -1;
  if (TrackKind == 0) return;
  PrepareMapDC(nullptr);
  const PointL a = DcMap.ToDevice({TrackRect.left, TrackRect.top});
  const PointL b = DcMap.ToDevice({TrackRect.right, TrackRect.bottom});
  const int32_t xs[3] = {a.x, (a.x + b.x) / 2, b.x};
  const int32_t ys[3] = {a.y, (a.y + b.y) / 2, b.y};
  const unsigned mask = HandleMask(TrackKind);
  for (int i = 0; i < 9; ++i) {
    if (!(mask & (1u << i))) continue;
    // The remainder picks the column and the quotient the row: handle 5 gives column 2, row 1, the
    // middle of the right side.
    const PointL c{xs[i % 3], ys[i / 3]};
    const PointL lt{c.x - kHandleHalf, c.y - kHandleHalf}, rb{c.x + kHandleHalf, c.y + kHandleHalf};
    InvertOutline(*this, lt, rb);
    RefreshDevice(*this, lt, rb, 1);
    // Stored in logical units because HitTestHandles compares them with g_ptLogical.
    HandleRects[i] = Normalised(DcMap.ToLogical(lt), DcMap.ToLogical(rb));
  }
}

int32_t CZonewrightView::HitTestHandles() const {
  if (TrackKind == 0) return -1;
  for (int32_t i = 0; i < 9; ++i) {
    const RectL& r = HandleRects[i];
    // Handles the kind does not have were left empty and cannot be hit. Where handles of a small
    // frame overlap, the lowest number wins.
    if (r.left >= r.right || r.top >= r.bottom) continue;
    if (g_ptLogical.x >= r.left && g_ptLogical.x < r.right && g_ptLogical.y >= r.top && g_ptLogical.y < r.bottom)
      return i;
  }
  return -1;
}

// One step of a resize: erase the frame and handles at the old TrackRect, move the edges, then
// draw both again. Pushpins are not resized, and the centre handle moves nothing.
void CZonewrightView::TrackHandle(wxDC* dc) {
  if (TrackKind == TOOL_PUSHPIN || TrackKind == 0) return;
  const int32_t handle = HandleIndex;
  if (handle < 0 || handle > 8 || handle == 4) return;
  const CZonewrightDoc* doc = DocOf(*this);
  const bool keepRatio = TrackKind == TOOL_RECTANGLE && doc && SelectedShape >= 0 && SelectedShape < 100 &&
                         IsPastedImage(doc->Symbols[SelectedShape]);
  const double width = static_cast<double>(TrackRect.right) - TrackRect.left;
  const double height = static_cast<double>(TrackRect.bottom) - TrackRect.top;
  // A frame without width or height has no ratio to keep.
  const bool ratioKnown = keepRatio && width != 0 && height != 0;
  // Taken from the frame before this step changes it; the signs stay in, so a mirrored frame
  // remains mirrored.
  const double ratio = ratioKnown ? height / width : 0;

  DrawSelectionHandles(dc);
  DrawRubberShape(dc);
  RectL& r = TrackRect;
  const bool left = handle % 3 == 0, right = handle % 3 == 2;
  const bool top = handle / 3 == 0, bottom = handle / 3 == 2;
  // Without a ratio each edge the handle touches follows the pointer, so a corner moves two edges
  // and a side handle one.
  if (!ratioKnown) {
    if (left) r.left = g_ptLogical.x;
    if (right) r.right = g_ptLogical.x;
    if (top) r.top = g_ptLogical.y;
    if (bottom) r.bottom = g_ptLogical.y;
  } else if (handle == 1 || handle == 7) {
    (handle == 1 ? r.top : r.bottom) = g_ptLogical.y;
    // For the top and bottom handles the width follows the height with the left edge fixed: a 200
    // x 100 picture has ratio 0.5, and pulling it to a height of 150 makes it 300 wide.
    r.right = static_cast<int32_t>(r.left + (static_cast<double>(r.bottom) - r.top) / ratio);
  } else {
    (left ? r.left : r.right) = g_ptLogical.x;
    const double w = static_cast<double>(r.right) - r.left;
    // Here the height follows the width. The upper corners move the top edge; the other handles
    // move the bottom one, so 200 x 100 pulled to a width of 300 gets a height of 150.
    if (handle == 0 || handle == 2) r.top = static_cast<int32_t>(r.bottom - w * ratio);
    else r.bottom = static_cast<int32_t>(r.top + w * ratio);
  }
  DrawRubberShape(dc);
  DrawSelectionHandles(dc);
  // DrawSelectionHandles has just reset the index; without this the next pointer move would find
  // no handle to drag.
  HandleIndex = handle;
}

// Squares TrackRect on its longer side, keeping the direction of the shorter: from (10,10) to
// (50,-10) the sides are 40 and -20, so bottom becomes -30. The pointer is then moved to the new
// corner to match.
void CZonewrightView::SnapCursorToHandle(wxDC*) {
  const int32_t dx = TrackRect.right - TrackRect.left, dy = TrackRect.bottom - TrackRect.top;
  if (std::abs(dx) > std::abs(dy)) TrackRect.bottom = TrackRect.top + (dy < 0 ? -std::abs(dx) : std::abs(dx));
  else TrackRect.right = TrackRect.left + (dx < 0 ? -std::abs(dy) : std::abs(dy));
  if (GetHandle()) {
    PrepareMapDC(nullptr);
    const PointL p = DcMap.ToDevice({TrackRect.right, TrackRect.bottom});
    WarpPointer(p.x, p.y);
  }
}

// Tests the rectangle DrawPushpin stored when it last drew on the screen, label included; the
// highest slot wins.
int32_t CZonewrightView::HitTestPushpin(wxDC*) const {
  const CZonewrightDoc* doc = DocOf(*this);
  if (!doc) return -1;
  for (int32_t slot = 499; slot >= 0; --slot) {
    const MapPushpin& p = doc->Pushpins[slot];
    if (!(p.Flags & PUSHPIN_IN_USE) || (p.Flags & PUSHPIN_DELETED)) continue;
    const RectL frame = Normalised(DcMap.ToDevice({p.Bounds.left, p.Bounds.top}),
                                   DcMap.ToDevice({p.Bounds.right, p.Bounds.bottom}));
    if (HoldsEdgesIncluded(frame, g_ptDevice)) return slot;
  }
  return -1;
}

int32_t CZonewrightView::HitTestText(wxDC*) const {
  const CZonewrightDoc* doc = DocOf(*this);
  if (!doc) return -1;
  for (int32_t slot = 499; slot >= 0; --slot) {
    const MapText& t = doc->Texts[slot];
    // Only notes with bit 0 set and bit 1 clear can be hit.
    if (!(t.Flags & 1u) || (t.Flags & 2u)) continue;
    const RectL frame = Normalised(DcMap.ToDevice({t.Bounds.left, t.Bounds.top}),
                                   DcMap.ToDevice({t.Bounds.right, t.Bounds.bottom}));
    if (HoldsEdgesIncluded(frame, g_ptDevice)) return slot;
  }
  return -1;
}

int32_t CZonewrightView::HitTestShape(wxDC*) const { return HitShapeOf(*this, 0); }

// Handles take precedence: on one of them HandleIndex is set and HitKind stays 0. Otherwise
// HitKind and HitIndex name the topmost annotation, or stay 0 when none is hit.
void CZonewrightView::HitTestAnnotations(wxDC* dc) {
  HitKind = 0;
  HitIndex = 0;
  PrepareMapDC(nullptr);
  HandleIndex = HitTestHandles();
  if (HandleIndex >= 0) return;
  // Bottom of the drawing order first: a later hit lies on top and wins.
  int32_t order = std::abs(Program().SymbolDrawOrder);
  // Reads five decimal digits from the left. An order of 42031 tests pasted pictures, notes,
  // pushpins and other shapes, and skips the 1. A leading 0 lost in the number still counts: 2341
  // reads as 02341, with pushpins at the bottom.
  for (int32_t place = 10000; place >= 1; place /= 10) {
    const int digit = (order / place) % 10;
    int kind = 0;
    int32_t slot = -1;
    switch (digit) {
      case 0: kind = 1, slot = HitTestPushpin(dc); break;
      case 2: kind = 2, slot = HitTestText(dc); break;
      case 3: kind = 3, slot = HitShapeOf(*this, 1); break;
      case 4: kind = 3, slot = HitShapeOf(*this, 2); break;
      default: break;  // labels are not hit here
    }
    if (slot >= 0) {
      HitKind = kind;
      HitIndex = slot;
    }
  }
}
