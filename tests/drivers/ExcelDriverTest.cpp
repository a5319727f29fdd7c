// The Excel source of the desktop-file driver, through unixODBC: workbooks
// written by the driver itself and read back with libfreexl.
#include "tests/support/OdbcSession.h"

namespace zw::test {
namespace {

// Sheets are listed as SYSTEM TABLE, so a listing limited to TABLE comes back empty. The tests
// that want the sheets ask for all three types.
const char* kAllTypes = "'TABLE', 'VIEW', 'SYSTEM TABLE'";

class ExcelDriver : public testing::Test {
 protected:
  // The attributes CDataLink::BuildConnectString gives an Excel workbook.
  SQLRETURN Connect(OdbcSession& s) {
    // The workbook need not exist yet: the export tests connect first and create the sheets
    // afterwards.
    return s.Connect(kExcelDriver, "DBQ=" + book + ";DefaultDir=" + dir.Path() + ";FIL=excel 5.0;");
  }
  // The order of these members matters. The path of book is built from dir, so dir must be
  // declared first, and db, declared last, is destroyed before the folder object.
  TempDir dir;
  std::string book = dir.File("export.xls");
  OdbcSession db;
};

TEST_F(ExcelDriver, TheExportWritesAWorkbookOfThreeSheetsThatReadsBack) {
  ASSERT_TRUE(SQL_SUCCEEDED(Connect(db))) << db.lastMessage;
  char ro[8];
  SQLSMALLINT len;
  // The export depends on this answer: a workbook has to report N, where the text source reports
  // Y.
  ASSERT_TRUE(SQL_SUCCEEDED(SQLGetInfo(db.dbc, SQL_DATA_SOURCE_READ_ONLY, ro, sizeof ro, &len)));
  EXPECT_STREQ(ro, "N");
  ASSERT_TRUE(SQL_SUCCEEDED(SQLSetConnectAttr(db.dbc, SQL_ATTR_ACCESS_MODE,
                                              reinterpret_cast<SQLPOINTER>(SQL_MODE_READ_WRITE), 0)));
  ASSERT_EQ(db.Exec("CREATE TABLE [Zonewright Export] ([Code] text(12), [Code Name] text(20), [Region] text(20))"),
            SQL_SUCCESS)
      << db.lastMessage;
  ASSERT_EQ(db.Exec("CREATE TABLE [Second] ([A] text(12))"), SQL_SUCCESS);
  ASSERT_EQ(db.Exec("CREATE TABLE [Third] ([N] text(12), [M] text(12))"), SQL_SUCCESS);
  ASSERT_EQ(db.Exec("INSERT INTO [Zonewright Export] VALUES ('01001', 'Autauga', 'South')"), SQL_SUCCESS);
  // The bytes above 0x7F must come back unchanged, which the comparison of the rows further down
  // checks.
  ASSERT_EQ(db.Exec("INSERT INTO [Zonewright Export] VALUES ('01003', 'Baldwin-O-Brien', 'Caf\xE9 \x80\x9C')"),
            SQL_SUCCESS);
  for (int i = 0; i < 3000; ++i)
    ASSERT_EQ(db.Exec("INSERT INTO [Second] VALUES ('row " + std::to_string(i) + "')"), SQL_SUCCESS);
  // Column N is declared as text but receives only unquoted numbers, while M receives quoted text
  // and a NULL. On reading, the type follows the stored cells and not the CREATE: N comes back as
  // SQL_DOUBLE and M as SQL_VARCHAR.
  ASSERT_EQ(db.Exec("INSERT INTO [Third] VALUES (1.5, '2')"), SQL_SUCCESS);
  // This number is beyond the range of a 64-bit integer, so it has to travel as a double and reads
  // back as 1e+20.
  ASSERT_EQ(db.Exec("INSERT INTO [Third] VALUES (100000000000000000000, 'x')"), SQL_SUCCESS);
  ASSERT_EQ(db.Exec("INSERT INTO [Third] VALUES (0.1, NULL)"), SQL_SUCCESS);
  // A second sheet of the same name is refused while the rows of the first one are still expected
  // to read back in full.
  EXPECT_EQ(db.Exec("CREATE TABLE [Second] ([A] text(12))"), SQL_ERROR);
  EXPECT_EQ(db.lastState, "42S01");
  ASSERT_TRUE(SQL_SUCCEEDED(db.Disconnect())) << db.lastMessage;

  // The reading goes through a second session opened after the writer has disconnected, so it sees
  // what is in the file and nothing held by the writer.
  OdbcSession rd;
  ASSERT_TRUE(SQL_SUCCEEDED(Connect(rd))) << rd.lastMessage;
  auto tables = rd.Tables(kAllTypes);
  // A listed name ends in $, and one with a space is also wrapped in single quotes. These are the
  // names the SELECTs below have to use.
  std::vector<std::pair<std::string, std::string>> want = {
      {"'Zonewright Export$'", "SYSTEM TABLE"}, {"Second$", "SYSTEM TABLE"}, {"Third$", "SYSTEM TABLE"}};
  ASSERT_EQ(tables, want);
  EXPECT_TRUE(rd.Tables("'TABLE'").empty());
  // The link reads the table by the name the listing gave.
  auto cols = rd.Columns("'Zonewright Export$'");
  std::vector<std::pair<std::string, SQLSMALLINT>> wantCols = {
      {"Code", SQL_VARCHAR}, {"Code Name", SQL_VARCHAR}, {"Region", SQL_VARCHAR}};
  EXPECT_EQ(cols, wantCols);
  EXPECT_EQ(rd.Select("SELECT \"Code\",\"Code Name\",\"Region\" FROM \"'Zonewright Export$'\""),
            (std::vector<Row>{R({"01001", "Autauga", "South"}), R({"01003", "Baldwin-O-Brien", "Caf\xE9 \x80\x9C"})}));
  auto second = rd.Select("SELECT \"A\" FROM \"Second$\"");
  ASSERT_EQ(second.size(), 3000u);
  EXPECT_EQ(*second[2999][0], "row 2999");
  auto third = rd.Columns("Third$");
  ASSERT_EQ(third.size(), 2u);
  EXPECT_EQ(third[0].second, SQL_DOUBLE);
  EXPECT_EQ(third[1].second, SQL_VARCHAR);
  EXPECT_EQ(rd.Select("SELECT * FROM \"Third$\""),
            (std::vector<Row>{R({"1.5", "2"}), R({"1e+20", "x"}), R({"0.1", std::nullopt})}));
  EXPECT_EQ(rd.Exec("SELECT * FROM \"Fourth$\""), SQL_ERROR);
  EXPECT_EQ(rd.lastState, "42S02");
  // No temporary file may be left beside the workbook after the export.
  EXPECT_FALSE(std::filesystem::exists(book + ".zwtmp"));
}

TEST_F(ExcelDriver, AddingASheetKeepsTheOthers) {
  ASSERT_TRUE(SQL_SUCCEEDED(Connect(db)));
  ASSERT_EQ(db.Exec("CREATE TABLE [One] ([A] text(5))"), SQL_SUCCESS);
  ASSERT_EQ(db.Exec("INSERT INTO [One] VALUES ('a')"), SQL_SUCCESS);
  ASSERT_TRUE(SQL_SUCCEEDED(db.Disconnect()));
  ASSERT_TRUE(SQL_SUCCEEDED(Connect(db)));
  ASSERT_EQ(db.Exec("CREATE TABLE [Two] ([B] text(5))"), SQL_SUCCESS);
  // The sheet is named with its $ here and without it in the first INSERT; both forms must reach
  // the same sheet, even after the workbook was closed and opened again.
  ASSERT_EQ(db.Exec("INSERT INTO [One$] VALUES ('b')"), SQL_SUCCESS);
  ASSERT_TRUE(SQL_SUCCEEDED(db.Disconnect()));
  ASSERT_TRUE(SQL_SUCCEEDED(Connect(db)));
  EXPECT_EQ(db.Tables(kAllTypes).size(), 2u);
  EXPECT_EQ(db.Select("SELECT * FROM [One$]"), (std::vector<Row>{R({"a"}), R({"b"})}));
}

// An .xls sheet has 65536 rows and the column names take one of them, which leaves 65535 for data.
// The next INSERT must fail, and the rows accepted before it must still be written.
TEST_F(ExcelDriver, MoreThan65535RowsAreRefused) {
  ASSERT_TRUE(SQL_SUCCEEDED(Connect(db)));
  ASSERT_EQ(db.Exec("CREATE TABLE [Big] ([A] text(5))"), SQL_SUCCESS);
  for (int i = 0; i < 65535; ++i) ASSERT_EQ(db.Exec("INSERT INTO [Big] VALUES ('v')"), SQL_SUCCESS) << i;
  EXPECT_EQ(db.Exec("INSERT INTO [Big] VALUES ('v')"), SQL_ERROR);
  EXPECT_EQ(db.lastState, "HY000");
  ASSERT_TRUE(SQL_SUCCEEDED(db.Disconnect()));
  ASSERT_TRUE(SQL_SUCCEEDED(Connect(db)));
  EXPECT_EQ(db.Select("SELECT * FROM [Big$]").size(), 65535u);
}

TEST_F(ExcelDriver, AGarbageWorkbookIsAnErrorNotACrash) {
  std::string junk(20000, '\0');
  // The filling is computed from the index, so the junk is the same on each run.
  for (size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<char>((i * 2654435761u) >> 13);
  junk.replace(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
  WriteFile(book, junk);
  ASSERT_TRUE(SQL_SUCCEEDED(Connect(db)));
  // An empty list alone could also mean a workbook without sheets; the HY000 state is what shows
  // that the listing failed.
  EXPECT_TRUE(db.Tables(kAllTypes).empty());
  EXPECT_EQ(db.lastState, "HY000");
  EXPECT_EQ(db.Exec("SELECT * FROM [Sheet1$]"), SQL_ERROR);
  // Creating a sheet in a workbook that cannot be read must fail, since writing it out would
  // replace content the driver never understood. The byte comparison after the disconnect checks
  // that the file was left alone.
  EXPECT_EQ(db.Exec("CREATE TABLE [X] ([A] text(5))"), SQL_ERROR);
  ASSERT_TRUE(SQL_SUCCEEDED(db.Disconnect()));
  EXPECT_EQ(ReadFile(book), junk);
}

}  // namespace
}  // namespace zw::test
