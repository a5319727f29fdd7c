// What lies at a map point: the exact test of one unit against its layer-file
// parts, the all-layer hit test and whether a unit may be shown at all.
// The all-layer test walks each layer's units in id order; a uniform grid
// over the units' boxes hands it only the units whose box can hold the
// point, still in id order, so it finds exactly what the full walk finds.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "document/ContainmentTable.h"
#include "document/Globals.h"
#include "document/ZonewrightDoc.h"
#include "document/ViewDocument.h"
#include "mapview/ZonewrightView.h"

namespace {

// Views built without a document work on the program's one document.
// A unit covering more cells than this is kept on the layer's list of large
// units, which every query visits.
constexpr int64_t kMaxCellsPerUnit = 256;
constexpr int kMaxCellsPerSide = 2048;

bool ValidUnit(const CZonewrightDoc* doc, int32_t unit) {
  return doc && doc->Units && doc->Geometry && unit >= 1 && unit <= doc->UnitCount && unit < kAccountBase;
}

bool ValidItem(const CZonewrightDoc& doc, int item) {
  return doc.Items && item >= 0 && item <= doc.ItemCount;
}

bool Finite(const UnitGeometry& g) {
  return std::isfinite(g.MinX) && std::isfinite(g.MaxX) && std::isfinite(g.MinY) && std::isfinite(g.MaxY);
}

bool HasNaN(const UnitGeometry& g) {
  return std::isnan(g.MinX) || std::isnan(g.MaxX) || std::isnan(g.MinY) || std::isnan(g.MaxY);
}

bool BoxHolds(const UnitGeometry& g, float x, float y) {
  return g.MinX < x && x < g.MaxX && g.MinY < y && y < g.MaxY;
}

// Points of one part, read from the mapped file at the view's reading
// position. A count outside 0..8,000 or a part cut off by the end of the
// file ends the unit.
struct PartReader {
  const zw::MappedFile* map = nullptr;
  uint64_t* pos = nullptr;

  bool ReadCount(int32_t* count) {
    if (!map || *pos == CZonewrightView::kUnitEnded || *pos > map->Size() || map->Size() - *pos < 4) {
      *pos = CZonewrightView::kUnitEnded;
      return false;
    }
    std::memcpy(count, map->Data() + *pos, 4);
    *pos += 4;
    return true;
  }

  bool ReadPoints(int32_t count, std::vector<MapPointF>& out) {
    if (!map || count < 0 || count > kMaxPartPoints || *pos == CZonewrightView::kUnitEnded) {
      *pos = CZonewrightView::kUnitEnded;
      return false;
    }
    const uint64_t bytes = 8ull * static_cast<uint64_t>(count);
    if (*pos > map->Size() || map->Size() - *pos < bytes) {
      *pos = CZonewrightView::kUnitEnded;
      return false;
    }
    if (bytes) std::memcpy(out.data(), map->Data() + *pos, bytes);
    *pos += bytes;
    return true;
  }
};

std::vector<MapPointF>& Scratch() {
  static std::vector<MapPointF> points(static_cast<size_t>(kMaxPartPoints));
  return points;
}

}  // namespace

// --- the spatial index ------------------------------------------------------------

struct CZonewrightView::HitGrid {
  struct Layer {
    // What the grid was built from; a change rebuilds it.
    const void* units = nullptr;
    const void* geometry = nullptr;
    int32_t first = 0, last = -1;  // the layer's units, inclusive
    int32_t unitCount = 0;
    uint8_t projected = 0;
    UnitGeometry firstBox{}, lastBox{};
    bool built = false;

    double x0 = 0, y0 = 0, fx = 0, fy = 0;  // cell = floor((v - origin) * f)
    double x1 = 0, y1 = 0;
    int nx = 0, ny = 0;
    std::vector<uint32_t> start;  // nx * ny + 1 offsets into ids
    std::vector<int32_t> ids;     // per cell, ascending
    std::vector<int32_t> large;   // ascending

    int CellX(double v) const {
      const double c = std::floor((v - x0) * fx);
      return c < 0 ? 0 : c >= nx ? nx - 1 : static_cast<int>(c);
    }
    int CellY(double v) const {
      const double c = std::floor((v - y0) * fy);
      return c < 0 ? 0 : c >= ny ? ny - 1 : static_cast<int>(c);
    }
  };
  Layer layers[kLayerSlots];
};

