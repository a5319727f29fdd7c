// The Setup Hierarchy page and the Hierarchy Naming Template dialog in real
// windows: count rules and checks, level names, both button layouts, the
// previews and what Finish and Cancel leave in the level names.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/filefn.h>
#include <wx/frame.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <string>

#include "platform/File.h"

#include "document/LevelNames.h"
#include "platform/Text.h"
#include "shell/NamingTemplateDlg.h"
#include "shell/SetupHierarchyPage.h"
#include "shell/ZonewrightApp.h"
#include "tests/support/DialogButtons.h"
#include "tests/support/TestEnvironment.h"

namespace {

constexpr auto Click = &zw::test::ClickButton;

// SetValue on a radio button sends no event, so the dialog would not notice the choice; the event
// a user's click causes is built and sent by hand. The cast is unchecked, so id must belong to a
// radio button of this dialog.
void Choose(wxWindow& dialog, int id) {
  auto* radio = static_cast<wxRadioButton*>(dialog.FindWindow(id));
  radio->SetValue(true);
  wxCommandEvent event(wxEVT_RADIOBUTTON, id);
  event.SetEventObject(radio);
  radio->ProcessWindowEvent(event);
}

// As with the radio button, the event has to be sent by hand. SetInt carries the new state,
// because a handler that asks the event whether the box is checked reads it from there.
void Toggle(wxCheckBox* box) {
  box->SetValue(!box->GetValue());
  wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
  event.SetEventObject(box);
  event.SetInt(box->GetValue());
  box->ProcessWindowEvent(event);
}

// Types text into a box one key at a time (each one a change of the text).
void Type(wxTextCtrl* box, const std::string& text) {
  for (char c : text) box->AppendText(wxString(1, c));
}

// Each round handles the waiting events and then sleeps 10 ms, so the default gives the display
// about 30 ms to answer.
void Settle(int rounds = 3) {
  for (int i = 0; i < rounds; ++i) {
    wxTheApp->Yield(true);
    wxMilliSleep(10);
  }
}

// Copies what the window shows on the display, so it must be visible and in front first. The
// picture goes to the artifact folder for a person to look at; no test compares it.
void SaveScreenshot(wxWindow& window, const std::string& name) {
  window.Show();
  window.Raise();
  window.Update();
  Settle(30);  // the display catches up with the last changes
  const wxSize size = window.GetClientSize();
  wxBitmap shot(size);
  {
    // The inner block ends before the save, because a bitmap has to be released by its memory DC
    // before it is used elsewhere.
    wxMemoryDC memory(shot);
    wxClientDC client(&window);
    memory.Blit(0, 0, size.x, size.y, &client, 0, 0);
  }
  shot.SaveFile(zw::test::ArtifactFolder() + name, wxBITMAP_TYPE_PNG);
}

class SetupHierarchy : public zw::test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // The program's own dialog pictures, when they were built.
    const std::string built = std::string(ZW_BINARY_DIR) + "/dlgimage.bin";
    if (wxFileExists(built)) zw::File::Copy(built, ProgramDir() + "dlgimage.bin");
    theApp.InitFolders();
    frame = new wxFrame(nullptr, wxID_ANY, "host", wxDefaultPosition, wxSize(640, 480));
    frame->Show();
  }
  void TearDown() override {
    // The hook goes first: the one set by a test captures that test's local variables by
    // reference, and they are gone by now.
    SetModalDialogHook({});
    // Destroy only queues a top-level window for deletion. Settle lets events run, so the frame
    // can go before the base fixture is taken down.
    frame->Destroy();
    Settle();
    ProgramTest::TearDown();
  }
  // A page opened as File New opens it (alone) or as the wizard does.
  std::unique_ptr<CWizardHierarchyPage> OpenPage(bool wizard) {
    // This flag decides the button layout: false gives OK and Cancel, true gives Back, Finish and
    // Cancel. The page is shown without a modal loop, so the test keeps control and can work its
    // controls directly. The returned pointer owns the page and deletes it at the end of the test,
    // before TearDown destroys the parent frame.
    theApp.WizardRunning = wizard;
    auto page = std::make_unique<CWizardHierarchyPage>(frame, frame);
    page->OpenPage();
    page->Show();
    return page;
  }
  // Gives an empty text when there was no message, so a comparison fails with a readable result
  // where back() on an empty list would be undefined.
  std::string LastMessage() const { return ui.Messages().empty() ? std::string() : ui.Messages().back().text; }

  wxFrame* frame = nullptr;
};

