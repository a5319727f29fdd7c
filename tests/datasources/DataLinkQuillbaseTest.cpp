// The data link on the sibling product's databases: its 31 columns and its
// rows through CDataLink, the Open dialog's entries that lead to it, and the
// databases it refuses with their messages.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "datasources/DataLink.h"
#include "document/ProgramContext.h"
#include "tests/datasources/LinkTestSupport.h"
#include "tests/datasources/QuillbaseBytes.h"
#include "tests/support/TestEnvironment.h"

namespace {

using zw::test::QuillbaseBytes;
using zw::test::TableRows;

// A territory under a district and a region, a unit in it with two values
// and an account in the unit, with named value fields.
QuillbaseBytes SalesDatabase() {
  // Parents are given by record number, so territory 72 leads through district 71 to region 70.
  // The account has two links: its parent is the territory, while its geographic record is unit
  // 56, whose geocode and name its row shows.
  QuillbaseBytes db;
  db.Record(70, "R1", "West");
  db.Record(71, "D1", "Pacific").parent = 70;
  db.Record(72, "T1", "Coast").parent = 71;
  zw::test::QuillbaseEntry& unit = db.Record(56, "06037", "Los Angeles");
  unit.parent = 72;
  unit.valueBits[0] = zw::test::FloatBits(12.5f);
  // The last of the twenty values is marked as having no value; the expected rows want it read as
  // 0.000000, just like the values that were never set.
  unit.valueBits[19] = zw::test::kNoValueBits;
  zw::test::QuillbaseEntry& account = db.Record(80, "A100", "Acme Supply");
  account.parent = 72;
  account.geographic = 56;
  account.flags = 0x01;
  account.accountType = 1;
  db.TypeName(1, "Wholesale");
  // Field numbers 11 to 30 equal the zero-based positions of the value columns: field 11 is "Value
  // 1" in the twelfth column and field 30 is "Value 20" in the last.
  for (int i = 11; i <= 30; ++i) db.FieldName(i, "Value " + std::to_string(i - 10));
  // The two chained records become the rows, in this order. The region, district and territory
  // records are left out of the chain and only fill columns of those rows.
  return db.Chain({56, 80});
}

// Joins the 11 text columns and the 20 values into one row of 31; `first` is taken by value so
// that it can be extended and returned.
std::vector<std::string> Row(std::vector<std::string> first, const std::vector<std::string>& values) {
  first.insert(first.end(), values.begin(), values.end());
  return first;
}

std::vector<std::string> Values(const std::string& first) {
  std::vector<std::string> values(20, "0.000000");
  values[0] = first;
  return values;
}

// The unit's row has its three account columns empty. The account's row repeats the unit's
// geography, takes "Wholesale" from type name 1, and has zeros throughout because no values were
// set on the account.
const TableRows kSalesRows = {
    Row({"06037", "Los Angeles", "T1", "Coast", "D1", "Pacific", "R1", "West", "", "", ""}, Values("12.500000")),
    Row({"06037", "Los Angeles", "T1", "Coast", "D1", "Pacific", "R1", "West", "A100", "Acme Supply", "Wholesale"},
        Values("0.000000"))};

class DataLinkQuillbase : public zw::test::ProgramTest {
 protected:
  // EXPECT_TRUE is used because an ASSERT macro returns without a value and so cannot stand in a
  // function that returns the path.
  std::string Write(const QuillbaseBytes& db, const std::string& name = "sales.dbc") {
    const std::string path = WorkDir() + name;
    EXPECT_TRUE(db.WriteTo(path));
    return path;
  }
};

TEST_F(DataLinkQuillbase, OpensWithItsThirtyOneColumnsAndReadsItsRows) {
  CDataLink link;
  zw::test::NameSource(link, SOURCE_QUILLBASE, Write(SalesDatabase()));
  ASSERT_TRUE(link.Open());
  EXPECT_TRUE(ui.Messages().empty());
  EXPECT_NE(link.QuillbaseReader, nullptr);
  EXPECT_EQ(link.Table, "sales");
  ASSERT_EQ(link.ColumnCount, 31);
  const struct { const char* name; int32_t width; } kFixed[] = {
      {"Geocode", 14},  {"Geocode Name", 17}, {"Territory", 14},    {"Territory Name", 17},
      {"District", 14}, {"District Name", 17}, {"Region", 14},      {"Region Name", 17},
      {"Account", 14},  {"Account Name", 17}, {"Account Type", 21}};
  for (int i = 0; i < 31; ++i) {
    SCOPED_TRACE(i);
    const LinkColumn& column = link.Columns[i];
    if (i < 11) {
      EXPECT_STREQ(column.name, kFixed[i].name);
      EXPECT_EQ(column.type, kLinkTypeText);
      EXPECT_EQ(column.width, kFixed[i].width);
    } else {
      EXPECT_EQ(column.name, "Value " + std::to_string(i - 10));
      EXPECT_EQ(column.type, kLinkTypeNumeric);
      EXPECT_EQ(column.width, 32);
    }
  }
  EXPECT_EQ(zw::test::ReadLinkRows(link), kSalesRows);
  // The rows have been read to the end, so the next fetch gives 100, the value of ODBC's
  // SQL_NO_DATA, although no ODBC driver serves this source.
  EXPECT_EQ(link.FetchNext(), 100);
  EXPECT_EQ(link.Values[0].length, -1) << "no row: no values";
  ASSERT_GE(status.texts.size(), 2u);
  EXPECT_EQ(status.texts[0], "Connecting to the data source: sales.dbc");
  EXPECT_EQ(status.texts.back(), "");
  EXPECT_EQ(ui.WaitDepth(), 0);
}

TEST_F(DataLinkQuillbase, CountsRewindsAndCloses) {
  CDataLink link;
  zw::test::NameSource(link, SOURCE_QUILLBASE, Write(SalesDatabase()));
  ASSERT_TRUE(link.Open());
  // Both rows are consumed first, so the count of 2 cannot come from the rows still ahead. The
  // fetch after it must give the unit's row again, recognised by its empty Account column.
  ASSERT_EQ(link.FetchNext(), 0);
  ASSERT_EQ(link.FetchNext(), 0);
  EXPECT_EQ(link.CountRecords(), 2);
  ASSERT_EQ(link.FetchNext(), 0);
  EXPECT_STREQ(link.Values[8].text, "") << "counting leaves the link before its first record";
  link.Rewind();
  EXPECT_EQ(zw::test::ReadLinkRows(link), kSalesRows);
  link.Close();
  EXPECT_EQ(link.QuillbaseReader, nullptr);
  EXPECT_STREQ(link.Columns[10].name, "Account Type") << "the catalogue stays after closing";
}

TEST_F(DataLinkQuillbase, DbcChosenAsQuillbaseOrAnySupportedFormatOpensHere) {
  // A folder whose name holds a '.', and a companion whose extension is
  // written in capitals: still found beside the chosen file.
  const std::string folder = WorkDir() + "sales.v5/";
  ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
  ASSERT_TRUE(SalesDatabase().WriteTo(folder + "Sales.dbc", ".DBB"));
  // Both entries of the Open dialog must lead to the same source type with no driver name. Each
  // pass uses a new link, and ChooseSource leaves it ready for reading without a separate call to
  // Open.
  for (int entry : {7, 8}) {
    SCOPED_TRACE(entry);
    ui.QueueFile(folder + "Sales.dbc", entry);
    CDataLink link;
    ASSERT_TRUE(link.ChooseSource());
    EXPECT_EQ(link.SourceType, SOURCE_QUILLBASE);
    EXPECT_EQ(link.Driver, "");
    EXPECT_EQ(zw::test::ReadLinkRows(link), kSalesRows);
  }
  EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(DataLinkQuillbase, RecordFileWithoutExtensionFindsItsCompanion) {
  CDataLink link;
  zw::test::NameSource(link, SOURCE_QUILLBASE, Write(SalesDatabase(), "sales"));
  ASSERT_TRUE(link.Open());
  EXPECT_EQ(zw::test::ReadLinkRows(link).size(), 2u);
}

// One refused database: `write` puts the damaged or incomplete files at the two paths, and
// `messages` lists the expected message ids in the order shown. PrintTo lets a failing test print
// the case's name.
struct Refusal {
  const char* name;
  std::function<void(const std::string& dbc, const std::string& dbb)> write;
  std::vector<unsigned> messages;
  friend void PrintTo(const Refusal& r, std::ostream* out) { *out << r.name; }
};

class RefusedDatabase : public DataLinkQuillbase, public testing::WithParamInterface<Refusal> {};

TEST_P(RefusedDatabase, IsReportedAndLeavesTheLinkClosed) {
  GetParam().write(WorkDir() + "sales.dbc", WorkDir() + "sales.dbb");
  CDataLink link;
  zw::test::NameSource(link, SOURCE_QUILLBASE, WorkDir() + "sales.dbc");
  EXPECT_FALSE(link.Open());
  std::vector<std::string> expected;
  // The expected texts come from the program's own string table, so the comparison covers the
  // number, order and wording of the messages without repeating their text here.
  for (unsigned id : GetParam().messages) expected.push_back(Program().FormatError(id));
  std::vector<std::string> shown;
  for (const auto& message : ui.Messages()) shown.push_back(message.text);
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(link.QuillbaseReader, nullptr);
  // A link that failed to open answers a fetch as one at its end does, with 100, so a caller's
  // reading loop stops at once.
  EXPECT_EQ(link.FetchNext(), 100);
  EXPECT_EQ(ui.WaitDepth(), 0);
  ASSERT_FALSE(status.texts.empty());
  EXPECT_EQ(status.texts.back(), "");
}

// When both files are present but refused, the specific message 10037 comes before the general
// 10011; when either file is missing, only 10011 is shown. The closing lambda names each test
// after its case, so the names must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Databases, RefusedDatabase,
    testing::Values(
        Refusal{"OtherVersion",
                [](const std::string& dbc, const std::string&) { SalesDatabase().Stamp(0x470E5D00).WriteTo(dbc); },
                {10037, 10011}},
        Refusal{"CompanionShorterThanItsStamp",
                [](const std::string& dbc, const std::string&) { SalesDatabase().CompanionLength(258).WriteTo(dbc); },
                {10037, 10011}},
        Refusal{"NoCompanion",
                [](const std::string& dbc, const std::string&) { SalesDatabase().WriteRecordFile(dbc); },
                {10011}},
        Refusal{"NoRecordFile",
                [](const std::string&, const std::string& dbb) { SalesDatabase().WriteCompanion(dbb); },
                {10011}}),
    [](const testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

}  // namespace
