// Mouse messages of the map view: pointer state, the per-tool dispatch and
// the rubber band of polylines. Bands are inverted into the front buffer the
// paint handler shows (pixel by pixel, so drawing twice restores it), never
// drawn on the window.
#include "mapview/MouseInput.h"

#include <wx/dcmemory.h>
#include <wx/rawbmp.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "document/Globals.h"
#include "document/VirtualArrays.h"
#include "mapview/ViewLifecycle.h"
#include "mapview/ZonewrightView.h"

// The last move starts far outside any window, so the first real move is not taken for a repeat.
PointL g_ptDevice{}, g_ptLogical{}, g_ptPress{}, g_ptDrag{}, g_ptLastMove{-100000, -100000}, g_ptLastVertex{};
int g_mouseKeys = 0;

namespace {

// The logical point is derived from the device point through the map DC, so the two are set
// together, and handlers do this before they dispatch to a tool.
void SetPointer(CZonewrightView& view, wxPoint device) {
  g_ptDevice = {device.x, device.y};
  view.PrepareMapDC(nullptr);
  g_ptLogical = view.DcMap.ToLogical(g_ptDevice);
}

}  // namespace

// Other modifiers, such as Alt, are dropped here and never reach the tools.
int MouseKeysOf(const wxMouseEvent& e) {
  return (e.ControlDown() ? wxMOD_CONTROL : 0) | (e.ShiftDown() ? wxMOD_SHIFT : 0);
}

// Walks from a to b with Bresenham's integer error term and inverts each pixel on the way. The end
// point b is left out, so joined segments do not invert their shared vertex twice. From (0,0) to
// (3,1) the pixels are (0,0), (1,0) and (2,1). A line from a point to itself changes nothing.
void InvertLine(wxBitmap& bitmap, PointL a, PointL b) {
  if (!bitmap.IsOk()) return;
  wxNativePixelData data(bitmap);
  if (!data) return;
  const int w = bitmap.GetWidth(), h = bitmap.GetHeight();
  wxNativePixelData::Iterator p(data);
  int x = a.x, y = a.y;
  const int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
  const int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
  int err = dx + dy;
  // Pixels outside the bitmap are stepped over but still counted; the limit ends the walk for ends
  // that lie extremely far away. Drawing the same line again stops at the same pixel, so it still
  // undoes itself.
  for (int steps = 0; (x != b.x || y != b.y) && steps < 100000; ++steps) {
    if (x >= 0 && y >= 0 && x < w && y < h) {
      p.MoveTo(data, x, y);
      p.Red() = static_cast<unsigned char>(~p.Red());
      p.Green() = static_cast<unsigned char>(~p.Green());
      p.Blue() = static_cast<unsigned char>(~p.Blue());
    }
    const int e2 = 2 * err;
    if (e2 >= dy) { err += dy; x += sx; }
    if (e2 <= dx) { err += dx; y += sy; }
  }
}

// Each event is skipped after its handler so that the toolkit's own processing, such as taking the
// focus on a left press, still happens.
void CZonewrightView::BindMouseEvents() {
  Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) { OnLButtonDown(e.GetPosition(), MouseKeysOf(e)); e.Skip(); });
  Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& e) { OnLButtonUp(e.GetPosition(), MouseKeysOf(e)); e.Skip(); });
  Bind(wxEVT_MOTION, [this](wxMouseEvent& e) { OnMouseMove(e.GetPosition(), MouseKeysOf(e)); e.Skip(); });
  Bind(wxEVT_RIGHT_DOWN, [this](wxMouseEvent& e) { OnRButtonDown(e.GetPosition(), MouseKeysOf(e)); e.Skip(); });
  Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent& e) { OnLButtonDblClk(e.GetPosition()); e.Skip(); });
  SetTimerHandler(IDT_MAP_TIP, [this] { OnMapTipTimer(); });
}

// Stops the wait for the tip and, with restart, begins a new half second. Handlers call it before
// their tool runs: hiding the tip copies saved pixels back into the front buffer, which would wipe
// out a band the tool had already inverted there.
void CZonewrightView::RestartQueryTimer(bool restart) {
  if (!MapReady || Drawing) return;
  if (MapTipShown) HideMapTip();
  KillTimer(IDT_MAP_TIP);
  if (restart) StartTimer(IDT_MAP_TIP, 500);
}

bool CZonewrightView::CloseContextMenu() {
  if (!ContextMenu) return false;
  // A command chosen in the popup runs inside its loop: the popup closes
  // itself, and is let go of once its loop has ended.
  if (!ContextMenuShowing) ContextMenu.reset();
  return true;
}

