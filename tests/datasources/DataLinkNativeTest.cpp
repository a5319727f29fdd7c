// The data link on the sources it reads itself (dBase files and MapInfo
// tables), how the Open dialog's choice names the source, and what the
// link passes to the ODBC drivers.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>

#include "datasources/DataLink.h"
#include "datasources/OdbcConfig.h"
#include "document/ProgramContext.h"
#include "resources/StringTable.h"
#include "tests/datasources/DBaseBytes.h"
#include "tests/datasources/LinkTestSupport.h"
#include "tests/support/TestEnvironment.h"

namespace {

using zw::test::DBaseBytes;

// The text ChooseSource must hand to the Open dialog, as pairs of label and patterns. Entries are
// numbered from 1 by position, and these numbers are what QueueFile and TypeForChoice take, so
// moving an entry changes the source type it selects. The .dbc pattern stands in entries 5, 7 and
// 8, which is why the extension alone cannot tell FoxPro from Quillbase.
constexpr const char* kSourceFilter =
    "Text Files (*.txt;*.csv)|*.txt;*.csv|Excel Files (*.xls)|*.xls|Access Files (*.mdb)|*.mdb|"
    "dBase Files (*.dbf)|*.dbf|FoxPro Files (*.dbc)|*.dbc|MapInfo Tables (*.tab)|*.tab|"
    "Quillbase Databases (*.dbc)|*.dbc|"
    "All Supported Formats (*.txt;*.csv;*.xls;*.mdb;*.dbf;*.tab;*.dbc)|*.txt;*.csv;*.xls;*.mdb;*.dbf;*.tab;*.dbc||";

// A small table whose values sit at the edges of what the reader handles: blanks on either side, a
// trailing tab, a number field of blanks, empty text and a note of 200 characters. Each call
// builds it anew, so a test can change the header's record count without touching another test's
// table. What a link should read from it is in kTerritoryRows.
DBaseBytes Territories() {
  return DBaseBytes({{"TERR", 'C', 8}, {"ZIP", 'N', 5}, {"NOTE", 'C', 200}, {"WHEN", 'D', 8}})
      .Row({"  T01 ", "10001", std::string(200, 'x'), "20260101"})
      .Row({"T02", "10002", "", " 202601\t"})
      .Row({"T03", "     ", " spaced out ", ""});
}

// Base fixture for the sources the link reads without an ODBC driver, so nothing here skips. The
// suites for .tab files and connect strings derive from it to share its helpers and expected rows.
class DataLinkNative : public zw::test::ProgramTest {
 protected:
  void Name(CDataLink& link, DataSourceType type, const std::string& path) { zw::test::NameSource(link, type, path); }
  std::vector<std::vector<std::string>> ReadRows(CDataLink& link) { return zw::test::ReadLinkRows(link); }
  // The link after a refused opening: messages shown, nothing held.
  void ExpectRefused(CDataLink& link, unsigned lastMessage) {
    // An ASSERT in a helper returns from the helper only; the calling test carries on.
    ASSERT_FALSE(ui.Messages().empty());
    // Compares the last message, since a refusal may show a more specific one first.
    EXPECT_EQ(ui.Messages().back().text, Program().FormatError(lastMessage));
    EXPECT_EQ(link.DBaseReader, nullptr);
    EXPECT_EQ(link.Statement, nullptr);
    EXPECT_EQ(ui.WaitDepth(), 0);
    ASSERT_FALSE(status.texts.empty());
    EXPECT_EQ(status.texts.back(), "");
  }
  // The rows of Territories() as the link should give them. Blanks and tabs go from both ends but
  // stay inside: "  T01 " becomes "T01", " 202601\t" becomes "202601", and "spaced out" keeps its
  // inner space. A field of blanks becomes empty, and the 200-character note is cut to 127.
  const std::vector<std::vector<std::string>> kTerritoryRows = {
      {"T01", "10001", std::string(127, 'x'), "20260101"},
      {"T02", "10002", "", "202601"},
      {"T03", "", "spaced out", ""}};
};

TEST_F(DataLinkNative, DBaseFileGivesItsCatalogueAndTrimmedValues) {
  ASSERT_TRUE(Territories().WriteTo(WorkDir() + "terr.dbf"));
  CDataLink link;
  Name(link, SOURCE_DBASE, WorkDir() + "terr.dbf");
  ASSERT_TRUE(link.Open());
  EXPECT_TRUE(ui.Messages().empty());
  EXPECT_EQ(link.Table, "terr");
  ASSERT_EQ(link.ColumnCount, 4);
  // Character and date fields both come out as type 1, number fields as type 2. The width is the
  // one declared in the file, so NOTE says 200 although its values are cut to 127.
  const struct { const char* name; int16_t type; int32_t width; } expected[] = {
      {"TERR", 1, 8}, {"ZIP", 2, 5}, {"NOTE", 1, 200}, {"WHEN", 1, 8}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_STREQ(link.Columns[i].name, expected[i].name);
    EXPECT_EQ(link.Columns[i].type, expected[i].type);
    EXPECT_EQ(link.Columns[i].width, expected[i].width);
  }
  EXPECT_EQ(ReadRows(link), kTerritoryRows);
  // ReadRows has already met the end; a further fetch keeps reporting it.
  EXPECT_EQ(link.FetchNext(), 100);
  EXPECT_EQ(link.Values[0].length, -1) << "no row: no values";
  // Status while connecting, empty afterwards; the wait cursor is gone.
  ASSERT_GE(status.texts.size(), 2u);
  // The status names the file without its folder.
  EXPECT_EQ(status.texts[0], "Connecting to the data source: terr.dbf");
  EXPECT_EQ(status.texts.back(), "");
  EXPECT_EQ(ui.WaitDepth(), 0);
}

TEST_F(DataLinkNative, CountingReportsTheHeaderAndRewinds) {
  // The header claims 7 records while the file holds 3, so the test can tell which of the two the
  // count comes from.
  ASSERT_TRUE(Territories().HeaderRecordCount(7).WriteTo(WorkDir() + "terr.dbf"));
  CDataLink link;
  Name(link, SOURCE_DBASE, WorkDir() + "terr.dbf");
  ASSERT_TRUE(link.Open());
  ASSERT_EQ(link.FetchNext(), 0);
  // Two rows are read before counting. Without a rewind the next fetch would give T03, not T01.
  ASSERT_EQ(link.FetchNext(), 0);
  EXPECT_EQ(link.CountRecords(), 7) << "the header's count, not the records present";
  ASSERT_EQ(link.FetchNext(), 0);
  EXPECT_STREQ(link.Values[0].text, "T01") << "counting leaves the link before its first record";
  link.Rewind();
  // Reading stops after the 3 rows present, although the header says 7.
  EXPECT_EQ(ReadRows(link), kTerritoryRows);
  link.Close();
  EXPECT_EQ(link.DBaseReader, nullptr);
  EXPECT_STREQ(link.Columns[0].name, "TERR") << "the catalogue stays after closing";
}

TEST_F(DataLinkNative, EmptyTableIsCountedAgainAndGivesNoRow) {
  ASSERT_TRUE(Territories().HeaderRecordCount(0).WriteTo(WorkDir() + "terr.dbf"));
  // A table with one field and no rows: it opens normally, counts 0 and reports the end on the
  // first fetch.
  ASSERT_TRUE(DBaseBytes({{"TERR", 'C', 8}}).WriteTo(WorkDir() + "none.dbf"));
  CDataLink link;
  Name(link, SOURCE_DBASE, WorkDir() + "none.dbf");
  ASSERT_TRUE(link.Open());
  EXPECT_EQ(link.CountRecords(), 0);
  EXPECT_EQ(link.RecordCount, 0);
  EXPECT_EQ(link.FetchNext(), 100);
}

TEST_F(DataLinkNative, UnreadableDataFilesAreRefused) {
  // The length is passed explicitly because the zero bytes would otherwise end the string early.
  // Ten bytes are less than a dBase header, which takes 32.
  ASSERT_TRUE(zw::test::WriteBytes(WorkDir() + "short.dbf", std::string("\x03\x7a\x01\x01\x05\0\0\0\x0a\0", 10)));
  for (const char* name : {"missing.dbf", "short.dbf"}) {
    SCOPED_TRACE(name);
    ui.Clear();
    status.texts.clear();
    CDataLink link;
    Name(link, SOURCE_DBASE, WorkDir() + name);
    EXPECT_FALSE(link.Open());
    ExpectRefused(link, 10011);
    // A failed data file gives one message, unlike a refused path, which gives two.
    EXPECT_EQ(ui.Messages().size(), 1u);
  }
}

// One .tab text and whether the link should open with it; `name` becomes part of the test's name.
struct TabCase {
  const char* name;
  std::string tab;
  bool opens;
};

// Adds the parameter to the base fixture, so that each TabCase runs as a test of its own with a
// fresh fixture.
class MapInfoTable : public DataLinkNative, public testing::WithParamInterface<TabCase> {};

TEST_P(MapInfoTable, TypeLineDecides) {
  // A folder whose name holds a '.': the .dat is still found beside the .tab.
  const std::string folder = WorkDir() + "maps.v2/";
  ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
  // The .tab text is the one thing that differs between cases; the data file is the same, so the
  // outcome depends on the text alone.
  ASSERT_TRUE(zw::test::WriteBytes(folder + "Terr.tab", GetParam().tab));
  // The extension is in capitals, which matters where file names are case-sensitive: from Terr.tab
  // the link must still find Terr.DAT.
  ASSERT_TRUE(Territories().WriteTo(folder + "Terr.DAT"));
  CDataLink link;
  Name(link, SOURCE_MAPINFO, folder + "Terr.tab");
  EXPECT_EQ(link.Open(), GetParam().opens);
  if (GetParam().opens) {
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_EQ(ReadRows(link), kTerritoryRows);
  } else {
    ExpectRefused(link, 10011);
  }
}

// A table is refused when its Type line names something other than NATIVE followed by a blank:
// LINKED fails, and so does NATIVE at the very end of the text. Without a Type line, even with an
// empty file, nothing speaks against the table and it opens. Both kinds of line ending are
// accepted.
INSTANTIATE_TEST_SUITE_P(
    TabFiles, MapInfoTable,
    testing::Values(
        TabCase{"Native",
                "!table\r\n!version 300\r\n!charset WindowsLatin1\r\n\r\nDefinition Table\r\n  Type NATIVE Charset "
                "\"WindowsLatin1\"\r\n  Fields 4\r\n",
                true},
        TabCase{"NativeWithLineFeeds", "!table\n!version 300\n\nDefinition Table\n  Type NATIVE Charset \"X\"\n", true},
        TabCase{"Linked", "!table\r\n!version 300\r\nDefinition Table\r\n  Type LINKED Charset \"X\"\r\n", false},
        TabCase{"NativeWithoutBlank", "!table\r\n  Type NATIVE", false},
        TabCase{"NoTypeLine", "!table\r\n!version 300\r\n  Fields 4\r\n", true},
        TabCase{"Empty", "", true}),
    [](const testing::TestParamInfo<TabCase>& info) { return std::string(info.param.name); });

// The data file is there but the .tab is not. BuildConnectString already fails, so the link does
// not fall back on the data file alone.
TEST_F(DataLinkNative, UnreadableTabFileIsRefused) {
  ASSERT_TRUE(Territories().WriteTo(WorkDir() + "terr.dat"));
  CDataLink link;
  Name(link, SOURCE_MAPINFO, WorkDir() + "terr.tab");
  EXPECT_FALSE(link.BuildConnectString());
  EXPECT_FALSE(link.Open());
  ExpectRefused(link, 10011);
}

// Entries 1 to 7 settle the type whatever the file is called, so "a.xls" under entry 1 is text.
// Entry 8 goes by the extension after the last '.', ignoring case: "a.b.DBF" is dBase. The
// extension must match in full, so "xlsx" is not taken for "xls", and a missing or empty one gives
// SOURCE_NONE. The function is static and needs no fixture.
TEST(DataLinkChoice, FileTypeEntryDecidesTheSourceType) {
  const struct {
    int entry;
    const char* name;
    DataSourceType type;
  } cases[] = {
      {1, "a.csv", SOURCE_TEXT},       {1, "a.xls", SOURCE_TEXT},     {2, "a.xls", SOURCE_EXCEL},
      {3, "a.mdb", SOURCE_ACCESS},     {4, "a.dbf", SOURCE_DBASE},    {5, "a.dbc", SOURCE_FOXPRO},
      {6, "a.tab", SOURCE_MAPINFO},    {7, "a.dbc", SOURCE_QUILLBASE}, {8, "a.txt", SOURCE_TEXT},
      {8, "a.CSV", SOURCE_TEXT},       {8, "a.xls", SOURCE_EXCEL},    {8, "a.mdb", SOURCE_ACCESS},
      {8, "a.b.DBF", SOURCE_DBASE},    {8, "a.tab", SOURCE_MAPINFO},  {8, "a.dbc", SOURCE_QUILLBASE},
      {8, "a.xlsx", SOURCE_NONE},      {8, "readme", SOURCE_NONE},    {8, "a.", SOURCE_NONE},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CDataLink::TypeForChoice(c.entry, c.name), c.type) << "entry " << c.entry << " " << c.name;
}

TEST_F(DataLinkNative, ChooseSourceShowsTheFilterAndOpensTheChoice) {
  ASSERT_TRUE(Territories().WriteTo(WorkDir() + "terr.dbf"));
  ui.QueueFile(WorkDir() + "terr.dbf", 8);
  CDataLink link;
  ASSERT_TRUE(link.ChooseSource());
  ASSERT_EQ(ui.FileRequests().size(), 1u);
  const zw::FileRequest& request = ui.FileRequests()[0];
  EXPECT_FALSE(request.save);
  EXPECT_EQ(request.filter, kSourceFilter);
  // The dialog starts on the combined entry, the last of the eight.
  EXPECT_EQ(request.filterIndex, 8);
  EXPECT_EQ(request.fileName, "");
  EXPECT_EQ(request.defaultExtension, "");
  EXPECT_TRUE(request.mustExist);
  EXPECT_EQ(link.SourceType, SOURCE_DBASE);
  // The chosen path is kept in three forms: the name with its extension, the title without it, and
  // the full path.
  EXPECT_EQ(link.FileName, "terr.dbf");
  EXPECT_EQ(link.FileTitle, "terr");
  EXPECT_EQ(link.Path, WorkDir() + "terr.dbf");
  EXPECT_EQ(ReadRows(link), kTerritoryRows);
}

// Follows a choice to the step that stops it. A cancelled dialog ends silently with the type still
// SOURCE_NONE, an extension without a source type gives 10034, and a known type whose file cannot
// be opened gives 10011. Entries 7 and 8 must treat a .dbc alike.
TEST_F(DataLinkNative, ChooseSourceRefusals) {
  const struct {
    const char* name;
    int entry;
    unsigned message;  // 0: none
  } cases[] = {
      {"", 8, 0},                  // cancelled
      {"readme", 8, 10034},        // no extension
      {"table.xlsx", 8, 10034},
      {"sales.dbc", 8, 10011},     // the sibling product's database, not there
      {"sales.dbc", 7, 10011},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ui.Clear();
    // An empty path stands for a cancelled dialog, so the work folder is put in front only when
    // the case has a name.
    ui.QueueFile(*c.name ? WorkDir() + c.name : std::string(), c.entry);
    CDataLink link;
    EXPECT_FALSE(link.ChooseSource());
    if (c.message == 0) {
      EXPECT_TRUE(ui.Messages().empty());
      EXPECT_EQ(link.SourceType, SOURCE_NONE);
    } else {
      ASSERT_EQ(ui.Messages().size(), 1u);
      EXPECT_EQ(ui.Messages()[0].text, Program().FormatError(c.message));
    }
    EXPECT_EQ(ui.WaitDepth(), 0);
  }
}

TEST_F(DataLinkNative, FoxProEntryTakesTheDbcToTheFoxProDriver) {
  ASSERT_TRUE(zw::test::WriteBytes(WorkDir() + "parts.dbc", "x"));
  ui.QueueFile(WorkDir() + "parts.dbc", 5);
  CDataLink link;
  // The result is not checked: the fields compared below are filled in whether or not the driver
  // can open this one-byte file.
  link.ChooseSource();
  EXPECT_EQ(link.SourceType, SOURCE_FOXPRO);
  EXPECT_EQ(link.Driver, "Microsoft Visual FoxPro Driver");
  EXPECT_EQ(link.Table, "parts");
  EXPECT_EQ(ui.WaitDepth(), 0);
}

TEST_F(DataLinkNative, DriversAreLookedUpInTheProgramFolderUnlessNamedElsewhere) {
  const char* before = std::getenv("ODBCSYSINI");
  // Copied now because changing the environment can invalidate the pointer getenv returned. Later
  // `before` serves only to tell whether the variable was set at all.
  const std::string saved = before ? before : "";
  ::unsetenv("ODBCSYSINI");
  // With the variable unset, the call points ODBC at the program's folder; the second call below
  // must leave an existing value as it is.
  UseProgramOdbcConfig();
  EXPECT_STREQ(std::getenv("ODBCSYSINI"), ProgramDir().c_str());
  ::setenv("ODBCSYSINI", "/etc/elsewhere", 1);
  UseProgramOdbcConfig();
  EXPECT_STREQ(std::getenv("ODBCSYSINI"), "/etc/elsewhere");
  // The environment belongs to the whole process, so the former state is put back for the tests
  // that follow, including the state of not being set.
  if (before) ::setenv("ODBCSYSINI", saved.c_str(), 1);
  else ::unsetenv("ODBCSYSINI");
}

// An input of type and path, followed by the fields the link should hold after building. `name`
// becomes part of the test's name, where gtest allows only letters, digits and underscores.
struct ConnectCase {
  const char* name;
  DataSourceType type;
  const char* path;
  const char* driver;
  const char* attributes;
  const char* tableTypes;
  const char* table;  // after building, from "preset"
};

class ConnectString : public DataLinkNative, public testing::WithParamInterface<ConnectCase> {};

// Building the string for these types works on the path's text alone, so the files under /data
// need not exist.
TEST_P(ConnectString, IsBuiltFromTypeAndFile) {
  CDataLink link;
  Name(link, GetParam().type, GetParam().path);
  // Set beforehand to show which types replace the table: Excel and Access leave it alone, since
  // their files can hold several tables, while the others here take it from the file name.
  link.Table = "preset";
  ASSERT_TRUE(link.BuildConnectString());
  EXPECT_EQ(link.Driver, GetParam().driver);
  EXPECT_EQ(link.ConnectAttributes, GetParam().attributes);
  EXPECT_EQ(link.TableTypes, GetParam().tableTypes);
  EXPECT_EQ(link.Table, GetParam().table);
  EXPECT_TRUE(ui.Messages().empty());
}

// A folder goes in braces, so the ';' in "/data/in;out" does not split the string; a file in the
// root has the folder "/", and a bare name has an empty one. Text keeps the extension in its table
// name, "zips.csv", where FoxPro shortens "parts.dbc" to "parts" and is not misled by the dot in
// "v1.0". dBase and Quillbase use no driver, so their driver and attributes stay empty.
INSTANTIATE_TEST_SUITE_P(
    Types, ConnectString,
    testing::Values(
        ConnectCase{"Text", SOURCE_TEXT, "/data/in;out/zips.csv", "Microsoft Text Driver (*.txt; *.csv)",
                    "DefaultDir={/data/in;out}", "", "zips.csv"},
        ConnectCase{"TextWithoutFolder", SOURCE_TEXT, "zips.txt", "Microsoft Text Driver (*.txt; *.csv)",
                    "DefaultDir={}", "", "zips.txt"},
        ConnectCase{"TextInRoot", SOURCE_TEXT, "/zips.txt", "Microsoft Text Driver (*.txt; *.csv)",
                    "DefaultDir={/}", "", "zips.txt"},
        ConnectCase{"Excel", SOURCE_EXCEL, "/data/a;b/book.xls", "Microsoft Excel Driver (*.xls)",
                    "DBQ={/data/a;b/book.xls};DefaultDir={/data/a;b};FIL=excel 5.0;",
                    "'TABLE', 'VIEW', 'SYSTEM TABLE'", "preset"},
        ConnectCase{"Access", SOURCE_ACCESS, "/data/sales.mdb", "Microsoft Access Driver (*.mdb)",
                    "DBQ=/data/sales.mdb;FIL=MS Access;", "'TABLE'", "preset"},
        ConnectCase{"FoxPro", SOURCE_FOXPRO, "/data/v1.0/parts.dbc", "Microsoft Visual FoxPro Driver",
                    "SourceType=DBF;SourceDB={/data/v1.0/parts.dbc};", "", "parts"},
        ConnectCase{"DBase", SOURCE_DBASE, "/data/terr.dbf", "", "", "", "terr"},
        ConnectCase{"Quillbase", SOURCE_QUILLBASE, "/data/sales.dbc", "", "", "", "sales"}),
    [](const testing::TestParamInfo<ConnectCase>& info) { return std::string(info.param.name); });

// A '}' would close a braced value early, and it is refused with 10160 even for dBase, which has
// no connect string. The Access path is written without braces, so there a ';' is what breaks the
// string and gives 10161, while Excel accepts a folder such as "/data/a;b".
TEST_F(DataLinkNative, PathsNoDriverTakesAreRefused) {
  const struct {
    DataSourceType type;
    const char* path;
    unsigned message;
  } cases[] = {
      {SOURCE_TEXT, "/data/odd}name/zips.csv", 10160},
      {SOURCE_EXCEL, "/data/book}.xls", 10160},
      {SOURCE_DBASE, "/data/t}.dbf", 10160},
      {SOURCE_ACCESS, "/data/a;b/sales.mdb", 10161},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    ui.Clear();
    CDataLink link;
    Name(link, c.type, c.path);
    EXPECT_FALSE(link.Open());
    // The specific reason comes first, then the general 10011 from the failed opening.
    ASSERT_EQ(ui.Messages().size(), 2u);
    EXPECT_EQ(ui.Messages()[0].text, Program().FormatError(c.message));
    EXPECT_EQ(ui.Messages()[1].text, Program().FormatError(10011));
  }
}

}  // namespace
