// An alignment built from a table: rows of geocodes and item names read
// through the data link (csv and workbooks through the program's ODBC
// driver, dBase files through its own reader) into the small map shown
// beside the hierarchy tree, wired as the program wires them.
#include <gtest/gtest.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "datasources/DataLink.h"
#include "document/JournalState.h"
#include "document/ProgramContext.h"
#include "document/ViewTypes.h"
#include "document/ZonewrightDoc.h"
#include "platform/Text.h"
#include "mapview/ZonewrightView.h"
#include "platform/StatusServices.h"
#include "resources/StringTable.h"
#include "sidepanel/HierarchyPage.h"
#include "tests/datasources/DBaseBytes.h"
#include "tests/datasources/LinkTestSupport.h"
#include "tests/datasources/QuillbaseBytes.h"
#include "tests/support/OdbcSession.h"
#include "tests/support/DefaultMapFixture.h"
#include "tests/support/JournalFixture.h"
#include "tests/support/OdbcTestDrivers.h"
#include "tests/support/TreeAndMapFixture.h"

namespace {

using zw::test::TableRows;

constexpr int kCountyLayer = 1;  // the fixture's counties C1..C6, layer code 1001

// Column layouts of the tables, as the wizard passes them.
struct Columns {
  int geocode = 0, territory = 1, district = -1, region = -1;
};
constexpr Columns kAllThree{0, 1, 2, 3};

class ImportAlignment : public zw::test::TreeAndMapTest {
 protected:
  void SetUp() override {
    JournalMapTest::SetUp();
    zw::test::UseTestOdbcDrivers(zw::test::AccessDriverLibrary(), zw::test::DesktopDriverLibrary());
    if (zw::test::DesktopDriverLibrary().empty())
      GTEST_SKIP() << "the program's ODBC driver is not built into this tree (ZW_ODBC_DRIVER_PATH)";
    PrepareFreshJournal();
    ShowTreeBesideMap();
  }

  // A csv file: a header, then the rows, every value quoted.
  std::string WriteCsv(const TableRows& rows, const std::string& header = "GEO,TERR,DIST,REG") {
    const std::string path = WorkDir() + "align.csv";
    std::ofstream out(path, std::ios::binary);
    out << header << "\r\n";
    for (const auto& row : rows) {
      for (size_t i = 0; i < row.size(); ++i) {
        std::string cell;
        for (char c : row[i]) cell += c == '"' ? std::string("\"\"") : std::string(1, c);
        out << (i ? "," : "") << '"' << cell << '"';
      }
      out << "\r\n";
    }
    return path;
  }
  // A workbook of one sheet written through the driver, text cells.
  std::string WriteWorkbook(const TableRows& rows) {
    const std::string book = WorkDir() + "align.xls";
    zw::test::OdbcSession db(false);
    EXPECT_TRUE(SQL_SUCCEEDED(
        db.Connect(zw::test::kExcelDriver, "DBQ={" + book + "};DefaultDir={" + WorkDir() + "};FIL=excel 5.0;")))
        << db.lastMessage;
    EXPECT_EQ(db.Exec("CREATE TABLE [Align] ([GEO] text(12), [TERR] text(30), [DIST] text(30), [REG] text(30))"),
              SQL_SUCCESS)
        << db.lastMessage;
    for (const auto& row : rows)
      EXPECT_EQ(db.Exec("INSERT INTO [Align] VALUES ('" + row[0] + "', '" + row[1] + "', '" + row[2] + "', '" +
                        row[3] + "')"),
                SQL_SUCCESS);
    EXPECT_TRUE(SQL_SUCCEEDED(db.Disconnect())) << db.lastMessage;
    return book;
  }
  std::string WriteDbf(const TableRows& rows) {
    zw::test::DBaseBytes table({{"GEO", 'C', 10}, {"TERR", 'C', 30}, {"DIST", 'C', 30}, {"REG", 'C', 30}});
    for (const auto& row : rows) table.Row(row);
    const std::string path = WorkDir() + "align.dbf";
    EXPECT_TRUE(table.WriteTo(path));
    return path;
  }

