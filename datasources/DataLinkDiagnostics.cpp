// Every ODBC return code is checked; a failure shows the driver's own
// diagnostic records, then the program's message, and closes the link.
#include "datasources/Odbc.h"

#include "datasources/DataLink.h"
#include "datasources/OdbcDiagnostics.h"
#include "document/ProgramContext.h"
#include "platform/UiServices.h"

// Returns the code that ended the loop, normally SQL_NO_DATA after the last record, and not the
// error that led here.
SQLRETURN ShowOdbcDiagnostics(SQLSMALLINT handleType, SQLHANDLE handle) {
  SQLRETURN result = SQL_NO_DATA;
  if (!handle) return result;
  for (SQLSMALLINT record = 1;; ++record) {
    SQLCHAR state[6];
    SQLINTEGER native = 0;
    SQLCHAR message[512];
    SQLSMALLINT length = 0;
    // Diagnostic records are numbered from 1. A message longer than the buffer comes back cut,
    // with success and information, and is still shown.
    result = SQLGetDiagRec(handleType, handle, record, state, &native, message, sizeof message, &length);
    if (!SQL_SUCCEEDED(result)) break;
    zw::Ui().MessageBox(reinterpret_cast<const char*>(message), Program().Product(), zw::MsgButtons::Ok,
                        zw::MsgIcon::Exclamation);
  }
  return result;
}

// Changes LastReturn as a side effect. A handle type outside the three, such as the 0 from
// PrepareEnvironment, shows nothing.
void CDataLink::ShowDiagnostics(SQLSMALLINT handleType) {
  SQLHANDLE handle = nullptr;
  switch (handleType) {
    case SQL_HANDLE_ENV: handle = Program().OdbcEnv; break;
    case SQL_HANDLE_DBC: handle = Connection; break;
    case SQL_HANDLE_STMT: handle = Statement; break;
    default: return;
  }
  if (!handle) return;
  LastReturn = static_cast<int16_t>(ShowOdbcDiagnostics(handleType, handle));
}

// The diagnostics must be read before Close, which frees the handles that hold them. After true,
// Statement and Connection are null, so the caller has to stop using them.
bool CDataLink::CheckReturn(unsigned messageId, SQLSMALLINT handleType, SQLRETURN result) {
  if (SQL_SUCCEEDED(result)) return false;
  ShowDiagnostics(handleType);
  Program().ShowError(messageId);
  Close();
  return true;
}
