// How a unit looks: its pen (layer style, road classes with their casing),
// its fill (the colour of its owner at the shading level, the selection
// pattern) and the hatch and dot patterns of hatched layers. Pattern brushes
// repeat in device pixels; hatch spacing is in logical units.
#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/image.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "document/ZonewrightDoc.h"
#include "mapview/PenStyles.h"
#include "mapview/PolygonClip.h"
#include "mapview/ZonewrightView.h"
#include "platform/gui/ColourRef.h"

namespace zw {

// Pixel widths are given in logical units (× LogicalPerPixel, truncated) and
// drawn in pixels; 0 is the one-pixel line.
int PenPixels(const CZonewrightView& view, int32_t pixels) {
  // The width is truncated in logical units before it returns to pixels: with LogicalPerPixel 2.6
  // and a scale of 1/2.6, 2 pixels become 5.2, then 5, then 1.92, which rounds back to 2.
  const double logical = std::trunc(static_cast<double>(pixels) * view.LogicalPerPixel);
  const int device = static_cast<int>(std::lround(logical * view.DcMap.pixelsPerLogical));
  return std::max(1, device);
}

// Styles 3 and 4 share one look; a value not listed, 0 included, gives a solid line.
wxPenStyle PenStyleOf(int32_t style) {
  switch (style) {
    case 1: return wxPENSTYLE_SHORT_DASH;
    case 2: return wxPENSTYLE_DOT;
    case 3:
    case 4: return wxPENSTYLE_DOT_DASH;
    case 5: return wxPENSTYLE_TRANSPARENT;
    default: return wxPENSTYLE_SOLID;
  }
}

}  // namespace zw

namespace {

using zw::PenPixels;
using zw::PenStyleOf;

// The 8 × 8 patterns, top row first; a set bit is the item colour.
constexpr uint8_t kSelectedPattern[8] = {0xCC, 0xCC, 0x00, 0x00, 0x33, 0x33, 0x00, 0x00};
// 0xCC sets columns 0, 1, 4 and 5 and 0x33 the other four, so this is a check of 2 × 2 blocks with
// half its pixels coloured; the pattern above, with its empty rows, colours a quarter.
constexpr uint8_t kSlotPattern[8] = {0xCC, 0xCC, 0x33, 0x33, 0xCC, 0xCC, 0x33, 0x33};

// A resource other than 320 gets the slot pattern. The reference points into the cache and ends
// when a later miss clears it, so a caller that keeps the brush must copy it.
const wxBrush& PatternBrush(int resource, COLORREF colour) {
  static std::map<std::pair<int, COLORREF>, wxBrush> cache;
  auto it = cache.find({resource, colour});
  if (it != cache.end()) return it->second;
  const uint8_t* rows = resource == 320 ? kSelectedPattern : kSlotPattern;
  wxImage image(8, 8);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool item = (rows[y] >> (7 - x)) & 1;
      const COLORREF c = item ? colour : 0xFFFFFF;
      // A COLORREF has red in its low byte: 0xFF8000 gives red 0, green 128 and blue 255.
      image.SetRGB(x, y, c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    }
  }
  // Emptied before the insert, not after, so that the reference returned below stays valid.
  if (cache.size() > 4096) cache.clear();
  return cache.emplace(std::make_pair(resource, colour), wxBrush(wxBitmap(image))).first->second;
}

// Pens and brushes are made once per look and kept: a drawing selects them
// for every part of every unit.
const wxPen& CachedPen(const CZonewrightView::PenChoice& p) {
  // The key holds all that shapes a pen, so equal choices share one. As with the brushes, the
  // reference lasts only until a miss empties a full cache.
  static std::map<std::tuple<COLORREF, int, int>, wxPen> cache;
  const auto key = std::make_tuple(p.colour, p.pixels, static_cast<int>(p.style));
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  if (cache.size() > 4096) cache.clear();
  const wxPen pen = p.style == wxPENSTYLE_TRANSPARENT ? *wxTRANSPARENT_PEN : wxPen(zw::ColourOf(p.colour), p.pixels, p.style);
  return cache.emplace(key, pen).first->second;
}

