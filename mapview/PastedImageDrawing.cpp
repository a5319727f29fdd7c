// A pasted picture on the map: its stored pixels stretched over the
// symbol's rectangle. Only the part the DC shows is stretched, so a picture
// zoomed far in costs no more than the window; the stretched copy is kept
// while the mapping stays, so a redraw only copies it.
#include <wx/dc.h>

#include <algorithm>
#include <vector>

#include "mapview/PastedImageStore.h"
#include "mapview/ZonewrightView.h"

namespace {

// The part of picture that covers visible when the whole picture covers
// destination, nearest pixel first.
wxImage StretchPart(const wxImage& picture, const wxRect& destination, const wxRect& visible) {
  const int64_t pw = picture.GetWidth(), ph = picture.GetHeight();
  std::vector<int> columns(static_cast<size_t>(visible.width));
  for (int u = 0; u < visible.width; ++u)
    columns[u] = static_cast<int>((static_cast<int64_t>(visible.x + u - destination.x) * pw) / destination.width);
  wxImage out(visible.width, visible.height, false);
  const unsigned char* src = picture.GetData();
  unsigned char* dst = out.GetData();
  for (int v = 0; v < visible.height; ++v) {
    const int64_t row = (static_cast<int64_t>(visible.y + v - destination.y) * ph) / destination.height;
    const unsigned char* line = src + row * pw * 3;
    for (int u = 0; u < visible.width; ++u, dst += 3) {
      const unsigned char* p = line + static_cast<int64_t>(columns[u]) * 3;
      dst[0] = p[0];
      dst[1] = p[1];
      dst[2] = p[2];
    }
  }
  return out;
}

}  // namespace

void CZonewrightView::DrawPastedImage(wxDC* dc, uint32_t imageId, PointL corner1, PointL corner2) {
  CZonewrightDoc* doc = GetDocument();
  if (!dc || !doc) return;
  const std::string path = zw::PastedImageStorePath(*doc);
  if (path.empty()) return;
  // Both corner pixels are the picture's.
  const int64_t left = std::min(corner1.x, corner2.x), top = std::min(corner1.y, corner2.y);
  const int64_t right = std::max(corner1.x, corner2.x), bottom = std::max(corner1.y, corner2.y);
  const wxSize shown = dc->GetSize();
  const int64_t vl = std::max<int64_t>(left, 0), vt = std::max<int64_t>(top, 0);
  const int64_t vr = std::min<int64_t>(right, shown.x - 1), vb = std::min<int64_t>(bottom, shown.y - 1);
  if (vr < vl || vb < vt || right - left + 1 > INT32_MAX || bottom - top + 1 > INT32_MAX) return;
  zw::PastedImageStore& store = zw::PastedImagesAt(path);
  const wxImage* picture = store.Picture(imageId);
  if (!picture) return;
  const wxRect destination(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left + 1),
                           static_cast<int>(bottom - top + 1));
  const wxRect visible(static_cast<int>(vl), static_cast<int>(vt), static_cast<int>(vr - vl + 1),
                       static_cast<int>(vb - vt + 1));
  zw::PastedImageStore::Stretched& kept = store.StretchedFor(imageId);
  if (!kept.bitmap.IsOk() || kept.destination != destination || kept.visible != visible) {
    kept.destination = destination;
    kept.visible = visible;
    const bool natural = destination.GetSize() == picture->GetSize();
    const wxRect part(visible.GetPosition() - destination.GetPosition(), visible.GetSize());
    kept.bitmap = !natural ? wxBitmap(StretchPart(*picture, destination, visible))
                  : visible == destination ? wxBitmap(*picture)
                                           : wxBitmap(picture->GetSubImage(part));
  }
  if (kept.bitmap.IsOk()) dc->DrawBitmap(kept.bitmap, visible.x, visible.y, false);
}
