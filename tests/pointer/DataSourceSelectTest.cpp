// The Data Source Select dialog for real, over the map view: the tables of
// an Access database (read through unixODBC and the mdbtools driver) and
// the sheets of a workbook (through the program's own driver), answered
// with the pointer and the keys as a user answers it.
#include <gtest/gtest.h>
#include <wx/listbox.h>
#include <wx/timer.h>

#include <cstdio>
#include <cstring>

#include "datasources/DataLink.h"
#include "datasources/DataSourceSelectDlg.h"
#include "platform/File.h"
#include "platform/Text.h"
#include "tests/support/MapOnScreenFixture.h"
#include "tests/support/OdbcSession.h"
#include "tests/support/OdbcTestDrivers.h"

namespace {

using zw::test::OpenDialog;

// Runs CDataLink::Open() against a real Access file or workbook and answers the table dialog it
// raises through the display. Open() does not return until that dialog is answered, so each test
// registers a window handler first, then calls Open(), then checks the link's table, columns and
// rows. The fixture prepares a link to the Access file and starts a watchdog that closes a dialog
// left unanswered.
class DataSourceSelect : public zw::test::MapOnScreenTest {
 protected:
  void SetUp() override {
    MapOnScreenTest::SetUp();
    // A fatal assertion in the base SetUp() returns only from that function, so it has to be
    // checked for here before going on.
    if (HasFatalFailure()) return;
#ifdef ZW_MDB_ODBC_LIBRARY
#ifdef ZW_ODBC_DRIVER_PATH
    zw::test::UseTestOdbcDrivers(ZW_MDB_ODBC_LIBRARY, ZW_ODBC_DRIVER_PATH);
#else
    zw::test::UseTestOdbcDrivers(ZW_MDB_ODBC_LIBRARY, "");
#endif
#else
    // A skip in SetUp() keeps the test body from running, so without this driver the workbook test
    // is skipped too.
    GTEST_SKIP() << "the mdbtools ODBC driver is not installed";
#endif
    if (!zw::File::Exists(ZW_FRUIT_MDB)) GTEST_SKIP() << "the Access test database (npm mdb@0.1.0) was not fetched";
    link.SourceType = SOURCE_ACCESS;
    link.Path = ZW_FRUIT_MDB;
    link.FileName = zw::FileNameOf(link.Path);
    link.FileTitle = "fruit";
    // A dialog left open would hold the test until its time runs out.
    watchdog.Bind(wxEVT_TIMER, [](wxTimerEvent&) {
      // The timer repeats and also fires when no dialog is up; it then does nothing.
      if (CDataSourceSelectDlg* open = OpenDialog<CDataSourceSelectDlg>()) {
        ADD_FAILURE() << "the Data Source Select dialog was not answered";
        open->EndModal(wxID_ABORT);
      }
    });
    watchdog.Start(15000);
  }
  // The screen point in the middle of list entry `n`.
  wxPoint EntryPoint(wxListBox* list, int n) {
    const wxSize size = list->GetClientSize();
    for (int y = 0; y < size.y; ++y)
      if (list->HitTest(wxPoint(20, y)) == n) return list->ClientToScreen(wxPoint(40, y + 6));
    ADD_FAILURE() << "entry " << n << " is not in sight";
    return wxPoint();
  }

