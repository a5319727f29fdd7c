// The real Password dialog, opened through the toolkit's services and
// typed into from inside its modal loop.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "platform/UiServices.h"
#include "platform/gui/DialogPlacement.h"
#include "platform/gui/ImageObject.h"
#include "platform/gui/ModalDialog.h"
#include "platform/gui/PasswordDlg.h"
#include "tests/shell/WindowCapture.h"
#include "tests/support/DialogButtons.h"
#include "tests/support/ScreenInput.h"
#include "tests/support/TestEnvironment.h"

namespace {

using zw::test::WaitFor;
constexpr auto Click = &zw::test::ClickButton;

class PasswordDialog : public testing::Test {
 protected:
  void SetUp() override {
    frame_ = new wxFrame(nullptr, wxID_ANY, "map", wxPoint(40, 40), wxSize(900, 700));
    map_ = new wxWindow(frame_, wxID_ANY, wxPoint(300, 100), wxSize(500, 400));
    frame_->Show();
    // The dialog's position is later compared with this window's screen rectangle, so the window
    // has to be on the screen before any dialog opens.
    ASSERT_TRUE(WaitFor([this] { return map_->IsShownOnScreen(); }));
    zw::SetDialogCentreWindow(map_);
  }
  void TearDown() override {
    // The hook and the centre window are set outside the fixture and would outlast it. Both are
    // cleared before the frame goes, because map_ is the frame's child and is deleted with it.
    SetModalDialogHook({});
    zw::SetDialogCentreWindow(nullptr);
    frame_->Destroy();
    zw::test::Settle();
  }
  // Opens the dialog through the services and runs `inside` once it shows.
  bool Ask(wxString& text, std::function<void(CPasswordDlg&)> inside) {
    // EnterPassword does not return while the dialog is modal, so the work has to be handed in
    // beforehand. CallAfter queues it as an event, which the modal loop then delivers; `inside`
    // must end the dialog itself by clicking a button. It is captured by value because the hook
    // stays set after Ask returns.
    SetModalDialogHook([inside](wxDialog& dialog) {
      auto* password = dynamic_cast<CPasswordDlg*>(&dialog);
      ASSERT_NE(password, nullptr);
      dialog.CallAfter([password, inside] {
        ASSERT_TRUE(WaitFor([password] { return password->IsShownOnScreen(); }));
        inside(*password);
      });
    });
    return services_.EnterPassword(text);
  }

  zw::WxUiServices services_;
  wxFrame* frame_ = nullptr;
  wxWindow* map_ = nullptr;
};

TEST_F(PasswordDialog, OpensMaskedOverTheMapAndTakesAtMostFifteenCharactersTyped) {
  wxString text;
  // A failed ASSERT in the hook leaves the lambda, not the test, so this flag shows that the
  // checks inside were reached.
  bool looked = false;
  const bool ok = Ask(text, [&](CPasswordDlg& dlg) {
    looked = true;
    EXPECT_EQ(dlg.GetTitle(), "Password");
    EXPECT_EQ(dlg.Prompt()->GetLabel(), "Enter a user password:");
    EXPECT_TRUE(dlg.MaskedEntry()->HasFlag(wxTE_PASSWORD));
    EXPECT_TRUE(dlg.MaskedEntry()->IsShown());
    EXPECT_FALSE(dlg.PlainEntry()->IsShown());
    EXPECT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == dlg.MaskedEntry(); })) << "the entry has the keys";
    auto* ok = dynamic_cast<wxButton*>(dlg.FindWindow(CPasswordDlg::ID_OK));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(dlg.GetDefaultItem(), ok);
    const wxRect over = map_->GetScreenRect(), shown = dlg.GetScreenRect();
    EXPECT_NEAR(shown.x + shown.width / 2, over.x + over.width / 2, 4) << "centred over the map";
    EXPECT_NEAR(shown.y + shown.height / 2, over.y + over.height / 2, 4);

    // One key at a time, as typed: the sixteenth and later are refused.
    for (char c : std::string("north-and-then-some")) dlg.MaskedEntry()->WriteText(wxString(c));
    // The loop types 19 characters; the first 15 end with the third hyphen, and the four of "some"
    // are dropped.
    EXPECT_EQ(dlg.MaskedEntry()->GetValue(), "north-and-then-");
    zw::EnsureImageHandlers();
    zw::test::CaptureWindow(&dlg).SaveFile(zw::test::ArtifactFolder() + "password-dialog.png", wxBITMAP_TYPE_PNG);
    Click(dlg, CPasswordDlg::ID_OK);
  });
  EXPECT_TRUE(looked);
  EXPECT_TRUE(ok);
  EXPECT_EQ(text, "north-and-then-");
}

TEST_F(PasswordDialog, OpensAgainWithTheTextAsTypedAndCancelKeepsIt) {
  // The text mixes plain letters with a two-byte and a three-byte UTF-8 sequence, so a narrowing
  // conversion on the way into the entry would show up in the comparison.
  wxString text = wxString::FromUTF8("Wr\xC3\xB6ng \xE4\xB8\xAD");
  const wxString typed = text;
  wxString shown;
  const bool ok = Ask(text, [&](CPasswordDlg& dlg) {
    shown = dlg.MaskedEntry()->GetValue();
    // The entry now differs from `text`, so finding `text` unchanged afterwards proves that Cancel
    // discarded the edit.
    dlg.MaskedEntry()->WriteText("x");
    Click(dlg, CPasswordDlg::ID_CANCEL);
  });
  EXPECT_EQ(shown, typed);
  EXPECT_FALSE(ok);
  EXPECT_EQ(text, typed);
}

}  // namespace
