// The Distance tool: a path traced with the button down, its length and
// the rubber segment's shown in the status bar while the button is held.
#include <cstdio>

#include "mapview/MouseInput.h"
#include "mapview/ZonewrightView.h"
#include "resources/StatusTexts.h"
#include "resources/StringTable.h"

namespace {

constexpr double kKilometresPerMile = 1.609344;
constexpr unsigned kDistanceMiles = 208, kDistanceKilometres = 215;

// The great-circle length of a leg between two logical points, in the unit
// the view shows.
double LegLength(CZonewrightView& v, PointL a, PointL b) {
  float x0 = static_cast<float>(v.DeviceToMapX(a.x)), y0 = static_cast<float>(v.DeviceToMapY(a.y));
  float x1 = static_cast<float>(v.DeviceToMapX(b.x)), y1 = static_cast<float>(v.DeviceToMapY(b.y));
  if (v.Flags & VF_EQUAL_AREA) {
    v.UnprojectPoint(&x0, &y0);
    v.UnprojectPoint(&x1, &y1);
  }
  const double miles = CZonewrightView::GreatCircleMiles(y0, x0, y1, x1);
  return (v.Flags & VF_KILOMETERS) ? miles * kKilometresPerMile : miles;
}

}  // namespace

void CZonewrightView::ShowDistanceStatus() {
  if (PolyCount == 0 || static_cast<size_t>(PolyCount) >= PolyPoints.size()) return;
  DistanceLeg = LegLength(*this, PolyPoints[static_cast<size_t>(PolyCount - 1)], PolyPoints[static_cast<size_t>(PolyCount)]);
  const unsigned format = (Flags & VF_KILOMETERS) ? kDistanceKilometres : kDistanceMiles;
  char text[128];
  std::snprintf(text, sizeof text, zw::LoadString(format).c_str(), DistanceTotal + DistanceLeg);
  SetStatusText(text);
}

void CZonewrightView::ToolPolyline(wxDC* dc, int message) {
  if (message == 513) {
    DistanceTotal = DistanceLeg = 0;
    StartPolyline();
    ShowDistanceStatus();
    return;
  }
  if (message == 512) {
    if (!(Flags & VF_TRACKING_POLYLINE) || !(Flags & VF_BUTTON_DOWN)) return;
    // A vertex recorded fixes the leg that ends at it.
    if (ExtendPolyline(dc))
      DistanceTotal += LegLength(*this, PolyPoints[static_cast<size_t>(PolyCount - 2)],
                                 PolyPoints[static_cast<size_t>(PolyCount - 1)]);
    ShowDistanceStatus();
    return;
  }
  if (message != 514 || !(Flags & VF_TRACKING_POLYLINE)) return;
  // The measurement goes with the button.
  DrawRubberSegment(dc, PolyCount);
  for (int32_t i = PolyCount - 1; i >= 1; --i) DrawRubberSegment(dc, i);
  LassoPoints.clear();
  PolyCount = 0;
  Flags &= ~VF_TRACKING_POLYLINE;
  UpdateViewExtentStatus();
}
