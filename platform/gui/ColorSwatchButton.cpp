#include "platform/gui/ColorSwatchButton.h"

#include "platform/Text.h"
#include "platform/gui/ColourRef.h"
#include "platform/gui/FontConversion.h"
#include "platform/gui/SampleDrawing.h"
#include "resources/StringTable.h"

namespace {
constexpr unsigned kSwatchCaption = 279;  // "Click Here to Select Color"
}

void CColorSwatchButton::Draw(wxDC& dc, const wxSize& size) const {
  zw::DrawSampleFrame(dc, size, false, [this](wxDC& inner, const wxSize& s) {
    // A black line just inside the dark edges deepens the frame; the colour
    // fills what the frame leaves (its light grey lines stay).
    inner.SetPen(*wxTRANSPARENT_PEN);
    inner.SetBrush(*wxBLACK_BRUSH);
    inner.DrawRectangle(0, 0, s.x - 1, 1);
    inner.DrawRectangle(0, 0, 1, s.y - 1);
    const wxRect fill(1, 1, s.x - 2, s.y - 2);
    if (fill.IsEmpty()) return;
    inner.SetBrush(wxBrush(zw::ColourOf(Color)));
    inner.DrawRectangle(fill);
    inner.SetFont(zw::FontFromLogFont(zw::MakeLogFont("Arial", -13)));
    inner.SetTextForeground(zw::ColourOf(Color ^ 0xFFFFFF));
    inner.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    inner.DrawLabel(zw::FromCp1252(zw::LoadString(kSwatchCaption)), fill, wxALIGN_CENTRE);
  });
}
