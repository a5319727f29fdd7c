// The alignment export: the records and column names each format writes,
// byte for byte for the text and dBase files and read back through the data
// link for the workbook and the FoxPro table, and what a failure leaves.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>

#include "datasources/DataLink.h"
#include "datasources/ExportOptionsDlg.h"
#include "document/Cartography.h"
#include "document/LevelNames.h"
#include "platform/File.h"
#include "tests/datasources/DBaseBytes.h"
#include "tests/datasources/LinkTestSupport.h"
#include "tests/support/CartographyFixture.h"
#include "tests/support/JournalMapFixture.h"
#include "tests/support/OdbcSession.h"
#include "tests/support/OdbcTestDrivers.h"

namespace {

using zw::test::ReadFile;
using zw::test::TableRows;

// These are positions in the file chooser's type list, counted from 1. FoxPro is fifth only while
// Access is not offered; its own format number is 6, as the SaveFilter test below shows.
constexpr int kCsv = 1, kFixed = 2, kDBase = 3, kExcel = 4, kFoxProWithoutAccess = 5;

// The text must not be longer than `width`: the difference is unsigned and would wrap to a huge
// count instead of going negative.
std::string Pad(const std::string& text, size_t width) { return text + std::string(width - text.size(), ' '); }

// Counties C1..C5 (the alignment layer, listed out of code order) and a
// town inside C1 that follows it.
// Region East: district Coast with North (C1) and O'Hara (C2); region West:
// district Hills with Say "Hi" (C3); C4 and C5 unassigned.
class AlignmentExport : public zw::test::JournalMapTest {
 protected:
  void SetUp() override {
    JournalMapTest::SetUp();
    zw::test::UseTestOdbcDrivers(zw::test::AccessDriverLibrary(), zw::test::DesktopDriverLibrary());
    zw::test::FixtureLayer counties =
        zw::test::MakeFixtureLayer(1001, "Counties", SHAPE_POLYGON, LAYER_ALIGNMENT_CANDIDATE | LAYER_CONTAINMENT);
    // The position in this list is also the square's x coordinate, so C1 is placed at 1 and the
    // town at (1.5, 0.5) falls inside it. The order C3, C1, C2, C5, C4 makes an export that skips
    // the sorting visible.
    const char* names[][2] = {{"C3", "Clark"}, {"C1", "Adams"}, {"C2", "Baker \"B\""}, {"C5", "Essex"}, {"C4", "Dane"}};
    for (int i = 0; i < 5; ++i)
      counties.units.push_back(zw::test::SquareUnit(names[i][0], names[i][1], static_cast<float>(i), 0));
    zw::test::FixtureLayer towns = zw::test::MakeFixtureLayer(1002, "Towns", SHAPE_POINT, LAYER_ALIGNMENT_CANDIDATE | LAYER_CONTAINMENT);
    towns.units.push_back(zw::test::PointUnit("T1", "Alton", 1.5f, 0.5f));
    // The cartography must be on disk before LoadFresh makes the document from it, and the items
    // and moves below need that document.
    ASSERT_TRUE(zw::test::WriteCartography(ProgramDir(), {counties, towns}));
    ResetMapUnitCount();
    LoadFresh();
    ShowMap();
    // Without this flag the unassigned counties would not count as shown, and C4 and C5 would be
    // missing from the exports that take only shown units.
    view->Flags |= VF_SHOW_UNASSIGNED;
    // Items are made from the region down because each call needs the number of its parent; 0
    // stands for no parent.
    const int east = AddItem(LEVEL_REGION, "East", 0);
    const int coast = AddItem(LEVEL_DISTRICT, "Coast", east);
    north = AddItem(LEVEL_TERRITORY, "North", coast);
    const int ohara = AddItem(LEVEL_TERRITORY, "O'Hara", coast);
    const int west = AddItem(LEVEL_REGION, "West", 0);
    const int hills = AddItem(LEVEL_DISTRICT, "Hills", west);
    const int quote = AddItem(LEVEL_TERRITORY, "Say \"Hi\"", hills);
    MoveUnit(Unit("C1"), north);
    MoveUnit(Unit("C2"), ohara);
    MoveUnit(Unit("C3"), quote);
  }
  void TearDown() override {
    // The hook outlives the test object, so it is cleared here as well: a test that stops early
    // must not leave file steps refused for the next one.
    zw::SetFileStepHook({});
    JournalMapTest::TearDown();
  }

