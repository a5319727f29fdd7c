// A locked document opened the way a user opens it: the program starts with
// the document on its command line, the Password dialog appears over the
// map, the user types their password, and only their branch is there.
#include <gtest/gtest.h>
#include <wx/notebook.h>

#include <memory>
#include <string>
#include <vector>

#include "document/Globals.h"
#include "document/PasswordEntries.h"
#include "document/ProgramContext.h"
#include "document/ViewCore.h"
#include "document/ZonewrightDoc.h"
#include "mapview/ViewGlobals.h"
#include "mapview/ZonewrightView.h"
#include "shell/MainFrame.h"
#include "platform/File.h"
#include "platform/Text.h"
#include "platform/gui/ImageObject.h"
#include "sidepanel/HierarchyPage.h"
#include "sidepanel/SidePane.h"
#include "tests/support/JournalFixture.h"
#include "tests/support/RunningProgram.h"

namespace {

constexpr int kCountiesLayerCode = 600102;
constexpr const char* kNye = "32023";     // Nevada
constexpr const char* kMohave = "04015";  // Arizona

// Fixture that builds a locked plan on disk with a document and view core of its own, before the
// program runs. Each test then sets up its answers to the coming windows and starts the program
// with that plan's path.
class LockedDocumentStory : public zw::test::RunningProgramTest {
 protected:
  void SetUp() override {
    // Set before the base SetUp runs, because the plan must exist before the program is started;
    // the tests call Start themselves.
    startInSetUp = false;
    RunningProgramTest::SetUp();
    if (IsSkipped()) return;
    // A failed ASSERT leaves only the function it stands in, so this wrapper is needed to stop
    // SetUp as well.
    ASSERT_NO_FATAL_FAILURE(MakeLockedPlan());
  }

  // "plan" over the default map: North (slot 1) holds Nye, South (slot 2)
  // Mohave; the list "plan.alk" gives slot 1 the password "north".
  void MakeLockedPlan() {
    zw::test::PrepareFreshJournalAt(work_.Path());
    CZonewrightDoc doc;
    CViewCore view;
    view.SetDocument(&doc);
    // The global points at a local document while the plan is built. It must be null again before
    // this function returns, or it would dangle.
    g_pDoc = &doc;
    ASSERT_TRUE(view.InitMapDocument());
    north = AddTerritory(doc, view, "North", 1);
    south = AddTerritory(doc, view, "South", 2);
    Assign(doc, view, kNye, north);
    Assign(doc, view, kMohave, south);
    // The index in this array is the slot number that AddTerritory stores in PasswordSlot, so the
    // two must agree. The slots not filled here stay zeroed.
    PasswordEntry entries[kPasswordSlots] = {};
    zw::CopyToField(entries[1].Text, sizeof entries[1].Text, "north");
    zw::CopyToField(entries[2].Text, sizeof entries[2].Text, "south");
    zw::File list;
    ASSERT_TRUE(list.Open(List(), zw::File::kReadWrite | zw::File::kCreate));
    ASSERT_TRUE(WritePasswordEntries(list, entries));
    // The header is read, changed in one field and written back, so its other fields survive. This
    // ties the plan to its password list and comes before the document file is written.
    JournalHeader header{};
    ASSERT_TRUE(doc.ReadJournalHeader(header));
    zw::CopyToField(header.PasswordListPath, sizeof header.PasswordListPath, List());
    ASSERT_TRUE(doc.WriteJournalHeader(header));
    ASSERT_TRUE(doc.WriteDocumentFile(Plan()));
    g_pDoc = nullptr;
    Program().DocPath.clear();
  }
  int AddTerritory(CZonewrightDoc& doc, CViewCore& view, const char* name, int slot) {
    const int n = zw::test::MakeJournalItem(doc, LEVEL_TERRITORY, name, slot == 1 ? 0x3366CC : 0x33AA33);
    doc.CurrentItem[LEVEL_DISTRICT] = 2;
    view.ReparentItem(n, false);
    doc.Items[n].PasswordSlot = slot;
    // The slot was set directly in the item, so the record is appended after it to carry the
    // change into the journal.
    doc.AppendJournalRecord(JOURNAL_ITEM_CHANGED, n, JOURNAL_ITEM);
    return n;
  }
  // The current territory and level are set first, since the assignment is given only the unit. A
  // failed ASSERT here returns to MakeLockedPlan, which goes on; SetUp notices it afterwards.
  void Assign(CZonewrightDoc& doc, CViewCore& view, const char* county, int territory) {
    const int unit = doc.FindUnit(county, kCountiesLayerCode);
    ASSERT_GT(unit, 0) << county;
    doc.CurrentItem[LEVEL_TERRITORY] = territory;
    view.CurrentLevel = LEVEL_TERRITORY;
    zw::test::AssignAsTheToolDoes(view, unit);
    ASSERT_EQ(doc.Units[unit].Item, territory) << county;
  }
  // Where the side pane shows the Hierarchy tab's name, on the screen.
  wxPoint HierarchyTab() const {
    wxNotebook* tabs = g_pSidePane->Tabs();
    // Probes a row 16 pixels down in steps of 4. If x = 62 is the first hit, 58 missed, so the
    // returned 70 lies 8 to 11 pixels inside the tab.
    for (int x = 2; x < tabs->GetClientSize().x; x += 4)
      if (tabs->HitTest(wxPoint(x, 16)) == CSidePane::kTabHierarchy) return tabs->ClientToScreen(wxPoint(x + 8, 16));
    ADD_FAILURE() << "no Hierarchy tab";
    return wxPoint();
  }
  // The name is appended directly, so the folder's path has to end with a separator.
  std::string Plan() const { return work_.Path() + "plan.atr"; }
  std::string List() const { return work_.Path() + "plan.alk"; }

