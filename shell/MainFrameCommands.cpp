// The menu bar, the toolbar and the keys, built from the command table, and
// the frame's own commands: the toolbar and status bar toggles.
#include <wx/accel.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/splitter.h>
#include <wx/toolbar.h>

#include <cstdio>
#include <string>
#include <vector>

#include "mapview/CommandBinding.h"
#include "mapview/ViewGlobals.h"
#include "mapview/ZonewrightView.h"
#include "platform/Text.h"
#include "resources/CommandIds.h"
#include "resources/CommandTable.h"
#include "resources/StringTable.h"
#include "shell/MainFrame.h"
#include "shell/ZonewrightApp.h"

namespace {

constexpr int kCmdViewToolbar = 59392, kCmdViewStatusBar = 59393;

// A command's prompt: the status text before the line break, the tool tip after.
wxString PromptPart(int id, bool tip) {
  std::string prompt = zw::LoadString(static_cast<unsigned>(id));
  size_t cut = prompt.find('\n');
  std::string part = cut == std::string::npos ? (tip ? std::string() : prompt)
                                              : (tip ? prompt.substr(cut + 1) : prompt.substr(0, cut));
  return zw::FromCp1252(part);
}

wxString EntryText(const zw::CommandRow& row) {
  std::string text;
  if (row.flags & zw::CMD_PRODUCT_TEXT) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, zw::LoadString(row.textId).c_str(), zw::LoadString(101).c_str());
    text = buffer;
  } else if (row.text) {
    text = row.text;
  }
  if (row.keys) text += std::string("\t") + row.keys;
  return zw::FromCp1252(text);
}

// The keys of a row that its entry does not show, '|' between them.
std::vector<wxAcceleratorEntry> MoreKeys(const zw::CommandRow& row) {
  std::vector<wxAcceleratorEntry> keys;
  if (!row.moreKeys) return keys;
  std::string all = row.moreKeys;
  size_t start = 0;
  while (start <= all.size()) {
    size_t end = all.find('|', start);
    if (end == std::string::npos) end = all.size();
    wxAcceleratorEntry key;
    if (key.FromString(all.substr(start, end - start))) {
      key.Set(key.GetFlags(), key.GetKeyCode(), zw::WxId(row.id));
      keys.push_back(key);
    }
    start = end + 1;
  }
  return keys;
}

}  // namespace

void CMainFrame::BuildToolBar() {
  wxToolBar* bar = CreateToolBar(wxTB_HORIZONTAL | wxTB_FLAT | wxNO_BORDER);
  bar->SetToolBitmapSize(wxSize(16, 16));
  for (int id : zw::ToolBarCommands()) {
    if (id == 0) {
      bar->AddSeparator();
      continue;
    }
    const zw::CommandRow* row = zw::FindCommand(id);
    // The shading buttons show which level the map shades.
    const bool check = row && (row->flags & zw::CMD_CHECK);
    bar->AddTool(zw::WxId(id), PromptPart(id, true), ToolPicture(id), PromptPart(id, true),
                 check ? wxITEM_CHECK : wxITEM_NORMAL);
    bar->SetToolLongHelp(zw::WxId(id), PromptPart(id, false));
  }
  bar->Realize();
}

void CMainFrame::BuildMenus() {
  auto* bar = new wxMenuBar;
  // Keys of entries that show other keys are the entries' own (GTK offers
  // them to a focused text field first); keys without an entry go to the
  // frame's table.
  std::vector<wxAcceleratorEntry> frameKeys;
  for (zw::CommandMenu which : zw::kMenus) {
    auto* menu = new wxMenu;
    for (const zw::CommandRow& row : zw::CommandTable()) {
      if (row.menu != which || (row.flags & zw::CMD_ADDED_BY_HANDLER)) continue;
      if ((row.flags & zw::CMD_SEPARATOR_BEFORE) && menu->GetMenuItemCount() > 0) menu->AppendSeparator();
      wxMenuItem* item = menu->Append(zw::WxId(row.id), EntryText(row), PromptPart(row.id, false),
                                      (row.flags & zw::CMD_CHECK) ? wxITEM_CHECK : wxITEM_NORMAL);
      for (const wxAcceleratorEntry& key : MoreKeys(row)) item->AddExtraAccel(key);
    }
    if (which == zw::CommandMenu::File) fileMenu_ = menu;
    bar->Append(menu, zw::MenuTitle(which));
  }
  for (const zw::CommandRow& row : zw::CommandTable())
    if (row.menu == zw::CommandMenu::None)
      for (const wxAcceleratorEntry& key : MoreKeys(row)) frameKeys.push_back(key);
  SetMenuBar(bar);
  SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(frameKeys.size()), frameKeys.data()));
}

void CMainFrame::ShowBar(wxWindow* bar, bool show) {
  if (!bar || bar->IsShown() == show) return;
  // Hidden, not destroyed: the progress bar lives in the status bar.
  bar->Show(show);
  // GTK gives the frame its new client area only later; the idle check lays
  // the map out again then (FollowClientArea).
  SendSizeEvent();
  if (g_pView) {
    g_pView->SnapshotsValid = 0;
    g_pView->BackBufferValid = 0;
  }
}

void CMainFrame::BindBarToggles() {
  zw::BindCommand(*this, kCmdViewToolbar, [this] { ShowBar(GetToolBar(), !GetToolBar()->IsShown()); },
                  [this](wxUpdateUIEvent& e) { e.Check(GetToolBar() && GetToolBar()->IsShown()); });
  zw::BindCommand(*this, kCmdViewStatusBar, [this] { ShowBar(GetStatusBar(), !GetStatusBar()->IsShown()); },
                  [this](wxUpdateUIEvent& e) { e.Check(GetStatusBar() && GetStatusBar()->IsShown()); });
}

void CMainFrame::FollowClientArea() {
  // GTK moves the client area when a bar comes or goes without telling the
  // frame's size handler: the map follows it here.
  const wxSize client = GetClientSize();
  if (splitter_ && client.x > 0 && client.y > 0 && splitter_->GetSize() != client) SendSizeEvent();
}
