#include <cfloat>

#include "mapview/ZonewrightView.h"

CZonewrightView::CZonewrightView() { ResetViewState(); }

CZonewrightView::~CZonewrightView() = default;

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
