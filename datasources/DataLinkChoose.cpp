// Choosing the outside table in the Open dialog.
#include <wx/app.h>
#include <wx/window.h>

#include <algorithm>
#include <cctype>

#include "datasources/DataLink.h"
#include "document/ProgramContext.h"
#include "platform/File.h"
#include "platform/UiServices.h"

namespace {

// The position of an entry, counted from 1, is what TypeForChoice casts to a DataSourceType, so
// the order here and the enumeration must change together. The extension dbc stands in two
// entries, which only the chosen entry can tell apart.
constexpr const char* kSourceFilter =
    "Text Files (*.txt;*.csv)|*.txt;*.csv|Excel Files (*.xls)|*.xls|Access Files (*.mdb)|*.mdb|"
    "dBase Files (*.dbf)|*.dbf|FoxPro Files (*.dbc)|*.dbc|MapInfo Tables (*.tab)|*.tab|"
    "Quillbase Databases (*.dbc)|*.dbc|"
    "All Supported Formats (*.txt;*.csv;*.xls;*.mdb;*.dbf;*.tab;*.dbc)|*.txt;*.csv;*.xls;*.mdb;*.dbf;*.tab;*.dbc||";
// Lies outside the range of the single types, so with this entry the file's extension decides.
constexpr int kAllSupportedEntry = 8;

}  // namespace

DataSourceType CDataLink::TypeForChoice(int filterIndex, const std::string& fileName) {
  // One of the seven single types decides, whatever the extension says.
  if (filterIndex >= SOURCE_TEXT && filterIndex <= SOURCE_QUILLBASE) return static_cast<DataSourceType>(filterIndex);
  // The last dot counts: "a.b.XLS" with entry 8 yields "xls" and so SOURCE_EXCEL. A name without a
  // dot has no type.
  const size_t dot = fileName.rfind('.');
  if (dot == std::string::npos) return SOURCE_NONE;
  std::string ext = fileName.substr(dot + 1);
  // Taking the character as unsigned keeps bytes above 127 from reaching tolower as negative
  // values, which is undefined.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  if (ext == "txt" || ext == "csv") return SOURCE_TEXT;
  if (ext == "xls") return SOURCE_EXCEL;
  if (ext == "mdb") return SOURCE_ACCESS;
  if (ext == "dbf") return SOURCE_DBASE;
  if (ext == "tab") return SOURCE_MAPINFO;
  if (ext == "dbc") return SOURCE_QUILLBASE;  // never the FoxPro driver from here
  return SOURCE_NONE;
}

bool CDataLink::ChooseSource() {
  zw::FileRequest request;
  request.filter = kSourceFilter;
  request.filterIndex = kAllSupportedEntry;
  request.mustExist = true;
  // The toolkit shows a starting name literally, so it starts empty.
  zw::FileChoice choice;
  if (!zw::Ui().ChooseFile(request, &choice)) return false;
  const std::string name = zw::FileNameOf(choice.path);
  const DataSourceType type = TypeForChoice(choice.filterIndex, name);
  // Checked before the members are set, so a refused file, like a cancelled dialog, leaves the
  // link's description as it was.
  if (type == SOURCE_NONE) {
    Program().ShowError(10034);
    return false;
  }
  SourceType = type;
  FileName = name;
  // Only the last extension goes: "a.b.dbf" becomes "a.b". Without a dot rfind gives npos and the
  // whole name is kept.
  FileTitle = name.substr(0, name.rfind('.'));
  Path = choice.path;
  const bool opened = Open();
  if (wxWindow* top = wxTheApp ? wxTheApp->GetTopWindow() : nullptr) {
    top->Refresh();
    top->Update();
  }
  return opened;
}