  // What Export does: the boxes taken (`options` may change them), the
  // highest level read, the file chosen with the file type `filterIndex`.
  bool Export(int filterIndex, const std::string& path,
              const std::function<void(CExportOptionsDlg&)>& options = {}) {
    CExportOptionsDlg dialog(*doc, *view);
    // The level is set before `options` runs, so a test can still lower it. The file choice is
    // queued before ExportAlignment, which asks for the file while it runs.
    dialog.HighestLevel = doc->GetHighestLevel();
    if (options) options(dialog);
    ui.QueueFile(path, filterIndex);
    return dialog.ExportAlignment();
  }
  bool OdbcDriverBuilt() const { return !zw::test::DesktopDriverLibrary().empty(); }
  // The rows of an exported table read back through the data link, the
  // column names first.
  TableRows ReadBack(DataSourceType type, const std::string& path, const std::string& table = std::string()) {
    CDataLink link;
    zw::test::NameSource(link, type, path);
    link.Table = table;
    // A link that does not open gives an empty table, without even the row of column names, so
    // callers that index into the result check its size first.
    if (!link.Open()) return {};
    TableRows rows(1);
    for (int i = 0; i < link.ColumnCount; ++i) rows[0].push_back(link.Columns[i].name);
    for (auto& row : zw::test::ReadLinkRows(link)) rows.push_back(row);
    return rows;
  }
  // No scratch file is left in the user folder.
  void ExpectNoScratchFile() {
    // The folder is searched for any name containing "ExportData", so a leftover is found whatever
    // its prefix or extension.
    for (const auto& entry : std::filesystem::directory_iterator(UserDir()))
      EXPECT_EQ(entry.path().filename().string().find("ExportData"), std::string::npos) << entry.path();
  }
  // The files of a folder, apart from those named.
  static std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      names.push_back(entry.path().filename().string());
    // A directory iterator gives entries in no fixed order; sorting lets two listings be compared
    // directly.
    std::sort(names.begin(), names.end());
    return names;
  }

  int north = 0;
};

TEST_F(AlignmentExport, DefaultOptionsWriteEveryShownCountyInCodeOrderAsQuotedCsv) {
  const std::string path = WorkDir() + "plan.csv";
  ASSERT_TRUE(Export(kCsv, path));
  EXPECT_EQ(ReadFile(path),
            "\"Counties\",\"Counties Name\",\"Territory\",\"District\",\"Region\"\r\n"
            "\"C1\",\"Adams\",\"North\",\"Coast\",\"East\"\r\n"
            "\"C2\",\"Baker \"\"B\"\"\",\"O'Hara\",\"Coast\",\"East\"\r\n"
            "\"C3\",\"Clark\",\"Say \"\"Hi\"\"\",\"Hills\",\"West\"\r\n"
            "\"C4\",\"Dane\",\"Unassigned\",\"Unassigned\",\"Unassigned\"\r\n"
            "\"C5\",\"Essex\",\"Unassigned\",\"Unassigned\",\"Unassigned\"\r\n");
  EXPECT_TRUE(ui.Messages().empty()) << "no message reports success";
  ExpectNoScratchFile();
  // The project's text driver reads the doubled quotes back as one.
  if (OdbcDriverBuilt()) {
    // Row 0 holds the column names, so C2 is row 2 and C3 is row 3. This proves that the quoting
    // is readable by a driver and not merely equal to the expected bytes.
    const TableRows rows = ReadBack(SOURCE_TEXT, path);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[2][1], "Baker \"B\"");
    EXPECT_EQ(rows[3][2], "Say \"Hi\"");
  }
}

