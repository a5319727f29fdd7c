/*
 * Gives data link tests their inputs and their expected results. A test names its source with
 * NameSource, opens the link itself, and drains it with ReadLinkRows; MdbExport reads the same
 * kind of table through a separate program into the same TableRows shape, so the two can be
 * compared directly. Paths the build does not define come back as empty strings.
 */
#include "tests/datasources/LinkTestSupport.h"

#include <stdio.h>

#include <cstring>

#include "platform/File.h"
#include "tests/support/OdbcTestDrivers.h"

namespace zw::test {

std::string FruitDatabase() {
  const std::string path = ZW_FRUIT_MDB;
  return File::Exists(path) ? path : std::string();
}

std::string AccessDriverLibrary() {
#ifdef ZW_MDB_ODBC_LIBRARY
  return ZW_MDB_ODBC_LIBRARY;
#else
  return std::string();
#endif
}

std::string DesktopDriverLibrary() {
#ifdef ZW_ODBC_DRIVER_PATH
  return ZW_ODBC_DRIVER_PATH;
#else
  return std::string();
#endif
}

TableRows ReadLinkRows(CDataLink& link) {
  TableRows rows;
  // 100 is ODBC's SQL_NO_DATA. The 10000-row limit ends the loop for a link that never reports it;
  // the fetch comes first, so at the limit one more row is fetched and dropped.
  while (link.FetchNext() != 100 && rows.size() < 10000) {
    std::vector<std::string> row;
    for (int i = 0; i < link.ColumnCount; ++i) {
      const LinkValue& value = link.Values[i];
      if (value.length < 0) {
        EXPECT_EQ(value.length, -1);
        EXPECT_STREQ(value.text, "") << "a null value has no text";
      } else {
        EXPECT_EQ(value.length, static_cast<int>(std::strlen(value.text)));
      }
      row.push_back(value.text);
    }
    rows.push_back(row);
  }
  return rows;
}

TableRows MdbExport(const std::string& database, const std::string& table, bool header) {
  TableRows rows;
#ifdef ZW_MDB_EXPORT
  const std::string command = std::string(ZW_MDB_EXPORT) + (header ? "" : " -H") + " -Q -d '\t' '" + database +
                              "' '" + table + "'";
  FILE* out = ::popen(command.c_str(), "r");
  if (!out) return rows;
  char line[4096];
  while (std::fgets(line, sizeof line, out)) {
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    std::vector<std::string> row;
    size_t start = 0;
    // Empty fields are kept: "a\t\tb" gives "a", "" and "b". The piece after the last tab is added
    // below the loop.
    for (size_t tab; (tab = text.find('\t', start)) != std::string::npos; start = tab + 1)
      row.push_back(text.substr(start, tab - start));
    row.push_back(text.substr(start));
    rows.push_back(row);
  }
  ::pclose(out);
#else
  (void)database;
  (void)table;
  (void)header;
#endif
  return rows;
}

void OdbcSourceTest::SetUp() {
  ProgramTest::SetUp();
  UseTestOdbcDrivers(AccessDriverLibrary(), DesktopDriverLibrary());
}

void NameSource(CDataLink& link, DataSourceType type, const std::string& path) {
  link.SourceType = type;
  link.Path = path;
  link.FileName = FileNameOf(path);
  // Cuts at the last dot, so "a.b.mdb" gives "a.b"; without a dot, rfind gives npos and the whole
  // name stays.
  link.FileTitle = link.FileName.substr(0, link.FileName.rfind('.'));
}

}  // namespace zw::test
