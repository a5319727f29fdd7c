/*
 * Prepares a 24-bit bitmap for drawing and hands it over when finished.
 */
#include "platform/gui/PictureCanvas.h"

#include <vector>

namespace zw {

PictureCanvas::PictureCanvas(int width, int height, const wxColour& background) : bitmap(width, height, 24) {
  dc.SelectObject(bitmap);
  dc.SetBackground(wxBrush(background));
  dc.Clear();
  dc.SetPen(*wxBLACK_PEN);
  dc.SetBrush(*wxBLACK_BRUSH);
}

void PictureCanvas::Poly(std::initializer_list<wxPoint> points) {
  std::vector<wxPoint> v(points);
  dc.DrawPolygon(static_cast<int>(v.size()), v.data());
}

wxBitmap PictureCanvas::Done() {
  // The bitmap must be deselected before others use it; later drawing on the DC no longer reaches
  // it.
  dc.SelectObject(wxNullBitmap);
  return bitmap;
}

}  // namespace zw
