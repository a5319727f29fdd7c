// Auto Align's search: for every unassigned unit of the alignment layer, the
// territory of the nearest displayed assigned one. Passes of growing radius
// (1, 10, 100, 1,000 map units) consider the targets whose label points lie
// within the radius by the Manhattan measure; the first pass that considers
// any picks the nearest of them by great-circle distance, the first in unit
// order among equals. Grids per radius and a distance bound keep the cost
// down without changing the choice.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "document/Records.h"

class CViewCore;
class CZonewrightDoc;

namespace zw::autoalign {

// The dialog's radio buttons, which are also the run's modes.
constexpr int kModeAll = 1154;     // every unassigned unit
constexpr int kModeRegion = 1155;  // only the selected ones (inside the drawn region)

constexpr double kKilometresPerMile = 1.609344;
// The passes' radii: 1, 10, 100 and 1,000 map units; the next would be 10,000.
constexpr double kFirstRadius = 1.0;
constexpr double kRadiusGivenUp = 5000.0;

// A point polygon: a polygon unit without outline points, drawn as a marker.
// It takes the territory of the alignment-layer unit that contains it.
inline bool IsPointPolygon(const UnitGeometry& g) { return g.ShapeType == SHAPE_POLYGON && g.FirstPartCount == 0; }

// Whether a target at (x1, y1) is within `radius` of (x0, y0), in map units.
// Non-finite points are never within.
bool WithinManhattan(float x0, float y0, float x1, float y1, double radius);
// Great-circle miles between two geographic points (longitude, latitude).
double Miles(float lon0, float lat0, float lon1, float lat1);
// Whether a distance found is below the limit, in the unit the view shows.
bool WithinLimit(double miles, double limit, bool kilometres);

// Whether a unit can be the nearest: on the alignment layer, in a user
// territory that is displayed and that the current user may access.
bool IsTarget(CZonewrightDoc& doc, int32_t alignmentLayer, int32_t unit);
// Whether a unit is searched for itself: an unassigned member of the
// alignment layer, selected in region mode, and not a point polygon.
bool IsCandidate(const CZonewrightDoc& doc, int32_t alignmentLayer, int mode, int32_t unit);

struct SearchResult {
  // The territory found for each unit id (0 for none), units 0..UnitCount.
  std::vector<uint32_t> territory;
  int32_t found = 0;     // entries that hold a territory
  bool stopped = false;  // Esc: nothing was found
};

// The search over the view's document, flags (the projection, kilometres)
// and alignment layer, with a limit in the unit the view shows (DBL_MAX for
// none). `escapePressed` is asked once per member of the unassigned
// territory; true stops the search with an empty table. The point polygons
// take their container's entry, or its territory when it has one.
SearchResult FindNearestTerritories(CViewCore& view, int mode, double limit,
                                    const std::function<bool()>& escapePressed);

}  // namespace zw::autoalign
