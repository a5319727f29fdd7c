// The wizard's Select Data Source and Select Alignment Fields pages in real
// windows over tables read through unixODBC and the program's own driver:
// linking and browsing a table, the link line, the field choices, and the
// documents the finish builds from them.
#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dir.h>
#include <wx/stattext.h>

#include <filesystem>

#include "document/HierarchyItems.h"
#include "document/LevelNames.h"
#include "platform/gui/ImageObject.h"
#include "shell/WizardTextList.h"
#include "tests/shell/WizardFixture.h"

namespace {

using zw::test::Choose;
using zw::test::ClickButton;
using zw::test::Pick;
using zw::test::Settle;

constexpr int kAllSupportedFormats = 8;
// The menu command that shows the source and fields pages alone and aligns the document already
// open.
constexpr int kAlignmentFromDataSource = 32820;

// Column 0 holds the county code and columns 1 to 3 the names from territory up to region. County
// 02002 is left out on purpose, so the tests can see where a county that is not in the table ends.
const char* kTerritoryTable =
    "GEO,TERR_NAME,DIST_NAME,REGION_NAME\r\n"
    "01001,North,Upland,East\r\n"
    "01002,North,Upland,East\r\n"
    "02001,South,Lowland,East\r\n";

wxImage CapturePage(wxWindow& page) {
  // Other tests' windows on the display must not cover the page.
  page.Raise();
  // Paints what is still pending, then gives the display a moment, so that the copy below does not
  // catch a half-drawn page.
  page.Update();
  Settle(20);
  const wxSize size = page.GetClientSize();
  wxBitmap shot(size);
  {
    // The block ends both contexts before the bitmap is converted, since a bitmap should not be
    // read while a memory context still holds it.
    wxMemoryDC memory(shot);
    wxClientDC client(&page);
    memory.Blit(0, 0, size.x, size.y, &client, 0, 0);
  }
  return shot.ConvertToImage();
}

void SaveScreenshot(wxWindow& page, const std::string& name) {
  // wxImage can save a PNG only once a handler for that format is registered.
  zw::EnsureImageHandlers();
  CapturePage(page).SaveFile(zw::test::ArtifactFolder() + name, wxBITMAP_TYPE_PNG);
}

// The texts of the list from top to bottom. The source page's field list shows field names at
// first and a record's values while browsing, so the same helper checks both.
std::vector<std::string> Rows(const CWizardTextList& list) {
  std::vector<std::string> rows;
  for (size_t i = 0; i < list.Count(); ++i) rows.push_back(list.Text(i).ToStdString());
  return rows;
}

// The page must have a window with this id, because the result of FindWindow is used unchecked.
std::string LabelOf(wxDialog& page, int id) { return page.FindWindow(id)->GetLabel().ToStdString(); }

// Queues the pages' actions through small helpers and reads the finished document back as paths
// and codes. The helpers run nothing themselves: the queued actions take place when StartProgram
// or Command runs the wizard.
class WizardDataSource : public zw::test::WizardTest {
 protected:
  void SetUp() override {
    WizardTest::SetUp();
    // A failure or skip in the base SetUp ends that function but not this one, so it has to be
    // asked for here.
    if (HasFatalFailure() || IsSkipped()) return;
    if (!UseOdbc()) GTEST_SKIP() << "the program's ODBC driver is not built";
  }
  // Start page and method page on the way to a new document from a table.
  void ThenToDataSource() {
    Then("start", [](wxDialog& page) {
      Choose(page, CWizardStartPage::ID_CREATE);
      ClickButton(page, CWizardStartPage::ID_NEXT);
    });
    Then("method", [](wxDialog& page) {
      Choose(page, CWizardMethodPage::ID_FROM_TABLE);
      ClickButton(page, CWizardMethodPage::ID_NEXT);
    });
  }
  // The data-source page links `path` and joins field `field` to the counties.
  void ThenLink(const std::string& path, int field = 0) {
    // The path and field are copied into the action because it runs after this function has
    // returned. Tests that capture by reference instead run the wizard while their own variables
    // are still alive.
    Then("source", [this, path, field](wxDialog& dialog) {
      auto& page = static_cast<CWizardDataSourcePage&>(dialog);
      // The answer must be queued before Browse, which asks for the file at once. Without one the
      // dialog counts as cancelled.
      ui.QueueFile(path, kAllSupportedFormats);
      page.Browse();
      page.Fields()->SetSelection(field);
      // Rows count from 0 and slots from 1, so the counties, listed after the states, stand one
      // row below their slot number.
      page.Layers()->SetSelection(kCountySlot - 1);
      ClickButton(page, CWizardDataSourcePage::ID_NEXT);
    });
  }
  // The fields page's choices by column (-1 none), then Finish.
  void ThenFields(int territory, int district, int region, bool useLabels = false) {
    Then("fields", [=](wxDialog& dialog) {
      auto& page = static_cast<CWizardFieldsPage&>(dialog);
      const int columns[3] = {territory, district, region};
      // The order matters: the district list is enabled by a territory choice and the region list
      // by a district choice. Row 0 is "-- NONE --", so a column stands one row further down:
      // column 1, TERR_NAME, is row 2.
      for (int i = 0; i < 3; ++i)
        if (columns[i] >= 0) Pick(page.FieldList(i), columns[i] + 1);
      if (useLabels) Choose(page, CWizardFieldsPage::ID_USE_FIELD_LABELS);
      ClickButton(page, CWizardFieldsPage::ID_FINISH);
    });
  }
  // A new, empty document made by the wizard at start-up, its map loaded.
  void StartOnEmptyDocument() {
    Then("start", [](wxDialog& page) {
      Choose(page, CWizardStartPage::ID_CREATE);
      ClickButton(page, CWizardStartPage::ID_NEXT);
    });
    // The method page starts on from scratch, so Next alone leads to the hierarchy page, whose
    // Finish makes the document.
    ThenClick("method", CWizardMethodPage::ID_NEXT);
    ThenClick("hierarchy", CWizardHierarchyPage::ID_FINISH);
    StartProgram();
  }