TEST_F(AlignmentExport, FixedLengthColumnsAreOneWiderThanTheLongestItemNameAndNeverCut) {
  const std::string path = WorkDir() + "plan.txt";
  ASSERT_TRUE(Export(kFixed, path, [](CExportOptionsDlg& d) { d.IncludeHeader = false; }));
  // "Unassigned" is the longest item name: level columns of 11.
  const std::string expected = Pad("C1", 13) + Pad("Adams", 21) + Pad("North", 11) + Pad("Coast", 11) +
                               Pad("East", 11) + "\r\n" + Pad("C2", 13) + Pad("Baker \"B\"", 21) +
                               Pad("O'Hara", 11) + Pad("Coast", 11) + Pad("East", 11) + "\r\n";
  const std::string text = ReadFile(path);
  ASSERT_GE(text.size(), expected.size());
  EXPECT_EQ(text.substr(0, expected.size()), expected);
  // Each line is 13 + 21 + 33 characters plus the two of the line end, 69 in all, so five counties
  // without a header make 345 bytes.
  EXPECT_EQ(text.size(), 5 * (13 + 21 + 3 * 11 + 2u));

  // A name longer than its column is written whole.
  g_LevelNames.Names[LEVEL_TERRITORY] = "Sales Territory";
  // A highest level of 3 leaves the territory as the only level column. Its 15-character heading
  // overruns the 11-character column and is followed directly by the line end, with no padding and
  // no cut.
  ASSERT_TRUE(Export(kFixed, path, [](CExportOptionsDlg& d) { d.HighestLevel = 3; }));
  EXPECT_EQ(ReadFile(path).substr(0, 13 + 21 + 15 + 2),
            Pad("Counties", 13) + Pad("Counties Name", 21) + "Sales Territory\r\n");
}

TEST_F(AlignmentExport, DBaseOfThreeColumnsHasTheHeaderRecordsAndCountOfTheFormat) {
  const std::string path = WorkDir() + "plan.dbf";
  ASSERT_TRUE(Export(kDBase, path, [](CExportOptionsDlg& d) { d.HighestLevel = 3; }));
  // A dBase field name holds at most 10 characters, so the name column takes the first six letters
  // of the layer's name and adds NAME: COUNTI and NAME give COUNTINAME. The level's name keeps its
  // own letter case.
  zw::test::DBaseBytes expected({{"COUNTIES", 'C', 12}, {"COUNTINAME", 'C', 20}, {"Territory", 'C', 20}});
  expected.Row({"C1", "Adams", "North"})
      .Row({"C2", "Baker \"B\"", "O'Hara"})
      .Row({"C3", "Clark", "Say \"Hi\""})
      .Row({"C4", "Dane", "Unassigned"})
      .Row({"C5", "Essex", "Unassigned"});
  std::string golden = expected.Bytes();
  // Updated on the test clock's day, 14 March 2026: the year counts from 1900.
  golden[1] = 126;
  golden[2] = 3;
  golden[3] = 14;
  const std::string bytes = ReadFile(path);
  EXPECT_EQ(bytes, golden);
  // The header is 32 bytes, 32 for each of three fields and one terminator, 129 in all. A record
  // is one deletion mark plus 12 + 20 + 20 characters, 53 in all, and one end-of-file byte closes
  // the file. Bytes 4, 8 and 10 are the low bytes of the record count, header length and record
  // length; all three values fit in one byte.
  ASSERT_EQ(bytes.size(), 129u + 5 * 53 + 1);
  EXPECT_EQ(static_cast<uint8_t>(bytes[8]), 129);
  EXPECT_EQ(static_cast<uint8_t>(bytes[10]), 53);
  EXPECT_EQ(static_cast<uint8_t>(bytes[4]), 5) << "the count of the records written";
  EXPECT_EQ(bytes.back(), '\x1A');
  ExpectNoScratchFile();
}

TEST_F(AlignmentExport, ADocumentWithoutUserItemsHasTheFirstThreeColumns) {
  CloseDocument();
  LoadFresh();
  ShowMap();
  view->Flags |= VF_SHOW_UNASSIGNED;
  // With no user items the highest level is 0, below the territory level, yet the territory column
  // is still written and every county shows as unassigned.
  ASSERT_EQ(doc->GetHighestLevel(), 0);
  const std::string path = WorkDir() + "empty.csv";
  ASSERT_TRUE(Export(kCsv, path));
  const std::string text = ReadFile(path);
  EXPECT_EQ(text.substr(0, text.find('\n') + 1), "\"Counties\",\"Counties Name\",\"Territory\"\r\n");
  EXPECT_NE(text.find("\"C1\",\"Adams\",\"Unassigned\"\r\n"), std::string::npos);
}

// `cutBase` selects the rule for formats with 10-character names: the base is shortened to make
// room for the counter. Without it the counter is added to the whole name.
struct NameCase {
  std::vector<std::string> names;
  bool cutBase;
  std::vector<std::string> expected;
};

