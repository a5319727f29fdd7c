/*
 * Points the ODBC driver manager at the program folder; an empty ODBCSYSINI counts as unset.
 */
#include "datasources/OdbcConfig.h"

#include <stdlib.h>

#include "platform/AppFolders.h"

void UseProgramOdbcConfig() {
  const char* set = ::getenv("ODBCSYSINI");
  if (set && *set) return;
  ::setenv("ODBCSYSINI", zw::ProgramFolder().c_str(), 1);
}
