/*
 * Checks the level names that documents share through g_LevelNames: Reset brings back six default
 * names, templates and numbers, while creating and destroying documents leaves edited ones alone
 * and a new document takes them into its level styles.
 */
#include <gtest/gtest.h>

#include "document/LevelNames.h"
#include "document/ZonewrightDoc.h"
#include "tests/support/TestEnvironment.h"

namespace {

class LevelNames : public zw::test::ProgramTest {};

TEST_F(LevelNames, ResetInstallsTheDefaultNamesTemplatesAndNumbers) {
  CLevelNames names;
  // Each checked field first gets a value other than its default, since a Reset that did nothing
  // could otherwise pass.
  names.Concatenate = 1;
  for (int i = 0; i < 6; ++i) {
    names.Names[i] = "changed";
    names.Templates[i] = "changed ##";
    names.NextNumber[i] = 40;
  }
  names.Reset();
  const char* expected[6] = {"Deleted", "Account", "Map Object", "Territory", "District", "Region"};
  EXPECT_EQ(names.Concatenate, 0);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(names.Names[i], expected[i]);
    EXPECT_EQ(names.Templates[i], std::string(expected[i]) + " ###");
    EXPECT_EQ(names.NextNumber[i], 1);
  }
}

TEST_F(LevelNames, ANewDocumentKeepsTheNamesOfThePreviousOne) {
  g_LevelNames.Names[3] = "Patch";
  g_LevelNames.Templates[3] = "Patch ##";
  g_LevelNames.NextNumber[3] = 7;
  { CZonewrightDoc first; }
  CZonewrightDoc second;
  EXPECT_EQ(g_LevelNames.Names[3], "Patch");
  EXPECT_EQ(g_LevelNames.Templates[3], "Patch ##");
  EXPECT_EQ(g_LevelNames.NextNumber[3], 7);
  EXPECT_STREQ(second.LevelStyles[3].Name, "Patch");
}

}  // namespace