TEST(ExportColumnNames, AnEqualNameTakesACounterAfterItsBase) {
  const std::vector<std::string> eleven(11, "LongerName");
  std::vector<std::string> elevenCut;
  // The first name stays whole, 1 to 9 follow nine letters, and 10 follows eight, so all eleven
  // names are exactly 10 characters long.
  for (int k = 0; k < 11; ++k) elevenCut.push_back(k == 0 ? "LongerName" : k < 10 ? "LongerNam" + std::to_string(k) : "LongerNa10");
  const NameCase cases[] = {
      {{"Geocode", "Geocode Name", "Territory", "District", "Region"}, false,
       {"Geocode", "Geocode Name", "Territory", "District", "Region"}},
      // Ignoring case; the text formats keep the whole name as the base.
      {{"Territory", "Territory Name", "TERRITORY"}, false, {"Territory", "Territory Name", "TERRITORY1"}},
      {{"Sales Area", "Sales Area Name", "sales area"}, true, {"Sales Area", "Sales Area Name", "sales are1"}},
      // The new name is compared with the names after the match.
      {{"A", "A1", "a"}, false, {"A", "A1", "a2"}},
      {{"Zone", "Zone", "Zone"}, false, {"Zone", "Zone1", "Zone2"}},
      // From 10 on the base is 8 characters, so the name stays at 10.
      {eleven, true, elevenCut},
  };
  for (const NameCase& c : cases) {
    // MakeNamesUnique changes the list it is given, so it works on a copy and the case stays
    // available for the failure text.
    std::vector<std::string> names = c.names;
    CExportOptionsDlg::MakeNamesUnique(names, c.cutBase);
    EXPECT_EQ(names, c.expected) << c.names.front() << (c.cutBase ? " (cut)" : "");
  }
}

TEST_F(AlignmentExport, ALevelNamedAsTheAlignmentLayerIsSuffixedInEachFormat) {
  g_LevelNames.Names[LEVEL_TERRITORY] = "counties";
  CExportOptionsDlg dialog(*doc, *view);
  dialog.HighestLevel = 3;
  // With only the alignment layer exported, the first column bears the layer's name, and
  // "counties" equals it when case is ignored. The result has 9 characters, so the dBase form
  // needs no cutting either.
  EXPECT_EQ(dialog.ColumnNames(kCsv), (std::vector<std::string>{"Counties", "Counties Name", "counties1"}));
  EXPECT_EQ(dialog.ColumnNames(kDBase), (std::vector<std::string>{"COUNTIES", "COUNTINAME", "counties1"}));
  // With all layers exported the first two columns are named after the geocode instead, so the
  // level's name no longer clashes and takes no counter.
  dialog.AlignmentLayerOnly = false;
  EXPECT_EQ(dialog.ColumnNames(kCsv), (std::vector<std::string>{"Geocode", "Geocode Name", "counties"}));
  EXPECT_EQ(dialog.ColumnNames(kDBase), (std::vector<std::string>{"GEOCODE", "GEOCODNAME", "counties"}));
}

TEST_F(AlignmentExport, AHiddenTerritoryIsLeftOutOfTheTextFormatsOnly) {
  // All displayed layers: the town followed C1 into North; once its layer
  // is no alignment candidate, hiding North hides C1 but not the town.
  const int town = Unit("T1", 1002);
  ASSERT_EQ(doc->Units[town].Item, north) << "the town followed its county";
  // The order matters: the town must already be in North through C1 before its layer loses the
  // flag. The result is a unit that is shown although its territory is hidden, which the assertion
  // on IsUnitShown confirms before any export is made.
  doc->Layers[doc->Units[town].Layer].Flags &= ~LAYER_ALIGNMENT_CANDIDATE;
  doc->Items[north].Flags &= ~ITEM_DISPLAYED;
  ASSERT_TRUE(view->IsUnitShown(town));
  auto allLayers = [](CExportOptionsDlg& d) { d.AlignmentLayerOnly = false; };
  ASSERT_TRUE(Export(kCsv, WorkDir() + "all.csv", allLayers));
  ASSERT_TRUE(Export(kDBase, WorkDir() + "all.dbf", allLayers));
  const std::string csv = ReadFile(WorkDir() + "all.csv");
  EXPECT_EQ(csv.find("\"T1\""), std::string::npos) << csv;
  EXPECT_EQ(csv.find("\"C1\""), std::string::npos) << "C1 is not shown";
  const std::string dbf = ReadFile(WorkDir() + "all.dbf");
  // dBase fields follow one another without separators, so the padded code, name and territory of
  // one record form a single searchable string of 12 + 20 + 20 characters.
  EXPECT_NE(dbf.find(Pad("T1", 12) + Pad("Alton", 20) + Pad("North", 20)), std::string::npos);
  EXPECT_EQ(dbf.find(Pad("C1", 12)), std::string::npos);
  if (OdbcDriverBuilt()) {
    ASSERT_TRUE(Export(kFoxProWithoutAccess, WorkDir() + "all-fox.dbf", allLayers));
    const TableRows rows = ReadBack(SOURCE_FOXPRO, WorkDir() + "all-fox.dbf");
    // An empty table, as ReadBack gives when the link does not open, leaves this false and so
    // fails the test.
    bool found = false;
    for (const auto& row : rows) found = found || (row[0] == "T1" && row[2] == "North");
    EXPECT_TRUE(found);
  }
  // The entire document takes every unit, in the text formats too.
  ASSERT_TRUE(Export(kCsv, WorkDir() + "all.csv", [](CExportOptionsDlg& d) {
    d.AlignmentLayerOnly = false;
    d.EntireDocument = true;
  }));
  EXPECT_NE(ReadFile(WorkDir() + "all.csv").find("\"T1\",\"Alton\",\"North\""), std::string::npos);
}

