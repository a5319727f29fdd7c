/*
 * Writes values through the profile functions and reads them back, in part after the settings file
 * has been reopened, so that the answers come from disk and not from memory. Each value is
 * addressed by a section and a name, and each read carries the default to give when that pair is
 * absent. The tests pick defaults that differ from the stored value, so a lost value shows up as a
 * failure.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/File.h"
#include "platform/Settings.h"
#include "tests/support/TestEnvironment.h"

namespace {

class Settings : public zw::test::ProgramTest {};

TEST_F(Settings, StringsComeBackAsWrittenAfterReopening) {
  const std::string values[] = {
      "/home/user/Maps/East Coast.atr",
      "/tmp/$HOME/100%/${PATH}.atr",  // nothing is expanded
      "  leading and trailing blanks  ",
      "semi;colon # hash = equals \"quotes\"",
      "Caf\xE9 \x80 M\xFCller",  // Windows-1252 bytes
      "",
  };
  int i = 0;
  for (const std::string& v : values) zw::WriteProfileString("Corvane Edition", "Value" + std::to_string(i++), v);
  const std::string path = zw::SettingsFilePath();
  zw::UseSettingsFile(path);  // drops the cached object; the next read reopens the file
  // The counter starts again so that the names Value0 to Value5 meet the same strings as in the
  // writing loop.
  i = 0;
  for (const std::string& v : values)
    EXPECT_EQ(zw::GetProfileString("Corvane Edition", "Value" + std::to_string(i++), "missing"), v);
}

TEST_F(Settings, IntegersAndDefaults) {
  EXPECT_EQ(zw::GetSetting("WizardStart", 7), 7);
  // A stored zero must be told apart from an absent value: the read after reopening still offers 7
  // and has to give 0.
  zw::WriteSetting("WizardStart", 0);
  zw::WriteSetting("Negative", -12345);
  zw::UseSettingsFile(zw::SettingsFilePath());
  EXPECT_EQ(zw::GetSetting("WizardStart", 7), 0);
  EXPECT_EQ(zw::GetSetting("Negative", 0), -12345);
  EXPECT_EQ(zw::GetProfileString("Corvane Edition", "Missing", "dflt"), "dflt");
}

TEST_F(Settings, SectionsAreSeparateAndDeletedValuesGiveTheDefault) {
  zw::WriteProfileInt("Corvane Edition", "Shared", 1);
  zw::WriteProfileInt("Other Section", "Shared", 2);
  EXPECT_EQ(zw::GetProfileInt("Corvane Edition", "Shared", 0), 1);
  EXPECT_EQ(zw::GetProfileInt("Other Section", "Shared", 0), 2);
  // Deletion goes by section and name together: the first section falls back to the new default 9,
  // the other one keeps its 2.
  zw::DeleteProfileValue("Corvane Edition", "Shared");
  EXPECT_EQ(zw::GetProfileInt("Corvane Edition", "Shared", 9), 9);
  EXPECT_EQ(zw::GetProfileInt("Other Section", "Shared", 0), 2);
}

TEST_F(Settings, EveryTestWritesItsOwnFile) {
  zw::WriteSetting("Marker", 5);
  EXPECT_EQ(zw::FolderOf(zw::SettingsFilePath()), UserDir());
  EXPECT_GT(zw::File::SizeOf(zw::SettingsFilePath()), 0u);
}

}  // namespace
