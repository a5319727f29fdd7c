// Drawing one map unit: its parts are read from the memory-mapped layer file,
// projected when the equal-area view is on, turned into logical points, tested
// against the visible map and drawn as polygons, polylines or point symbols.
// Every read is bounded by the file: a bad part count or a short file ends the
// unit, so a damaged layer file can neither overrun a buffer nor loop.
#include <wx/dc.h>
#include <wx/image.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include "document/ZonewrightDoc.h"
#include "mapview/CairoPainter.h"
#include "mapview/SymbolCells.h"
#include "mapview/PolygonClip.h"
#include "mapview/ZonewrightView.h"
#include "platform/gui/ColourRef.h"
#include "platform/gui/SymbolText.h"

namespace vm = zw::viewmap;

namespace {


// Device points of the part being drawn (the DC takes pixels).
std::vector<wxPoint>& DeviceBuffer() {
  // Sized once for the largest part, so drawing never reallocates it. All parts share it: the
  // pointer that ToDevice returns holds its points only until the next ToDevice call.
  static std::vector<wxPoint> points(static_cast<size_t>(kMaxPartPoints));
  return points;
}

// Stands in for the rectangle of a unit that has no entry in UnitRects, so callers can write
// through RectOf without a test. What it holds means nothing.
RectL g_spareRect;

RectL& RectOf(CZonewrightView& view, int32_t unit) {
  if (unit >= 0 && static_cast<size_t>(unit) < view.UnitRects.size())
    return view.UnitRects[static_cast<size_t>(unit)];
  return g_spareRect;
}

// Units count from 1 up to and including UnitCount, so index 0 is refused. The tests run left to
// right: doc and Units are known to be set before UnitCount is read.
bool ValidUnit(const CZonewrightDoc* doc, int32_t unit) {
  return doc && doc->Units && unit >= 1 && unit <= doc->UnitCount && unit < kAccountBase;
}

// A layer number outside the table gives -1, which callers compare with the shapes they draw and
// so leave the unit alone.
int LayerShape(const CZonewrightDoc& doc, int layer) {
  if (layer < 0 || layer >= kLayerSlots) return -1;
  return static_cast<int>(doc.Layers[layer].Flags & LAYER_SHAPE_MASK);
}

// The result indexes LineClassLimits and PointClassLimits; a stored class of 6, for example,
// becomes 4.
int SizeClass(const MapUnit& unit) {
  // Three bits, five limits: the classes past the tables count as the last.
  return std::min(4, static_cast<int>((unit.Flags & UNIT_SIZE_CLASS_MASK) >> UNIT_SIZE_CLASS_SHIFT));
}

// Layer 0 is refused because its units have no file behind them. The pointer is borrowed from
// LayerFiles and lasts no longer than that entry.
const zw::MappedFile* LayerMap(const CZonewrightView& view, int layer) {
  if (layer <= 0 || layer >= kLayerSlots) return nullptr;
  const auto& file = view.LayerFiles[static_cast<size_t>(layer)];
  if (!file || !file->map.Data()) return nullptr;
  return &file->map;
}


// Converts n logical points to device pixels.
const wxPoint* ToDevice(const CZonewrightView& view, int32_t n) {
  // Needs PartPoints filled by LoadUnitPart and n no larger than kMaxPartPoints; neither is
  // checked here.
  std::vector<wxPoint>& out = DeviceBuffer();
  for (int32_t i = 0; i < n; ++i) {
    const PointL d = view.DcMap.ToDevice(view.PartPoints[static_cast<size_t>(i)]);
    out[static_cast<size_t>(i)] = wxPoint(d.x, d.y);
  }
  return out.data();
}

// The next part count after a part; false at a short read (ends the unit).
bool ReadPartCount(CZonewrightView& view, int layer, int32_t* count) {
  const zw::MappedFile* map = LayerMap(view, layer);
  // The position is compared with the size before the subtraction, because the sizes are unsigned
  // and a position past the end would wrap to a huge remainder.
  if (!map || view.UnitReadPos == CZonewrightView::kUnitEnded || view.UnitReadPos > map->Size() ||
      map->Size() - view.UnitReadPos < 4) {
    view.UnitReadPos = CZonewrightView::kUnitEnded;
    return false;
  }
  // Copied rather than read through a pointer, since the position in the file need not be aligned.
  // On success the position stands at the first point of the next part.
  std::memcpy(count, map->Data() + view.UnitReadPos, 4);
  view.UnitReadPos += 4;
  return true;
}

// A pattern brush drawn as tiles in device pixels, phased at the DC's
// origin as GDI phases brushes (a cairo pattern would be resampled).
void FillWithPattern(wxDC* dc, const wxBrush& brush, const wxPoint* points, int32_t n) {
  static wxBitmap tile;
  static wxBitmap tileSource;
  const wxBitmap* stipple = brush.GetStipple();
  if (!stipple || !stipple->IsOk()) return;
  // The tile is rebuilt only when the pattern changes. IsSameAs compares the shared bitmap data,
  // not the pixels, and the copy in tileSource keeps that data alive so its address can't be
  // reused by another pattern.
  if (!tile.IsOk() || !tileSource.IsSameAs(*stipple)) {
    const wxImage small = stipple->ConvertToImage();
    const int sw = small.GetWidth(), sh = small.GetHeight();
    if (sw <= 0 || sh <= 0) return;
    wxImage big(64, 64);
    // The modulo repeats the small pattern over the tile: one of 8 by 8 pixels appears eight times
    // each way, which cuts the number of DrawBitmap calls.
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x)
        big.SetRGB(x, y, small.GetRed(x % sw, y % sh), small.GetGreen(x % sw, y % sh), small.GetBlue(x % sw, y % sh));
    tile = wxBitmap(big);
    tileSource = *stipple;
  }
  int minx = INT_MAX, miny = INT_MAX, maxx = INT_MIN, maxy = INT_MIN;
  for (int32_t i = 0; i < n; ++i) {
    minx = std::min(minx, points[i].x);
    maxx = std::max(maxx, points[i].x);
    miny = std::min(miny, points[i].y);
    maxy = std::max(maxy, points[i].y);
  }
  // Whole square tiles are laid over the bounding box, so the polygon's shape comes from this clip
  // alone. The caller sets its own clip up again afterwards.
  if (!zw::paint::ClipToPolygon(*dc, points, n)) return;
  // Only the visible part of the box is tiled.
  minx = std::max(minx, -64);
  miny = std::max(miny, -64);
  // With both ends limited, a polygon reaching far off the page costs a bounded number of tiles,
  // at most 514 each way (from -64 to 32768 in steps of 64).
  maxx = std::min(maxx, 1 << 15);
  maxy = std::min(maxy, 1 << 15);
  // Tiles start at multiples of 64 from the device origin, so the patterns of neighbouring
  // polygons line up. Floor matters below zero: a left edge of -10 gives -64, where integer
  // division would give 0 and leave ten columns unfilled.
  const int x0 = static_cast<int>(std::floor(minx / 64.0)) * 64;
  const int y0 = static_cast<int>(std::floor(miny / 64.0)) * 64;
  for (int y = y0; y <= maxy; y += 64)
    for (int x = x0; x <= maxx; x += 64) dc->DrawBitmap(tile, x, y, false);
}

}  // namespace

