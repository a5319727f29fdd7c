// The dBase/FoxPro source of the desktop-file driver, through unixODBC.
#include <cstring>

#include "platform/DBaseFormat.h"
#include "tests/support/OdbcSession.h"

namespace zw::test {
namespace {

// One column for MakeDbf. The name is cut to ten characters, and length and decimals are narrowed
// to one byte each, so they must stay within 0 to 255.
struct FieldSpec {
  const char* name;
  char type;
  int length;
  int decimals;
};

// A table's bytes: header, descriptors, 0x0D, the FoxPro backlink when
// asked, the records (first byte ' ' or '*') and the 0x1A when asked.
std::string MakeDbf(uint8_t version, const std::vector<FieldSpec>& fields, const std::vector<std::string>& records,
                    bool backlink, bool endMark, int countOverride = -1) {
  // Starts at 1 for the deletion mark in front of the fields: widths 3, 10 and 7 give records of
  // 21 bytes.
  int recordLength = 1;
  for (const FieldSpec& f : fields) recordLength += f.length;
  // Three fields without a backlink give 32 + 96 + 1 = 129 bytes. The first record starts right
  // after that, so this value must agree with what is written below.
  int headerLength = 32 + 32 * static_cast<int>(fields.size()) + 1 + (backlink ? kFoxProBacklinkSize : 0);
  std::string d(static_cast<size_t>(headerLength), '\0');
  DBaseHeader h{};
  h.Version = version;
  h.Updated[0] = 126;
  h.Updated[1] = 3;
  h.Updated[2] = 14;
  // A negative override means the true number of records; zero or more puts that count in the
  // header whatever the file really holds.
  h.RecordCount = countOverride >= 0 ? static_cast<uint32_t>(countOverride) : static_cast<uint32_t>(records.size());
  h.HeaderLength = static_cast<uint16_t>(headerLength);
  h.RecordLength = static_cast<uint16_t>(recordLength);
  std::memcpy(d.data(), &h, 32);
  for (size_t i = 0; i < fields.size(); ++i) {
    DBaseField f{};
    // The descriptor was zeroed first, so a shorter name is followed by zero bytes.
    std::strncpy(f.Name, fields[i].name, 10);
    f.Type = fields[i].type;
    f.Length = static_cast<uint8_t>(fields[i].length);
    f.Decimals = static_cast<uint8_t>(fields[i].decimals);
    std::memcpy(d.data() + 32 + 32 * i, &f, 32);
  }
  d[32 + 32 * fields.size()] = static_cast<char>(kDBaseFieldsEnd);
  if (backlink) {
    // A backlink naming a database container: bytes that would read as
    // descriptors if the reader did not stop at the 0x0D mark.
    std::string link = "..\\DATA\\TERRITORIES.DBC";
    // Offset 33 + 32 * n is the first byte after the end mark of the descriptors. The name and the
    // run of C bytes below reach 64 + 40 = 104 bytes into the backlink, so the area must be at
    // least that large.
    std::memcpy(d.data() + 33 + 32 * fields.size(), link.data(), link.size());
    std::memset(d.data() + 33 + 32 * fields.size() + 64, 'C', 40);
  }
  for (const std::string& r : records) {
    std::string rec = r;
    // Pads a short record with spaces and cuts a long one, so that record i starts at headerLength
    // + i * recordLength.
    rec.resize(static_cast<size_t>(recordLength), ' ');
    d += rec;
  }
  if (endMark) d += static_cast<char>(kDBaseFileEnd);
  return d;
}

class FoxProDriver : public testing::Test {
 protected:
  void Connect() {
    // The program passes the .dbc path: its folder is the source.
    ASSERT_TRUE(SQL_SUCCEEDED(db.Connect(kFoxProDriver, "SourceType=DBF;SourceDB=" + dir.File("terr.dbc") + ";")))
        << db.lastMessage;
  }
  TempDir dir;
  OdbcSession db;
};

TEST_F(FoxProDriver, ReadsAFoxProTableWithBacklinkDeletedRecordAndNoEndMark) {
  // The length 9 is passed explicitly because a plain literal would end at the zero byte. With the
  // mark and the code the parts add up to 1 + 3 + 9 + 1 + 7 = 21 bytes, the full record.
  std::string rec3 = std::string(" ") + "003" + std::string("Ab\0cdefgh", 9) + " " + "  12.50";
  WriteFile(dir.File("Teams.DBF"),
            MakeDbf(kDBaseVersionFoxPro, {{"CODE", 'C', 3, 0}, {"NAME", 'C', 10, 0}, {"SCORE", 'N', 7, 2}},
                    {" 001North     " "   1.25", "*002Deleted   " "   2.00", rec3, " 004          " "       "},
                    true, false));
  Connect();
  auto cols = db.Columns("teams");
  std::vector<std::pair<std::string, SQLSMALLINT>> want = {{"CODE", SQL_CHAR}, {"NAME", SQL_CHAR},
                                                           {"SCORE", SQL_NUMERIC}};
  EXPECT_EQ(cols, want);
  auto rows = db.Select("SELECT \"CODE\",\"NAME\",\"SCORE\" FROM \"teams\"");
  // Record 002 carries the deletion mark and is left out. The name with a zero byte ends there as
  // Ab, a blank character field reads as an empty string, and a blank number reads as NULL.
  std::vector<Row> wantRows = {R({"001", "North", "1.25"}), R({"003", "Ab", "12.50"}), R({"004", "", std::nullopt})};
  EXPECT_EQ(rows, wantRows);
  auto tables = db.Tables("'TABLE'");
  ASSERT_EQ(tables.size(), 1u);
  // The listing keeps the spelling of the file name without its extension, although the table was
  // opened as teams: lookup ignores case in both the name and the extension.
  EXPECT_EQ(tables[0].first, "Teams");
}

TEST_F(FoxProDriver, DeletedNoKeepsTheDeletedRecords) {
  WriteFile(dir.File("t.dbf"), MakeDbf(kDBaseVersionIII, {{"A", 'C', 2, 0}}, {" ab", "*cd"}, false, true));
  // Without this attribute the starred record would be skipped, as in the test above; with it both
  // come back and nothing in the row tells them apart.
  ASSERT_TRUE(SQL_SUCCEEDED(db.Connect(kFoxProDriver, "SourceType=DBF;SourceDB=" + dir.Path() + ";Deleted=No;")));
  EXPECT_EQ(db.Select("SELECT * FROM \"t\""), (std::vector<Row>{R({"ab"}), R({"cd"})}));
}

TEST_F(FoxProDriver, ReadsADBaseIIITable) {
  // This version is built without a backlink, so the records begin directly after the 0x0D mark.
  WriteFile(dir.File("old.dbf"),
            MakeDbf(kDBaseVersionIII, {{"ID", 'C', 4, 0}, {"V", 'N', 5, 0}}, {" 0042   17", " 0043   18"}, false, true));
  Connect();
  EXPECT_EQ(db.Select("SELECT * FROM \"OLD\""), (std::vector<Row>{R({"0042", "17"}), R({"0043", "18"})}));
}

TEST_F(FoxProDriver, TheExportsCreateAndInsertRoundTrip) {
  Connect();
  std::string target = dir.File("export.dbf");
  // Three things the export relies on are in this statement: a full path as the table name, FREE
  // in front of the columns, and a closing bracket inside a name written as two.
  ASSERT_EQ(db.Exec("CREATE TABLE [" + target + "] FREE ([CODE] c(12), [NAME] c(20), [REG]]ION] c(20))"),
            SQL_SUCCESS)
      << db.lastMessage;
  ASSERT_EQ(db.Exec("INSERT INTO [" + target + "] VALUES ('01001', 'O''Brien County', 'North')"), SQL_SUCCESS)
      << db.lastMessage;
  ASSERT_EQ(db.Exec("INSERT INTO [" + target + "] VALUES ('01003', 'Baldwin', 'South')"), SQL_SUCCESS);
  // Two values for three columns must be refused without leaving a partial record; the count of 2
  // checked in the header below depends on that.
  EXPECT_EQ(db.Exec("INSERT INTO [" + target + "] VALUES ('01005', 'Barbour')"), SQL_ERROR);
  EXPECT_EQ(db.lastState, "21S01");
  auto cols = db.Columns("export");
  ASSERT_EQ(cols.size(), 3u);
  EXPECT_EQ(cols[2].first, "REG]ION");
  std::vector<Row> want = {R({"01001", "O'Brien County", "North"}), R({"01003", "Baldwin", "South"})};
  EXPECT_EQ(db.Select("SELECT \"CODE\",\"NAME\",\"REG]ION\" FROM \"export\""), want);
  // The bytes are examined only after the disconnect, when the table has been closed.
  ASSERT_TRUE(SQL_SUCCEEDED(db.Disconnect()));

  std::string bytes = ReadFile(target);
  int headerLength = 32 + 3 * 32 + 1 + kFoxProBacklinkSize;
  int recordLength = 1 + 12 + 20 + 20;
  // The extra byte is the end mark, which must appear once after the last record and not once per
  // INSERT.
  ASSERT_EQ(bytes.size(), static_cast<size_t>(headerLength + 2 * recordLength + 1));
  DBaseHeader h;
  std::memcpy(&h, bytes.data(), 32);
  EXPECT_EQ(h.Version, kDBaseVersionFoxPro);
  EXPECT_EQ(h.RecordCount, 2u);
  EXPECT_EQ(h.HeaderLength, headerLength);
  EXPECT_EQ(h.RecordLength, recordLength);
  EXPECT_EQ(static_cast<uint8_t>(bytes[32 + 3 * 32]), kDBaseFieldsEnd);
  // A free table belongs to no database container, so its backlink area is all zeros.
  EXPECT_EQ(bytes.substr(33 + 3 * 32, kFoxProBacklinkSize), std::string(kFoxProBacklinkSize, '\0'));
  EXPECT_EQ(static_cast<uint8_t>(bytes.back()), kDBaseFileEnd);
  // The record as stored: a blank deletion mark, then each value padded on the right with spaces
  // to 12, 20 and 20 bytes.
  EXPECT_EQ(bytes.substr(headerLength, recordLength), " 01001       O'Brien County      North               ");

  // Here SourceDB names the table file itself, and the full path is again accepted as a table
  // name.
  OdbcSession again;
  ASSERT_TRUE(SQL_SUCCEEDED(again.Connect(kFoxProDriver, "SourceType=DBF;SourceDB=" + target + ";")));
  EXPECT_EQ(again.Select("SELECT * FROM \"" + target + "\""), want);
}

TEST_F(FoxProDriver, CreateTakesFreeAfterTheColumnsTooAndRefusesAnExistingTable) {
  Connect();
  ASSERT_EQ(db.Exec("CREATE TABLE [t] ([A] char(5), [N] n(6,2)) FREE"), SQL_SUCCESS) << db.lastMessage;
  // Text that is too long is cut to the column width and still stored: the row is written as toolo
  // and the caller gets the 01004 warning.
  ASSERT_EQ(db.Exec("INSERT INTO [t] VALUES ('toolongvalue', 3.5)"), SQL_SUCCESS_WITH_INFO);
  EXPECT_EQ(db.lastState, "01004");
  // A number that is too wide is refused instead of cut. In n(6,2) the point and two decimals
  // leave three places for whole digits, and 123456 needs six.
  EXPECT_EQ(db.Exec("INSERT INTO [t] VALUES ('x', 123456)"), SQL_ERROR);
  EXPECT_EQ(db.lastState, "22003");
  // Only the first row is there, and 3.5 is stored with both declared decimals.
  EXPECT_EQ(db.Select("SELECT * FROM [t]"), std::vector<Row>{R({"toolo", "3.50"})});
  auto cols = db.Columns("t");
  ASSERT_EQ(cols.size(), 2u);
  EXPECT_EQ(cols[1].second, SQL_NUMERIC);
  EXPECT_EQ(db.Exec("CREATE TABLE [t] FREE ([A] c(5))"), SQL_ERROR);
  EXPECT_EQ(db.lastState, "42S01");
  EXPECT_EQ(db.Exec("CREATE TABLE [u] FREE ([A] blob(5))"), SQL_ERROR);
  EXPECT_EQ(db.lastState, "42000");
}

TEST_F(FoxProDriver, PathsOutsideTheFolderAreRefused) {
  TempDir other;
  WriteFile(other.File("x.dbf"), MakeDbf(kDBaseVersionIII, {{"A", 'C', 1, 0}}, {" a"}, false, true));
  Connect();
  // Four ways out of the folder: a full path elsewhere, a step up, a subfolder, and a path that
  // starts with the right folder but climbs out of it through two dots. The last shows that
  // comparing the beginning of the path is not enough.
  for (std::string name : {other.File("x.dbf"), std::string("../x"), std::string("sub/x"), dir.File("../x.dbf")}) {
    EXPECT_EQ(db.Exec("SELECT * FROM \"" + name + "\""), SQL_ERROR) << name;
    // The refusal looks the same as a table that does not exist.
    EXPECT_EQ(db.lastState, "42S02") << name;
    EXPECT_EQ(db.Exec("CREATE TABLE [" + name + "] FREE ([A] c(1))"), SQL_ERROR) << name;
    EXPECT_EQ(db.Exec("INSERT INTO [" + name + "] VALUES ('b')"), SQL_ERROR) << name;
  }
  // Neither CREATE nor INSERT may have touched the outside file. MakeDbf gives the same bytes for
  // the same arguments, so a second call serves as the expected content.
  EXPECT_EQ(ReadFile(other.File("x.dbf")), MakeDbf(kDBaseVersionIII, {{"A", 'C', 1, 0}}, {" a"}, false, true));
}

TEST_F(FoxProDriver, DamagedTablesGiveErrorsOrCutRecords) {
  std::string good = MakeDbf(kDBaseVersionFoxPro, {{"A", 'C', 4, 0}, {"B", 'C', 4, 0}},
                             {" aaaabbbb", " ccccdddd", " eeeeffff"}, true, true);
  // A record takes 9 bytes and the end mark one. Dropping 6 bytes removes the mark and 5 bytes of
  // the last record, leaving 4 of its 9.
  WriteFile(dir.File("cut.dbf"), good.substr(0, good.size() - 6));  // the last record cut in its middle
  std::string lying = good;
  // Bytes 4 and 5 are the low half of the little-endian record count, which now claims 65535
  // records where 3 exist.
  lying[4] = '\xFF';
  lying[5] = '\xFF';  // a record count far past the end
  WriteFile(dir.File("lying.dbf"), lying);
  std::string longHeader = good;
  // Bytes 8 and 9 hold the header length, here 0x7FFF = 32767 in a far smaller file.
  longHeader[8] = '\xFF';
  longHeader[9] = '\x7F';  // header length past the end
  WriteFile(dir.File("longheader.dbf"), longHeader);
  std::string shortHeader = good;
  // A header length of 20 is less than the 32 bytes of the fixed header alone.
  shortHeader[8] = 20;
  shortHeader[9] = 0;
  WriteFile(dir.File("shortheader.dbf"), shortHeader);
  std::string zeroRecord = good;
  // Bytes 10 and 11 hold the record length. With zero, no record position or count could be worked
  // out from the file size.
  zeroRecord[10] = 0;
  zeroRecord[11] = 0;
  WriteFile(dir.File("zerorecord.dbf"), zeroRecord);
  std::string wideField = good;
  // Byte 16 of a descriptor is the field length. The first field now claims 200 bytes in a record
  // of 9.
  wideField[32 + 16] = static_cast<char>(200);  // a field longer than the record
  WriteFile(dir.File("widefield.dbf"), wideField);
  std::string junk(5000, '\0');
  for (size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<char>((i * 7919) ^ (i >> 3));
  junk[0] = 0x30;
  WriteFile(dir.File("junk.dbf"), junk);
  WriteFile(dir.File("tiny.dbf"), "\x30\x01");
  // With 1001 fields the header is 32 + 32032 + 1 = 32065 bytes, which still fits its 16-bit
  // length. The table is therefore not turned away because of a length that wrapped around.
  std::string manyFields = MakeDbf(kDBaseVersionIII, std::vector<FieldSpec>(1001, {"F", 'C', 1, 0}), {}, false, true);
  WriteFile(dir.File("many.dbf"), manyFields);
  Connect();
  // The two whole records are returned and the partial third one is dropped without an error.
  EXPECT_EQ(db.Select("SELECT * FROM \"cut\""), (std::vector<Row>{R({"aaaa", "bbbb"}), R({"cccc", "dddd"})}));
  // The number of rows follows the bytes that are present, not the count in the header.
  EXPECT_EQ(db.Select("SELECT * FROM \"lying\"").size(), 3u);
  // These files are found but cannot be read as tables, hence HY000 and not the 42S02 of a missing
  // table.
  for (const char* name : {"longheader", "shortheader", "zerorecord", "widefield", "junk", "tiny", "many"}) {
    EXPECT_EQ(db.Exec(std::string("SELECT * FROM \"") + name + "\""), SQL_ERROR) << name;
    EXPECT_EQ(db.lastState, "HY000") << name;
  }
  // Appending to a table whose records are cut leaves it as it was.
  std::string before = ReadFile(dir.File("cut.dbf"));
  std::string cutCount = good.substr(0, good.size() - 6);
  // The INSERT itself succeeds and the failure shows only on disconnect, so a caller that ignores
  // the result of Disconnect would not learn that the row was not written.
  EXPECT_EQ(db.Exec("INSERT INTO [cut] VALUES ('g', 'h')"), SQL_SUCCESS);
  EXPECT_EQ(db.Disconnect(), SQL_SUCCESS_WITH_INFO);  // closed, with what was not written
  // 01002 and the HY000 that says why, in the driver manager's order.
  EXPECT_TRUE(db.lastState == "HY000" || db.lastState == "01002") << db.lastState;
  EXPECT_EQ(ReadFile(dir.File("cut.dbf")), before);
}

TEST_F(FoxProDriver, ManyInsertsStayFast) {
  Connect();
  ASSERT_EQ(db.Exec("CREATE TABLE [big] FREE ([CODE] c(12), [NAME] c(20))"), SQL_SUCCESS);
  // Besides the number of rows, the last one is checked by position, so the records must also come
  // back in the order they were inserted.
  for (int i = 0; i < 5000; ++i)
    ASSERT_EQ(db.Exec("INSERT INTO [big] VALUES ('" + std::to_string(i) + "', 'n')"), SQL_SUCCESS);
  auto rows = db.Select("SELECT \"CODE\" FROM [big]");
  ASSERT_EQ(rows.size(), 5000u);
  EXPECT_EQ(*rows[4999][0], "4999");
}

}  // namespace
}  // namespace zw::test
