/*
 * Checks the progress functions through the fixture's status object, which records the texts, the
 * bar positions and how often a bar was created and destroyed. BeginProgress starts a bar with a
 * total, StepProgress turns a step into a position from 0 to 1000, and EndProgress closes the bar.
 * While one is active a further begin is refused, so a test that begins a bar must also end it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resources/StatusTexts.h"
#include "tests/support/TestEnvironment.h"

namespace {

class Progress : public zw::test::ProgramTest {};

TEST_F(Progress, ANestedBeginGetsFalseAndChangesNothing) {
  ASSERT_TRUE(BeginProgress("Loading Cartography:", 4));
  EXPECT_EQ(status.created, 1);
  EXPECT_TRUE(status.barExists);
  EXPECT_EQ(status.texts, std::vector<std::string>{"Loading Cartography:"});
  EXPECT_EQ(status.positions, std::vector<int>{0});
  // Step 1 of 4 is 1 * 1000 / 4 = 250, the position the refused calls below must leave as the last
  // one.
  StepProgress(1);

  EXPECT_FALSE(BeginProgress("Inner", 1000));
  EXPECT_FALSE(BeginProgress(358u, 10));
  EXPECT_EQ(status.created, 1);
  EXPECT_EQ(status.texts.size(), 1u) << "the inner text is not shown";
  EXPECT_EQ(CurrentProgress().total, 4) << "the outer total stays";
  EXPECT_EQ(status.positions.back(), 250) << "the bar did not move";

  StepProgress(2);
  EXPECT_EQ(status.positions.back(), 500);
  EndProgress();
  EXPECT_FALSE(status.barExists);
  EXPECT_EQ(status.destroyed, 1);
  EXPECT_FALSE(CurrentProgress().active);
  EXPECT_EQ(status.texts.back(), "Loading Cartography:") << "the text stays after the end";

  EXPECT_TRUE(BeginProgress(358u, 2)) << "a new bar may start";
  EXPECT_EQ(status.texts.back(), "Initializing Cartography Memory");
  EndProgress();
}

TEST_F(Progress, StepPositions) {
  struct Case {
    int total, step, position;
  };
  // Fractions are cut off, so 2 of 3 gives 2000 / 3 = 666. A total of zero or less gives 0 and is
  // not divided by.
  const Case cases[] = {
      {3, 3, 1000}, {3, 1, 333}, {3, 2, 666}, {7, 1, 142}, {1000, 7, 7},
      {10, 20, 1000},  // the control keeps the position in range
      {10, -1, 0},     {0, 0, 0},   {0, 5, 0}, {-4, 2, 0},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(BeginProgress("x", c.total));
    StepProgress(c.step);
    EXPECT_EQ(status.positions.back(), c.position) << c.step << " of " << c.total;
    EXPECT_EQ(CurrentProgress().position, c.position);
    EndProgress();
  }
}

TEST_F(Progress, OnlyAMoveOfTheBarReachesTheStatusBar) {
  // A loop over half a million units steps once per unit.
  ASSERT_TRUE(BeginProgress("x", 500000));
  // 500 steps share a position: 1 to 499 stay at 0 and send nothing, 500 gives 1.
  for (int i = 1; i <= 500000; ++i) StepProgress(i);
  EXPECT_EQ(status.positions.size(), 1001u) << "the start and each of the thousand positions once";
  EXPECT_EQ(status.positions.back(), 1000);
  EndProgress();
}

TEST_F(Progress, StepAndEndWithoutABarDoNothing) {
  StepProgress(5);
  EndProgress();
  EXPECT_TRUE(status.positions.empty());
  EXPECT_EQ(status.destroyed, 0);
}

TEST_F(Progress, StatusTextByTextAndById) {
  SetStatusText("Ready");
  SetStatusText(358u);
  EXPECT_EQ(status.texts, (std::vector<std::string>{"Ready", "Initializing Cartography Memory"}));
}

}  // namespace
