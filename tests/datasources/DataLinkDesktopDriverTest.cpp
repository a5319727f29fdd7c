// The data link on text files, Excel workbooks and FoxPro tables through the
// program's own ODBC driver. The driver is built in drivers/odbc; until its
// library is known to the build (ZW_ODBC_DRIVER_PATH) these tests skip.
#include <gtest/gtest.h>

#include <wx/dialog.h>

#include <fstream>

#include "datasources/DataLink.h"
#include "document/ProgramContext.h"
#include "datasources/DataSourceSelectDlg.h"
#include "platform/gui/ModalDialog.h"
#include "tests/datasources/LinkTestSupport.h"
#include "tests/support/OdbcSession.h"

namespace {

// Tests the link on sources that each test writes for itself: WriteZips makes a text file
// directly, while workbooks and FoxPro tables are created through the same ODBC driver that the
// link then reads them with. AcceptTableList must be called before the link opens; its hook
// records the names offered and counts the dialogs, so a test can also prove that no list
// appeared.
class DataLinkDesktopDriver : public zw::test::OdbcSourceTest {
 protected:
  void SetUp() override {
    OdbcSourceTest::SetUp();
    if (zw::test::DesktopDriverLibrary().empty())
      GTEST_SKIP() << "the program's ODBC driver is not built into this tree (ZW_ODBC_DRIVER_PATH)";
  }
  // A csv file of `rows` rows after its header: ZIP codes and territories.
  std::string WriteZips(int rows, const std::string& firstName = "T1") {
    const std::string path = WorkDir() + "zips.csv";
    std::ofstream out(path);
    out << "ZIP,TERR\n";
    // With two rows the lines are "10001,T1" and "10002,T2"; `firstName` replaces the territory of
    // row 1 alone, and 0 rows leaves just the header. The stream closes when the function returns,
    // so the file is complete before a link opens it.
    for (int i = 1; i <= rows; ++i) out << 10000 + i << "," << (i == 1 ? firstName : "T" + std::to_string(i)) << "\n";
    return path;
  }
  // A workbook written by the driver, as the export writes one: a sheet per
  // name, a header row and `rows` rows of codes each.
  std::string WriteWorkbook(const std::vector<std::string>& sheets, int rows) {
    const std::string book = WorkDir() + "teams.xls";
    zw::test::OdbcSession db(false);
    // The braces keep a ';' in the path from ending the value early.
    EXPECT_TRUE(SQL_SUCCEEDED(
        db.Connect(zw::test::kExcelDriver, "DBQ={" + book + "};DefaultDir={" + WorkDir() + "};FIL=excel 5.0;")))
        << db.lastMessage;
    // Each CREATE TABLE makes one sheet, and the listing test expects the sheets in the order
    // given here.
    for (const std::string& sheet : sheets) {
      EXPECT_EQ(db.Exec("CREATE TABLE [" + sheet + "] ([CODE] text(12), [TEAM] text(20))"), SQL_SUCCESS) << db.lastMessage;
      // Row 1 of sheet North is '01001' and 'North 1'. The code is text with a leading zero, which
      // would be lost if it were read back as a number.
      for (int i = 1; i <= rows; ++i)
        EXPECT_EQ(db.Exec("INSERT INTO [" + sheet + "] VALUES ('0" + std::to_string(1000 + i) + "', '" + sheet + " " +
                          std::to_string(i) + "')"),
                  SQL_SUCCESS);
    }
    // Ends the writing session before a link opens the same book.
    EXPECT_TRUE(SQL_SUCCEEDED(db.Disconnect())) << db.lastMessage;
    return book;
  }
  void TearDown() override {
    // Drops the hook, and the `this` it captured, before the fixture is destroyed.
    SetModalDialogHook({});
    OdbcSourceTest::TearDown();
  }
  // Answers the Data Source Select dialog with OK and keeps what it listed.
  void AcceptTableList() {
    SetModalDialogHook([this](wxDialog& dialog) {
      auto* select = dynamic_cast<CDataSourceSelectDlg*>(&dialog);
      ASSERT_NE(select, nullptr);
      listed = select->Names;
      ++shown;
      // Queued so that it runs inside the dialog's modal loop, where EndModal is allowed.
      dialog.CallAfter([&dialog] { dialog.EndModal(wxID_OK); });
    });
  }
  std::vector<std::string> listed;
  int shown = 0;
};

TEST_F(DataLinkDesktopDriver, AWorkbookOfThreeSheetsListsThemAndReadsTheFirst) {
  const std::string book = WriteWorkbook({"North", "South Coast", "West"}, 3);
  AcceptTableList();
  ui.QueueFile(book, 2);  // "Excel Files (*.xls)"
  CDataLink link;
  ASSERT_TRUE(link.ChooseSource());
  EXPECT_EQ(link.SourceType, SOURCE_EXCEL);
  // The driver lists a sheet as its name with '$' added and puts quotes around a name that holds a
  // space. The link takes the first entry as it stands, so its table is "North$", not "North".
  EXPECT_EQ(listed, (std::vector<std::string>{"North$", "'South Coast$'", "West$"}));
  EXPECT_EQ(link.Table, "North$");
  ASSERT_EQ(link.ColumnCount, 2);
  EXPECT_STREQ(link.Columns[1].name, "TEAM");
  const zw::test::TableRows rows = zw::test::ReadLinkRows(link);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"01001", "North 1"})) << "codes keep their leading zero";
  // The rows have already been read to the end, so this count must not depend on the current
  // position.
  EXPECT_EQ(link.CountRecords(), 3);
}

