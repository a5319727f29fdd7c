/*
 * Builds the password dialog and moves its text between a string member and the masked entry. The
 * constructor lays out the controls; the init event then sets limits and prompt, fits and centres
 * the dialog, and lets wx's default handler load the text. OK copies the text back, while Cancel
 * leaves the member as it was.
 */
#include "platform/gui/PasswordDlg.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "platform/MasterPassword.h"
#include "platform/Text.h"
#include "platform/gui/DialogPlacement.h"
#include "resources/StringTable.h"

namespace {
constexpr unsigned kEnterUserPassword = 296;
}

CPasswordDlg::CPasswordDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Password", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE) {
  prompt_ = new wxStaticText(this, ID_PROMPT, "Enter your password:");
  const wxSize entrySize(ConvertDialogToPixels(wxSize(117, 12)).x, -1);
  masked_ = new wxTextCtrl(this, ID_MASKED_ENTRY, wxString(), wxDefaultPosition, entrySize, wxTE_PASSWORD);
  plain_ = new wxTextCtrl(this, ID_PLAIN_ENTRY, wxString(), wxDefaultPosition, entrySize);
  plain_->Hide();
  auto* ok = new wxButton(this, ID_OK, "OK");
  auto* cancel = new wxButton(this, ID_CANCEL, "Cancel");
  ok->SetDefault();
  // The buttons use their own ids, so wx must be told which one transfers the data and accepts,
  // and which one Escape stands for.
  SetAffirmativeId(ID_OK);
  SetEscapeId(ID_CANCEL);

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->AddStretchSpacer();
  buttons->Add(ok);
  buttons->Add(cancel, 0, wxLEFT, 8);
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(prompt_, 0, wxLEFT | wxRIGHT | wxTOP, 10);
  top->Add(masked_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);
  top->Add(plain_, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
  top->Add(buttons, 0, wxEXPAND | wxALL, 10);
  SetSizerAndFit(top);

  Bind(wxEVT_INIT_DIALOG, &CPasswordDlg::OnInitDialog, this);
  Bind(wxEVT_SHOW, &CPasswordDlg::OnShow, this);
}

void CPasswordDlg::OnInitDialog(wxInitDialogEvent& event) {
  masked_->SetMaxLength(zw::kPasswordMaxLength);
  plain_->SetMaxLength(zw::kPasswordMaxLength);
  prompt_->SetLabel(zw::FromCp1252(zw::LoadString(kEnterUserPassword)));
  // The new prompt may change the size needed, and centring depends on the final size.
  GetSizer()->Fit(this);
  zw::CentreOverMapView(*this);
  event.Skip();  // the data goes into the controls
}

void CPasswordDlg::OnShow(wxShowEvent& event) {
  if (event.IsShown()) {
    masked_->SetFocus();
    masked_->SetInsertionPointEnd();
  }
  event.Skip();
}

bool CPasswordDlg::TransferDataToWindow() {
  // The control's length limit governs typing only, so text set by code is cut here; ChangeValue
  // sends no text event.
  masked_->ChangeValue(entryText_.Left(zw::kPasswordMaxLength));
  return true;
}

bool CPasswordDlg::TransferDataFromWindow() {
  entryText_ = masked_->GetValue().Left(zw::kPasswordMaxLength);
  return true;
}
