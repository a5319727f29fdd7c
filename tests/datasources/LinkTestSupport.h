// What the data link's tests share: the link's fields set by hand, its rows
// as text, and for the sources read through the ODBC driver manager the
// drivers registered for the test program and the Access test database.
#pragma once

#include <string>
#include <vector>

#include "datasources/DataLink.h"
#include "tests/support/TestEnvironment.h"

namespace zw::test {

using TableRows = std::vector<std::vector<std::string>>;

// The Access test database; empty when the build could not fetch it.
std::string FruitDatabase();
// The mdbtools ODBC driver library; empty when it is not installed.
std::string AccessDriverLibrary();
// The program's own desktop-file driver; empty until it is built.
std::string DesktopDriverLibrary();

// Every row the link still has, values checked against their lengths.
TableRows ReadLinkRows(CDataLink& link);
// mdb-export's reading of a table (rows, or the header when asked).
TableRows MdbExport(const std::string& database, const std::string& table, bool header = false);

// The fields a caller sets instead of choosing the file in the dialog.
void NameSource(CDataLink& link, DataSourceType type, const std::string& path);

class OdbcSourceTest : public ProgramTest {
 protected:
  void SetUp() override;
};

}  // namespace zw::test