// Has to run before LoadUnitPart, which reads from the position set here. Record and position are
// reset first, so every early return leaves a zeroed record and an ended unit instead of the
// previous unit's data.
void CZonewrightView::ReadUnitRecord(int32_t u) {
  std::memset(&CurUnitRec, 0, sizeof CurUnitRec);
  UnitReadPos = CZonewrightView::kUnitEnded;
  CZonewrightDoc* doc = GetDocument();
  if (!ValidUnit(doc, u)) return;
  const MapUnit& unit = doc->Units[u];
  // An account's record is built from the document. UnitReadPos stays at kUnitEnded, which makes
  // DrawPolygonUnit stop after one part.
  if (unit.Layer == 0) {
    std::memcpy(CurUnitRec.Code, unit.Code, sizeof CurUnitRec.Code);
    // Eight bytes take in the terminating zero.
    std::memcpy(CurUnitRec.Name, "Account", 8);
    if (doc->Geometry) CurUnitRec.Geometry = doc->Geometry[u];
    CurUnitRec.RecordFlags = 0x12;
    return;
  }
  const zw::MappedFile* map = LayerMap(*this, unit.Layer);
  if (!map) return;
  const uint64_t at = unit.FileOffset;
  if (at > map->Size() || map->Size() - at < sizeof CurUnitRec) return;
  std::memcpy(&CurUnitRec, map->Data() + at, sizeof CurUnitRec);
  // The points of the first part follow the record directly; their count is in the record itself,
  // while later parts carry a count of their own in front.
  UnitReadPos = at + sizeof CurUnitRec;
}

