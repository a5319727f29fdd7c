// The layout of a map text in its box: soft breaks where lines are cut,
// hard breaks kept, and no stored text that overruns or hangs it.
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include "document/ZonewrightDoc.h"
#include "mapview/ZonewrightView.h"
#include "platform/gui/FontConversion.h"
#include "tests/support/JournalMapFixture.h"

namespace {

class TextLayout : public zw::test::JournalMapTest {
 protected:
  void SetUp() override {
    JournalMapTest::SetUp();
    ASSERT_TRUE(Load());
    ShowMap();
    view->PrepareMapDC(nullptr);
  }
  // Text 0 at the map's left, in a box `pixels` wide, laid out as kept.
  std::string Layout(const std::string& text, int pixels, RectL* taken = nullptr) {
    MapText& t = doc->Texts[0];
    t.X = 0.0f;
    t.Y = 1.0f;
    t.Font = zw::MakeLogFont("Arial", -12);
    view->PrepareMapDC(nullptr);
    const PointL p = view->DcMap.ToDevice(view->MapToDevice(t.X, t.Y));
    const PointL a = view->DcMap.ToLogical(p), b = view->DcMap.ToLogical({p.x + pixels, p.y + 40});
    t.Bounds = RectL{a.x, a.y, b.x, b.y};
    doc->TextStrings[0] = text;
    RectL out{};
    view->LayoutTextObject(&out, nullptr, 0, true);
    if (taken) *taken = out;
    return doc->TextStrings[0];
  }
  // The width in pixels of " text " in the text's font.
  int Width(const std::string& text) {
    wxBitmap b(1, 1);
    wxMemoryDC dc(b);
    dc.SetFont(zw::FontFromLogFont(zw::MakeLogFont("Arial", -12)));
    return dc.GetTextExtent(" " + text + " ").x;
  }
};

TEST_F(TextLayout, TheThirdWordThatDoesNotFitGoesToASoftLineAndComesBackInAWideBox) {
  const int twoWords = Width("North South");
  EXPECT_EQ(Layout("North South West", twoWords + 2), "North South\x07West") << "the blank before West is dropped";
  // Laid out again in the same box: the same, not glued together.
  EXPECT_EQ(Layout(doc->TextStrings[0], twoWords + 2), "North South\x07West");
  EXPECT_EQ(Layout("North South\x07West", 1000), "North South West");
}

TEST_F(TextLayout, StoredTextsOfEveryShapeAreLaidOutWithoutOverrunOrHang) {
  struct Case {
    const char* what;
    std::string text;
    int pixels;
    std::string expected;
  };
  const Case cases[] = {
      {"leading blanks go", "   Coast", 1000, "Coast"},
      {"hard breaks stay, the next line's blanks go", "One\r\n  Two", 1000, "One\r\nTwo"},
      {"a CR without its LF", "One\rTwo", 1000, "One\rTwo"},
      {"empty", "", 100, ""},
      {"all blanks", "     ", 100, ""},
      {"ending in a soft break: a blank now", "Coast\x07", 1000, "Coast "},
      {"a word wider than the box stays whole", "Northwesterly", 10, "Northwesterly"},
      {"a hyphen at the start is no cut", "-Northwesterly", 10, "-Northwesterly"},
      {"a word with a hyphen is cut before it", "North-West", Width("North") + 4, "North\x07-West"},
  };
  for (const Case& c : cases) EXPECT_EQ(Layout(c.text, c.pixels), c.expected) << c.what;
}

TEST_F(TextLayout, TheRectangleTakenGrowsWithTheLinesAndPastTheBoxForAWideWord) {
  RectL one{}, two{}, wide{};
  Layout("North", 1000, &one);
  Layout("North\r\nSouth", 1000, &two);
  view->PrepareMapDC(nullptr);
  auto pixels = [&](const RectL& r) {
    const PointL a = view->DcMap.ToDevice({r.left, r.top}), b = view->DcMap.ToDevice({r.right, r.bottom});
    return wxSize(std::abs(b.x - a.x), std::abs(b.y - a.y));
  };
  EXPECT_EQ(pixels(one).x, Width("North"));
  EXPECT_NEAR(pixels(two).y, 2 * pixels(one).y, 1);
  Layout("Northwesterly", 10, &wide);
  EXPECT_GT(pixels(wide).x, 10) << "the measured rectangle widens beyond the box";
}

}  // namespace