  zw::test::TempDir work_;
  int north = 0, south = 0;
};

TEST_F(LockedDocumentStory, TheUserTypesTheirPasswordAndSeesOnlyTheirTerritory) {
  if (IsSkipped()) return;
  bool asked = false;
  wxRect dialog;
  auto answerPassword = [&](const wxRect& window) {
    asked = true;
    dialog = window;
    zw::EnsureImageHandlers();
    // The password is typed before the picture is taken, and Return comes last because it closes
    // the dialog.
    input.Type("north");
    input.Capture(window).SaveFile(zw::test::ArtifactFolder() + "story-password-dialog.png", wxBITMAP_TYPE_PNG);
    input.Key(WXK_RETURN);
  };
  // The main window opens first; the dialog once the load starts.
  input.WhenWindowOpens([&](const wxRect&) { input.WhenWindowOpens(answerPassword); });
  Start({Plan()});
  ASSERT_FALSE(HasFatalFailure()) << "the map opened";
  ASSERT_TRUE(asked) << "the Password dialog appeared";

  const wxRect view = ViewOnScreen();
  EXPECT_NEAR(dialog.x + dialog.width / 2, view.x + view.width / 2, 40) << "over the map";
  EXPECT_NEAR(dialog.y + dialog.height / 2, view.y + view.height / 2, 40);
  EXPECT_TRUE(Doc()->Locked);
  // The user number is the slot whose password was typed: "north" stands in entries[1].
  EXPECT_EQ(Doc()->CurrentUser, 1);
  // The tree holds North and not South; the map hides South's county.
  input.Click(HierarchyTab());
  ASSERT_TRUE(zw::test::WaitFor([this] { return TreePage()->IsShownOnScreen(); }));
  EXPECT_TRUE(TreePage()->NodeOf(north).IsOk());
  // South's item is still in the document; it has no node in the tree and its displayed flag is
  // clear.
  EXPECT_FALSE(TreePage()->NodeOf(south).IsOk());
  EXPECT_TRUE(Doc()->Items[north].Flags & ITEM_DISPLAYED);
  EXPECT_FALSE(Doc()->Items[south].Flags & ITEM_DISPLAYED);
  // A COLORREF holds red in its lowest byte: 0x3366CC gives red 0xCC, green 0x66 and blue 0x33.
  const COLORREF c = Doc()->Items[north].Colour;
  EXPECT_EQ(ShownAt(County(kNye)), wxColour(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
  Screenshot("story-locked-document-user");
}

TEST_F(LockedDocumentStory, CancelInThePasswordDialogClosesTheDocument) {
  if (IsSkipped()) return;
  // Read before the program starts, so that the comparison at the end shows whether opening and
  // cancelling wrote to the journal.
  const std::vector<uint8_t> journal = zw::test::ReadBytes(work_.Path() + "plan.aln");
  bool asked = false;
  input.WhenWindowOpens([&](const wxRect&) {
    input.WhenWindowOpens([&](const wxRect&) {
      asked = true;
      // Text is entered before Escape so that the test covers leaving the dialog with something
      // typed in it.
      input.Type("wrong");
      input.Key(WXK_ESCAPE);
    });
  });
  Start({Plan()}, {}, false);
  // Both conditions are needed: the view pointer alone could also be null before the load has
  // begun.
  ASSERT_TRUE(zw::test::WaitFor([&] { return asked && !g_pView; })) << "the document and its view went";
  EXPECT_EQ(Doc(), nullptr);
  EXPECT_TRUE(Program().NoDocument);
  EXPECT_TRUE(Frame()->IsShown()) << "the program stays";
  EXPECT_EQ(zw::test::ReadBytes(work_.Path() + "plan.aln"), journal);
  zw::test::Settle();
  zw::EnsureImageHandlers();
  input.Capture(Frame()->GetScreenRect())
      .SaveFile(zw::test::ArtifactFolder() + "story-locked-document-cancelled.png", wxBITMAP_TYPE_PNG);
}

}  // namespace
