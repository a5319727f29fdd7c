// One text in one of the three background styles, with the DC's current
// font and colours: the map's labels and annotations and the samples the
// dialogs show all draw through it.
#pragma once

#include <wx/dc.h>
#include <wx/string.h>

namespace zw {

// style & 3: 0 no background, 1 a halo of the background colour one unit
// around the text, 2 or 3 a box of the background colour behind it.
void DrawStyledText(wxDC& dc, int x, int y, const wxString& text, int style);

}  // namespace zw
