// The pen of a stored line look, shared by the units and the shapes drawn
// on the map.
#pragma once

#include <wx/pen.h>

#include <cstdint>

class CZonewrightView;

namespace zw {

// A stored pen style (0 solid, 1 dashes, 2 dots, 3 and 4 dash-dots, 5 none).
wxPenStyle PenStyleOf(int32_t style);

// A stored width in pixels as the view draws it: given in logical units
// (× LogicalPerPixel, truncated), at least one device pixel.
int PenPixels(const CZonewrightView& view, int32_t pixels);

}  // namespace zw