namespace {

int32_t LastUnitOfLayer(const CZonewrightDoc& doc, int layer, int32_t first) {
  int32_t u = first;
  while (u + 1 <= doc.UnitCount && doc.Units[u + 1].Layer == layer) ++u;
  return u;
}

bool SameBox(const UnitGeometry& a, const UnitGeometry& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void BuildLayerGrid(CZonewrightView::HitGrid::Layer& g, const CZonewrightDoc& doc, int32_t first, int32_t last) {
  g.first = first;
  g.last = last;
  g.start.clear();
  g.ids.clear();
  g.large.clear();
  g.built = true;
  bool any = false;
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  int32_t finiteCount = 0;
  for (int32_t u = first; u <= last; ++u) {
    const UnitGeometry& b = doc.Geometry[u];
    if (!Finite(b) || !(b.MinX < b.MaxX) || !(b.MinY < b.MaxY)) continue;
    if (!any) {
      minX = b.MinX, maxX = b.MaxX, minY = b.MinY, maxY = b.MaxY;
      any = true;
    } else {
      minX = std::min<double>(minX, b.MinX);
      maxX = std::max<double>(maxX, b.MaxX);
      minY = std::min<double>(minY, b.MinY);
      maxY = std::max<double>(maxY, b.MaxY);
    }
    ++finiteCount;
  }
  g.x0 = minX, g.x1 = maxX, g.y0 = minY, g.y1 = maxY;
  const double w = maxX - minX, h = maxY - minY;
  const double n = std::max<int32_t>(1, finiteCount);
  const double aspect = h > 0 && w > 0 ? w / h : 1.0;
  g.nx = static_cast<int>(std::clamp(std::ceil(std::sqrt(n * aspect)), 1.0, double{kMaxCellsPerSide}));
  g.ny = static_cast<int>(std::clamp(std::ceil(n / g.nx), 1.0, double{kMaxCellsPerSide}));
  g.fx = w > 0 ? g.nx / w : 0;
  g.fy = h > 0 ? g.ny / h : 0;
  const size_t cells = static_cast<size_t>(g.nx) * static_cast<size_t>(g.ny);
  std::vector<uint32_t> counts(cells + 1, 0);

  // A box that no point can lie strictly inside is left out; one without
  // finite bounds or spanning many cells goes on the large list.
  auto place = [&](int32_t u, auto&& visit) {
    const UnitGeometry& b = doc.Geometry[u];
    if (HasNaN(b) || !(b.MinX < b.MaxX) || !(b.MinY < b.MaxY)) return;
    if (!Finite(b)) {
      visit(-1, u);
      return;
    }
    const int cx0 = g.CellX(b.MinX), cx1 = g.CellX(b.MaxX);
    const int cy0 = g.CellY(b.MinY), cy1 = g.CellY(b.MaxY);
    if (int64_t{cx1 - cx0 + 1} * (cy1 - cy0 + 1) > kMaxCellsPerUnit) {
      visit(-1, u);
      return;
    }
    for (int cy = cy0; cy <= cy1; ++cy)
      for (int cx = cx0; cx <= cx1; ++cx) visit(cy * g.nx + cx, u);
  };
  for (int32_t u = first; u <= last; ++u)
    place(u, [&](int cell, int32_t) {
      if (cell >= 0) ++counts[static_cast<size_t>(cell) + 1];
    });
  for (size_t i = 1; i <= cells; ++i) counts[i] += counts[i - 1];
  g.start = counts;
  g.ids.assign(counts[cells], 0);
  std::vector<uint32_t> fill(counts.begin(), counts.end() - 1);
  for (int32_t u = first; u <= last; ++u)
    place(u, [&](int cell, int32_t unit) {
      if (cell < 0) g.large.push_back(unit);
      else g.ids[fill[static_cast<size_t>(cell)]++] = unit;
    });
}

}  // namespace

void CZonewrightView::InvalidateHitGrid() { HitGridIndex.reset(); }

// --- one unit ---------------------------------------------------------------------

bool CZonewrightView::PointInPolygon(float x, float y, const MapPointF* points, int32_t count) {
  return zw::containment::PointInPolygon(x, y, points, count);
}

bool CZonewrightView::HitTestUnit(int32_t u, float x, float y) {
  CZonewrightDoc* doc = DocOf(*this);
  if (!ValidUnit(doc, u)) return false;
  const double tx = DeviceToMapX(250) - DeviceToMapX(0);
  const double ty = DeviceToMapY(0) - DeviceToMapY(250);
  int t = 0;
  if (HalfWidth < PointClassLimits[4]) t = 250;
  else if (HalfWidth < PointClassLimits[3]) t = 100;
  else if (HalfWidth < PointClassLimits[2]) t = 50;
  const double sx = Scale != 0 ? t / static_cast<double>(Scale) : 0;
  const double sy = sx;

  const UnitGeometry& geometry = doc->Geometry[u];
  const int type = geometry.ShapeType;
  if (type == 0 || type == SHAPE_POINT) {
    // The label point is kept in the view's space; the point comes in
    // geographic coordinates, so compare the two in the same space.
    float lx = geometry.LabelX, ly = geometry.LabelY;
    if (GeometryProjected) UnprojectPoint(&lx, &ly);
    return std::fabs(lx - x) < tx && std::fabs(ly - y) < ty;
  }
  ReadUnitRecord(u);
  const int layer = doc->Units[u].Layer;
  const zw::MappedFile* map = nullptr;
  if (layer > 0 && layer < kLayerSlots && LayerFiles[static_cast<size_t>(layer)])
    map = &LayerFiles[static_cast<size_t>(layer)]->map;
  PartReader reader{map, &UnitReadPos};
  std::vector<MapPointF>& p = Scratch();
  const int32_t first = CurUnitRec.Geometry.FirstPartCount;

  if (type == SHAPE_LINE || type == SHAPE_ROAD) {
    if (!reader.ReadPoints(first, p)) return false;
    for (int32_t i = 0; i < first; ++i) {
      const MapPointF& v = p[static_cast<size_t>(i)];
      if (std::fabs(v.x - x) < tx && std::fabs(v.y - y) < ty) return true;
    }
    return false;
  }
  if (type != SHAPE_POLYGON) return false;
  if (UnitReadPos == CZonewrightView::kUnitEnded) return false;
  if (first == 0) {
    const float cx = CurUnitRec.Geometry.LabelX, cy = CurUnitRec.Geometry.LabelY;
    const float dx = static_cast<float>(sx), dy = static_cast<float>(sy);
    const MapPointF ring[5] = {{cx - dx, cy}, {cx, cy - dy}, {cx + dx, cy}, {cx, cy + dy}, {cx - dx, cy}};
    return PointInPolygon(x, y, ring, 5);
  }
  if (!reader.ReadPoints(first, p)) return false;
  if (PointInPolygon(x, y, p.data(), first)) return true;
  int32_t count = 0;
  // Each further part carries its own count; 0 ends the unit.
  while (reader.ReadCount(&count) && count != 0) {
    if (!reader.ReadPoints(count, p)) return false;
    if (PointInPolygon(x, y, p.data(), count)) return true;
  }
  return false;
}

// --- every layer ------------------------------------------------------------------

void CZonewrightView::HitTestAllLayers(float x, float y, bool drawnOnly, bool allHits) {
  HitTestAllLayers(x, y, drawnOnly, allHits, (Flags & VF_EQUAL_AREA) != 0);
}

void CZonewrightView::HitTestAllLayers(float x, float y, bool drawnOnly, bool allHits, bool pointProjected) {
  for (int32_t& h : HitUnit) h = 0;
  CZonewrightDoc* doc = DocOf(*this);
  if (!doc || !doc->Units || !doc->Geometry) return;
  // Boxes are in the view's space, the layer files geographic.
  float px = x, py = y, gx = x, gy = y;
  if (Flags & VF_EQUAL_AREA) {
    if (pointProjected) UnprojectPoint(&gx, &gy);
    else ProjectPoint(&px, &py);
  }
  if (!HitGridIndex) HitGridIndex = std::make_shared<HitGrid>();

  for (int L = 1; L < kLayerSlots; ++L) {
    if (!(doc->Layers[L].Flags & LAYER_ALIGNMENT_CANDIDATE)) continue;
    const int32_t first = FirstUnit[L];
    if (first < 1 || first > doc->UnitCount || doc->Units[first].Layer != L) continue;
    HitGrid::Layer& g = HitGridIndex->layers[L];
    if (!g.built || g.units != doc->Units || g.geometry != doc->Geometry || g.first != first ||
        g.unitCount != doc->UnitCount || g.projected != GeometryProjected ||
        !SameBox(g.firstBox, doc->Geometry[first]) || g.last > doc->UnitCount ||
        !SameBox(g.lastBox, doc->Geometry[g.last < first ? first : g.last])) {
      BuildLayerGrid(g, *doc, first, LastUnitOfLayer(*doc, L, first));
      g.units = doc->Units;
      g.geometry = doc->Geometry;
      g.unitCount = doc->UnitCount;
      g.projected = GeometryProjected;
      g.firstBox = doc->Geometry[first];
      g.lastBox = doc->Geometry[g.last];
    }

    const uint32_t* cellBegin = nullptr;
    const uint32_t* cellEnd = nullptr;
    static const uint32_t kNone = 0;
    cellBegin = cellEnd = &kNone;
    const int32_t* ids = g.ids.data();
    if (!g.start.empty() && px >= g.x0 && px <= g.x1 && py >= g.y0 && py <= g.y1) {
      const size_t cell = static_cast<size_t>(g.CellY(py)) * static_cast<size_t>(g.nx) + static_cast<size_t>(g.CellX(px));
      cellBegin = &g.start[cell];
      cellEnd = &g.start[cell + 1];
    }
    uint32_t a = *cellBegin;
    const uint32_t aEnd = *cellEnd;
    size_t b = 0;
    // The cell's units and the large ones, merged in id order.
    while (a < aEnd || b < g.large.size()) {
      int32_t u;
      if (b >= g.large.size() || (a < aEnd && ids[a] < g.large[b])) u = ids[a++];
      else u = g.large[b++];
      if (!BoxHolds(doc->Geometry[u], px, py)) continue;
      if (drawnOnly) {
        if (!(doc->Units[u].Flags & UNIT_DRAWN)) continue;
        if (L == AlignmentLayer && !IsUnitShown(u)) continue;
      }
      if (!HitTestUnit(u, gx, gy)) continue;
      if (HitUnit[L] == 0 || (doc->Units[u].Flags & UNIT_SINGLE_PART)) HitUnit[L] = u;
      if (!allHits) break;
    }
  }

  if (doc->Accounts) {
    for (int32_t i = 1; i <= doc->AccountCount; ++i) {
      const Account& account = doc->Accounts[i];
      if (!(account.Flags & 1)) continue;
      const float* p = account.Position;
      if (p[0] - p[2] < px && px < p[0] + p[2] && p[1] - p[3] < py && py < p[1] + p[3])
        HitUnit[0] = kAccountBase + i;
    }
  }
}

// --- display filters --------------------------------------------------------------

bool CZonewrightView::IsUnitShown(int32_t id) {
  CZonewrightDoc* doc = DocOf(*this);
  if (!doc || !doc->Items) return false;
  int item = 0;
  if (id >= kAccountBase || id <= 0) {
    const int a = id >= kAccountBase ? id - kAccountBase : -id;
    if (!doc->Accounts || a < 1 || a > doc->AccountCount) return false;
    item = doc->Accounts[a].Item;
  } else {
    if (!doc->Units || id > doc->UnitCount) return false;
    const int layer = doc->Units[id].Layer;
    if (layer < 0 || layer >= kLayerSlots || !(doc->Layers[layer].Flags & LAYER_ALIGNMENT_CANDIDATE)) return true;
    item = doc->Units[id].Item;
  }
  if (item == 0) return true;
  // Bounded walk: a damaged parent chain cannot loop.
  for (int steps = 0; steps <= doc->ItemCount + 1; ++steps) {
    if (item == 0) return true;
    if (!ValidItem(*doc, item)) return false;
    const HierarchyItem& it = doc->Items[item];
    if (!(it.Flags & ITEM_DISPLAYED) || !doc->CanUserAccessItem(item)) return false;
    if (it.PasswordSlot == doc->CurrentUser) return true;
    if (item >= 1 && item <= 3 && 6 - item == CurrentLevel && !(Flags & VF_SHOW_UNASSIGNED)) return false;
    item = it.Parent;
  }
  return false;
}