// Takes the part's point count, fills PartPoints and returns true when the part may touch the
// visible map. False means either a failed read or a part out of view; callers tell them apart by
// UnitReadPos, which is kUnitEnded after a failed read and otherwise stands past the points, ready
// for the next part.
bool CZonewrightView::LoadUnitPart(int32_t unit, int32_t* count) {
  CZonewrightDoc* doc = GetDocument();
  if (!ValidUnit(doc, unit) || !count) return false;
  const int layer = doc->Units[unit].Layer;
  int32_t n = *count;
  if (layer != 0) {
    const zw::MappedFile* map = LayerMap(*this, layer);
    // The count is checked before anything is read.
    if (n < 0 || n > kMaxPartPoints || !map || UnitReadPos == CZonewrightView::kUnitEnded) {
      UnitReadPos = CZonewrightView::kUnitEnded;
      return false;
    }
    // A point takes 8 bytes, so 1000 points need 8000. The count is already known not to be
    // negative, and the product is formed in 64 bits.
    const uint64_t bytes = 8ull * static_cast<uint64_t>(n);
    if (UnitReadPos > map->Size() || map->Size() - UnitReadPos < bytes) {
      UnitReadPos = CZonewrightView::kUnitEnded;
      return false;
    }
    if (bytes) std::memcpy(MapPoints.data(), map->Data() + UnitReadPos, bytes);
    UnitReadPos += bytes;
  } else if (n < 0 || n > kMaxPartPoints) {
    return false;
  }

  // A polygon without points can still show as a diamond around its label point. The count is
  // changed to 5 so that the caller draws the diamond like an ordinary part.
  if (n == 0 && CurUnitRec.Geometry.ShapeType == SHAPE_POLYGON) {
    if (DrawPointPolygonMarker(unit) == 5) {
      *count = 5;
      return true;
    }
    return false;
  }
  if (n < 1) return false;

  // The rectangle grows over the parts of a unit. It has to start inside out, as the callers set
  // it before the first part, so that the first point sets all four sides.
  RectL& rect = RectOf(*this, unit);
  const double left = static_cast<double>(CenterX) - HalfWidth, right = static_cast<double>(CenterX) + HalfWidth;
  const double low = static_cast<double>(CenterY) - HalfHeight, high = static_cast<double>(CenterY) + HalfHeight;
  // One flag for each edge of the view, set once some point lies on the inner side of that edge.
  bool pastLeft = false, beforeRight = false, pastLow = false, beforeHigh = false;
  const bool project = (Flags & VF_EQUAL_AREA) != 0;
  for (int32_t i = 0; i < n; ++i) {
    MapPointF& m = MapPoints[static_cast<size_t>(i)];
    // MapPoints is overwritten with the projected values. Layer 0 points are not reloaded here, so
    // they must be filled afresh before another call, or they would be projected twice.
    if (project) ProjectPoint(&m.x, &m.y);
    const PointL p = MapToDevice(m.x, m.y);
    PartPoints[static_cast<size_t>(i)] = p;
    rect.left = std::min(rect.left, p.x);
    rect.right = std::max(rect.right, p.x);
    rect.top = std::min(rect.top, p.y);
    rect.bottom = std::max(rect.bottom, p.y);
    pastLeft |= m.x > left;
    beforeRight |= m.x < right;
    pastLow |= m.y > low;
    beforeHigh |= m.y < high;
  }
  // The part is dropped only when all its points lie beyond one same edge. With a view from 0 to
  // 100, a line from x = -50 to x = 150 is kept though neither end is inside. A line from (-50,
  // 90) to (10, 150) is kept too, though it passes outside the corner; the test errs towards
  // drawing.
  return pastLeft && beforeRight && pastLow && beforeHigh;
}

