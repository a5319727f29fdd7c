// The dialog pictures and their drawing with a transparent colour.
#include <gtest/gtest.h>
#include <wx/image.h>

#include <algorithm>

#include "platform/gui/DialogBitmaps.h"
#include "platform/gui/TransparentBitmap.h"
#include "tests/platform/PixelProbe.h"

namespace {

using zw::DialogBitmap;
using zw::test::DrawnImage;
using zw::test::Near;
using zw::test::PixelOf;

TEST(DialogBitmaps, EachIdHasAPictureOfItsSizeOnWhite) {
  struct Case {
    int id;
    wxSize min, max;
  };
  const wxSize title0(120, 24), title1(420, 40);
  // The title pictures may be 120 to 420 pixels wide and 24 to 40 high. Where min equals max, as
  // for 280 and 281, the size must match exactly.
  const Case cases[] = {{282, title0, title1}, {284, title0, title1}, {285, title0, title1}, {286, title0, title1},
                        {332, title0, title1}, {280, {17, 8}, {17, 8}},  {281, {17, 8}, {17, 8}},
                        {330, {8, 8}, {16, 16}}, {331, {8, 8}, {16, 16}}};
  for (const Case& c : cases) {
    const wxBitmap& bitmap = DialogBitmap(c.id);
    ASSERT_TRUE(bitmap.IsOk()) << c.id;
    EXPECT_GE(bitmap.GetWidth(), c.min.x) << c.id;
    EXPECT_LE(bitmap.GetWidth(), c.max.x) << c.id;
    EXPECT_GE(bitmap.GetHeight(), c.min.y) << c.id;
    EXPECT_LE(bitmap.GetHeight(), c.max.y) << c.id;
    const wxImage image = bitmap.ConvertToImage();
    int white = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
      for (int x = 0; x < image.GetWidth(); ++x) white += Near(PixelOf(image, x, y), *wxWHITE);
    EXPECT_GT(white, 0) << c.id;
    // Fewer than nine tenths of the pixels may be white: a 17 x 8 picture has 136, the limit works
    // out as 122, so at most 121 pass.
    EXPECT_LT(white, image.GetWidth() * image.GetHeight() * 9 / 10) << c.id << ": a picture, not a blank";
    EXPECT_TRUE(Near(PixelOf(image, 0, 0), *wxWHITE) || c.id == 280 || c.id == 281) << c.id;
  }
  // The link line meets the field's end at its right edge and the layer's
  // end at its left edge, on row 3.
  EXPECT_TRUE(Near(PixelOf(DialogBitmap(280).ConvertToImage(), 16, 3), *wxBLACK));
  EXPECT_TRUE(Near(PixelOf(DialogBitmap(281).ConvertToImage(), 0, 3), *wxBLACK));
  // The two record arrows point opposite ways.
  const wxImage back = DialogBitmap(330).ConvertToImage(), on = DialogBitmap(331).ConvertToImage().Mirror();
  // The sizes must agree first, because std::equal reads as many bytes from the second picture as
  // the first one holds.
  ASSERT_EQ(back.GetSize(), on.GetSize());
  EXPECT_TRUE(std::equal(back.GetData(), back.GetData() + back.GetWidth() * back.GetHeight() * 3, on.GetData()));
  // Ids beside and between the known ones give a bitmap that is not Ok.
  for (int id : {0, 279, 283, 333, -1}) EXPECT_FALSE(DialogBitmap(id).IsOk()) << id;
}

TEST(DialogBitmaps, TheTransparentColourLeavesTheBackground) {
  const wxColour background(0, 128, 0);
  // Large enough for the biggest title allowed above: 420 x 40 drawn at (7, 5) ends at 427 x 45.
  const wxSize size(460, 60);
  const wxPoint at(7, 5);
  struct Case {
    int id;
    COLORREF transparent;
    wxColour left;
  };
  // A COLORREF holds blue in its high byte, red in its low one, so 0x800000 is the same colour as
  // wxColour(0, 0, 128). The left field repeats each transparent colour in wxColour form.
  for (const Case& c : {Case{331, 0xFFFFFF, *wxWHITE}, Case{282, 0xFFFFFF, *wxWHITE}, Case{280, 0xFFFFFF, *wxWHITE},
                        Case{330, 0x800000, wxColour(0, 0, 128)}}) {
    const wxImage picture = DialogBitmap(c.id).ConvertToImage();
    const wxImage image =
        DrawnImage(size, background, [&](wxDC& dc) { DrawTransparentBitmap(dc, c.id, at.x, at.y, c.transparent); });
    const wxRect area(at, picture.GetSize());
    int kept = 0, shown = 0;
    for (int y = 0; y < size.y; ++y)
      for (int x = 0; x < size.x; ++x) {
        const wxColour got = PixelOf(image, x, y);
        // Pixels outside the picture are settled here, since subtracting the drawing position
        // below would give coordinates that the picture does not have.
        if (!area.Contains(x, y)) {
          ASSERT_EQ(got, background) << c.id << " outside at " << x << "," << y;
          continue;
        }
        const wxColour source = PixelOf(picture, x - at.x, y - at.y);
        // The match is exact, unlike the Near used above: a pixel that is almost the transparent
        // colour must still be drawn.
        const bool transparent = source == c.left;
        EXPECT_EQ(got, transparent ? background : source) << c.id << " at " << x << "," << y;
        (transparent ? kept : shown)++;
      }
    // Both kinds of pixel must have occurred, otherwise the loop would pass without having tested
    // transparency or drawing.
    EXPECT_GT(kept, 0) << c.id;
    EXPECT_GT(shown, 0) << c.id;
  }
}

TEST(DialogBitmaps, AnIdWithoutAPictureDrawsNothing) {
  const wxColour background(40, 50, 60);
  for (int id : {0, 283, 9999}) {
    const wxImage image =
        DrawnImage(wxSize(40, 40), background, [&](wxDC& dc) { DrawTransparentBitmap(dc, id, 2, 2, 0xFFFFFF); });
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x) ASSERT_EQ(PixelOf(image, x, y), background) << id;
  }
}

}  // namespace
