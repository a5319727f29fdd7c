// Opening a link: the native readers, or the ODBC connection, the column
// catalogue and the SELECT that the fetches read.
#include "datasources/Odbc.h"

#include <cstdio>
#include <cstring>

#include "datasources/DataLink.h"
#include "datasources/DoubleQuoted.h"
#include "datasources/OdbcConfig.h"
#include "datasources/SiblingFile.h"
#include "document/ProgramContext.h"
#include "platform/StatusServices.h"
#include "platform/Text.h"
#include "platform/UiServices.h"
#include "resources/StringTable.h"

namespace {

constexpr size_t kStatementMax = 65535;

}  // namespace

// BuildConnectString must succeed first, because it sets the driver, the attributes and, for some
// types, the table that the openers use.
bool CDataLink::Open() {
  if (!BuildConnectString()) {
    Program().ShowError(10011);
    SetStatusText(std::string());
    return false;
  }
  char status[1024];
  std::snprintf(status, sizeof status, zw::LoadString(290).c_str(), FileName.c_str());
  SetStatusText(std::string(status));
  bool opened = false;
  {
    const zw::WaitCursor wait;
    switch (SourceType) {
      case SOURCE_DBASE:
      case SOURCE_MAPINFO:
        opened = OpenNative();
        break;
      case SOURCE_TEXT:
      case SOURCE_EXCEL:
      case SOURCE_ACCESS:
      case SOURCE_FOXPRO:
        opened = OpenOdbc();
        break;
      case SOURCE_QUILLBASE:
        opened = OpenQuillbase();
        break;
      default:
        Program().ShowError(10011);
        break;
    }
    // The openers fail at different stages: some have closed the link through CheckReturn, others,
    // as after a cancelled table choice, leave handles open. Close copes with both.
    if (!opened) Close();
    SetStatusText(std::string());
  }
  return opened;
}

bool CDataLink::OpenNative() {
  const std::string dataFile = SiblingFile(Path, SourceType == SOURCE_DBASE ? ".dbf" : ".dat");
  DBaseReader = std::make_unique<CDBaseFile>();
  if (!DBaseReader->Open(dataFile, zw::File::kRead) || !DBaseReader->ReadHeader()) {
    Program().ShowError(10011);
    return false;
  }
  ReplaceColumns(DBaseReader->FieldCount);
  // ReplaceColumns sets ColumnCount to 0 when it gets no memory, so a difference means a failed
  // allocation. A table without fields passes, as 0 equals 0.
  if (ColumnCount != DBaseReader->FieldCount) {
    ShowOutOfMemory();
    return false;
  }
  for (int i = 0; i < ColumnCount; ++i) {
    const DBaseField& field = DBaseReader->Fields[i];
    zw::CopyToField(Columns[i].name, sizeof Columns[i].name, zw::FieldText(field.Name, sizeof field.Name));
    // Only the field type N counts as numeric. The values themselves are handed out as text in
    // either case.
    Columns[i].type = field.Type == 'N' ? kLinkTypeNumeric : kLinkTypeText;
    Columns[i].width = field.Length;
  }
  ReplaceValues();
  return true;
}

// Follows the steps of OpenNative, but takes names, types and widths as the reader reports them.
// Values can be sized only after the columns are in place.
bool CDataLink::OpenQuillbase() {
  QuillbaseReader = std::make_unique<CQuillbase>();
  if (!QuillbaseReader->OpenDatabase(Path)) {
    Program().ShowError(10011);
    return false;
  }
  ReplaceColumns(QuillbaseReader->FieldCount);
  if (ColumnCount != QuillbaseReader->FieldCount) {
    ShowOutOfMemory();
    return false;
  }
  for (int i = 0; i < ColumnCount; ++i) {
    zw::CopyToField(Columns[i].name, sizeof Columns[i].name, QuillbaseReader->GetFieldName(i));
    Columns[i].type = QuillbaseReader->GetFieldType(i);
    Columns[i].width = QuillbaseReader->GetFieldWidth(i);
  }
  ReplaceValues();
  return true;
}

// The environment goes into Program() and is shared by later links, so Close does not free it.
// OpenOdbc calls this only while there is none.
void CDataLink::PrepareEnvironment() {
  UseProgramOdbcConfig();
  SQLHENV env = nullptr;
  // No environment exists yet that could hold diagnostics, so the handle type is 0 and only the
  // program's message appears.
  if (CheckReturn(10011, 0, SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))) return;
  Program().OdbcEnv = env;
  // ODBC requires the version to be set before a connection handle is allocated from the
  // environment.
  CheckReturn(10011, SQL_HANDLE_ENV,
              SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), SQL_IS_INTEGER));
  CheckReturn(10011, SQL_HANDLE_ENV,
              SQLSetEnvAttr(env, SQL_ATTR_CONNECTION_POOLING, reinterpret_cast<SQLPOINTER>(SQL_CP_ONE_PER_HENV),
                            SQL_IS_INTEGER));
}

