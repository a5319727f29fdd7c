// The driver's own diagnostic records of a handle, each shown to the user in
// a message box.
#pragma once

#include "datasources/Odbc.h"

// Shows every diagnostic record of the handle; returns the result of the
// last SQLGetDiagRec (the one that found no more records).
SQLRETURN ShowOdbcDiagnostics(SQLSMALLINT handleType, SQLHANDLE handle);
