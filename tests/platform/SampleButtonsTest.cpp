// The font sample, the colour sample and the colour swatch, drawn into memory.
#include <gtest/gtest.h>
#include <wx/frame.h>

#include <memory>

#include "platform/gui/ColorSampleButton.h"
#include "platform/gui/ColorSwatchButton.h"
#include "platform/gui/FontConversion.h"
#include "platform/gui/FontSampleButton.h"
#include "tests/platform/PixelProbe.h"

namespace {

using zw::test::DrawnImage;
using zw::test::FindColour;
using zw::test::Near;
using zw::test::PixelOf;

// The three buttons are drawn into memory through the Draw they have in common, over a face colour
// that shows what a button leaves unpainted. The sample buttons hold a pointer to the fixture's
// style_, so a test changes the flags or the font there and the next Draw follows. Where text is
// checked, its expected size is measured with the same font beforehand, and the drawn glyphs are
// then found by colour and compared in position and width.
const wxSize kSize(160, 50);
const wxColour kFace(200, 150, 100);  // what lies under a button before it draws
const wxColour kRed(255, 0, 0), kGreen(0, 160, 0);
const wxColour kLight(220, 220, 220), kDark(100, 100, 100);

class SampleButtons : public testing::Test {
 protected:
  void SetUp() override {
    frame_ = new wxFrame(nullptr, wxID_ANY, "samples");
    style_.Font = zw::MakeLogFont("Arial", -16);
    style_.TextColour = 0x0000FF;
    // Green 160 in the middle byte, the same colour as kGreen; the text colour above is kRed in
    // the same way.
    style_.BackColour = 0x00A000;
    style_.Flags = 0;
  }
  void TearDown() override { frame_->Destroy(); }
  wxImage Drawn(const COwnerDrawnButton& button) {
    return DrawnImage(kSize, kFace, [&](wxDC& dc) { button.Draw(dc, kSize); });
  }
  wxFrame* frame_ = nullptr;
  TextStyle style_{};
};

TEST_F(SampleButtons, AllThreeShareTheSunkenFrame) {
  // No Style is set on the two samples, so this also covers how they draw without one. Buttons
  // made with new belong to the frame and go with it in TearDown.
  auto* font = new CFontSampleButton(frame_, wxID_ANY);
  auto* colour = new CColorSampleButton(frame_, wxID_ANY);
  auto* swatch = new CColorSwatchButton(frame_, wxID_ANY);
  swatch->Color = 0xFFFFFF;
  struct Case {
    const COwnerDrawnButton* button;
    const char* name;
    wxColour inside;  // just inside the dark edges
    wxColour inner;   // further in, away from any text
  };
  // Without a style the font sample has a white ground and the colour sample lets the face show
  // through. The swatch has a black line inside the frame before its fill begins.
  const Case cases[] = {{font, "font sample", *wxWHITE, *wxWHITE},
                        {colour, "colour sample", kFace, kFace},
                        {swatch, "swatch", *wxBLACK, *wxWHITE}};
  const int w = kSize.x, h = kSize.y;
  for (const Case& c : cases) {
    const wxImage image = Drawn(*c.button);
    // Probes rows 1, 25 and 48 on the right. The left edge is read one row higher, at 0, 24 and
    // 47, and so includes the top corner but not the bottom row, which belongs to the bottom edge.
    for (int y : {1, h / 2, h - 2}) {
      EXPECT_TRUE(Near(PixelOf(image, w - 1, y), *wxWHITE)) << c.name << " right edge " << y;
      EXPECT_TRUE(Near(PixelOf(image, w - 2, y), kLight)) << c.name << " inside the right edge " << y;
      EXPECT_TRUE(Near(PixelOf(image, 0, y - 1), kDark)) << c.name << " left edge " << y;
    }
    // The same shift sideways: 1, 80 and 158 along the bottom, 0, 79 and 157 along the top.
    for (int x : {1, w / 2, w - 2}) {
      EXPECT_TRUE(Near(PixelOf(image, x, h - 1), *wxWHITE)) << c.name << " bottom edge " << x;
      EXPECT_TRUE(Near(PixelOf(image, x, h - 2), kLight)) << c.name << " inside the bottom edge " << x;
      EXPECT_TRUE(Near(PixelOf(image, x - 1, 0), kDark)) << c.name << " top edge " << x;
    }
    EXPECT_TRUE(Near(PixelOf(image, 1, h / 2), c.inside)) << c.name;
    EXPECT_TRUE(Near(PixelOf(image, w / 2, 1), c.inside)) << c.name;
    EXPECT_TRUE(Near(PixelOf(image, 3, 3), c.inner)) << c.name;
  }
}

// The samples in the three background styles: text in the text colour, and
// the background colour nowhere, around the glyphs, or as a whole box.
TEST_F(SampleButtons, SamplesShowTheStyleColoursAndBackground) {
  auto* font = new CFontSampleButton(frame_, wxID_ANY);
  font->Style = &style_;
  font->Text = "Sample";
  auto* colour = new CColorSampleButton(frame_, wxID_ANY);
  colour->Style = &style_;
  EXPECT_TRUE(CFontSampleButton(frame_, wxID_ANY).Text.empty());

  struct Case {
    const COwnerDrawnButton* button;
    const char* name;
    wxSize textSize;
  };
  wxSize fontText, colourText;
  {
    // A memory DC needs a bitmap selected before it can measure text; one pixel is enough.
    wxBitmap probe(1, 1);
    wxMemoryDC dc(probe);
    dc.SetFont(zw::FontFromLogFont(style_.Font));
    fontText = dc.GetTextExtent("Sample");
    // The colour sample sets its word at 20 pixels whatever the style says; only the font sample
    // follows the style's 16.
    dc.SetFont(zw::FontFromLogFont(zw::MakeLogFont("Arial", -20)));
    colourText = dc.GetTextExtent("Color");
  }
  const Case cases[] = {{font, "font sample", fontText}, {colour, "colour sample", colourText}};
  const wxRect inner(2, 2, kSize.x - 4, kSize.y - 4);
  for (const Case& c : cases) {
    // The text box's top left corner, where no glyph reaches.
    const wxPoint boxCorner(1 + (kSize.x - 2 - c.textSize.x) / 2 + 1, 1 + (kSize.y - 2 - c.textSize.y) / 2 + 1);
    // The two low bits choose the background: 0 none, 1 a halo, 2 and 3 both a box.
    for (uint32_t flags : {0u, 1u, 2u, 3u}) {
      style_.Flags = flags | 0x100;  // bits above the background's are not the sample's
      const wxImage image = Drawn(*c.button);
      const auto text = FindColour(image, inner, kRed, 40);
      // Stops here when too little text is found, since the box checked next would then mean
      // nothing.
      ASSERT_GT(text.count, 40) << c.name << " " << flags;
      EXPECT_NEAR(text.box.x + text.box.width / 2, kSize.x / 2, 3) << c.name << " " << flags;
      EXPECT_NEAR(text.box.y + text.box.height / 2, kSize.y / 2, 4) << c.name << " " << flags;
      // The measured widths come from different fonts, so a sample drawn in the other's font would
      // miss this range.
      EXPECT_NEAR(text.box.width, c.textSize.x, 4) << c.name << " " << flags << ": drawn in its own font";
      const int back = FindColour(image, inner, kGreen, 40).count;
      // One pixel inside the text box and clear of the glyphs: a box fills it, a halo does not
      // reach it.
      const bool cornerGreen = Near(PixelOf(image, boxCorner.x, boxCorner.y), kGreen, 40);
      switch (flags) {
        case 0:
          EXPECT_EQ(back, 0) << c.name;
          break;
        case 1:
          EXPECT_GT(back, text.count / 2) << c.name << ": a halo";
          EXPECT_FALSE(cornerGreen) << c.name << ": the halo hugs the glyphs";
          break;
        default:
          EXPECT_TRUE(cornerGreen) << c.name << " " << flags << ": a box";
          // The glyphs cover part of the box, so only half its area has to remain green.
          EXPECT_GT(back, c.textSize.x * c.textSize.y / 2) << c.name << " " << flags;
      }
    }
  }
}

TEST_F(SampleButtons, SwatchShowsItsColourCaptionedInTheComplement) {
  // Being a local, the swatch is destroyed before TearDown and leaves its parent then, so the
  // frame does not delete it a second time.
  CColorSwatchButton swatch(frame_, wxID_ANY);
  swatch.Color = 0xC85A1E;  // red 30, green 90, blue 200
  // The complement is 255 minus each channel: 30 gives 225, 90 gives 165 and 200 gives 55.
  const wxColour fill(30, 90, 200), complement(225, 165, 55);
  const wxImage image = Drawn(swatch);
  // Three corners just within the two-pixel frame, far from the centred caption, so the exact fill
  // colour is expected.
  for (const wxPoint p : {wxPoint(2, 2), wxPoint(kSize.x - 3, kSize.y - 3), wxPoint(2, kSize.y - 3)})
    EXPECT_TRUE(Near(PixelOf(image, p.x, p.y), fill)) << p.x << "," << p.y;
  const auto caption = FindColour(image, wxRect(2, 2, kSize.x - 4, kSize.y - 4), complement, 30);
  ASSERT_GT(caption.count, 60);
  EXPECT_NEAR(caption.box.x + caption.box.width / 2, kSize.x / 2, 3);
  EXPECT_NEAR(caption.box.y + caption.box.height / 2, kSize.y / 2, 3);
  // Two lines of 13-pixel characters would be well over 16 rows high.
  EXPECT_LT(caption.box.height, 16) << "on one line";
  wxBitmap probe(1, 1);
  wxMemoryDC dc(probe);
  dc.SetFont(zw::FontFromLogFont(zw::MakeLogFont("Arial", -13)));
  EXPECT_NEAR(caption.box.width, dc.GetTextExtent("Click Here to Select Color").x, 4);
}

TEST_F(SampleButtons, TextLongerThanTheButtonStaysInsideTheFrame) {
  CFontSampleButton font(frame_, wxID_ANY);
  // Characters of 40 pixels make this text several times wider than the 160-pixel button.
  style_.Font = zw::MakeLogFont("Arial", -40);
  style_.Flags = kTextBox;
  font.Style = &style_;
  font.Text = "A sample far wider than its button";
  const wxImage image = Drawn(font);
  // The box must still be drawn; a button that left out text too wide for it would pass the edge
  // checks below.
  EXPECT_GT(FindColour(image, wxRect(1, 1, kSize.x - 2, kSize.y - 2), kGreen, 40).count, 100);
  for (int y = 0; y < kSize.y; ++y) {
    EXPECT_TRUE(Near(PixelOf(image, kSize.x - 1, y), *wxWHITE)) << y;
    // The left edge is checked down to row 48, because row 49 is the white bottom edge.
    if (y < kSize.y - 1) {
      EXPECT_TRUE(Near(PixelOf(image, 0, y), kDark)) << y;
    }
  }
}

}  // namespace
