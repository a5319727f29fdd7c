/*
 * Decides whether a new label's rectangle meets one already placed, by plain scan or through a
 * hash grid of 64-pixel cells. Add files a rectangle's index under the cells it covers, and
 * Overlaps tests the candidates from the new rectangle's cells. The grid holds indexes alone, so
 * the caller's list must keep its order until Clear.
 */
#include "mapview/LabelPlacement.h"

#include <algorithm>

namespace zw::labels {

bool OverlapsAny(const std::vector<RectL>& placed, int32_t count, const RectL& r) {
  // The caller's list can be longer than the count, with stale entries at its end.
  const int32_t n = std::min<int32_t>(count, static_cast<int32_t>(placed.size()));
  for (int32_t i = 0; i < n; ++i)
    if (Overlap(r, placed[static_cast<size_t>(i)])) return true;
  return false;
}

// The shift rounds down, so pixel -1 falls in cell -1, not 0. Edges 60 and 130 give cells 0 to 2.
PlacementGrid::CellRange PlacementGrid::CellsOf(const RectL& r) {
  // Both edges' cells: a rectangle shares a cell with every one it overlaps.
  return {std::min(r.left, r.right) >> kCellShift, std::min(r.top, r.bottom) >> kCellShift,
          std::max(r.left, r.right) >> kCellShift, std::max(r.top, r.bottom) >> kCellShift};
}

void PlacementGrid::Clear() {
  // The cells keep their room for the next drawing.
  for (auto& cell : cells_) cell.second.clear();
  wide_.clear();
}

void PlacementGrid::Add(const RectL& r, int32_t index) {
  const CellRange c = CellsOf(r);
  if (c.Count() > kMostCells) {
    wide_.push_back(index);
    return;
  }
  for (int32_t y = c.y0; y <= c.y1; ++y)
    for (int32_t x = c.x0; x <= c.x1; ++x) cells_[Key(x, y)].push_back(index);
}

bool PlacementGrid::Overlaps(const std::vector<RectL>& placed, const RectL& r) const {
  auto hits = [&](int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < placed.size() && Overlap(r, placed[static_cast<size_t>(index)]);
  };
  // Wide rectangles are in no cell, so they must be tested separately.
  if (std::any_of(wide_.begin(), wide_.end(), hits)) return true;
  const CellRange c = CellsOf(r);
  if (c.Count() > kMostCells) {
    // A huge label: every placed rectangle is a candidate.
    for (const auto& cell : cells_)
      if (std::any_of(cell.second.begin(), cell.second.end(), hits)) return true;
    return false;
  }
  for (int32_t y = c.y0; y <= c.y1; ++y)
    for (int32_t x = c.x0; x <= c.x1; ++x) {
      const auto found = cells_.find(Key(x, y));
      if (found != cells_.end() && std::any_of(found->second.begin(), found->second.end(), hits)) return true;
    }
  return false;
}

}  // namespace zw::labels
