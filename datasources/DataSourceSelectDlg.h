// The Data Source Select dialog: which table of a workbook or database the
// link reads. The tables are listed through the ODBC catalogue before the
// dialog is shown; a source with one table needs no dialog.
#pragma once

#include "datasources/Odbc.h"
#include <wx/dialog.h>
#include <wx/listbox.h>

#include <cstdint>
#include <string>
#include <vector>

#include "datasources/LinkRecords.h"

class CDataSourceSelectDlg : public wxDialog {
 public:
  CDataSourceSelectDlg(DataSourceType sourceType, SQLHSTMT statement, const std::string& tableTypes);

  // Lists the tables into Names; the catalogue call's result (a failure
  // leaves Names empty).
  SQLRETURN ListTables();
  // Whether a catalogue row is offered: its type must be one the filter
  // names (some drivers ignore the filter), and a workbook offers its
  // worksheets only (names ending in '$').
  static bool IsListed(DataSourceType sourceType, const std::string& name, const std::string& tableType,
                       const std::string& tableTypes);
  // wxID_OK with Selection set, at once when only one table is listed;
  // wxID_CANCEL when the user cancelled.
  int Run();

  wxListBox* List = nullptr;
  std::string Selection;
  DataSourceType SourceType = static_cast<DataSourceType>(-1);
  SQLHSTMT Statement = nullptr;
  int16_t LastReturn = 0;
  std::string TableTypes;
  std::vector<std::string> Names;

 private:
  void Build(wxWindow* parent);
  void OnDblclkSourceList(wxCommandEvent& event);
};