// Draws nothing itself: it puts a closed diamond into PartPoints, sets the unit's rectangle and
// map bounds from it, and returns 5, or 0 when the marker is not to be shown.
int32_t CZonewrightView::DrawPointPolygonMarker(int32_t unit) {
  CZonewrightDoc* doc = GetDocument();
  if (!ValidUnit(doc, unit) || !doc->Geometry || !(Flags & VF_SHOW_POINT_POLYGONS)) return 0;
  UnitGeometry& g = doc->Geometry[unit];
  if (!(g.LabelX > CenterX - HalfWidth && g.LabelX < CenterX + HalfWidth &&
        g.LabelY > CenterY - HalfHeight && g.LabelY < CenterY + HalfHeight))
    return 0;
  // The marker appears only when the view is narrow enough; in a still narrower or equal view, by
  // the limit at index 4, its half-size is 150 logical units instead of 50.
  if (!(PointClassLimits[2] > HalfWidth)) return 0;
  const PointL centre = MapToDevice(g.LabelX, g.LabelY);
  const int32_t d = PointClassLimits[4] > HalfWidth ? 150 : 50;
  const PointL c = DcMap.ToDevice(centre);
  const PointL left = DcMap.ToDevice(PointL{centre.x - d, centre.y});
  // The radius is measured across in pixels and used down as well, so the diamond is even on the
  // device. A centre of (200, 100) and radius 5 give (195, 100), (200, 95), (205, 100), (200, 105)
  // and the first again to close it.
  const int32_t r = c.x - left.x;
  const PointL device[5] = {{c.x - r, c.y}, {c.x, c.y - r}, {c.x + r, c.y}, {c.x, c.y + r}, {c.x - r, c.y}};
  // Turned back into logical points because the drawing code converts PartPoints to pixels itself.
  for (int i = 0; i < 5; ++i) PartPoints[static_cast<size_t>(i)] = DcMap.ToLogical(device[i]);
  RectL& rect = RectOf(*this, unit);
  rect = RectL{PartPoints[0].x, PartPoints[1].y, PartPoints[2].x, PartPoints[3].y};
  g.MinX = static_cast<float>(DeviceToMapX(PartPoints[0].x));
  g.MaxX = static_cast<float>(DeviceToMapX(PartPoints[2].x));
  // Device y grows downwards and map y upwards, so the lowest corner on the device gives MinY and
  // the highest gives MaxY.
  g.MinY = static_cast<float>(DeviceToMapY(PartPoints[3].y));
  g.MaxY = static_cast<float>(DeviceToMapY(PartPoints[1].y));
  return 5;
}

// Judges the segment that ends at point i, so i starts at 1; an index without a segment counts as
// out of range. The limits are uneven: -32765 is still in range, 32765 is not.
bool CZonewrightView::IsSegmentOffRange(int32_t i) const {
  if (i < 1 || static_cast<size_t>(i) >= PartPoints.size()) return true;
  auto off = [](int32_t v) { return v < -32765 || v >= 32765; };
  const PointL& a = PartPoints[static_cast<size_t>(i - 1)];
  const PointL& b = PartPoints[static_cast<size_t>(i)];
  return off(a.x) || off(a.y) || off(b.x) || off(b.y);
}

