/*
 * Lists the tables an ODBC statement can see and lets the user pick one. ListTables has to run
 * first: it fills Names with the entries that pass the type filter and, for Excel, the worksheet
 * test. Run then either takes a lone name at once or shows the dialog, and leaves the result in
 * Selection. The list box holds the names in the order of Names, so a chosen row is also the index
 * there. The statement remains the caller's to free.
 */
#include "datasources/DataSourceSelectDlg.h"

#include "datasources/Odbc.h"
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "platform/Text.h"
#include "platform/gui/DialogPlacement.h"
#include "platform/gui/ModalDialog.h"

namespace {

constexpr int kTemplateId = 186;
constexpr int kSourceListId = 1093;

// The names of a filter such as "'TABLE', 'VIEW'", without quotes and blanks.
std::vector<std::string> FilterTypes(const std::string& filter) {
  std::vector<std::string> types;
  size_t start = 0;
  // In "'TABLE', 'VIEW'" the comma at 7 ends the first piece, giving TABLE, and the rest from 8
  // gives VIEW. The last piece has no comma and runs to the end, which puts start past the size
  // and stops the loop.
  while (start <= filter.size()) {
    size_t end = filter.find(',', start);
    if (end == std::string::npos) end = filter.size();
    std::string type = filter.substr(start, end - start);
    // Trims only the ends, so the blank inside SYSTEM TABLE survives. A piece of nothing but
    // quotes and blanks is dropped.
    const size_t first = type.find_first_not_of(" '");
    const size_t last = type.find_last_not_of(" '");
    if (first != std::string::npos) types.push_back(type.substr(first, last - first + 1));
    start = end + 1;
  }
  return types;
}

// Closing quotes are skipped before the last character is tested: Sheet1$ and 'My Sheet$' pass,
// while Sheet1$Print_Area, a named range, does not. A name of one character passes whatever it is.
bool IsWorksheetName(const std::string& name) {
  if (name.size() == 1) return true;
  const size_t last = name.find_last_not_of('\'');
  return last != std::string::npos && name[last] == '$';
}

}  // namespace

CDataSourceSelectDlg::CDataSourceSelectDlg(DataSourceType sourceType, SQLHSTMT statement,
                                           const std::string& tableTypes)
    : SourceType(sourceType), Statement(statement), TableTypes(tableTypes) {}

bool CDataSourceSelectDlg::IsListed(DataSourceType sourceType, const std::string& name, const std::string& tableType,
                                    const std::string& tableTypes) {
  if (name.empty()) return false;
  bool typeNamed = false;
  // The type must match a filter entry exactly, including case, so an empty filter lists nothing.
  for (const std::string& type : FilterTypes(tableTypes))
    if (type == tableType) typeNamed = true;
  if (!typeNamed) return false;
  return sourceType != SOURCE_EXCEL || IsWorksheetName(name);
}

// The result tells whether the listing could be started, and the caller hands it to CheckReturn.
// How the fetching ended is kept only in LastReturn.
SQLRETURN CDataSourceSelectDlg::ListTables() {
  Names.clear();
  SQLCHAR name[128];
  SQLCHAR type[128];
  SQLLEN nameLength = 0;
  SQLLEN typeLength = 0;
  SQLRETURN result = SQLTables(Statement, nullptr, 0, nullptr, 0, nullptr, 0,
                               reinterpret_cast<SQLCHAR*>(TableTypes.data()), SQL_NTS);
  // In the result of SQLTables, column 3 is the table's name and column 4 its type.
  if (SQL_SUCCEEDED(result)) result = SQLBindCol(Statement, 3, SQL_C_CHAR, name, sizeof name, &nameLength);
  if (SQL_SUCCEEDED(result)) result = SQLBindCol(Statement, 4, SQL_C_CHAR, type, sizeof type, &typeLength);
  if (!SQL_SUCCEEDED(result)) return result;
  for (;;) {
    // A null name or type leaves its buffer untouched, so the previous row's text is cleared
    // first.
    name[0] = type[0] = '\0';
    LastReturn = static_cast<int16_t>(SQLFetch(Statement));
    if (!SQL_SUCCEEDED(LastReturn)) break;
    // A name cut to the buffer (success with information) names no table.
    if (LastReturn != SQL_SUCCESS) continue;
    const std::string tableName = zw::FieldText(reinterpret_cast<char*>(name), sizeof name);
    if (IsListed(SourceType, tableName, zw::FieldText(reinterpret_cast<char*>(type), sizeof type), TableTypes))
      Names.push_back(tableName);
  }
  // Both buffers are local, so their bindings must not outlive this call.
  SQLFreeStmt(Statement, SQL_UNBIND);
  SQLFreeStmt(Statement, SQL_CLOSE);
  return result;
}

void CDataSourceSelectDlg::Build(wxWindow* parent) {
  Create(parent, kTemplateId, "Data Source Select");
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(new wxStaticText(this, wxID_ANY, "Select the data source you want:"), 0, wxALL, 8);
  List = new wxListBox(this, kSourceListId, wxDefaultPosition, wxSize(320, 200));
  // Converted for display only. Names keeps the driver's own bytes, which the catalogue query and
  // the SELECT need to find the table.
  for (const std::string& name : Names) List->Append(zw::FromCp1252(name));
  if (!Names.empty()) List->SetSelection(0);
  sizer->Add(List, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);
  sizer->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
  SetSizerAndFit(sizer);
  Bind(wxEVT_LISTBOX_DCLICK, &CDataSourceSelectDlg::OnDblclkSourceList, this, kSourceListId);
}

void CDataSourceSelectDlg::OnDblclkSourceList(wxCommandEvent&) { EndModal(wxID_OK); }

int CDataSourceSelectDlg::Run() {
  // With a single table there is nothing to choose, so no window is built and the call counts as
  // confirmed.
  if (Names.size() == 1) {
    Selection = Names.front();
    return wxID_OK;
  }
  wxWindow* over = zw::DialogCentreWindow();
  Build(over ? wxGetTopLevelParent(over) : nullptr);
  CentreDialogOver(*this, over);
  const int result = ShowModalDialog(*this);
  // The list box belongs to this dialog object and still exists after the modal loop, so its row
  // can be read here. On cancel, or with no row selected, Selection becomes empty.
  const int chosen = List->GetSelection();
  Selection = result == wxID_OK && chosen != wxNOT_FOUND ? Names[static_cast<size_t>(chosen)] : std::string();
  return result;
}
