// The text/csv source of the desktop-file driver, through unixODBC.
#include "tests/support/OdbcSession.h"

namespace zw::test {
namespace {

class TextDriver : public testing::Test {
 protected:
  // Connects with the folder written without its final slash, while the tests that connect for
  // themselves pass dir.Path() as it is; both spellings have to work.
  void SetUp() override { ASSERT_TRUE(SQL_SUCCEEDED(db.Connect(kTextDriver, "DefaultDir=" + StripSlash(dir.Path())))) << db.lastMessage; }
  static std::string StripSlash(std::string p) {
    // A lone slash is kept, since cutting it would leave an empty path.
    if (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
  }
  TempDir dir;
  OdbcSession db;
};

// These connection tests do not use the fixture, because its SetUp would already have connected.
TEST(TextDriverConnect, TheDriverReportsOdbc3AndReadOnly) {
  TempDir dir;
  OdbcSession db;
  ASSERT_TRUE(SQL_SUCCEEDED(db.Connect(kTextDriver, "DefaultDir=" + dir.Path())));
  char buf[64];
  SQLSMALLINT len = 0;
  ASSERT_TRUE(SQL_SUCCEEDED(SQLGetInfo(db.dbc, SQL_DRIVER_ODBC_VER, buf, sizeof buf, &len)));
  EXPECT_STREQ(buf, "03.00");
  ASSERT_TRUE(SQL_SUCCEEDED(SQLGetInfo(db.dbc, SQL_DATA_SOURCE_READ_ONLY, buf, sizeof buf, &len)));
  EXPECT_STREQ(buf, "Y");
}

// A missing folder is reported when connecting, not at the first SELECT.
TEST(TextDriverConnect, AMissingFolderIsRefused) {
  OdbcSession db;
  EXPECT_EQ(db.Connect(kTextDriver, "DefaultDir=/nonexistent/zw/folder"), SQL_ERROR);
  EXPECT_EQ(db.lastState, "08001");
}

TEST(TextDriverConnect, BracedValuesMayHoldSemicolons) {
  TempDir dir;
  std::string sub = dir.File("a;b");
  std::filesystem::create_directory(sub);
  WriteFile(sub + "/t.csv", "x\n1\n");
  OdbcSession db;
  // Without the braces the value would end at the first semicolon and the driver would look for a
  // folder ending in a.
  ASSERT_TRUE(SQL_SUCCEEDED(db.Connect(kTextDriver, "DefaultDir={" + sub + "};")));
  EXPECT_EQ(db.Select("SELECT \"x\" FROM \"t.csv\""), std::vector<Row>{R({"1"})});
}

TEST_F(TextDriver, QuotedFieldsLineBreaksAndShortRows) {
  WriteFile(dir.File("teams.csv"),
            "code,name,\"b\"\"c\"\r\n"
            "01234,\"Smith, Jones\",\"say \"\"hi\"\"\"\r\n"
            "00501,\"two\r\nlines\",x\r\n"
            "7\r\n"
            "8,,\"\"\n"
            "\n"
            "9,last,z");
  auto rows = db.Select("SELECT \"code\",\"name\",\"b\"\"c\" FROM \"teams.csv\"");
  // What each line shows: a doubled quote gives one quote, and a quoted line break stays in the
  // value. Fields missing from a short row are NULL, an empty unquoted field is NULL but a quoted
  // one is an empty string, a blank line gives no row, and the last line counts without a line
  // end.
  std::vector<Row> want = {R({"01234", "Smith, Jones", "say \"hi\""}), R({"00501", "two\r\nlines", "x"}),
                           R({"7", std::nullopt, std::nullopt}), R({"8", std::nullopt, ""}), R({"9", "last", "z"})};
  EXPECT_EQ(rows, want);
}

TEST_F(TextDriver, ColumnsAreAllVarcharInTheCatalogue) {
  // The quote inside b"c does not open a quoted field because it is not the first character. The
  // numeric-looking values must not change the column type either, since 01 would lose its zero as
  // a number.
  WriteFile(dir.File("teams.csv"), "code,count,b\"c\n01,2,3\n");
  auto cols = db.Columns("teams.csv");
  std::vector<std::pair<std::string, SQLSMALLINT>> want = {{"code", SQL_VARCHAR}, {"count", SQL_VARCHAR},
                                                           {"b\"c", SQL_VARCHAR}};
  EXPECT_EQ(cols, want);
  // For a missing file the catalogue simply has no columns; the error comes from a SELECT.
  EXPECT_TRUE(db.Columns("missing.csv").empty());
}

TEST_F(TextDriver, TablesListsTheTextFiles) {
  WriteFile(dir.File("a.csv"), "x\n");
  WriteFile(dir.File("b.txt"), "x\n");
  WriteFile(dir.File("c.dbf"), "x\n");
  auto tables = db.Tables(nullptr);
  // Files are chosen by extension, so the .dbf is left out although its content is the same as
  // that of the others.
  std::vector<std::pair<std::string, std::string>> want = {{"a.csv", "TABLE"}, {"b.txt", "TABLE"}};
  EXPECT_EQ(tables, want);
}

TEST_F(TextDriver, AUtf8FileWithBomArrivesAsWindows1252) {
  // The byte order mark marks the file as UTF-8, and its text is converted: C3 A9 becomes E9 and
  // E2 82 AC becomes 80. The character on the last line has no place in Windows-1252 and becomes a
  // question mark.
  WriteFile(dir.File("bom.csv"), "\xEF\xBB\xBFname\nJos\xC3\xA9 \xE2\x82\xAC\n\xE4\xB8\xAD\n");
  // Without the mark the bytes are passed on as they are, so both files give the same first row.
  WriteFile(dir.File("ansi.csv"), "name\nJos\xE9 \x80\n");
  EXPECT_EQ(db.Select("SELECT \"name\" FROM \"bom.csv\""), (std::vector<Row>{R({"Jos\xE9 \x80"}), R({"?"})}));
  EXPECT_EQ(db.Select("SELECT \"name\" FROM \"ansi.csv\""), std::vector<Row>{R({"Jos\xE9 \x80"})});
}

TEST_F(TextDriver, ALongValueIsCutWithItsFullLengthInTheIndicator) {
  std::string longValue(200, 'x'), huge(1 << 20, 'y');
  WriteFile(dir.File("long.csv"), "v\n" + longValue + "\n\"" + huge + "\"\nshort\n");
  ASSERT_EQ(db.Exec("SELECT \"v\" FROM \"long.csv\""), SQL_SUCCESS);
  std::vector<SQLRETURN> returns;
  std::vector<std::vector<SQLLEN>> lengths;
  auto rows = db.FetchAll(&returns, &lengths);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(returns[0], SQL_SUCCESS_WITH_INFO);
  EXPECT_EQ(lengths[0][0], 200);
  // The fetched text stops at 127 characters plus the closing zero, while the indicator still
  // reports all 200, which is how the caller learns how much was lost.
  EXPECT_EQ(*rows[0][0], std::string(127, 'x'));
  EXPECT_EQ(returns[1], SQL_SUCCESS_WITH_INFO);
  EXPECT_EQ(lengths[1][0], 1 << 20);
  // A short row after a value of 1048576 bytes must arrive whole, so cutting a value must not
  // disturb the place in the file or the next row.
  EXPECT_EQ(returns[2], SQL_SUCCESS);
  EXPECT_EQ(*rows[2][0], "short");
}

TEST_F(TextDriver, TheTruncationWarningIs01004) {
  WriteFile(dir.File("long.csv"), "v\n" + std::string(300, 'q') + "\n");
  ASSERT_EQ(db.Exec("SELECT \"v\" FROM \"long.csv\""), SQL_SUCCESS);
  char buf[128];
  SQLLEN ind = 0;
  SQLBindCol(db.stmt, 1, SQL_C_CHAR, buf, sizeof buf, &ind);
  EXPECT_EQ(SQLFetch(db.stmt), SQL_SUCCESS_WITH_INFO);
  EXPECT_EQ(db.StmtState(), "01004");
  EXPECT_EQ(ind, 300);
  // The cut row counts as delivered; the next fetch moves on to the end instead of repeating it.
  EXPECT_EQ(SQLFetch(db.stmt), SQL_NO_DATA);
}

TEST_F(TextDriver, GetDataReadsAValueInPieces) {
  WriteFile(dir.File("t.csv"), "v,w\nabcdefghij,\n");
  ASSERT_EQ(db.Exec("SELECT * FROM \"t.csv\""), SQL_SUCCESS);
  ASSERT_EQ(SQLFetch(db.stmt), SQL_SUCCESS);
  // Five bytes hold four characters and the closing zero, so the value arrives as abcd, efgh and
  // ij, and the call after that returns SQL_NO_DATA.
  char buf[5];
  SQLLEN ind = 0;
  std::string all;
  SQLRETURN rc;
  while ((rc = SQLGetData(db.stmt, 1, SQL_C_CHAR, buf, sizeof buf, &ind)) != SQL_NO_DATA) {
    ASSERT_TRUE(SQL_SUCCEEDED(rc));
    all += buf;
  }
  EXPECT_EQ(all, "abcdefghij");
  EXPECT_EQ(SQLGetData(db.stmt, 2, SQL_C_CHAR, buf, sizeof buf, &ind), SQL_SUCCESS);
  // The empty second field is NULL: the call succeeds and the indicator carries the fact.
  EXPECT_EQ(ind, SQL_NULL_DATA);
}

TEST_F(TextDriver, AMissingTableIs42S02) {
  EXPECT_EQ(db.Exec("SELECT \"a\" FROM \"nothere.csv\""), SQL_ERROR);
  EXPECT_EQ(db.lastState, "42S02");
}

TEST_F(TextDriver, OtherStatementsAre42000) {
  WriteFile(dir.File("t.csv"), "a\n1\n");
  // Besides other kinds of statement, the list has a SELECT without a table, one with a WHERE
  // clause, one with an unclosed quote and the empty statement.
  for (const char* sql : {"DROP TABLE \"t.csv\"", "SELECT \"a\" FROM", "SELECT \"a\" FROM \"t.csv\" WHERE a=1",
                          "SELECT \"a FROM \"t.csv\"", "", "UPDATE t SET a=1"}) {
    EXPECT_EQ(db.Exec(sql), SQL_ERROR) << sql;
    EXPECT_EQ(db.lastState, "42000") << sql;
  }
  // This statement is well formed, so an unknown column gets its own state and not the syntax
  // error above.
  EXPECT_EQ(db.Exec("SELECT \"b\" FROM \"t.csv\""), SQL_ERROR);
  EXPECT_EQ(db.lastState, "42S22");
}

TEST_F(TextDriver, NamesLeavingTheFolderAreRefused) {
  std::filesystem::create_directory(dir.File("sub"));
  WriteFile(dir.File("sub/in.csv"), "a\n1\n");
  // The path resolves to t.csv in the folder above sub, so the first name tried below leads to a
  // real file and is refused for where it lies, not because it is missing.
  WriteFile(dir.File("sub/../t.csv"), "a\n1\n");
  OdbcSession sub;
  ASSERT_TRUE(SQL_SUCCEEDED(sub.Connect(kTextDriver, "DefaultDir=" + dir.File("sub"))));
  for (const char* name : {"../t.csv", "..", "/etc/passwd", "sub/in.csv", "..\\t.csv"}) {
    EXPECT_EQ(sub.Exec(std::string("SELECT * FROM \"") + name + "\""), SQL_ERROR) << name;
    EXPECT_EQ(sub.lastState, "42S02") << name;
    // The catalogue has to apply the same rule as SELECT, or it would reveal the columns of files
    // outside the folder.
    EXPECT_TRUE(sub.Columns(name).empty()) << name;
  }
  EXPECT_EQ(sub.Select("SELECT * FROM \"in.csv\""), std::vector<Row>{R({"1"})});
}

TEST_F(TextDriver, TextFilesCannotBeWritten) {
  WriteFile(dir.File("t.csv"), "a\n1\n");
  EXPECT_EQ(db.Exec("INSERT INTO [t.csv] VALUES ('2')"), SQL_ERROR);
  EXPECT_EQ(db.lastState, "HY000");
  // The refusal must come before the file is opened for writing, so its content is compared as
  // well as the state.
  EXPECT_EQ(ReadFile(dir.File("t.csv")), "a\n1\n");
}

TEST_F(TextDriver, FetchBeforeAnySelectIsASequenceError) {
  EXPECT_EQ(SQLFetch(db.stmt), SQL_ERROR);
  EXPECT_EQ(db.StmtState(), "HY010");  // the driver manager sees it first
}

TEST_F(TextDriver, GarbageBytesNeverCrash) {
  std::string junk;
  uint32_t x = 12345;
  for (int i = 0; i < 100000; ++i) {
    // Unsigned arithmetic wraps by definition, so this sequence is the same everywhere. The top
    // byte is taken, as the low bits of such a generator repeat quickly.
    x = x * 1103515245 + 12345;
    junk += static_cast<char>(x >> 24);
  }
  WriteFile(dir.File("junk.csv"), junk);
  // Any bytes can be read as some kind of csv, so the statement has to succeed here, unlike the
  // junk tables and workbooks of the other sources.
  ASSERT_TRUE(SQL_SUCCEEDED(db.Exec("SELECT * FROM \"junk.csv\"")));
  db.FetchAll();
  WriteFile(dir.File("empty.csv"), "");
  // An empty file has no header line, so it has no columns.
  EXPECT_TRUE(db.Columns("empty.csv").empty());
}

}  // namespace
}  // namespace zw::test
