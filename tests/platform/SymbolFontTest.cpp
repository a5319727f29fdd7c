// The program's symbol font as the map draws it: loaded at start-up under
// the product's name, every symbol byte a character of its own, and the
// glyphs the program relies on inside the cell they measure.
#include <gtest/gtest.h>
#include <wx/fontenum.h>

#include <string>

#include "platform/gui/FontConversion.h"
#include "platform/gui/SymbolText.h"
#include "resources/StringTable.h"
#include "tests/platform/PixelProbe.h"

namespace {

constexpr int kPixels = 48;

wxFont Symbols() { return zw::SymbolFont(zw::MakeLogFont("", -kPixels), zw::LoadString(101)); }

struct Drawn {
  wxSize cell;
  zw::test::Ink ink;   // inside the cell
  zw::test::Ink all;   // anywhere
  wxPoint at;
};

Drawn DrawSymbol(uint8_t code) {
  Drawn d;
  d.at = wxPoint(40, 40);
  const wxImage image = zw::test::DrawnImage(wxSize(200, 200), *wxWHITE, [&](wxDC& dc) {
    dc.SetFont(Symbols());
    dc.SetTextForeground(*wxBLACK);
    d.cell = dc.GetTextExtent(zw::SymbolText(code));
    dc.DrawText(zw::SymbolText(code), d.at.x, d.at.y);
  });
  const auto dark = [](const wxColour& c) { return c.Red() < 128; };
  d.ink = zw::test::FindInk(image, wxRect(d.at, d.cell), dark);
  d.all = zw::test::FindInk(image, wxRect(0, 0, 200, 200), dark);
  return d;
}

TEST(SymbolFont, IsAValidFaceUnderTheProductName) {
  EXPECT_TRUE(wxFontEnumerator::IsValidFacename(zw::LoadString(101)));
  EXPECT_TRUE(Symbols().IsOk());
}

TEST(SymbolFont, EveryByteIsOneCharacterOfItsOwn) {
  for (int code = 0; code < 256; ++code) {
    const wxString text = zw::SymbolText(static_cast<uint8_t>(code));
    ASSERT_EQ(text.length(), 1u);
    EXPECT_EQ(static_cast<int>(text[0].GetValue()), 0xF000 + code);
  }
}

TEST(SymbolFont, TheSymbolsTheMapUsesDrawInkInsideTheirCell) {
  for (int code : {120, 127, 193, 194, 195, 196, 197, 32, 113, 255}) {
    SCOPED_TRACE(code);
    const Drawn d = DrawSymbol(static_cast<uint8_t>(code));
    // One em square: ascent and descent make the line, no gap.
    EXPECT_NEAR(d.cell.y, d.cell.x, 2);
    EXPECT_GT(d.ink.count, 10);
    EXPECT_EQ(d.ink.count, d.all.count) << "ink outside the cell";
  }
}

TEST(SymbolFont, PushpinCodesShareOneAdvance) {
  const int q = DrawSymbol(113).cell.x;
  for (int code = 32; code <= 127; code += 19) EXPECT_EQ(DrawSymbol(static_cast<uint8_t>(code)).cell.x, q) << code;
}

TEST(SymbolFont, ThePinEndsWhereThePushpinPutsTheMapPoint) {
  const Drawn d = DrawSymbol(120);
  ASSERT_GT(d.ink.count, 0);
  // The tip: the lowest ink, 48 % across and 90 % down the cell.
  const wxRect box = d.ink.box;
  EXPECT_NEAR(box.GetBottom() + 1 - d.at.y, 0.9 * d.cell.y, 2.0);
  EXPECT_NEAR(box.x + box.width / 2.0 - d.at.x, 0.48 * d.cell.x, 2.0);
}

TEST(SymbolFont, ThePointVariantsAreDifferentShapes) {
  // The ZIP layer's dot is small; the square fills much of the cell. A
  // missing glyph would draw the same box for every code.
  const Drawn dot = DrawSymbol(193), square = DrawSymbol(194), triangle = DrawSymbol(195);
  EXPECT_LT(dot.ink.box.width, dot.cell.x / 3);
  EXPECT_GT(square.ink.box.width, square.cell.x / 2);
  EXPECT_NEAR(square.ink.box.width, square.ink.box.height, 2);
  EXPECT_LT(triangle.ink.count, square.ink.count);
}

}  // namespace
