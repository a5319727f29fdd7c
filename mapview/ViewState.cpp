// The view object's construction, destruction and reset, and the windows
// around it.
#include "document/Cartography.h"
#include "mapview/ViewGlobals.h"
#include "mapview/ZonewrightView.h"
#include "platform/gui/DialogPlacement.h"
#include "platform/gui/DragBroker.h"

namespace {
// Vertices of the polyline being drawn, and one slot for the rubber-band end
// or the closing vertex.
constexpr size_t kPolyPointSlots = 5001;
}  // namespace

CZonewrightView::CZonewrightView() {
  // Indexed by unit id (1..N), so one more than the units counted.
  const size_t units = static_cast<size_t>(CountMapUnits()) + 1;
  UnitRects.assign(units, RectL{});
  PlacedLabelRects.assign(units, RectL{});
  PolyPoints.assign(kPolyPointSlots, PointL{});
  ResetViewState();
  AllocPointBuffers();
}

// The buffers, layer files and strings release themselves; the Query
// Results window and the legend, top-level windows of their own, go with
// the view.
CZonewrightView::~CZonewrightView() {
  DestroyQueryResults();
  DestroyLegend();
  DragBroker().UnregisterTarget(this);
  if (zw::DialogCentreWindow() == this) zw::SetDialogCentreWindow(nullptr);
  if (g_pView == this) g_pView = nullptr;
}

void CZonewrightView::AllocPointBuffers() {
  MapPoints.assign(static_cast<size_t>(kMaxPartPoints), MapPointF{});
  PartPoints.assign(static_cast<size_t>(kMaxPartPoints), PointL{});
}

void CZonewrightView::ResetViewState() {
  CViewCore::ResetViewState();
  Drawing = SnapshotsValid = BackBufferValid = MapTipShown = 0;
  MapReady = WheelScrolling = Printing = PrintPrepared = 0;
  TipBackgroundValid = RepaintAfterPrint = NeverDefer = 0;
  PolyCount = 0;
  GraphicFormat = -1;
  TrackKind = 0;
  HitKind = 0;
  HScrollPos = VScrollPos = HScrollPage = VScrollPage = 0;
  RedrawQueueCount = 0;
  TitleTemplate.clear();
  SubtitleTemplate.clear();
  Title.clear();
  Subtitle.clear();
}

IViewHost& CZonewrightView::Around() {
  static IViewHost nobody;
  return Host ? *Host : nobody;
}

void CZonewrightView::DocumentClosing() {
  if (g_pView == this) g_pView = nullptr;
}