  // The same rows as units of a Quillbase database, each under its
  // territory, district and region records (codes 0, names 3, 5 and 7).
  std::string WriteQuillbase(const TableRows& rows) {
    zw::test::QuillbaseBytes db;
    std::vector<uint32_t> chain;
    uint32_t next = 56;
    for (const auto& row : rows) {
      const uint32_t region = next++, district = next++, territory = next++, unit = next++;
      db.Record(region, "R", row[3]);
      db.Record(district, "D", row[2]).parent = region;
      db.Record(territory, "T", row[1]).parent = district;
      db.Record(unit, row[0], "").parent = territory;
      chain.push_back(unit);
    }
    db.Chain(chain);
    const std::string path = WorkDir() + "align.dbc";
    EXPECT_TRUE(db.WriteTo(path));
    return path;
  }

  // A fresh document with its empty journal, beside a new tree.
  void Reopen(bool freshJournal = true) {
    link = std::make_unique<CDataLink>();
    if (page) {
      SetHierarchyPage(nullptr);
      page->ListenTo(nullptr);
    }
    view.reset();
    delete frame;
    frame = nullptr;
    page = nullptr;
    if (freshJournal) PrepareFreshJournal();
    MakeDocument();
    ShowTreeBesideMap();
  }
  void Open(DataSourceType type, const std::string& path) {
    zw::test::NameSource(*link, type, path);
    ASSERT_TRUE(link->Open()) << (ui.Messages().empty() ? std::string() : ui.Messages().front().text);
  }
  void Import(const Columns& c = kAllThree) {
    link->ImportAlignment(c.geocode, kCountyLayer, c.territory, c.district, c.region);
  }
  void ImportCsv(const TableRows& rows, const Columns& c = kAllThree, const std::string& header = "GEO,TERR,DIST,REG") {
    Open(SOURCE_TEXT, WriteCsv(rows, header));
    if (HasFatalFailure()) return;
    Import(c);
  }

  // An item by its names from the region down ("East/Coast/North"); 0 when
  // there is none.
  int Path(const std::string& path) const {
    for (int i = 1; i <= doc->ItemCount; ++i)
      if (doc->Items[i].Level > 0 && PathOf(i) == path) return i;
    return 0;
  }
  // The names from the region down to the item, "Unassigned" for the fixed ones.
  std::string PathOf(int item) const {
    std::string path;
    for (int i = item, steps = 0; i > 0 && i <= doc->ItemCount && steps < 8; i = doc->Items[i].Parent, ++steps)
      path = std::string(doc->Items[i].Name) + (path.empty() ? "" : "/" + path);
    return path;
  }
  // Every live item the user made, as paths in index order.
  std::vector<std::string> UserItems() const {
    std::vector<std::string> items;
    for (int i = kFirstUserItem; i <= doc->ItemCount; ++i)
      if (doc->Items[i].Level > 0) items.push_back(PathOf(i));
    return items;
  }
  std::string TerritoryOf(const std::string& county) const { return PathOf(doc->Units[Unit(county)].Item); }
  // Existing items given as paths, made as the hierarchy editing makes them.
  void MakeItems(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
      const size_t cut = path.rfind('/');
      const int parent = cut == std::string::npos ? 0 : Path(path.substr(0, cut));
      const int level = cut == std::string::npos ? LEVEL_REGION : doc->Items[parent].Level - 1;
      AddItem(level, path.substr(cut == std::string::npos ? 0 : cut + 1), parent);
    }
    page->RebuildTree();
  }
  void ExpectRestored() {
    EXPECT_EQ(view->CurrentLevel, LEVEL_TERRITORY);
    EXPECT_EQ(view->AlignmentLayer, kCountyLayer);
    EXPECT_EQ(view->CurrentTool, static_cast<uint32_t>(TOOL_ALIGNMENT));
    EXPECT_EQ(Program().AutoPointGeoAlign, 1);
    EXPECT_EQ(ui.WaitDepth(), 0);
    EXPECT_FALSE(CurrentProgress().active);
  }
  // What the tree shows of every user item: its node's parent, text and
  // icon (less the mark of the current node).
  std::vector<std::string> TreeShows() const {
    std::vector<std::string> shown;
    wxTreeCtrl& tree = *page->Tree();
    for (int i = kFirstUserItem; i <= doc->ItemCount; ++i) {
      const wxTreeItemId node = page->NodeOf(i);
      if (!node.IsOk()) {
        shown.push_back(PathOf(i) + ": no node");
        continue;
      }
      const int parent = page->ItemOfNode(tree.GetItemParent(node));
      shown.push_back(PathOf(i) + ": under " + (parent > 0 ? PathOf(parent) : "the root") + ", \"" +
                      tree.GetItemText(node).ToStdString() + "\", icon " +
                      std::to_string(tree.GetItemImage(node) - (i == page->CurItem)));
    }
    return shown;
  }
  // Boxes of a message of the string table (its id is in the caption).
  int CountMessages(unsigned id) const {
    int n = 0;
    for (const auto& shown : ui.Messages()) n += shown.caption.find(std::to_string(id)) != std::string::npos;
    return n;
  }
  // The journal's records after the header: type, object code and, for
  // items, the parent the record keeps.
  std::vector<std::string> JournalRecords() const {
    std::vector<std::string> records;
    for (const zw::test::JournalEntry& e : zw::test::ReadJournalEntries(JournalPath())) {
      std::string text = std::to_string(e.record.Type) + " " + zw::FieldText(e.record.Code, sizeof e.record.Code);
      if (e.record.Code[0] == 'H') text += " in " + std::to_string(e.record.Parent);
      records.push_back(text);
    }
    return records;
  }

