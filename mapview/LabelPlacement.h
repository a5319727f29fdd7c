// The labels placed in one drawing, first come first served: a label whose
// rectangle overlaps one placed before it is left out. The rectangles stay
// in placement order in the view's list; a grid of cells over them answers
// the overlap test without a scan of the whole list. The grid reaches past
// the window: anchors off the map still place code labels.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "document/Records.h"

namespace zw::labels {

// Touching edges do not overlap.
inline bool Overlap(const RectL& a, const RectL& b) {
  return a.left < b.right && a.right > b.left && a.top < b.bottom && a.bottom > b.top;
}

// The plain test: every placed rectangle in turn.
bool OverlapsAny(const std::vector<RectL>& placed, int32_t count, const RectL& r);

class PlacementGrid {
 public:
  void Clear();
  // Indexes placed[index].
  void Add(const RectL& r, int32_t index);
  // Whether r overlaps a rectangle added since the last Clear.
  bool Overlaps(const std::vector<RectL>& placed, const RectL& r) const;

 private:
  static constexpr int kCellShift = 6;  // cells of 64 pixels
  // A rectangle over more cells than this is kept apart and scanned.
  static constexpr int64_t kMostCells = 64;
  struct CellRange {
    int32_t x0, y0, x1, y1;
    int64_t Count() const { return (static_cast<int64_t>(x1) - x0 + 1) * (static_cast<int64_t>(y1) - y0 + 1); }
  };
  static CellRange CellsOf(const RectL& r);
  static uint64_t Key(int32_t cx, int32_t cy) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(cx)) << 32) | static_cast<uint32_t>(cy);
  }
  std::unordered_map<uint64_t, std::vector<int32_t>> cells_;
  std::vector<int32_t> wide_;
};

}  // namespace zw::labels
