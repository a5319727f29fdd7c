// A small picture drawn in code (toolbar buttons, dialog pictures): a bitmap
// of one background colour with a DC to draw on, black pen, black brush.
#pragma once

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include <initializer_list>

namespace zw {

struct PictureCanvas {
  wxBitmap bitmap;
  wxMemoryDC dc;
  PictureCanvas(int width, int height, const wxColour& background);
  void Fill(const wxColour& c) { dc.SetBrush(wxBrush(c)); }
  void Poly(std::initializer_list<wxPoint> points);
  // The picture, the DC let go of it.
  wxBitmap Done();
};

}  // namespace zw
