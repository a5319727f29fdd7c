// The anchor point and box of every hierarchy item, computed by the label
// pass of each drawing: a territory's anchor is the area-weighted centre of
// its alignment-layer units drawn this time, a district's or region's that of
// its children's anchors, each child weighted by the area it carries. The
// Alignment tool's lasso above the territory level selects items by these
// anchors.
#include <cfloat>
#include <vector>

#include "document/ViewDocument.h"
#include "mapview/ZonewrightView.h"

namespace {

void GrowBox(UnitGeometry& box, const UnitGeometry& member) {
  if (member.MinX < box.MinX) box.MinX = member.MinX;
  if (member.MaxX > box.MaxX) box.MaxX = member.MaxX;
  if (member.MinY < box.MinY) box.MinY = member.MinY;
  if (member.MaxY > box.MaxY) box.MaxY = member.MaxY;
}

}  // namespace

void CZonewrightView::ComputeLabelAnchors() {
  CZonewrightDoc* doc = DocOf(*this);
  if (!doc || !doc->Items || !doc->Units || !doc->Geometry || doc->ItemCount < 1) return;
  const int count = doc->ItemCount;
  for (int i = 1; i <= count; ++i) {
    if (!doc->CanUserAccessItem(i)) continue;
    UnitGeometry& g = doc->Items[i].Geometry;
    g.MinX = g.MinY = FLT_MAX;
    g.MaxX = g.MaxY = -FLT_MAX;
  }
  std::vector<float> weight(static_cast<size_t>(count) + 1, 0.0f), sumX(weight), sumY(weight);
  // A damaged chain ends after as many steps as there are objects.
  const int64_t bound = static_cast<int64_t>(doc->UnitCount) + doc->AccountCount + count + 1;

  for (int level = LEVEL_TERRITORY; level <= LEVEL_REGION; ++level) {
    for (int i = 1; i <= count; ++i) {
      HierarchyItem& it = doc->Items[i];
      if (it.Level != level || !doc->CanUserAccessItem(i)) continue;
      auto add = [&](const UnitGeometry& member, float w, bool counts) {
        GrowBox(it.Geometry, member);
        if (!counts) return;
        sumX[static_cast<size_t>(i)] += w * member.LabelX;
        sumY[static_cast<size_t>(i)] += w * member.LabelY;
        weight[static_cast<size_t>(i)] += w;
      };
      uint32_t member = it.FirstChild;
      for (int64_t steps = 0; member != 0 && steps < bound; ++steps) {
        if (level == LEVEL_TERRITORY) {
          if (member >= static_cast<uint32_t>(kAccountBase)) {
            // Accounts carry no geometry; their chain link is all they give.
            const uint32_t a = member - static_cast<uint32_t>(kAccountBase);
            if (!doc->Accounts || a < 1 || a > static_cast<uint32_t>(doc->AccountCount)) break;
            member = doc->Accounts[a].NextMember;
            continue;
          }
          if (!ValidUnit(*doc, member)) break;
          const MapUnit& unit = doc->Units[member];
          add(doc->Geometry[member], unit.Area, (unit.Flags & UNIT_DRAWN) && unit.Layer == AlignmentLayer);
          member = unit.NextMember;
        } else {
          if (!ValidItem(*doc, member)) break;
          add(doc->Items[member].Geometry, weight[member], (it.Flags & ITEM_DISPLAYED) != 0);
          member = doc->Items[member].NextSibling;
        }
      }
      if (weight[static_cast<size_t>(i)] > 0) {
        it.Geometry.LabelX = sumX[static_cast<size_t>(i)] / weight[static_cast<size_t>(i)];
        it.Geometry.LabelY = sumY[static_cast<size_t>(i)] / weight[static_cast<size_t>(i)];
      }
    }
  }
}