namespace {

// The boundary of the part in PartPoints (device points dev) as runs of
// connected points, leaving out the lines that join rings through the first
// point and segments out of range. Each run of two or more points goes to
// line(first point, count).
template <typename Line>
void OutlineRuns(const CZonewrightView& view, const wxPoint* dev, int32_t n, Line line) {
  // A run is the points from `start` to the last one added.
  int32_t start = 0, end = 0;
  // Hands over the run gathered so far, if it has a line in it, and starts a new one at i. A lone
  // point is dropped.
  auto moveTo = [&](int32_t i) {
    if (end - start >= 1) line(dev + start, end - start + 1);
    start = end = i;
  };
  auto lineTo = [&](int32_t i) { end = i; };
  if (n >= 2) {
    if (view.IsSegmentOffRange(1)) moveTo(1);
    else lineTo(1);
  }
  if (n >= 3) {
    const PointL s = view.PartPoints[0];
    PointL prev = view.PartPoints[1];
    bool joined = false;
    auto same = [](const PointL& a, const PointL& b) { return a.x == b.x && a.y == b.y; };
    // Further rings are reached from the first point S and return to it. For S A B S C D C S, the
    // step from S to C starts a new run and sets joined, and the step back to S ends it. The runs
    // drawn are S A B S and C D C, without the two joining lines.
    for (int32_t i = 2; i < n; ++i) {
      const PointL& p = view.PartPoints[static_cast<size_t>(i)];
      if (joined && same(p, s)) {
        moveTo(i);
        joined = false;
      } else if (!joined && same(prev, s)) {
        moveTo(i);
        joined = true;
      } else if (view.IsSegmentOffRange(i)) {
        moveTo(i);
      } else {
        lineTo(i);
      }
      prev = p;
    }
  }
  // Flushes the last run; n serves only as an index here and no point is read at it.
  moveTo(n);
}

// Pens the cairo painter draws: solid ones, and none.
bool PlainPen(const CZonewrightView::PenChoice& p) {
  return p.style == wxPENSTYLE_SOLID || p.style == wxPENSTYLE_TRANSPARENT;
}

// A COLORREF keeps red in its lowest byte: 0x00FF8000 gives red 0, green 128, blue 255.
zw::paint::Colour ColourOf(COLORREF c) {
  return {true, static_cast<uint8_t>(c & 0xFF), static_cast<uint8_t>((c >> 8) & 0xFF),
          static_cast<uint8_t>((c >> 16) & 0xFF)};
}

zw::paint::Stroke StrokeOf(const CZonewrightView::PenChoice& p) {
  if (p.style == wxPENSTYLE_TRANSPARENT) return {};
  return {ColourOf(p.colour), p.pixels};
}

// Pattern brushes are turned away before this is called, so a kind other than Solid means no fill.
zw::paint::Colour FillOf(const CZonewrightView::BrushChoice& b) {
  return b.kind == CZonewrightView::BrushChoice::Solid ? ColourOf(b.colour) : zw::paint::Colour{};
}

}  // namespace

void CZonewrightView::DrawOutline(wxDC* dc, int32_t n) {
  if (!dc || n < 1) return;
  n = std::min<int32_t>(n, kMaxPartPoints);
  OutlineRuns(*this, ToDevice(*this, n), n, [dc](const wxPoint* p, int32_t k) { dc->DrawLines(k, p); });
}

// A part of a plain (not hatched) polygon straight through cairo, as the
// drawing through the DC below would draw it; false when its pen or fill is
// one only the DC draws (patterns, dashes).
bool CZonewrightView::PaintPolygonPart(const zw::paint::CairoPainter& painter, int32_t unit, int32_t n) {
  const PenChoice pen = UnitPenChoice(unit);
  const BrushChoice brush = UnitBrushChoice(unit);
  // Every refusal comes before the first stroke, so the caller can draw the whole part through the
  // DC without painting anything twice.
  if (brush.kind == BrushChoice::Pattern || !PlainPen(pen)) return false;
  // Joined rings are filled without a pen, then outlined with the layer's.
  const bool joined = (CurUnitRec.RecordFlags & RECORD_JOINED_RINGS) != 0;
  PenChoice outline = pen;
  if (joined) {
    // UnitPenChoice reads this flag from the current record. It is cleared for one call to get the
    // layer's pen, then put back before any return, because later parts and the DC drawing depend
    // on it.
    CurUnitRec.RecordFlags &= ~RECORD_JOINED_RINGS;
    outline = UnitPenChoice(unit);
    CurUnitRec.RecordFlags |= RECORD_JOINED_RINGS;
    if (!PlainPen(outline)) return false;
  }
  const wxPoint* device = ToDevice(*this, n);
  if (n >= 3) painter.Polygon(device, n, FillOf(brush), StrokeOf(pen));
  // Two points can't be filled and get a line only. A part without joined rings has already had
  // its outline from Polygon.
  if (n < 3 || joined) {
    const zw::paint::Stroke stroke = StrokeOf(outline);
    OutlineRuns(*this, device, n, [&](const wxPoint* p, int32_t k) { painter.Lines(p, k, stroke); });
  }
  return true;
}