const wxBrush& CachedBrush(const CZonewrightView::BrushChoice& b) {
  // Hollow and pattern brushes leave before the map below, whose key is the colour alone and so
  // can tell only solid brushes apart.
  if (b.kind == CZonewrightView::BrushChoice::Hollow) return *wxTRANSPARENT_BRUSH;
  if (b.kind == CZonewrightView::BrushChoice::Pattern) return PatternBrush(b.pattern, b.colour);
  static std::map<COLORREF, wxBrush> cache;
  auto it = cache.find(b.colour);
  if (it != cache.end()) return it->second;
  if (cache.size() > 4096) cache.clear();
  return cache.emplace(b.colour, wxBrush(zw::ColourOf(b.colour))).first->second;
}

// Item 0 and the index ItemCount itself both pass, which is why the capacity is tested as well.
bool ValidItem(const CZonewrightDoc& doc, int item) {
  return doc.Items && item >= 0 && item <= doc.ItemCount && item < doc.ItemCapacity();
}

constexpr COLORREF kCasingColour = 0xBF00FF;

}  // namespace

CZonewrightView::PenChoice CZonewrightView::UnitPenChoice(int32_t unit) const {
  // The flags come from CurUnitRec but the layer from the unit number, so the unit's record must
  // be the current one before this is called.
  if (CurUnitRec.RecordFlags & RECORD_JOINED_RINGS) return PenChoice{0, 1, wxPENSTYLE_TRANSPARENT};
  const CZonewrightDoc* doc = GetDocument();
  const int layer = doc && unit >= 1 && unit <= doc->UnitCount ? doc->Units[unit].Layer : 0;
  // A layer number outside the slots takes the look of slot 0.
  const LayerRecord& lr = doc->Layers[layer < 0 || layer >= kLayerSlots ? 0 : layer];
  if ((lr.Flags & LAYER_SHAPE_MASK) == SHAPE_ROAD) {
    static constexpr COLORREF kMain[5] = {0, 0xFF7F00, 0x00BFFF, 0xBF00FF, 0xBFBFBF};
    const int roadClass = GetRoadClass();
    // The road class must be 0 to 4 to stay inside the table. Classes 0 to 2 are 2 pixels wide,
    // class 3 is 1, and class 4 asks for 0, which PenPixels raises to 1.
    return PenChoice{kMain[roadClass], PenPixels(*this, std::min(4 - roadClass, 2)), wxPENSTYLE_SOLID};
  }
  return PenChoice{lr.LineColour, PenPixels(*this, lr.PenWidth), PenStyleOf(lr.PenStyle)};
}

// Only road classes 0 to 2 have a casing. Unlike the pen choice, a layer outside the slots counts
// as no road here.
bool CZonewrightView::UnitHasCasing(int32_t unit) const {
  if (CurUnitRec.RecordFlags & RECORD_JOINED_RINGS) return false;
  const CZonewrightDoc* doc = GetDocument();
  const int layer = doc && unit >= 1 && unit <= doc->UnitCount ? doc->Units[unit].Layer : 0;
  return layer >= 0 && layer < kLayerSlots && (doc->Layers[layer].Flags & LAYER_SHAPE_MASK) == SHAPE_ROAD &&
         GetRoadClass() <= 2;
}

CZonewrightView::PenChoice CZonewrightView::CasingPenChoice() const {
  // Twice the 2 pixels of the road's own line, so about one pixel of casing shows on each side.
  return PenChoice{kCasingColour, PenPixels(*this, 4), wxPENSTYLE_SOLID};
}

