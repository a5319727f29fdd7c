/*
 * Registers the test ODBC drivers by writing an odbcinst.ini into a temporary folder kept for the
 * whole process and pointing ODBCSYSINI at it.
 */
#include "tests/support/OdbcTestDrivers.h"

#include <stdlib.h>

#include <fstream>

#include "tests/support/TestEnvironment.h"

namespace zw::test {

void UseTestOdbcDrivers(const std::string& accessDriver, const std::string& desktopDriver) {
  static TempDir folder;
  static bool written = false;
  if (!written) {
    std::ofstream ini(folder.File("odbcinst.ini"));
    if (!accessDriver.empty()) ini << "[Microsoft Access Driver (*.mdb)]\nDriver=" << accessDriver << "\n\n";
    if (!desktopDriver.empty())
      for (const char* name :
           {"Microsoft Text Driver (*.txt; *.csv)", "Microsoft Excel Driver (*.xls)", "Microsoft Visual FoxPro Driver"})
        ini << "[" << name << "]\nDriver=" << desktopDriver << "\n\n";
    // Later calls only set ODBCSYSINI again; the paths of the first call stand.
    written = true;
  }
  ::setenv("ODBCSYSINI", folder.Path().c_str(), 1);
}

}  // namespace zw::test
