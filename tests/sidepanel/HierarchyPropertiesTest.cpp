// Hierarchy Properties, the real dialog driven from inside its modal loop:
// what it answers for each way of leaving it, and what the Hierarchy tab does
// with the answer on the small document beside its tree.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/textctrl.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "document/Globals.h"
#include "document/LevelNames.h"
#include "document/ZonewrightDoc.h"
#include "mapview/LegendListBox.h"
#include "mapview/LegendWnd.h"
#include "mapview/ZonewrightView.h"
#include "platform/UiServices.h"
#include "platform/gui/ImageObject.h"
#include "platform/gui/ModalDialog.h"
#include "resources/CommandIds.h"
#include "sidepanel/HierarchyPage.h"
#include "sidepanel/HierarchyPropertiesDlg.h"
#include "tests/shell/WindowCapture.h"
#include "tests/support/DialogButtons.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TreeAndMapFixture.h"

namespace {

using Dlg = CHierarchyPropertiesDlg;

using zw::test::ClickButton;

// The text goes in through SetValue, which raises a text event as typing would. The cast is
// unchecked, so the id must name a text control of this dialog.
void Type(wxWindow& dialog, int id, const char* text) {
  static_cast<wxTextCtrl*>(dialog.FindWindow(id))->SetValue(text);
}

class HierarchyProperties : public zw::test::TreeAndMapTest {
 protected:
  void SetUp() override {
    TreeAndMapTest::SetUp();
    // The globals borrow the fixture's document and scripted answers, so they are set once the
    // base has run and cleared before its teardown.
    g_pDoc = doc.get();
    zw::SetUi(&ui);
  }
  void TearDown() override {
    // The hook goes first, because its lambda may hold references to locals of a test that has
    // ended.
    SetModalDialogHook({});
    zw::SetUi(nullptr);
    g_pDoc = nullptr;
    TreeAndMapTest::TearDown();
  }
  // Runs the next dialog with `drive` once its modal loop has started.
  void WhenShown(std::function<void(Dlg&)> drive) {
    // CallAfter only queues the drive, which runs when the modal loop handles pending events. The
    // drive must close the dialog, or DoModal does not return. The hook stays installed until
    // another replaces it or TearDown clears it.
    SetModalDialogHook([drive](wxDialog& dialog) {
      auto* properties = dynamic_cast<Dlg*>(&dialog);
      ASSERT_NE(properties, nullptr);
      dialog.CallAfter([properties, drive] { drive(*properties); });
    });
  }