  CDataLink link;
  wxTimer watchdog;
};

TEST_F(DataSourceSelect, TablesAreListedAndADoubleClickPicksOne) {
  wxRect shown;
  std::vector<std::string> entries;
  // Neither a row nor wxNOT_FOUND (-1), so a handler that never ran can be told from a list
  // without a selection.
  int selected = -2;
  std::string caption;
  input.WhenWindowOpens([&](const wxRect& window) {
    shown = window;
    CDataSourceSelectDlg* dialog = OpenDialog<CDataSourceSelectDlg>();
    // A failed assertion leaves only this handler, not the test; the dialog then stays open until
    // the watchdog ends it.
    ASSERT_NE(dialog, nullptr);
    caption = zw::ToCp1252(dialog->GetTitle());
    auto* list = dynamic_cast<wxListBox*>(dialog->FindWindow(1093));
    ASSERT_NE(list, nullptr);
    for (unsigned i = 0; i < list->GetCount(); ++i) entries.push_back(zw::ToCp1252(list->GetString(i)));
    selected = list->GetSelection();
    Picture(window, "data-source-select");
    // Entries count from 0, so 1 is "Fruit Salad", not the row already selected: the double click
    // itself must change the choice.
    const wxPoint salad = EntryPoint(list, 1);
    input.DoubleClick(salad);
  });
  ASSERT_TRUE(link.Open());
  EXPECT_EQ(caption, "Data Source Select");
  EXPECT_EQ(entries, (std::vector<std::string>{"Fruit", "Fruit Salad", "Veggie Salad", "Muffin/Bread", "Dried"}));
  EXPECT_EQ(selected, 0) << "the first table is selected";
  ExpectOverTheMap(shown);
  EXPECT_EQ(link.Table, "Fruit Salad");
  ASSERT_EQ(link.ColumnCount, 1);
  EXPECT_STREQ(link.Columns[0].name, "Fruit");
  EXPECT_EQ(link.FetchNext(), 0);
  EXPECT_TRUE(ui.Messages().empty());
}

#ifdef ZW_ODBC_DRIVER_PATH
TEST_F(DataSourceSelect, AWorkbooksSheetsAreListedAndADoubleClickPicksOne) {
  // Three sheets, as the export writes them; one name holds a blank.
  const zw::test::TempDir folder;
  const std::string book = folder.File("teams.xls");
  {
    zw::test::OdbcSession db(false);
    ASSERT_TRUE(SQL_SUCCEEDED(
        db.Connect(zw::test::kExcelDriver, "DBQ={" + book + "};DefaultDir={" + folder.Path() + "};FIL=excel 5.0;")))
        << db.lastMessage;
    for (const char* sheet : {"North", "South Coast", "West"}) {
      // The longest name, "South Coast", has 11 characters and fits the 12 of the column.
      ASSERT_EQ(db.Exec(std::string("CREATE TABLE [") + sheet + "] ([CODE] text(12))"), SQL_SUCCESS);
      // Each sheet holds its own name as its one row, so the value fetched later shows which sheet
      // was opened.
      ASSERT_EQ(db.Exec(std::string("INSERT INTO [") + sheet + "] VALUES ('" + sheet + "')"), SQL_SUCCESS);
    }
    ASSERT_TRUE(SQL_SUCCEEDED(db.Disconnect()));
  }
  CDataLink sheets;
  sheets.SourceType = SOURCE_EXCEL;
  sheets.Path = book;
  sheets.FileName = "teams.xls";
  sheets.FileTitle = "teams";
  std::vector<std::string> entries;
  int selected = -2;
  input.WhenWindowOpens([&](const wxRect& window) {
    CDataSourceSelectDlg* dialog = OpenDialog<CDataSourceSelectDlg>();
    ASSERT_NE(dialog, nullptr);
    auto* list = dynamic_cast<wxListBox*>(dialog->FindWindow(1093));
    ASSERT_NE(list, nullptr);
    for (unsigned i = 0; i < list->GetCount(); ++i) entries.push_back(zw::ToCp1252(list->GetString(i)));
    selected = list->GetSelection();
    Picture(window, "data-source-select-sheets");
    input.DoubleClick(EntryPoint(list, 2));
  });
  ASSERT_TRUE(sheets.Open());
  // The name with a blank comes back in single quotes, with the $ inside them.
  EXPECT_EQ(entries, (std::vector<std::string>{"North$", "'South Coast$'", "West$"}));
  EXPECT_EQ(selected, 0) << "the first sheet is selected";
  EXPECT_EQ(sheets.Table, "West$");
  ASSERT_EQ(sheets.FetchNext(), 0);
  EXPECT_STREQ(sheets.Values[0].text, "West");
}
#endif

TEST_F(DataSourceSelect, OkTakesTheSelectedTable) {
  // Enter alone accepts the row selected at opening, entry 0.
  input.WhenWindowOpens([&](const wxRect&) { input.Key(WXK_RETURN); });
  ASSERT_TRUE(link.Open());
  EXPECT_EQ(link.Table, "Fruit");
  EXPECT_EQ(link.ColumnCount, 11);
}

TEST_F(DataSourceSelect, CancelEndsTheOpeningWithoutAMessage) {
  input.WhenWindowOpens([&](const wxRect&) { ClickButtonOf(OpenDialog<CDataSourceSelectDlg>(), wxID_CANCEL); });
  EXPECT_FALSE(link.Open());
  // Open() also returns false when it fails before asking; this shows that the dialog did appear.
  EXPECT_TRUE(input.Answered());
  EXPECT_TRUE(ui.Messages().empty());
  EXPECT_EQ(link.Statement, nullptr);
  EXPECT_EQ(link.Table, "");
}

}  // namespace
