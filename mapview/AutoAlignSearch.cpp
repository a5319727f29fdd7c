#include "mapview/AutoAlignSearch.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "document/ViewDocument.h"
#include "document/ZonewrightDoc.h"
#include "mapview/ZonewrightView.h"
#include "resources/StatusTexts.h"

namespace zw::autoalign {

namespace {

constexpr unsigned kProcessingAutoAlign = 182;
// The degree factor and earth radius of GreatCircleMiles.
constexpr double kRadiansPerDegree = 0.01745329277777778;
constexpr double kEarthRadiusMiles = 3963.0;
// R times the chord never exceeds the great-circle distance; the distance's
// acos loses up to R * sqrt(2 * eps) (~1e-4 miles) near zero, so a target is
// skipped only when its bound exceeds the best by more than this.
constexpr double kBoundMarginMiles = 1e-3;
// Label points beyond this many map units from the origin are kept out of
// the grids (a list every pass scans) rather than stretching them.
constexpr double kGridRange = 4096.0;
// Cells per axis at most; a wider spread takes larger cells.
constexpr double kMaxCellsPerAxis = 4096.0;

struct Point {
  float x = 0, y = 0;           // the label point, in map units
  float lon = 0, lat = 0;       // geographic
  double vx = 0, vy = 0, vz = 0;  // on the unit sphere
};

struct Target {
  Point at;
  uint32_t unit = 0;
  uint32_t territory = 0;
};

bool Finite(float x, float y) { return std::isfinite(x) && std::isfinite(y); }

Point MakePoint(CViewCore& view, const UnitGeometry& g) {
  Point p;
  p.x = p.lon = g.LabelX;
  p.y = p.lat = g.LabelY;
  if ((view.Flags & VF_EQUAL_AREA) && Finite(p.x, p.y)) view.UnprojectPoint(&p.lon, &p.lat);
  const double a = static_cast<double>(p.lat) * kRadiansPerDegree, l = static_cast<double>(p.lon) * kRadiansPerDegree;
  p.vx = std::cos(a) * std::cos(l);
  p.vy = std::cos(a) * std::sin(l);
  p.vz = std::sin(a);
  return p;
}

// The targets of one radius bucketed by cell, each cell in unit order; the
// ones too far out for the grid are kept apart.
class TargetGrid {
 public:
  TargetGrid(const std::vector<Target>& targets, double radius) : radius_(radius) {
    double minX = DBL_MAX, maxX = -DBL_MAX, minY = DBL_MAX, maxY = -DBL_MAX;
    for (const Target& t : targets) {
      if (!InRange(t.at)) continue;
      minX = std::min(minX, static_cast<double>(t.at.x)), maxX = std::max(maxX, static_cast<double>(t.at.x));
      minY = std::min(minY, static_cast<double>(t.at.y)), maxY = std::max(maxY, static_cast<double>(t.at.y));
    }
    if (minX > maxX) {
      minX = maxX = minY = maxY = 0;
    }
    x0_ = minX, y0_ = minY;
    cell_ = std::max({radius, (maxX - minX) / kMaxCellsPerAxis, (maxY - minY) / kMaxCellsPerAxis});
    nx_ = static_cast<int>((maxX - minX) / cell_) + 1;
    ny_ = static_cast<int>((maxY - minY) / cell_) + 1;
    std::vector<uint32_t> cellOf(targets.size(), UINT32_MAX);
    start_.assign(static_cast<size_t>(nx_) * static_cast<size_t>(ny_) + 1, 0);
    for (size_t i = 0; i < targets.size(); ++i) {
      if (!InRange(targets[i].at)) {
        overflow_.push_back(static_cast<uint32_t>(i));
        continue;
      }
      const int cx = std::clamp(static_cast<int>(std::floor((targets[i].at.x - x0_) / cell_)), 0, nx_ - 1);
      const int cy = std::clamp(static_cast<int>(std::floor((targets[i].at.y - y0_) / cell_)), 0, ny_ - 1);
      cellOf[i] = static_cast<uint32_t>(cy) * static_cast<uint32_t>(nx_) + static_cast<uint32_t>(cx);
      ++start_[cellOf[i] + 1];
    }
    for (size_t c = 1; c < start_.size(); ++c) start_[c] += start_[c - 1];
    items_.resize(start_.back());
    std::vector<uint32_t> fill(start_.begin(), start_.end() - 1);
    for (size_t i = 0; i < targets.size(); ++i)
      if (cellOf[i] != UINT32_MAX) items_[fill[cellOf[i]]++] = static_cast<uint32_t>(i);
  }