  std::unique_ptr<CDataLink> link = std::make_unique<CDataLink>();
};

struct ImportCase {
  const char* what;
  std::vector<std::string> existing;  // items before the import, as paths
  TableRows rows;
  Columns columns;
  std::vector<std::string> items;  // the user's items afterwards, in index order
  std::vector<std::pair<std::string, std::string>> counties;  // county: its territory's path
  const char* header = "GEO,TERR,DIST,REG";
};

const ImportCase kCases[] = {
    {"new names create region, district and territory; other letter cases reuse them",
     {},
     {{"C1.0", "West", "Pacific", "Far West"}, {"C2", "west", "PACIFIC", "far west"}},
     kAllThree,
     {"Far West", "Far West/Pacific", "Far West/Pacific/West"},
     {{"C1", "Far West/Pacific/West"}, {"C2", "Far West/Pacific/West"}}},
    {"a district of another region's name is made again under the row's region",
     {"East", "East/Coast"},
     {{"C1", "Bay", "Coast", "West"}},
     kAllThree,
     {"East", "East/Coast", "West", "West/Coast", "West/Coast/Bay"},
     {{"C1", "West/Coast/Bay"}}},
    {"without a region column a found district keeps its region",
     {"East", "East/Coast", "West"},
     {{"C1", "Bay", "coast"}},
     {0, 1, 2, -1},
     {"East", "East/Coast", "West", "East/Coast/Bay"},
     {{"C1", "East/Coast/Bay"}},
     "GEO,TERR,DIST"},
    {"without a district column a found territory keeps its district",
     {"East", "East/Coast", "East/Coast/North"},
     {{"C1", "NORTH"}, {"C2", "north"}},
     {0, 1, -1, -1},
     {"East", "East/Coast", "East/Coast/North"},
     {{"C1", "East/Coast/North"}, {"C2", "East/Coast/North"}},
     "GEO,TERR"},
    {"a name of 25 characters is matched and made by its first 19",
     {},
     {{"C1", "Abcdefghijklmnopqrstuvwxy", "D", "R"}, {"C2", "ABCDEFGHIJKLMNOPQRSzzzzzz", "D", "R"}},
     kAllThree,
     {"R", "R/D", "R/D/Abcdefghijklmnopqrs"},
     {{"C1", "R/D/Abcdefghijklmnopqrs"}, {"C2", "R/D/Abcdefghijklmnopqrs"}}},
    {"a blank territory assigns nothing but its region and district are made",
     {},
     {{"C1", "   ", "D", "R"}},
     kAllThree,
     {"R", "R/D"},
     {{"C1", "Unassigned/Unassigned/Unassigned"}}},
    {"an empty region cell keeps the previous row's region",
     {},
     {{"C1", "T1", "D1", "R1"}, {"C2", "T2", "D2", ""}},
     kAllThree,
     {"R1", "R1/D1", "R1/D1/T1", "R1/D2", "R1/D2/T2"},
     {{"C1", "R1/D1/T1"}, {"C2", "R1/D2/T2"}}},
    {"a geocode not on the layer changes nothing",
     {},
     {{"C9", "T1", "D1", "R1"}, {"T1", "T2", "D2", "R2"}},
     kAllThree,
     {},
     {}},
    {"regions in the first column import like any other",
     {},
     {{"R", "C3", "T", "D"}},
     {1, 2, 3, 0},
     {"R", "R/D", "R/D/T"},
     {{"C3", "R/D/T"}},
     "REG,GEO,TERR,DIST"},
    {"geocode and territory only: the territories go under the unassigned district",
     {},
     {{"C1", "T1"}, {"C2", "T2"}, {"C3", "t1"}},
     {0, 1, -1, -1},
     {"Unassigned/Unassigned/T1", "Unassigned/Unassigned/T2"},
     {{"C1", "Unassigned/Unassigned/T1"}, {"C2", "Unassigned/Unassigned/T2"}, {"C3", "Unassigned/Unassigned/T1"}},
     "GEO,TERR"},
    {"a territory named Unassigned takes the unit back to the fixed territory",
     {},
     {{"C1", "T1", "D1", "R1"}, {"C1", "unassigned", "D1", "R1"}},
     kAllThree,
     {"R1", "R1/D1", "R1/D1/T1"},
     {{"C1", "Unassigned/Unassigned/Unassigned"}}},
    {"blanks around the geocode are no part of it",
     {},
     {{" C1", "T1", "D1", "R1"}, {"C2 ", "T1", "D1", "R1"}, {"\tC3.0 ", "T1", "D1", "R1"}},
     kAllThree,
     {"R1", "R1/D1", "R1/D1/T1"},
     {{"C1", "R1/D1/T1"}, {"C2", "R1/D1/T1"}, {"C3", "R1/D1/T1"}}},
    {"quotes, semicolons and control characters are kept, cut to 19 bytes",
     {},
     {{"C1", "O'Neil \"Big\"; \x01 and the rest", "D;1", "R'1"}},
     kAllThree,
     {"R'1", "R'1/D;1", "R'1/D;1/O'Neil \"Big\"; \x01 and"},
     {{"C1", "R'1/D;1/O'Neil \"Big\"; \x01 and"}}},
    {"rows before any district name leave their territory under the unassigned district, the first gets a new "
     "district above it",
     {},
     {{"C1", "Early", "", "R1"}, {"C2", "Later", "", "R1"}, {"C3", "T3", "D3", "R1"}},
     kAllThree,
     {"R1", "R1/New Item/Early", "Unassigned/Unassigned/Later", "R1/D3", "R1/D3/T3", "R1/New Item"},
     {{"C1", "R1/New Item/Early"}, {"C2", "Unassigned/Unassigned/Later"}, {"C3", "R1/D3/T3"}}},
};

