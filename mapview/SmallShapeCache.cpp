/*
 * Paints small polygons by copying remembered pixels instead of having cairo draw them again.
 * Polygon builds a key from the part, refuses a part or context it cannot reproduce, and looks the
 * key up in a map shared by the whole process. On a miss Draw has cairo paint the shape in two
 * marker colours and stores the marked pixels as offsets from the first point. Polygon then writes
 * them in the caller's colours, which is why colours are no part of the key. The map and the
 * scratch surface are static and have no lock, so calls must not overlap.
 */
#include "mapview/SmallShapeCache.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "mapview/CairoCalls.h"

namespace zw::paint {

namespace {

constexpr int kMaxPoints = 16;  // points of a shape kept
// Polygon checks this per axis from the first point, in both directions, so two later points can
// lie up to 30 pixels apart.
constexpr int kMaxSpan = 15;    // pixels between its outermost points
constexpr int kMaxWidth = 6;    // pen width
// With a margin of 10 and offsets of 15 either way, the farthest point lands at 10 + 15 + 15 = 40,
// which leaves room for half the pen.
constexpr int kScratch = 48;    // the scratch surface is kScratch square
constexpr size_t kMaxShapes = 100000;
constexpr int kAntialiasNone = 1;

struct Key {
  int8_t width = 0;
  uint8_t looks = 0;  // bit 0 filled, bit 1 outlined
  uint8_t n = 0;
  int8_t xy[2 * kMaxPoints] = {};
  bool operator==(const Key& o) const {
    // The counts are compared before the bytes, so both keys use the same number of coordinates
    // and the unused tail stays out.
    return width == o.width && looks == o.looks && n == o.n && std::memcmp(xy, o.xy, 2u * n) == 0;
  }
};

// Mixes byte by byte in the manner of FNV-1a over the fields operator== compares, so equal keys
// hash alike.
struct KeyHash {
  size_t operator()(const Key& k) const {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint8_t b) { h = (h ^ b) * 1099511628211ull; };
    mix(static_cast<uint8_t>(k.width));
    mix(k.looks);
    mix(k.n);
    for (int i = 0; i < 2 * k.n; ++i) mix(static_cast<uint8_t>(k.xy[i]));
    return static_cast<size_t>(h);
  }
};

// A pixel of a kept shape, relative to its first point.
struct Pixel {
  // The first point lands between 10 and 25 on the scratch surface and kept pixels between 1 and
  // 46, so offsets run from -24 to 36 and fit a signed byte.
  int8_t dx, dy;
  bool outline;  // the outline's colour, else the fill's
};

struct Shape {
  bool kept = false;  // false: cairo drew something this cannot keep
  std::vector<Pixel> pixels;
  int minX = 0, minY = 0, maxX = -1, maxY = -1;
  uint32_t alpha = 0xFF000000u;  // what cairo stores in the unused byte
  double tolerance = 0;           // of the context it was drawn for
};

std::unordered_map<Key, Shape, KeyHash>& Shapes() {
  static std::unordered_map<Key, Shape, KeyHash> shapes;
  return shapes;
}

constexpr uint32_t kFillMark = 0xFF0000, kOutlineMark = 0x00FF00;

// Draws the shape into the scratch surface with cairo and reads its pixels.
Shape Draw(const Key& key, const wxPoint* p, int n, double tolerance, const Stroke& stroke) {
  const CairoCalls& c = Cairo();
  static void* surface = c.imageSurfaceCreate(kCairoFormatRgb24, kScratch, kScratch);
  static void* scratch = surface ? c.create(surface) : nullptr;
  Shape shape;
  shape.tolerance = tolerance;
  if (!scratch) return shape;
  c.setAntialias(scratch, kAntialiasNone);
  c.setTolerance(scratch, tolerance);
  c.newPath(scratch);
  // Black over the whole surface wipes the shape drawn before; a pixel that is not black
  // afterwards belongs to this one.
  c.setSourceRgba(scratch, 0, 0, 0, 1);
  c.rectangle(scratch, 0, 0, kScratch, kScratch);
  c.fill(scratch);
  int minX = 0, minY = 0;
  for (int i = 0; i < n; ++i) {
    minX = std::min(minX, p[i].x - p[0].x);
    minY = std::min(minY, p[i].y - p[0].y);
  }
  // The first point lands at (ox, oy), with room for the pen all round.
  const int margin = kMaxWidth + 4;
  // Points (100,50), (95,50), (100,57) give minX -5 and minY 0, so the first point lands at
  // (15,10) and the second at (10,10).
  const int ox = margin - minX, oy = margin - minY;
  wxPoint moved[kMaxPoints];
  for (int i = 0; i < n; ++i) moved[i] = wxPoint(p[i].x - p[0].x + ox, p[i].y - p[0].y + oy);
  const Colour fill{(key.looks & 1) != 0, 0xFF, 0, 0};
  const Stroke outline{Colour{(key.looks & 2) != 0, 0, 0xFF, 0}, stroke.width};
  CairoPainter::On(scratch, 1).PolygonWithCairo(moved, n, fill, outline);
  c.surfaceFlush(surface);
  const unsigned char* data = c.imageData(surface);
  const int stride = c.imageStride(surface);
  bool alphaSeen = false;
  for (int y = 0; y < kScratch; ++y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < kScratch; ++x) {
      const uint32_t rgb = row[x] & 0xFFFFFF;
      if (rgb == 0) continue;
      // Another colour means the pixel is neither plain fill nor plain outline, and a pixel on the
      // rim may mean the shape was cut off. The entry then stays with kept false, and Polygon
      // leaves the shape to cairo without trying again while the entry lasts.
      if ((rgb != kFillMark && rgb != kOutlineMark) || x == 0 || y == 0 || x == kScratch - 1 || y == kScratch - 1) {
        shape.pixels.clear();
        return shape;
      }
      if (!alphaSeen) shape.alpha = row[x] & 0xFF000000u;
      alphaSeen = true;
      const int dx = x - ox, dy = y - oy;
      shape.pixels.push_back(Pixel{static_cast<int8_t>(dx), static_cast<int8_t>(dy), rgb == kOutlineMark});
      // The first pixel replaces the empty box; otherwise its starting 0 would stay in the
      // minimum.
      if (shape.pixels.size() == 1) {
        shape.minX = shape.maxX = dx;
        shape.minY = shape.maxY = dy;
      }
      shape.minX = std::min(shape.minX, dx);
      shape.maxX = std::max(shape.maxX, dx);
      shape.minY = std::min(shape.minY, dy);
      shape.maxY = std::max(shape.maxY, dy);
    }
  }
  shape.kept = true;
  return shape;
}

