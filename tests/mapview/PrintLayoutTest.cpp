// The printed page's arithmetic with the numbers of a 5100 x 6600 page at
// 600 pixels per inch, the titles' codes and the names of batch files.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "mapview/PrintLayout.h"
#include "mapview/ZonewrightView.h"

namespace zp = zw::print;

namespace {

TEST(PrintLayout, PageWithoutLegendKeepsHalfInchMarginsAndTheTitleBand) {
  // Half an inch is 300 pixels, so both margins take 600: 5100 - 600 = 4500 wide and 6600 - 600 =
  // 6000 high. The title band pushes the centre down by half its height, 3300 + 93 = 3393.
  const zp::PageLayout p = zp::ComputePageLayout(5100, 6600, 600, 600, 801, 401, false);
  EXPECT_EQ(p.uw, 4500);
  EXPECT_EQ(p.uh, 5813);  // 6000 less the band of 187
  EXPECT_EQ(p.cx, 2550);
  EXPECT_EQ(p.cy, 3393);
  EXPECT_EQ(p.legendWidth, 0);
}

TEST(PrintLayout, LegendColumnTakesASixthOnTheLeft) {
  // The column takes 4500 / 6 = 750 from the width, and the map's centre moves right by half of
  // that, 2550 + 375 = 2925. The vertical centre does not change.
  const zp::PageLayout p = zp::ComputePageLayout(5100, 6600, 600, 600, 801, 401, true);
  EXPECT_EQ(p.legendWidth, 750);
  EXPECT_EQ(p.uw, 3750);
  EXPECT_EQ(p.cx, 2925);
  EXPECT_EQ(p.cy, 3393);
}

TEST(PrintLayout, AWideWindowFillsTheUsableWidth) {
  // An 800 x 400 client area is 801 x 401 inclusive.
  const zp::PageLayout p = zp::ComputePageLayout(5100, 6600, 600, 600, 801, 401, false);
  // Width is the limit here: 4500 / 801 is about 5.62, while the height would allow 5813 / 401,
  // about 14.5. The rectangle is measured from the map's centre, and 401 rows at 5.62 give 2252
  // whole pixels, 1126 on each side.
  EXPECT_NEAR(p.printFactor, 4500.0 / 801.0, 1e-4);
  EXPECT_EQ(p.pageRect.left, -2250);
  EXPECT_EQ(p.pageRect.right, 2250);
  EXPECT_EQ(p.pageRect.top, -1126);  // 2252 printer pixels high
  EXPECT_EQ(p.pageRect.bottom, 1126);
}

TEST(PrintLayout, AnEmptyWindowGivesNoScaleInsteadOfDividingByZero) {
  const zp::PageLayout p = zp::ComputePageLayout(5100, 6600, 600, 600, 0, 0, false);
  EXPECT_EQ(p.printFactor, 0.0f);
  EXPECT_EQ(p.pageRect.right - p.pageRect.left, 0);
}

TEST(PrintLegendColumn, SitsInTheLeftMarginAndTakesTheFullHeight) {
  const zp::LegendColumn c = zp::ComputeLegendColumn(5100, 6600, 600, 600);
  EXPECT_EQ(c.width, 750);
  EXPECT_EQ(c.height, 6000);
  // The column covers 300 to 1050 across the page. Its rectangle is relative to its own centre,
  // and no title band is taken off its height.
  EXPECT_EQ(c.cx, 675);  // (600 + 750) / 2
  EXPECT_EQ(c.cy, 3300);
  EXPECT_EQ(c.pageRect.left, -375);
  EXPECT_EQ(c.pageRect.bottom, 3000);
}

// In the first case 68 gives 748, which fits, and 69 gives 759, which does not. The result stays
// within 10 to 999 whatever the measuring function answers.
TEST(PrintLegendRows, RowHeightIsTheTallestThatStillFits) {
  // A name 10 pixels wide per pixel of height: w(h) + h = 11 h fits 750 up to 68.
  EXPECT_EQ(zp::LegendRowHeight(750, [](int32_t h) { return 10 * h; }), 68);
  // Even 10 does not fit: 10 stays.
  EXPECT_EQ(zp::LegendRowHeight(50, [](int32_t h) { return 10 * h; }), 10);
  // Everything fits: the search ends at 999.
  EXPECT_EQ(zp::LegendRowHeight(1 << 20, [](int32_t) { return 1; }), 999);
}

TEST(PrintLegendRows, ManyRowsShrinkToTheColumnAndNoRowsPrintNothing) {
  // Ten rows of 68 need only 680 and keep their height; 200 rows get 6000 / 200 = 30. A count of
  // zero must not reach that division.
  EXPECT_EQ(zp::LegendRowHeightFor(68, 6000, 10), 68);
  EXPECT_EQ(zp::LegendRowHeightFor(68, 6000, 200), 30);
  EXPECT_EQ(zp::LegendRowHeightFor(68, 6000, 0), 0);
}

TEST(PrintLegendRows, FirstRowStartsLevelWithTheMapUnlessCentredRowsStartHigher) {
  // Ten rows of 68 centred would start at -340, below the map's top at -1116, so the map's top
  // wins. 200 rows of 30 start at -3000. Smaller y is higher on the page.
  EXPECT_EQ(zp::LegendFirstRowY(-1116, 68, 10), -1116);  // the map's top is higher
  EXPECT_EQ(zp::LegendFirstRowY(-1116, 30, 200), -3000);  // the rows reach higher
}

TEST(PrintTitles, TitleSitsCentredWithItsBottomTenPixelsAboveTheMap) {
  const RectL map{100, 500, 900, 1500};
  // The last argument is the title's bottom edge, 490, so y is 450. The map's middle is 500, less
  // half the title's width of 200 gives x = 400.
  const zp::TextPlace t = zp::TitlePlace(map, 200, 40, map.top - 10);
  EXPECT_EQ(t.x, 400);
  EXPECT_EQ(t.y + 40, map.top - 10);
}

TEST(PrintTitles, TemplatesExpandTheirCodes) {
  std::tm when{};
  // std::tm counts years from 1900 and months from 0, so month 0 must print as January and 11 as
  // December.
  when.tm_year = 2026 - 1900;
  when.tm_mon = 0;
  when.tm_mday = 5;
  when.tm_hour = 9;
  when.tm_min = 7;
  when.tm_sec = 3;
  const struct {
    const char* tmpl;
    const char* expected;
  } cases[] = {
      {"%H %Y", "North 2026"},
      {"%M %D, %Y at %T", "January 05, 2026 at 09:07:03"},
      {"Sales 100%", "Sales 100"},     // a trailing % is dropped
      {"%Q%%H", "QNorth"},             // unknown code copied; a second % starts a new code
      {"plain", "plain"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(zp::ExpandTitleTemplate(c.tmpl, "North", when), c.expected) << c.tmpl;
  when.tm_mon = 11;
  EXPECT_EQ(zp::ExpandTitleTemplate("%M", "", when), "December");
}

TEST(PrintBatchFiles, NameIsTheItemsWithFreeNumbersAfterTakenOnes) {
  std::set<std::string> taken{"/out/North.jpg", "/out/North__1_.jpg"};
  // The lookup is passed in, so the test decides which names are taken without touching the disk.
  auto exists = [&](const std::string& p) { return taken.count(p) > 0; };
  EXPECT_EQ(zp::BatchFilePath("/out/", "North", ".jpg", &CZonewrightView::ComposeGraphicPath, exists),
            "/out/North__2_.jpg");
  EXPECT_EQ(zp::BatchFilePath("/out/", "South", ".jpg", &CZonewrightView::ComposeGraphicPath, exists),
            "/out/South.jpg");
}

TEST(PrintBatchFiles, AnyItemNameStaysInTheFolderAsLettersDigitsAndUnderscores) {
  auto none = [](const std::string&) { return false; };
  for (const char* name : {"../../x", "a/b\\c", "..", "Nord-Ost 3", "x.y", "\xe9t\xe9"}) {
    const std::string path = zp::BatchFilePath("/out/", name, ".tif", &CZonewrightView::ComposeGraphicPath, none);
    ASSERT_EQ(path.rfind("/out/", 0), 0u) << name;
    const std::string file = path.substr(5);
    // Stops the test before size() - 4 can wrap around on a shorter name.
    ASSERT_GE(file.size(), 4u);
    EXPECT_EQ(file.substr(file.size() - 4), ".tif") << name;
    // The cast matters for the \xe9 bytes: isalnum is undefined for a negative char.
    for (char c : file.substr(0, file.size() - 4))
      EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '_') << name << " -> " << file;
  }
}

TEST(PrintGraphicFiles, ExtensionIsAddedOnlyWhenTheFileNamePartHasNone) {
  // The dot in the folder v1.2 must not count as an extension. An extension already given wins
  // over the format number, so map.png stays as it is with format 6.
  EXPECT_EQ(zp::WithGraphicExtension("/data/v1.2/map", 6), "/data/v1.2/map.jpg");
  EXPECT_EQ(zp::WithGraphicExtension("/data/map.png", 6), "/data/map.png");
  EXPECT_EQ(zp::WithGraphicExtension("map", 9), "map.gif");
  EXPECT_EQ(zp::OutputFormat(3), 6);
  EXPECT_EQ(zp::OutputFormat(0), -1);
}

}  // namespace