TEST_F(ImportAlignment, TheEdgeCasesOfATable) {
  for (const ImportCase& c : kCases) {
    SCOPED_TRACE(c.what);
    Reopen();
    ASSERT_FALSE(HasFatalFailure());
    MakeItems(c.existing);
    ImportCsv(c.rows, c.columns, c.header);
    EXPECT_EQ(UserItems(), c.items);
    for (const auto& [county, path] : c.counties) EXPECT_EQ(TerritoryOf(county), path) << county;
    // A new item above an orphan is named in place in the tree.
    wxTextCtrl* edit = page->Tree()->GetEditControl();
    const bool orphaned = std::find(c.items.begin(), c.items.end(), "R1/New Item") != c.items.end();
    EXPECT_EQ(edit != nullptr, orphaned);
    if (edit) {
      EXPECT_EQ(edit->GetValue(), "New Item");
      page->Tree()->EndEditLabel(page->NodeOf(Path("R1/New Item")), true);
    }
    ExpectRestored();
    EXPECT_TRUE(ui.Messages().empty());
    // The tree shows what a tree built afresh from the items shows.
    const std::vector<std::string> shown = TreeShows();
    page->RebuildTree();
    EXPECT_EQ(shown, TreeShows());
    for (int i = 1; i <= doc->ItemCount; ++i) EXPECT_FALSE(doc->Items[i].Flags & ITEM_CHANGED) << i;
    link->Close();
  }
}