void CZonewrightView::DrawPolygonUnit(wxDC* dc, int32_t unit) {
  CZonewrightDoc* doc = GetDocument();
  if (!ValidUnit(doc, unit) || !dc) return;
  if (!doc->CanUserAccessUnit(unit)) return;
  const int layer = doc->Units[unit].Layer;
  const int shape = LayerShape(*doc, layer);
  // Layer 0 passes whatever its shape flags say, since accounts are drawn as polygons.
  if (layer != 0 && shape != SHAPE_POLYGON4 && shape != SHAPE_POLYGON) return;
  ReadUnitRecord(unit);
  // An inside-out rectangle: any point in range replaces all four sides.
  RectOf(*this, unit) = RectL{32767, 32767, -32767, -32767};
  const LayerRecord& lr = doc->Layers[layer];
  const bool hatched = (lr.Flags & LAYER_HATCHED) != 0;
  const zw::paint::CairoPainter painter = zw::paint::CairoPainter::For(dc);
  int32_t n = CurUnitRec.Geometry.FirstPartCount;
  // Noted before the loop, because LoadUnitPart changes n to 5 when it makes a marker.
  const bool noPoints = n == 0;

  for (;;) {
    // A part needs two points for an outline and three for a fill.
    if (LoadUnitPart(unit, &n) && !OutsideRedrawArea && n >= 2) {
      if (!hatched && painter && PaintPolygonPart(painter, unit, n)) {
        doc->Units[unit].Flags |= UNIT_DRAWN;
      } else {
        DrawPolygonPart(dc, unit, n, hatched);
      }
    }
    // A unit without points holds nothing after its record.
    if (UnitReadPos == CZonewrightView::kUnitEnded || noPoints || (CurUnitRec.RecordFlags & RECORD_SINGLE_PART)) break;
    // A count of zero closes the list of parts. Every further round uses up at least the four
    // bytes of a count, so the loop ends with the file at the latest.
    if (!ReadPartCount(*this, layer, &n) || n == 0) break;
  }
}

void CZonewrightView::DrawPolygonPart(wxDC* dc, int32_t unit, int32_t n, bool hatched) {
  CZonewrightDoc* doc = GetDocument();
  // The DC's own pen and brush are kept from these first calls and put back at the end; the later
  // SelectUnitPen calls drop their result so as not to replace them.
  const wxPen oldPen = SelectUnitPen(dc, unit);
  const wxBrush oldBrush = SelectUnitBrush(dc, unit);
  if (hatched) {
    if (CurUnitRec.RecordFlags & RECORD_JOINED_RINGS) {
      CurUnitRec.RecordFlags &= ~RECORD_JOINED_RINGS;
      SelectUnitPen(dc, unit);
    }
    HatchPolygon(dc, n, doc->Layers[doc->Units[unit].Layer].HatchPattern);
    DrawOutline(dc, n);
    doc->Units[unit].Flags |= UNIT_DRAWN;
  } else if (n < 3) {
    if (CurUnitRec.RecordFlags & RECORD_JOINED_RINGS) {
      CurUnitRec.RecordFlags &= ~RECORD_JOINED_RINGS;
      SelectUnitPen(dc, unit);
      CurUnitRec.RecordFlags |= RECORD_JOINED_RINGS;
    }
    DrawOutline(dc, n);
    doc->Units[unit].Flags |= UNIT_DRAWN;
  } else {
    const wxPoint* device = ToDevice(*this, n);
    if (UnitBrush.IsOk() && UnitBrush.GetStyle() == wxBRUSHSTYLE_STIPPLE) {
      FillWithPattern(dc, UnitBrush, device, n);
      // The fill left the DC clipped to this polygon, so the page's clip is set up again before
      // the outline is drawn. The transparent brush keeps DrawPolygon from covering the tiles.
      SetupClipAndPage(dc);
      dc->SetBrush(*wxTRANSPARENT_BRUSH);
    }
    // With the odd-even rule a ring inside another is left open as a hole.
    dc->DrawPolygon(static_cast<int>(n), device, 0, 0, wxODDEVEN_RULE);
    doc->Units[unit].Flags |= UNIT_DRAWN;
    // The fill above used the pen chosen for joined rings; the outline now gets the layer's pen,
    // and DrawOutline leaves the joining lines out.
    if (CurUnitRec.RecordFlags & RECORD_JOINED_RINGS) {
      CurUnitRec.RecordFlags &= ~RECORD_JOINED_RINGS;
      SelectUnitPen(dc, unit);
      CurUnitRec.RecordFlags |= RECORD_JOINED_RINGS;
      DrawOutline(dc, n);
    }
  }
  dc->SetPen(oldPen);
  dc->SetBrush(oldBrush);
}

