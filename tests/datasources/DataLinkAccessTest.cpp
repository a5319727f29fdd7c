// The data link on an Access database through unixODBC and Debian's
// mdbtools driver, compared with what mdb-export reads from the same file.
#include <gtest/gtest.h>
#include <wx/dialog.h>

#include "datasources/DataLink.h"
#include "datasources/DataSourceSelectDlg.h"
#include "document/ProgramContext.h"
#include "platform/gui/ModalDialog.h"
#include "tests/datasources/LinkTestSupport.h"

namespace {

using zw::test::TableRows;

// The order counts: the listing test compares the dialog's names with this vector in sequence and
// then expects the first one, Fruit, to be opened. A space or a slash in a name makes sure the
// link can also query names that are not plain identifiers.
const std::vector<std::string> kFruitTables = {"Fruit", "Fruit Salad", "Veggie Salad", "Muffin/Bread", "Dried"};

// Runs the link against a real Access file. SetUp finds the driver and the database and skips the
// test when one of them is absent. AnswerTableList installs a hook that fills `listed` and
// `firstSelected` while ChooseSource or Open is still running, so a test installs it first and
// reads the two fields after the call returns.
class DataLinkAccess : public zw::test::OdbcSourceTest {
 protected:
  void SetUp() override {
    OdbcSourceTest::SetUp();
    // GTEST_SKIP returns from SetUp at once and the test body does not run, but gtest still calls
    // TearDown.
    if (zw::test::AccessDriverLibrary().empty()) GTEST_SKIP() << "the mdbtools ODBC driver is not installed";
    database = zw::test::FruitDatabase();
    if (database.empty()) GTEST_SKIP() << "the Access test database (npm mdb@0.1.0) was not fetched";
  }
  void TearDown() override {
    // The hook holds `this`. Left in place, it would reach into a destroyed fixture when a later
    // test opens a dialog.
    SetModalDialogHook({});
    OdbcSourceTest::TearDown();
  }
  // Answers the Data Source Select dialog with `answer` once it runs, and
  // keeps what it listed.
  void AnswerTableList(int answer) {
    SetModalDialogHook([this, answer](wxDialog& dialog) {
      auto* select = dynamic_cast<CDataSourceSelectDlg*>(&dialog);
      // A failed ASSERT here leaves the hook alone, not the test that installed it.
      ASSERT_NE(select, nullptr);
      listed = select->Names;
      firstSelected = select->List->GetSelection() == 0;
      // EndModal is valid only once the dialog's modal loop runs, so the call is queued for that
      // loop instead of being made from the hook.
      dialog.CallAfter([&dialog, answer] { dialog.EndModal(answer); });
    });
  }
  std::vector<std::string> ColumnNames(const CDataLink& link) {
    std::vector<std::string> names;
    for (int i = 0; i < link.ColumnCount; ++i) names.push_back(link.Columns[i].name);
    return names;
  }

