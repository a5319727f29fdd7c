// Which labels a drawing places: first come first served without overlap
// (touching edges allowed), the layer's overlap flag, anchors off the map,
// state abbreviations, item labels only over drawn units; and the grid that
// answers the overlap test against the plain scan of every placed label.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <random>

#include "document/ZonewrightDoc.h"
#include "mapview/LabelPlacement.h"
#include "platform/gui/FontConversion.h"
#include "tests/mapview/LabelFixture.h"

namespace {

using zw::labels::OverlapsAny;
using zw::labels::PlacementGrid;

// Here a is the rectangle already placed and b the newcomer; the test then swaps them, since
// overlap must not depend on which came first.
struct OverlapCase {
  const char* name;
  RectL a, b;
  bool overlap;
};

TEST(LabelOverlap, TouchingEdgesDoNotOverlapAndTheGridAgreesWithTheScan) {
  const RectL base{100, 100, 160, 120};
  // Right and bottom edges lie outside a rectangle. The base ends at x = 160, so a neighbour
  // starting at 160 is free of it, while one starting at 159 and y = 119 shares a pixel. The far
  // and huge cases try coordinates well outside a window.
  const OverlapCase cases[] = {
      {"same", base, base, true},
      {"touching right edge", base, {160, 100, 200, 120}, false},
      {"touching left edge", base, {40, 100, 100, 120}, false},
      {"touching bottom", base, {100, 120, 160, 140}, false},
      {"one pixel in", base, {159, 119, 200, 140}, true},
      {"inside", base, {120, 105, 130, 110}, true},
      {"across cells", base, {-500, 110, 900, 111}, true},
      {"far off the window", {-40000, -40000, -39900, -39980}, {-39950, -39990, -39800, -39900}, true},
      {"apart off the window", {-40000, -40000, -39900, -39980}, {-39900, -39990, -39800, -39900}, false},
      {"huge over a small one", {-30000, -30000, 30000, 30000}, base, true},
  };
  for (const OverlapCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(zw::labels::Overlap(c.a, c.b), c.overlap);
    std::vector<RectL> placed{c.a};
    PlacementGrid grid;
    // The number given to Add is the rectangle's index in the list later passed to Overlaps, so
    // the list and the grid have to be kept in step.
    grid.Add(c.a, 0);
    EXPECT_EQ(grid.Overlaps(placed, c.b), c.overlap);
    EXPECT_EQ(OverlapsAny(placed, 1, c.b), c.overlap);
    // And the other way round.
    PlacementGrid back;
    std::vector<RectL> other{c.b};
    back.Add(c.b, 0);
    EXPECT_EQ(back.Overlaps(other, c.a), c.overlap);
  }
}

TEST(LabelOverlap, AGridPlacesWhatTheScanPlacesForManyRandomLabels) {
  // The fixed seed repeats the same labels on every run, so a failure can be reproduced.
  std::mt19937 random(7);
  // Widths and heights may be 0, so empty rectangles are among the labels compared.
  std::uniform_int_distribution<int> x(-2000, 3600), y(-1500, 2500), w(0, 300), h(0, 60);
  for (int round = 0; round < 3; ++round) {
    std::vector<RectL> byGrid, byScan;
    PlacementGrid grid;
    for (int i = 0; i < 5000; ++i) {
      const int left = x(random), top = y(random);
      // Labels 0, 97, 194 and so on are stretched forty times, up to 12000 pixels, to mix very
      // long rectangles with ordinary ones.
      const RectL r{left, top, left + w(random) * (i % 97 == 0 ? 40 : 1), top + h(random)};
      if (!grid.Overlaps(byGrid, r)) {
        // The size before the push is the index the rectangle is about to get; adding to the grid
        // after the push would need size minus one.
        grid.Add(r, static_cast<int32_t>(byGrid.size()));
        byGrid.push_back(r);
      }
      // The scan decides from its own list and not from the grid's, so a wrong answer by the grid
      // shows up as differing lists.
      if (!OverlapsAny(byScan, static_cast<int32_t>(byScan.size()), r)) byScan.push_back(r);
    }
    ASSERT_EQ(byGrid.size(), byScan.size());
    for (size_t i = 0; i < byGrid.size(); ++i) EXPECT_EQ(std::memcmp(&byGrid[i], &byScan[i], sizeof(RectL)), 0) << i;
    // The lists start empty each round but the grid is reused, so indexes left from the last round
    // would point into the wrong list.
    grid.Clear();
  }
}

class LabelPlacement : public zw::test::LabelMapTest {
 protected:
  // The placed rectangle centred on a unit's anchor, -1 when none is.
  int PlacedAt(int unit) {
    // Only x is compared, which is enough as long as the labelled units have different anchor
    // columns. When a unit shows both labels the first one placed is returned, its code.
    const wxPoint p = Pixel(doc->Geometry[unit].LabelX, doc->Geometry[unit].LabelY);
    const std::vector<RectL> placed = Placed();
    for (size_t i = 0; i < placed.size(); ++i)
      if (std::abs((placed[i].left + placed[i].right) / 2 - p.x) <= 1) return static_cast<int>(i);
    return -1;
  }
};

TEST_F(LabelPlacement, TheLowerIdWinsUnlessTheLayerAllowsOverlap) {
  SetFont(1, 1, -40);
  for (int i = 1; i <= 6; ++i) doc->Units[county[i]].NameLabelShown = 1;
  // The anchors of C1 and C3 are two counties apart. A name wider than that, centred on its
  // anchor, collides with both the next name and the one after it.
  ASSERT_GT(Measure(1, 1, " County 1 ").x, Pixel(2.5f, 0).x - Pixel(0.5f, 0).x) << "the names must collide";
  Render();
  SavePicture("labels-first-come.png");
  EXPECT_EQ(PlacedAt(county[1]), 0);
  EXPECT_EQ(PlacedAt(county[2]), -1);
  const size_t alone = Placed().size();
  EXPECT_LT(alone, 6u);
  doc->Layers[1].Flags |= LAYER_LABELS_OVERLAP;
  Render();
  EXPECT_EQ(Placed().size(), 6u);
  for (int i = 1; i <= 6; ++i) EXPECT_GE(PlacedAt(county[i]), 0) << i;
}

TEST_F(LabelPlacement, TheListGrowsPastOneRectanglePerUnit) {
  for (int i = 1; i <= 6; ++i) doc->Units[county[i]].CodeLabelShown = doc->Units[county[i]].NameLabelShown = 1;
  doc->Layers[1].Flags |= LAYER_LABELS_OVERLAP;
  // Three slots for twelve labels, two on each of six counties, force the list to grow during the
  // drawing.
  view->PlacedLabelRects.assign(3, RectL{});
  Render();
  EXPECT_EQ(view->PlacedLabelCount, 12);
  EXPECT_GE(view->PlacedLabelRects.size(), 12u);
}

TEST_F(LabelPlacement, BothLabelsStandAboveAndBelowTheAnchorAndOneAloneIsCentred) {
  doc->Units[county[1]].CodeLabelShown = doc->Units[county[1]].NameLabelShown = 1;
  doc->Units[county[3]].NameLabelShown = 1;
  Render();
  const std::vector<RectL> placed = Placed();
  // Placement follows the unit order, with code before name: C1's code, C1's name, then C3's name.
  ASSERT_EQ(placed.size(), 3u);
  const wxPoint p1 = Pixel(0.5f, 0.5f), p3 = Pixel(2.5f, 0.5f);
  EXPECT_EQ(placed[0].bottom, p1.y) << "code above";
  EXPECT_EQ(placed[1].top, p1.y) << "name below";
  const wxSize e = Measure(1, 1, " County 3 ");
  EXPECT_EQ(placed[2].top, p3.y - e.y / 2);
  // Half the width goes to each side in whole pixels, so a text 75 wide gives a rectangle 74 wide.
  EXPECT_EQ(placed[2].right - placed[2].left, 2 * (e.x / 2));
}

TEST_F(LabelPlacement, AnAnchorOffTheMapKeepsItsCodeLabelButNotItsName) {
  // The window ends at x = 5.4: C6 is partly on the map, its anchor is not.
  view->CenterX = 1.9f;
  doc->Units[county[6]].CodeLabelShown = doc->Units[county[6]].NameLabelShown = 1;
  Render();
  ASSERT_TRUE(doc->Units[county[6]].Flags & UNIT_DRAWN);
  ASSERT_GT(doc->Geometry[county[6]].LabelX, view->CenterX + view->HalfWidth);
  const std::vector<RectL> placed = Placed();
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_GT(placed[0].right, 600) << "the code label, off the window";
}

struct AbbreviationCase {
  int state;
  const char* text;  // empty: no label
};

TEST_F(LabelPlacement, StateNumbersShowTheirAbbreviationOnlyInRange) {
  view->Flags |= VF_LABEL_ABBREVIATIONS;
  doc->Units[county[1]].NameLabelShown = 1;
  // Gaps count as out of range too: 57 lies between 56 and 72, which both have an abbreviation,
  // and still gives no label.
  const AbbreviationCase cases[] = {{6, "CA"}, {56, "WY"}, {72, "PR"}, {57, ""}, {78, ""}, {0, ""}, {-3, ""}};
  for (const AbbreviationCase& c : cases) {
    SCOPED_TRACE(c.state);
    doc->Geometry[county[1]].StateCode = static_cast<int16_t>(c.state);
    Render();
    const std::vector<RectL> placed = Placed();
    if (!*c.text) {
      EXPECT_TRUE(placed.empty());
      continue;
    }
    ASSERT_EQ(placed.size(), 1u);
    // A placed rectangle does not record its text, so the width tells the abbreviation from the
    // county's name.
    EXPECT_EQ(placed[0].right - placed[0].left, 2 * (Measure(1, 1, std::string(" ") + c.text + " ").x / 2));
  }
  // A layer whose code does not end in 01 shows the name.
  doc->Units[town[1]].NameLabelShown = 1;
  doc->Geometry[town[1]].StateCode = 6;
  doc->Units[county[1]].NameLabelShown = 0;
  Render();
  ASSERT_EQ(Placed().size(), 1u);
  const wxSize x = Measure(2, 1, "X");
  // A label on a point layer is wider than its text by half an X on each side, in whole pixels: an
  // X 9 wide adds 8.
  EXPECT_EQ(Placed()[0].right - Placed()[0].left, Measure(2, 1, " Town 1 ").x + 2 * (x.x / 2));
}

TEST_F(LabelPlacement, AnItemIsLabelledOnlyOverItsDrawnUnits) {
  const int district = AddItem(LEVEL_DISTRICT, "D1", 1);
  const int west = AddItem(LEVEL_TERRITORY, "West", district);
  // C1 is the territory's only unit, so the territory's anchor is C1's own, (0.5, 0.5).
  MoveUnit(county[1], west);
  doc->Items[west].NameLabelShown = 1;
  Render();
  ASSERT_EQ(Placed().size(), 1u);
  const wxPoint anchor = Pixel(0.5f, 0.5f);
  EXPECT_EQ((Placed()[0].left + Placed()[0].right) / 2, anchor.x);
  // Another alignment layer: the anchor stays in sight, but no member of
  // the territory is drawn on that layer, so it shows no label.
  view->AlignmentLayer = 2;
  Render();
  // The anchor has not moved, which shows that the label is missing for want of a drawn member and
  // not for want of a place.
  EXPECT_FLOAT_EQ(doc->Items[west].Geometry.LabelX, 0.5f);
  EXPECT_TRUE(Placed().empty());
  view->AlignmentLayer = 1;
  // Zoomed away from C1, the territory keeps its anchor but shows no label.
  view->CenterX = 5.0f;
  view->Zoom = 3.0f;
  Render();
  EXPECT_FALSE(doc->Units[county[1]].Flags & UNIT_DRAWN);
  EXPECT_FLOAT_EQ(doc->Items[west].Geometry.LabelX, 0.5f);
  EXPECT_TRUE(Placed().empty());
}

TEST_F(LabelPlacement, FontsFromAFileAreClampedAndTheirRecordsKept) {
  doc->Units[county[1]].NameLabelShown = 1;
  LogFont& font = doc->Layers[1].LabelStyles[1].Font;
  struct Case {
    int32_t height;
    bool terminated;
  };
  // INT32_MIN has no positive counterpart in 32 bits, so turning it round by plain negation would
  // overflow. The last case fills the whole face name with letters, leaving no terminating zero to
  // stop a reader.
  for (const Case c : {Case{0, true}, Case{-1000000, true}, Case{INT32_MIN, true}, Case{-20, false}}) {
    SCOPED_TRACE(c.height);
    font = zw::MakeLogFont("No Such Face Anywhere", c.height);
    if (!c.terminated) std::memset(font.FaceName, 'A', sizeof font.FaceName);
    // Copied after the face name is overwritten, so the comparison below shows that drawing leaves
    // the record exactly as it was, odd values included.
    const LogFont before = font;
    Render();
    EXPECT_EQ(Placed().size(), 1u);
    EXPECT_EQ(std::memcmp(&before, &font, sizeof font), 0);
  }
}

TEST_F(LabelPlacement, NonFiniteAnchorsDrawNothing) {
  doc->Units[county[1]].CodeLabelShown = doc->Units[county[1]].NameLabelShown = 1;
  doc->Units[county[2]].NameLabelShown = 1;
  for (float bad : {NAN, INFINITY, -INFINITY}) {
    doc->Geometry[county[1]].LabelX = bad;
    Render();
    ASSERT_EQ(Placed().size(), 1u) << bad;
    // Index 0 shows that neither of C1's labels took a slot and that one bad anchor does not stop
    // the labels after it.
    EXPECT_EQ(PlacedAt(county[2]), 0);
  }
}

}  // namespace