// The counts are texts as typed into the boxes, which lets a case hold a number too long for any
// integer type.
struct CountCase {
  const char* territories;
  const char* districts;
  const char* regions;
  const char* message;  // null: accepted
};

class SetupHierarchyCounts : public SetupHierarchy, public testing::WithParamInterface<CountCase> {};

TEST_P(SetupHierarchyCounts, AreCheckedWhenThePageIsLeft) {
  const CountCase& c = GetParam();
  auto page = OpenPage(false);
  Choose(*page, CWizardHierarchyPage::ID_PREDEFINE);
  page->CountBox(0)->SetValue(c.territories);
  page->CountBox(1)->SetValue(c.districts);
  page->CountBox(2)->SetValue(c.regions);
  Click(*page, CWizardHierarchyPage::ID_NEXT);
  if (c.message) {
    // Exactly one message: the checks stop at the first rule that is broken, even if the input
    // breaks more of them.
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(LastMessage(), c.message);
    EXPECT_TRUE(page->IsShown()) << "the page stays open";
  } else {
    EXPECT_TRUE(ui.Messages().empty()) << LastMessage();
    EXPECT_FALSE(page->IsShown());
    // With OK the return code is the id of the selected radio button, not that of the button
    // clicked.
    EXPECT_EQ(page->GetReturnCode(), CWizardHierarchyPage::ID_PREDEFINE);
    EXPECT_EQ(page->TerritoryCount, ParseCount(c.territories));
    EXPECT_EQ(page->DistrictCount, ParseCount(c.districts));
    EXPECT_EQ(page->RegionCount, ParseCount(c.regions));
  }
}

// The limit is inclusive: 24997 + 1 + 1 = 24999 passes and 24997 + 2 + 1 = 25000 is refused. The
// last case repeats one number three times, so the order rules (territories >= districts >=
// regions) hold and the answer has to come from the check of the sum.
INSTANTIATE_TEST_SUITE_P(
    Cases, SetupHierarchyCounts,
    testing::Values(
        CountCase{"10", "3", "1", nullptr},
        CountCase{"3", "10", "0", "The Territory count must be greater than or equal to the District count."},
        CountCase{"10", "3", "5", "The District count must be greater than or equal to the Region count."},
        CountCase{"24997", "1", "1", nullptr},
        CountCase{"24997", "2", "1", "The Territory, District and Region counts together must not exceed 24999."},
        // Far beyond any count: no overflow makes the sum look small.
        CountCase{"99999999999999999999", "99999999999999999999", "99999999999999999999",
                  "The Territory, District and Region counts together must not exceed 24999."}));

TEST_F(SetupHierarchy, ClearingTheTerritoriesEmptiesAndDisablesTheLowerBoxes) {
  // An empty box and a typed 0 both count as no territories. Each round opens a new page, so
  // nothing is left over from the round before.
  for (const char* cleared : {"", "0"}) {
    auto page = OpenPage(false);
    Choose(*page, CWizardHierarchyPage::ID_PREDEFINE);
    EXPECT_TRUE(page->CountBox(0)->IsEnabled());
    EXPECT_FALSE(page->CountBox(1)->IsEnabled());
    // Unlike the radio button, a text box does send its change event on SetValue, so the page
    // reacts by itself. A box opens as soon as the one above it holds a count other than zero: 12
    // territories open the districts, but not yet the regions.
    page->CountBox(0)->SetValue("12");
    EXPECT_TRUE(page->CountBox(1)->IsEnabled());
    EXPECT_FALSE(page->CountBox(2)->IsEnabled());
    page->CountBox(1)->SetValue("4");
    EXPECT_TRUE(page->CountBox(2)->IsEnabled());
    page->CountBox(2)->SetValue("2");
    // The lower boxes hold 4 and 2 at this point, so the zeros checked below must have been
    // written by the page. The count members follow at once, without a click on OK.
    page->CountBox(0)->SetValue(cleared);
    EXPECT_EQ(page->CountBox(1)->GetValue(), "0");
    EXPECT_EQ(page->CountBox(2)->GetValue(), "0");
    EXPECT_FALSE(page->CountBox(1)->IsEnabled());
    EXPECT_FALSE(page->CountBox(2)->IsEnabled());
    EXPECT_EQ(page->DistrictCount, 0);
    EXPECT_EQ(page->RegionCount, 0);
  }
}

