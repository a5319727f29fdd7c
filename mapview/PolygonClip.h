// Clipping to a polygon on every kind of DC. A region does it on the screen
// and in memory, but GTK's printer DC clips only to a region's bounding box:
// there the polygon becomes a clip path of the printer's cairo context.
#pragma once

#include <wx/dc.h>

namespace zw::paint {

// Narrows the DC's clipping to the polygon (even-odd rule); false when the
// polygon covers nothing. The caller resets the clipping afterwards.
bool ClipToPolygon(wxDC& dc, const wxPoint* points, int n);

}  // namespace zw::paint
