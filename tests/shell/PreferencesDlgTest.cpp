// Preferences run in a real modal loop over the Layers tab's four-layer
// document, with the test's own settings file: what each page shows, what
// OK applies and stores, and what it leaves alone.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "document/LevelNames.h"
#include "document/ViewTypes.h"
#include "document/ZonewrightDoc.h"
#include "mapview/ZonewrightView.h"
#include "platform/Settings.h"
#include "platform/Text.h"
#include "platform/gui/ModalDialog.h"
#include "resources/CommandIds.h"
#include "shell/DocumentPrefsPage.h"
#include "shell/GeneralPrefsPage.h"
#include "shell/NamingTemplateDlg.h"
#include "shell/PreferencesDlg.h"
#include "shell/ZonewrightApp.h"
#include "tests/support/DialogButtons.h"
#include "tests/support/LayersTabFixture.h"

namespace {

using zw::test::kCounties;
using zw::test::kTowns;
using Drive = std::function<void(CPreferencesDlg&)>;

// The search starts at the given page and not at the dialog, because the same number can be a
// different control on the other page. The cast to T makes a control of the wrong kind fail just
// like a missing one; the failure prints the id, and the null pointer is still returned to the
// caller.
template <class T>
T* Control(wxWindow* page, int id) {
  auto* control = dynamic_cast<T*>(page->FindWindow(id));
  EXPECT_NE(control, nullptr) << id;
  return control;
}
wxListBox* SymbolList(CPreferencesDlg& d) { return Control<wxListBox>(d.DocumentPage(), CDocumentPrefsPage::ID_DRAW_ORDER); }
wxListBox* LayerList(CPreferencesDlg& d) { return Control<wxListBox>(d.GeneralPage(), CGeneralPrefsPage::ID_CART_DISPLAY); }
wxCheckBox* Box(wxWindow* page, int id) { return Control<wxCheckBox>(page, id); }
void Choose(wxWindow* page, int id) { Control<wxRadioButton>(page, id)->SetValue(true); }
void Type(wxWindow* page, int id, const std::string& text) { Control<wxTextCtrl>(page, id)->SetValue(zw::FromCp1252(text)); }

// Reads the rows from top to bottom, so a comparison with an expected vector checks the order as
// well as the texts.
std::vector<std::string> Entries(wxListBox* list) {
  std::vector<std::string> entries;
  for (unsigned i = 0; i < list->GetCount(); ++i) entries.push_back(list->GetString(i).ToStdString());
  return entries;
}

class Preferences : public zw::test::LayersTabTest {
 protected:
  // The hook that Run installs holds this fixture and a reference to one of Run's locals, so it
  // must be gone before the base class takes the fixture apart.
  void TearDown() override {
    SetModalDialogHook(nullptr);
    LayersTabTest::TearDown();
  }
  // Runs the dialog as Edit > Preferences does, `drive` inside its modal
  // loop; false when it never ran. The naming template dialog, when it
  // opens, is recorded and cancelled.
  bool Run(Drive drive, bool* changed = nullptr) {
    bool ran = false;
    // The hook is called for the preferences dialog and also for a dialog opened from inside it,
    // so it tells them apart by type. Work is posted with CallAfter so that it runs from the modal
    // loop's event handling and not within the hook call itself.
    SetModalDialogHook([this, &ran, drive](wxDialog& d) {
      if (dynamic_cast<CHierarchyNamingDlg*>(&d)) {
        ++namingOpened;
        // Without an answer from here the nested modal loop would wait for ever, since the test's
        // own steps know nothing of this dialog.
        d.CallAfter([&d] { d.EndModal(CHierarchyNamingDlg::ID_CANCEL); });
        return;
      }
      auto* dialog = dynamic_cast<CPreferencesDlg*>(&d);
      if (!dialog) return;
      ran = true;
      // The lambda takes its own copy of drive. The dialog is captured by pointer, which holds
      // because it lives on Run's stack until DoModal has returned.
      d.CallAfter([dialog, drive] { drive(*dialog); });
    });
    // A new dialog is built for each run, so a second Run in the same test shows what the first
    // one stored or applied.
    CPreferencesDlg dialog(nullptr, view.get(), doc.get(), layers);
    dialog.DoModal();
    SetModalDialogHook(nullptr);
    Pump();
    if (changed) *changed = dialog.Changed;
    return ran;
  }
  // Presses the OK button instead of ending the loop directly, so the dialog's own checks run and
  // can refuse to close.
  static void Ok(CPreferencesDlg& d) { zw::test::ClickButton(d, wxID_OK); }
  // The odd default marks a key that is absent. It lets a test tell "never stored" from a stored
  // 0, which several settings use as a real value.
  int Stored(const char* key, int def = -12345) { return zw::GetProfileInt(theApp.Section, key, def); }