bool Whole(double v) { return std::floor(v) == v; }

}  // namespace

size_t SmallShapeCache::KeptShapes() {
  size_t n = 0;
  for (const auto& entry : Shapes()) n += entry.second.kept ? 1 : 0;
  return n;
}

bool SmallShapeCache::Polygon(void* cr, const wxPoint* p, int n, const Colour& fill, const Stroke& stroke) {
  const CairoCalls& c = Cairo();
  if (n < 2 || n > kMaxPoints || stroke.width > kMaxWidth || (!fill.visible && !stroke.colour.visible)) return false;
  Key key;
  key.width = static_cast<int8_t>(stroke.width);
  key.looks = static_cast<uint8_t>((fill.visible ? 1 : 0) | (stroke.colour.visible ? 2 : 0));
  key.n = static_cast<uint8_t>(n);
  for (int i = 0; i < n; ++i) {
    const int dx = p[i].x - p[0].x, dy = p[i].y - p[0].y;
    // Tested before the casts, which could otherwise wrap and make two different shapes share a
    // key.
    if (std::abs(dx) > kMaxSpan || std::abs(dy) > kMaxSpan) return false;
    key.xy[2 * i] = static_cast<int8_t>(dx);
    key.xy[2 * i + 1] = static_cast<int8_t>(dy);
  }

  // A context that draws straight into an image surface, one pixel per unit.
  void* surface = c.getTarget(cr);
  if (!surface || c.surfaceType(surface) != kCairoSurfaceTypeImage) return false;
  const int format = c.imageFormat(surface);
  if (format != kCairoFormatRgb24 && format != kCairoFormatArgb32) return false;
  CairoMatrix m;
  c.getMatrix(cr, &m);
  // With the identity matrix and no device offset or scale, the points are pixel indices of the
  // surface.
  if (m.xx != 1 || m.yy != 1 || m.xy != 0 || m.yx != 0 || m.x0 != 0 || m.y0 != 0) return false;
  double ox = 0, oy = 0, sx = 1, sy = 1;
  c.surfaceDeviceOffset(surface, &ox, &oy);
  c.surfaceDeviceScale(surface, &sx, &sy);
  if (ox != 0 || oy != 0 || sx != 1 || sy != 1) return false;
  if (c.getAntialias(cr) != kAntialiasNone || c.getOperator(cr) != kCairoOperatorOver) return false;
  double x1, y1, x2, y2;
  c.clipExtents(cr, &x1, &y1, &x2, &y2);
  if (!Whole(x1) || !Whole(y1) || !Whole(x2) || !Whole(y2)) return false;
  const double tolerance = c.getTolerance(cr);

  auto& shapes = Shapes();
  auto it = shapes.find(key);
  if (it == shapes.end()) {
    // A full map is emptied as a whole; the emplace below then gives a fresh iterator in place of
    // the invalid one.
    if (shapes.size() >= kMaxShapes) shapes.clear();
    it = shapes.emplace(key, Draw(key, p, n, tolerance, stroke)).first;
  }
  const Shape& shape = it->second;
  // The tolerance is not in the key: the entry serves contexts with the tolerance it was drawn
  // for, and others go to cairo.
  if (!shape.kept || shape.tolerance != tolerance) return false;
  if (shape.pixels.empty()) return true;
  // Clear of the clip's edges by a pixel.
  const int left = p[0].x + shape.minX, right = p[0].x + shape.maxX;
  const int top = p[0].y + shape.minY, bottom = p[0].y + shape.maxY;
  const int width = c.imageWidth(surface), height = c.imageHeight(surface);
  // In an unclipped image 200 pixels wide, right may be 198 at most and left must be at least 1.
  // This test also keeps the writes below inside the image.
  if (left - 1 < std::max(0.0, x1) || top - 1 < std::max(0.0, y1) || right + 1 >= std::min<double>(width, x2) ||
      bottom + 1 >= std::min<double>(height, y2))
    return false;
  // Cairo requires a flush before its pixels are touched directly and a dirty mark afterwards.
  c.surfaceFlush(surface);
  unsigned char* data = c.imageData(surface);
  const int stride = c.imageStride(surface);
  // Opaque: full alpha in ARGB32, in RGB24 whatever cairo keeps in the unused byte.
  const uint32_t alpha = format == kCairoFormatArgb32 ? 0xFF000000u : shape.alpha;
  const uint32_t fillValue = alpha | (uint32_t{fill.r} << 16) | (uint32_t{fill.g} << 8) | fill.b;
  const uint32_t outlineValue = alpha | (uint32_t{stroke.colour.r} << 16) |
                                (uint32_t{stroke.colour.g} << 8) | stroke.colour.b;
  for (const Pixel& px : shape.pixels) {
    uint32_t* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(p[0].y + px.dy) * stride);
    row[p[0].x + px.dx] = px.outline ? outlineValue : fillValue;
  }
  c.surfaceMarkDirtyRectangle(surface, left, top, right - left + 1, bottom - top + 1);
  return true;
}

}  // namespace zw::paint