TEST_F(AlignmentExport, AWorkbookReadsBackWithApostrophesAsHyphens) {
  if (!OdbcDriverBuilt()) GTEST_SKIP() << "the program's ODBC driver is not built";
  const std::string path = WorkDir() + "plan.xls";
  ASSERT_TRUE(Export(kExcel, path)) << (ui.Messages().empty() ? "" : ui.Messages()[0].text);
  // The sheet is opened by the name the export gives it. Only apostrophes change on the way,
  // O'Hara to O-Hara; double quotes come back as they were.
  const TableRows rows = ReadBack(SOURCE_EXCEL, path, "Zonewright Export");
  const TableRows expected = {{"Counties", "Counties Name", "Territory", "District", "Region"},
                              {"C1", "Adams", "North", "Coast", "East"},
                              {"C2", "Baker \"B\"", "O-Hara", "Coast", "East"},
                              {"C3", "Clark", "Say \"Hi\"", "Hills", "West"},
                              {"C4", "Dane", "Unassigned", "Unassigned", "Unassigned"},
                              {"C5", "Essex", "Unassigned", "Unassigned", "Unassigned"}};
  EXPECT_EQ(rows, expected);
  EXPECT_TRUE(ui.Messages().empty());
  ExpectNoScratchFile();
}

TEST_F(AlignmentExport, AFoxProTableReadsBackAndABracketInALevelNameStaysInside) {
  if (!OdbcDriverBuilt()) GTEST_SKIP() << "the program's ODBC driver is not built";
  // Bracketed SQL names end at a closing bracket, so this one would cut the column name short if
  // it were passed on as it stands.
  g_LevelNames.Names[LEVEL_REGION] = "Area]x";
  const std::string path = WorkDir() + "plan.dbf";
  ASSERT_TRUE(Export(kFoxProWithoutAccess, path)) << (ui.Messages().empty() ? "" : ui.Messages()[0].text);
  const TableRows rows = ReadBack(SOURCE_FOXPRO, path);
  // The size is asserted before the rows are indexed, because ReadBack returns an empty table when
  // the link does not open.
  ASSERT_EQ(rows.size(), 6u);
  // The driver keeps 10 upper-case characters of a field name.
  EXPECT_EQ(rows[0], (std::vector<std::string>{"COUNTIES", "COUNTIES N", "TERRITORY", "DISTRICT", "AREA]X"}));
  EXPECT_EQ(rows[2], (std::vector<std::string>{"C2", "Baker \"B\"", "O-Hara", "Coast", "East"}));
  EXPECT_EQ(ReadFile(path)[0], '\x30') << "a FoxPro free table";
  EXPECT_EQ(FilesIn(WorkDir()), (std::vector<std::string>{"plan.aln", "plan.dbf"})) << "no temporary file stays";
}

