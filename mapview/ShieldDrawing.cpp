// The route shields drawn in place of a road's name label: the blue and red
// Interstate shield, the white US highway shield and the white oval of
// state highways. Outlines are built in logical units of the map mapping
// (curves sampled every 10 units, each coordinate truncated) as a left half
// and its mirror image, in the view's part buffer, which they never overrun.
#include <wx/dc.h>
#include <wx/dcprint.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "mapview/ZonewrightView.h"
#include "platform/Text.h"
#include "platform/gui/ColourRef.h"

namespace {

constexpr COLORREF kBlue = 0xFF0000, kRed = 0x0000FF, kWhite = 0xFFFFFF, kBlack = 0x000000;

// A negative argument (a text too wide for the curve) counts as 0.
double Root(double v) { return v > 0 ? std::sqrt(v) : 0.0; }
int32_t Trunc(double v) { return static_cast<int32_t>(std::clamp(v, -1e9, 1e9)); }
double Sq(double v) { return v * v; }

bool IsPrinting(const wxDC* dc) { return dc && dynamic_cast<const wxPrinterDC*>(dc) != nullptr; }

// The points of one outline in the part buffer: the left half is kept to
// less than half the buffer so that its mirror and the closing point fit.
class Outline {
 public:
  explicit Outline(std::vector<PointL>& buffer) : points_(buffer) {
    if (points_.size() < 8) points_.resize(8);
  }
  bool Add(int32_t x, int32_t y) {
    if (n_ >= (points_.size() - 2) / 2) return false;
    points_[n_++] = PointL{x, y};
    return true;
  }
  size_t Size() const { return n_; }
  // Appends the mirror images about x = axis of the first `count` points,
  // last first, then the first point again.
  void MirrorAndClose(int32_t axis, size_t count) {
    for (size_t i = count; i-- > 0;) points_[n_++] = PointL{2 * axis - points_[i].x, points_[i].y};
    if (n_ > 0) points_[n_++] = points_[0];
  }
  const PointL& Last() const { return points_[n_ - 1]; }
  const PointL* Data() const { return points_.data(); }

 private:
  std::vector<PointL>& points_;
  size_t n_ = 0;
};

// What the three shields share: the route text stands in the visible map and
// differs from the last shield's; q and the measured size in logical units.
// a and b are the shield's units: a share of the measured width and height.
struct ShieldFrame {
  PointL q{0, 0};
  double W = 0, H = 0;
  int32_t a = 0, b = 0;
  std::string digits;
};

bool BeginShield(CZonewrightView& view, wxDC* dc, PointL p, const std::string& route, bool widenToXXX,
                 double share, ShieldFrame* f) {
  if (!dc) return false;
  const float lx = view.CurUnitRec.Geometry.LabelX, ly = view.CurUnitRec.Geometry.LabelY;
  if (!(lx >= view.CenterX - view.HalfWidth && lx <= view.CenterX + view.HalfWidth &&
        ly >= view.CenterY - view.HalfHeight && ly <= view.CenterY + view.HalfHeight))
    return false;
  if (route == view.LastShieldText) return false;
  view.LastShieldText = route;
  f->digits.clear();
  for (char c : route)
    if (c != ' ') f->digits += c;
  const std::string measured = widenToXXX && f->digits.size() < 4 ? std::string("XXX") : f->digits;
  wxCoord w = 0, h = 0;
  dc->GetTextExtent(zw::FromCp1252(measured), &w, &h);
  PointL q = p;
  if (IsPrinting(dc)) {
    q.x += dc->GetDeviceOrigin().x;
    q.y += dc->GetDeviceOrigin().y;
  }
  view.PrepareMapDC(nullptr);
  f->q = view.DcMap.ToLogical(q);
  f->W = w * static_cast<double>(view.LogicalPerPixel);
  f->H = h * static_cast<double>(view.LogicalPerPixel);
  f->a = Trunc(share * f->W);
  f->b = Trunc(share * f->H);
  return true;
}

void FillOutline(CZonewrightView& view, wxDC* dc, const Outline& outline, COLORREF fill) {
  if (outline.Size() < 3) return;
  std::vector<wxPoint> device(outline.Size());
  for (size_t i = 0; i < outline.Size(); ++i) {
    const PointL d = view.DcMap.ToDevice(outline.Data()[i]);
    device[i] = wxPoint(d.x, d.y);
  }
  const wxPen oldPen = dc->GetPen();
  const wxBrush oldBrush = dc->GetBrush();
  dc->SetPen(*wxBLACK_PEN);
  dc->SetBrush(wxBrush(zw::ColourOf(fill)));
  dc->DrawPolygon(static_cast<int>(device.size()), device.data());
  dc->SetPen(oldPen);
  dc->SetBrush(oldBrush);
}

// Back to device units; the digits in their colour at p, raised by `lift`.
void DrawDigits(CZonewrightView& view, wxDC* dc, PointL p, const std::string& digits, COLORREF colour, int lift,
                int anchor) {
  view.PrepareDeviceDC(nullptr);
  dc->SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  dc->SetTextForeground(zw::ColourOf(colour));
  const wxString text = zw::FromCp1252(digits);
  wxCoord w = 0, h = 0;
  dc->GetTextExtent(text, &w, &h);
  if (anchor == CZonewrightView::kShieldBottomLeft) dc->DrawText(text, p.x, p.y - h - lift);
  else dc->DrawText(text, p.x - w / 2, p.y - lift);
}

int DigitHeight(wxDC* dc, const std::string& digits) {
  wxCoord w = 0, h = 0;
  dc->GetTextExtent(zw::FromCp1252(digits), &w, &h);
  return h;
}

}  // namespace

