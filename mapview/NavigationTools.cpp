// The tools that move the user around the map: Zoom In (a click or a
// rectangle), Zoom Out, Pan, the Clipboard rectangle, and Previous Zoom and
// the instant-query choice. Each zoom or pan leaves the view it had for
// Previous Zoom and ends with the document modified and the view redrawn.
#include <wx/clipbrd.h>
#include <wx/dcmemory.h>

#include <algorithm>

#include "mapview/MouseInput.h"
#include "platform/gui/ImageObject.h"
#include "mapview/ZonewrightView.h"

namespace {

constexpr int kClickSize = 10;  // pixels: a smaller rectangle is a click

RectL Normalised(RectL r) {
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  return r;
}

// A logical rectangle's corners in device pixels, as they are (a rectangle
// of no width or height stays one).
RectL CornersInPixels(CZonewrightView& v, const RectL& r) {
  v.PrepareMapDC(nullptr);
  const PointL a = v.DcMap.ToDevice({r.left, r.top}), b = v.DcMap.ToDevice({r.right, r.bottom});
  return RectL{a.x, a.y, b.x, b.y};
}

// The zoom factor that fits a rectangle of w by h pixels into the client;
// a side of no size takes the other side's ratio.
double FitFactor(int clientW, int clientH, int w, int h) {
  if (w <= 0 && h <= 0) return 1.0;
  if (w <= 0) return static_cast<double>(clientH) / h;
  if (h <= 0) return static_cast<double>(clientW) / w;
  return std::min(static_cast<double>(clientW) / w, static_cast<double>(clientH) / h);
}

// The rubber rectangle of Zoom In and Clipboard: started at the press,
// its far corner following the pointer while the button is down.
void TrackRubberRectangle(CZonewrightView& v, wxDC* dc, int message) {
  if (message == 513) {
    v.TrackRect = RectL{g_ptLogical.x, g_ptLogical.y, g_ptLogical.x, g_ptLogical.y};
    v.DrawRubberShape(dc);
  } else if (message == 512 && (v.Flags & VF_BUTTON_DOWN)) {
    v.DrawRubberShape(dc);
    v.TrackRect.right = g_ptLogical.x;
    v.TrackRect.bottom = g_ptLogical.y;
    v.DrawRubberShape(dc);
    v.ShowViewExtentStatus();
  }
}

}  // namespace

void CZonewrightView::ToolZoomIn(wxDC* dc, int message) {
  if (message != 514) {
    TrackRubberRectangle(*this, dc, message);
    return;
  }
  if (!(Flags & VF_BUTTON_DOWN)) return;  // a release without a press on the map
  DrawRubberShape(dc);
  const RectL r = Normalised(TrackRect);
  const double x0 = DeviceToMapX(r.left), y0 = DeviceToMapY(r.top);
  const double x1 = DeviceToMapX(r.right), y1 = DeviceToMapY(r.bottom);
  const RectL pixels = Normalised(CornersInPixels(*this, r));
  const int w = pixels.right - pixels.left, h = pixels.bottom - pixels.top;
  RememberView();
  if (w < kClickSize && h < kClickSize) {
    CenterX = static_cast<float>(x0);
    CenterY = static_cast<float>(y0);
    Zoom *= 2;
  } else {
    RectL client;
    GetClientRectInclusive(&client);
    CenterX = static_cast<float>((x0 + x1) / 2);
    CenterY = static_cast<float>((y0 + y1) / 2);
    Zoom = static_cast<float>(Zoom * FitFactor(client.right, client.bottom, w, h));
  }
  ViewMoved();
}

void CZonewrightView::ToolZoomOut(wxDC*, int message) {
  if (message != 514 || !(Flags & VF_BUTTON_DOWN)) return;
  RememberView();
  CenterX = static_cast<float>(DeviceToMapX(g_ptLogical.x));
  CenterY = static_cast<float>(DeviceToMapY(g_ptLogical.y));
  Zoom /= 2;
  ViewMoved();
}

void CZonewrightView::ToolPan(wxDC*, int message) {
  if (message == 513) {
    CapturePanSnapshot();
    g_ptDrag = g_ptDevice;  // the press, in pixels
  } else if (message == 512) {
    if (Flags & VF_BUTTON_DOWN) ScrollPanSnapshot(g_ptDevice.x - g_ptDrag.x, g_ptDevice.y - g_ptDrag.y);
  } else if (message == 514 && PanSnapshot.IsOk()) {
    PanSnapshot = wxBitmap();
    PrepareMapDC(nullptr);
    const PointL press = DcMap.ToLogical(g_ptDrag);
    RememberView();
    // The map follows the pointer: the centre moves the other way.
    CenterX += static_cast<float>(DeviceToMapX(press.x) - DeviceToMapX(g_ptLogical.x));
    CenterY += static_cast<float>(DeviceToMapY(press.y) - DeviceToMapY(g_ptLogical.y));
    ViewMoved();
  }
}

void CZonewrightView::ToolClipboard(wxDC* dc, int message) {
  if (message != 514) {
    TrackRubberRectangle(*this, dc, message);
    return;
  }
  if (!(Flags & VF_BUTTON_DOWN)) return;
  DrawRubberShape(dc);
  CopyViewToClipboard(CornersInPixels(*this, TrackRect));
}

bool CZonewrightView::CopyViewToClipboard(const RectL& area) {
  // Dragged up or left the rectangle comes reversed; only what the window
  // shows can be copied.
  RectL r = Normalised(area);
  RectL client;
  GetClientRectInclusive(&client);
  r.left = std::max(r.left, 0);
  r.top = std::max(r.top, 0);
  r.right = std::min(r.right, client.right);
  r.bottom = std::min(r.bottom, client.bottom);
  if (!FrontBuffer.IsOk() || r.right <= r.left || r.bottom <= r.top) return false;
  // Both edges are the area's own pixels.
  r.right = std::min(r.right, FrontBuffer.GetWidth() - 1);
  r.bottom = std::min(r.bottom, FrontBuffer.GetHeight() - 1);
  if (r.right <= r.left || r.bottom <= r.top) return false;
  const wxBitmap part = FrontBuffer.GetSubBitmap(wxRect(wxPoint(r.left, r.top), wxPoint(r.right, r.bottom)));
  // The toolkit hands bitmaps to other programs as PNG.
  zw::EnsureImageHandlers();
  wxClipboardLocker locker;
  if (!locker) return false;
  return wxTheClipboard->SetData(new wxBitmapDataObject(part));
}

void CZonewrightView::OnEditPreviousZoom() {
  CloseContextMenu();
  std::swap(Zoom, PrevZoom);
  std::swap(CenterX, PrevCenterX);
  std::swap(CenterY, PrevCenterY);
  ViewMoved();
}

void CZonewrightView::OnViewQueryCode() {
  Flags |= VF_QUERY_CODE;
  Flags &= ~VF_INSTANT_QUERY_OPTION;
}

void CZonewrightView::OnViewQueryName() { Flags &= ~(VF_QUERY_CODE | VF_INSTANT_QUERY_OPTION); }
