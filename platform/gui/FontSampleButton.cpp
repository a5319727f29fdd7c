/*
 * Paints the sample through the shared frame helper, whose callback gets the inner area and leaves
 * it empty without a style.
 */
#include "platform/gui/FontSampleButton.h"

#include "platform/gui/FontConversion.h"
#include "platform/gui/SampleDrawing.h"

void CFontSampleButton::Draw(wxDC& dc, const wxSize& size) const {
  zw::DrawSampleFrame(dc, size, true, [this](wxDC& inner, const wxSize& innerSize) {
    if (Style) zw::DrawCentredSample(inner, innerSize, Text, zw::FontFromLogFont(Style->Font), *Style);
  });
}
