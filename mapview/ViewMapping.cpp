// The view's mapping applied to its window and its device contexts.
#include "document/ViewMapping.h"

#include <wx/dc.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "mapview/PrintLayout.h"
#include "mapview/ZonewrightView.h"
#include "document/ProgramContext.h"


namespace vm = zw::viewmap;

// The size comes from the window when there is one, else from DetachedClientSize. Right and bottom
// are one more than the size: an 800 x 600 client gives {0, 0, 801, 601}, and with negative sizes
// clamped to zero, width and height are at least 1.
RectL* CZonewrightView::GetClientRectInclusive(RectL* rect) const {
  int w = DetachedClientSize.x, h = DetachedClientSize.y;
  if (GetHandle()) GetClientSize(&w, &h);
  if (w < 0) w = 0;
  if (h < 0) h = 0;
  *rect = RectL{0, 0, w + 1, h + 1};
  return rect;
}

// The order matters: ComputeScale needs the window extent of the fresh DcMap, and on a printed
// page SetupClipAndPage then rewrites the origin, viewport and pixels per logical unit.
// LogicalPerPixel is therefore taken last.
void CZonewrightView::PrepareMapDC(wxDC* dc) {
  RectL r;
  GetClientRectInclusive(&r);
  const int32_t w = r.right - r.left, h = r.bottom - r.top;
  // A printout tells printing and preview apart, not the DC's class: the
  // preview draws into a memory DC. While a page is drawn every mapping is
  // the page's, also the ones the label pass makes without a DC.
  const bool printer = PrintPage.active;
  DcMap = vm::MakeMapMapping(w, h, printer);
  const vm::MapScale s = vm::ComputeScale(w, h, DcMap.windowExtent, Extent, Zoom);
  Scale = s.Scale;
  HalfWidth = s.HalfWidth;
  HalfHeight = s.HalfHeight;
  SetupClipAndPage(dc);
  LogicalPerPixel = vm::LogicalPerPixelOf(DcMap);
}

// Passing the pixel size as the window extent yields a scale in pixels. This overwrites the same
// DcMap, Scale and half sizes as PrepareMapDC, so the map mapping has to be prepared again before
// logical units are used.
void CZonewrightView::PrepareDeviceDC(wxDC* dc) {
  RectL r;
  GetClientRectInclusive(&r);
  const int32_t w = r.right - r.left, h = r.bottom - r.top;
  DcMap = vm::MakeDeviceMapping(w, h);
  const vm::MapScale s = vm::ComputeScale(w, h, {w, h}, Extent, Zoom);
  Scale = s.Scale;
  HalfWidth = s.HalfWidth;
  HalfHeight = s.HalfHeight;
  SetupClipAndPage(dc);
  LogicalPerPixel = 1.0f;
}