// The same rows from each kind of source: blanks kept around the codes by
// the text sources, trimmed by the dBase reader, are no part of them.
TEST_F(ImportAlignment, EveryKindOfSourceGivesTheSameAlignment) {
  const TableRows rows = {{" C1", "North", "Coast", "East"}, {"C2 ", "South", "Coast", "East"},
                          {"C3", "north", "COAST", "east"}, {"C9", "Lost", "Coast", "East"}};
  const struct {
    DataSourceType type;
    const char* what;
  } sources[] = {{SOURCE_TEXT, "csv"}, {SOURCE_EXCEL, "xls"}, {SOURCE_DBASE, "dbf"}, {SOURCE_QUILLBASE, "Quillbase"}};
  for (const auto& source : sources) {
    SCOPED_TRACE(source.what);
    Reopen();
    const std::string path = source.type == SOURCE_TEXT    ? WriteCsv(rows)
                             : source.type == SOURCE_EXCEL ? WriteWorkbook(rows)
                             : source.type == SOURCE_DBASE ? WriteDbf(rows)
                                                           : WriteQuillbase(rows);
    Open(source.type, path);
    ASSERT_FALSE(HasFatalFailure());
    Import(source.type == SOURCE_QUILLBASE ? Columns{0, 3, 5, 7} : kAllThree);
    EXPECT_EQ(UserItems(), (std::vector<std::string>{"East", "East/Coast", "East/Coast/North", "East/Coast/South"}));
    EXPECT_EQ(TerritoryOf("C1"), "East/Coast/North");
    EXPECT_EQ(TerritoryOf("C2"), "East/Coast/South");
    EXPECT_EQ(TerritoryOf("C3"), "East/Coast/North");
    EXPECT_TRUE(ui.Messages().empty());
  }
}

// Every change is journalled as the operations write it, none enters the
// undo log, and the journal alone rebuilds the same alignment.
TEST_F(ImportAlignment, JournalsEveryChangeAndLeavesNothingToUndo) {
  ImportCsv({{"C1", "T1", "D1", "R1"}, {"C2", "T1", "D1", "R1"}, {"C3", "T2", "D1", "R1"}});
  // Towns T1 and T2 lie inside C1 and follow it, with no records of their own.
  EXPECT_EQ(doc->Units[Unit("T1", 1002)].Item, Path("R1/D1/T1"));
  EXPECT_EQ(JournalRecords(), (std::vector<std::string>{"-1 H0004 in 0", "0 H0004 in 0", "-1 H0005 in 0",
                                                        "0 H0005 in 4", "-1 H0006 in 0", "0 H0006 in 5", "0 C1",
                                                        "0 C2", "-1 H0007 in 0", "0 H0007 in 5", "0 C3"}));
  EXPECT_EQ(view->UndoPos, 0);
  EXPECT_EQ(view->UndoLimit, 0);
  EXPECT_TRUE(doc->IsModified());

  const std::vector<std::string> items = UserItems();
  view->OnEditUndo();
  EXPECT_EQ(UserItems(), items);
  EXPECT_EQ(TerritoryOf("C1"), "R1/D1/T1");
  EXPECT_EQ(TerritoryOf("C3"), "R1/D1/T2");

  StampJournalSaved();
  Reopen(false);
  doc->ReplayJournal();
  EXPECT_EQ(UserItems(), items);
  EXPECT_EQ(TerritoryOf("C1"), "R1/D1/T1");
  EXPECT_EQ(TerritoryOf("C2"), "R1/D1/T1");
  EXPECT_EQ(TerritoryOf("C3"), "R1/D1/T2");
}

