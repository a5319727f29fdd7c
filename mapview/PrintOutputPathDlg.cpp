/*
 * Asks for an output folder and lets OK through only when the whole chain of folders exists or
 * could be made. The field starts with the last picture's folder, Browse replaces its text, and OK
 * hands that text to AcceptPath, whose result decides whether the dialog closes. Path is kept in
 * Windows-1252 and converted wherever it meets a control.
 */
#include "mapview/PrintOutputPathDlg.h"

#include <wx/button.h>
#include <wx/dirdlg.h>
#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "platform/AppFolders.h"
#include "platform/Text.h"
#include "platform/UiServices.h"
#include "platform/gui/DialogPlacement.h"
#include "platform/gui/ModalDialog.h"
#include "resources/StringTable.h"

bool CreateFolderChain(const std::string& path, std::string* failed) {
  // The search starts at 1 so that a leading '/' is not taken for a folder. "/a/b/" yields "/a/",
  // then "/a/b/"; a last part without its slash would be passed over.
  for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    const std::string folder = path.substr(0, slash + 1);
    const wxString name = zw::FromCp1252(folder);
    if (wxDirExists(name)) continue;
    // The failure gets the dialog's own message, not the toolkit's log box too.
    wxLogNull quiet;
    // Besides the call's success, the folder must be there afterwards. Those made before a failing
    // one stay.
    if (!wxMkdir(name) || !wxDirExists(name)) {
      if (failed) *failed = folder;
      return false;
    }
  }
  return true;
}

COutputPathDlg::COutputPathDlg(wxWindow* parent)
    : wxDialog(parent, kTemplateId, "Output Path"), Path(ImageOutputFolder()) {
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(new wxStaticText(this, wxID_ANY, "The current output path is:"), 0, wxLEFT | wxRIGHT | wxTOP, 8);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  edit_ = new wxTextCtrl(this, kPathEditId, zw::FromCp1252(Path), wxDefaultPosition, wxSize(360, -1));
  row->Add(edit_, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
  auto* browse = new wxButton(this, kBrowseId, "Browse...");
  row->Add(browse, 0);
  sizer->Add(row, 0, wxEXPAND | wxALL, 8);
  sizer->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
  SetSizerAndFit(sizer);
  browse->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowse(); });
  // The event is not skipped, so wxDialog's own OK handling cannot close the dialog on a refused
  // path.
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
}

int COutputPathDlg::DoModal() {
  zw::CentreOverMapView(*this);
  return ShowModalDialog(*this);
}

void COutputPathDlg::OnBrowse() {
  wxDirDialog browser(this, zw::FromCp1252(zw::LoadString(331)), edit_->GetValue(),
                      wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
  if (browser.ShowModal() != wxID_OK) return;
  const std::string chosen = zw::ToCp1252(browser.GetPath());
  if (chosen.empty()) return;
  Path = zw::WithSlash(chosen);
  edit_->SetValue(zw::FromCp1252(Path));
}

bool COutputPathDlg::AcceptPath(const std::string& text) {
  // An empty text would become "/", the root of the disk: refused.
  if (text.find_first_not_of(" \t") == std::string::npos) {
    zw::Ui().MessageBox("Enter the folder in which to place the image files.", "Output Path", zw::MsgButtons::Ok,
                        zw::MsgIcon::Exclamation);
    return false;
  }
  std::string path = text;
  // back() needs a character; the blank check above guarantees one.
  if (path.back() != '/') path += '/';
  edit_->SetValue(zw::FromCp1252(path));
  std::string failed;
  if (!CreateFolderChain(path, &failed)) {
    zw::Ui().MessageBox("The folder \"" + failed + "\" cannot be created.", "Output Path", zw::MsgButtons::Ok,
                        zw::MsgIcon::Exclamation);
    return false;
  }
  // Assigned last: a refused path leaves the former Path, though the field may already show the
  // completed text.
  Path = path;
  return true;
}

void COutputPathDlg::OnOK() {
  if (AcceptPath(zw::ToCp1252(edit_->GetValue()))) EndModal(wxID_OK);
}