CZonewrightView::BrushChoice CZonewrightView::UnitBrushChoice(int32_t unit) const {
  const CZonewrightDoc* doc = GetDocument();
  const bool valid = doc && doc->Units && unit >= 1 && unit <= doc->UnitCount;
  const int layer = valid ? doc->Units[unit].Layer : 0;
  // An invalid unit has layer 0 and owner 0, so it also takes this branch.
  if (layer == 0 || layer == AlignmentLayer) {
    int owner = valid ? doc->Units[unit].Item : 0;
    if (!ValidItem(*doc, owner)) owner = 0;
    // Up to the shading level; the step count guards against a looped chain.
    for (int steps = 0; owner != 0 && doc->Items[owner].Level < CurrentLevel && steps <= doc->ItemCount; ++steps) {
      // With CurrentLevel 3, an owner of level 1 whose parent is of level 2 moves up twice and
      // stops at the level 3 item. An invalid parent becomes item 0, which ends the climb.
      const int parent = doc->Items[owner].Parent;
      owner = ValidItem(*doc, parent) ? parent : 0;
    }
    const COLORREF colour = doc->Items ? doc->Items[owner].Colour : DefaultFill;
    // Tested first, so a selected unit shows the selection pattern even where the slot pattern
    // would apply too.
    if (valid && (doc->Units[unit].Flags & UNIT_SELECTED)) return BrushChoice{BrushChoice::Pattern, colour, 320};
    // The unit's word is compared with the item reached by the climb, not with its direct owner.
    if (valid && HierarchySlot == 2 && doc->UnitWords[2] && doc->UnitWords[2][unit] == static_cast<uint32_t>(owner))
      return BrushChoice{BrushChoice::Pattern, colour, 321};
    return BrushChoice{BrushChoice::Solid, CurrentLevel == 0 ? DefaultFill : colour, 0};
  }
  // On other layers only this shape is filled, with a fixed blue; the rest stay hollow so that
  // what lies beneath shows.
  if (CurUnitRec.Geometry.ShapeType == SHAPE_POLYGON4) return BrushChoice{BrushChoice::Solid, 0xFF8000, 0};
  return BrushChoice{BrushChoice::Hollow, 0, 0};
}

// Returns the pen that was selected before, for the caller to put back. For a cased road it also
// draws, so PartPoints must already hold the first part.
wxPen CZonewrightView::SelectUnitPen(wxDC* dc, int32_t unit) {
  const wxPen previous = dc->GetPen();
  if (UnitHasCasing(unit)) {
    // The casing is drawn at once, under the road's own line.
    const int32_t n = std::clamp<int32_t>(CurUnitRec.Geometry.FirstPartCount, 0, kMaxPartPoints);
    // A line needs two points; a shorter part gets no casing but still gets its pen.
    if (n >= 2) {
      std::vector<wxPoint> points(static_cast<size_t>(n));
      for (int32_t i = 0; i < n; ++i) {
        const PointL d = DcMap.ToDevice(PartPoints[static_cast<size_t>(i)]);
        points[static_cast<size_t>(i)] = wxPoint(d.x, d.y);
      }
      dc->SetPen(CachedPen(CasingPenChoice()));
      dc->DrawLines(static_cast<int>(n), points.data());
      dc->SetPen(previous);
    }
  }
  // The view keeps its own copy, which outlives a clearing of the cache.
  UnitPen = CachedPen(UnitPenChoice(unit));
  dc->SetPen(UnitPen);
  return previous;
}

// Returns the former brush, as SelectUnitPen does the pen, but draws nothing.
wxBrush CZonewrightView::SelectUnitBrush(wxDC* dc, int32_t unit) {
  const wxBrush previous = dc->GetBrush();
  UnitBrush = CachedBrush(UnitBrushChoice(unit));
  dc->SetBrush(UnitBrush);
  return previous;
}

