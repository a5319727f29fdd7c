// The query result list's items, drawn into memory.
#include <gtest/gtest.h>
#include <wx/frame.h>

#include "platform/gui/FontConversion.h"
#include "platform/gui/QueryListBox.h"
#include "tests/platform/PixelProbe.h"

namespace {

using zw::test::DrawnImage;
using zw::test::FindColour;
using zw::test::FindInk;
using zw::test::Near;
using zw::test::PixelOf;

// Single items are drawn into memory and compared with the same text drawn alone, so the expected
// pixels come from the fonts at hand and not from stored pictures. Item starts from grey, which
// shows where DrawItem does not paint; Alone makes the reference on white, and Same compares the
// two within a given area. Lines and LineColors are read by line index, and a tab in the line
// parts the label from the value.
const wxColour kGrey(90, 90, 90);
const wxSize kSize(320, 18);
const wxRect kClient(0, 0, 320, 18);

bool Dark(const wxColour& c) { return c.Red() < 110 && c.Green() < 110 && c.Blue() < 110; }

class QueryListBox : public testing::Test {
 protected:
  void SetUp() override {
    frame_ = new wxFrame(nullptr, wxID_ANY, "query");
    list_ = new CQueryListBox(frame_, wxID_ANY);
  }
  void TearDown() override { frame_->Destroy(); }
  wxImage Item(int line, const wxRect& itemRect = kClient, const wxRect& client = kClient) {
    return DrawnImage(kSize, kGrey, [&](wxDC& dc) { list_->DrawItem(dc, itemRect, client, line); });
  }
  // A text drawn alone on white the way an item sets it.
  wxImage Alone(const wxString& text, int weight, int x) {
    return DrawnImage(kSize, *wxWHITE, [&](wxDC& dc) {
      dc.SetFont(zw::FontFromLogFont(zw::MakeLogFont("Arial", -11, weight)));
      dc.SetTextForeground(*wxBLACK);
      // Centred by the font's line height; a reference even one row off would make Same fail.
      dc.DrawText(text, x, (kSize.y - dc.GetCharHeight()) / 2);
    });
  }
  static bool Same(const wxImage& a, const wxImage& b, const wxRect& area) {
    // GetBottom is the last row inside the rectangle, 17 for kClient, hence the <=.
    for (int y = area.y; y <= area.GetBottom(); ++y)
      for (int x = area.x; x <= area.GetRight(); ++x)
        if (PixelOf(a, x, y) != PixelOf(b, x, y)) return false;
    return true;
  }
  wxFrame* frame_ = nullptr;
  CQueryListBox* list_ = nullptr;
};

TEST_F(QueryListBox, StartsWithItsLabelWidthAndEmptyLines) {
  EXPECT_EQ(list_->LabelWidth, 110);
  EXPECT_TRUE(list_->Lines[99].empty());
  list_->AppendLine(7);
  list_->AppendLine(2);
  EXPECT_EQ(list_->GetItemCount(), 2u);
  EXPECT_EQ(list_->LineOfItem(1), 2);
  list_->ClearLines();
  EXPECT_EQ(list_->GetItemCount(), 0u);
}

TEST_F(QueryListBox, ALineWithoutATabIsAllLabelInBold) {
  list_->Lines[4] = "Territory 12 North";
  list_->LineColors[4] = 0x0000FF;
  const wxImage image = Item(4);
  // Starts at x 2 because an item leaves the two columns before it unpainted.
  const wxRect drawn(2, 0, kSize.x - 2, kSize.y);
  // An item puts a blank before its label, so the reference text has one too. The second
  // comparison shows that bold and normal really differ here; otherwise the first would prove
  // nothing about the weight.
  EXPECT_TRUE(Same(image, Alone(" Territory 12 North", 700, 2), drawn));
  EXPECT_FALSE(Same(image, Alone(" Territory 12 North", 400, 2), drawn));
  EXPECT_EQ(FindColour(image, drawn, wxColour(255, 0, 0), 100).count, 0) << "no value";
}

TEST_F(QueryListBox, TheValueStandsAtTheLabelWidthInTheLinesColour) {
  list_->Lines[9] = "Name\tSmith & Sons";
  list_->LineColors[9] = 0x0000FF;
  for (int labelWidth : {60, 110, 150}) {
    list_->LabelWidth = labelWidth;
    const wxImage image = Item(9);
    const auto value = FindColour(image, kClient, wxColour(255, 0, 0), 100);
    ASSERT_GT(value.count, 20) << labelWidth;
    // With a label width of 110 the value's first red pixel must lie between x 112 and 120.
    EXPECT_GE(value.box.x, 2 + labelWidth);
    EXPECT_LE(value.box.x, 2 + labelWidth + 8) << "a blank before the value";
    const auto label = FindInk(image, kClient, Dark);
    ASSERT_GT(label.count, 10) << labelWidth;
    EXPECT_LT(label.box.GetRight(), 2 + labelWidth);
    // The label alone, in bold: the value's text did not go into it.
    EXPECT_TRUE(Same(image, Alone(" Name", 700, 2), wxRect(2, 0, labelWidth, kSize.y))) << labelWidth;
  }
}

TEST_F(QueryListBox, TheItemIsDrawnOnlyInsideTheClientAreaTwoPixelsIn) {
  list_->Lines[0] = "A label\tvalue";
  // The item runs from x -30 to 269 and so passes the client area on both sides; only columns 2 to
  // 199 may be painted.
  const wxRect client(0, 0, 200, 18);
  const wxImage image = Item(0, wxRect(-30, 0, 300, 18), client);
  for (int y = 0; y < kSize.y; ++y) {
    EXPECT_TRUE(Near(PixelOf(image, 1, y), kGrey)) << y;
    EXPECT_TRUE(Near(PixelOf(image, 2, y), *wxWHITE)) << y;
    EXPECT_TRUE(Near(PixelOf(image, 200, y), kGrey)) << y;
  }
  EXPECT_TRUE(Near(PixelOf(image, 199, 0), *wxWHITE));
  // An index beyond the lines: a white item and no text.
  const wxImage none = Item(100);
  // The search leaves out columns 0 and 1, whose grey of 90 counts as dark as well.
  EXPECT_EQ(FindInk(none, wxRect(2, 0, kSize.x - 2, kSize.y), Dark).count, 0);
  EXPECT_TRUE(Near(PixelOf(none, 10, 5), *wxWHITE));
}

}  // namespace
