// File New: the requested regions, districts and territories are created
// depth first, each parent taking its share, and named from the templates.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/treectrl.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "document/Globals.h"
#include "mapview/ViewGlobals.h"
#include "document/LevelNames.h"
#include "document/ZonewrightDoc.h"
#include "mapview/ZonewrightView.h"
#include "platform/Text.h"
#include "shell/SetupHierarchyPage.h"
#include "resources/StatusTexts.h"
#include "shell/ProgramWiring.h"
#include "shell/ZonewrightApp.h"
#include "sidepanel/HierarchyPage.h"
#include "sidepanel/SidePane.h"
#include "tests/support/CartographyFixture.h"
#include "tests/support/TestEnvironment.h"

namespace {

// One created item: its level, name and the number of its parent.
struct Made {
  // 5 is a region, 4 a district and 3 a territory, the same numbers that index LevelCount and the
  // name templates.
  int level;
  std::string name;
  // 0 for a region. The first item a test creates gets number 4, so a parent of 4 or more is an
  // item made in the same run, and 1 or 2 is one that was there before.
  int parent;
  bool operator==(const Made&) const = default;
};

// gtest prints values through this operator, so a failed comparison reads {3 Territory 001 under
// 5} and not a dump of bytes.
std::ostream& operator<<(std::ostream& os, const Made& m) {
  return os << "{" << m.level << " " << m.name << " under " << m.parent << "}";
}

class NewDocument : public zw::test::ProgramTest {
 protected:
  // The layer has to be on disk before a test calls SetUpNewDocument, because that call loads the
  // map as well as building the hierarchy.
  void SetUp() override {
    ProgramTest::SetUp();
    auto layer = zw::test::MakeFixtureLayer(1, "Counties", SHAPE_POLYGON, LAYER_ALIGNMENT_CANDIDATE);
    layer.units = {zw::test::SquareUnit("001", "Adams", 0, 0), zw::test::SquareUnit("002", "Brown", 1, 0)};
    ASSERT_TRUE(zw::test::WriteCartography(ProgramDir(), {layer}));
    doc = std::make_unique<CZonewrightDoc>();
    view = std::make_unique<CZonewrightView>();
    view->SetDocument(doc.get());
    // The windows around the view as the program has them.
    view->Host = &ProgramViewHost();
    // The globals are plain pointers to what the unique_ptrs own, so TearDown has to clear them
    // before it frees the objects.
    g_pDoc = doc.get();
    g_pView = view.get();
    // With this off, SetUpNewDocument takes LevelCount as it stands and shows no page. The
    // NewDocumentAsking tests turn it on.
    theApp.AskHierarchySetup = false;
  }
  void TearDown() override {
    // The hook outlives a test unless it is removed, and would then act on the next test's
    // dialogs.
    SetModalDialogHook({});
    g_pDoc = nullptr;
    g_pView = nullptr;
    // The view holds a pointer to the document from SetDocument, so it goes first. It may be empty
    // already, as the hierarchy tab test frees it early.
    view.reset();
    doc.reset();
    ProgramTest::TearDown();
  }
  // The arguments run from the lowest level up, the reverse of the order in which the items are
  // built.
  void Request(int territories, int districts, int regions) {
    theApp.LevelCount[3] = territories;
    theApp.LevelCount[4] = districts;
    theApp.LevelCount[5] = regions;
  }
  std::vector<Made> Created() const {
    std::vector<Made> out;
    // ItemCount is the highest item number in use, so the loop includes it. Items below
    // kFirstUserItem are left out.
    for (int i = kFirstUserItem; i <= doc->ItemCount; ++i)
      out.push_back({doc->Items[i].Level, zw::FieldText(doc->Items[i].Name, sizeof doc->Items[i].Name),
                     doc->Items[i].Parent});
    return out;
  }