void CZonewrightView::DrawLineUnit(wxDC* dc, int32_t unit) {
  CZonewrightDoc* doc = GetDocument();
  if (!ValidUnit(doc, unit) || !dc) return;
  const int shape = LayerShape(*doc, doc->Units[unit].Layer);
  if (shape != SHAPE_LINE && shape != SHAPE_ROAD) return;
  // Each size class has a widest view in which its lines are still drawn.
  if (LineClassLimits[SizeClass(doc->Units[unit])] < HalfWidth) return;
  ReadUnitRecord(unit);
  RectOf(*this, unit) = RectL{32767, 32767, -32767, -32767};
  // Only the first part of a line is read; there is no loop over parts as for polygons.
  int32_t n = CurUnitRec.Geometry.FirstPartCount;
  // A line of one point has nothing to stroke.
  if (!LoadUnitPart(unit, &n) || OutsideRedrawArea || n < 2) return;
  doc->Units[unit].Flags |= UNIT_DRAWN;
  const PenChoice pen = UnitPenChoice(unit);
  if (const zw::paint::CairoPainter painter = zw::paint::CairoPainter::For(dc); painter && PlainPen(pen)) {
    const wxPoint* device = ToDevice(*this, n);
    // The casing goes first so that the line itself lies on top of it. Both strokes use the same
    // converted points.
    if (UnitHasCasing(unit)) painter.Lines(device, n, StrokeOf(CasingPenChoice()));
    painter.Lines(device, n, StrokeOf(pen));
    return;
  }
  const wxPen oldPen = SelectUnitPen(dc, unit);
  dc->DrawLines(static_cast<int>(n), ToDevice(*this, n));
  dc->SetPen(oldPen);
}

void CZonewrightView::DrawRoadEnds(wxDC* dc, int32_t unit) {
  CZonewrightDoc* doc = GetDocument();
  if (!ValidUnit(doc, unit) || !dc) return;
  if (LayerShape(*doc, doc->Units[unit].Layer) != SHAPE_ROAD) return;
  if (LineClassLimits[SizeClass(doc->Units[unit])] < HalfWidth) return;
  // Record and points are loaded again, since CurUnitRec and PartPoints hold only the unit read
  // last.
  ReadUnitRecord(unit);
  int32_t n = CurUnitRec.Geometry.FirstPartCount;
  if (!LoadUnitPart(unit, &n) || OutsideRedrawArea || n < 2) return;
  const int roadClass = GetRoadClass();
  if (roadClass != 1 && roadClass != 2) return;
  dc->SetPen(*wxBLACK_PEN);
  dc->SetBrush(*wxWHITE_BRUSH);
  // Two pixels in logical units, cut to a whole number: 7.5 units per pixel give 15.
  const int32_t d = static_cast<int32_t>(2 * LogicalPerPixel);
  for (int32_t i : {int32_t{0}, n - 1}) {
    const PointL p = PartPoints[static_cast<size_t>(i)];
    // Limiting the corners keeps a box near the edge of the coordinate range from leaving it.
    const PointL lt{std::max(p.x - d, vm::kDeviceMin), std::max(p.y - d, vm::kDeviceMin)};
    const PointL rb{std::min(p.x + d, vm::kDeviceMax), std::min(p.y + d, vm::kDeviceMax)};
    const PointL a = DcMap.ToDevice(lt);
    PointL b = DcMap.ToDevice(rb);
    // Makes the far pixel part of the box: corners at 10 and 14 give a width of 5, covering pixels
    // 10 to 14.
    b.x += 1;
    b.y += 1;
    dc->DrawRectangle(a.x, a.y, std::max(1, b.x - a.x), std::max(1, b.y - a.y));
  }
}

