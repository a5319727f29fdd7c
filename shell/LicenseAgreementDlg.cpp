/*
 * Shows the start of the licence file in a read-only box; the constructor leaves the box empty,
 * and DoModal has OnInitDialog load the text before the dialog appears.
 */
#include "shell/LicenseAgreementDlg.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "platform/Text.h"
#include "platform/TextFileHead.h"
#include "platform/gui/DialogPlacement.h"
#include "platform/gui/ModalDialog.h"
#include "resources/StringTable.h"
#include "shell/ZonewrightApp.h"

namespace {

constexpr const char* kLicenseFile = "ZwrtLicense.txt";
constexpr unsigned kCaption = 313;  // "%s License Agreement..." with the product

}  // namespace

CLicenseAgreementDlg::CLicenseAgreementDlg(wxWindow* parent) : wxDialog(parent, 179, wxString()) {
  std::string caption = zw::LoadString(kCaption);
  // Drops a trailing "..." from the caption, so "License Agreement..." becomes "License
  // Agreement". The length test comes first so that the start position cannot wrap below zero.
  if (caption.size() > 3 && caption.compare(caption.size() - 3, 3, "...") == 0) caption.resize(caption.size() - 3);
  SetTitle(zw::FromCp1252(caption));
  auto* column = new wxBoxSizer(wxVERTICAL);
  text_ = new wxTextCtrl(this, ID_TEXT, wxString(), wxDefaultPosition, wxSize(FromDIP(520), FromDIP(360)),
                         wxTE_MULTILINE | wxTE_READONLY);
  column->Add(text_, 1, wxEXPAND | wxALL, 8);
  auto* ok = new wxButton(this, wxID_OK, "OK");
  ok->SetDefault();
  column->Add(ok, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, 8);
  SetSizer(column);
}

void CLicenseAgreementDlg::OnInitDialog() {
  // The folder and file name are joined without a separator, so AppDir must end with one.
  // ChangeValue works although the box is read-only to the user.
  text_->ChangeValue(zw::FromCp1252(zw::ReadTextFileHead(theApp.AppDir + kLicenseFile, kMaxBytes)));
  GetSizer()->SetSizeHints(this);
  zw::CentreOverMapView(*this);
}

int CLicenseAgreementDlg::DoModal() {
  OnInitDialog();
  return ShowModalDialog(*this);
}