TEST_F(SetupHierarchy, AnEmptyDocumentZeroesWhateverWasTyped) {
  auto page = OpenPage(false);
  Choose(*page, CWizardHierarchyPage::ID_PREDEFINE);
  page->CountBox(0)->SetValue("9");
  page->CountBox(1)->SetValue("3");
  // Real counts were typed first, so the zeros that follow show the effect of this choice and not
  // just the state of a new page.
  Choose(*page, CWizardHierarchyPage::ID_EMPTY);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(page->CountBox(i)->GetValue(), "0");
    EXPECT_FALSE(page->CountBox(i)->IsEnabled());
  }
  EXPECT_FALSE(page->FindWindow(CWizardHierarchyPage::ID_ADVANCED)->IsEnabled());
  Click(*page, CWizardHierarchyPage::ID_NEXT);
  EXPECT_EQ(page->GetReturnCode(), CWizardHierarchyPage::ID_EMPTY);
  EXPECT_EQ(page->TerritoryCount + page->DistrictCount + page->RegionCount, 0);
}

TEST_F(SetupHierarchy, BackRenamesTheLevelsAtOnce) {
  auto page = OpenPage(true);
  EXPECT_EQ(page->NameBox(0)->GetValue(), "Territory");
  page->NameBox(0)->SetValue("Patch");
  page->NameBox(2)->SetValue("Area");
  Click(*page, CWizardHierarchyPage::ID_BACK);
  EXPECT_EQ(page->GetReturnCode(), CWizardHierarchyPage::ID_BACK);
  // Level names are indexed by level: boxes 0, 1 and 2 stand for levels 3, 4 and 5. The district
  // box was not touched, and its name has to survive the renaming of its neighbours.
  EXPECT_EQ(g_LevelNames.Names[3], "Patch");
  EXPECT_EQ(g_LevelNames.Names[4], "District");
  EXPECT_EQ(g_LevelNames.Names[5], "Area");
  // The new names are in the messages from now on.
  EXPECT_EQ(theApp.FormatError(10005), "The Patch count must be greater than or equal to the District count.");
}

TEST_F(SetupHierarchy, AloneItOffersOkAndCancelWithCancelInBacksPlace) {
  auto page = OpenPage(false);
  // Both layouts keep the same controls and hide the ones they don't use. FindWindow finds hidden
  // children too, so the tests ask IsShown rather than whether a control exists.
  auto* next = page->FindWindow(CWizardHierarchyPage::ID_NEXT);
  auto* cancel = page->FindWindow(CWizardHierarchyPage::ID_CANCEL);
  EXPECT_TRUE(next->IsShown());
  EXPECT_EQ(next->GetLabel(), "OK");
  EXPECT_TRUE(cancel->IsShown());
  EXPECT_FALSE(page->FindWindow(CWizardHierarchyPage::ID_BACK)->IsShown());
  EXPECT_FALSE(page->FindWindow(CWizardHierarchyPage::ID_FINISH)->IsShown());
  EXPECT_LT(cancel->GetPosition().x, next->GetPosition().x);
  EXPECT_EQ(cancel->GetPosition().y, next->GetPosition().y);
  EXPECT_FALSE(page->FindWindow(CWizardHierarchyPage::ID_TITLE_POS)->IsShown());
  EXPECT_FALSE(page->FindWindow(CWizardHierarchyPage::ID_PICTURE_FRAME)->IsShown());
  SaveScreenshot(*page, "setup-hierarchy-alone.png");
}

TEST_F(SetupHierarchy, WithTheWizardFinishReplacesNext) {
  auto page = OpenPage(true);
  auto* back = page->FindWindow(CWizardHierarchyPage::ID_BACK);
  auto* finish = page->FindWindow(CWizardHierarchyPage::ID_FINISH);
  auto* cancel = page->FindWindow(CWizardHierarchyPage::ID_CANCEL);
  EXPECT_FALSE(page->FindWindow(CWizardHierarchyPage::ID_NEXT)->IsShown());
  EXPECT_TRUE(back->IsShown());
  EXPECT_TRUE(finish->IsShown());
  EXPECT_LT(back->GetPosition().x, finish->GetPosition().x);
  EXPECT_LT(finish->GetPosition().x, cancel->GetPosition().x);
  Choose(*page, CWizardHierarchyPage::ID_PREDEFINE);
  page->CountBox(0)->SetValue("10");
  page->CountBox(1)->SetValue("3");
  page->CountBox(2)->SetValue("1");
  SaveScreenshot(*page, "setup-hierarchy-wizard.png");
  Click(*page, finish->GetId());
  // Finish returns the id of the selected radio button plus 4, while OK on the page alone returns
  // the bare id. A caller can tell from one number both the choice and the way the page was left.
  EXPECT_EQ(page->GetReturnCode(), CWizardHierarchyPage::ID_PREDEFINE + 4);
}

