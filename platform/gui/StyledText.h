// One text in one of the three background styles, with the DC's current
// font and colours: the map's labels and annotations and the samples the
// dialogs show all draw through it.
#pragma once

#include <wx/dc.h>
#include <wx/string.h>

namespace zw {

// style & 3: 0 no background, 1 a halo of the background colour one unit
// around the text, 2 or 3 a box of the background colour behind it.
// A halo is laid out once and shown at its nine places where the DC draws
// through cairo.
void DrawStyledText(wxDC& dc, int x, int y, const wxString& text, int style);
// The halo as nine DrawText calls, whatever the DC.
void DrawHaloText(wxDC& dc, int x, int y, const wxString& text);

}  // namespace zw