void CZonewrightView::DrawInterstateShield(wxDC* dc, PointL p, const std::string& route, int anchor) {
  ShieldFrame f;
  if (!BeginShield(*this, dc, p, route, true, 0.0475, &f)) return;
  const int32_t qx = f.q.x, qy = f.q.y, a = f.a, b = f.b;
  const double R = std::sqrt(Sq(20.0 * a) + Sq(20.0 * b));
  const int32_t cx = qx + 10 * a;
  const int32_t x0 = cx - Trunc(R);

  Outline body(PartPoints);
  for (int32_t x = x0; x < qx && body.Add(x, qy + Trunc(Root(R * R - Sq(cx - x)))); x += 10) {
  }
  const size_t half = body.Size();
  body.Add(qx, qy + Trunc(Root(R * R - Sq(10.0 * a))) - 2);
  body.MirrorAndClose(qx, half);
  FillOutline(*this, dc, body, kBlue);

  // The crown band, with a notch on each side.
  const int32_t D = 2 * (qx - x0);
  Outline band(PartPoints);
  band.Add(x0, qy);
  band.Add(x0, qy - 7 * b);
  const double R2 = (2.0 * D / 7.0) / std::sqrt(3.0);
  const int32_t ncx = x0 + Trunc(2.0 * D / 7.0), ncy = qy - 7 * b - Trunc(R2 / 2);
  const int32_t start = x0 + Trunc(D / 7.0);
  for (int32_t x = start; x <= 2 * ncx - start && band.Add(x, ncy + Trunc(Root(R2 * R2 - Sq(ncx - x)))); x += 10) {
  }
  band.MirrorAndClose(qx, band.Size());
  FillOutline(*this, dc, band, kRed);
  DrawDigits(*this, dc, p, f.digits, kWhite, 0, anchor);
}

void CZonewrightView::DrawUsHighwayShield(wxDC* dc, PointL p, const std::string& route, int anchor) {
  ShieldFrame f;
  if (!BeginShield(*this, dc, p, route, true, 0.045, &f)) return;
  const int32_t qx = f.q.x, qy = f.q.y, a = f.a, b = f.b;
  Outline o(PartPoints);
  o.Add(qx, qy + 23 * b);
  // The lower side and the shoulder on C1.
  const int32_t c1x = qx - 6 * a, c1y = qy + 10 * b;
  const double R1 = std::sqrt(Sq(4.0 * a) + Sq(10.0 * b));
  bool room = true;
  for (int32_t x = qx - a; room && x > c1x - Trunc(R1); x -= 10)
    room = o.Add(x, c1y + Trunc(Root(R1 * R1 - Sq(c1x - x))));
  for (int32_t x = c1x - Trunc(R1); room && x < c1x - Trunc(R1 / std::sqrt(2.0)); x += 10)
    room = o.Add(x, c1y - Trunc(Root(R1 * R1 - Sq(c1x - x))));
  // The waist on C2, through the last point.
  const PointL l = o.Last();
  const int32_t L = qx - 9 * a - l.x;
  const int32_t c2x = l.x - L, c2y = l.y - L;
  const double R2 = std::sqrt(2.0) * L;
  for (int32_t y = l.y; room && y > c2y - Trunc(R2 * std::sqrt(3.0) / 2); y -= 10)
    room = o.Add(c2x + Trunc(Root(R2 * R2 - Sq(c2y - y))), y);
  // The ear tip, then the top edge on C4 to the middle.
  const PointL tip{o.Last().x + 5 * b, o.Last().y - 3 * b};
  room = room && o.Add(tip.x, tip.y);
  const int32_t D3 = qx - tip.x;
  const int32_t c4x = qx - Trunc(D3 / 2.0), c4y = tip.y - 2 * b;
  const double R4 = std::sqrt(Sq(2.0 * b) + Sq(Trunc(D3 / 2.0)));
  for (int32_t x = tip.x + 1; room && x < qx; x += 10) room = o.Add(x, c4y + Trunc(Root(R4 * R4 - Sq(c4x - x))));
  o.MirrorAndClose(qx, o.Size());
  FillOutline(*this, dc, o, kWhite);
  DrawDigits(*this, dc, p, f.digits, kBlack, DigitHeight(dc, f.digits) / 8, anchor);
}

void CZonewrightView::DrawStateHighwayShield(wxDC* dc, PointL p, const std::string& route, int anchor) {
  ShieldFrame f;
  if (!BeginShield(*this, dc, p, route, false, 0.05, &f)) return;
  const int32_t qx = f.q.x, qy = f.q.y, a = f.a, b = f.b;
  Outline o(PartPoints);
  o.Add(qx, qy + 20 * b);
  for (int32_t y = qy + 20 * b; y > qy && o.Add(qx - 8 * a - Trunc(Root(Sq(10.0 * b) - Sq(qy + 10 * b - y))), y);
       y -= 10) {
  }
  o.Add(qx - 8 * a, qy);
  o.MirrorAndClose(qx, o.Size());
  FillOutline(*this, dc, o, kWhite);
  DrawDigits(*this, dc, p, f.digits, kBlack, 0, anchor);
}
