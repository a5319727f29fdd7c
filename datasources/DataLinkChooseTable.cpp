// Which table of a workbook or database the link reads: the user's choice
// in the Data Source Select dialog.
#include "datasources/DataLink.h"
#include "datasources/DataSourceSelectDlg.h"

bool CDataLink::ChooseTable() {
  CDataSourceSelectDlg dialog(SourceType, Statement, TableTypes);
  if (CheckReturn(10014, SQL_HANDLE_STMT, dialog.ListTables())) return false;
  // On the statement that listed the tables the mdbtools driver reads the
  // column catalogue with empty names: the catalogue gets a fresh one.
  SQLFreeHandle(SQL_HANDLE_STMT, Statement);
  Statement = nullptr;
  if (CheckReturn(10011, SQL_HANDLE_DBC, SQLAllocHandle(SQL_HANDLE_STMT, Connection, &Statement))) return false;
  if (dialog.Run() != wxID_OK) return false;
  Table = dialog.Selection;
  return true;
}