void CZonewrightView::SetupClipAndPage(wxDC* dc) {
  // Tested before the DC, since a page's layout has to reach DcMap even when the DC is null.
  if (PrintPage.active) {
    SetupPrintedPage(dc);
    return;
  }
  if (!dc || !dc->IsOk()) return;
  RectL r;
  GetClientRectInclusive(&r);
  // A new clipping region is intersected with the current one, so the old one must go first.
  dc->DestroyClippingRegion();
  dc->SetClippingRegion(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

void CZonewrightView::SetupPrintedPage(wxDC* dc) {
  RectL r;
  GetClientRectInclusive(&r);
  const zw::print::PageLayout page = zw::print::ComputePageLayout(
      PrintPage.pw, PrintPage.ph, PrintPage.dx, PrintPage.dy, r.right - r.left, r.bottom - r.top,
      (Flags & VF_ALIGNMENT_LEGEND) != 0);
  DcMap.originX = page.cx;
  DcMap.originY = page.cy;
  // The pixel mapping takes only the page's origin; the map mapping is also fitted to the page.
  // The smaller ratio wins: a 16000 x 12000 extent on 4000 x 2400 pixels gives 0.25 and 0.2, so
  // 0.2.
  if (DcMap.mapMode) {
    DcMap.viewportExtent = {page.uw, page.uh};
    const double rx = DcMap.windowExtent.cx > 0 ? static_cast<double>(page.uw) / DcMap.windowExtent.cx : 0;
    const double ry = DcMap.windowExtent.cy > 0 ? static_cast<double>(page.uh) / DcMap.windowExtent.cy : 0;
    DcMap.pixelsPerLogical = rx < ry ? rx : ry;
    if (!(DcMap.pixelsPerLogical > 0.0)) DcMap.pixelsPerLogical = 1.0;
  }
  PrintFactor = page.printFactor > 0 ? page.printFactor : 1.0f;
  PageRect = page.pageRect;
  // Trimmed before the clip is set, so the preview's clip shrinks with PageRect.
  if (PrintPage.preview) {
    PageRect.right -= 2;
    PageRect.bottom -= 1;
  }
  if (!dc || !dc->IsOk()) return;
  dc->DestroyClippingRegion();
  // PageRect is relative to the page's origin, hence the shift by cx and cy.
  dc->SetClippingRegion(page.cx + PageRect.left, page.cy + PageRect.top, PageRect.right - PageRect.left,
                        PageRect.bottom - PageRect.top);
}

// Converts in place. The null DC leaves all clipping alone, but the view's current mapping becomes
// the map mapping.
void CZonewrightView::LogicalToDevice(PointL points[2]) {
  PrepareMapDC(nullptr);
  points[0] = DcMap.ToDevice(points[0]);
  points[1] = DcMap.ToDevice(points[1]);
}

RectL CZonewrightView::ClientRectLogical() {
  RectL client;
  GetClientRectInclusive(&client);
  PrepareMapDC(nullptr);
  const PointL lt = DcMap.ToLogical({client.left, client.top});
  const PointL rb = DcMap.ToLogical({client.right, client.bottom});
  return RectL{lt.x, lt.y, rb.x, rb.y};
}

// Corners landing on pixels (10, 40) and (30, 20) give {10, 20, 31, 41}. An empty or inverted
// input returns all zeros without touching the mapping.
RectL CZonewrightView::LogicalRectToDevice(const RectL& logical) {
  if (logical.left >= logical.right || logical.top >= logical.bottom) return RectL{};
  PointL corners[2] = {{logical.left, logical.top}, {logical.right, logical.bottom}};
  LogicalToDevice(corners);
  // Logical y may run either way; the device rectangle takes both end pixels.
  return RectL{std::min(corners[0].x, corners[1].x), std::min(corners[0].y, corners[1].y),
               std::max(corners[0].x, corners[1].x) + 1, std::max(corners[0].y, corners[1].y) + 1};
}

void CZonewrightView::UpdateScrollBars() {
  const bool haveBars = GetHandle() != nullptr;
  if (haveBars) {
    int ppuX = 0, ppuY = 0;
    GetScrollPixelsPerUnit(&ppuX, &ppuY);
    // Zero on both axes means scrolling was not set up yet; afterwards the rate is 1 and this step
    // is skipped.
    if (ppuX == 0 && ppuY == 0)
      SetScrollbars(1, 1, vm::kScrollTotal, vm::kScrollTotal, 0, 0, true);
  }

  vm::ScrollBars s;
  if (HalfWidth == 0.0f || HalfHeight == 0.0f) {
    // No map yet: the bars keep their own ranges (a view without a window
    // has the 10,000 of the scroll sizes).
    s.pageX = haveBars ? GetScrollRange(wxHORIZONTAL) : vm::kScrollTotal;
    s.pageY = haveBars ? GetScrollRange(wxVERTICAL) : vm::kScrollTotal;
    s.posX = s.posY = 0;
  } else {
    PrepareMapDC(nullptr);
    const double cx = (static_cast<double>(Extent[0]) + Extent[1]) * 0.5;
    const double cy = (static_cast<double>(Extent[2]) + Extent[3]) * 0.5;
    // One and a half extents to each side of the centre make the scrollable area three extents
    // wide: 10 to 30 has centre 20 and reaches from -10 to 50.
    const double hw = 1.5 * (static_cast<double>(Extent[1]) - Extent[0]);
    const double hh = 1.5 * (static_cast<double>(Extent[3]) - Extent[2]);
    const vm::PointD p1 = vm::MapToLogicalUnclamped(cx - hw, cy + hh, CenterX, CenterY, Scale);
    const vm::PointD p2 = vm::MapToLogicalUnclamped(cx + hw, cy - hh, CenterX, CenterY, Scale);
    RectL r;
    GetClientRectInclusive(&r);
    const PointL lt = DcMap.ToLogical({r.left, r.top});
    const PointL rb = DcMap.ToLogical({r.right, r.bottom});
    s = vm::ComputeScrollBars(p1, p2, RectL{lt.x, lt.y, rb.x, rb.y});
  }

  const bool pageChanged = s.pageX != HScrollPage || s.pageY != VScrollPage;
  const bool posChanged = s.posX != HScrollPos || s.posY != VScrollPos;
  // Compared with the values last applied, so an unchanged view does not touch the bars.
  if (!pageChanged && !posChanged) return;
  if (haveBars) {
    // Page and position only: the ranges stay what the bars have.
    SetScrollbar(wxHORIZONTAL, s.posX, s.pageX, GetScrollRange(wxHORIZONTAL), true);
    SetScrollbar(wxVERTICAL, s.posY, s.pageY, GetScrollRange(wxVERTICAL), true);
  }
  HScrollPage = s.pageX;
  VScrollPage = s.pageY;
  HScrollPos = s.posX;
  VScrollPos = s.posY;
}
