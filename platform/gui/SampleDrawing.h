// What the three sample buttons draw alike: a sunken frame around an inner
// area that is drawn in a copy of its own, and a text centred in a style.
#pragma once

#include <wx/dc.h>
#include <wx/font.h>

#include <functional>

#include "platform/TextStyle.h"

namespace zw {

// Draws the frame over a button of `size` (after filling it white when
// `whiteFill`): white right and bottom edges, light grey just inside them,
// dark grey left and top edges. `inner` then draws the area one pixel in
// from each edge in a memory copy of it, with (0, 0) at its top left; the
// copy goes back, so nothing drawn there reaches the frame's outer edges.
void DrawSampleFrame(wxDC& dc, const wxSize& size, bool whiteFill,
                     const std::function<void(wxDC& inner, const wxSize& innerSize)>& inner);

// `text` centred in an area of `size`, in `font`, the style's text and
// background colours and its background flags (none, halo or box).
void DrawCentredSample(wxDC& dc, const wxSize& size, const wxString& text, const wxFont& font,
                       const TextStyle& style);

}  // namespace zw