  std::string database;
  std::vector<std::string> listed;
  bool firstSelected = false;
};

TEST_F(DataLinkAccess, ChosenDatabaseListsItsTablesAndReadsTheChosenOne) {
  AnswerTableList(wxID_OK);
  // Entry 8 is the combined filter entry, so the type checked below comes from the .mdb extension.
  ui.QueueFile(database, 8);
  CDataLink link;
  ASSERT_TRUE(link.ChooseSource());
  EXPECT_TRUE(ui.Messages().empty());
  EXPECT_EQ(listed, kFruitTables) << "user tables only: no MSys tables, no views";
  EXPECT_TRUE(firstSelected);
  EXPECT_EQ(link.SourceType, SOURCE_ACCESS);
  EXPECT_EQ(link.Table, "Fruit");
  const TableRows header = zw::test::MdbExport(database, "Fruit", true);
  ASSERT_FALSE(header.empty());
  EXPECT_EQ(ColumnNames(link), header[0]);
  EXPECT_EQ(link.Columns[0].type, SQL_VARCHAR);
  EXPECT_EQ(link.Columns[1].width, 0);
  const TableRows rows = zw::test::ReadLinkRows(link);
  // Two empty results would also compare equal; the fixed count of 37 rules that out.
  EXPECT_EQ(rows.size(), 37u);
  EXPECT_EQ(rows, zw::test::MdbExport(database, "Fruit"));
  EXPECT_EQ(ui.WaitDepth(), 0);
}

TEST_F(DataLinkAccess, EveryTableReadsAsMdbExportReadsIt) {
  for (const std::string& table : kFruitTables) {
    SCOPED_TRACE(table);
    CDataLink link;
    zw::test::NameSource(link, SOURCE_ACCESS, database);
    // With the table named beforehand, Open has no need of the table list, and no hook is
    // installed to answer one.
    link.Table = table;
    ASSERT_TRUE(link.Open());
    EXPECT_EQ(zw::test::ReadLinkRows(link), zw::test::MdbExport(database, table));
    // The read above ran to the end of the table, so without the rewind the second read would find
    // no rows.
    link.Rewind();
    EXPECT_EQ(zw::test::ReadLinkRows(link), zw::test::MdbExport(database, table)) << "read again after rewinding";
  }
  EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(DataLinkAccess, CountingShowsItsProgressAndRewinds) {
  CDataLink link;
  zw::test::NameSource(link, SOURCE_ACCESS, database);
  link.Table = "Fruit";
  ASSERT_TRUE(link.Open());
  // One row is taken before counting. A count that started at the current row would give 36
  // instead of 37.
  ASSERT_EQ(link.FetchNext(), 0);
  status.texts.clear();
  EXPECT_EQ(link.CountRecords(), 37);
  // Progress appears at 0 and then at each 25th record; 37 records end before 50, and the empty
  // text clears the status line.
  EXPECT_EQ(status.texts, (std::vector<std::string>{"Counting records  0", "Counting records  25", ""}));
  ASSERT_EQ(link.FetchNext(), 0);
  EXPECT_STREQ(link.Values[0].text, "Apple");
  EXPECT_EQ(link.Values[0].length, 5);
  status.texts.clear();
  EXPECT_EQ(link.CountRecords(), 37);
  EXPECT_TRUE(status.texts.empty()) << "the count is kept";
}

TEST_F(DataLinkAccess, CancelInTheTableListEndsWithoutAMessage) {
  AnswerTableList(wxID_CANCEL);
  CDataLink link;
  // No table is set on this link, so Open has to ask for one, and the dialog's Cancel then makes
  // it fail.
  zw::test::NameSource(link, SOURCE_ACCESS, database);
  EXPECT_FALSE(link.Open());
  EXPECT_EQ(listed.size(), 5u);
  EXPECT_TRUE(ui.Messages().empty());
  EXPECT_EQ(link.Statement, nullptr);
  EXPECT_EQ(link.Connection, nullptr);
  EXPECT_EQ(ui.WaitDepth(), 0);
  EXPECT_EQ(status.texts.back(), "");
}

TEST_F(DataLinkAccess, FailuresShowTheirMessageAndCloseTheLink) {
  const zw::test::TempDir dir;
  const struct {
    std::string path;
    std::string table;
    unsigned message;
  } cases[] = {
      {dir.File("missing.mdb"), "Fruit", 10011},
      {database, "No Such Table", 10012},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table);
    // Messages of the previous case would otherwise satisfy the checks of this one.
    ui.Clear();
    CDataLink link;
    zw::test::NameSource(link, SOURCE_ACCESS, c.path);
    link.Table = c.table;
    EXPECT_FALSE(link.Open());
    ASSERT_FALSE(ui.Messages().empty());
    // Other messages may come before it, so only the last is compared with the expected text; the
    // loop below checks the icon on every one shown.
    EXPECT_EQ(ui.Messages().back().text, Program().FormatError(c.message));
    for (const auto& shown : ui.Messages()) EXPECT_EQ(shown.icon, zw::MsgIcon::Exclamation);
    EXPECT_EQ(link.Statement, nullptr);
    EXPECT_EQ(link.Connection, nullptr);
    EXPECT_EQ(ui.WaitDepth(), 0);
    EXPECT_EQ(status.texts.back(), "");
    // 100 is ODBC's SQL_NO_DATA, the same value a link gives after its last row.
    EXPECT_EQ(link.FetchNext(), 100) << "a closed link reads nothing";
  }
}

}  // namespace