  std::unique_ptr<CZonewrightDoc> doc;
  std::unique_ptr<CZonewrightView> view;
};

// Ten territories do not divide by three districts. The shares are 3, 3 and 4, as when each
// district takes what is left over the districts left: 10/3, 7/2, 4/1. Numbers follow creation
// order: the region is 4, the first district 5 with territories 6 to 8, the second district 9, the
// third 13.
TEST_F(NewDocument, TenTerritoriesThreeDistrictsOneRegionAreBuiltDepthFirst) {
  Request(10, 3, 1);
  view->SetUpNewDocument();
  const std::vector<Made> expected = {
      {5, "Region 001", 0},     {4, "District 001", 4},   {3, "Territory 001", 5}, {3, "Territory 002", 5},
      {3, "Territory 003", 5},  {4, "District 002", 4},   {3, "Territory 004", 9}, {3, "Territory 005", 9},
      {3, "Territory 006", 9},  {4, "District 003", 4},   {3, "Territory 007", 13}, {3, "Territory 008", 13},
      {3, "Territory 009", 13}, {3, "Territory 010", 13},
  };
  EXPECT_EQ(Created(), expected);
  EXPECT_EQ(doc->Title, "Untitled");
  EXPECT_TRUE(doc->IsModified());
  EXPECT_EQ(view->CurrentTool, 32773u);
  EXPECT_EQ(view->MapReady, 1);
  // The bar (the last one of the load) counted every item and is gone.
  EXPECT_FALSE(CurrentProgress().active);
  EXPECT_EQ(status.created, status.destroyed);
  EXPECT_NE(std::find(status.texts.begin(), status.texts.end(), "Creating the requested hierarchy."),
            status.texts.end());
  // Calling back() on an empty vector is undefined, so the test has to stop here if no position
  // was reported.
  ASSERT_FALSE(status.positions.empty());
  // 1000 is a full bar, reached once all 10 + 3 + 1 = 14 items are counted.
  EXPECT_EQ(status.positions.back(), 1000);
  EXPECT_TRUE(ui.Messages().empty());
  // Names 001 to 010 are used up, so the next territory would be 011.
  EXPECT_EQ(g_LevelNames.NextNumber[3], 11);
}

// Each region gets 4/2 = 2 districts and each district 8/4 = 2 territories. Numbering runs on
// across parents: the second region starts with District 003, not with 001 again.
TEST_F(NewDocument, TwoRegionsShareTheirDistrictsAndTerritoriesEvenly) {
  Request(8, 4, 2);
  view->SetUpNewDocument();
  std::vector<std::string> order;
  for (const Made& m : Created()) order.push_back(m.name);
  const std::vector<std::string> expected = {
      "Region 001",    "District 001", "Territory 001", "Territory 002", "District 002",
      "Territory 003", "Territory 004", "Region 002",    "District 003",  "Territory 005",
      "Territory 006", "District 004", "Territory 007", "Territory 008"};
  EXPECT_EQ(order, expected);
}

// A child's name is its own letter, then the digits of its ancestors, then its own, padded to the
// number of # signs. T0101001 is region 01, district 01, territory 001; the parents' letters R and
// D are dropped.
TEST_F(NewDocument, ConcatenatedTemplatesCarryTheParentsNumbers) {
  g_LevelNames.Concatenate = 1;
  g_LevelNames.Templates[3] = "T###";
  g_LevelNames.Templates[4] = "D##";
  g_LevelNames.Templates[5] = "R##";
  Request(2, 1, 1);
  view->SetUpNewDocument();
  const std::vector<Made> expected = {{5, "R01", 0}, {4, "D0101", 4}, {3, "T0101001", 5}, {3, "T0101002", 5}};
  EXPECT_EQ(Created(), expected);
}

struct PlanCase {
  const char* what;
  int territories, districts, regions;
  // Empty means that nothing is created, and the test then also expects an unmodified document and
  // checks no bar.
  std::vector<Made> expected;
};

class NewDocumentPlans : public NewDocument, public testing::WithParamInterface<PlanCase> {};

TEST_P(NewDocumentPlans, CreatesWhatWasAskedFor) {
  const PlanCase& c = GetParam();
  Request(c.territories, c.districts, c.regions);
  view->SetUpNewDocument();
  EXPECT_EQ(Created(), c.expected) << c.what;
  EXPECT_EQ(doc->Title, "Untitled") << c.what;
  // Only a document that got items asks to be saved.
  EXPECT_EQ(doc->IsModified(), !c.expected.empty()) << c.what;
  // The bar's total is the clamped counts: it ends full.
  if (!c.expected.empty()) {
    ASSERT_FALSE(status.positions.empty());
    EXPECT_EQ(status.positions.back(), 1000) << c.what;
  }
}

// Parents 1 and 2 lie below kFirstUserItem, so Created never lists them. The case with -7 regions
// can end with a full bar only if the negative count is raised to 0 before the sum: 2 + 0 + 0, not
// 2 - 7.
INSTANTIATE_TEST_SUITE_P(
    Plans, NewDocumentPlans,
    testing::Values(
        PlanCase{"territories only go under the unassigned district", 2, 0, 0,
                 {{3, "Territory 001", 2}, {3, "Territory 002", 2}}},
        PlanCase{"districts without territories", 0, 2, 0, {{4, "District 001", 1}, {4, "District 002", 1}}},
        PlanCase{"a negative count takes no part in the plan or the bar", 2, 0, -7,
                 {{3, "Territory 001", 2}, {3, "Territory 002", 2}}},
        PlanCase{"nothing requested", 0, 0, 0, {}},
        PlanCase{"no counts given at all", -1, -1, -1, {}}));

// The request is 6 items more than fit, yet one message is expected: the first refusal has to end
// the whole build, not just skip an item.
TEST_F(NewDocument, CreationStopsAtTheFirstRefusalWithOneMessage) {
  Request(kMaxUserItems + 5, 0, 0);
  view->SetUpNewDocument();
  // Highest number minus first number plus one is the count of user items, and the last one
  // accepted is number kMaxUserItems - 1 of them.
  EXPECT_EQ(doc->ItemCount - kFirstUserItem + 1, kMaxUserItems - 1);
  ASSERT_EQ(ui.Messages().size(), 1u);
  EXPECT_NE(ui.Messages()[0].text.find("maximum limit of hierarchy items"), std::string::npos);
  EXPECT_FALSE(CurrentProgress().active);
  EXPECT_EQ(doc->Title, "Untitled");
}

// File New asking for the hierarchy: the page is shown alone and drives
// the counts.
class NewDocumentAsking : public NewDocument {
 protected:
  // Queues what the user does once the page's modal loop runs.
  void WhenShown(std::function<void(CWizardHierarchyPage&)> act) {
    // Both lambdas copy act, because they run after WhenShown has returned and its argument is
    // gone.
    SetModalDialogHook([act](wxDialog& dialog) {
      auto* page = dynamic_cast<CWizardHierarchyPage*>(&dialog);
      ASSERT_NE(page, nullptr);
      // The hook gets the dialog before its loop runs. CallAfter puts the clicks in the event
      // queue, so a button that closes the page finds the loop running.
      dialog.CallAfter([page, act] { act(*page); });
    });
  }
  // The handlers run before this returns. A command event climbs from the button to its parents,
  // so a handler bound on the page gets it too. The id must exist on the page.
  static void Click(wxWindow& page, int id) {
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(page.FindWindow(id));
    page.FindWindow(id)->ProcessWindowEvent(click);
  }
  static void Choose(CWizardHierarchyPage& page, int id) {
    // SetValue changes the button without sending an event, so the event a user's click would
    // cause is sent by hand below.
    auto* radio = static_cast<wxRadioButton*>(page.FindWindow(id));
    radio->SetValue(true);
    wxCommandEvent event(wxEVT_RADIOBUTTON, id);
    event.SetEventObject(radio);
    radio->ProcessWindowEvent(event);
  }
};

TEST_F(NewDocumentAsking, OkWithPredefinedCountsCreatesThem) {
  theApp.AskHierarchySetup = true;
  Request(-1, -1, -1);
  WhenShown([](CWizardHierarchyPage& page) {
    Choose(page, CWizardHierarchyPage::ID_PREDEFINE);
    // Box 0 holds the territories and box 1 the districts. The regions' box is left alone, which
    // must give 0 and not the -1 requested above.
    page.CountBox(0)->SetValue("4");
    page.CountBox(1)->SetValue("2");
    Click(page, CWizardHierarchyPage::ID_NEXT);  // shown as OK
  });
  view->SetUpNewDocument();
  EXPECT_EQ(theApp.LevelCount[3], 4);
  EXPECT_EQ(theApp.LevelCount[4], 2);
  EXPECT_EQ(theApp.LevelCount[5], 0);
  const std::vector<Made> expected = {{4, "District 001", 1}, {3, "Territory 001", 4}, {3, "Territory 002", 4},
                                      {4, "District 002", 1}, {3, "Territory 003", 7}, {3, "Territory 004", 7}};
  EXPECT_EQ(Created(), expected);
}

TEST_F(NewDocumentAsking, AnEmptyDocumentClearsTheCounts) {
  theApp.AskHierarchySetup = true;
  Request(5, 1, 0);
  // No radio button is chosen first, so this accepts the page as it opens, and the 5 and 1
  // requested have to be replaced by zeros.
  WhenShown([](CWizardHierarchyPage& page) { Click(page, CWizardHierarchyPage::ID_NEXT); });
  view->SetUpNewDocument();
  EXPECT_EQ(theApp.LevelCount[3], 0);
  EXPECT_TRUE(Created().empty());
  EXPECT_EQ(doc->Title, "Untitled");
}

TEST_F(NewDocumentAsking, CancelLoadsNoMap) {
  theApp.AskHierarchySetup = true;
  Request(5, 1, 0);
  WhenShown([](CWizardHierarchyPage& page) { Click(page, CWizardHierarchyPage::ID_CANCEL); });
  view->SetUpNewDocument();
  // Cancel must leave the counts as they were and return before the load: no units, no ready map
  // and no new title.
  EXPECT_EQ(theApp.LevelCount[3], 5);
  EXPECT_EQ(doc->UnitCount, 0);
  EXPECT_EQ(view->MapReady, 0);
  EXPECT_NE(doc->Title, "Untitled");
}

// The same in the program's windows: the side panel's tree shows the new
// hierarchy as it was built.
TEST_F(NewDocument, TheHierarchyTabShowsTheGeneratedTree) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "Zonewright", wxDefaultPosition, wxSize(760, 520));
  auto* pane = new CSidePane(frame);
  g_pSidePane = pane;
  // The fixture's view has no window. This one gets its window as a child of the frame, which then
  // deletes it, so no unique_ptr may hold it.
  auto* windowed = new CZonewrightView;
  windowed->SetDocument(doc.get());
  windowed->Host = &ProgramViewHost();
  pane->ShowDocument(doc.get());
  ASSERT_TRUE(windowed->Create(frame));
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(pane, 0, wxEXPAND);
  pane->SetMinSize(wxSize(260, -1));
  row->Add(windowed, 1, wxEXPAND);
  frame->SetSizer(row);
  frame->Show();
  // The global moves to the new view before the old one is freed, so it never points at a deleted
  // view.
  g_pView = windowed;
  view.reset();

  Request(10, 3, 1);
  windowed->SetUpNewDocument();
  pane->ShowHierarchyTab();
  CHierarchyPage* page = HierarchyPage();
  ASSERT_NE(page, nullptr);
  wxTreeCtrl* tree = page->Tree();
  for (int i = kFirstUserItem; i <= doc->ItemCount; ++i) {
    const wxTreeItemId node = page->NodeOf(i);
    ASSERT_TRUE(node.IsOk()) << i;
    EXPECT_EQ(zw::ToCp1252(tree->GetItemText(node)), zw::FieldText(doc->Items[i].Name, sizeof doc->Items[i].Name));
    // A region's parent is 0, which is no user item, so only districts and territories have a
    // parent node to compare.
    if (doc->Items[i].Parent >= kFirstUserItem) {
      EXPECT_EQ(tree->GetItemParent(node), page->NodeOf(doc->Items[i].Parent)) << i;
    }
  }
  // Item 4 is the region. Counted through all levels it has 3 districts and 10 territories below
  // it.
  EXPECT_EQ(tree->GetChildrenCount(page->NodeOf(4), true), 13u);

  // About 400 ms of event handling lets the pane paint itself before its pixels are copied.
  for (int i = 0; i < 40; ++i) {
    wxTheApp->Yield(true);
    wxMilliSleep(10);
  }
  const wxSize size = pane->GetClientSize();
  wxBitmap shot(size);
  {
    // The inner block ends the memory DC, which releases the bitmap; it should not be saved while
    // still selected into a DC.
    wxMemoryDC memory(shot);
    wxClientDC client(pane);
    memory.Blit(0, 0, size.x, size.y, &client, 0, 0);
  }
  shot.SaveFile(zw::test::ArtifactFolder() + "new-document-hierarchy.png", wxBITMAP_TYPE_PNG);
  frame->Destroy();
  // Destroy only schedules the deletion of a frame, so events are handled until it and its
  // children are gone, and only then is the pane's global cleared.
  for (int i = 0; i < 3; ++i) wxTheApp->Yield(true);
  g_pSidePane = nullptr;
}

}  // namespace
