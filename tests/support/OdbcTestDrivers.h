// The ODBC drivers a test program reads outside tables with, registered in
// an odbcinst.ini of its own.
#pragma once

#include <string>

namespace zw::test {

// Writes the test program's odbcinst.ini (once per process) and points
// ODBCSYSINI at its folder; call before the first ODBC call. The Access
// driver's name goes to `accessDriver`, the text, Excel and FoxPro names to
// `desktopDriver`; an empty path leaves those names out.
void UseTestOdbcDrivers(const std::string& accessDriver, const std::string& desktopDriver);

}  // namespace zw::test