void CZonewrightView::OnLButtonDown(wxPoint device, int keys) {
  if (!MapReady || Drawing) return;
  // A press that closes the context menu does nothing else.
  if (CloseContextMenu()) return;
  RestartQueryTimer(false);
  g_mouseKeys = keys;
  SetPointer(*this, device);
  // Press and drag points start out equal, so the drag has no length until a tool moves one of
  // them.
  g_ptPress = g_ptDrag = g_ptLogical;
  DispatchTool(nullptr, 513);
  // The flag changes after the dispatch, here and on release: during a press the tool sees the
  // state before it, and during a release the button still counts as down.
  Flags |= VF_BUTTON_DOWN;
}

void CZonewrightView::OnMouseMove(wxPoint device, int keys) {
  if (!MapReady || Drawing || WheelScrolling) return;
  // A motion event at an unchanged position must not restart the timer, or the tip's half second
  // would begin again without the pointer having moved.
  if (device.x == g_ptLastMove.x && device.y == g_ptLastMove.y) return;
  RestartQueryTimer(true);
  g_mouseKeys = keys;
  SetPointer(*this, device);
  DispatchTool(nullptr, 512);
  Flags |= VF_POINTER_MOVED;
  g_ptLastMove = g_ptDevice;
}

void CZonewrightView::OnLButtonUp(wxPoint device, int keys) {
  if (!MapReady || Drawing) return;
  RestartQueryTimer(false);
  g_mouseKeys = keys;
  SetPointer(*this, device);
  DispatchTool(nullptr, 514);
  Flags &= ~VF_BUTTON_DOWN;
}

void CZonewrightView::OnRButtonDown(wxPoint device, int keys) {
  if (!MapReady || Drawing) return;
  RestartQueryTimer(false);
  g_mouseKeys = keys;
  SetPointer(*this, device);
  PrepareMapDC(nullptr);
  // Tools not listed ignore a right press. Query and Labels get it directly as message 516,
  // because DispatchTool is only used for the left button and for moves.
  switch (CurrentTool) {
    case TOOL_ZOOM_IN:
    case TOOL_ZOOM_OUT:
    case TOOL_PAN:
    case TOOL_ALIGNMENT:
    case TOOL_DISTANCE: BuildContextMenu(); break;
    case TOOL_QUERY: ToolQuery(nullptr, 516); break;
    case TOOL_LABELS: ToolLabels(nullptr, 516); break;
    default: break;
  }
}

// The second press of a double-click reaches no tool.
void CZonewrightView::OnLButtonDblClk(wxPoint device) {
  if (!MapReady || Drawing) return;
  RestartQueryTimer(false);
  SetPointer(*this, device);
}

// Hands the event to the current tool, with 513 for a left press, 512 for a move and 514 for a
// left release. Some tools are sent only part of these: Zoom Out acts on release, Labels, Text and
// Pushpin on press, and Move/Resize gets everything but the press. A new message number would
// reach the unfiltered tools, so check each case before adding one.
void CZonewrightView::DispatchTool(wxDC* dc, int message) {
  PrepareMapDC(dc);
  switch (CurrentTool) {
    case TOOL_ZOOM_IN: ToolZoomIn(dc, message); break;
    case TOOL_ZOOM_OUT:
      if (message == 514) ToolZoomOut(dc, message);
      break;
    case TOOL_QUERY: ToolQuery(dc, message); break;
    case TOOL_PAN: ToolPan(dc, message); break;
    case TOOL_ELLIPSE:
    case TOOL_RECTANGLE:
    case TOOL_LINE: ToolShape(dc, message); break;
    case TOOL_ALIGNMENT: ToolAlignment(dc, message); break;
    case TOOL_LABELS:
      if (message == 513) ToolLabels(dc, message);
      break;
    case TOOL_DISTANCE: ToolPolyline(dc, message); break;
    case TOOL_CLIPBOARD: ToolClipboard(dc, message); break;
    case TOOL_TEXT:
      if (message == 513) ToolText(dc, message);
      break;
    case TOOL_PUSHPIN:
      if (message == 513) ToolPushpin(dc, message);
      break;
    case TOOL_MOVE_RESIZE:
      if (message != 513) ToolMoveResize(dc, message);
      break;
    case TOOL_AUTO_ALIGN_REGION:
      if (message == 514) FinishAutoAlignRegion(dc, message);
      else ToolPolyline(dc, message);
      break;
    default: break;  // the render pass's busy marker and unknown ids
  }
}

// Inverts segment i, which joins points i - 1 and i; a second call removes it again. The points
// are kept in logical units, so both calls must happen under the same map DC mapping or the second
// one misses the pixels of the first.
void CZonewrightView::DrawRubberSegment(wxDC*, int32_t i) {
  if (i < 1 || static_cast<size_t>(i) >= PolyPoints.size()) return;
  PrepareMapDC(nullptr);
  const PointL a = DcMap.ToDevice(PolyPoints[static_cast<size_t>(i - 1)]);
  const PointL b = DcMap.ToDevice(PolyPoints[static_cast<size_t>(i)]);
  InvertLine(FrontBuffer, a, b);
  if (GetHandle())
    RefreshRect(wxRect(wxPoint(std::min(a.x, b.x) - 1, std::min(a.y, b.y) - 1),
                       wxPoint(std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1)),
                false);
}