bool CDataLink::OpenOdbc() {
  if (!Program().OdbcEnv) PrepareEnvironment();
  if (CheckReturn(10011, SQL_HANDLE_ENV, SQLAllocHandle(SQL_HANDLE_DBC, Program().OdbcEnv, &Connection))) return false;
  // The driver name is braced because it may hold a semicolon, as the text driver's does. For
  // /d/a.xls the string becomes DRIVER={Microsoft Excel Driver
  // (*.xls)};DBQ={/d/a.xls};DefaultDir={/d};FIL=excel 5.0; where the last semicolon comes from the
  // empty attribute.
  std::string connect = "DRIVER={" + Driver + "};" + ConnectAttributes;
  SQLCHAR out[2048];
  SQLSMALLINT outLength = 0;
  if (CheckReturn(10011, SQL_HANDLE_DBC,
                  SQLDriverConnect(Connection, nullptr, reinterpret_cast<SQLCHAR*>(connect.data()), SQL_NTS, out,
                                   sizeof out, &outLength, SQL_DRIVER_NOPROMPT)))
    return false;
  if (CheckReturn(10011, SQL_HANDLE_DBC, SQLAllocHandle(SQL_HANDLE_STMT, Connection, &Statement))) return false;
  // ChooseTable replaces Statement with a fresh handle, so no copy of the handle may be kept
  // across this call.
  if (Table.empty() && !ChooseTable()) return false;
  // The order matters: the SELECT is written from the column names that ReadColumns stores.
  return ReadColumns() && ExecuteSelect();
}

// Gives 0 both for a failure and for a table without columns. ReadColumns tells them apart by
// Statement, which a failure has set to null.
int CDataLink::CountColumns() {
  if (CheckReturn(10012, SQL_HANDLE_STMT,
                  SQLColumns(Statement, nullptr, 0, nullptr, 0, reinterpret_cast<SQLCHAR*>(Table.data()),
                             static_cast<SQLSMALLINT>(Table.size()), nullptr, 0)))
    return 0;
  int count = 0;
  while (SQL_SUCCEEDED(SQLFetch(Statement))) ++count;
  // Closes the cursor so that ReadColumns can run the same catalogue query again on this
  // statement.
  SQLFreeStmt(Statement, SQL_CLOSE);
  return count;
}

bool CDataLink::ReadColumns() {
  // Drops the columns of an earlier table first, so a failure below leaves ColumnCount at 0.
  ReplaceColumns(0);
  const int count = CountColumns();
  if (!Statement) return false;  // the catalogue failed and closed the link
  if (count == 0) {
    Program().ShowError(10012);
    Close();
    return false;
  }
  ReplaceColumns(count);
  if (ColumnCount != count) {
    ShowOutOfMemory();
    Close();
    return false;
  }
  SQLCHAR name[128];
  SQLLEN nameLength = 0;
  SQLSMALLINT type = 0;
  SQLLEN typeLength = 0;
  // The second run fills the array that the first one sized. In the catalogue's result, column 4
  // is the column name and column 5 its SQL data type.
  if (CheckReturn(10012, SQL_HANDLE_STMT,
                  SQLColumns(Statement, nullptr, 0, nullptr, 0, reinterpret_cast<SQLCHAR*>(Table.data()),
                             static_cast<SQLSMALLINT>(Table.size()), nullptr, 0)) ||
      CheckReturn(10012, SQL_HANDLE_STMT, SQLBindCol(Statement, 4, SQL_C_CHAR, name, sizeof name, &nameLength)) ||
      CheckReturn(10012, SQL_HANDLE_STMT, SQLBindCol(Statement, 5, SQL_C_SSHORT, &type, 0, &typeLength)))
    return false;
  // Column i is the catalogue's row i: a row that cannot be read leaves its
  // column without a name rather than moving the later names up.
  for (int i = 0; i < ColumnCount; ++i) {
    // A driver leaves the bound buffer untouched for a null value, so without this reset a column
    // could take over the name or type of the one before.
    name[0] = '\0';
    type = 0;
    const SQLRETURN result = SQLFetch(Statement);
    if (SQL_SUCCEEDED(result)) {
      zw::CopyToField(Columns[i].name, 128, zw::FieldText(reinterpret_cast<char*>(name), sizeof name));
      Columns[i].type = type;
    }
    Columns[i].width = 0;
  }
  // The bindings point at local variables. Left in place, a later fetch on this statement would
  // write into a stack frame that is gone.
  SQLFreeStmt(Statement, SQL_UNBIND);
  SQLFreeStmt(Statement, SQL_CLOSE);
  return true;
}

// Also run by Rewind, so it must work on a statement used before, provided its cursor is closed.
// Each run starts with new value buffers and binds them again.
bool CDataLink::ExecuteSelect() {
  ReplaceValues();
  if (!Values) {
    ShowOutOfMemory();
    Close();
    return false;
  }
  std::string text = "SELECT ";
  // Columns are named in catalogue order, so result column i + 1 belongs to Columns[i]. Columns ID
  // and Name of Sheet1$ give SELECT "ID","Name" FROM "Sheet1$".
  for (int i = 0; i < ColumnCount; ++i) {
    if (i > 0) text += ',';
    AppendDoubleQuoted(text, Columns[i].name);
  }
  text += " FROM ";
  AppendDoubleQuoted(text, Table);
  if (text.size() > kStatementMax) {
    Program().ShowError(10013);
    Close();
    return false;
  }
  // A new result stands before its first row, so CountRecords can start without another rewind.
  readSinceSelect_ = false;
  if (CheckReturn(10013, SQL_HANDLE_STMT,
                  SQLExecDirect(Statement, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS)))
    return false;
  // ODBC numbers result columns from 1. All are bound as character data, so the driver converts
  // numbers and dates to text. The addresses must stay valid until the next ReplaceValues.
  for (int i = 0; i < ColumnCount; ++i)
    if (CheckReturn(10013, SQL_HANDLE_STMT,
                    SQLBindCol(Statement, static_cast<SQLUSMALLINT>(i + 1), SQL_C_CHAR, Values[i].text,
                               sizeof Values[i].text, &indicators_[static_cast<size_t>(i)])))
      return false;
  return true;
}
