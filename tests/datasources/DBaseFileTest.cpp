// The dBase reader on files built byte by byte: the layouts it reads, the
// ones it refuses, and damaged files it must survive.
#include <gtest/gtest.h>

#include <random>

#include "datasources/DBaseFile.h"
#include "tests/datasources/DBaseBytes.h"
#include "tests/support/TestEnvironment.h"

namespace {

using zw::test::DBaseBytes;
using Rows = std::vector<std::vector<std::string>>;

// The common layout of these tests: a header of 97 bytes and records of 10, the flag included.
DBaseBytes TwoFields() { return DBaseBytes({{"CODE", 'C', 5}, {"COUNT", 'N', 4}}); }

// Everything the reader hands out, read the way the link reads it.
Rows ReadAll(CDBaseFile& file) {
  Rows rows;
  // Record number 0 means nothing has been read since the header, so the first pass starts the
  // reading and later ones continue it. ReadHeader must have succeeded before.
  while (file.GetRecordNumber() == 0 ? file.ReadFirstRecord() : file.ReadNextRecord()) {
    std::vector<std::string> row;
    for (int i = 0; i < file.FieldCount; ++i) {
      // GetField leaves its result in FieldText, which the next call replaces, so the text is
      // copied into the row at once.
      file.GetField(i);
      row.push_back(file.FieldText);
    }
    rows.push_back(row);
    if (rows.size() > 100000) break;  // a reader that never ends
  }
  return rows;
}

// One file layout and what the reader should make of it. headerCount is the number stored in the
// header and rows is what the file really holds; some cases make them differ on purpose.
struct ReadCase {
  const char* name;
  DBaseBytes bytes;
  int fields;
  uint32_t headerCount;
  Rows rows;
};

class DBaseFileRead : public testing::TestWithParam<ReadCase> {};

TEST_P(DBaseFileRead, GivesTheFieldsAndTheRecordsPresent) {
  const zw::test::TempDir dir;
  ASSERT_TRUE(GetParam().bytes.WriteTo(dir.File("t.dbf")));
  CDBaseFile file;
  ASSERT_TRUE(file.Open(dir.File("t.dbf"), zw::File::kRead));
  ASSERT_TRUE(file.ReadHeader());
  EXPECT_EQ(file.FieldCount, GetParam().fields);
  EXPECT_EQ(file.Header.RecordCount, GetParam().headerCount);
  EXPECT_EQ(ReadAll(file), GetParam().rows);
}

// The expected values keep their padding blanks, as the reader does not trim. The two HeaderCount
// cases show that records are read by what is present, not by the stored count: 5 claimed with 1
// there gives one row, 1 claimed with 2 there gives two. The NUL case passes a length of 5 because
// a plain literal would end at the NUL; the record's text stops there, so its second field is
// empty. A last record cut after "BB" is still handed out.
INSTANTIATE_TEST_SUITE_P(
    Layouts, DBaseFileRead,
    testing::Values(
        ReadCase{"HeaderLength97", TwoFields().Row({"AB", "12"}), 2, 1, {{"AB   ", "12  "}}},
        ReadCase{"HeaderLength98", TwoFields().ExtraHeaderBytes(1).Row({"AB", "12"}), 2, 1, {{"AB   ", "12  "}}},
        ReadCase{"NoRecords", TwoFields(), 2, 0, {}},
        ReadCase{"NoEndMark", TwoFields().Row({"A", "1"}).Row({"B", "2"}).WithoutEndMark(), 2, 2,
                 {{"A    ", "1   "}, {"B    ", "2   "}}},
        ReadCase{"DeletedRecordIsRead", TwoFields().Row({"A", "1"}, '*').Row({"B", "2"}), 2, 2,
                 {{"A    ", "1   "}, {"B    ", "2   "}}},
        ReadCase{"HeaderCountAboveRecords", TwoFields().Row({"A", "1"}).HeaderRecordCount(5), 2, 5,
                 {{"A    ", "1   "}}},
        ReadCase{"HeaderCountBelowRecords", TwoFields().Row({"A", "1"}).Row({"B", "2"}).HeaderRecordCount(1), 2, 1,
                 {{"A    ", "1   "}, {"B    ", "2   "}}},
        ReadCase{"NulCutsTheRecord", TwoFields().RawRow(std::string("AB\0DE", 5) + "12  ").Row({"C", "3"}), 2, 2,
                 {{"AB", ""}, {"C    ", "3   "}}},
        // The 263-byte backlink after the 0x0D mark is no field.
        ReadCase{"FoxProBacklink", TwoFields().FoxProBacklink().Row({"F", "9"}), 2, 1, {{"F    ", "9   "}}},
        ReadCase{"LastRecordCutShort", TwoFields().Row({"A", "1"}).RawRow("BB").WithoutEndMark(), 2, 2,
                 {{"A    ", "1   "}, {"BB", ""}}}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

// The number goes 0, 1, 2 as records are read and falls back to 0 with the header, the value
// ReadAll uses to tell a fresh start.
TEST(DBaseFile, CountsTheRecordsReadUntilTheHeaderIsReadAgain) {
  const zw::test::TempDir dir;
  ASSERT_TRUE(TwoFields().Row({"A", "1"}).Row({"B", "2"}).Row({"C", "3"}).WriteTo(dir.File("t.dbf")));
  CDBaseFile file;
  ASSERT_TRUE(file.Open(dir.File("t.dbf"), zw::File::kRead));
  ASSERT_TRUE(file.ReadHeader());
  EXPECT_EQ(file.GetRecordNumber(), 0);
  ASSERT_TRUE(file.ReadFirstRecord());
  EXPECT_EQ(file.GetRecordNumber(), 1);
  ASSERT_TRUE(file.ReadNextRecord());
  EXPECT_EQ(file.GetRecordNumber(), 2);
  ASSERT_TRUE(file.ReadHeader());
  EXPECT_EQ(file.GetRecordNumber(), 0);
  ASSERT_TRUE(file.ReadFirstRecord());
  file.GetField(0);
  EXPECT_STREQ(file.FieldText, "A    ") << "reading the header again starts over";
}

TEST(DBaseFile, FieldDescriptorsAreReadAsStored) {
  const zw::test::TempDir dir;
  ASSERT_TRUE(DBaseBytes({{"NAME_ELEVEN", 'C', 30}, {"SALES", 'N', 10}, {"WHEN", 'D', 8}}).WriteTo(dir.File("t.dbf")));
  CDBaseFile file;
  ASSERT_TRUE(file.Open(dir.File("t.dbf"), zw::File::kRead));
  ASSERT_TRUE(file.ReadHeader());
  ASSERT_EQ(file.FieldCount, 3);
  // The name takes up all 11 bytes and has no terminator, so the length is given explicitly.
  EXPECT_EQ(std::string(file.Fields[0].Name, 11), "NAME_ELEVEN");
  EXPECT_EQ(file.Fields[1].Type, 'N');
  EXPECT_EQ(file.Fields[2].Length, 8);
}

// A name for the test report and the complete contents of a file whose header must be turned down.
struct RefusedCase {
  const char* name;
  std::string bytes;
};

// One-byte columns keep the header small enough to test the field limit alone: 1001 of them need
// 32 + 32032 + 1 = 32065 bytes, still below the 32768 that another case has refused.
DBaseBytes ManyFields(int count) {
  std::vector<zw::test::DBaseColumn> columns;
  for (int i = 0; i < count; ++i) columns.push_back({"F" + std::to_string(i), 'C', 1});
  return DBaseBytes(columns);
}

class DBaseFileRefusal : public testing::TestWithParam<RefusedCase> {};

TEST_P(DBaseFileRefusal, HeaderIsRefused) {
  const zw::test::TempDir dir;
  ASSERT_TRUE(zw::test::WriteBytes(dir.File("t.dbf"), GetParam().bytes));
  CDBaseFile file;
  ASSERT_TRUE(file.Open(dir.File("t.dbf"), zw::File::kRead));
  EXPECT_FALSE(file.ReadHeader());
  // A caller that overlooks the failed header must not get records either.
  EXPECT_FALSE(file.ReadFirstRecord()) << "nothing is read after a refused header";
}

// Header length 32 leaves no room for a descriptor, and 32768 is the first value beyond a signed
// 16-bit number. The overrides alter the stored numbers while the bytes stay well formed, so the
// number itself is what gets refused. The two cuts end at byte 20, inside the 32-byte header, and
// at byte 50, 18 bytes into the first descriptor.
INSTANTIATE_TEST_SUITE_P(
    Refusals, DBaseFileRefusal,
    testing::Values(RefusedCase{"HeaderLength32", TwoFields().HeaderLength(32).Row({"A", "1"}).Bytes()},
                    RefusedCase{"HeaderLength32768", TwoFields().HeaderLength(32768).Row({"A", "1"}).Bytes()},
                    RefusedCase{"RecordLength0", TwoFields().RecordLength(0).Row({"A", "1"}).Bytes()},
                    RefusedCase{"RecordLength40000", TwoFields().RecordLength(40000).Row({"A", "1"}).Bytes()},
                    RefusedCase{"Descriptors1001", ManyFields(1001).Bytes()},
                    RefusedCase{"ShorterThanTheHeader", TwoFields().Bytes().substr(0, 20)},
                    RefusedCase{"CutInsideTheDescriptors", TwoFields().Bytes().substr(0, 50)},
                    RefusedCase{"Empty", std::string()}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

// The accepted side of the limit that Descriptors1001 crosses. Row gets a single value, and the
// other 999 fields are filled with blanks.
TEST(DBaseFile, ThousandFieldsAreTheMost) {
  const zw::test::TempDir dir;
  ASSERT_TRUE(ManyFields(1000).Row({"x"}).WriteTo(dir.File("t.dbf")));
  CDBaseFile file;
  ASSERT_TRUE(file.Open(dir.File("t.dbf"), zw::File::kRead));
  ASSERT_TRUE(file.ReadHeader());
  EXPECT_EQ(file.FieldCount, 1000);
  ASSERT_TRUE(file.ReadFirstRecord());
  file.GetField(0);
  EXPECT_STREQ(file.FieldText, "x");
}

// Every cut of a good file and random bytes: the reader reads what it can
// and stays inside its buffers (run under AddressSanitizer to see it).
TEST(DBaseFile, DamagedFilesAreReadWithoutFault) {
  const zw::test::TempDir dir;
  const std::string good = TwoFields().Row({"A", "1"}).Row({"B", "2"}).Bytes();
  std::vector<std::string> damaged;
  // The good file has 97 + 20 + 1 = 118 bytes, so the cuts run from an empty file to one that
  // lacks just the end mark.
  for (size_t cut = 0; cut < good.size(); ++cut) damaged.push_back(good.substr(0, cut));
  // The fixed seed produces the same bytes on every run, so a failure can be repeated.
  std::mt19937 random(20261219);
  for (int i = 0; i < 200; ++i) {
    std::string bytes(static_cast<size_t>(random() % 600), '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    // Half of the random files get a plausible header length, stored low byte first in bytes 8 and
    // 9, here 33 to 232. Left random, many would be refused early and never reach the code that
    // reads records.
    if (i % 2 == 0 && bytes.size() >= 12) {
      bytes[8] = static_cast<char>(33 + random() % 200);  // a header length it accepts
      bytes[9] = 0;
    }
    damaged.push_back(bytes);
  }
  for (const std::string& bytes : damaged) {
    ASSERT_TRUE(zw::test::WriteBytes(dir.File("t.dbf"), bytes));
    CDBaseFile file;
    ASSERT_TRUE(file.Open(dir.File("t.dbf"), zw::File::kRead));
    // Refusing a damaged header is a good outcome; the checks below are for files that get past
    // it.
    if (!file.ReadHeader()) continue;
    EXPECT_LE(file.FieldCount, 1000);
    const Rows rows = ReadAll(file);
    // A record takes up at least one byte, so more rows than bytes would mean that data was read
    // twice or made up.
    EXPECT_LE(rows.size(), bytes.size());
    for (const auto& row : rows)
      for (const auto& value : row) EXPECT_LE(value.size(), 255u);
  }
}

}  // namespace