  // Calls visit(index) for every target that may lie within the radius of
  // p: those of the cells the radius reaches (one more each way for
  // rounding) and those outside the grid.
  template <typename Visit>
  void Near(const Point& p, Visit&& visit) const {
    int x[2], y[2];
    if (CellSpan(p.x, x0_, nx_, x) && CellSpan(p.y, y0_, ny_, y)) {
      for (int cy = y[0]; cy <= y[1]; ++cy) {
        const size_t row = static_cast<size_t>(cy) * static_cast<size_t>(nx_);
        for (uint32_t k = start_[row + static_cast<size_t>(x[0])]; k < start_[row + static_cast<size_t>(x[1]) + 1]; ++k)
          visit(items_[k]);
      }
    }
    for (uint32_t i : overflow_) visit(i);
  }

 private:
  static bool InRange(const Point& p) {
    return Finite(p.x, p.y) && std::fabs(p.x) <= kGridRange && std::fabs(p.y) <= kGridRange;
  }
  // The cells along one axis that [v - r, v + r] touches, clamped in double
  // before any conversion; false when none.
  bool CellSpan(float v, double origin, int n, int out[2]) const {
    if (!std::isfinite(v)) return false;
    const double lo = std::floor((v - radius_ - origin) / cell_) - 1;
    const double hi = std::floor((v + radius_ - origin) / cell_) + 1;
    if (hi < 0 || lo > n - 1) return false;
    out[0] = static_cast<int>(std::max(lo, 0.0));
    out[1] = static_cast<int>(std::min(hi, static_cast<double>(n - 1)));
    return true;
  }

  double radius_, x0_ = 0, y0_ = 0, cell_ = 1;
  int nx_ = 1, ny_ = 1;
  std::vector<uint32_t> start_, items_, overflow_;
};

class NearestSearch {
 public:
  NearestSearch(CViewCore& view, CZonewrightDoc& doc) {
    for (int32_t u = 1; u <= doc.UnitCount; ++u) {
      if (!IsTarget(doc, view.AlignmentLayer, u)) continue;
      const UnitGeometry& g = doc.Geometry[u];
      // A non-finite point is never within any radius.
      if (!Finite(g.LabelX, g.LabelY)) continue;
      targets_.push_back(Target{MakePoint(view, g), static_cast<uint32_t>(u), static_cast<uint32_t>(doc.Units[u].Item)});
    }
    for (double r = kFirstRadius; r < kRadiusGivenUp; r *= 10) grids_.emplace_back(targets_, r);
  }

  // The nearest target's territory and distance; false when no pass
  // considered any.
  bool Find(const Point& p, uint32_t* territory, double* miles) {
    if (!Finite(p.x, p.y)) return false;
    double radius = kFirstRadius;
    for (const TargetGrid& grid : grids_) {
      hits_.clear();
      grid.Near(p, [&](uint32_t i) {
        const Target& t = targets_[i];
        if (!WithinManhattan(p.x, p.y, t.at.x, t.at.y, radius)) return;
        const double dx = p.vx - t.at.vx, dy = p.vy - t.at.vy, dz = p.vz - t.at.vz;
        hits_.push_back({i, kEarthRadiusMiles * std::sqrt(dx * dx + dy * dy + dz * dz) - kBoundMarginMiles});
      });
      radius *= 10;
      if (hits_.empty()) continue;
      // The closest by the bound first, so that the rest are mostly skipped.
      const auto first = std::min_element(hits_.begin(), hits_.end(),
                                          [](const Hit& a, const Hit& b) { return a.bound < b.bound; });
      std::iter_swap(hits_.begin(), first);
      double best = DBL_MAX;
      uint32_t bestUnit = UINT32_MAX, bestTerritory = 0;
      for (const Hit& h : hits_) {
        if (h.bound > best) continue;
        const Target& t = targets_[h.index];
        const double d = Miles(p.lon, p.lat, t.at.lon, t.at.lat);
        if (d < best || (d == best && t.unit < bestUnit)) {
          best = d;
          bestUnit = t.unit;
          bestTerritory = t.territory;
        }
      }
      if (bestUnit == UINT32_MAX) return false;
      *territory = bestTerritory;
      *miles = best;
      return true;
    }
    return false;
  }

