// The Export Options dialog's window: three options, Export and Cancel.
// The data-field list of its template is never filled, so the dialog is
// built without it, as the template looks once the list is hidden.
#include "datasources/ExportOptionsDlg.h"

#include <wx/button.h>
#include <wx/sizer.h>

#include "document/ZonewrightDoc.h"
#include "platform/gui/DialogPlacement.h"
#include "platform/gui/ModalDialog.h"

namespace {

constexpr int kTemplateId = 307;
constexpr int kEntireDocumentId = 1258;
constexpr int kIncludeHeaderId = 1259;
constexpr int kAlignmentLayerOnlyId = 1260;

}  // namespace

void CExportOptionsDlg::Build(wxWindow* parent) {
  Create(parent, kTemplateId, "Select Export Options");
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  auto box = [&](int id, const char* text, bool value) {
    auto* check = new wxCheckBox(this, id, text);
    check->SetValue(value);
    sizer->Add(check, 0, wxLEFT | wxRIGHT | wxTOP, 10);
    return check;
  };
  includeHeaderBox_ = box(kIncludeHeaderId, "Include a column header record", IncludeHeader);
  entireDocumentBox_ = box(kEntireDocumentId, "Export the entire document", EntireDocument);
  alignmentLayerOnlyBox_ = box(kAlignmentLayerOnlyId, "Export the alignment layer only", AlignmentLayerOnly);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  auto* exportButton = new wxButton(this, wxID_OK, "Export");
  exportButton->SetDefault();
  buttons->Add(exportButton, 0, wxRIGHT, 8);
  buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"));
  sizer->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 10);
  SetSizerAndFit(sizer);
  Bind(wxEVT_BUTTON, &CExportOptionsDlg::OnOK, this, wxID_OK);
}

int CExportOptionsDlg::Run() {
  wxWindow* over = zw::DialogCentreWindow();
  Build(over ? wxGetTopLevelParent(over) : nullptr);
  CentreDialogOver(*this, over);
  return ShowModalDialog(*this);
}

void CExportOptionsDlg::OnOK(wxCommandEvent&) {
  IncludeHeader = includeHeaderBox_->GetValue();
  EntireDocument = entireDocumentBox_->GetValue();
  AlignmentLayerOnly = alignmentLayerOnlyBox_->GetValue();
  HighestLevel = doc_.GetHighestLevel();
  if (ExportAlignment()) EndModal(wxID_OK);
}
