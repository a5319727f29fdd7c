// The three backgrounds of a label's text, drawn into a memory DC: none, a
// halo of the background colour one pixel around the text (laid out once,
// yet the same pixels as nine separate drawings), and a box.
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <functional>

#include "platform/gui/FontConversion.h"
#include "platform/gui/StyledText.h"

namespace {

constexpr int kW = 220, kH = 60;

struct Counts {
  int text = 0, back = 0, white = 0;
};

class StyledText : public testing::Test {
 protected:
  // Black text on red background colour, drawn on white.
  wxImage Draw(const std::function<void(wxDC&)>& draw) {
    wxBitmap bitmap(kW, kH);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetFont(zw::FontFromLogFont(zw::MakeLogFont("Arial", -24)));
    dc.SetTextForeground(*wxBLACK);
    dc.SetTextBackground(*wxRED);
    draw(dc);
    dc.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
  }
  static Counts Count(const wxImage& image) {
    Counts c;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const int r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
        if (r == 255 && g == 255 && b == 255) ++c.white;
        else if (r == 255 && g == 0 && b == 0) ++c.back;
        else if (r == 0 && g == 0 && b == 0) ++c.text;
      }
    return c;
  }
};

TEST_F(StyledText, EachBackgroundStyleDrawsItsPixels) {
  const wxImage none = Draw([](wxDC& dc) { zw::DrawStyledText(dc, 10, 10, " Halo 12 ", 0); });
  const wxImage halo = Draw([](wxDC& dc) { zw::DrawStyledText(dc, 10, 10, " Halo 12 ", 1); });
  const wxImage box = Draw([](wxDC& dc) { zw::DrawStyledText(dc, 10, 10, " Halo 12 ", 2); });
  const wxImage box3 = Draw([](wxDC& dc) { zw::DrawStyledText(dc, 10, 10, " Halo 12 ", 3); });
  const Counts n = Count(none), h = Count(halo), b = Count(box);
  EXPECT_GT(n.text, 50);
  EXPECT_EQ(n.back, 0) << "no background";
  EXPECT_GT(h.back, n.text / 2) << "a ring of the background colour";
  EXPECT_GT(h.text, 20);
  // The box fills the text's cell: its corners are red, outside it white.
  EXPECT_EQ(box.GetRed(11, 11), 255);
  EXPECT_EQ(box.GetGreen(11, 11), 0);
  EXPECT_EQ(box.GetGreen(5, 5), 255);
  EXPECT_GT(b.back, 2000);
  EXPECT_EQ(Count(box3).back, b.back) << "styles 2 and 3 are both boxes";
  wxImage::AddHandler(new wxPNGHandler);
  halo.SaveFile("/tmp/zw-test-artifacts/styled-text-halo.png", wxBITMAP_TYPE_PNG);
}

TEST_F(StyledText, AHaloLaidOutOnceMatchesNineDrawings) {
  for (const wxString& text : {wxString(" Kings "), wxString(" 06075 "), wxString::FromUTF8(" Doña Ana ")}) {
    SCOPED_TRACE(text.ToStdString());
    const wxImage once = Draw([&](wxDC& dc) { zw::DrawStyledText(dc, 7, 9, text, 1); });
    const wxImage nine = Draw([&](wxDC& dc) { zw::DrawHaloText(dc, 7, 9, text); });
    int differing = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        differing += once.GetRed(x, y) != nine.GetRed(x, y) || once.GetGreen(x, y) != nine.GetGreen(x, y) ||
                     once.GetBlue(x, y) != nine.GetBlue(x, y);
    EXPECT_EQ(differing, 0);
  }
}

TEST_F(StyledText, AnEmptyTextDrawsNothing) {
  const Counts c = Count(Draw([](wxDC& dc) { zw::DrawStyledText(dc, 10, 10, "", 2); }));
  EXPECT_EQ(c.white, kW * kH);
}

}  // namespace
