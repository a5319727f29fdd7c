// Auto Align's search as a scan of every unit per candidate and pass, in
// unit order, for tests and benchmarks to hold the real search against. It
// shares only the Manhattan test and the distance with it.
#pragma once

#include <cfloat>
#include <cstdint>
#include <vector>

#include "document/ZonewrightDoc.h"
#include "mapview/AutoAlignSearch.h"
#include "mapview/ZonewrightView.h"

namespace zw::test {

using zw::autoalign::kModeRegion;

// Auto Align as written, with its mends: a point polygon is a polygon
// without parts, Esc aside; targets must be accessible; in region mode only
// selected point polygons follow; pairs naming no loaded unit are skipped.
inline std::vector<uint32_t> ReferenceSearch(CZonewrightView& view, int mode, double limit) {
  CZonewrightDoc& doc = *view.GetDocument();
  std::vector<uint32_t> scratch(static_cast<size_t>(doc.UnitCount) + 1, 0);
  const int32_t layer = view.AlignmentLayer;
  auto geographic = [&](int32_t u, float* lon, float* lat) {
    *lon = doc.Geometry[u].LabelX;
    *lat = doc.Geometry[u].LabelY;
    if (view.Flags & VF_EQUAL_AREA) view.UnprojectPoint(lon, lat);
  };
  auto pointPolygon = [&](int32_t u) {
    return doc.Geometry[u].ShapeType == SHAPE_POLYGON && doc.Geometry[u].FirstPartCount == 0;
  };
  for (uint32_t m = doc.Items[3].FirstChild; m != 0; m = doc.Units[m].NextMember) {
    const int32_t u = static_cast<int32_t>(m);
    if (doc.Units[u].Layer != layer) continue;
    if (mode == kModeRegion && !(doc.Units[u].Flags & UNIT_SELECTED)) continue;
    if (pointPolygon(u)) continue;
    double radius = 1.0, best = DBL_MAX;
    uint32_t found = 0;
    while (radius < 5000.0) {
      for (int32_t t = 1; t <= doc.UnitCount; ++t) {
        const MapUnit& target = doc.Units[t];
        if (target.Layer != layer || target.Item < 4) continue;
        if (!(doc.Items[target.Item].Flags & ITEM_DISPLAYED) || !doc.CanUserAccessItem(target.Item)) continue;
        if (!zw::autoalign::WithinManhattan(doc.Geometry[u].LabelX, doc.Geometry[u].LabelY, doc.Geometry[t].LabelX,
                                            doc.Geometry[t].LabelY, radius))
          continue;
        float lon0, lat0, lon1, lat1;
        geographic(u, &lon0, &lat0);
        geographic(t, &lon1, &lat1);
        const double d = zw::autoalign::Miles(lon0, lat0, lon1, lat1);
        if (d < best) {
          best = d;
          found = static_cast<uint32_t>(target.Item);
        }
      }
      if (found) break;
      radius *= 10;
    }
    if (found && zw::autoalign::WithinLimit(best, limit, (view.Flags & VF_KILOMETERS) != 0)) scratch[m] = found;
  }
  for (int32_t u = 1; u <= doc.UnitCount; ++u) {
    if (doc.Units[u].Layer != layer || !pointPolygon(u) || doc.Units[u].Item >= 4) continue;
    if (mode == kModeRegion && !(doc.Units[u].Flags & UNIT_SELECTED)) continue;
    const int first = doc.FindPairByMember(static_cast<uint32_t>(u));
    if (first < 0) continue;
    const ContainmentPair* pairs = doc.PairsByMember();
    for (size_t i = static_cast<size_t>(first); i < doc.ContainmentByMember.size() && pairs[i].Member == uint32_t(u); ++i) {
      const uint32_t c = pairs[i].Container;
      if (c < 1 || c > static_cast<uint32_t>(doc.UnitCount) || doc.Units[c].Layer != layer) continue;
      if (scratch[c]) scratch[static_cast<size_t>(u)] = scratch[c];
      else if (doc.Units[c].Item >= 4 && doc.CanUserAccessItem(doc.Units[c].Item))
        scratch[static_cast<size_t>(u)] = static_cast<uint32_t>(doc.Units[c].Item);
      break;
    }
  }
  return scratch;
}

}  // namespace zw::test
