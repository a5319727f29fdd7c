// The Export Options dialog for real, over the map view: its options as it
// opens, answered with the pointer as a user answers it.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/timer.h>

#include <string>

#include "datasources/ExportOptionsDlg.h"
#include "platform/Text.h"
#include "platform/gui/ModalDialog.h"
#include "tests/support/MapOnScreenFixture.h"

namespace {

using zw::test::OpenDialog;

class ExportOptions : public zw::test::MapOnScreenTest {
 protected:
  void SetUp() override {
    MapOnScreenTest::SetUp();
    if (HasFatalFailure()) return;
    view->Flags |= VF_SHOW_UNASSIGNED;
    // A dialog left open would hold the test until its time runs out.
    watchdog.Bind(wxEVT_TIMER, [](wxTimerEvent&) {
      if (CExportOptionsDlg* open = OpenDialog<CExportOptionsDlg>()) {
        ADD_FAILURE() << "the Export Options dialog was not answered";
        open->EndModal(wxID_ABORT);
      }
    });
    watchdog.Start(15000);
  }
  void TearDown() override {
    SetModalDialogHook({});
    MapOnScreenTest::TearDown();
  }
  static bool Checked(wxDialog& dialog, int id) {
    auto* box = dynamic_cast<wxCheckBox*>(dialog.FindWindow(id));
    EXPECT_NE(box, nullptr) << id;
    return box && box->GetValue();
  }

  wxTimer watchdog;
};

TEST_F(ExportOptions, OpensWithItsDefaultsAndExportsWhatTheBoxesSay) {
  std::string title;
  bool header = false, entire = true, alignmentOnly = false;
  // The options as the dialog starts its modal loop.
  SetModalDialogHook([&](wxDialog& dialog) {
    title = zw::ToCp1252(dialog.GetTitle());
    header = Checked(dialog, 1259);
    entire = Checked(dialog, 1258);
    alignmentOnly = Checked(dialog, 1260);
    EXPECT_EQ(dialog.FindWindow(1167), nullptr) << "the empty data-field list is not there";
  });
  wxRect shown;
  input.WhenWindowOpens([&](const wxRect& window) {
    shown = window;
    Picture(window, "export-options");
    CExportOptionsDlg* dialog = OpenDialog<CExportOptionsDlg>();
    ClickButtonOf(dialog, 1259);  // no header record
    ClickButtonOf(dialog, wxID_OK);
  });
  const std::string path = WorkDir() + "plan.csv";
  ui.QueueFile(path, 1);
  CExportOptionsDlg dialog(*doc, *view);
  EXPECT_EQ(dialog.Run(), wxID_OK);
  EXPECT_TRUE(input.Answered());
  EXPECT_EQ(title, "Select Export Options");
  EXPECT_TRUE(header);
  EXPECT_FALSE(entire);
  EXPECT_TRUE(alignmentOnly);
  ExpectOverTheMap(shown);
  EXPECT_FALSE(dialog.IncludeHeader);
  const std::vector<uint8_t> bytes = zw::test::ReadBytes(path);
  const std::string text(bytes.begin(), bytes.end());
  EXPECT_EQ(text.substr(0, text.find('\n') + 1), "\"C1\",\"County 1\",\"Unassigned\"\r\n") << "no header record";
  EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(ExportOptions, AFailedExportKeepsTheDialogOpen) {
  const std::string path = WorkDir() + "missing/plan.csv";
  ui.QueueFile(path, 1);
  input.WhenWindowOpens([&](const wxRect&) {
    CExportOptionsDlg* dialog = OpenDialog<CExportOptionsDlg>();
    // Export fails (its message is answered by the script); Cancel then
    // closes the dialog that stayed open.
    ClickButtonOf(dialog, wxID_OK);
    ClickButtonOf(dialog, wxID_CANCEL);
  });
  CExportOptionsDlg dialog(*doc, *view);
  EXPECT_EQ(dialog.Run(), wxID_CANCEL);
  ASSERT_EQ(ui.Messages().size(), 1u);
  EXPECT_NE(ui.Messages()[0].text.find(path), std::string::npos) << ui.Messages()[0].text;
}

}  // namespace
