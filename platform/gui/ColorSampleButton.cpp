/*
 * Passes a fixed Arial font to the sample drawing instead of the style's own, and draws no sample
 * while Style is null.
 */
#include "platform/gui/ColorSampleButton.h"

#include "platform/gui/FontConversion.h"
#include "platform/gui/SampleDrawing.h"

void CColorSampleButton::Draw(wxDC& dc, const wxSize& size) const {
  zw::DrawSampleFrame(dc, size, false, [this](wxDC& inner, const wxSize& innerSize) {
    if (Style)
      zw::DrawCentredSample(inner, innerSize, "Color", zw::FontFromLogFont(zw::MakeLogFont("Arial", -20)), *Style);
  });
}
