/*
 * Lists the modules loaded in the process, filtered by Kind, with the details chosen by Column. A
 * radio button changes one of these two members and calls FillModuleList, which rebuilds
 * everything from a fresh module list. AddModule turns each matching module into a tab-separated
 * line in Lines, and the lines are then split again into the cells of the list control.
 */
#include "shell/LoadedModulesDlg.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include <algorithm>
#include <sstream>

#include "platform/Text.h"
#include "platform/gui/ModalDialog.h"

namespace {

struct KindButton {
  int id;
  const char* label;
  const char* kind;
};
// The DLL entry must stay first: its button opens the radio group, and it matches the initial
// value of Kind.
constexpr KindButton kKinds[] = {
    {CLoadedModulesDlg::ID_KIND_DLL, "Dynamic Link Libraries (DLL)", "DLL"},
    {CLoadedModulesDlg::ID_KIND_DRV, "Drivers (DRV)", "DRV"},
    {CLoadedModulesDlg::ID_KIND_EXE, "Executables (EXE)", "EXE"},
    {CLoadedModulesDlg::ID_KIND_FON, "Fonts (FON)", "FON"},
    {CLoadedModulesDlg::ID_KIND_OTHERS, "Others", ""},
};
constexpr const char* kColumns[] = {"Path", "Version Info", "Description"};

}  // namespace

// Kinds are compared exactly, including case. An empty kind catches whatever the four named ones
// do not, so a module of kind "SO" is listed under Others.
bool ListedUnderKind(const std::string& moduleKind, const std::string& kind) {
  if (!kind.empty()) return moduleKind == kind;
  return moduleKind != "DLL" && moduleKind != "DRV" && moduleKind != "EXE" && moduleKind != "FON";
}

CLoadedModulesDlg::CLoadedModulesDlg(wxWindow* parent) : wxDialog(parent, 369, "Loaded Modules") {
  auto* column = new wxBoxSizer(wxVERTICAL);
  list_ = new wxListCtrl(this, ID_LIST, wxDefaultPosition, wxSize(FromDIP(640), FromDIP(260)),
                         wxLC_REPORT | wxLC_SINGLE_SEL);
  column->Add(list_, 1, wxEXPAND | wxALL, 8);
  auto* choices = new wxBoxSizer(wxHORIZONTAL);
  auto* kinds = new wxStaticBoxSizer(wxVERTICAL, this, "Module Type");
  for (const KindButton& k : kKinds) {
    auto* radio = new wxRadioButton(kinds->GetStaticBox(), k.id, k.label, wxDefaultPosition, wxDefaultSize,
                                    k.id == ID_KIND_DLL ? wxRB_GROUP : 0);
    kinds->Add(radio, 0, wxALL, 2);
    // The handler runs long after the loop has ended, so it captures its own copy of the kind.
    const std::string kind = k.kind;
    radio->Bind(wxEVT_RADIOBUTTON, [this, kind](wxCommandEvent&) {
      Kind = kind;
      FillModuleList();
    });
  }
  choices->Add(kinds, 0, wxRIGHT, 8);
  auto* columns = new wxStaticBoxSizer(wxVERTICAL, this, "Show");
  for (int c = 0; c < 3; ++c) {
    // The button ids are computed, so the three ID_COLUMN values must stay consecutive and in the
    // order of kColumns: c = 2 gives 1396, the description.
    auto* radio = new wxRadioButton(columns->GetStaticBox(), ID_COLUMN_PATH + c, kColumns[c], wxDefaultPosition,
                                    wxDefaultSize, c == 0 ? wxRB_GROUP : 0);
    columns->Add(radio, 0, wxALL, 2);
    radio->Bind(wxEVT_RADIOBUTTON, [this, c](wxCommandEvent&) {
      Column = c;
      FillModuleList();
    });
  }
  choices->Add(columns, 0);
  choices->AddStretchSpacer();
  auto* ok = new wxButton(this, wxID_OK, "OK");
  ok->SetDefault();
  choices->Add(ok, 0, wxALIGN_BOTTOM);
  column->Add(choices, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
  SetSizer(column);
}

void CLoadedModulesDlg::OnInitDialog() {
  FillModuleList();
  GetSizer()->SetSizeHints(this);
  CentreOnParent();
}

int CLoadedModulesDlg::DoModal() {
  OnInitDialog();
  return ShowModalDialog(*this);
}

void CLoadedModulesDlg::FillModuleList() {
  Lines.clear();
  // ClearAll removes the columns as well as the rows, which lets each choice set up its own
  // headings.
  list_->ClearAll();
  for (const zw::LoadedModule& module : zw::ListLoadedModules()) AddModule(module);

  // The columns of the lines, the widest line deciding their number.
  size_t fields = 1;
  // A line has one more field than it has tabs: name, size, date and version are parted by three
  // tabs and need four columns.
  for (const std::string& line : Lines) fields = std::max(fields, 1 + static_cast<size_t>(std::count(line.begin(), line.end(), '\t')));
  static const char* const kHeads[3][4] = {{"Name", "Path"}, {"Name", "Size", "Date", "Version"}, {"Name", "Description"}};
  const size_t heads = Column == 1 ? 4 : 2;
  // If a field itself holds a tab, the line outgrows the headings, and the extra columns get an
  // empty title.
  for (size_t f = 0; f < std::max(fields, heads); ++f)
    list_->AppendColumn(f < heads ? kHeads[Column][f] : "", wxLIST_FORMAT_LEFT,
                        FromDIP(f == 0 ? 200 : (Column == 1 ? 100 : 420)));
  for (const std::string& line : Lines) {
    std::istringstream in(line);
    std::string field;
    long row = -1;
    // The first field creates the row and the rest fill its cells. A line ending in a tab yields
    // no last field, so an empty description just leaves its cell blank.
    for (int f = 0; std::getline(in, field, '\t'); ++f) {
      if (f == 0) row = list_->InsertItem(list_->GetItemCount(), zw::FromCp1252(field));
      else list_->SetItem(row, f, zw::FromCp1252(field));
    }
  }
}

void CLoadedModulesDlg::AddModule(const zw::LoadedModule& module) {
  // Filtering comes first, so file information is read only for modules that will be listed, and
  // only when Column is 1.
  if (!ListedUnderKind(module.kind, Kind)) return;
  std::string line = module.name + "\t";
  if (Column == 0) {
    line += module.path;
  } else if (Column == 1) {
    const zw::ModuleFileInfo info = zw::ReadModuleFileInfo(module.path);
    Version = info.version;
    line += info.size + "\t" + info.date + "\t" + Version;
  } else {
    Description.clear();  // shared objects carry no description
    line += Description;
  }
  Lines.push_back(line);
}