  // The names from the top level down to the item, joined by slashes: for a territory,
  // region/district/territory, as in "Unassigned/Upland/North". It climbs by Parent, putting each
  // name in front, and stops at item 0. The limit of eight steps ends the climb even if the
  // parents form a loop.
  std::string PathOf(int item) const {
    std::string path;
    for (int i = item, steps = 0; i > 0 && steps < 8; i = g_pDoc->Items[i].Parent, ++steps)
      path = std::string(g_pDoc->Items[i].Name) + (path.empty() ? "" : "/" + path);
    return path;
  }
  // Index of the county with this code, or 0 when there is none; units count from 1. The layer is
  // compared as well, because the document's units can belong to other layers.
  int Unit(const std::string& code) const {
    for (int u = 1; u <= g_pDoc->UnitCount; ++u)
      if (g_pDoc->Units[u].Layer == kCountySlot && code == g_pDoc->Units[u].Code) return u;
    return 0;
  }
  // Full path of the item a county is assigned to. The code must be one of a county in the
  // document.
  std::string TerritoryOf(const std::string& code) const { return PathOf(g_pDoc->Units[Unit(code)].Item); }
  // All the alignment journals in the user folder, joined into one text, or an empty text if there
  // are none. The order in which the files are found does not matter, as the caller just looks for
  // a name in it.
  std::string JournalText() const {
    wxArrayString found;
    wxDir::GetAllFiles(UserDir(), &found, "TempAlign*", wxDIR_FILES);
    std::string text;
    for (const wxString& path : found) {
      std::ifstream in(path.ToStdString(), std::ios::binary);
      text.append(std::istreambuf_iterator<char>(in), {});
    }
    return text;
  }
};

// Follows the source page from its empty state through Browse to both ends of the records, then
// cancels.
TEST_F(WizardDataSource, BrowseListsTheFieldsJoinsTheFirstToALayerAndTheRecordsCanBeBrowsed) {
  const std::string path = WriteCsv("plan.csv", "GEO,TERR\r\n01001,North\r\n01002,Middle\r\n02001,South\r\n");
  ThenToDataSource();
  Then("source", [&](wxDialog& dialog) {
    auto& page = static_cast<CWizardDataSourcePage&>(dialog);
    // Before a file is linked there is nothing to join, so the layer list and Next are disabled
    // although the layers are already listed.
    EXPECT_EQ(page.Fields()->Count(), 0u);
    EXPECT_FALSE(page.Layers()->IsEnabled());
    EXPECT_FALSE(page.FindWindow(CWizardDataSourcePage::ID_NEXT)->IsEnabled());
    EXPECT_TRUE(page.FindWindow(CWizardDataSourcePage::ID_BACK)->IsShown());
    EXPECT_TRUE(page.FindWindow(CWizardDataSourcePage::ID_FINISH)->IsShown());
    EXPECT_EQ(LabelOf(page, CWizardDataSourcePage::ID_LAYER_LABEL), "Zonewright Map Layer:");
    ASSERT_EQ(Rows(*page.Layers()), (std::vector<std::string>{"States", "Counties"})) << "the containment layers";
    EXPECT_EQ(page.Layers()->Data(1), kCountySlot);

    ui.QueueFile(path, kAllSupportedFormats);
    page.Browse();
    EXPECT_EQ(LabelOf(page, CWizardDataSourcePage::ID_FIELD_LABEL), "Fields in plan.csv:");
    EXPECT_EQ(Rows(*page.Fields()), (std::vector<std::string>{"GEO", "TERR"}));
    EXPECT_TRUE(page.Layers()->IsEnabled());
    // Browse selects the first field and the first layer by itself, which is enough to enable
    // Next.
    EXPECT_EQ(page.Fields()->GetSelection(), 0);
    EXPECT_EQ(page.Layers()->GetSelection(), 0);
    EXPECT_TRUE(page.FindWindow(CWizardDataSourcePage::ID_NEXT)->IsEnabled());
    // The page has to be painted before the ends of the line are asked for.
    page.Update();
    Settle();
    EXPECT_FALSE(page.FieldMarker().IsEmpty()) << "the line joins the two";
    EXPECT_FALSE(page.LayerMarker().IsEmpty());

    // Browsing starts at -1, where the list shows the field names. Three steps lead to 0, 1 and 2,
    // the last of the three records.
    for (int k = 0; k < 3; ++k) page.NextRecord();
    EXPECT_EQ(page.RecordIndex, 2);
    EXPECT_EQ(Rows(*page.Fields()), (std::vector<std::string>{"02001", "South"}));
    page.NextRecord();  // at the last record nothing happens
    EXPECT_EQ(page.RecordIndex, 2);
    EXPECT_EQ(Rows(*page.Fields()), (std::vector<std::string>{"02001", "South"}));
    // Three steps lead from 2 back to -1 and the field names; the fourth must change nothing.
    for (int k = 0; k < 4; ++k) page.PreviousRecord();
    EXPECT_EQ(page.RecordIndex, -1);
    EXPECT_EQ(Rows(*page.Fields()), (std::vector<std::string>{"GEO", "TERR"}));
    ClickButton(page, CWizardDataSourcePage::ID_CANCEL);
  });
  StartProgram();
}

TEST_F(WizardDataSource, ACancelledOrUnreadableBrowseKeepsTheLinkedTable) {
  const std::string path = WriteCsv("plan.csv", "GEO,TERR\r\n01001,North\r\n");
  // The text would do as a CSV table, so it is the file's type that makes this browse fail.
  const std::string strange = WriteCsv("plan.xyz", "GEO\r\n");
  ThenToDataSource();
  Then("source", [&](wxDialog& dialog) {
    auto& page = static_cast<CWizardDataSourcePage&>(dialog);
    ui.QueueFile(path, kAllSupportedFormats);
    page.Browse();
    // Moves to record 0, so that the later checks can tell a link that was kept, with its place in
    // the table, from one that was opened afresh at -1.
    page.NextRecord();
    ASSERT_NE(g_pAlignLink, nullptr);
    CDataLink* linked = g_pAlignLink;
    page.Browse();  // the file dialog cancelled
    ui.QueueFile(strange, kAllSupportedFormats);
    page.Browse();  // a type no source reads
    // One message for two fruitless browses: the cancelled dialog reports nothing, the unknown
    // type reports 10034.
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_NE(ui.Messages()[0].caption.find("10034"), std::string::npos) << ui.Messages()[0].caption;
    EXPECT_EQ(g_pAlignLink, linked);
    ASSERT_NE(g_pAlignLinkSettings, nullptr);
    EXPECT_EQ(g_pAlignLinkSettings->Path, path);
    EXPECT_EQ(LabelOf(page, CWizardDataSourcePage::ID_FIELD_LABEL), "Fields in plan.csv:");
    EXPECT_EQ(page.RecordIndex, 0);
    EXPECT_EQ(Rows(*page.Fields()), (std::vector<std::string>{"01001", "North"}));
    page.NextRecord();  // one record only: nothing happens
    EXPECT_EQ(page.RecordIndex, 0);
    ClickButton(page, CWizardDataSourcePage::ID_CANCEL);
  });
  StartProgram();
}

// An empty file can be linked but offers no field to join. Stepping to the next record must be
// harmless there, and Next must stay disabled.
TEST_F(WizardDataSource, ATableWithoutColumnsLeavesNextDisabled) {
  const std::string path = WriteCsv("empty.csv", "");
  ThenToDataSource();
  Then("source", [&](wxDialog& dialog) {
    auto& page = static_cast<CWizardDataSourcePage&>(dialog);
    ui.QueueFile(path, kAllSupportedFormats);
    page.Browse();
    page.NextRecord();
    EXPECT_EQ(page.Fields()->Count(), 0u);
    EXPECT_FALSE(page.FindWindow(CWizardDataSourcePage::ID_NEXT)->IsEnabled());
    ClickButton(page, CWizardDataSourcePage::ID_CANCEL);
  });
  StartProgram();
}

TEST_F(WizardDataSource, BackFromTheFieldsPageShowsTheSameFileRecordAndChoices) {
  const std::string path = WriteCsv("plan.csv", kTerritoryTable);
  ThenToDataSource();
  Then("source", [&](wxDialog& dialog) {
    auto& page = static_cast<CWizardDataSourcePage&>(dialog);
    ui.QueueFile(path, kAllSupportedFormats);
    page.Browse();
    page.NextRecord();
    // Field 2 and layer 1 both differ from the selections Browse makes, 0 and 0. Seeing them again
    // after Back proves they were kept and not made anew.
    page.Fields()->SetSelection(2);
    page.Layers()->SetSelection(1);
    ClickButton(page, CWizardDataSourcePage::ID_NEXT);
  });
  Then("fields", [](wxDialog& dialog) {
    auto& page = static_cast<CWizardFieldsPage&>(dialog);
    // Rows 2 and 3 are the columns TERR_NAME and DIST_NAME, after the "-- NONE --" row.
    Pick(page.FieldList(0), 2);
    Pick(page.FieldList(1), 3);
    ClickButton(page, CWizardFieldsPage::ID_BACK);
  });
  Then("source", [&](wxDialog& dialog) {
    auto& page = static_cast<CWizardDataSourcePage&>(dialog);
    EXPECT_EQ(LabelOf(page, CWizardDataSourcePage::ID_FIELD_LABEL), "Fields in plan.csv:");
    EXPECT_EQ(page.RecordIndex, 0);
    EXPECT_EQ(Rows(*page.Fields()), (std::vector<std::string>{"01001", "North", "Upland", "East"}));
    EXPECT_EQ(page.Fields()->GetSelection(), 2);
    EXPECT_EQ(page.Layers()->GetSelection(), 1);
    ClickButton(page, CWizardDataSourcePage::ID_NEXT);
  });
  Then("fields", [](wxDialog& dialog) {
    auto& page = static_cast<CWizardFieldsPage&>(dialog);
    EXPECT_EQ(page.FieldList(0)->GetSelection(), 2) << "the earlier choices";
    EXPECT_EQ(page.FieldList(1)->GetSelection(), 3);
    // The earlier choices are back in the lists, but the district and region lists stay disabled
    // until a territory is picked again.
    EXPECT_FALSE(page.FieldList(1)->IsEnabled()) << "until the territory choice changes";
    EXPECT_FALSE(page.FieldList(2)->IsEnabled());
    ClickButton(page, CWizardFieldsPage::ID_CANCEL);
  });
  StartProgram();
}

TEST_F(WizardDataSource, TheFieldsPageBuildsTheHierarchyFromTheBottomUpAndNoTerritoryMeansNoImport) {
  const std::string path = WriteCsv("plan.csv", kTerritoryTable);
  ThenToDataSource();
  ThenLink(path);
  Then("fields", [](wxDialog& dialog) {
    auto& page = static_cast<CWizardFieldsPage&>(dialog);
    EXPECT_FALSE(page.ClearExistingBox()->IsShown()) << "only for Alignment from Data Source";
    EXPECT_FALSE(page.FindWindow(CWizardFieldsPage::ID_NEXT)->IsShown());
    EXPECT_EQ(LabelOf(page, CWizardFieldsPage::ID_TERRITORY_LABEL), "Select the Territory field");
    // Four columns of the table and the "-- NONE --" row in front of them.
    EXPECT_EQ(page.FieldList(0)->GetCount(), 5u);
    EXPECT_EQ(page.FieldList(0)->GetString(0), "-- NONE --");
    EXPECT_EQ(page.FieldList(0)->GetString(2), "TERR_NAME");
    EXPECT_FALSE(page.FieldList(1)->IsEnabled());
    Pick(page.FieldList(0), 2);
    EXPECT_TRUE(page.FieldList(1)->IsEnabled());
    EXPECT_FALSE(page.FieldList(2)->IsEnabled());
    Pick(page.FieldList(1), 3);
    EXPECT_TRUE(page.FieldList(2)->IsEnabled());
    Pick(page.FieldList(2), 4);
    // Taking the territory back must clear the two choices that rest on it, not merely disable
    // their lists. Finish then has no territory to import.
    Pick(page.FieldList(0), 0);
    for (int i = 1; i < 3; ++i) {
      EXPECT_EQ(page.FieldList(i)->GetSelection(), 0) << i;
      EXPECT_FALSE(page.FieldList(i)->IsEnabled()) << i;
    }
    ClickButton(page, CWizardFieldsPage::ID_FINISH);
  });
  StartProgram();
  ASSERT_NE(g_pDoc, nullptr);
  EXPECT_TRUE(theApp.NewDocument);
  // The document may hold user items of lower levels, so the check is on the level: nothing from
  // territory upwards may have been made.
  for (int i = kFirstUserItem; i <= g_pDoc->ItemCount; ++i)
    EXPECT_LT(g_pDoc->Items[i].Level, LEVEL_TERRITORY) << "no import: " << g_pDoc->Items[i].Name;
  EXPECT_EQ(g_pView->MapReady, 1);
}

// With a territory column alone, districts and regions have no names to take, so the imported
// territories go under the unassigned ones: county 01001 ends at "Unassigned/Unassigned/North".
TEST_F(WizardDataSource, ATableOfTerritoriesGivesANewDocumentAlignedUnderTheUnassignedDistrict) {
  const std::string path = WriteCsv("plan.csv", kTerritoryTable);
  ThenToDataSource();
  ThenLink(path);
  ThenFields(1, -1, -1);
  StartProgram();
  ASSERT_NE(g_pDoc, nullptr);
  EXPECT_EQ(TerritoryOf("01001"), "Unassigned/Unassigned/North");
  EXPECT_EQ(TerritoryOf("01002"), "Unassigned/Unassigned/North");
  EXPECT_EQ(TerritoryOf("02001"), "Unassigned/Unassigned/South");
  EXPECT_EQ(TerritoryOf("02002"), "Unassigned/Unassigned/Unassigned") << "not in the table";
  EXPECT_NE(JournalText().find("North"), std::string::npos) << "the journal holds the import";
  EXPECT_EQ(g_pView->MapReady, 1);
  // The layer joined on the source page becomes the program's alignment layer.
  EXPECT_EQ(theApp.AlignmentLayer, kCountySlot);
  EXPECT_EQ(g_LevelNames.Names[LEVEL_TERRITORY], "Territory") << "no labels asked for";
  EXPECT_FALSE(theApp.WizardRunning);
  EXPECT_EQ(g_pAlignLink, nullptr);
}

TEST_F(WizardDataSource, FieldLabelsNameTheLevelsOfTheChosenFieldsOnly) {
  const std::string path = WriteCsv("plan.csv", kTerritoryTable);
  // Read before the wizard runs. No region field is chosen below, so this name must still be there
  // afterwards, while the other two levels take their column names.
  const std::string region = g_LevelNames.Names[LEVEL_REGION];
  ThenToDataSource();
  ThenLink(path);
  // Columns 1 and 2 give the territory and the district; -1 leaves the region out, so 02001 ends
  // at "Unassigned/Lowland/South".
  ThenFields(1, 2, -1, true);
  StartProgram();
  EXPECT_EQ(TerritoryOf("01001"), "Unassigned/Upland/North");
  EXPECT_EQ(TerritoryOf("02001"), "Unassigned/Lowland/South");
  EXPECT_EQ(g_LevelNames.Names[LEVEL_TERRITORY], "TERR_NAME");
  EXPECT_EQ(g_LevelNames.Names[LEVEL_DISTRICT], "DIST_NAME");
  EXPECT_EQ(g_LevelNames.Names[LEVEL_REGION], region);
}

TEST_F(WizardDataSource, ATableUnderAPathLongerThanFiveHundredBytesIsReopenedWhole) {
  // The path is made long by repeating a short folder name, because common file systems limit a
  // single name far sooner than a whole path.
  std::string folder = WorkDir();
  while (folder.size() < 600) folder += "a-rather-long-folder-name-for-plans/";
  std::filesystem::create_directories(folder);
  const std::string path = folder + "plan.csv";
  // The unnamed stream closes at the end of the statement, so the table is complete on disk before
  // the wizard reads it.
  std::ofstream(path, std::ios::binary) << kTerritoryTable;
  ThenToDataSource();
  ThenLink(path);
  ThenFields(1, -1, -1);
  StartProgram();
  // GoogleTest evaluates the streamed part only when the check fails, so front() is not called on
  // an empty list.
  EXPECT_TRUE(ui.Messages().empty()) << ui.Messages().front().text;
  EXPECT_EQ(TerritoryOf("02001"), "Unassigned/Unassigned/South");
}

TEST_F(WizardDataSource, ATableThatCannotBeReopenedGivesTheDocumentWithoutAlignment) {
  const std::string path = WriteCsv("plan.csv", kTerritoryTable);
  ThenToDataSource();
  ThenLink(path);
  Then("fields", [&](wxDialog& dialog) {
    auto& page = static_cast<CWizardFieldsPage&>(dialog);
    Pick(page.FieldList(0), 2);
    // Removed after the source page has linked the table and before Finish reopens it. The failure
    // therefore falls on the import, when the new document is already decided on.
    std::filesystem::remove(path);
    ClickButton(page, CWizardFieldsPage::ID_FINISH);
  });
  StartProgram();
  EXPECT_FALSE(ui.Messages().empty()) << "the link said why";
  ASSERT_NE(g_pDoc, nullptr);
  EXPECT_TRUE(theApp.NewDocument);
  // The document is made all the same, with this county left where a new document puts it.
  EXPECT_EQ(TerritoryOf("01001"), "Unassigned/Unassigned/Unassigned");
  EXPECT_EQ(g_pView->MapReady, 1);
  EXPECT_FALSE(theApp.WizardRunning);
  EXPECT_EQ(g_pAlignLink, nullptr);
}

// One setting of the fields page's clear box and its effect on a county that the table does not
// mention.
struct DataSourceOnlyCase {
  const char* what;
  bool clear;
  const char* dane;  // where the county not in the table ends
};

class AlignmentFromDataSource : public WizardDataSource, public testing::WithParamInterface<DataSourceOnlyCase> {};

// Makes a document with one county assigned by hand, then runs the two pages on it. The table must
// align its own counties in both rows, while the clear box decides about the one assigned by hand.
TEST_P(AlignmentFromDataSource, AlignsTheOpenDocumentKeepingItsEditsAndClearsOnlyWhenAsked) {
  const DataSourceOnlyCase& c = GetParam();
  StartOnEmptyDocument();
  // Asserted because the next two lines take the last item for the one added here.
  ASSERT_EQ(AddHierarchyItem(LEVEL_TERRITORY, "Old"), AddItemResult::Added);
  // A new item goes to the end, so ItemCount is its index. Making it the current territory lets
  // AssignUnit give it the county.
  g_pDoc->CurrentItem[LEVEL_TERRITORY] = g_pDoc->ItemCount;
  g_pView->AssignUnit(Unit("02002"), false);
  g_pDoc->Title = "the open plan";
  // The document has to be modified before the command, or the same check afterwards would not
  // show that the edits were kept.
  ASSERT_TRUE(g_pDoc->IsModified());
  const std::string path = WriteCsv("plan.csv", kTerritoryTable);
  // The list still holds the pages of the start-up run, which would upset the comparison below.
  shown.clear();
  Then("source", [&](wxDialog& dialog) {
    auto& page = static_cast<CWizardDataSourcePage&>(dialog);
    // There is no method page to go back to and no document to make, so Back and Finish are hidden
    // and Next is the way on.
    EXPECT_FALSE(page.FindWindow(CWizardDataSourcePage::ID_BACK)->IsShown());
    EXPECT_FALSE(page.FindWindow(CWizardDataSourcePage::ID_FINISH)->IsShown());
    EXPECT_TRUE(page.FindWindow(CWizardDataSourcePage::ID_NEXT)->IsShown());
    ui.QueueFile(path, kAllSupportedFormats);
    page.Browse();
    page.Layers()->SetSelection(kCountySlot - 1);
    ClickButton(page, CWizardDataSourcePage::ID_NEXT);
  });
  Then("fields", [&](wxDialog& dialog) {
    auto& page = static_cast<CWizardFieldsPage&>(dialog);
    EXPECT_TRUE(page.ClearExistingBox()->IsShown());
    Pick(page.FieldList(0), 2);
    if (c.clear) Choose(page, CWizardFieldsPage::ID_CLEAR_EXISTING);
    ClickButton(page, CWizardFieldsPage::ID_FINISH);
  });
  Command(kAlignmentFromDataSource);
  EXPECT_EQ(shown, (std::vector<std::string>{"source", "fields"}));
  EXPECT_EQ(g_pDoc->Title, "the open plan") << "the same document";
  EXPECT_TRUE(g_pDoc->IsModified()) << "its edits still to be saved";
  EXPECT_EQ(TerritoryOf("01001"), "Unassigned/Unassigned/North");
  EXPECT_EQ(TerritoryOf("02002"), c.dane);
  // The mode lasts as long as the command; left on, it would carry over to the next run of the
  // wizard.
  EXPECT_FALSE(g_DataSourceOnly);
}

// Both rows follow the same steps but for the box. County 02002 was given to "Old" by hand and is
// not in the table, so it stays there in the first row and falls back to the unassigned territory
// in the second.
INSTANTIATE_TEST_SUITE_P(Cases, AlignmentFromDataSource,
                         testing::Values(DataSourceOnlyCase{"Kept", false, "Unassigned/Unassigned/Old"},
                                         DataSourceOnlyCase{"Cleared", true, "Unassigned/Unassigned/Unassigned"}),
                         [](const testing::TestParamInfo<DataSourceOnlyCase>& info) { return std::string(info.param.what); });

// --- the link line ------------------------------------------------------------

struct ScrolledRowCase {
  const char* what;
  int field;    // the chosen field
  int topRow;   // the list scrolled to this top row
  bool above;   // the line's end stands above the list (else below)
};

class LinkLine : public WizardDataSource, public testing::WithParamInterface<ScrolledRowCase> {};

TEST_P(LinkLine, PointsJustOutsideTheListWhenTheChosenFieldIsScrolledOutOfView) {
  const ScrolledRowCase& c = GetParam();
  std::string header;
  // Forty columns, FIELD_0 to FIELD_39, more than the list can show at once. The comma goes before
  // every name but the first.
  for (int k = 0; k < 40; ++k) header += (k ? ",FIELD_" : "FIELD_") + std::to_string(k);
  // Thirty-nine commas make one record of forty empty values, matching the header.
  const std::string path = WriteCsv("wide.csv", header + "\r\n" + std::string(39, ',') + "\r\n");
  ThenToDataSource();
  Then("source", [&](wxDialog& dialog) {
    auto& page = static_cast<CWizardDataSourcePage&>(dialog);
    ui.QueueFile(path, kAllSupportedFormats);
    page.Browse();
    ASSERT_EQ(page.Fields()->Count(), 40u);
    page.Fields()->SetSelection(c.field);
    // Scrolled after the selection is made, so that the chosen row ends up out of view.
    page.Fields()->ScrollToRow(c.topRow);
    // The page's own drawing into a bitmap: parallel tests' windows may cover the screen.
    wxBitmap drawn(page.GetClientSize());
    {
      wxMemoryDC memory(drawn);
      memory.SetBackground(wxBrush(page.GetBackgroundColour()));
      memory.Clear();
      page.DrawPage(memory);
    }
    // Converted after the block above has released the bitmap from its context.
    const wxImage shot = drawn.ConvertToImage();
    const wxRect list = page.Fields()->GetRect();
    const wxRect end = page.FieldMarker();
    ASSERT_FALSE(end.IsEmpty());
    if (c.above) {
      // The two limits together keep the end beside the list: past its edge, but by no more than
      // about a row, instead of where the hidden row would be.
      EXPECT_LE(end.GetBottom(), list.y) << "above the list";
      EXPECT_GE(end.y, list.y - page.Fields()->RowHeight());
    } else {
      EXPECT_GE(end.y, list.GetBottom()) << "below the list";
      EXPECT_LE(end.GetBottom(), list.GetBottom() + page.Fields()->RowHeight() + 1);
    }
    // The end's picture and the black line leaving it at its row.
    auto dark = [&shot](int x, int y) { return shot.GetRed(x, y) + shot.GetGreen(x, y) + shot.GetBlue(x, y) < 150; };
    // Dark means that red, green and blue add up to less than 150 out of 765, which allows for
    // slightly softened edges. Both points lie three pixels below the top of the end's rectangle.
    EXPECT_TRUE(dark(end.GetRight() - 1, end.y + 3)) << "the line starts at the end";
    EXPECT_TRUE(dark(end.x + 5, end.y + 3)) << "the end's picture";
    zw::EnsureImageHandlers();
    // The row's name is part of the file's name, so the two cases do not overwrite each other's
    // picture.
    shot.SaveFile(zw::test::ArtifactFolder() + std::string("wizard-link-line-") + c.what + ".png", wxBITMAP_TYPE_PNG);
    ClickButton(page, CWizardDataSourcePage::ID_CANCEL);
  });
  StartProgram();
}

// Field 2 with row 30 at the top lies above the visible rows; field 38 with row 0 at the top lies
// below them.
INSTANTIATE_TEST_SUITE_P(Cases, LinkLine,
                         testing::Values(ScrolledRowCase{"Above", 2, 30, true}, ScrolledRowCase{"Below", 38, 0, false}),
                         [](const testing::TestParamInfo<ScrolledRowCase>& info) { return std::string(info.param.what); });

// --- what the pages look like ---------------------------------------------------------

TEST_F(WizardDataSource, ScreenshotsOfThePages) {
  // Nothing is compared here: the pictures are left in the artifact folder to be looked at. A
  // single run passes through all five pages by going from scratch first and then back to take the
  // table route.
  const std::string path = WriteCsv("plan.csv", kTerritoryTable);
  Then("start", [](wxDialog& page) {
    SaveScreenshot(page, "wizard-start.png");
    Choose(page, CWizardStartPage::ID_CREATE);
    ClickButton(page, CWizardStartPage::ID_NEXT);
  });
  Then("method", [](wxDialog& page) {
    SaveScreenshot(page, "wizard-method.png");
    ClickButton(page, CWizardMethodPage::ID_NEXT);
  });
  Then("hierarchy", [](wxDialog& page) {
    SaveScreenshot(page, "wizard-hierarchy.png");
    // Back instead of Finish, so that the same run can still reach the source and fields pages.
    ClickButton(page, CWizardHierarchyPage::ID_BACK);
  });
  Then("method", [](wxDialog& page) {
    Choose(page, CWizardMethodPage::ID_FROM_TABLE);
    ClickButton(page, CWizardMethodPage::ID_NEXT);
  });
  Then("source", [&](wxDialog& dialog) {
    auto& page = static_cast<CWizardDataSourcePage&>(dialog);
    SaveScreenshot(page, "wizard-data-source.png");
    ui.QueueFile(path, kAllSupportedFormats);
    page.Browse();
    page.Fields()->SetSelection(0);
    page.Layers()->SetSelection(1);
    // Marks the page for painting, so that the next capture shows the line between the newly
    // chosen field and layer.
    page.Refresh();
    SaveScreenshot(page, "wizard-data-source-linked.png");
    ClickButton(page, CWizardDataSourcePage::ID_NEXT);
  });
  Then("fields", [](wxDialog& dialog) {
    auto& page = static_cast<CWizardFieldsPage&>(dialog);
    // A picked territory shows the page with its district list enabled, which tells more than its
    // first state.
    Pick(page.FieldList(0), 2);
    SaveScreenshot(page, "wizard-fields.png");
    ClickButton(page, CWizardFieldsPage::ID_CANCEL);
  });
  StartProgram();
}

}  // namespace