TEST_F(AlignmentExport, WithoutAWritableAccessDatabaseTheChooserOffersFiveTypes) {
  // The mdbtools driver reads Access databases only: even with the empty
  // database installed, Access is not offered.
  if (!zw::test::FruitDatabase().empty()) {
    ASSERT_TRUE(zw::File::Copy(zw::test::FruitDatabase(), ProgramDir() + "basedb.mdb"));
  }
  EXPECT_FALSE(CExportOptionsDlg::AccessExportAvailable());
  ASSERT_TRUE(Export(kCsv, WorkDir() + "plan.csv"));
  ASSERT_EQ(ui.FileRequests().size(), 1u);
  const zw::FileRequest& request = ui.FileRequests()[0];
  EXPECT_TRUE(request.save);
  EXPECT_EQ(request.filter,
            "Comma-delimited Text Files (*.csv)|*.csv|Fixed-length Text Files (*.txt)|*.txt|dBase Files (*.dbf)|*.dbf|"
            "Excel Files (*.xls)|*.xls|FoxPro Files (*.dbf)|*.dbf||");
  std::vector<int> formats;
  // The list maps a position in the chooser to a format number, and each call replaces its
  // contents. Without Access, format 5 drops out and the fifth position leads to format 6.
  CExportOptionsDlg::SaveFilter(true, &formats);
  EXPECT_EQ(formats, (std::vector<int>{1, 2, 3, 4, 5, 6}));
  CExportOptionsDlg::SaveFilter(false, &formats);
  EXPECT_EQ(formats, (std::vector<int>{1, 2, 3, 4, 6})) << "the fifth entry shown is FoxPro";
}

TEST_F(AlignmentExport, TheExtensionIsAddedAndAnExistingFileOfThatNameReplacedOnlyWhenTheUserSaysSo) {
  const std::string kept = "kept";
  zw::test::WriteFile(WorkDir() + "plan.csv", kept);
  // The name is given without an extension, so plan.csv is known only once the extension has been
  // added. The answer No must leave the old file untouched and make the export return false.
  ui.QueueAnswer(zw::ID_MSG_NO);
  EXPECT_FALSE(Export(kCsv, WorkDir() + "plan")) << "the dialog stays open for another name";
  ASSERT_EQ(ui.Messages().size(), 1u);
  EXPECT_NE(ui.Messages()[0].text.find(WorkDir() + "plan.csv already exists"), std::string::npos);
  EXPECT_EQ(ReadFile(WorkDir() + "plan.csv"), kept);
  ui.Clear();
  ui.QueueAnswer(zw::ID_MSG_YES);
  EXPECT_TRUE(Export(kCsv, WorkDir() + "plan"));
  EXPECT_EQ(ReadFile(WorkDir() + "plan.csv").substr(0, 11), "\"Counties\",");
  // A name without an existing namesake is written without a question.
  ui.Clear();
  // The extension follows the chosen file type: the dBase entry turns "teams" into "teams.dbf".
  EXPECT_TRUE(Export(kDBase, WorkDir() + "teams"));
  EXPECT_TRUE(ui.Messages().empty());
  EXPECT_TRUE(zw::File::Exists(WorkDir() + "teams.dbf"));
}

// One failing export. With `folderMissing` the failure is real and no hook is set; otherwise an
// existing file is put at the target and the named file step is refused.
struct FailureCase {
  const char* name;
  int filterIndex;
  const char* file;  // in the work folder
  bool folderMissing;
  zw::FileStep failingStep;  // Create for none: the folder is missing
};

TEST_F(AlignmentExport, ATargetThatCannotBeWrittenIsNamedAndAnExistingFileKept) {
  const FailureCase cases[] = {
      {"csv in a missing folder", kCsv, "missing/plan.csv", true, zw::FileStep::Create},
      {"dBase in a missing folder", kDBase, "missing/plan.dbf", true, zw::FileStep::Create},
      {"csv on a full disk", kCsv, "plan.csv", false, zw::FileStep::Write},
      {"dBase on a full disk", kDBase, "plan.dbf", false, zw::FileStep::Write},
      {"csv whose rename is refused", kCsv, "plan.csv", false, zw::FileStep::Rename},
      {"dBase whose flush is refused", kDBase, "plan.dbf", false, zw::FileStep::Sync},
      {"workbook in a missing folder", kExcel, "missing/plan.xls", true, zw::FileStep::Create},
      {"FoxPro in a missing folder", kFoxProWithoutAccess, "missing/plan.dbf", true, zw::FileStep::Create},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.filterIndex >= kExcel && !OdbcDriverBuilt()) continue;
    const std::string path = WorkDir() + c.file;
    if (!c.folderMissing) zw::test::WriteFile(path, "kept");
    // The listing is taken after the old file is written, so it must match exactly afterwards: a
    // missing target and a leftover temporary file would both show as a difference.
    const std::vector<std::string> before = FilesIn(WorkDir());
    ui.Clear();
    if (!c.folderMissing) {
      const zw::FileStep step = c.failingStep;
      zw::SetFileStepHook([step, this](zw::FileStep s, const std::string& p) {
        // Returning false refuses the step. Only paths under the work folder are affected, so the
        // same kind of step elsewhere still succeeds and the failure belongs to the target.
        return !(s == step && p.rfind(WorkDir(), 0) == 0);
      });
    }
    EXPECT_FALSE(Export(c.filterIndex, path));
    zw::SetFileStepHook({});
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_NE(ui.Messages()[0].text.find(path), std::string::npos) << ui.Messages()[0].text;
    EXPECT_EQ(FilesIn(WorkDir()), before) << "nothing is left behind";
    if (!c.folderMissing) {
      EXPECT_EQ(ReadFile(path), "kept");
    }
    ExpectNoScratchFile();
  }
}

