// The view's coordinate mapping as pure functions: map units, logical units
// and pixels; and the view state a document file stores.
#include "document/ViewMapping.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "document/ViewCore.h"
#include "document/ProgramContext.h"

namespace zw::viewmap {

namespace {
// Truncation towards zero of a value already known to fit an i32.
int32_t TruncToInt(double v) { return static_cast<int32_t>(std::trunc(v)); }

// Clamped into i32 in floating point first; NaN becomes `nanValue`.
int32_t SafeTrunc(double v, int32_t lo, int32_t hi, int32_t nanValue) {
  // NaN has to go first: it fails both comparisons below and would reach the cast, which is
  // undefined for it.
  if (std::isnan(v)) return nanValue;
  if (v <= lo) return lo;
  if (v >= hi) return hi;
  return TruncToInt(v);
}

// Halves go up, not away from zero: 2.5 gives 3 and -2.5 gives -2, so the step between
// neighbouring points stays even across zero.
int32_t RoundToInt(double v) {
  return SafeTrunc(std::floor(v + 0.5), INT32_MIN, INT32_MAX, 0);
}

bool FiniteFloat(double v) { return std::isfinite(v) && std::fabs(v) <= FLT_MAX; }
}  // namespace

Size2 MapWindowExtent(int32_t w, int32_t h) {
  if (w <= 0 || h <= 0) return {kLogicalSpan, kLogicalSpan};
  // A client of 800 x 600 has a = 0.75 and gives 16,000 x 12,000; 500 x 1000 has a = 2 and gives
  // 8,000 x 16,000. On a very thin client the short side truncates to 0 (20,000 x 1 gives 0.8),
  // which ComputeScale answers with an invalid result.
  const double a = static_cast<double>(h) / w;
  if (a > 1.0) return {TruncToInt(kLogicalSpan / a), kLogicalSpan};
  return {kLogicalSpan, TruncToInt(kLogicalSpan * a)};
}

MapScale ComputeScale(int32_t w, int32_t h, Size2 target, const float extent[4], float zoom) {
  MapScale out;
  if (w <= 0 || h <= 0 || target.cx <= 0 || target.cy <= 0) return out;
  // Widened before subtracting, so extreme floats cannot overflow. The extent of a reset view,
  // FLT_MAX to -FLT_MAX, comes out negative here and counts as no map.
  const double ew = static_cast<double>(extent[1]) - extent[0];
  const double eh = static_cast<double>(extent[3]) - extent[2];
  const double z = zoom;
  // An empty, flat or non-finite extent, or a zoom that is no zoom, is no map.
  if (!(ew > 0.0) || !(eh > 0.0) || !std::isfinite(ew) || !std::isfinite(eh)) return out;
  if (!(z > 0.0) || !std::isfinite(z)) return out;

  const double a = static_cast<double>(h) / w;
  const double e = eh / ew;
  double scale = 0, hw = 0, hh = 0;
  // The client is relatively taller than the extent, so the width limits the scale; otherwise the
  // height does. With a square client, a 16,000 x 16,000 target and an extent 20 wide and 10 high,
  // a = 1 and e = 0.5: at zoom 1 the scale is 800 and both half sizes are 10, and 10 x 800 is half
  // the target. Zoom 0.9 gives scale 720 and leaves a margin.
  if (a > e) {
    scale = target.cx / ew * z;
    hw = ew / (2.0 * z);
    hh = hw * a;
  } else {
    scale = target.cy / eh * z;
    hh = eh / (2.0 * z);
    hw = hh / a;
  }
  // Tested as doubles because converting a value beyond the float range is undefined.
  if (!(scale > 0.0) || !FiniteFloat(scale) || !FiniteFloat(hw) || !FiniteFloat(hh)) return out;
  out.Scale = static_cast<float>(scale);
  out.HalfWidth = static_cast<float>(hw);
  out.HalfHeight = static_cast<float>(hh);
  // A scale that underflows in f32 would divide by zero later.
  out.valid = out.Scale > 0.0f && out.HalfWidth > 0.0f && out.HalfHeight > 0.0f;
  if (!out.valid) out = MapScale{};
  return out;
}

int32_t ClampToDevice(double v) { return SafeTrunc(v, kDeviceMin, kDeviceMax, kDeviceMin); }

PointL MapToDevice(float x, float y, float centerX, float centerY, float scale) {
  const double dx = (static_cast<double>(x) - centerX) * scale;
  // The operands are swapped against dx because map y grows upwards and logical y downwards. With
  // centre (10, 20) and scale 800, the point (11, 21) lands on (800, -800).
  const double dy = (static_cast<double>(centerY) - y) * scale;
  return {ClampToDevice(dx), ClampToDevice(dy)};
}

// Undoes MapToDevice up to its truncation; a point that was clamped there does not come back to
// its original place.
double DeviceToMapX(int32_t x, float scale, float centerX) {
  if (scale == 0.0f || !std::isfinite(scale)) return centerX;
  return x / static_cast<double>(scale) + centerX;
}

double DeviceToMapY(int32_t y, float scale, float centerY) {
  if (scale == 0.0f || !std::isfinite(scale)) return centerY;
  return centerY - y / static_cast<double>(scale);
}

PointL DcMapping::ToDevice(PointL p) const {
  return {RoundToInt(p.x * pixelsPerLogical) + originX, RoundToInt(p.y * pixelsPerLogical) + originY};
}

PointL DcMapping::ToLogical(PointL p) const {
  // The origin is subtracted as a double, so the difference cannot overflow an int.
  // pixelsPerLogical must not be 0, which MakeMapMapping sees to.
  return {RoundToInt((static_cast<double>(p.x) - originX) / pixelsPerLogical),
          RoundToInt((static_cast<double>(p.y) - originY) / pixelsPerLogical)};
}

DcMapping MakeMapMapping(int32_t w, int32_t h, bool printer) {
  DcMapping m;
  m.mapMode = true;
  m.windowExtent = MapWindowExtent(w, h);
  if (printer) return m;  // the page layout sets the printer's viewport
  m.viewportExtent = {w, h};
  m.originX = w / 2;
  m.originY = h / 2;
  // Isotropic: both axes take the smaller of the two ratios.
  const double rx = static_cast<double>(w) / m.windowExtent.cx;
  // If the short side of the window extent truncated to 0, its ratio is infinite and the
  // comparison picks the other axis.
  const double ry = static_cast<double>(h) / m.windowExtent.cy;
  m.pixelsPerLogical = rx < ry ? rx : ry;
  // A client without width or height gives a ratio of 0; 1.0 keeps ToLogical from dividing by it.
  if (!(m.pixelsPerLogical > 0.0)) m.pixelsPerLogical = 1.0;
  return m;
}

DcMapping MakeDeviceMapping(int32_t w, int32_t h) {
  DcMapping m;
  m.windowExtent = {w, h};
  m.viewportExtent = {w, h};
  return m;
}

float LogicalPerPixelOf(const DcMapping& m) {
  // A single pixel would lose the fraction to rounding: at 0.03 pixels per unit it measures 33
  // units, while 100 pixels measure about 3,333 and give 33.33. The origin cancels out in the
  // difference.
  const PointL a = m.ToLogical({0, 0});
  const PointL b = m.ToLogical({100, 100});
  return static_cast<float>((b.x - a.x) * 0.01);
}

PointD MapToLogicalUnclamped(double x, double y, float centerX, float centerY, float scale) {
  return {(x - centerX) * scale, (centerY - y) * scale};
}

ScrollBars ComputeScrollBars(PointD p1, PointD p2, const RectL& client) {
  ScrollBars s;
  auto axis = [](double clientLo, double clientHi, double areaLo, double areaHi, int32_t& page,
                 int32_t& pos) {
    const double span = areaHi - areaLo;
    // Written as a negation so that NaN and swapped corners also take the full page.
    if (!(span > 0.0)) {
      page = kScrollTotal - 1;
      pos = 0;
      return;
    }
    // A client from -8,000 to 8,000 in an area from -24,000 to 24,000 gives page 3,333 and
    // position 3,333, the window in the middle third.
    page = SafeTrunc((clientHi - clientLo) * 10000.0 / span, 0, kScrollTotal - 1, 0);
    pos = SafeTrunc((clientLo - areaLo) * 10000.0 / span, 0, kScrollTotal, 0);
    // Keeps page and position together within the bar's total when the client lies beyond the
    // area's far end.
    if (pos > kScrollTotal - page) pos = kScrollTotal - page;
  };
  axis(client.left, client.right, p1.x, p2.x, s.pageX, s.posX);
  axis(client.top, client.bottom, p1.y, p2.y, s.pageY, s.posY);
  return s;
}

namespace {
// The fields the view and its stored block share, under the same names; the
// block's reserved bytes and the class limits are handled by the callers.
template <typename To, typename From>
void CopyViewFields(To& to, const From& from) {
  to.AlignmentLayer = from.AlignmentLayer;
  to.LabelStyleIndex = from.LabelStyleIndex;
  to.LabelTarget = from.LabelTarget;
  to.HandleIndex = from.HandleIndex;
  to.SelectedShape = from.SelectedShape;
  to.SelectedText = from.SelectedText;
  to.SelectedPushpin = from.SelectedPushpin;
  to.CurrentTool = from.CurrentTool;
  to.CurrentLevel = from.CurrentLevel;
  to.ResumeTool = from.ResumeTool;
  to.LastText = from.LastText;
  to.LastPushpin = from.LastPushpin;
  std::memcpy(to.HitUnit, from.HitUnit, sizeof to.HitUnit);
  to.HierarchySlot = from.HierarchySlot;
  to.LogicalPerPixel = from.LogicalPerPixel;
  std::memcpy(to.Extent, from.Extent, sizeof to.Extent);
  to.CenterX = from.CenterX;
  to.CenterY = from.CenterY;
  to.HalfWidth = from.HalfWidth;
  to.HalfHeight = from.HalfHeight;
  to.Scale = from.Scale;
  to.Zoom = from.Zoom;
  to.DistanceTotal = from.DistanceTotal;
  to.DistanceLeg = from.DistanceLeg;
  to.Flags = from.Flags;
}
}  // namespace

ViewBlock MakeViewBlock(const CViewCore& v) {
  ViewBlock b;
  // ViewBlock has no initialisers; without this the reserved bytes would carry leftover memory
  // into the document.
  std::memset(&b, 0, sizeof b);
  CopyViewFields(b, v);
  std::memcpy(b.PointClassLimits, v.PointClassLimits, sizeof b.PointClassLimits);
  std::memcpy(b.LineClassLimits, v.LineClassLimits, sizeof b.LineClassLimits);
  return b;
}

void ApplyViewBlock(CViewCore& v, const ViewBlock& b, const int32_t* layerMap,
                    int layerMapCount) {
  // This takes over VF_EQUAL_AREA without converting any geometry; ReprojectDocument has to run
  // afterwards to bring the coordinates in line with it.
  CopyViewFields(v, b);

  if (layerMap) {
    const int32_t stored = b.AlignmentLayer;
    v.AlignmentLayer = stored >= 0 && stored < layerMapCount ? layerMap[stored] : -1;
  }
  // Also covers a null layerMap and a map entry out of range, so the slot is -1 or a valid index
  // from here on.
  if (v.AlignmentLayer < -1 || v.AlignmentLayer >= kLayerSlots) v.AlignmentLayer = -1;
  v.Flags &= ~static_cast<uint32_t>(VF_ALIGNMENT_LEGEND);
  v.CurrentTool = TOOL_QUERY;
  // The same numbers stand in CViewCore's initialisers and in ResetViewState; change them
  // together. The limits stored in the block are not used.
  const float points[5] = {360, 50, 10, 2, 0.4f};
  const float lines[5] = {360, 60, 10, 1.5f, 0.25f};
  std::memcpy(v.PointClassLimits, points, sizeof points);
  std::memcpy(v.LineClassLimits, lines, sizeof lines);
  // Comes last so that the application receives the mapped and checked slot, not the stored one.
  Program().AlignmentLayer = v.AlignmentLayer;
}

}  // namespace zw::viewmap
