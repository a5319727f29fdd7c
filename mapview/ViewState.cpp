// The view object's construction, destruction and reset.
#include <cfloat>

#include "document/Cartography.h"
#include "mapview/ZonewrightView.h"
#include "sidepanel/DragTreeCtrl.h"

namespace {
// Vertices of the polyline being drawn, and one slot for the rubber-band end
// or the closing vertex.
constexpr size_t kPolyPointSlots = 5001;
}  // namespace

CZonewrightView::CZonewrightView() {
  // Indexed by unit id (1..N), so one more than the units counted.
  const size_t units = static_cast<size_t>(CountMapUnits()) + 1;
  UndoLog.assign(static_cast<size_t>(kUndoLogRecords), UndoRecord{});
  UnitRects.assign(units, RectL{});
  PlacedLabelRects.assign(units, RectL{});
  PolyPoints.assign(kPolyPointSlots, PointL{});
  ResetViewState();
  AllocPointBuffers();
}

// The buffers, layer files and strings release themselves.
CZonewrightView::~CZonewrightView() { DragBroker().UnregisterTarget(this); }

void CZonewrightView::AllocPointBuffers() {
  MapPoints.assign(static_cast<size_t>(kMaxPartPoints), MapPointF{});
  PartPoints.assign(static_cast<size_t>(kMaxPartPoints), PointL{});
}

void CZonewrightView::ResetViewState() {
  Flags = (Flags & 0xFFF9F881u) | 0x9E001u;
  CurrentLevel = 3;
  LabelStyleIndex = 0;
  LabelTarget = -1;
  HandleIndex = -1;
  LastText = 0;
  LastPushpin = 0;
  HierarchySlot = 0;

  Extent[0] = FLT_MAX;
  Extent[1] = -FLT_MAX;
  Extent[2] = FLT_MAX;
  Extent[3] = -FLT_MAX;
  Zoom = 0.9f;
  const float points[5] = {360, 50, 10, 2, 0.4f};
  const float lines[5] = {360, 60, 10, 1.5f, 0.25f};
  for (int i = 0; i < 5; ++i) {
    PointClassLimits[i] = points[i];
    LineClassLimits[i] = lines[i];
  }

  Drawing = SnapshotsValid = BackBufferValid = MapTipShown = NoTreeRefresh = 0;
  AutoAligning = Replaying = MapReady = WheelScrolling = Printing = PrintPrepared = 0;
  TipBackgroundValid = RepaintAfterPrint = NeverDefer = 0;

  // The cartography load that resets the view re-reads geographic geometry.
  GeometryProjected = 0;
  UndoPos = UndoLimit = UndoGroup = 0;
  PolyCount = 0;
  GraphicFormat = -1;
  TrackKind = 0;
  HitKind = 0;
  HScrollPos = VScrollPos = HScrollPage = VScrollPage = 0;
  AccountsLayer = -1;
  RedrawQueueCount = 0;
  for (int i = 0; i < kLayerSlots; ++i) {
    FirstUnit[i] = 0;
    LayerFileOpen[i] = 0;
    LayerCode[i] = 0;
  }
  TitleTemplate.clear();
  SubtitleTemplate.clear();
  Title.clear();
  Subtitle.clear();
}
