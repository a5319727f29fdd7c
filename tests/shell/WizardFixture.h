// The program started with its start-up wizard over a small cartography
// (states, and counties to align), the wizard's pages answered by a script:
// each page shown is checked against the script's next entry, whose action
// then runs inside the page's modal loop.
#pragma once

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/filefn.h>
#include <wx/radiobut.h>

#include <deque>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "datasources/DataLink.h"
#include "document/Globals.h"
#include "document/ZonewrightDoc.h"
#include "mapview/ViewGlobals.h"
#include "mapview/ZonewrightView.h"
#include "platform/File.h"
#include "platform/Settings.h"
#include "platform/gui/ModalDialog.h"
#include "resources/CommandIds.h"
#include "shell/MainFrame.h"
#include "shell/SetupHierarchyPage.h"
#include "shell/WizardData.h"
#include "shell/WizardDataSourcePage.h"
#include "shell/WizardFieldsPage.h"
#include "shell/WizardMethodPage.h"
#include "shell/WizardStartPage.h"
#include "shell/ZonewrightApp.h"
#include "tests/support/CartographyFixture.h"
#include "tests/support/DialogButtons.h"
#include "tests/support/OdbcTestDrivers.h"
#include "tests/support/TestEnvironment.h"

namespace zw::test {

// Handling one event can queue another, so the loop is run in several rounds with a short sleep
// after each. Yield(true) returns quietly when a yield is already running.
inline void Settle(int rounds = 3) {
  for (int i = 0; i < rounds; ++i) {
    wxTheApp->Yield(true);
    wxMilliSleep(5);
  }
}

// The casts are tried in turn and the first match gives the name the script uses. A dialog of
// another class becomes "other", which fails the test unless the script names it so.
inline const char* PageName(wxDialog& dialog) {
  if (dynamic_cast<CWizardStartPage*>(&dialog)) return "start";
  if (dynamic_cast<CWizardMethodPage*>(&dialog)) return "method";
  if (dynamic_cast<CWizardHierarchyPage*>(&dialog)) return "hierarchy";
  if (dynamic_cast<CWizardDataSourcePage*>(&dialog)) return "source";
  if (dynamic_cast<CWizardFieldsPage*>(&dialog)) return "fields";
  return "other";
}

// A radio or check box changed as a click changes it.
inline void Choose(wxWindow& dialog, int id) {
  wxWindow* window = dialog.FindWindow(id);
  ASSERT_NE(window, nullptr) << id;
  // SetValue sends no event, so the page's handler would not run without the one sent here. It
  // starts as a radio button's event and is retyped for a check box.
  wxCommandEvent event(wxEVT_RADIOBUTTON, id);
  if (auto* radio = dynamic_cast<wxRadioButton*>(window)) {
    radio->SetValue(true);
  } else if (auto* box = dynamic_cast<wxCheckBox*>(window)) {
    // A check box is flipped, not set: choosing it twice brings back the first state, while a
    // radio button stays on.
    box->SetValue(!box->GetValue());
    event.SetEventType(wxEVT_CHECKBOX);
    event.SetInt(box->GetValue());
  }
  event.SetEventObject(window);
  window->ProcessWindowEvent(event);
}

// A drop-down list's entry chosen as the user chooses it.
inline void Pick(wxChoice* list, int entry) {
  list->SetSelection(entry);
  wxCommandEvent event(wxEVT_CHOICE, list->GetId());
  event.SetEventObject(list);
  event.SetInt(entry);
  list->ProcessWindowEvent(event);
}

// A test queues its answers with Then, ThenEnd or ThenClick, in the order the pages will appear,
// and only then calls StartProgram or Command. While that call runs, the hook set in SetUp hands a
// shown dialog to OnPage, which takes the entry at the front of the script.
class WizardTest : public ProgramTest {
 protected:
  using Action = std::function<void(wxDialog&)>;
  static constexpr int kCountySlot = 2;