void CZonewrightView::HatchPolygon(wxDC* dc, int32_t n, int32_t pattern) {
  if (!dc || n < 3 || n > kMaxPartPoints) return;
  int64_t minx = INT_MAX, maxx = INT_MIN, miny = INT_MAX, maxy = INT_MIN;
  for (int32_t i = 1; i < n; ++i) {
    const PointL& p = PartPoints[static_cast<size_t>(i)];
    minx = std::min<int64_t>(minx, p.x);
    maxx = std::max<int64_t>(maxx, p.x);
    miny = std::min<int64_t>(miny, p.y);
    maxy = std::max<int64_t>(maxy, p.y);
  }
  std::vector<wxPoint> device(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    const PointL d = DcMap.ToDevice(PartPoints[static_cast<size_t>(i)]);
    device[static_cast<size_t>(i)] = wxPoint(d.x, d.y);
  }
  // From here the hatch lines may run across the whole bounding box, since the clip cuts them to
  // the polygon's shape.
  if (!zw::paint::ClipToPolygon(*dc, device.data(), static_cast<int>(n))) return;

  // The callers compute in 64 bits so that sums such as minx + miny + t can't overflow; the end
  // points lie within the box again and fit 32 bits.
  auto line = [&](int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    const PointL a = DcMap.ToDevice(PointL{static_cast<int32_t>(x1), static_cast<int32_t>(y1)});
    const PointL b = DcMap.ToDevice(PointL{static_cast<int32_t>(x2), static_cast<int32_t>(y2)});
    dc->DrawLine(a.x, a.y, b.x, b.y);
  };
  constexpr int64_t kStep = 256;
  switch (pattern) {
    case 1:
      // Lines start one step inside the box: a width of 1000 from 0 gives x = 256, 512 and 768.
      for (int64_t x = minx + kStep; x < maxx; x += kStep) line(x, miny, x, maxy);
      break;
    case 2:
      for (int64_t y = miny + kStep; y < maxy; y += kStep) line(minx, y, maxx, y);
      break;
    case 3:
      // Each line joins points of equal x + y. In a box of 1000 by 600 at 0, t = 1280 passes the
      // right edge and starts at (1000, 280), then passes the bottom and ends at (680, 600). The
      // loop stops once the start lies below the box, here at t = 1792.
      for (int64_t t = kStep;; t += kStep) {
        const int64_t k = minx + miny + t;
        int64_t sx = minx + t, sy = miny;
        if (sx >= maxx) {
          sx = maxx;
          sy = k - maxx;
        }
        if (sy > maxy) break;
        int64_t ex = minx, ey = miny + t;
        if (ey >= maxy) {
          ey = maxy;
          ex = k - maxy;
        }
        line(sx, sy, ex, ey);
      }
      break;
    case 4:
      // The mirror image, with x - y constant: in the same box t = 1280 runs from (0, 280) to
      // (320, 600).
      for (int64_t t = kStep;; t += kStep) {
        int64_t sx = maxx - t, sy = miny;
        if (sx <= minx) {
          sx = minx;
          sy = miny + t - (maxx - minx);
        }
        if (sy > maxy) break;
        int64_t ex = maxx, ey = miny + t;
        if (ey >= maxy) {
          ey = maxy;
          ex = maxx - t + (maxy - miny);
        }
        line(sx, sy, ex, ey);
      }
      break;
    case 5: {
      const wxPen old = dc->GetPen();
      // Points are drawn with the pen, so a one-pixel solid pen keeps the dots small whatever the
      // layer's width.
      dc->SetPen(wxPen(old.IsOk() ? old.GetColour() : *wxBLACK, 1));
      int row = 0;
      for (int64_t y = miny + 128; y < maxy; y += 128, ++row) {
        // Every other row starts 128 units further left, which staggers the dots.
        for (int64_t x = minx + (row % 2 == 0 ? 256 : 128); x < maxx; x += 256) {
          const PointL d = DcMap.ToDevice(PointL{static_cast<int32_t>(x), static_cast<int32_t>(y)});
          dc->DrawPoint(d.x, d.y);
        }
      }
      dc->SetPen(old);
      break;
    }
    default:
      break;
  }
  // An unknown pattern also gets here, because the polygon's clip was set before the switch and
  // must not limit what is drawn next.
  SetupClipAndPage(dc);
}
