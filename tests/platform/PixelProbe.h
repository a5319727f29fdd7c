// Reading back what a drawing put into a memory bitmap.
#pragma once

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <cstdlib>
#include <functional>

namespace zw::test {

// A bitmap of `size` filled with `background`, drawn on by `draw`, as an image.
inline wxImage DrawnImage(const wxSize& size, const wxColour& background, const std::function<void(wxDC&)>& draw) {
  wxBitmap bitmap(size, 24);
  {
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(background));
    dc.Clear();
    draw(dc);
  }
  return bitmap.ConvertToImage();
}

inline wxColour PixelOf(const wxImage& image, int x, int y) {
  return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

inline bool Near(const wxColour& a, const wxColour& b, int tolerance = 0) {
  return std::abs(a.Red() - b.Red()) <= tolerance && std::abs(a.Green() - b.Green()) <= tolerance &&
         std::abs(a.Blue() - b.Blue()) <= tolerance;
}

// The pixels of `area` that `match`, and the rectangle around them.
struct Ink {
  int count = 0;
  wxRect box;
};
inline Ink FindInk(const wxImage& image, const wxRect& area, const std::function<bool(const wxColour&)>& match) {
  Ink ink;
  for (int y = area.y; y < area.GetBottom() + 1; ++y)
    for (int x = area.x; x < area.GetRight() + 1; ++x)
      if (match(PixelOf(image, x, y))) {
        ink.box = ink.count++ ? ink.box.Union(wxRect(x, y, 1, 1)) : wxRect(x, y, 1, 1);
      }
  return ink;
}
inline Ink FindColour(const wxImage& image, const wxRect& area, const wxColour& colour, int tolerance = 0) {
  return FindInk(image, area, [&](const wxColour& c) { return Near(c, colour, tolerance); });
}

}  // namespace zw::test
