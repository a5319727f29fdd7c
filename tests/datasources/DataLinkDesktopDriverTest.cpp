// The data link on text files through the program's own ODBC driver. The
// driver is built in drivers/odbc; until its library is known to the build
// (ZW_ODBC_DRIVER_PATH) these tests skip.
#include <gtest/gtest.h>

#include <fstream>

#include "datasources/DataLink.h"
#include "document/ProgramContext.h"
#include "tests/datasources/LinkTestSupport.h"

namespace {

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
    for (int i = 1; i <= rows; ++i) out << 10000 + i << "," << (i == 1 ? firstName : "T" + std::to_string(i)) << "\n";
    return path;
  }
};

TEST_F(DataLinkDesktopDriver, CountingSixtyRowsShowsEveryTwentyFifth) {
  ui.QueueFile(WriteZips(60), 1);
  CDataLink link;
  ASSERT_TRUE(link.ChooseSource());
  EXPECT_EQ(link.Table, "zips.csv");
  ASSERT_EQ(link.ColumnCount, 2);
  EXPECT_STREQ(link.Columns[0].name, "ZIP");
  status.texts.clear();
  EXPECT_EQ(link.CountRecords(), 60);
  EXPECT_EQ(status.texts, (std::vector<std::string>{"Counting records  0", "Counting records  25",
                                                     "Counting records  50", ""}));
  ASSERT_EQ(link.FetchNext(), 0);
  EXPECT_STREQ(link.Values[0].text, "10001") << "counting leaves the link at its first row";
  EXPECT_EQ(zw::test::ReadLinkRows(link).size(), 59u);
}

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
  EXPECT_EQ(link.CountRecords(), 0);
  EXPECT_EQ(link.FetchNext(), 100);
  EXPECT_TRUE(ui.Messages().empty());
}

}  // namespace
