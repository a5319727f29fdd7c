#include "mapview/CairoPainter.h"

#include <dlfcn.h>
#include <wx/dc.h>
#include <wx/graphics.h>

#include <cmath>

namespace zw::paint {

namespace {

// The few cairo calls used, taken from the running program: wx links cairo,
// and its headers are not part of wx's, so they are looked up by name once.
struct CairoCalls {
  void (*newPath)(void*) = nullptr;
  void (*moveTo)(void*, double, double) = nullptr;
  void (*lineTo)(void*, double, double) = nullptr;
  void (*setSourceRgba)(void*, double, double, double, double) = nullptr;
  void (*setFillRule)(void*, int) = nullptr;
  void (*fill)(void*) = nullptr;
  void (*fillPreserve)(void*) = nullptr;
  void (*stroke)(void*) = nullptr;
  void (*setLineWidth)(void*, double) = nullptr;
  void (*setLineCap)(void*, int) = nullptr;
  void (*setLineJoin)(void*, int) = nullptr;
  void (*setDash)(void*, const double*, int, double) = nullptr;
  void (*translate)(void*, double, double) = nullptr;
  void (*userToDeviceDistance)(void*, double*, double*) = nullptr;
  bool complete = false;
};

// cairo's values of its enums.
constexpr int kFillRuleEvenOdd = 1;
constexpr int kLineCapRound = 1;
constexpr int kLineJoinRound = 1;

template <typename F>
bool Find(F*& f, const char* name) {
  f = reinterpret_cast<F*>(dlsym(RTLD_DEFAULT, name));
  return f != nullptr;
}

const CairoCalls& Calls() {
  static const CairoCalls calls = [] {
    CairoCalls c;
    c.complete = Find(c.newPath, "cairo_new_path") && Find(c.moveTo, "cairo_move_to") &&
                 Find(c.lineTo, "cairo_line_to") && Find(c.setSourceRgba, "cairo_set_source_rgba") &&
                 Find(c.setFillRule, "cairo_set_fill_rule") && Find(c.fill, "cairo_fill") &&
                 Find(c.fillPreserve, "cairo_fill_preserve") && Find(c.stroke, "cairo_stroke") &&
                 Find(c.setLineWidth, "cairo_set_line_width") && Find(c.setLineCap, "cairo_set_line_cap") &&
                 Find(c.setLineJoin, "cairo_set_line_join") && Find(c.setDash, "cairo_set_dash") &&
                 Find(c.translate, "cairo_translate") &&
                 Find(c.userToDeviceDistance, "cairo_user_to_device_distance");
    return c;
  }();
  return calls;
}

void SetSource(void* cr, const Colour& c) {
  Calls().setSourceRgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, 1.0);
}

}  // namespace

CairoPainter CairoPainter::For(wxDC* dc) {
  if (!dc || !Calls().complete) return CairoPainter(nullptr, 1);
  wxGraphicsContext* gc = dc->GetGraphicsContext();
  if (!gc || gc->GetRenderer() != wxGraphicsRenderer::GetCairoRenderer()) return CairoPainter(nullptr, 1);
  return CairoPainter(gc->GetNativeContext(), gc->GetContentScaleFactor());
}

double CairoPainter::DevicePerUser() const {
  double x = scale_, y = scale_;
  Calls().userToDeviceDistance(cr_, &x, &y);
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
  const CairoCalls& c = Calls();
  c.newPath(cr_);
  c.moveTo(cr_, p[0].x, p[0].y);
  for (int i = 1; i < n; ++i) c.lineTo(cr_, p[i].x, p[i].y);
  // wx closes a polygon by repeating its first point, not by closing the path.
  if (close) c.lineTo(cr_, p[0].x, p[0].y);
}

void CairoPainter::ApplyStroke(const Stroke& stroke) const {
  const CairoCalls& c = Calls();
  SetSource(cr_, stroke.colour);
  c.setLineWidth(cr_, stroke.width > 0 ? stroke.width : 1 / DevicePerUser());
  c.setLineCap(cr_, kLineCapRound);
  c.setLineJoin(cr_, kLineJoinRound);
  c.setDash(cr_, nullptr, 0, 0);
}

void CairoPainter::Polygon(const wxPoint* p, int n, const Colour& fill, const Stroke& stroke) const {
  if (n < 2 || (!fill.visible && !stroke.colour.visible)) return;
  const CairoCalls& c = Calls();
  const double offset = Offset(stroke);
  if (offset > 0) c.translate(cr_, offset, offset);
  Path(p, n, p[n - 1] != p[0]);
  if (fill.visible) {
    SetSource(cr_, fill);
    c.setFillRule(cr_, kFillRuleEvenOdd);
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
  const CairoCalls& c = Calls();
  const double offset = Offset(stroke);
  if (offset > 0) c.translate(cr_, offset, offset);
  Path(p, n, false);
  ApplyStroke(stroke);
  c.stroke(cr_);
  if (offset > 0) c.translate(cr_, -offset, -offset);
}

}  // namespace zw::paint