TEST_F(DataLinkDesktopDriver, AWorkbookOfOneSheetOpensWithoutTheList) {
  const std::string book = WriteWorkbook({"Teams"}, 2);
  // No dialog is expected here. The hook is installed all the same, so that one appearing would be
  // answered and counted in `shown` instead of waiting for a user.
  AcceptTableList();
  CDataLink link;
  zw::test::NameSource(link, SOURCE_EXCEL, book);
  ASSERT_TRUE(link.Open());
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(link.Table, "Teams$");
  EXPECT_EQ(zw::test::ReadLinkRows(link).size(), 2u);
}

TEST_F(DataLinkDesktopDriver, AFoxProTableChosenByItsDatabaseReadsThroughTheDriver) {
  {
    // The inner block ends the writing session before the link opens the table.
    zw::test::OdbcSession db(false);
    ASSERT_TRUE(SQL_SUCCEEDED(db.Connect(zw::test::kFoxProDriver, "SourceType=DBF;SourceDB={" + WorkDir() + "};")))
        << db.lastMessage;
    // FREE makes a table that belongs to no database, so the .dbc written below can stay empty.
    ASSERT_EQ(db.Exec("CREATE TABLE [teams] ([CODE] c(12), [TEAM] c(20)) FREE"), SQL_SUCCESS) << db.lastMessage;
    for (int i = 1; i <= 4; ++i)
      ASSERT_EQ(db.Exec("INSERT INTO [teams] VALUES ('0" + std::to_string(i) + "', 'Team " + std::to_string(i) + "')"),
                SQL_SUCCESS);
    ASSERT_TRUE(SQL_SUCCEEDED(db.Disconnect()));
  }
  const std::string database = WorkDir() + "teams.dbc";
  // The temporary stream creates the empty file and closes it at the end of the statement. The
  // file's job is to be chosen: the link takes the table name "teams" from its title.
  std::ofstream(database) << "";
  ui.QueueFile(database, 5);  // "FoxPro Files (*.dbc)"
  CDataLink link;
  ASSERT_TRUE(link.ChooseSource());
  EXPECT_EQ(link.SourceType, SOURCE_FOXPRO);
  EXPECT_EQ(link.Table, "teams");
  const zw::test::TableRows rows = zw::test::ReadLinkRows(link);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[3], (std::vector<std::string>{"04", "Team 4"}));
  // The same file under "All Supported Formats" is the sibling product's
  // database, which this program does not read yet.
  link.Close();
  ui.QueueFile(database, 8);
  CDataLink other;
  EXPECT_FALSE(other.ChooseSource());
  EXPECT_EQ(other.SourceType, SOURCE_QUILLBASE);
  ASSERT_FALSE(ui.Messages().empty());
  // rfind with position 0 can match only at the start, so this tests that the caption begins with
  // the text, whatever follows it.
  EXPECT_EQ(ui.Messages().back().caption.rfind("Zonewright Error #10011", 0), 0u) << ui.Messages().back().caption;
}

TEST_F(DataLinkDesktopDriver, CountingSixtyRowsShowsEveryTwentyFifth) {
  ui.QueueFile(WriteZips(60), 1);
  CDataLink link;
  ASSERT_TRUE(link.ChooseSource());
  EXPECT_EQ(link.Table, "zips.csv");
  ASSERT_EQ(link.ColumnCount, 2);
  EXPECT_STREQ(link.Columns[0].name, "ZIP");
  // Drops the texts shown while connecting, so that the list below holds those of the count alone.
  status.texts.clear();
  EXPECT_EQ(link.CountRecords(), 60);
  // For 60 records the texts come at 0, 25 and 50; 75 is not reached, and the empty text clears
  // the line.
  EXPECT_EQ(status.texts, (std::vector<std::string>{"Counting records  0", "Counting records  25",
                                                     "Counting records  50", ""}));
  ASSERT_EQ(link.FetchNext(), 0);
  EXPECT_STREQ(link.Values[0].text, "10001") << "counting leaves the link at its first row";
  // One of the 60 rows was fetched just above, which leaves 59.
  EXPECT_EQ(zw::test::ReadLinkRows(link).size(), 59u);
}

// The first row carries a 200-character territory. The link keeps 127 characters of it and reports
// that cut length, not 200. FetchNext passes on ODBC's result codes: 1 for a row with information,
// here the cut, 0 for a plain row and 100 for no more rows. The short second row gives 0 again, so
// the cut affects just the row it happened in.
TEST_F(DataLinkDesktopDriver, LongValueArrivesCutWithSuccessWithInformation) {
  const std::string path = WriteZips(2, std::string(200, 'n'));
  CDataLink link;
  zw::test::NameSource(link, SOURCE_TEXT, path);
  ASSERT_TRUE(link.Open());
  EXPECT_EQ(link.FetchNext(), 1);
  EXPECT_EQ(link.Values[1].length, 127);
  EXPECT_EQ(std::string(link.Values[1].text), std::string(127, 'n'));
  EXPECT_EQ(link.FetchNext(), 0);
  EXPECT_STREQ(link.Values[1].text, "T2");
  EXPECT_EQ(link.FetchNext(), 100);
}

TEST_F(DataLinkDesktopDriver, EmptyTextFileIsCountedAgainAndGivesNoRow) {
  CDataLink link;
  zw::test::NameSource(link, SOURCE_TEXT, WriteZips(0));
  ASSERT_TRUE(link.Open());
  // An empty source is not an error: the link opens, counts 0 and shows no message.
  EXPECT_EQ(link.CountRecords(), 0);
  EXPECT_EQ(link.FetchNext(), 100);
  EXPECT_TRUE(ui.Messages().empty());
}

}  // namespace
