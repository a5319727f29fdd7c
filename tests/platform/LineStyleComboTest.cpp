// The line-style list's items, drawn into memory.
#include <gtest/gtest.h>
#include <wx/frame.h>

#include <functional>
#include <string>

#include "platform/gui/LineStyleCombo.h"
#include "tests/platform/PixelProbe.h"

namespace {

using zw::test::DrawnImage;
using zw::test::FindColour;
using zw::test::FindInk;
using zw::test::Near;
using zw::test::PixelOf;

// Items are drawn through DrawItem straight into a memory bitmap and read back pixel by pixel, so
// no window has to be shown. The fixture builds a new frame and combo for each test and sets the
// list's colour to red; Item renders one unfocused item, and Pattern turns its middle row into
// text. The focus test keeps one bitmap through several draws instead, because a focus change
// depends on what an earlier DrawItem left on the picture and in FocusRect, FocusStyle and
// FocusWidth.
const wxColour kRed(255, 0, 0), kNavy(0, 0, 128);
// A COLORREF keeps red in its lowest byte, so this is the same colour as kRed.
constexpr COLORREF kRedRef = 0x0000FF;
const wxRect kItem(0, 0, 100, 18);  // the line runs at row 9, x 5 to 93

class LineStyleCombo : public testing::Test {
 protected:
  void SetUp() override {
    // The frame owns the combo as its child window, so destroying the frame in TearDown also frees
    // combo_; a test must not delete it.
    frame_ = new wxFrame(nullptr, wxID_ANY, "combo");
    combo_ = new CLineStyleCombo(frame_, wxID_ANY);
    combo_->Color = kRedRef;
  }
  void TearDown() override { frame_->Destroy(); }

  wxImage Item(int data) {
    // The grey start colour is neither white nor red, so a pixel that DrawItem leaves unpainted
    // fails the checks for either.
    return DrawnImage(kItem.GetSize(), wxColour(90, 90, 90), [&](wxDC& dc) { combo_->DrawItem(dc, kItem, data, false); });
  }
  // Whether each pixel of row 9 along the line is red.
  std::string Pattern(const wxImage& image) {
    std::string row;
    // The result has 89 characters, one for each x from 5 to 93; the tolerance of 60 still counts
    // a slightly blended pixel as red.
    for (int x = 5; x <= 93; ++x) row += Near(PixelOf(image, x, 9), kRed, 60) ? '#' : '.';
    return row;
  }