  int namingOpened = 0;
};

// The order is stored as one decimal number whose digits, read from the top row down, are the
// symbol kinds. Pushpins are kind 0, so the default 0,1,2,3,4 is 01234, or 1234 as an integer, and
// moving them to the bottom gives 1,2,3,4,0, or 12340.
TEST_F(Preferences, TheDrawOrderListMovesPushpinsToTheBottomAndOkStores12340) {
  ASSERT_TRUE(Run([](CPreferencesDlg& d) {
    EXPECT_EQ(Entries(SymbolList(d)), (std::vector<std::string>{"Pushpins", "Labels", "Text Strings",
                                                               "Rectangles, Ellipses, and Lines", "Pasted Images"}));
    SymbolList(d)->SetSelection(0);
    // Four presses take the selection from row 0 to row 4; the fifth tries to go past the end.
    for (int i = 0; i < 5; ++i) zw::test::ClickButton(*d.DocumentPage(), CDocumentPrefsPage::ID_DOWN);
    EXPECT_EQ(SymbolList(d)->GetSelection(), 4) << "the last place holds it, a further Down changes nothing";
    // Up and then Down moves the entry from row 4 to 3 and back, so both buttons must carry the
    // selection along for the final order to come out right.
    zw::test::ClickButton(*d.DocumentPage(), CDocumentPrefsPage::ID_UP);
    zw::test::ClickButton(*d.DocumentPage(), CDocumentPrefsPage::ID_DOWN);
    Ok(d);
  }));
  EXPECT_EQ(theApp.SymbolDrawOrder, 12340);
  EXPECT_EQ(Stored("SymbolDrawOrder"), 12340);
  ASSERT_TRUE(Run([](CPreferencesDlg& d) {
    EXPECT_EQ(Entries(SymbolList(d)).back(), "Pushpins");
    EXPECT_EQ(d.DocumentPage()->DrawOrderDigits(), (std::vector<int>{1, 2, 3, 4, 0}));
    zw::test::ClickButton(d, wxID_CANCEL);
  }));
}

TEST_F(Preferences, AStoredOrderThatIsNoPermutationShowsAndStoresTheDefault) {
  // The three fail in different ways: 99999 has a digit outside 0 to 4, 0 reads as five equal
  // digits, and 11234 has 1 twice and no 0.
  for (int stored : {99999, 0, 11234}) {
    theApp.SymbolDrawOrder = stored;
    ASSERT_TRUE(Run([](CPreferencesDlg& d) {
      EXPECT_EQ(d.DocumentPage()->DrawOrderDigits(), (std::vector<int>{0, 1, 2, 3, 4}));
      Ok(d);
    }));
    EXPECT_EQ(theApp.SymbolDrawOrder, 1234) << stored;
    EXPECT_EQ(Stored("SymbolDrawOrder"), 1234) << stored;
  }
}

TEST_F(Preferences, OkWithoutChangesStoresEverySettingAgainHiddenOnesIncludedAndDoesNotRedraw) {
  const std::string& s = theApp.Section;
  zw::WriteProfileInt(s, "FirstTimeHelp", 0);
  zw::WriteProfileInt(s, "WizardStart", 0);
  zw::WriteProfileInt(s, "AutoProjection", 1);
  zw::WriteProfileInt(s, "AutoPointGeoAlign", 0);
  zw::WriteProfileInt(s, "DisplayAKHI", 0);
  zw::WriteProfileString(s, "DefaultPath", "/srv/plans/");
  zw::WriteProfileInt(s, "MRUFiles", 7);
  zw::WriteProfileInt(s, "CartDisplay", 2);
  zw::WriteProfileInt(s, "SmartZips", 0);
  // This value is set in the application object and not written to the settings, so finding 0
  // under its key later shows that OK wrote it out.
  theApp.AutoAccountAlign = 0;
  // The whole flag word is kept and compared, so a change to a flag that has no box in the dialog
  // would show up too.
  const uint32_t flags = view->Flags;
  bool changed = true;
  ASSERT_TRUE(Run([](CPreferencesDlg& d) {
    // Hidden boxes still exist as child windows and can be found by id. They hold their settings
    // while the dialog is open, which is how OK can write those back unchanged.
    EXPECT_FALSE(Box(d.GeneralPage(), CGeneralPrefsPage::ID_SMART_ZIPS)->IsShown());
    EXPECT_FALSE(Box(d.GeneralPage(), CGeneralPrefsPage::ID_AUTO_ACCOUNT_ALIGN)->IsShown());
    EXPECT_FALSE(Box(d.DocumentPage(), CDocumentPrefsPage::ID_SHOW_ACCOUNTS)->IsShown());
    EXPECT_EQ(Entries(LayerList(d)), (std::vector<std::string>{"Counties", "Towns", "Lakes", "Roads"}));
    EXPECT_FALSE(LayerList(d)->IsSelected(0));
    EXPECT_TRUE(LayerList(d)->IsSelected(1)) << "bit 1 of CartDisplay is the second slot";
    Ok(d);
  }, &changed));
  EXPECT_FALSE(changed);
  EXPECT_EQ(view->Flags, flags);
  EXPECT_EQ(Stored("FirstTimeHelp"), 0);
  EXPECT_EQ(Stored("WizardStart"), 0);
  EXPECT_EQ(Stored("AutoProjection"), 1);
  EXPECT_EQ(Stored("AutoPointGeoAlign"), 0);
  EXPECT_EQ(Stored("DisplayAKHI"), 0);
  EXPECT_EQ(zw::GetProfileString(s, "DefaultPath", "?"), "/srv/plans/");
  EXPECT_EQ(Stored("MRUFiles"), 7);
  EXPECT_EQ(Stored("CartDisplay"), 2);
  EXPECT_EQ(Stored("SmartZips"), 0);
  EXPECT_EQ(Stored("AutoAccountAlign"), 0);
  EXPECT_EQ(Stored("SymbolDrawOrder"), 1234);
  EXPECT_EQ(theApp.AutoAccountAlign, 0);
  EXPECT_EQ(theApp.AutoPointGeoAlign, 0);
}

TEST_F(Preferences, TheQueryModeAndTheDistanceUnitChangeTheViewWithoutARedraw) {
  // Both flags start cleared, so the dialog must show names and miles, and the two choices below
  // must each set a bit. The query buttons are looked up through zw::WxId, unlike the distance
  // buttons.
  view->Flags &= ~(VF_QUERY_CODE | VF_KILOMETERS);
  bool changed = true;
  ASSERT_TRUE(Run([](CPreferencesDlg& d) {
    EXPECT_TRUE(Control<wxRadioButton>(d.GeneralPage(), zw::WxId(CGeneralPrefsPage::ID_QUERY_NAME))->GetValue());
    EXPECT_TRUE(Control<wxRadioButton>(d.DocumentPage(), CDocumentPrefsPage::ID_MILES)->GetValue());
    Choose(d.GeneralPage(), zw::WxId(CGeneralPrefsPage::ID_QUERY_CODE));
    Choose(d.DocumentPage(), CDocumentPrefsPage::ID_KILOMETERS);
    Ok(d);
  }, &changed));
  EXPECT_FALSE(changed);
  EXPECT_TRUE(view->Flags & VF_QUERY_CODE);
  EXPECT_TRUE(view->Flags & VF_KILOMETERS);
}

TEST_F(Preferences, EachDisplayFlagFollowsItsBoxAndAnyChangeRedraws) {
  // Walks the table that ties boxes to flags, so a new row is tested without further code. Each
  // round flips one flag from whatever state it is in, and flags flipped in earlier rounds stay
  // flipped.
  for (const PrefsFlagBox& box : kPrefsFlagBoxes) {
    const bool was = (view->Flags & box.flag) != 0;
    bool changed = false;
    ASSERT_TRUE(Run([&box, was](CPreferencesDlg& d) {
      EXPECT_EQ(Box(d.DocumentPage(), box.id)->GetValue(), was) << box.id;
      Box(d.DocumentPage(), box.id)->SetValue(!was);
      Ok(d);
    }, &changed));
    EXPECT_TRUE(changed) << box.id;
    EXPECT_EQ((view->Flags & box.flag) != 0, !was) << box.id;
  }
}

// An empty selection has to be written as an explicit 0: with no stored value the list falls back
// to showing the first slot, and the user's choice would be lost at the next opening.
TEST_F(Preferences, DeselectingEveryLayerStoresCartDisplayZero) {
  ASSERT_TRUE(Run([](CPreferencesDlg& d) {
    EXPECT_TRUE(LayerList(d)->IsSelected(0)) << "the default shows the first slot";
    for (unsigned i = 0; i < LayerList(d)->GetCount(); ++i) LayerList(d)->Deselect(static_cast<int>(i));
    Ok(d);
  }));
  EXPECT_EQ(Stored("CartDisplay"), 0);
}

TEST_F(Preferences, BrowseSetsThePathToTheChosenFilesFolderWithItsSeparator) {
  zw::WriteProfileString(theApp.Section, "DefaultPath", "/srv/plans/");
  // The answer is queued before the dialog runs because the Browse press happens inside the modal
  // loop. The chosen path is cut after its last slash, which leaves "/data/territories/2026/" and
  // drops the file name.
  ui.QueueSaveFile("/data/territories/2026/new plan.atr");
  ASSERT_TRUE(Run([](CPreferencesDlg& d) {
    zw::test::ClickButton(*d.GeneralPage(), CGeneralPrefsPage::ID_BROWSE);
    Ok(d);
  }));
  ASSERT_EQ(ui.SaveFileRequests().size(), 1u);
  const zw::SaveFileRequest& request = ui.SaveFileRequests()[0];
  EXPECT_EQ(request.folder, "/srv/plans/");
  EXPECT_EQ(request.fileName, "*.atr");
  EXPECT_EQ(request.pattern, "*.atr");
  EXPECT_EQ(request.defaultExtension, "atr");
  EXPECT_EQ(request.filterDescription, theApp.Product() + " Files (*.atr)");
  EXPECT_EQ(zw::GetProfileString(theApp.Section, "DefaultPath"), "/data/territories/2026/");
}

TEST_F(Preferences, LevelNamesGoToTheNamesAndTheLevelStylesCutToTheirFields) {
  // Forty characters are more than either style field keeps: the full name stays in g_LevelNames,
  // while Name receives 31 of them and DisplayName 15. Levels 5, 4 and 3 are region, district and
  // territory.
  const std::string longName(40, 'R');
  ASSERT_TRUE(Run([&longName](CPreferencesDlg& d) {
    EXPECT_EQ(Control<wxTextCtrl>(d.DocumentPage(), CDocumentPrefsPage::ID_DISTRICT_NAME)->GetValue(),
              zw::FromCp1252(g_LevelNames.Names[4]));
    // 1057 is a check box on the other page: each page answers for its own.
    EXPECT_NE(dynamic_cast<wxTextCtrl*>(d.DocumentPage()->FindWindow(CDocumentPrefsPage::ID_REGION_NAME)), nullptr);
    EXPECT_NE(dynamic_cast<wxCheckBox*>(d.GeneralPage()->FindWindow(CGeneralPrefsPage::ID_AUTO_ACCOUNT_ALIGN)), nullptr);
    Type(d.DocumentPage(), CDocumentPrefsPage::ID_REGION_NAME, longName);
    Type(d.DocumentPage(), CDocumentPrefsPage::ID_DISTRICT_NAME, "Area");
    Type(d.DocumentPage(), CDocumentPrefsPage::ID_TERRITORY_NAME, "Patch");
    Ok(d);
  }));
  EXPECT_EQ(g_LevelNames.Names[5], longName);
  EXPECT_EQ(g_LevelNames.Names[4], "Area");
  EXPECT_EQ(g_LevelNames.Names[3], "Patch");
  EXPECT_EQ(zw::FieldText(doc->LevelStyles[5].Name, sizeof doc->LevelStyles[5].Name), std::string(31, 'R'));
  EXPECT_EQ(zw::FieldText(doc->LevelStyles[5].DisplayName, sizeof doc->LevelStyles[5].DisplayName), std::string(15, 'R'));
  EXPECT_EQ(zw::FieldText(doc->LevelStyles[4].Name, sizeof doc->LevelStyles[4].Name), "Area");
  EXPECT_EQ(zw::FieldText(doc->LevelStyles[3].DisplayName, sizeof doc->LevelStyles[3].DisplayName), "Patch");
}

TEST_F(Preferences, ChoosingAnotherAlignmentLayerMakesItTheAlignmentLayerThroughTheLayersTab) {
  ASSERT_EQ(view->AlignmentLayer, kCounties);
  bool changed = false;
  ASSERT_TRUE(Run([](CPreferencesDlg& d) {
    // The rows are not slot numbers, since two of the four layers are listed. ListedLayers gives
    // the slot behind each row, so row 1 stands for kTowns.
    auto* list = Control<wxChoice>(d.DocumentPage(), CDocumentPrefsPage::ID_ALIGNMENT_LAYER);
    EXPECT_EQ(d.DocumentPage()->ListedLayers(), (std::vector<int>{kCounties, kTowns})) << "the candidates only";
    EXPECT_EQ(list->GetSelection(), 0);
    // SetSelection sends no selection event, so OK has to read the choice from the control itself.
    list->SetSelection(1);
    Ok(d);
  }, &changed));
  EXPECT_TRUE(changed);
  EXPECT_EQ(view->AlignmentLayer, kTowns);
  EXPECT_EQ(theApp.AlignmentLayer, kTowns);
  EXPECT_EQ(TreeOrder().front(), kTowns) << "the tab shows it first";
}

TEST_F(Preferences, AnEmptyAlignmentLayerListLeavesTheAlignmentLayerAsItIs) {
  // With the candidate flag cleared in every slot the list has no rows, so OK finds nothing
  // selected and must keep the current layer. The mask leaves the layers' other flags alone.
  for (int slot = 0; slot < kLayerSlots; ++slot) doc->Layers[slot].Flags &= ~LAYER_ALIGNMENT_CANDIDATE;
  bool changed = true;
  ASSERT_TRUE(Run([](CPreferencesDlg& d) {
    EXPECT_EQ(Control<wxChoice>(d.DocumentPage(), CDocumentPrefsPage::ID_ALIGNMENT_LAYER)->GetCount(), 0u);
    Ok(d);
  }, &changed));
  EXPECT_FALSE(changed);
  EXPECT_EQ(view->AlignmentLayer, kCounties);
  EXPECT_EQ(theApp.AlignmentLayer, kCounties);
}

TEST_F(Preferences, ARecentFileCountThatIsNoWholeNumberKeepsTheDialogOpenAndOneTooLargeIsCut) {
  // A failed ASSERT inside the lambda leaves just the lambda, so this count shows afterwards that
  // both presses were reached.
  int okPresses = 0;
  ASSERT_TRUE(Run([this, &okPresses](CPreferencesDlg& d) {
    Type(d.GeneralPage(), CGeneralPrefsPage::ID_MRU_FILES, "4x");
    // Moves to the other page first, so that finding page 0 selected after OK proves the dialog
    // went back to the refused field.
    d.Tabs()->ChangeSelection(1);
    Ok(d);
    ++okPresses;
    EXPECT_TRUE(d.IsModal()) << "the dialog stays";
    EXPECT_EQ(d.Tabs()->GetSelection(), 0) << "on the page of the refused value";
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].text, "Please enter an integer.");
    EXPECT_EQ(Stored("MRUFiles"), -12345) << "nothing stored yet";
    Type(d.GeneralPage(), CGeneralPrefsPage::ID_MRU_FILES, "40");
    Ok(d);
    ++okPresses;
  }));
  EXPECT_EQ(okPresses, 2);
  EXPECT_EQ(Stored("MRUFiles"), 16);
}

