// The Output Path dialog's OK: the folders of the path made from the
// outermost in, an empty path refused, a folder that cannot be made named.
#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/textctrl.h>

#include <fstream>

#include "mapview/PrintOutputPathDlg.h"
#include "tests/support/TestEnvironment.h"

namespace {

class PrintOutputPath : public zw::test::ProgramTest {};

TEST_F(PrintOutputPath, TwoNewNestedFoldersGetTheirSlashAndAreBothMade) {
  COutputPathDlg dialog(nullptr);
  const std::string path = WorkDir() + "outer/inner";
  ASSERT_TRUE(dialog.AcceptPath(path));
  EXPECT_EQ(dialog.Path, path + "/");
  EXPECT_TRUE(wxDirExists(WorkDir() + "outer"));
  EXPECT_TRUE(wxDirExists(path));
  EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(PrintOutputPath, AnEmptyPathIsRefusedNotTakenForTheRoot) {
  COutputPathDlg dialog(nullptr);
  const std::string before = dialog.Path;
  EXPECT_FALSE(dialog.AcceptPath(""));
  EXPECT_FALSE(dialog.AcceptPath("   "));
  EXPECT_EQ(dialog.Path, before);
  EXPECT_EQ(ui.Messages().size(), 2u);
}

TEST_F(PrintOutputPath, AFolderThatCannotBeMadeIsReportedWithItsPath) {
  // A file stands where the outer folder should be.
  std::ofstream(WorkDir() + "taken") << "x";
  COutputPathDlg dialog(nullptr);
  EXPECT_FALSE(dialog.AcceptPath(WorkDir() + "taken/maps/"));
  ASSERT_EQ(ui.Messages().size(), 1u);
  EXPECT_NE(ui.Messages()[0].text.find(WorkDir() + "taken/"), std::string::npos) << ui.Messages()[0].text;
}

TEST_F(PrintOutputPath, ItStartsAtTheFolderOfTheLastPicture) {
  COutputPathDlg dialog(nullptr);
  EXPECT_EQ(dialog.Path, ProgramDir());
}

}  // namespace
