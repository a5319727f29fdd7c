#include "mapview/PolygonClip.h"

#include <wx/dcprint.h>
#include <wx/region.h>

#include "mapview/CairoCalls.h"

namespace zw::paint {

namespace {

bool ClipPrinterPath(wxDC& dc, const wxPoint* points, int n) {
  if (!wxDynamicCast(&dc, wxPrinterDC) || !Cairo().complete || !dc.GetImpl()) return false;
  void* cr = dc.GetImpl()->GetCairoContext();
  if (!cr) return false;
  const CairoCalls& c = Cairo();
  // The printer DC draws in device units through the context's own matrix,
  // so the path takes the same coordinates its drawing calls do.
  c.newPath(cr);
  c.moveTo(cr, points[0].x, points[0].y);
  for (int i = 1; i < n; ++i) c.lineTo(cr, points[i].x, points[i].y);
  c.lineTo(cr, points[0].x, points[0].y);
  c.setFillRule(cr, kCairoFillRuleEvenOdd);
  c.clip(cr);
  return true;
}

}  // namespace

bool ClipToPolygon(wxDC& dc, const wxPoint* points, int n) {
  if (n < 3) return false;
  const wxRegion region(static_cast<size_t>(n), points, wxODDEVEN_RULE);
  if (region.IsEmpty()) return false;
  if (ClipPrinterPath(dc, points, n)) return true;
  dc.SetDeviceClippingRegion(region);
  return true;
}

}  // namespace zw::paint