  void SetUp() override {
    ProgramTest::SetUp();
    const std::string built = std::string(ZW_BINARY_DIR) + "/dlgimage.bin";
    if (wxFileExists(built)) File::Copy(built, ProgramDir() + "dlgimage.bin");
    CMainFrame::SetInitialRect(wxRect(200, 100, 900, 700));
    theApp.SplashSeconds = -1;
    auto states = MakeFixtureLayer(1, "States", SHAPE_POLYGON, LAYER_CONTAINMENT);
    states.units = {SquareUnit("01", "North", 0, 0, 4), SquareUnit("02", "South", 0, -4, 4)};
    auto counties = MakeFixtureLayer(2, "Counties", SHAPE_POLYGON, LAYER_ALIGNMENT_CANDIDATE | LAYER_CONTAINMENT);
    counties.units = {SquareUnit("01001", "Adams", 0, 0, 2), SquareUnit("01002", "Brown", 2, 0, 2),
                      SquareUnit("02001", "Clark", 0, -2, 2), SquareUnit("02002", "Dane", 2, -2, 2)};
    ASSERT_TRUE(WriteCartography(ProgramDir(), {states, counties}));
    // The hook captures this fixture, so TearDown removes it first.
    SetModalDialogHook([this](wxDialog& dialog) { OnPage(dialog); });
  }
  void TearDown() override {
    SetModalDialogHook({});
    CMainFrame::SetInitialRect(wxRect());
    if (g_pDoc) {
      g_pDoc->SetModifiedFlag(false);
      g_pDoc->CloseDocument();
    }
    // The globals are emptied before the frame is deleted, so code run while the windows go down
    // cannot reach the closed document through them.
    g_pDoc = nullptr;
    g_pView = nullptr;
    delete theApp.MainFrame;
    theApp.ExitInstance();
    Settle();
    ProgramTest::TearDown();
  }

  // The next page expected and what is done on it.
  void Then(const std::string& page, Action action) { script_.emplace_back(page, std::move(action)); }
  // Closes the page with a result directly, without any of its buttons; ThenClick goes through a
  // button instead.
  void ThenEnd(const std::string& page, int result) {
    Then(page, [result](wxDialog& dialog) { dialog.EndModal(result); });
  }
  void ThenClick(const std::string& page, int button) {
    Then(page, [button](wxDialog& dialog) { ClickButton(dialog, button); });
  }
  // Starts the program as the user does; the wizard runs inside.
  void StartProgram() {
    ASSERT_TRUE(theApp.InitInstance({}));
    ExpectScriptDone();
  }
  // File > Wizard, or Alignment > Alignment from Data Source, as the menu sends them.
  void Command(int id) {
    wxCommandEvent event(wxEVT_MENU, WxId(id));
    event.SetEventObject(theApp.MainFrame);
    theApp.MainFrame->ProcessWindowEvent(event);
    ExpectScriptDone();
  }
  void ExpectScriptDone() {
    // The message is built only when the expectation fails, so front() is not called on an empty
    // script. Clearing afterwards keeps leftover entries from answering the pages of a later
    // command.
    EXPECT_TRUE(script_.empty()) << script_.size() << " pages not shown, the next " << script_.front().first;
    script_.clear();
  }

  // A csv table in the work folder.
  std::string WriteCsv(const std::string& name, const std::string& text) {
    const std::string path = WorkDir() + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  static bool UseOdbc() {
#ifdef ZW_ODBC_DRIVER_PATH
    UseTestOdbcDrivers("", ZW_ODBC_DRIVER_PATH);
    return true;
#else
    return false;
#endif
  }

  std::vector<std::string> shown;

 private:
  void OnPage(wxDialog& dialog) {
    const std::string name = PageName(dialog);
    shown.push_back(name);
    // On a mismatch the rest of the script is dropped, so later pages also count as unexpected.
    // The page is still closed, with result 2, because an open modal loop would hang the test.
    if (script_.empty() || script_.front().first != name) {
      ADD_FAILURE() << "page " << name << " shown, expected "
                    << (script_.empty() ? std::string("none") : script_.front().first);
      script_.clear();
      dialog.CallAfter([&dialog] { dialog.EndModal(2); });
      return;
    }
    // The entry leaves the script before its action runs: an action may open the next page, and
    // OnPage must then find that page's entry at the front.
    Action action = std::move(script_.front().second);
    script_.pop_front();
    dialog.CallAfter([&dialog, action] { action(dialog); });
  }
  std::deque<std::pair<std::string, Action>> script_;
};

}  // namespace zw::test
