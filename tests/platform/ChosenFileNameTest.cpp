// What happens to a name chosen in a file dialog before it is used.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/UiServices.h"
#include "platform/gui/SmartFileDlg.h"
#include "tests/support/TestEnvironment.h"

namespace {

TEST(ChosenFileName, ANameTheDocumentsCannotStoreIsRefusedWithAMessage) {
  zw::ScopedScriptedUi ui;
  const wxString cyrillic = wxString::FromUTF8("/tmp/\xD0\xBA\xD0\xB0\xD1\x80\xD1\x82\xD0\xB0.bmp");
  EXPECT_FALSE(AcceptChosenFileName(cyrillic, "/tmp/?????.bmp", true, true, "Save As"));
  ASSERT_EQ(ui.Messages().size(), 1u);
  EXPECT_NE(ui.Messages()[0].text.find("Windows-1252"), std::string::npos);
  EXPECT_EQ(ui.Messages()[0].caption, "Save As");
  // Accented Western letters are stored: no message.
  ui.Clear();
  EXPECT_TRUE(AcceptChosenFileName(wxString::FromUTF8("/tmp/Z\xC3\xBCrich.bmp"), "/tmp/Z\xFCrich.bmp", true, true, ""));
  EXPECT_TRUE(ui.Messages().empty());
}

TEST(ChosenFileName, AnExistingFileIsSavedOverOnlyWhenTheUserSaysYes) {
  const zw::test::TempDir folder;
  const std::string path = folder.File("map.pcx");
  std::ofstream(path) << "kept";
  zw::ScopedScriptedUi ui;
  ui.QueueAnswer(zw::ID_MSG_NO);
  EXPECT_FALSE(AcceptChosenFileName(path, path, true, true, ""));
  ui.QueueAnswer(zw::ID_MSG_YES);
  EXPECT_TRUE(AcceptChosenFileName(path, path, true, true, ""));
  ASSERT_EQ(ui.Messages().size(), 2u);
  EXPECT_EQ(ui.Messages()[0].buttons, zw::MsgButtons::YesNo);
  // Opened, or saved without the question asked for, or a new name: no question.
  EXPECT_TRUE(AcceptChosenFileName(path, path, false, true, ""));
  EXPECT_TRUE(AcceptChosenFileName(path, path, true, false, ""));
  EXPECT_TRUE(AcceptChosenFileName(folder.File("new.pcx"), folder.File("new.pcx"), true, true, ""));
  EXPECT_EQ(ui.Messages().size(), 2u);
}

}  // namespace