// Begins a polyline at the pointer. PolyCount is both the number of fixed vertices and the index
// of the moving end, so points 0 and 1 start at the same place and segment 1 has no length yet. It
// can grow to kMaxPolylineVertices, hence the one extra entry in both arrays.
void CZonewrightView::StartPolyline() {
  if (PolyPoints.size() < static_cast<size_t>(kMaxPolylineVertices + 1))
    PolyPoints.resize(static_cast<size_t>(kMaxPolylineVertices + 1));
  Flags |= VF_TRACKING_POLYLINE;
  LassoPoints.assign(static_cast<size_t>(kMaxPolylineVertices + 1), MapPointF{});
  PolyPoints[0] = PolyPoints[1] = g_ptLogical;
  LassoPoints[0] = {static_cast<float>(DeviceToMapX(g_ptLogical.x)), static_cast<float>(DeviceToMapY(g_ptLogical.y))};
  PolyCount = 1;
  g_ptLastVertex = g_ptLogical;
}

// Moves the loose end to the pointer and returns true if that fixed a new vertex. A vertex is
// fixed once the pointer is more than kVertexSpacing from the last one in x or in y. When the
// polyline is full the loose end still follows the pointer, but nothing more is recorded.
bool CZonewrightView::ExtendPolyline(wxDC* dc) {
  // The old segment must be inverted away before its end point is overwritten, since its pixels
  // are worked out from the stored points.
  DrawRubberSegment(dc, PolyCount);
  PolyPoints[static_cast<size_t>(PolyCount)] = g_ptLogical;
  bool recorded = false;
  if ((std::abs(g_ptLogical.x - g_ptLastVertex.x) > kVertexSpacing ||
       std::abs(g_ptLogical.y - g_ptLastVertex.y) > kVertexSpacing) &&
      PolyCount < kMaxPolylineVertices) {
    DrawRubberSegment(dc, PolyCount);  // stays as part of the polyline
    LassoPoints[static_cast<size_t>(PolyCount)] = {static_cast<float>(DeviceToMapX(g_ptLogical.x)),
                                                   static_cast<float>(DeviceToMapY(g_ptLogical.y))};
    ++PolyCount;
    // The next segment starts with no length at the new vertex, so the draw below changes no pixel
    // after a vertex was fixed.
    PolyPoints[static_cast<size_t>(PolyCount)] = g_ptLogical;
    g_ptLastVertex = g_ptLogical;
    recorded = true;
  }
  DrawRubberSegment(dc, PolyCount);
  return recorded;
}

void CZonewrightView::CancelTracking() {
  UpdateViewExtentStatus();
  // Inverts the loose segment and then the fixed ones to take the polyline off the buffer; with
  // PolyCount 3 these are segments 3, 2 and 1. This needs PolyCount and the points, so it comes
  // before the reset.
  if ((Flags & VF_TRACKING_POLYLINE) && PolyCount > 0) {
    DrawRubberSegment(nullptr, PolyCount);
    for (int32_t i = PolyCount - 1; i >= 1; --i) DrawRubberSegment(nullptr, i);
  }
  LassoPoints.clear();
  PolyCount = 0;
  Flags &= ~VF_TRACKING_POLYLINE;
}

int32_t CZonewrightView::DistanceToSegment(wxDC*, PointL a, PointL b) const {
  const PointL p = g_ptDevice;
  // Vertical and horizontal lines are handled apart: the first would divide by zero in the slope,
  // and for both the distance is a plain difference of coordinates.
  if (a.x == b.x) return std::abs(p.x - a.x);
  if (a.y == b.y) return std::abs(p.y - a.y);
  // Foot of the perpendicular onto the infinite line, in whole pixels.
  const double m = static_cast<double>(b.y - a.y) / (b.x - a.x);
  const double c = a.y - m * a.x;
  // For a line through (0,0) and (10,10) and the pointer at (10,0), m is 1 and c is 0, so the foot
  // is (5,5) and the distance, the root of 50, is cut to 7.
  const double fx = (p.x + m * (p.y - c)) / (1 + m * m);
  const int32_t footX = static_cast<int32_t>(fx);
  const int32_t footY = static_cast<int32_t>(m * fx + c);
  const double dx = p.x - footX, dy = p.y - footY;
  return static_cast<int32_t>(std::sqrt(dx * dx + dy * dy));
}