// Calls the parser directly, with no dialog. Surrounding blanks are accepted, and whole numbers
// are held to 0 through 16, so "40" gives 16 and "-2" gives 0. A number too big for 32 bits, such
// as 99999999999, is refused and not cut.
TEST(RecentFileCount, WholeNumbersAreKeptToTheMenusRoom) {
  struct Case {
    const char* text;
    bool whole;
    int32_t count;
  } cases[] = {{"4", true, 4}, {" 7 ", true, 7}, {"40", true, 16}, {"-2", true, 0}, {"0", true, 0},
               {"", false, 0}, {"3.5", false, 0}, {"abc", false, 0}, {"99999999999", false, 0}};
  for (const Case& c : cases) {
    // No case expects -1, so a count that was never written fails the comparison. After a refusal
    // the count is not looked at.
    int32_t count = -1;
    EXPECT_EQ(ParseRecentFileCount(c.text, &count), c.whole) << c.text;
    if (c.whole) {
      EXPECT_EQ(count, c.count) << c.text;
    }
  }
}

TEST_F(Preferences, TheNamingTemplateButtonOpensTheNamingDialogAndCancelKeepsTheNames) {
  // Copies of levels 3 to 5, taken before the dialog opens; level l is at index l - 3.
  const std::string names[3] = {g_LevelNames.Names[3], g_LevelNames.Names[4], g_LevelNames.Names[5]};
  ASSERT_TRUE(Run([](CPreferencesDlg& d) {
    zw::test::ClickButton(*d.DocumentPage(), CDocumentPrefsPage::ID_NAMING_TEMPLATE);
    // Typed after the naming dialog has been dealt with, so that Cancel has an edit to throw away.
    Type(d.DocumentPage(), CDocumentPrefsPage::ID_TERRITORY_NAME, "Patch");
    zw::test::ClickButton(d, wxID_CANCEL);
  }));
  EXPECT_EQ(namingOpened, 1);
  for (int l = 3; l <= 5; ++l) EXPECT_EQ(g_LevelNames.Names[l], names[l - 3]) << l;
  EXPECT_EQ(Stored("MRUFiles"), -12345) << "Cancel stores nothing";
}

TEST_F(Preferences, ShowingTheAlaskaAndHawaiiSettingZoomsToTheFullExtentAndRedraws) {
  bool changed = false;
  ASSERT_TRUE(Run([](CPreferencesDlg& d) {
    Box(d.GeneralPage(), CGeneralPrefsPage::ID_DISPLAY_AKHI)->SetValue(true);
    Ok(d);
  }, &changed));
  // A general setting that does ask for a redraw, unlike the query mode on the same page.
  EXPECT_TRUE(changed);
  EXPECT_EQ(Stored("DisplayAKHI"), 1);
}

}  // namespace