TEST_F(ImportAlignment, ATableWithoutRowsChangesNothing) {
  // A territory left under the unassigned district beside a real district:
  // an import with rows would give it a district of its own.
  MakeItems({"East", "East/Coast"});
  AddItem(LEVEL_TERRITORY, "Stray", 2);
  page->RebuildTree();
  doc->SetModifiedFlag(false);
  const uint64_t journal = doc->JournalLength();
  const std::vector<std::string> items = UserItems();
  ImportCsv({});
  EXPECT_EQ(UserItems(), items);
  EXPECT_EQ(doc->JournalLength(), journal);
  EXPECT_FALSE(doc->IsModified());
  EXPECT_EQ(page->Tree()->GetEditControl(), nullptr);
  ExpectRestored();
}

// A link read part way counts its rows again from the first.
TEST_F(ImportAlignment, ALinkAlreadyReadIsImportedFromItsFirstRow) {
  Open(SOURCE_TEXT, WriteCsv({{"C1", "T1", "D1", "R1"}, {"C2", "T2", "D1", "R1"}, {"C3", "T3", "D1", "R1"}}));
  ASSERT_EQ(link->CountRecords(), 3);
  ASSERT_EQ(link->FetchNext(), 0);
  ASSERT_EQ(link->FetchNext(), 0);
  Import();
  EXPECT_EQ(TerritoryOf("C1"), "R1/D1/T1");
  EXPECT_EQ(TerritoryOf("C3"), "R1/D1/T3");
}

// A full hierarchy says so once; rows that need no new item still import.
TEST_F(ImportAlignment, AFullHierarchyIsReportedOnce) {
  {
    CZonewrightDoc::JournalAction action(*doc);
    while (doc->ItemCount < kMaxItemNumber) zw::test::MakeJournalItem(*doc, LEVEL_TERRITORY, "Filler", 0x808080);
  }
  ImportCsv({{"C1", "New 1"}, {"C2", "New 2"}, {"C3", "Filler"}, {"C4", "New 3"}}, {0, 1, -1, -1}, "GEO,TERR");
  EXPECT_EQ(CountMessages(10036), 1);
  EXPECT_EQ(ui.Messages().size(), 1u);
  EXPECT_EQ(doc->ItemCount, kMaxItemNumber);
  EXPECT_EQ(doc->Units[Unit("C3")].Item, kFirstUserItem);
  EXPECT_EQ(doc->Units[Unit("C1")].Item, 3);
  ExpectRestored();
}

// The statement fails after the first row (its cursor closed under it, as a
// driver that lost its file would): the rows read stay, the orphan pass
// still runs and everything is given back.
class CursorCloser : public IDocumentListener {
 public:
  explicit CursorCloser(CDataLink& link) : link_(link) {}
  void ItemAdded(int) override {
    if (link_.Statement) SQLFreeStmt(link_.Statement, SQL_CLOSE);
  }

 private:
  CDataLink& link_;
};

TEST_F(ImportAlignment, AReadingErrorMidTableStillRunsTheOrphanPassAndTheRestoring) {
  MakeItems({"East", "East/Coast"});
  CursorCloser closer(*link);
  closer.ListenTo(doc.get());
  ImportCsv({{"C1", "Stray", ""}, {"C2", "North", "Coast"}}, {0, 1, 2, -1}, "GEO,TERR,DIST");
  closer.ListenTo(nullptr);
  EXPECT_EQ(CountMessages(10013), 1);
  // Stray's new district goes under the current region, the fixed one, so
  // that district gets a new region above it in turn.
  EXPECT_EQ(TerritoryOf("C1"), "New Item/New Item/Stray");
  EXPECT_EQ(Path("East/Coast/North"), 0) << "the second row was never read";
  EXPECT_EQ(doc->Units[Unit("C2")].Item, 3);
  ASSERT_NE(page->Tree()->GetEditControl(), nullptr);
  EXPECT_EQ(page->Tree()->GetEditControl()->GetValue(), "New Item");
  page->Tree()->EndEditLabel(page->NodeOf(Path("New Item")), true);
  EXPECT_EQ(view->UndoLimit, 0);
  ExpectRestored();
}

