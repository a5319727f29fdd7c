// The Quillbase reader on databases built in code: the rows its chain gives,
// the values it finds by following links, and databases whose counts, links
// and lengths cannot be trusted.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <clocale>
#include <functional>

#include "datasources/Quillbase.h"
#include "platform/File.h"
#include "tests/datasources/QuillbaseBytes.h"
#include "tests/support/TestEnvironment.h"

namespace {

using zw::test::kNoValueBits;
using zw::test::QuillbaseBytes;
using Rows = std::vector<std::vector<std::string>>;

// Region 60 over district 61 over territory 62, which holds the units 56
// and 57 and the account 58 lying in unit 56; the chain is 56, 57, 58.
QuillbaseBytes Hierarchy() {
  // Records 56 to 62 make the file 63 x 253 bytes long, so 63 is the first number past its end;
  // several cases below depend on that. A case that adds a higher record moves this limit.
  QuillbaseBytes db;
  db.Record(60, "R1", "West");
  db.Record(61, "D1", "Pacific").parent = 60;
  db.Record(62, "T1", "Coast").parent = 61;
  db.Record(56, "06037", "Los Angeles").parent = 62;
  db.Record(57, "06059", "Orange").parent = 62;
  zw::test::QuillbaseEntry& account = db.Record(58, "A100", "Acme Supply");
  account.parent = 62;
  account.geographic = 56;
  account.flags = 0x01;
  account.accountType = 2;
  db.TypeName(2, "Retail");
  // Record 58 keeps a next link of 0, and the count becomes 3.
  db.Chain({56, 57, 58});
  return db;
}

// The columns asked for of every row the reader gives, at most 100 rows.
Rows ReadRows(CQuillbase& reader, const std::vector<int>& columns) {
  Rows rows;
  // The limit of 100 rows keeps a reader that circles in a looped chain from hanging the test; the
  // comparison of rows then fails instead.
  for (bool more = reader.MoveFirst(); more && rows.size() < 100; more = reader.MoveNext()) {
    std::vector<std::string> row;
    for (int c : columns) row.push_back(reader.GetFieldValue(c));
    rows.push_back(row);
  }
  return rows;
}

// One database and the rows expected of it. The database is a function, so it is built when its
// test runs, and the name serves both as the test's suffix and in failure messages, which gtest
// prints through PrintTo.
struct ReaderCase {
  const char* name;
  std::function<QuillbaseBytes()> database;
  std::vector<int> columns;
  Rows rows;
  friend void PrintTo(const ReaderCase& c, std::ostream* out) { *out << c.name; }
};

class QuillbaseRows : public zw::test::ProgramTest, public testing::WithParamInterface<ReaderCase> {};

// Writes the case's database, opens it and compares the requested columns row by row. Opening must
// succeed even for the damaged databases: their faults may show only as missing rows or empty
// fields.
TEST_P(QuillbaseRows, AreReadFromTheChain) {
  const std::string path = WorkDir() + "sales.dbc";
  ASSERT_TRUE(GetParam().database().WriteTo(path));
  CQuillbase reader;
  ASSERT_TRUE(reader.OpenDatabase(path));
  EXPECT_EQ(ReadRows(reader, GetParam().columns), GetParam().rows);
  // Asks once more after the reader has already reported the end, or after MoveFirst found no row
  // at all.
  EXPECT_FALSE(reader.MoveNext()) << "the end stays the end";
  EXPECT_TRUE(ui.Messages().empty());
}

// Code and name pairs of the unit, territory, district and region. After them come the account's
// code, name and type in 8 to 10 and the values 0 to 19 in 11 to 30.
const std::vector<int> kLinks = {0, 1, 2, 3, 4, 5, 6, 7};

// Most cases start from Hierarchy and call Record again with the same code and name, which changes
// one link or field and leaves the rest of the record standing.
INSTANTIATE_TEST_SUITE_P(
    Databases, QuillbaseRows,
    testing::Values(
        ReaderCase{"CountOfThreeGivesThreeRowsThoughTheChainGoesOn",
                   [] {
                     QuillbaseBytes db = Hierarchy();
                     db.Record(59, "EXTRA", "x");
                     // The count stays 3 because Chain is not called again, so record 59 is linked
                     // but must not appear. The third row shows 06037 because account 58 takes its
                     // unit from its geographic link to 56.
                     db.Record(58, "A100", "Acme Supply").next = 59;
                     return db;
                   },
                   {0, 8},
                   {{"06037", ""}, {"06059", ""}, {"06037", "A100"}}},
        ReaderCase{"CountOfZeroGivesNoRow", [] { return Hierarchy().Count(0); }, {0}, {}},
        ReaderCase{"AccountShowsItsUnitAndItself",
                   [] { return Hierarchy().Chain({58}); },
                   {0, 1, 8, 9, 10},
                   {{"06037", "Los Angeles", "A100", "Acme Supply", "Retail"}}},
        ReaderCase{"UnitShowsNoAccount",
                   [] { return Hierarchy().Chain({57}); },
                   {0, 1, 8, 9, 10},
                   {{"06059", "Orange", "", "", ""}}},
        ReaderCase{"OnlyBitZeroMakesAnAccount",
                   [] {
                     QuillbaseBytes db = Hierarchy().Chain({57});
                     // 0xFE sets each bit except bit 0, so a reader that tests the flags for being
                     // nonzero would wrongly show an account here.
                     db.Record(57, "06059", "Orange").flags = 0xFE;
                     return db;
                   },
                   {0, 8},
                   {{"06059", ""}}},
        ReaderCase{"TerritoryDistrictAndRegionFollowTheParents",
                   [] { return Hierarchy().Chain({56}); },
                   kLinks,
                   {{"06037", "Los Angeles", "T1", "Coast", "D1", "Pacific", "R1", "West"}}},
        ReaderCase{"EachRowFollowsItsOwnParents",
                   [] {
                     QuillbaseBytes db = Hierarchy();
                     db.Record(63, "R2", "East");
                     db.Record(64, "D2", "Atlantic").parent = 63;
                     db.Record(65, "T2", "Harbour").parent = 64;
                     // Unit 57 moves to a second branch while its neighbours stay in the first.
                     // The expected rows go from West to East and back, so names kept from the row
                     // before would show.
                     db.Record(57, "06059", "Orange").parent = 65;
                     return db;
                   },
                   kLinks,
                   {{"06037", "Los Angeles", "T1", "Coast", "D1", "Pacific", "R1", "West"},
                    {"06059", "Orange", "T2", "Harbour", "D2", "Atlantic", "R2", "East"},
                    {"06037", "Los Angeles", "T1", "Coast", "D1", "Pacific", "R1", "West"}}},
        ReaderCase{"TerritoryWithoutDistrict",
                   [] {
                     QuillbaseBytes db = Hierarchy().Chain({56});
                     // Record 3 lies in the header and holds "HDR03" with a parent link to 56. A
                     // reader that followed it would show a district, and 06037 as the region.
                     db.Record(62, "T1", "Coast").parent = 3;
                     return db;
                   },
                   kLinks,
                   {{"06037", "Los Angeles", "T1", "Coast", "", "", "", ""}}},
        ReaderCase{"DistrictWithoutRegion",
                   [] {
                     QuillbaseBytes db = Hierarchy().Chain({56});
                     // Link 0 names nothing, although the file has bytes at record 0: they read
                     // "HDR00".
                     db.Record(61, "D1", "Pacific").parent = 0;
                     return db;
                   },
                   kLinks,
                   {{"06037", "Los Angeles", "T1", "Coast", "D1", "Pacific", "", ""}}},
        ReaderCase{"ParentCycleStopsAfterThreeLevels",
                   [] {
                     QuillbaseBytes db = Hierarchy().Chain({56});
                     // Territory 62 is its own parent, so the same record answers for territory,
                     // district and region, and the walk must end there.
                     db.Record(62, "T1", "Coast").parent = 62;
                     return db;
                   },
                   kLinks,
                   {{"06037", "Los Angeles", "T1", "Coast", "T1", "Coast", "T1", "Coast"}}},
        ReaderCase{"ValuesWithSixDecimalsAndNoneAsZero",
                   [] {
                     QuillbaseBytes db = Hierarchy().Chain({56});
                     auto& bits = db.Record(56, "06037", "Los Angeles").valueBits;
                     // Column 11 + n shows value n. These bits are the lowest finite float, which
                     // would print as a 39-digit number if it were not taken as no value. Value 3,
                     // in column 14, is never set and reads as plain zero.
                     bits[0] = kNoValueBits;
                     bits[1] = zw::test::FloatBits(2.5f);
                     bits[2] = zw::test::FloatBits(-1.25f);
                     bits[19] = zw::test::FloatBits(1e6f);
                     return db;
                   },
                   {11, 12, 13, 14, 30},
                   {{"0.000000", "2.500000", "-1.250000", "0.000000", "1000000.000000"}}},
        ReaderCase{"CodeAndNameFillingTheirFields",
                   [] {
                     QuillbaseBytes db;
                     // The code takes its full 14 bytes and the name its full 17, so neither has a
                     // NUL of its own. A reader that looked for one would run the code on into the
                     // name.
                     db.Record(56, "ABCDEFGHIJKLMN", "Seventeen letters");
                     return db.Chain({56});
                   },
                   {0, 1},
                   {{"ABCDEFGHIJKLMN", "Seventeen letters"}}},
        // What the file does not hold ends the chain or names nothing.
        ReaderCase{"CountBeyondTheFileStopsAtItsRecords",
                   [] {
                     QuillbaseBytes db = Hierarchy();
                     db.Record(58, "A100", "Acme Supply").next = 56;  // a cycle
                     // The chain circles and the count is the largest possible, so neither ends
                     // the rows. The file has room for 63 - 56 = 7 records after the header, and 7
                     // rows are expected: two full rounds of three and then 56 again.
                     return db.Count(0xFFFFFFFF);
                   },
                   {0, 8},
                   {{"06037", ""}, {"06059", ""}, {"06037", "A100"}, {"06037", ""}, {"06059", ""},
                    {"06037", "A100"}, {"06037", ""}}},
        ReaderCase{"NextLinkIntoTheHeaderEndsTheChain",
                   [] {
                     QuillbaseBytes db = Hierarchy().Chain({56, 57});
                     db.Record(57, "06059", "Orange").next = 5;
                     // Chain set the count to 2; raising it to 3 makes the link, not the count,
                     // the thing that ends the rows. Followed into the header, link 5 would add a
                     // row "HDR05".
                     return db.Count(3);
                   },
                   {0},
                   {{"06037"}, {"06059"}}},
        ReaderCase{"NextLinkPastTheEndEndsTheChain",
                   [] {
                     QuillbaseBytes db = Hierarchy().Chain({56, 57});
                     // The number fits 32 unsigned bits but is negative when read as signed, so it
                     // also catches a bounds check made on a signed link.
                     db.Record(57, "06059", "Orange").next = 4000000000u;
                     return db.Count(3);
                   },
                   {0},
                   {{"06037"}, {"06059"}}},
        ReaderCase{"FirstLinkIntoTheHeaderGivesNoRow", [] { return Hierarchy().First(10); }, {0}, {}},
        ReaderCase{"ParentLinkPastTheEndNamesNone",
                   [] {
                     QuillbaseBytes db = Hierarchy().Chain({56});
                     // 63 x 253 is exactly the file's length, so this is the smallest link past
                     // the end and catches a check that is off by one.
                     db.Record(56, "06037", "Los Angeles").parent = 63;
                     return db;
                   },
                   kLinks,
                   {{"06037", "Los Angeles", "", "", "", "", "", ""}}},
        ReaderCase{"GeographicLinksIntoTheHeaderOrPastTheEndNameNone",
                   [] {
                     QuillbaseBytes db = Hierarchy();
                     // 9 points into the header and 70000 past the end. Both rows must still
                     // appear with their account codes; a unit that cannot be found empties its
                     // own columns and does not end the chain.
                     db.Record(58, "A100", "Acme Supply").geographic = 9;
                     zw::test::QuillbaseEntry& far = db.Record(59, "A200", "Far Away");
                     far.flags = 0x01;
                     far.geographic = 70000;
                     return db.Chain({58, 59});
                   },
                   {0, 1, 8},
                   {{"", "", "A100"}, {"", "", "A200"}}},
        ReaderCase{"AccountTypesOutsideTheCompanionNameNothing",
                   [] {
                     QuillbaseBytes db = Hierarchy();
                     db.Record(58, "A100", "Acme Supply").accountType = -1;
                     db.TypeName(-1, "Before");  // the bytes before the first name
                     zw::test::QuillbaseEntry& other = db.Record(59, "A200", "Far Away");
                     other.flags = 0x01;
                     // Type 32000 would lie at 524 + 21 x 32000 = 672524, beyond the companion's
                     // 345966 bytes, while type -1 has readable text waiting at 503.
                     other.accountType = 32000;
                     return db.Chain({58, 59});
                   },
                   {8, 10},
                   {{"A100", ""}, {"A200", ""}}},
        ReaderCase{"CutRecordFileEndsBeforeItsCutRecord",
                   [] {
                     QuillbaseBytes db;
                     db.Record(56, "U1", "a");
                     db.Record(57, "U2", "b");
                     db.Record(58, "U3", "c");
                     // The cut leaves 100 bytes of record 58, enough to hold its code "U3". The
                     // row must be missing all the same, since a record counts only when it is
                     // whole.
                     return db.Chain({56, 57, 58}).RecordFileLength(58 * 253 + 100);
                   },
                   {0},
                   {{"U1"}, {"U2"}}},
        ReaderCase{"CompanionCutBeforeItsCountGivesNoRow",
                   [] { return Hierarchy().CompanionLength(7400); },
                   {0},
                   {}}),
    [](const testing::TestParamInfo<ReaderCase>& info) { return std::string(info.param.name); });

class QuillbaseReader : public zw::test::ProgramTest {};

TEST_F(QuillbaseReader, RecordReadShortLeavesNothingOfTheRecordBefore) {
  QuillbaseBytes db = Hierarchy();
  // Gives unit 57 a territory other than that of 56, so moving to the second row needs a record
  // not yet read when the file is cut.
  db.Record(63, "T2", "Inland").parent = 61;
  db.Record(57, "06059", "Orange").parent = 63;
  const std::string path = WorkDir() + "sales.dbc";
  ASSERT_TRUE(db.WriteTo(path));
  CQuillbase reader;
  ASSERT_TRUE(reader.OpenDatabase(path));
  ASSERT_TRUE(reader.MoveFirst());
  // Makes sure territory 62 has been read, so that its name could be left behind for the next row.
  EXPECT_EQ(reader.GetFieldValue(3), "Coast");
  // The file loses the end of territory 63 while the database is open: its
  // code is still there, its name is not.
  zw::File file;
  ASSERT_TRUE(file.Open(path, zw::File::kWrite));
  ASSERT_TRUE(file.SetLength(63 * 253 + 14));
  file.Close();
  ASSERT_TRUE(reader.MoveNext());
  EXPECT_EQ(reader.GetFieldValue(0), "06059");
  // The 14 bytes of the code are still in the file, yet the field is empty: a record read short
  // names nothing, not even the part that arrived.
  EXPECT_EQ(reader.GetFieldValue(2), "");
  EXPECT_EQ(reader.GetFieldValue(3), "") << "no name left over from territory 62";
}

TEST_F(QuillbaseReader, RecordBeyondFourGigabytesIsReadAtItsOwnOffset) {
  // 16,977,000 x 253 passes 2^32; cut to 32 bits it would land in the
  // file's first 256 KB.
  constexpr uint32_t kFar = 16977000;
  QuillbaseBytes db = Hierarchy().Chain({58});
  db.Record(kFar, "FAR", "Far Unit");
  // The far record is reached through the account's geographic link; the chain holds just record
  // 58.
  db.Record(58, "A100", "Acme Supply").geographic = kFar;
  const std::string path = WorkDir() + "sales.dbc";
  // Only the header, a few records and the far one are written, so little disk space is used where
  // sparse files are supported. Elsewhere the write may fail, and the test is skipped.
  if (!db.WriteTo(path)) GTEST_SKIP() << "no room for a sparse file of 4 GB here";
  CQuillbase reader;
  ASSERT_TRUE(reader.OpenDatabase(path));
  ASSERT_TRUE(reader.MoveFirst());
  EXPECT_EQ(reader.GetFieldValue(0), "FAR");
  EXPECT_EQ(reader.GetFieldValue(1), "Far Unit");
}

TEST_F(QuillbaseReader, ValuesKeepTheirPointInACommaLocale) {
  // A locale whose decimal mark is a comma, built for this test alone.
  const std::string locales = WorkDir() + "locales";
  const std::string build = "localedef -i de_DE -f UTF-8 -c '" + locales + "/de_DE.UTF-8' >/dev/null 2>&1";
  // A nonzero status from either command skips the test, as localedef or its de_DE source may not
  // be installed.
  if (std::system(("mkdir -p '" + locales + "' && " + build).c_str()) != 0)
    GTEST_SKIP() << "localedef cannot build de_DE here";
  QuillbaseBytes db = Hierarchy().Chain({56});
  db.Record(56, "06037", "Los Angeles").valueBits[0] = zw::test::FloatBits(12.5f);
  ASSERT_TRUE(db.WriteTo(WorkDir() + "sales.dbc"));
  CQuillbase reader;
  ASSERT_TRUE(reader.OpenDatabase(WorkDir() + "sales.dbc"));
  ASSERT_TRUE(reader.MoveFirst());
  ::setenv("LOCPATH", locales.c_str(), 1);
  // The result is kept and checked only after the locale is restored, because ASSERT_TRUE leaves
  // the test at once and would hand the comma locale to the tests that follow. If the switch
  // failed, the value would prove nothing.
  const bool switched = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
  const std::string value = reader.GetFieldValue(11);
  std::setlocale(LC_NUMERIC, "C");
  ::unsetenv("LOCPATH");
  ASSERT_TRUE(switched);
  EXPECT_EQ(value, "12.500000");
}

// Checks what is known after opening, before any move to a row. The 31 fields are 11 for links and
// account plus 20 values, and RecordCount is the chain's 3, not the 7 records in the file.
TEST_F(QuillbaseReader, CatalogueNamesTypesAndWidths) {
  QuillbaseBytes db = Hierarchy();
  db.FieldName(11, "Sales 2025").FieldName(30, std::string(34, 'N'));
  ASSERT_TRUE(db.WriteTo(WorkDir() + "sales.dbc"));
  CQuillbase reader;
  ASSERT_TRUE(reader.OpenDatabase(WorkDir() + "sales.dbc"));
  EXPECT_EQ(reader.FieldCount, 31);
  EXPECT_EQ(reader.RecordCount, 3);
  EXPECT_EQ(reader.GetFieldName(11), "Sales 2025");
  EXPECT_EQ(reader.GetFieldName(12), "");
  // The name ends at the companion's last byte, with no NUL after it, so its length must come from
  // the field's size.
  EXPECT_EQ(reader.GetFieldName(30), std::string(34, 'N')) << "a name filling its 34 bytes";
  // 31 is one past the last field and gives an empty name.
  EXPECT_EQ(reader.GetFieldName(31), "");
}

}  // namespace
