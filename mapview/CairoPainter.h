// Filling and stroking a unit's part straight through cairo, the library
// under wx's graphics context on GTK. wx builds a path object (with a cairo
// context of its own), a graphics pen and a graphics brush for every polygon
// it is given; the map has tens of thousands of parts per drawing, so the unit
// primitives hand plain colours and widths to cairo instead. The calls do
// exactly what wxDC::DrawPolygon and wxDC::DrawLines do with a solid pen and
// brush (the half-pixel offset of odd pens, the closing point, round caps and
// joins, the even-odd rule), so the pixels are the same.
#pragma once

#include <wx/gdicmn.h>

#include <cstdint>

class wxDC;

namespace zw::paint {

// A solid colour, or nothing.
struct Colour {
  bool visible = false;
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Colour&) const = default;
};

// A solid pen of a width in pixels (0 is the one-pixel line), or none.
struct Stroke {
  Colour colour;
  int width = 1;
  bool operator==(const Stroke&) const = default;
};

// The cairo context a DC draws through, or null when it has none this code
// can use (a printer DC, another renderer); callers then draw through the DC.
class CairoPainter {
 public:
  static CairoPainter For(wxDC* dc);
  // A painter on a cairo context of a content scale factor.
  static CairoPainter On(void* cr, double scale) { return CairoPainter(cr, scale); }
  explicit operator bool() const { return cr_ != nullptr; }

  // As DrawPolygon with the even-odd rule; n >= 2. Small shapes come from
  // the shapes kept (SmallShapeCache), the others from cairo.
  void Polygon(const wxPoint* points, int n, const Colour& fill, const Stroke& stroke) const;
  void PolygonWithCairo(const wxPoint* points, int n, const Colour& fill, const Stroke& stroke) const;
  // As DrawLines; n >= 2.
  void Lines(const wxPoint* points, int n, const Stroke& stroke) const;

 private:
  CairoPainter(void* cr, double scale) : cr_(cr), scale_(scale) {}
  void Path(const wxPoint* points, int n, bool close) const;
  void ApplyStroke(const Stroke& stroke) const;
  // The half-pixel move of odd pens (0: none), in user units.
  double Offset(const Stroke& stroke) const;
  // Device pixels per user unit (the smaller axis).
  double DevicePerUser() const;
  void* cr_;
  double scale_;  // the context's content scale factor
};

}  // namespace zw::paint