void CZonewrightView::DrawPointUnit(wxDC* dc, int32_t unit, bool draw) {
  CZonewrightDoc* doc = GetDocument();
  if (!ValidUnit(doc, unit) || !doc->Geometry) return;
  const int layer = doc->Units[unit].Layer;
  if (LayerShape(*doc, layer) != SHAPE_POINT) return;
  UnitGeometry& g = doc->Geometry[unit];
  // Written as a negated test so that a label coordinate that is not a number is turned away as
  // well.
  if (!(g.LabelX > CenterX - HalfWidth && g.LabelX < CenterX + HalfWidth &&
        g.LabelY > CenterY - HalfHeight && g.LabelY < CenterY + HalfHeight))
    return;
  if (!(PointClassLimits[SizeClass(doc->Units[unit])] > HalfWidth)) return;
  doc->Units[unit].Flags |= UNIT_DRAWN;
  // With draw false the call only marks the unit as visible; its rectangle and map bounds stay as
  // they were.
  if (!draw || !dc) return;

  const LayerRecord& lr = doc->Layers[layer];
  // The symbol is a character of the symbol font at the height of the
  // layer's name labels.
  double height = lr.LabelStyles[1].Font.Height;
  if (PrintPage.active) height = std::trunc(height * PrintFactor);
  // The height goes from screen pixels to logical units and then to device pixels: 12 at 7.5 units
  // per pixel is 90, and at 0.2 device pixels per unit the font is 18 high. The clamp comes before
  // the cast so that the value fits.
  height = std::trunc(height * LogicalPerPixel);
  LogFont record{};
  record.Height = static_cast<int32_t>(std::clamp(std::lround(height * DcMap.pixelsPerLogical), -100000L, 100000L));
  // Variants 1 to 5 pick characters 193 to 197; any other value falls back to the low byte of the
  // layer's PenStyle.
  const uint8_t code = g.SymbolVariant >= 1 && g.SymbolVariant <= 5 ? static_cast<uint8_t>(192 + g.SymbolVariant)
                                                                     : static_cast<uint8_t>(lr.PenStyle & 0xFF);
  const wxFont& font = zw::CachedSymbolFont(record);
  const wxSize cell = zw::SymbolCell(*dc, font, record, code);
  const double logicalPerDevice = DcMap.pixelsPerLogical > 0 ? 1.0 / DcMap.pixelsPerLogical : 1.0;
  // Rounds first and halves after: 11 pixels at 5 units each are 55, and half of that is 27.
  const auto halfLogical = [&](int pixels) { return static_cast<int32_t>(std::lround(pixels * logicalPerDevice)) / 2; };
  const PointL p = MapToDevice(g.LabelX, g.LabelY);
  // Set even when the unit lies outside the redraw area and no symbol is drawn.
  RectOf(*this, unit) = RectL{p.x - halfLogical(cell.x), p.y - halfLogical(cell.y), p.x + halfLogical(cell.x),
                              p.y + halfLogical(cell.y)};
  if (!OutsideRedrawArea && zw::HasSymbolGlyph(code)) {
    const wxFont oldFont = dc->GetFont();
    dc->SetFont(font);
    dc->SetTextForeground(zw::ColourOf(lr.LineColour));
    dc->SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const PointL d = DcMap.ToDevice(p);
    // DrawText takes the top left corner, so half the cell is taken off each way to centre the
    // symbol on its point.
    dc->DrawText(zw::SymbolText(code), d.x - cell.x / 2, d.y - cell.y / 2);
    dc->SetFont(oldFont);
  }
  // Guards the division. The bounds follow the scale, as the symbol's size does not come from map
  // data: a Scale of 500 gives 0.5 map units to each side.
  if (Scale > 0) {
    const float half = 250.0f / Scale;
    g.MinX = g.LabelX - half;
    g.MaxX = g.LabelX + half;
    g.MinY = g.LabelY - half;
    g.MaxY = g.LabelY + half;
  }
}