  wxFrame* frame_ = nullptr;
  CLineStyleCombo* combo_ = nullptr;
};

TEST_F(LineStyleCombo, SolidWidthFourFillsFourRowsFromFiveInsideLeftToSixInsideRight) {
  // The units digit of the data is the pen style and the rest is the width: 40 is style 0, width
  // 4.
  const wxImage image = Item(40);
  for (int y = 0; y < kItem.height; ++y)
    for (int x = 0; x < kItem.width; ++x) {
      // Four rows around row 9 are 7 to 10, two above the middle and one below. The comparison has
      // no tolerance, so a blended edge would fail.
      const bool onLine = y >= 7 && y <= 10 && x >= 5 && x <= 93;
      EXPECT_TRUE(Near(PixelOf(image, x, y), onLine ? kRed : *wxWHITE)) << x << "," << y;
    }
}

TEST_F(LineStyleCombo, EachPenStyleDrawsItsOwnPatternAlongTheRow) {
  struct Case {
    int data;
    bool gaps;
  };
  // 10 to 14 are width 1 with styles 0 to 4. 0 is width 0 and must still give an unbroken line,
  // not an empty item.
  const Case cases[] = {{10, false}, {11, true}, {12, true}, {13, true}, {14, true}, {0, false}};
  std::vector<std::string> patterns;
  for (const Case& c : cases) {
    const wxImage image = Item(c.data);
    const std::string pattern = Pattern(image);
    EXPECT_NE(pattern.find('#'), std::string::npos) << c.data;
    EXPECT_EQ(pattern.find('.') != std::string::npos, c.gaps) << c.data << ": " << pattern;
    // Thin lines: nothing red two rows away from the middle, nor outside the span.
    EXPECT_EQ(FindColour(image, wxRect(0, 0, 100, 7), kRed, 100).count, 0) << c.data;
    EXPECT_EQ(FindColour(image, wxRect(0, 12, 100, 6), kRed, 100).count, 0) << c.data;
    EXPECT_EQ(FindColour(image, wxRect(0, 0, 5, 18), kRed, 100).count, 0) << c.data;
    EXPECT_EQ(FindColour(image, wxRect(94, 0, 6, 18), kRed, 100).count, 0) << c.data;
    // Kept in the order of cases, so indexes 1 to 4 below are the broken styles 11 to 14; the
    // solid ones at 0 and 5 are left out of the comparison.
    patterns.push_back(pattern);
  }
  // Dash, dot, dash-dot and dash-dot-dot differ from each other.
  for (size_t i = 1; i < 5; ++i)
    for (size_t j = i + 1; j < 5; ++j) EXPECT_NE(patterns[i], patterns[j]) << cases[i].data << " " << cases[j].data;
}

TEST_F(LineStyleCombo, NullStyleAndDataAbove99ShowTransparentCentredWithoutALine) {
  // 5 and 15 have the null style as units digit. 100, 120 and 999 lie above 99, where the digits
  // no longer count: 120 would otherwise be a solid line of width 12.
  for (int data : {5, 15, 100, 120, 999}) {
    const wxImage image = Item(data);
    EXPECT_EQ(FindColour(image, wxRect(kItem), kRed, 100).count, 0) << data;
    // Red below 100 picks out the black text but not a red line. It would also pick up the grey
    // start colour, which would stretch the box and push its centre off.
    const auto dark = FindInk(image, wxRect(kItem), [](const wxColour& c) { return c.Red() < 100; });
    ASSERT_GT(dark.count, 30) << data;
    const wxPoint centre(dark.box.x + dark.box.width / 2, dark.box.y + dark.box.height / 2);
    EXPECT_NEAR(centre.x, 50, 3) << data;
    EXPECT_NEAR(centre.y, 9, 3) << data;
    EXPECT_GT(dark.box.width, 50) << data << ": the whole word on one line";
    EXPECT_TRUE(Near(PixelOf(image, 1, 1), *wxWHITE)) << data;
  }
}

TEST_F(LineStyleCombo, MovingTheFocusRepaintsThePreviousItemWhite) {
  const wxRect first(0, 0, 100, 18), second(0, 18, 100, 18);
  // Two items take 36 rows; the extra ones leave room for the focus rectangle, which reaches one
  // row below its item.
  wxBitmap bitmap(100, 40, 24);
  // Each step draws on the picture the steps before it left.
  auto step = [&](const std::function<void(wxDC&)>& draw) {
    {
      // The inner scope ends the DC, and so releases the bitmap, before the bitmap is converted to
      // an image.
      wxMemoryDC dc(bitmap);
      draw(dc);
    }
    return bitmap.ConvertToImage();
  };
  step([&](wxDC& dc) {
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    combo_->DrawItem(dc, first, 40, false);
    combo_->DrawItem(dc, second, 5, false);
  });
  // Drawing without focus records nothing: x stays at -1 until an item has been drawn focused.
  EXPECT_EQ(combo_->FocusRect.x, -1);

  wxImage image = step([&](wxDC& dc) { combo_->DrawItem(dc, first, 40, true); });
  EXPECT_TRUE(Near(PixelOf(image, 2, 2), kNavy)) << "focused item on navy";
  EXPECT_TRUE(Near(PixelOf(image, 50, 18), kNavy)) << "one row beyond the item's bottom";
  EXPECT_TRUE(Near(PixelOf(image, 50, 9), kRed)) << "its line in the list's colour";
  // One pixel wider and higher than the 100 by 18 item, which is why row 18 above is navy too.
  EXPECT_EQ(combo_->FocusRect, wxRect(0, 0, 101, 19));
  EXPECT_EQ(combo_->FocusStyle, 0);
  EXPECT_EQ(combo_->FocusWidth, 4);

  // Only the second item is drawn here, so the first can turn white again only from the recorded
  // rectangle, style and width.
  image = step([&](wxDC& dc) { combo_->DrawItem(dc, second, 5, true); });
  // The first item is as it was drawn without focus: white around its line.
  EXPECT_EQ(FindColour(image, wxRect(0, 0, 100, 18), kNavy, 10).count, 0);
  EXPECT_TRUE(Near(PixelOf(image, 2, 2), *wxWHITE));
  EXPECT_TRUE(Near(PixelOf(image, 50, 9), kRed));
  // The second is navy with its word in white, no black text on it.
  const wxRect secondInside(0, 19, 100, 17);
  EXPECT_GT(FindColour(image, secondInside, kNavy).count, 1000);
  EXPECT_GT(FindColour(image, secondInside, *wxWHITE, 40).count, 30);
  EXPECT_EQ(FindColour(image, secondInside, *wxBLACK, 40).count, 0);
  EXPECT_EQ(combo_->FocusRect, wxRect(0, 18, 101, 19));
  EXPECT_EQ(combo_->FocusStyle, 5);
}

TEST_F(LineStyleCombo, ItemsKeepTheirStyleData) {
  for (int data : {40, 13, 5, 120}) combo_->AppendStyle(data);
  ASSERT_EQ(combo_->GetCount(), 4u);
  EXPECT_EQ(combo_->StyleData(0), 40);
  EXPECT_EQ(combo_->StyleData(1), 13);
  EXPECT_EQ(combo_->StyleData(3), 120);
}

}  // namespace