TEST_F(SetupHierarchy, ShownAgainItKeepsItsChoices) {
  auto page = OpenPage(true);
  Choose(*page, CWizardHierarchyPage::ID_PREDEFINE);
  page->CountBox(0)->SetValue("6");
  page->CountBox(1)->SetValue("2");
  Click(*page, CWizardHierarchyPage::ID_BACK);
  // The same object is opened a second time, as when the user returns to it in the wizard, and
  // this must not bring the defaults back.
  page->OpenPage();
  EXPECT_TRUE(page->PredefineRadio()->GetValue());
  EXPECT_EQ(page->CountBox(0)->GetValue(), "6");
  EXPECT_EQ(page->CountBox(1)->GetValue(), "2");
  EXPECT_TRUE(page->CountBox(1)->IsEnabled());
  // Nothing was typed into the region box; it is open because the district count above it is 2.
  EXPECT_TRUE(page->CountBox(2)->IsEnabled());
}

TEST_F(SetupHierarchy, AdvancedOptionsRunsTheNamingDialogModally) {
  auto page = OpenPage(false);
  Choose(*page, CWizardHierarchyPage::ID_PREDEFINE);
  bool shown = false;
  SetModalDialogHook([&](wxDialog& dialog) {
    auto* naming = dynamic_cast<CHierarchyNamingDlg*>(&dialog);
    ASSERT_NE(naming, nullptr);
    shown = true;
    // CallAfter only queues the input. It runs when events are next handled, so the mask is typed
    // and Finish clicked after the hook has returned, not in the middle of opening the dialog.
    dialog.CallAfter([naming] {
      naming->MaskBox(0)->SetValue("Patch ##");
      Click(*naming, CHierarchyNamingDlg::ID_FINISH);
    });
  });
  Click(*page, CWizardHierarchyPage::ID_ADVANCED);
  // A failed ASSERT inside the hook leaves just the lambda, so this flag is what tells the test
  // that the right dialog came up.
  EXPECT_TRUE(shown);
  EXPECT_EQ(g_LevelNames.Templates[3], "Patch ##");
  EXPECT_TRUE(page->IsShown()) << "the page itself stays open";
}

// --- the naming template dialog --------------------------------------------------

struct PreviewCase {
  const char* masks[3];  // territory, district, region
  int32_t values[3];
  bool concatenate;
  const char* expected[3];
};

class NamingPreviews : public SetupHierarchy, public testing::WithParamInterface<PreviewCase> {};

TEST_P(NamingPreviews, ShowTheNextNames) {
  const PreviewCase& c = GetParam();
  for (int i = 0; i < 3; ++i) {
    // The settings go in before the dialog is opened, because the first previews are made from
    // them without any further input.
    g_LevelNames.Templates[3 + i] = c.masks[i];
    g_LevelNames.NextNumber[3 + i] = c.values[i];
  }
  g_LevelNames.Concatenate = c.concatenate;
  CHierarchyNamingDlg dialog(frame, frame);
  dialog.OpenDialog();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(dialog.Preview[i], c.expected[i]) << "level " << 3 + i;
    EXPECT_EQ(dialog.PreviewText(i)->GetLabel(), wxString::Format("Next Label = \"%s\"", c.expected[i]));
  }
}

// The run of '#' sets the least number of digits: 7 in "##" becomes 07, while 1234 in "##" keeps
// all four. Text after the run is dropped, so "Unit ##-East" gives "Unit 07". With the option on,
// the digits of the upper levels come first, each in its own mask's width: region 1 as "1",
// district 2 as "02" and territory 5 as "005" make 102005. A mask without '#' loses its text as
// well: region 2 and district 4 leave "204".
INSTANTIATE_TEST_SUITE_P(
    Cases, NamingPreviews,
    testing::Values(
        PreviewCase{{"Territory ###", "District ###", "Region ###"}, {1, 1, 1}, false,
                    {"Territory 001", "District 001", "Region 001"}},
        PreviewCase{{"Territory ###", "District ##", "Region #"}, {5, 2, 1}, true,
                    {"Territory 102005", "District 102", "Region 1"}},
        PreviewCase{{"Unit ##-East", "D##", "R##"}, {7, 1, 1}, false, {"Unit 07", "D01", "R01"}},
        PreviewCase{{"T##", "D##", "R##"}, {1234, 1, 1}, false, {"T1234", "D01", "R01"}},
        // No '#': only the digits of the levels above (none with the option off).
        PreviewCase{{"Patch", "D##", "R#"}, {3, 4, 2}, true, {"204", "D204", "R2"}},
        PreviewCase{{"Patch", "D##", "R#"}, {3, 4, 2}, false, {"", "D04", "R2"}}));

