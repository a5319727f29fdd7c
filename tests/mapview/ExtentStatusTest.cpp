// The extent read-out of the status bar after a drawing, and the
// great-circle distances it is made of.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "document/ZonewrightDoc.h"
#include "mapview/ZonewrightView.h"
#include "tests/support/JournalMapFixture.h"

namespace {

TEST(GreatCircle, MilesBetweenPoints) {
  struct Case {
    float lat1, lon1, lat2, lon2;
    double miles;
  };
  const double perDegree = 3963.0 * 0.01745329277777778;
  const Case cases[] = {
      {40, -100, 40, -100, 0.0},
      {0, 10, 1, 10, perDegree},        // a degree of latitude
      {1, 10, 0, 10, perDegree},        // either way round
      {0, -90, 0, 90, 180 * perDegree},  // half the equator, in two steps of 90
      {60, 0, 60, 1, 3963.0 * std::acos(std::cos(1.0471975) * std::cos(1.0471975) * std::cos(0.0174533) +
                                        std::sin(1.0471975) * std::sin(1.0471975))},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(CZonewrightView::GreatCircleMiles(c.lat1, c.lon1, c.lat2, c.lon2), c.miles, 0.05)
        << c.lat1 << "," << c.lon1 << " to " << c.lat2 << "," << c.lon2;
}

class ExtentStatus : public zw::test::JournalMapTest {
 protected:
  void SetUp() override {
    JournalMapTest::SetUp();
    ASSERT_TRUE(Load());
    ShowMap();
  }
};

TEST_F(ExtentStatus, EveryDrawingTellsTheSizeOfTheVisibleMap) {
  status.texts.clear();
  view->RedrawImmediately(nullptr, true);
  ASSERT_FALSE(status.texts.empty());
  // 600 by 300 pixels over a 7 by 3.5 degree map centred at (3, 0.5).
  const double w = view->HalfWidth * 2, h = view->HalfHeight * 2;
  char expected[200];
  std::snprintf(expected, sizeof expected, "Horizontal Distance = %.1f miles  :  Vertical Distance = %.1f miles",
                CZonewrightView::GreatCircleMiles(0.5f, static_cast<float>(3 - w / 2), 0.5f, static_cast<float>(3 + w / 2)),
                CZonewrightView::GreatCircleMiles(static_cast<float>(0.5 - h / 2), 3, static_cast<float>(0.5 + h / 2), 3));
  EXPECT_EQ(status.texts.back(), expected);
  view->Flags |= VF_KILOMETERS;
  view->UpdateViewExtentStatus();
  EXPECT_NE(status.texts.back().find("kilometers"), std::string::npos) << status.texts.back();
  // Nothing displayed: the read-out says so.
  for (int i = 0; i <= doc->ItemCount; ++i) doc->Items[i].Flags &= ~ITEM_DISPLAYED;
  view->RedrawImmediately(nullptr, true);
  EXPECT_EQ(status.texts.back(), "No map objects displayed in the view");
}

}  // namespace
