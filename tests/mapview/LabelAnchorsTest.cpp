// The anchors of hierarchy items that every drawing computes: a territory's
// at the area-weighted centre of its drawn alignment-layer units, a
// district's at the weighted centre of its territories.
#include <gtest/gtest.h>

#include <cstring>

#include "document/ZonewrightDoc.h"
#include "mapview/ZonewrightView.h"
#include "tests/support/JournalMapFixture.h"

namespace {

// Counties C1..C6 are unit squares side by side from x = 0, centres (i + 0.5, 0.5).
class LabelAnchors : public zw::test::JournalMapTest {
 protected:
  void SetUp() override {
    JournalMapTest::SetUp();
    ASSERT_TRUE(Load());
    ShowMap();
    district = AddItem(LEVEL_DISTRICT, "D1", 1);
    west = AddItem(LEVEL_TERRITORY, "West", district);
    east = AddItem(LEVEL_TERRITORY, "East", district);
    MoveUnit(Unit("C1"), west);
    MoveUnit(Unit("C2"), west);
    MoveUnit(Unit("C6"), east);
  }
  const UnitGeometry& Anchor(int item) const { return doc->Items[item].Geometry; }

  int district = 0, west = 0, east = 0;
};

TEST_F(LabelAnchors, ADrawingPlacesEveryItemAtTheWeightedCentreOfWhatWasDrawn) {
  view->RedrawImmediately(nullptr, true);
  EXPECT_FLOAT_EQ(Anchor(west).LabelX, 1.0f);
  EXPECT_FLOAT_EQ(Anchor(west).LabelY, 0.5f);
  EXPECT_FLOAT_EQ(Anchor(west).MinX, 0.0f);
  EXPECT_FLOAT_EQ(Anchor(west).MaxX, 2.0f);
  EXPECT_FLOAT_EQ(Anchor(east).LabelX, 5.5f);
  // The district weighs West's two squares against East's one.
  EXPECT_FLOAT_EQ(Anchor(district).LabelX, (2 * 1.0f + 5.5f) / 3);
  EXPECT_FLOAT_EQ(Anchor(district).MaxX, 6.0f);
}

TEST_F(LabelAnchors, UnitsNotDrawnDoNotCountAndAnAnchorWithoutDrawnUnitsStays) {
  view->RedrawImmediately(nullptr, true);
  // Only C1..C3 are on the map now.
  view->CenterX = 1.5f;
  view->Zoom = 2.0f;
  view->RedrawImmediately(nullptr, true);
  ASSERT_FALSE(doc->Units[Unit("C6")].Flags & UNIT_DRAWN);
  EXPECT_FLOAT_EQ(Anchor(east).LabelX, 5.5f) << "kept from the drawing before";
  EXPECT_FLOAT_EQ(Anchor(district).LabelX, 1.0f) << "East carries no drawn area now";
}

TEST_F(LabelAnchors, AHiddenDistrictGetsABoxButNoNewAnchor) {
  doc->Items[district].Flags &= ~ITEM_DISPLAYED;
  doc->Items[district].Geometry.LabelX = -7.0f;
  view->RedrawImmediately(nullptr, true);
  EXPECT_FLOAT_EQ(Anchor(district).LabelX, -7.0f);
  EXPECT_FLOAT_EQ(Anchor(district).MinX, 0.0f);
  EXPECT_FLOAT_EQ(Anchor(district).MaxX, 6.0f);
}

}  // namespace
