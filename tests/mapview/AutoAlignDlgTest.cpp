// The Auto Align Method dialog in a real window: how it opens, the label
// that ticks "Limit to", the distance check, and what OK and Cancel leave.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/generic/stattextg.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <cfloat>
#include <functional>
#include <string>

#include "mapview/AutoAlignDlg.h"
#include "platform/Text.h"
#include "platform/gui/ModalDialog.h"
#include "tests/support/JournalMapFixture.h"

namespace {

// Exercises the Auto Align command through its modal dialog and checks what it leaves in the view.
// A test passes RunCommand a function that works the controls; a hook catches the dialog and
// queues that function, and the command returns once the dialog has ended. Press and ClickLabel
// send events straight to the controls. The outcome is then read from AutoAlignLimit, where
// DBL_MAX means no limit, and from CurrentTool.
class AutoAlignDialog : public zw::test::JournalMapTest {
 protected:
  void SetUp() override {
    JournalMapTest::SetUp();
    LoadFresh();
    view->AlignmentLayer = 1;
    // Neither Query nor the region tool, so a tool left alone can be told from one that was
    // changed.
    view->SetTool(TOOL_ZOOM_IN);
  }
  void TearDown() override {
    // The hook outlives RunCommand but refers to its local flag, so it must be gone before another
    // dialog opens.
    SetModalDialogHook({});
    JournalMapTest::TearDown();
  }

  // Runs the command; `act` runs inside the dialog's modal loop and must
  // end it.
  void RunCommand(std::function<void(CAutoAlignDlg&)> act) {
    bool shown = false;
    SetModalDialogHook([&](wxDialog& dialog) {
      auto* dlg = dynamic_cast<CAutoAlignDlg*>(&dialog);
      ASSERT_NE(dlg, nullptr);
      shown = true;
      // Queued, so that EndModal is called with the modal loop running; `act` is copied because it
      // runs after the hook returns.
      dialog.CallAfter([dlg, act] { act(*dlg); });
    });
    view->OnAlignmentAutoAlign();
    EXPECT_TRUE(shown);
  }
  static void Press(CAutoAlignDlg& dlg, int id) {
    wxWindow* button = dlg.FindWindow(id);
    ASSERT_NE(button, nullptr);
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(button);
    // Handled before the call returns, so a caller can check the dialog's state on the next line.
    button->GetEventHandler()->ProcessEvent(event);
  }
  static void ClickLabel(CAutoAlignDlg& dlg, wxPoint at) {
    wxMouseEvent event(wxEVT_LEFT_DOWN);
    event.SetPosition(at);
    event.SetEventObject(dlg.LimitLabel());
    dlg.LimitLabel()->GetEventHandler()->ProcessEvent(event);
  }
};

TEST_F(AutoAlignDialog, OpensOnTheRegionWithoutALimitAndCancelLeavesNoLimitAndTheTool) {
  // A leftover limit: finding DBL_MAX afterwards proves that the command replaced it.
  view->AutoAlignLimit = 12;
  RunCommand([](CAutoAlignDlg& dlg) {
    EXPECT_EQ(dlg.GetTitle(), "Auto Align Method");
    EXPECT_TRUE(dlg.IsShown());
    EXPECT_TRUE(dlg.RegionButton()->GetValue());
    EXPECT_FALSE(dlg.AllButton()->GetValue());
    EXPECT_EQ(dlg.AllButton()->GetLabel(), "All unassigned map objects.");
    EXPECT_EQ(dlg.RegionButton()->GetLabel(), "Unassigned map objects within a polygon region.");
    EXPECT_EQ(dlg.LimitCheck()->GetLabel(), "Limit to");
    EXPECT_FALSE(dlg.LimitCheck()->GetValue());
    EXPECT_EQ(dlg.LimitEdit()->GetValue(), "1000");
    EXPECT_EQ(dlg.LimitLabel()->GetLabel(), "miles from assigned map objects");
    dlg.LimitCheck()->SetValue(true);
    dlg.LimitEdit()->SetValue("5");
    dlg.EndModal(wxID_CANCEL);
  });
  EXPECT_EQ(view->AutoAlignLimit, DBL_MAX);
  EXPECT_EQ(view->CurrentTool, static_cast<uint32_t>(TOOL_ZOOM_IN));
}

TEST_F(AutoAlignDialog, AClickInsideTheLabelTicksLimitToAndOkStartsTheRegionTool) {
  view->Flags |= VF_KILOMETERS;
  RunCommand([](CAutoAlignDlg& dlg) {
    EXPECT_EQ(dlg.LimitLabel()->GetLabel(), "km from assigned map objects");
    const wxSize size = dlg.LimitLabel()->GetSize();
    ClickLabel(dlg, wxPoint(size.x / 2, size.y / 2));
    EXPECT_TRUE(dlg.LimitCheck()->GetValue());
    // Four clicks give ticked, still ticked, cleared, ticked: x = 0 doesn't count, while (1, 1)
    // already does.
    ClickLabel(dlg, wxPoint(0, size.y / 2));  // on its edge, not inside
    EXPECT_TRUE(dlg.LimitCheck()->GetValue());
    ClickLabel(dlg, wxPoint(size.x / 2, size.y / 2));
    EXPECT_FALSE(dlg.LimitCheck()->GetValue());
    ClickLabel(dlg, wxPoint(1, 1));
    EXPECT_TRUE(dlg.LimitCheck()->GetValue());
    dlg.LimitEdit()->SetValue(" 25.5 ");
    Press(dlg, wxID_OK);
  });
  // The spaces are ignored, and the number is kept as typed, in kilometres here.
  EXPECT_EQ(view->AutoAlignLimit, 25.5);
  EXPECT_EQ(view->CurrentTool, static_cast<uint32_t>(TOOL_AUTO_ALIGN_REGION));
}

TEST_F(AutoAlignDialog, ALimitThatIsNotADistanceIsAskedForAgain) {
  for (const char* text : {"", "abc", "-3", "1e999", "nan", "inf", "12 miles"}) {
    SCOPED_TRACE(text);
    ui.Clear();
    bool stayed = false;
    RunCommand([&](CAutoAlignDlg& dlg) {
      dlg.LimitCheck()->SetValue(true);
      dlg.LimitEdit()->SetValue(text);
      Press(dlg, wxID_OK);
      // Read before EndModal, which would end the loop whether or not OK had been refused.
      stayed = dlg.IsModal();
      dlg.EndModal(wxID_CANCEL);
    });
    EXPECT_TRUE(stayed);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].text, "Please enter a distance of 0 or more.");
    EXPECT_EQ(view->AutoAlignLimit, DBL_MAX);
    EXPECT_EQ(view->CurrentTool, static_cast<uint32_t>(TOOL_ZOOM_IN));
  }
  // Zero is a distance: with it nothing is near enough.
  RunCommand([](CAutoAlignDlg& dlg) {
    dlg.LimitCheck()->SetValue(true);
    dlg.LimitEdit()->SetValue("0");
    Press(dlg, wxID_OK);
  });
  // Still the message from "12 miles", the last refused text; zero added none.
  EXPECT_TRUE(ui.Messages().size() == 1u);
  EXPECT_EQ(view->AutoAlignLimit, 0.0);
}

}  // namespace
