/*
 * Pins how error texts are built and shown. Numbered tokens in a message are swapped for the names
 * in g_LevelNames and -P- for theApp.ProductName; ShowError then puts the result in a box whose
 * caption joins the product name and the error number. The tests change those globals, call the
 * formatting or showing method, and read the boxes that ui recorded, oldest first.
 */
#include <gtest/gtest.h>

#include <string>

#include "document/LevelNames.h"
#include "shell/ZonewrightApp.h"
#include "tests/support/TestEnvironment.h"

namespace {

class ErrorMessages : public zw::test::ProgramTest {};

TEST_F(ErrorMessages, TokensAreReplacedAsTheRulesSay) {
  struct Case {
    const char* territory;
    const char* district;
    const char* region;
    const char* product;
    const char* message;
    const char* shown;
  };
  // Inserted text is not scanned again: with the district "%s%d -P-", "-4-/-3-" becomes "%s%d
  // -P-/T". -P- is replaced once, so a second one stays, and near-tokens such as -2-, -6- or -3
  // without its closing dash are left as they are.
  const Case cases[] = {
      {"Territory", "District", "Region", "Zonewright", "-3- and -3- under one -4-",
       "Territory and Territory under one District"},
      {"Territory", "District", "Region", "Zonewright", "-5- > -4- > -3-", "Region > District > Territory"},
      {"100% -4- Zone", "District", "Region", "Zonewright", "The -3- count", "The 100% -4- Zone count"},
      {"T", "%s%d -P-", "R", "Zonewright", "-4-/-3-", "%s%d -P-/T"},
      {"T", "D", "R", "Zonewright", "-P- and -P-", "Zonewright and -P-"},
      {"T", "D", "R", "Ma-3-p", "-P- -3-", "Ma-3-p T"},
      {"T", "D", "R", "Zonewright", "-2- -6- - 3 - -3", "-2- -6- - 3 - -3"},
      {"", "D", "R", "Zonewright", "[-3-]", "[]"},
  };
  for (const Case& c : cases) {
    // The index is the digit in the token: Names[3] fills -3-.
    g_LevelNames.Names[3] = c.territory;
    g_LevelNames.Names[4] = c.district;
    g_LevelNames.Names[5] = c.region;
    theApp.ProductName = c.product;
    EXPECT_EQ(theApp.ReplaceMessageTokens(c.message), c.shown) << c.message;
  }
}

TEST_F(ErrorMessages, ShowErrorShowsTheMessageWithItsCaption) {
  theApp.ShowError(10005);
  theApp.ShowError(10069);
  ASSERT_EQ(ui.Messages().size(), 2u);
  EXPECT_EQ(ui.Messages()[0].text, "The Territory count must be greater than or equal to the District count.");
  EXPECT_EQ(ui.Messages()[0].caption, "Zonewright Error #10005");
  EXPECT_EQ(ui.Messages()[0].buttons, zw::MsgButtons::Ok);
  EXPECT_EQ(ui.Messages()[0].icon, zw::MsgIcon::Exclamation);
  EXPECT_EQ(ui.Messages()[1].text,
            "Zonewright has detected an incompatible document format.\nThe document cannot be opened.");
  EXPECT_EQ(ui.Messages()[1].caption, "Zonewright Error #10069");
}

TEST_F(ErrorMessages, AChangedLevelNameShowsInTheNextMessage) {
  EXPECT_EQ(theApp.FormatError(10019), "The District count must be greater than or equal to the Region count.");
  // The second call must see this, so names have to be read at each formatting, not kept from the
  // first.
  g_LevelNames.Names[4] = "Area";
  EXPECT_EQ(theApp.FormatError(10019), "The Area count must be greater than or equal to the Region count.");
}

TEST_F(ErrorMessages, AProductNameWithPercentSignsStaysInTheCaption) {
  theApp.ProductName = "Map %s %d";
  theApp.ShowError(10069);
  ASSERT_EQ(ui.Messages().size(), 1u);
  EXPECT_EQ(ui.Messages()[0].caption, "Map %s %d Error #10069");
  // The prefix is ten characters long, closing space included.
  EXPECT_EQ(ui.Messages()[0].text.substr(0, 10), "Map %s %d ");
}

TEST_F(ErrorMessages, OutOfMemoryIsAnErrorBoxWithTheProductName) {
  ShowOutOfMemory();
  ASSERT_EQ(ui.Messages().size(), 1u);
  EXPECT_EQ(ui.Messages()[0].caption, "Zonewright");
  EXPECT_EQ(ui.Messages()[0].icon, zw::MsgIcon::Error);
  EXPECT_FALSE(ui.Messages()[0].text.empty());
}

}  // namespace
