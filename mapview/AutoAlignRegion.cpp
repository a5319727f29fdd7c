// The Auto Align region tool: the polygon drawn with the button down picks
// the unassigned units whose label points lie inside it (even-odd), and its
// release runs Auto Align over them; the Query tool follows.
#include <algorithm>

#include "document/ViewDocument.h"
#include "document/ZonewrightDoc.h"
#include "mapview/AutoAlignSearch.h"
#include "mapview/ZonewrightView.h"
#include "platform/UiServices.h"

void CZonewrightView::FinishAutoAlignRegion(wxDC* dc, int) {
  CZonewrightDoc* doc = DocOf(*this);
  const bool tracking = (Flags & VF_TRACKING_POLYLINE) != 0 && PolyCount >= 1 &&
                        static_cast<size_t>(PolyCount) < LassoPoints.size() &&
                        static_cast<size_t>(PolyCount) < PolyPoints.size();
  if (tracking) {
    // Close the polygon and erase it.
    DrawRubberSegment(dc, PolyCount);
    LassoPoints[static_cast<size_t>(PolyCount)] = LassoPoints[0];
    PolyPoints[static_cast<size_t>(PolyCount)] = PolyPoints[0];
    ++PolyCount;
    float minX = LassoPoints[0].x, maxX = minX, minY = LassoPoints[0].y, maxY = minY;
    for (int32_t i = 1; i < PolyCount; ++i) {
      DrawRubberSegment(dc, i);
      const MapPointF& p = LassoPoints[static_cast<size_t>(i)];
      minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    Flags &= ~VF_TRACKING_POLYLINE;
    // A click, closed, is two points: no region.
    if (PolyCount >= 3 && doc && doc->Units && doc->Geometry) {
      zw::WaitCursor wait;
      for (int32_t u = 1; u <= doc->UnitCount; ++u) {
        MapUnit& unit = doc->Units[u];
        unit.Flags &= ~UNIT_SELECTED;
        if (unit.Layer != AlignmentLayer) continue;
        const float x = doc->Geometry[u].LabelX, y = doc->Geometry[u].LabelY;
        if (x > minX && x < maxX && y > minY && y < maxY && PointInPolygon(x, y, LassoPoints.data(), PolyCount))
          unit.Flags |= UNIT_SELECTED;
      }
      AutoAlign(zw::autoalign::kModeRegion);
    }
  }
  Flags &= ~VF_TRACKING_POLYLINE;
  LassoPoints.clear();
  PolyCount = 0;
  SetTool(TOOL_QUERY);
  UpdateViewExtentStatus();
}
