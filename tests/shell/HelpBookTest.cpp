// A help book that is not installed is reported, not silently ignored.
#include <gtest/gtest.h>

#include "shell/ZonewrightApp.h"
#include "tests/support/TestEnvironment.h"

namespace {

class HelpBook : public zw::test::ProgramTest {};

TEST_F(HelpBook, AMissingBookOrTutorialSaysWhichFileWasNotFound) {
  theApp.HelpFilePath = ProgramDir() + "Help/zonewright.htb";
  theApp.WinHelp();
  theApp.OnHelpTutorial();
  ASSERT_EQ(ui.Messages().size(), 2u);
  EXPECT_EQ(ui.Messages()[0].text, ProgramDir() + "Help/zonewright.htb was not found.");
  EXPECT_EQ(ui.Messages()[1].text, theApp.AppDir + "Tutorial/Tutorial.htb was not found.");
}

}  // namespace
