// The extent read-out in the status bar after every drawing: the width and
// height of the visible map as great-circle distances, in miles or
// kilometres.
#include <cmath>
#include <cstdio>

#include "document/ViewDocument.h"
#include "mapview/ZonewrightView.h"
#include "resources/StringTable.h"
#include "resources/StatusTexts.h"
#include "document/HierarchyItems.h"

namespace {

constexpr double kEarthRadiusMiles = 3963.0;
constexpr double kRadiansPerDegree = 0.01745329277777778;
constexpr double kKilometresPerMile = 1.609344;
constexpr unsigned kNothingShown = 340, kExtentMiles = 206, kExtentKilometres = 216;

}  // namespace

// Takes degrees and sums arcs found by the spherical law of cosines. Along the equator from
// longitude 0 to 180 it makes two steps of 90, each about 6,225 miles. Identical points skip the
// loop and give 0.
double CZonewrightView::GreatCircleMiles(float lat1, float lon1, float lat2, float lon2) {
  // Only the two latitudes and the longitude difference matter; spans over
  // 90 degrees are measured in steps of at most 90 and summed.
  double la = std::fmin(lat1, lat2), La = std::fmax(lat1, lat2);
  double lo = std::fmin(lon1, lon2), Lo = std::fmax(lon1, lon2);
  double total = 0;
  while (la < La || lo < Lo) {
    const double la2 = std::fmin(La, la + 90), lo2 = std::fmin(Lo, lo + 90);
    const double a = la * kRadiansPerDegree, b = la2 * kRadiansPerDegree, d = (lo2 - lo) * kRadiansPerDegree;
    const double c = std::cos(a) * std::cos(b) * std::cos(d) + std::sin(a) * std::sin(b);
    // Rounding can push c just past 1 for very close points, and acos would then return NaN.
    total += kEarthRadiusMiles * std::acos(std::fmax(-1.0, std::fmin(1.0, c)));
    la = la2;
    lo = lo2;
  }
  return total;
}

void CZonewrightView::ShowViewExtentStatus() {
  CZonewrightDoc* doc = DocOf(*this);
  if (!doc || !doc->Items) return;
  bool any = false;
  // The scan stops at the first item with displayed members; if there is none, a fixed message
  // replaces the measurements.
  for (int i = 3; i <= doc->ItemCount && !any; ++i) any = ItemHasDisplayedMembers(i, true);
  if (!any) {
    SetStatusText(kNothingShown);
    return;
  }
  float x0 = static_cast<float>(DeviceToMapX(TrackRect.left)), y0 = static_cast<float>(DeviceToMapY(TrackRect.top));
  float x1 = static_cast<float>(DeviceToMapX(TrackRect.right)), y1 = static_cast<float>(DeviceToMapY(TrackRect.bottom));
  // In the equal-area view the corners are projected coordinates and must become degrees before
  // they are measured.
  if (Flags & VF_EQUAL_AREA) {
    UnprojectPoint(&x0, &y0);
    UnprojectPoint(&x1, &y1);
  }
  // Width is taken along the middle latitude and height along the middle longitude. Corners at
  // latitudes 40 and 30 give a width measured at 35.
  const float ym = (y0 + y1) / 2, xm = (x0 + x1) / 2;
  double h = GreatCircleMiles(ym, x0, ym, x1), v = GreatCircleMiles(y0, xm, y1, xm);
  unsigned format = kExtentMiles;
  if (Flags & VF_KILOMETERS) {
    h *= kKilometresPerMile;
    v *= kKilometresPerMile;
    format = kExtentKilometres;
  }
  char text[256];
  std::snprintf(text, sizeof text, zw::LoadString(format).c_str(), h, v);
  SetStatusText(text);
}

// ShowViewExtentStatus measures TrackRect, so the client area is put there for the call and the
// previous rectangle restored afterwards. The negated comparisons also turn away an extent
// containing NaN.
void CZonewrightView::UpdateViewExtentStatus() {
  if (!MapReady || !(Extent[1] > Extent[0]) || !(Extent[3] > Extent[2])) return;
  const RectL kept = TrackRect;
  TrackRect = ClientRectLogical();
  ShowViewExtentStatus();
  TrackRect = kept;
}
