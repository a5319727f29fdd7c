// The mapping between map coordinates, the view's logical coordinates and
// device pixels, as pure functions: client size and view state in, scale,
// half sizes, window extent and points out. No device context is needed, so
// everything works on a view whose window was never shown.
#pragma once

#include <cstdint>

#include "document/Records.h"
#include "document/ViewTypes.h"

class CViewCore;

namespace zw::viewmap {

// Logical units across the longer side of the client area.
inline constexpr int32_t kLogicalSpan = 16000;
// MapToDevice results lie in this range; the drawing primitives treat the
// two ends as out of range.
inline constexpr int32_t kDeviceMin = -32766;
inline constexpr int32_t kDeviceMax = 32765;
// The scroll bars' scale.
inline constexpr int32_t kScrollTotal = 10000;

struct Size2 {
  int32_t cx = 0, cy = 0;
};

// The window extent of the map mapping for an inclusive client size W x H:
// the longer side 16,000, the shorter proportional, truncated.
Size2 MapWindowExtent(int32_t w, int32_t h);

struct MapScale {
  float Scale = 0;  // target units per map unit
  float HalfWidth = 0, HalfHeight = 0;
  bool valid = false;  // false: a degenerate extent or zoom, treated like no map
};

// Steps 1 and 3 of both mappings: the client (w, h) shows the extent at the
// zoom; `target` is the window extent (logical units) or (w, h) (pixels).
// An empty, zero-sized, non-finite or overflowing extent or zoom gives an
// invalid result with everything 0.
MapScale ComputeScale(int32_t w, int32_t h, Size2 target, const float extent[4], float zoom);

// ((x - cx) * scale, (cy - y) * scale), truncated towards zero and clamped
// in floating point (NaN counts as out of range, low side).
PointL MapToDevice(float x, float y, float centerX, float centerY, float scale);
int32_t ClampToDevice(double v);
// x / scale + cx and cy - y / scale; a zero scale answers the centre.
double DeviceToMapX(int32_t x, float scale, float centerX);
double DeviceToMapY(int32_t y, float scale, float centerY);

// The transform from logical to device coordinates that a prepared DC
// applies (the drawing code applies it itself; wx's user scale would also
// scale pens, patterns and fonts).
struct DcMapping {
  bool mapMode = false;      // true after PrepareMapDC, false after PrepareDeviceDC
  double pixelsPerLogical = 1.0;
  int32_t originX = 0;       // device point of logical (0, 0)
  int32_t originY = 0;
  Size2 windowExtent;        // logical
  Size2 viewportExtent;      // device

  PointL ToDevice(PointL logical) const;
  PointL ToLogical(PointL device) const;
};

// The isotropic map mapping of a client area W x H (inclusive): logical
// (0, 0) at the centre, y down, 16,000 units across the longer side. A
// printer lays its own page out, so `printer` leaves the viewport alone.
DcMapping MakeMapMapping(int32_t w, int32_t h, bool printer);
// One logical unit per pixel, (0, 0) at the top-left corner.
DcMapping MakeDeviceMapping(int32_t w, int32_t h);
// Logical units per device pixel, measured over 100 pixels.
float LogicalPerPixelOf(const DcMapping& m);

struct ScrollBars {
  int32_t pageX = 0, pageY = 0, posX = 0, posY = 0;
};

// Page and position of both bars (0..10,000) when the scrollable area is
// three times the extent around its centre. p1 and p2 are that area's
// corners (top-left, bottom-right) and client the client rectangle, all in
// logical units. The corners are not clamped to the drawing range: zoomed
// in, the area lies far beyond it and the bars must still show where the
// window is. An area of no width or height gives a full page there.
struct PointD {
  double x = 0, y = 0;
};
ScrollBars ComputeScrollBars(PointD p1, PointD p2, const RectL& client);
// The unclamped logical point of a map point (the scroll bars' area).
PointD MapToLogicalUnclamped(double x, double y, float centerX, float centerY, float scale);

// The view state a document file stores (reserved bytes zero).
ViewBlock MakeViewBlock(const CViewCore& view);
// Reads a stored block back: taken whole, then the alignment layer goes
// through layerMap (stored slot -> loaded slot, -1 none; null keeps the
// stored slot, a slot outside the map becomes -1), VF_ALIGNMENT_LEGEND is
// cleared, the tool becomes Query, both class-limit arrays get their
// defaults and the application's alignment layer takes the view's.
void ApplyViewBlock(CViewCore& view, const ViewBlock& block, const int32_t* layerMap = nullptr,
                    int layerMapCount = 0);

}  // namespace zw::viewmap