 private:
  struct Hit {
    uint32_t index;
    double bound;  // R x chord less the margin: never above the distance
  };
  std::vector<Target> targets_;
  std::vector<TargetGrid> grids_;
  std::vector<Hit> hits_;
};

// The point polygons of the alignment layer not yet assigned take their
// first alignment-layer container's entry, else its territory.
void FollowContainers(CViewCore& view, CZonewrightDoc& doc, int mode, SearchResult& result) {
  const int32_t layer = view.AlignmentLayer;
  for (int32_t u = 1; u <= doc.UnitCount; ++u) {
    const MapUnit& unit = doc.Units[u];
    if (unit.Layer != layer || unit.Item >= kFirstUserItem || !IsPointPolygon(doc.Geometry[u])) continue;
    if (mode == kModeRegion && !(unit.Flags & UNIT_SELECTED)) continue;
    const int first = doc.FindPairByMember(static_cast<uint32_t>(u));
    if (first < 0) continue;
    // The index is into the pairs ordered by member.
    const ContainmentPair* pairs = doc.PairsByMember();
    const size_t count = doc.ContainmentByMember.size();
    for (size_t i = static_cast<size_t>(first); i < count && pairs[i].Member == static_cast<uint32_t>(u); ++i) {
      const uint32_t c = pairs[i].Container;
      if (!ValidUnit(doc, c) || c == static_cast<uint32_t>(u) || doc.Units[c].Layer != layer) continue;
      uint32_t territory = result.territory[c];
      const int own = doc.Units[c].Item;
      if (territory == 0 && own >= kFirstUserItem && ValidItem(doc, own) && doc.CanUserAccessItem(own))
        territory = static_cast<uint32_t>(own);
      if (territory != 0) {
        result.territory[static_cast<size_t>(u)] = territory;
        ++result.found;
      }
      break;
    }
  }
}

}  // namespace

bool WithinManhattan(float x0, float y0, float x1, float y1, double radius) {
  return std::fabs(static_cast<double>(x1) - x0) + std::fabs(static_cast<double>(y1) - y0) < radius;
}

double Miles(float lon0, float lat0, float lon1, float lat1) {
  return CZonewrightView::GreatCircleMiles(lat0, lon0, lat1, lon1);
}

bool WithinLimit(double miles, double limit, bool kilometres) {
  return (kilometres ? miles * kKilometresPerMile : miles) < limit;
}

bool IsTarget(CZonewrightDoc& doc, int32_t alignmentLayer, int32_t unit) {
  if (!ValidUnit(doc, unit)) return false;
  const MapUnit& u = doc.Units[unit];
  if (u.Layer != alignmentLayer || u.Item < kFirstUserItem || !ValidItem(doc, u.Item)) return false;
  const HierarchyItem& item = doc.Items[u.Item];
  return item.Level == LEVEL_TERRITORY && (item.Flags & ITEM_DISPLAYED) && doc.CanUserAccessItem(u.Item);
}

bool IsCandidate(const CZonewrightDoc& doc, int32_t alignmentLayer, int mode, int32_t unit) {
  if (!ValidUnit(doc, unit)) return false;
  const MapUnit& u = doc.Units[unit];
  if (u.Layer != alignmentLayer || u.Item >= kFirstUserItem) return false;
  if (mode == kModeRegion && !(u.Flags & UNIT_SELECTED)) return false;
  return !IsPointPolygon(doc.Geometry[unit]);
}

SearchResult FindNearestTerritories(CViewCore& view, int mode, double limit,
                                    const std::function<bool()>& escapePressed) {
  SearchResult result;
  CZonewrightDoc* doc = DocOf(view);
  if (!doc || !doc->Units || !doc->Items || !ValidItem(*doc, 3)) return result;
  result.territory.assign(static_cast<size_t>(doc->UnitCount) + 1, 0);

  // The unassigned territory's members, walked no further than there are units.
  auto members = [&](auto&& each) {
    int64_t budget = doc->UnitCount;
    for (uint32_t u = doc->Items[3].FirstChild; u != 0 && ValidUnit(*doc, u) && budget-- > 0;
         u = doc->Units[u].NextMember)
      if (!each(static_cast<int32_t>(u))) return;
  };
  int total = 0;
  members([&](int32_t u) {
    const MapUnit& m = doc->Units[u];
    if (m.Layer == view.AlignmentLayer && (mode != kModeRegion || (m.Flags & UNIT_SELECTED))) ++total;
    return true;
  });
  const bool progress = BeginProgress(kProcessingAutoAlign, total);

  NearestSearch search(view, *doc);
  const bool kilometres = (view.Flags & VF_KILOMETERS) != 0;
  int step = 0;
  members([&](int32_t u) {
    if (escapePressed && escapePressed()) {
      result.stopped = true;
      return false;
    }
    if (!IsCandidate(*doc, view.AlignmentLayer, mode, u)) return true;
    if (progress) StepProgress(++step);
    uint32_t territory = 0;
    double miles = DBL_MAX;
    if (search.Find(MakePoint(view, doc->Geometry[u]), &territory, &miles) && WithinLimit(miles, limit, kilometres)) {
      result.territory[static_cast<size_t>(u)] = territory;
      ++result.found;
    }
    return true;
  });
  if (progress) EndProgress();
  if (result.stopped) {
    std::fill(result.territory.begin(), result.territory.end(), 0u);
    result.found = 0;
    return result;
  }
  FollowContainers(view, *doc, mode, result);
  return result;
}

}  // namespace zw::autoalign
