#include "mapview/CairoPainter.h"

#include <wx/dc.h>
#include <wx/graphics.h>

#include <cmath>

#include "mapview/CairoCalls.h"
#include "mapview/SmallShapeCache.h"

namespace zw::paint {

namespace {

void SetSource(void* cr, const Colour& c) {
  Cairo().setSourceRgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, 1.0);
}

}  // namespace

CairoPainter CairoPainter::For(wxDC* dc) {
  if (!dc || !Cairo().complete) return CairoPainter(nullptr, 1);
  wxGraphicsContext* gc = dc->GetGraphicsContext();
  if (!gc || gc->GetRenderer() != wxGraphicsRenderer::GetCairoRenderer()) return CairoPainter(nullptr, 1);
  return CairoPainter(gc->GetNativeContext(), gc->GetContentScaleFactor());
}

double CairoPainter::DevicePerUser() const {
  double x = scale_, y = scale_;
  Cairo().userToDeviceDistance(cr_, &x, &y);
  return std::fmin(std::fabs(x), std::fabs(y));
}

// wx moves odd pens (and one-pixel lines) by half a pixel so that they cover
// whole pixels, when a user unit is an odd number of device pixels; the fill
// of a polygon drawn with such a pen moves with it.
double CairoPainter::Offset(const Stroke& stroke) const {
  if (!stroke.colour.visible) return 0;
  auto odd = [](double v) { return std::fabs(std::fmod(v, 2.0) - 1.0) < 1e-9; };
  const double unit = DevicePerUser();
  if (stroke.width > 0 && (!odd(unit) || !odd(stroke.width))) return 0;
  return 0.5 / unit;
}

void CairoPainter::Path(const wxPoint* p, int n, bool close) const {
  const CairoCalls& c = Cairo();
  c.newPath(cr_);
  c.moveTo(cr_, p[0].x, p[0].y);
  // A point on the one before adds nothing: cairo drops such a line itself
  // (a part of one point repeated keeps its line, a dot).
  int last = 0;
  for (int i = 1; i < n; ++i) {
    if (p[i] == p[last] && !(i == n - 1 && last == 0)) continue;
    c.lineTo(cr_, p[i].x, p[i].y);
    last = i;
  }
  // wx closes a polygon by repeating its first point, not by closing the path.
  if (close) c.lineTo(cr_, p[0].x, p[0].y);
}

void CairoPainter::ApplyStroke(const Stroke& stroke) const {
  const CairoCalls& c = Cairo();
  SetSource(cr_, stroke.colour);
  c.setLineWidth(cr_, stroke.width > 0 ? stroke.width : 1 / DevicePerUser());
  c.setLineCap(cr_, kCairoLineCapRound);
  c.setLineJoin(cr_, kCairoLineJoinRound);
  c.setDash(cr_, nullptr, 0, 0);
}

void CairoPainter::Polygon(const wxPoint* p, int n, const Colour& fill, const Stroke& stroke) const {
  if (n < 2 || (!fill.visible && !stroke.colour.visible)) return;
  if (scale_ == 1 && SmallShapeCache::Polygon(cr_, p, n, fill, stroke)) return;
  PolygonWithCairo(p, n, fill, stroke);
}

void CairoPainter::PolygonWithCairo(const wxPoint* p, int n, const Colour& fill, const Stroke& stroke) const {
  if (n < 2 || (!fill.visible && !stroke.colour.visible)) return;
  const CairoCalls& c = Cairo();
  const double offset = Offset(stroke);
  if (offset > 0) c.translate(cr_, offset, offset);
  Path(p, n, p[n - 1] != p[0]);
  if (fill.visible) {
    SetSource(cr_, fill);
    c.setFillRule(cr_, kCairoFillRuleEvenOdd);
    if (stroke.colour.visible) c.fillPreserve(cr_);
    else c.fill(cr_);
  }
  if (stroke.colour.visible) {
    ApplyStroke(stroke);
    c.stroke(cr_);
  }
  if (offset > 0) c.translate(cr_, -offset, -offset);
}

void CairoPainter::Lines(const wxPoint* p, int n, const Stroke& stroke) const {
  if (n < 2 || !stroke.colour.visible) return;
  const CairoCalls& c = Cairo();
  const double offset = Offset(stroke);
  if (offset > 0) c.translate(cr_, offset, offset);
  Path(p, n, false);
  ApplyStroke(stroke);
  c.stroke(cr_);
  if (offset > 0) c.translate(cr_, -offset, -offset);
}

}  // namespace zw::paint