TEST_F(SetupHierarchy, TypingAMaskUpdatesItsPreviewAndCancelKeepsIt) {
  g_LevelNames.Templates[3] = "";
  CHierarchyNamingDlg dialog(frame, frame);
  dialog.OpenDialog();
  dialog.Show();
  // After each key: the stored mask and the preview.
  const char* previews[] = {"", "", "T 1", "T 01"};
  // The first two keys give a mask without '#', hence the empty previews. The third shows the next
  // number, 1, in one digit, and the fourth pads it to 01.
  const std::string typed = "T ##";
  for (size_t i = 0; i < typed.size(); ++i) {
    Type(dialog.MaskBox(0), std::string(1, typed[i]));
    EXPECT_EQ(g_LevelNames.Templates[3], typed.substr(0, i + 1));
    EXPECT_EQ(dialog.Preview[0], previews[i]) << i;
  }
  // A mask is stored with every key, so Cancel has nothing to hold back.
  Click(dialog, CHierarchyNamingDlg::ID_CANCEL);
  EXPECT_EQ(g_LevelNames.Templates[3], "T ##");
  EXPECT_EQ(g_LevelNames.Concatenate, 0);
}

TEST_F(SetupHierarchy, TheOptionChangesThePreviewsAtOnceButNamesOnlyAfterFinish) {
  CHierarchyNamingDlg dialog(frame, frame);
  dialog.OpenDialog();
  dialog.Show();
  EXPECT_EQ(dialog.Preview[0], "Territory 001");
  // The dialog keeps the option to itself until Finish and makes its previews from that state,
  // which is why they change while the stored flag stays 0. With three digits per level the
  // territory becomes region 001, district 001 and territory 001 in a row.
  Toggle(dialog.ConcatenateBox());
  EXPECT_EQ(dialog.Preview[0], "Territory 001001001");
  EXPECT_EQ(dialog.Preview[1], "District 001001");
  EXPECT_EQ(dialog.Preview[2], "Region 001");
  EXPECT_EQ(g_LevelNames.Concatenate, 0);
  SaveScreenshot(dialog, "naming-template.png");
  Click(dialog, CHierarchyNamingDlg::ID_FINISH);
  EXPECT_EQ(dialog.GetReturnCode(), CHierarchyNamingDlg::ID_FINISH);
  EXPECT_EQ(g_LevelNames.Concatenate, 1);
}

TEST_F(SetupHierarchy, AStartingValueThatIsNoIntegerIsRefused) {
  g_LevelNames.NextNumber[4] = 8;
  CHierarchyNamingDlg dialog(frame, frame);
  dialog.OpenDialog();
  dialog.Show();
  // One case each for no digits, a letter after the digits, and a well-formed number too large for
  // 32 bits.
  for (const char* bad : {"", "12x", "99999999999"}) {
    dialog.StartBox(1)->SetValue(bad);
    EXPECT_EQ(g_LevelNames.NextNumber[4], 8) << bad;  // the stored value stays
    // Emptied in each round, so that the count of one below belongs to this value alone.
    ui.Clear();
    Click(dialog, CHierarchyNamingDlg::ID_FINISH);
    EXPECT_EQ(ui.Messages().size(), 1u) << bad;
    EXPECT_TRUE(dialog.IsShown()) << bad;
  }
  // Spaces around the number are accepted. A valid value is stored as soon as it is typed, before
  // Finish, so 42 replaces the 8 that the refused texts left in place.
  dialog.StartBox(1)->SetValue(" 42 ");
  EXPECT_EQ(g_LevelNames.NextNumber[4], 42);
  Click(dialog, CHierarchyNamingDlg::ID_FINISH);
  EXPECT_FALSE(dialog.IsShown());
  EXPECT_EQ(g_LevelNames.NextNumber[4], 42);
}

TEST_F(SetupHierarchy, TheUnusedWizardControlsAreHidden) {
  CHierarchyNamingDlg dialog(frame, frame);
  dialog.OpenDialog();
  // FindWindow's result is used unchecked, so these controls have to exist in the dialog even
  // though they are hidden.
  for (int id : {CHierarchyNamingDlg::ID_BACK, CHierarchyNamingDlg::ID_NEXT, CHierarchyNamingDlg::ID_CITY_NAMES,
                 CHierarchyNamingDlg::ID_PICTURE_FRAME})
    EXPECT_FALSE(dialog.FindWindow(id)->IsShown()) << id;
  EXPECT_TRUE(dialog.FindWindow(CHierarchyNamingDlg::ID_FINISH)->IsShown());
}

}  // namespace