TEST_F(AlignmentExport, AReadOnlyTargetIsKept) {
  // Permission bits do not stop the superuser, so the export would succeed and the test would
  // prove nothing.
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser may write any file";
  const std::string path = WorkDir() + "plan.csv";
  zw::test::WriteFile(path, "kept");
  ::chmod(path.c_str(), 0444);
  // Replacing a file by a rename needs write permission on its folder only, so the read-only mark
  // does not by itself protect the target; the export has to honour it.
  EXPECT_FALSE(Export(kCsv, path));
  ASSERT_EQ(ui.Messages().size(), 1u);
  EXPECT_NE(ui.Messages()[0].text.find(path), std::string::npos);
  EXPECT_EQ(ReadFile(path), "kept");
}

// A worksheet takes 65,535 rows below its column names: the next insert is
// a database error, shown with the driver's words and the program's
// message naming the workbook, which keeps the rows before it.
class ExportRowLimit : public zw::test::JournalMapTest {};

TEST_F(ExportRowLimit, AWorkbookOfMoreRowsThanASheetHoldsEndsWithTheDatabaseMessage) {
  if (zw::test::DesktopDriverLibrary().empty()) GTEST_SKIP() << "the program's ODBC driver is not built";
  zw::test::UseTestOdbcDrivers(zw::test::AccessDriverLibrary(), zw::test::DesktopDriverLibrary());
  // Two points more than the sheet's 65,535 rows, so the limit is met before the export runs out
  // of units.
  constexpr int kPoints = 65537;
  zw::test::FixtureLayer points =
      zw::test::MakeFixtureLayer(1001, "Points", SHAPE_POINT, LAYER_ALIGNMENT_CANDIDATE | LAYER_CONTAINMENT);
  for (int i = 0; i < kPoints; ++i) {
    char code[16];
    // The zero-padded number gives every point a distinct code of equal length whose text order is
    // also its numeric order.
    std::snprintf(code, sizeof code, "P%06d", i);
    // The points fill a grid 256 wide, so no two share a position: point 255 lies at (255, 0),
    // point 256 at (0, 1) and the last, 65536, at (0, 256).
    points.units.push_back(zw::test::PointUnit(code, "Point", static_cast<float>(i % 256), static_cast<float>(i / 256)));
  }
  ASSERT_TRUE(zw::test::WriteCartography(ProgramDir(), {points}));
  ResetMapUnitCount();
  LoadFresh();
  ShowMap();
  view->Flags |= VF_SHOW_UNASSIGNED;
  const std::string path = WorkDir() + "points.xls";
  CExportOptionsDlg dialog(*doc, *view);
  ui.QueueFile(path, kExcel);
  EXPECT_FALSE(dialog.ExportAlignment());
  // The driver's own message comes first and the program's, which names the workbook, second. The
  // order is part of what is tested.
  ASSERT_EQ(ui.Messages().size(), 2u);
  EXPECT_NE(ui.Messages()[0].text.find("65,535"), std::string::npos) << "the driver's diagnostics";
  EXPECT_NE(ui.Messages()[1].text.find(path), std::string::npos) << ui.Messages()[1].text;
  CDataLink link;
  zw::test::NameSource(link, SOURCE_EXCEL, path);
  link.Table = "Zonewright Export";
  ASSERT_TRUE(link.Open());
  // The failed insert does not undo the earlier ones: the workbook can still be opened and holds a
  // full sheet of rows.
  EXPECT_EQ(link.CountRecords(), 65535);
}

}  // namespace
