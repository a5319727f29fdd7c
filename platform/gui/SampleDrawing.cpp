/*
 * Draws a sample button in two layers. DrawSampleFrame paints the edges straight on the DC, then
 * lets a callback work on a memory copy of the inside and copies the result back.
 * DrawCentredSample suits such a callback, as it places text relative to (0, 0).
 */
#include "platform/gui/SampleDrawing.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include "platform/gui/ColourRef.h"
#include "platform/gui/StyledText.h"

namespace zw {

void DrawSampleFrame(wxDC& dc, const wxSize& size, bool whiteFill,
                     const std::function<void(wxDC& inner, const wxSize& innerSize)>& inner) {
  const int w = size.x, h = size.y;
  if (w <= 0 || h <= 0) return;
  if (whiteFill) {
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.SetPen(*wxBLACK_PEN);
    dc.DrawRectangle(0, 0, w, h);
  }
  // Lines are drawn as one-pixel rectangles: exact on every DC, with no
  // pen ends or half-pixel offsets to think about.
  auto line = [&dc](const wxColour& c, int x, int y, int lw, int lh) {
    // Very small buttons give lengths of zero or less: a height of 2 makes h - 2 zero.
    if (lw <= 0 || lh <= 0) return;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(c));
    dc.DrawRectangle(x, y, lw, lh);
  };
  const wxColour light(220, 220, 220), dark(100, 100, 100);
  line(*wxWHITE, w - 1, 0, 1, h);
  line(*wxWHITE, 0, h - 1, w, 1);
  line(light, w - 2, 1, 1, h - 2);
  line(light, 1, h - 2, w - 2, 1);
  // One pixel short, so the bottom left corner stays white; the top line likewise spares the top
  // right.
  line(dark, 0, 0, 1, h - 1);
  line(dark, 0, 0, w - 1, 1);

  const wxSize innerSize(w - 2, h - 2);
  if (innerSize.x <= 0 || innerSize.y <= 0) return;
  wxBitmap copy(innerSize);
  wxMemoryDC mem(copy);
  // The copy starts with what is already drawn, including the light grey lines.
  mem.Blit(0, 0, innerSize.x, innerSize.y, &dc, 1, 1);
  inner(mem, innerSize);
  dc.Blit(1, 1, innerSize.x, innerSize.y, &mem, 0, 0);
}

void DrawCentredSample(wxDC& dc, const wxSize& size, const wxString& text, const wxFont& font,
                       const TextStyle& style) {
  dc.SetFont(font);
  dc.SetTextForeground(ColourOf(style.TextColour));
  dc.SetTextBackground(ColourOf(style.BackColour));
  const wxSize extent = dc.GetMultiLineTextExtent(text);
  // Text wider than the area overhangs equally: 120 in 100 starts at -10.
  DrawStyledText(dc, (size.x - extent.x) / 2, (size.y - extent.y) / 2, text, static_cast<int>(style.Flags & 3));
}

}  // namespace zw