// The default map: counties by their codes as a workbook or a text file
// gives them (06037.0, or padded with blanks), in three regions.
TEST(ImportAlignmentOnTheDefaultMap, ACountyTableOfThreeRegions) {
  zw::test::UseTestOdbcDrivers(zw::test::AccessDriverLibrary(), zw::test::DesktopDriverLibrary());
  if (zw::test::DesktopDriverLibrary().empty()) GTEST_SKIP() << "the program's ODBC driver is not built";
  Program().DocPath.clear();  // a new, untitled document
  zw::test::DefaultMap map;
  if (!map.Available()) GTEST_SKIP() << "no default cartography in the build folder";
  ASSERT_TRUE(map.Loaded());
  CZonewrightDoc& doc = *map.doc;
  CZonewrightView& view = *map.view;
  int counties = 0;
  for (int s = 1; s < kLayerSlots; ++s)
    if (view.LayerCode[s] == 600102) counties = s;
  ASSERT_GT(counties, 0);
  view.AlignmentLayer = counties;

  zw::test::TempDir work;
  const std::string path = work.File("counties.csv");
  std::ofstream(path, std::ios::binary) << "FIPS,TERRITORY,DISTRICT,REGION\r\n"
                                           "06037.0,Los Angeles,Southland,West\r\n"
                                           "\" 06059\",Orange,Southland,West\r\n"
                                           "06073,San Diego,southland,west\r\n"
                                           "17031,Chicago,Lakes,Central\r\n"
                                           "08031,Denver,Front Range,Central\r\n"
                                           "36061,Manhattan,Metro,East\r\n"
                                           "25025,Boston,New England,East\r\n"
                                           "99999,Nowhere,Metro,East\r\n";
  CDataLink link;
  zw::test::NameSource(link, SOURCE_TEXT, path);
  ASSERT_TRUE(link.Open());
  link.ImportAlignment(0, counties, 1, 2, 3);

  auto owner = [&](const char* code, int layerCode, int level) {
    const int unit = doc.FindUnit(code, layerCode);
    EXPECT_GT(unit, 0) << code;
    if (unit <= 0) return std::string();
    int item = doc.Units[unit].Item;
    for (int steps = 0; item > 0 && doc.Items[item].Level < level && steps < 4; ++steps) item = doc.Items[item].Parent;
    return std::string(doc.Items[item].Name);
  };
  const struct {
    const char* code;
    const char* territory;
    const char* region;
  } expected[] = {{"06037", "Los Angeles", "West"}, {"06059", "Orange", "West"},   {"06073", "San Diego", "West"},
                  {"17031", "Chicago", "Central"},  {"08031", "Denver", "Central"}, {"36061", "Manhattan", "East"},
                  {"25025", "Boston", "East"}};
  for (const auto& e : expected) {
    EXPECT_EQ(owner(e.code, 600102, LEVEL_TERRITORY), e.territory) << e.code;
    EXPECT_EQ(owner(e.code, 600102, LEVEL_REGION), e.region) << e.code;
  }
  EXPECT_EQ(owner("06001", 600102, LEVEL_TERRITORY), "Unassigned");
  int made = 0;
  for (int i = kFirstUserItem; i <= doc.ItemCount; ++i) made += doc.Items[i].Level > 0;
  EXPECT_EQ(made, 3 + 5 + 7);
  EXPECT_EQ(view.AlignmentLayer, counties);
  EXPECT_TRUE(map.ui.Messages().empty());
}

}  // namespace