 public:
  zw::ScriptedUi ui;
};

// Each case opens a new dialog on the same name, level name and colour and compares DoModal's
// result. OK answers wxID_OK only where a value differs from the one it opened with; otherwise it
// answers as Cancel does.
TEST_F(HierarchyProperties, TheAnswerSaysWhetherAnythingChanged) {
  struct Case {
    const char* what;
    std::function<void(HierarchyProperties&, Dlg&)> drive;
    int result;
  };
  const Case cases[] = {
      {"OK untouched", [](HierarchyProperties&, Dlg& d) { ClickButton(d, wxID_OK); }, wxID_CANCEL},
      {"a new name", [](HierarchyProperties&, Dlg& d) { Type(d, Dlg::ID_NAME, "Northern"); ClickButton(d, wxID_OK); },
       wxID_OK},
      {"a new level name",
       [](HierarchyProperties&, Dlg& d) { Type(d, Dlg::ID_LEVEL_NAME, "Patch"); ClickButton(d, wxID_OK); }, wxID_OK},
      {"the name changed back",
       [](HierarchyProperties&, Dlg& d) {
         Type(d, Dlg::ID_NAME, "Other");
         // "North" is the name the dialog opened with, so two edits that end there count as no
         // change.
         Type(d, Dlg::ID_NAME, "North");
         ClickButton(d, wxID_OK);
       },
       wxID_CANCEL},
      {"only the colour",
       [](HierarchyProperties& t, Dlg& d) {
         // The queued colour is the chooser's answer and differs from the 0x0000FF set below.
         t.ui.QueueColour(0x00FF00);
         ClickButton(d, Dlg::ID_CHANGE_COLOR);
         ClickButton(d, wxID_OK);
       },
       wxID_OK},
      {"a colour chooser cancelled",
       [](HierarchyProperties&, Dlg& d) {
         // Nothing is queued, so the scripted chooser answers as cancelled and the colour stays
         // 0x0000FF.
         ClickButton(d, Dlg::ID_CHANGE_COLOR);
         ClickButton(d, wxID_OK);
       },
       wxID_CANCEL},
      {"Delete after edits", [](HierarchyProperties&, Dlg& d) { Type(d, Dlg::ID_NAME, "Gone"); ClickButton(d, Dlg::ID_DELETE); },
       Dlg::kDeleteResult},
      {"Cancel after edits", [](HierarchyProperties&, Dlg& d) { Type(d, Dlg::ID_NAME, "Gone"); ClickButton(d, wxID_CANCEL); },
       wxID_CANCEL},
  };
  for (const Case& c : cases) {
    Dlg dialog(frame);
    dialog.Name = "North";
    dialog.LevelName = "Territory";
    dialog.Colour = 0x0000FF;
    // Capturing the case by reference works because DoModal returns within the same pass of the
    // loop.
    WhenShown([this, &c](Dlg& d) { c.drive(*this, d); });
    EXPECT_EQ(dialog.DoModal(), c.result) << c.what;
  }
}

TEST_F(HierarchyProperties, OkRenamesTheItemAndItsLevelAndJournalsWithoutUndo) {
  page->CurItem = north;
  HierarchyItem& it = doc->Items[north];
  const uint32_t journalPos = it.LastJournalPos;
  const size_t undo = view->UndoLog.size();
  // A fixed record date lets the item's Changed stamp be compared exactly.
  doc->RecordDate = 1700000000;
  std::string created;
  WhenShown([&](Dlg& d) {
    // The opening name is read before Type overwrites it, and is checked after the dialog has
    // gone.
    created = std::string(static_cast<wxTextCtrl*>(d.FindWindow(Dlg::ID_NAME))->GetValue().utf8_str());
    Type(d, Dlg::ID_NAME, "A name longer than nineteen bytes");
    Type(d, Dlg::ID_LEVEL_NAME, "Patch");
    ui.QueueColour(0x00FF00);
    ClickButton(d, Dlg::ID_CHANGE_COLOR);
    // wxWidgets needs its PNG handler registered before SaveFile can write that type.
    zw::EnsureImageHandlers();
    zw::test::CaptureWindow(&d).SaveFile(zw::test::ArtifactFolder() + "hierarchy-properties.png", wxBITMAP_TYPE_PNG);
    ClickButton(d, wxID_OK);
  });
  page->OnItemProperties();
  EXPECT_EQ(created, "North") << "the dialog opened on the item's name";
  // The stored name keeps 19 bytes, here ending in the space after "than", and the tree shows the
  // same shortened text.
  EXPECT_EQ(std::string(it.Name), "A name longer than ");
  EXPECT_EQ(page->Tree()->GetItemText(page->NodeOf(north)), "A name longer than ");
  // A level's name is held in three places, the global table and two fields of the document's
  // level style, and all must follow the edit.
  EXPECT_EQ(g_LevelNames.Names[LEVEL_TERRITORY], "Patch");
  EXPECT_EQ(std::string(doc->LevelStyles[LEVEL_TERRITORY].Name), "Patch");
  EXPECT_EQ(std::string(doc->LevelStyles[LEVEL_TERRITORY].DisplayName), "Patch");
  EXPECT_EQ(it.Colour, 0x00FF00u);
  EXPECT_EQ(it.Changed, 1700000000u);
  EXPECT_NE(it.LastJournalPos, journalPos) << "journalled";
  EXPECT_EQ(view->UndoLog.size(), undo) << "no undo record";
  EXPECT_TRUE(doc->IsModified());
  // The table is global, so "Patch" would otherwise remain for later tests in this process.
  g_LevelNames.Reset();
}

TEST_F(HierarchyProperties, DeleteDeletesAndTheRootHasNoProperties) {
  page->CurItem = west;
  WhenShown([](Dlg& d) { ClickButton(d, Dlg::ID_DELETE); });
  ui.QueueAnswer(zw::ID_MSG_YES);  // West holds a county
  page->OnItemProperties();
  // A deleted item keeps its slot in Items and is marked by a negative Level, so its index can
  // still be read.
  EXPECT_LT(doc->Items[west].Level, 0);

  bool shown = false;
  WhenShown([&](Dlg& d) {
    shown = true;
    // Should the dialog open after all, Cancel ends its loop, so the test fails instead of
    // hanging.
    ClickButton(d, wxID_CANCEL);
  });
  page->CurItem = 0;
  page->OnItemProperties();
  EXPECT_FALSE(shown);
}

TEST_F(HierarchyProperties, OkRefillsTheShownAlignmentLegend) {
  wxCommandEvent legend(wxEVT_MENU, zw::WxId(32787));
  view->ProcessWindowEvent(legend);
  // These are assertions because the lines below go through the legend pointer and rely on the
  // window being shown.
  ASSERT_NE(view->LegendWnd, nullptr);
  ASSERT_TRUE(view->LegendWnd->IsShown());
  page->CurItem = west;
  WhenShown([](Dlg& d) {
    Type(d, Dlg::ID_NAME, "Alps");
    ClickButton(d, wxID_OK);
  });
  page->OnItemProperties();
  ASSERT_FALSE(view->LegendWnd->List->Rows().empty());
  // Rows hold item indexes, so West is recognised by its index whatever its name; "Alps" comes
  // first only if the list was filled again after the rename.
  EXPECT_EQ(view->LegendWnd->List->Rows().front(), west) << "listed first under its new name";
}

TEST(ItemDates, AreWrittenWithTheProgramsMonthNames) {
  const char* zone = std::getenv("TZ");
  // The text is copied because setenv may invalidate the pointer getenv returned.
  const std::string saved = zone ? zone : "";
  // The expected dates hold only in a known zone, and tzset makes the C library pick up the
  // change.
  setenv("TZ", "UTC", 1);
  tzset();
  EXPECT_EQ(FormatItemDate(1700000000), "November 14, 2023");
  EXPECT_EQ(FormatItemDate(0), "January 01, 1970");
  // This is the largest unsigned 32-bit value; read as signed it would be -1 and give a date in
  // 1969.
  EXPECT_EQ(FormatItemDate(4294967295u), "February 07, 2106");
  // The old pointer is only tested for null, since an unset TZ must be unset again and not left
  // empty.
  if (zone) setenv("TZ", saved.c_str(), 1);
  else unsetenv("TZ");
  tzset();
}

}  // namespace
