// The start-up wizard in the running program: started with no file named,
// the user creates a new document from existing territory definitions,
// links a csv table in the file dialog, joins its geocode field to the
// counties, browses a record, picks the territory, district and region
// fields and finishes on a new document aligned from the table.
#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/timer.h>

#include <fstream>
#include <functional>
#include <string>

#include "document/ZonewrightDoc.h"
#include "mapview/ZonewrightView.h"
#include "shell/WizardDataSourcePage.h"
#include "shell/WizardFieldsPage.h"
#include "shell/WizardMethodPage.h"
#include "shell/WizardStartPage.h"
#include "shell/WizardTextList.h"
#include "shell/ZonewrightApp.h"
#include "tests/support/MapOnScreenFixture.h"
#include "tests/support/OdbcTestDrivers.h"
#include "tests/support/RunningProgram.h"

namespace {

using zw::test::OpenDialog;
using zw::test::WaitFor;

constexpr int kCountiesLayerCode = 600102;

wxPoint Centre(const wxRect& r) { return wxPoint(r.x + r.width / 2, r.y + r.height / 2); }
wxPoint OnScreen(wxWindow* window) { return Centre(window->GetScreenRect()); }

wxColour FromColorref(COLORREF c) { return wxColour(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

class WizardStory : public zw::test::RunningProgramTest {
 protected:
  WizardStory() {
    startInSetUp = false;
    answerWizard = false;
  }
  // A row of one of the data-source page's lists on the screen.
  static wxPoint Row(CWizardTextList* list, int row) {
    const wxRect rect = list->GetItemRect(static_cast<size_t>(row));
    return list->ClientToScreen(Centre(rect));
  }
  // Moves a drop-down list `steps` entries down with the arrow key. A click
  // would open its popup, so the list takes the focus as Tab would give it.
  void PickInList(wxChoice* list, int steps) {
    input.MoveTo(OnScreen(list));
    list->SetFocus();
    for (int k = 0; k < steps; ++k) input.Key(WXK_DOWN);
    ASSERT_TRUE(WaitFor([list, steps] { return list->GetSelection() == steps; })) << list->GetSelection();
  }
  // Runs `answer` once a dialog of class Dialog is on the screen; a window
  // of another kind opening first (the main frame) is passed over.
  template <typename Dialog>
  void WhenDialogOpens(std::function<void(Dialog*)> answer) {
    input.WhenWindowOpens([this, answer](const wxRect&) {
      Dialog* dialog = OpenDialog<Dialog>();
      if (!dialog || !dialog->IsShownOnScreen()) {
        WhenDialogOpens<Dialog>(answer);
        return;
      }
      answer(dialog);
    });
  }
  std::string PathOf(int item) const {
    std::string path;
    for (int i = item, steps = 0; i > 0 && steps < 8; i = Doc()->Items[i].Parent, ++steps)
      path = std::string(Doc()->Items[i].Name) + (path.empty() ? "" : "/" + path);
    return path;
  }
  zw::test::TempDir work_;
};

TEST_F(WizardStory, ANewDocumentIsAlignedFromATableOfTerritoriesLinkedInTheWizard) {
  if (IsSkipped()) return;
#ifdef ZW_ODBC_DRIVER_PATH
  zw::test::UseTestOdbcDrivers("", ZW_ODBC_DRIVER_PATH);
#else
  GTEST_SKIP() << "the program's ODBC driver is not built";
#endif
  const std::string table = work_.File("territories.csv");
  std::ofstream(table, std::ios::binary) << "GEOCODE,TERRITORY,DISTRICT,REGION\r\n"
                                            "04015,Desert,Southwest,West\r\n"
                                            "48043,Big Bend,Southwest,West\r\n"
                                            "23003,North Woods,New England,East\r\n";
  // A page left open would hold the test until its time runs out.
  wxTimer watchdog;
  watchdog.Bind(wxEVT_TIMER, [](wxTimerEvent&) {
    for (wxWindow* w : wxTopLevelWindows)
      if (auto* d = dynamic_cast<wxDialog*>(w); d && d->IsModal()) {
        ADD_FAILURE() << "left open: " << d->GetTitle();
        d->EndModal(2);
      }
  });
  watchdog.Start(60000);

  int linkedFields = 0, browsedIndex = -2;
  std::string browsedValue;
  WhenDialogOpens<CWizardStartPage>([&](CWizardStartPage* start) {
    Screenshot("story-wizard-start");
    input.Click(OnScreen(start->Radio(CWizardStartPage::ID_CREATE)));
    ASSERT_TRUE(WaitFor([start] { return start->FindWindow(CWizardStartPage::ID_NEXT)->IsEnabled(); }));
    WhenDialogOpens<CWizardMethodPage>([&](CWizardMethodPage* method) {
      // The picture of an assigned map chooses the table.
      input.Click(OnScreen(method->Frame(CWizardMethodPage::ID_TABLE_FRAME)));
      ASSERT_TRUE(WaitFor([method] { return method->Radio(CWizardMethodPage::ID_FROM_TABLE)->GetValue(); }));
      WhenDialogOpens<CWizardDataSourcePage>([&](CWizardDataSourcePage* source) {
        // Browse: the file dialog takes the path typed into its location box.
        input.WhenWindowOpens([&](const wxRect&) {
          input.Key('L', wxMOD_CONTROL);
          input.Type(table);
          input.Key(WXK_RETURN);
        });
        input.Click(OnScreen(source->FindWindow(CWizardDataSourcePage::ID_BROWSE)));
        ASSERT_TRUE(WaitFor([source] { return source->Fields()->Count() == 4; }));
        linkedFields = static_cast<int>(source->Fields()->Count());
        // The counties join the geocode field; the next record is shown, then the names again.
        int counties = -1;
        for (size_t row = 0; row < source->Layers()->Count(); ++row)
          if (source->Layers()->Text(row) == "County") counties = static_cast<int>(row);
        ASSERT_GE(counties, 0);
        input.Click(Row(source->Layers(), counties));
        ASSERT_TRUE(WaitFor([source, counties] { return source->Layers()->GetSelection() == counties; }));
        input.Click(OnScreen(source->FindWindow(CWizardDataSourcePage::ID_NEXT_RECORD)));
        ASSERT_TRUE(WaitFor([source] { return source->RecordIndex == 0; }));
        browsedIndex = source->RecordIndex;
        browsedValue = source->Fields()->Text(1).ToStdString();
        input.Click(OnScreen(source->FindWindow(CWizardDataSourcePage::ID_PREVIOUS_RECORD)));
        ASSERT_TRUE(WaitFor([source] { return source->RecordIndex == -1; }));
        input.Click(Row(source->Fields(), 0));
        Screenshot("story-wizard-data-source");
        WhenDialogOpens<CWizardFieldsPage>([&](CWizardFieldsPage* fields) {
          PickInList(fields->FieldList(0), 2);
          PickInList(fields->FieldList(1), 3);
          PickInList(fields->FieldList(2), 4);
          input.Click(OnScreen(fields->FindWindow(CWizardFieldsPage::ID_FINISH)));
        });
        input.Click(OnScreen(source->FindWindow(CWizardDataSourcePage::ID_NEXT)));
      });
      input.Click(OnScreen(method->FindWindow(CWizardMethodPage::ID_NEXT)));
    });
    input.Click(OnScreen(start->FindWindow(CWizardStartPage::ID_NEXT)));
  });
  Start();
  if (HasFatalFailure()) return;
  EXPECT_EQ(linkedFields, 4);
  EXPECT_EQ(browsedIndex, 0);
  EXPECT_EQ(browsedValue, "Desert") << "the first record's territory";

  ASSERT_NE(Doc(), nullptr);
  EXPECT_FALSE(theApp.WizardRunning);
  ASSERT_EQ(View()->LayerCode[View()->AlignmentLayer], kCountiesLayerCode);
  const int mohave = County("04015"), brewster = County("48043"), aroostook = County("23003");
  EXPECT_EQ(PathOf(Doc()->Units[mohave].Item), "West/Southwest/Desert");
  EXPECT_EQ(PathOf(Doc()->Units[brewster].Item), "West/Southwest/Big Bend");
  EXPECT_EQ(PathOf(Doc()->Units[aroostook].Item), "East/New England/North Woods");
  // The map shows the new territories' colours.
  ASSERT_TRUE(MapSettled());
  EXPECT_EQ(ShownAt(mohave), FromColorref(Doc()->Items[Doc()->Units[mohave].Item].Colour));
  EXPECT_EQ(ShownAt(aroostook), FromColorref(Doc()->Items[Doc()->Units[aroostook].Item].Colour));
  Screenshot("story-wizard-aligned");
}

}  // namespace
