// "Loaded Modules": the files loaded into the program's own process, of one
// kind at a time, with their paths, their size, date and version, or their
// description.
#pragma once

#include <wx/dialog.h>

#include <string>
#include <vector>

#include "platform/LoadedModules.h"

class wxListCtrl;

class CLoadedModulesDlg : public wxDialog {
 public:
  enum : int {
    ID_LIST = 1247,
    ID_KIND_DLL = 1388,
    ID_KIND_DRV = 1389,
    ID_KIND_EXE = 1390,
    ID_KIND_FON = 1391,
    ID_KIND_OTHERS = 1392,
    ID_COLUMN_PATH = 1394,
    ID_COLUMN_VERSION = 1395,
    ID_COLUMN_DESCRIPTION = 1396,
  };

  explicit CLoadedModulesDlg(wxWindow* parent);

  void OnInitDialog();
  int DoModal();
  // Lists the modules of Kind in Column.
  void FillModuleList();

  int Column = 0;    // 0 path, 1 version information, 2 description
  std::string Kind = "DLL";  // "DLL", "DRV", "EXE", "FON", or empty for the others
  std::string Version, Description;
  // The list's lines, fields separated by tabs.
  std::vector<std::string> Lines;

 private:
  void AddModule(const zw::LoadedModule& module);

  wxListCtrl* list_ = nullptr;
};

// Whether a module of `moduleKind` is listed under `kind` (empty: others).
bool ListedUnderKind(const std::string& moduleKind, const std::string& kind);
