// Where the driver manager finds the drivers: the odbcinst.ini the build
// installs in the program folder, unless the user's environment names
// another folder.
#pragma once

// Sets ODBCSYSINI to the program folder when it is unset; call before the
// first ODBC call.
void UseProgramOdbcConfig();
