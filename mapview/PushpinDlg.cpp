/*
 * Edits a pushpin's public fields through controls laid out in dialog units. The caller fills the
 * fields first, and DoModal copies them into the controls before showing the dialog. A picked
 * symbol or colour goes into its field at once, while the label and the check box are read back
 * only by TransferDataFromWindow, which wxDialog's standard OK handling calls.
 */
#include "mapview/PushpinDlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "mapview/LabelStyleControls.h"
#include "mapview/SymbolCharCombo.h"
#include "platform/Text.h"
#include "platform/UiServices.h"
#include "platform/gui/DialogPlacement.h"
#include "platform/gui/ModalDialog.h"

CPushpinDlg::CPushpinDlg(wxWindow* parent) : wxDialog(parent, kTemplate, "Pushpin") {
  using zw::PlaceInDialogUnits;
  PlaceInDialogUnits(*this, new wxStaticText(this, wxID_ANY, "Label:"), 7, 8, 20, 8);
  label_ = new wxTextCtrl(this, ID_LABEL);
  PlaceInDialogUnits(*this, label_, 29, 7, 86, 12);
  label_->SetMaxLength(kMaxLabel);
  PlaceInDialogUnits(*this, new wxStaticBox(this, wxID_ANY, "Label Text"), 7, 23, 107, 78);
  PlaceInDialogUnits(*this, new wxStaticText(this, wxID_ANY, "Background:"), 13, 34, 50, 8);
  // The controls work on LabelStyle by pointer. style_ is declared after it and so is destroyed
  // first, while the pointer still holds.
  style_ = std::make_unique<zw::LabelStyleControls>(*this, &LabelStyle,
                                                    zw::LabelStyleControls::Places{15, 45, 11, 57, 47, 35, 81});
  display_ = new wxCheckBox(this, ID_DISPLAY_LABEL, "Display Label");
  PlaceInDialogUnits(*this, display_, 11, 106, 79, 8);
  PlaceInDialogUnits(*this, new wxStaticBox(this, wxID_ANY, "Pushpin Symbol"), 125, 22, 74, 79);
  PlaceInDialogUnits(*this, new wxStaticText(this, wxID_ANY, "Character:"), 141, 36, 41, 8);
  symbols_ = new CSymbolCharCombo(this, ID_SYMBOL);
  PlaceInDialogUnits(*this, symbols_, 140, 47, 43, 14);
  PlaceInDialogUnits(*this, new wxButton(this, ID_COLOR, "Color"), 137, 72, 50, 14);
  auto* ok = new wxButton(this, wxID_OK, "OK");
  PlaceInDialogUnits(*this, ok, 95, 108, 50, 14);
  ok->SetDefault();  // Enter in the label presses OK
  PlaceInDialogUnits(*this, new wxButton(this, wxID_CANCEL, "Cancel"), 149, 108, 50, 14);
  SetClientSize(ConvertDialogToPixels(wxSize(207, 129)));
  symbols_->AddSymbols();
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSymbolColour(); }, ID_COLOR);
  Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) {
    const int item = symbols_->GetSelection();
    // With no selection the index is -1, and the former character stays.
    if (item >= 0) SymbolChar = CSymbolCharCombo::CodeOf(static_cast<unsigned>(item));
  }, ID_SYMBOL);
}

// Defined here because the unique_ptr needs the complete LabelStyleControls, which the header only
// declares.
CPushpinDlg::~CPushpinDlg() = default;

int CPushpinDlg::DoModal() {
  TransferDataToWindow();
  zw::CentreOverMapView(*this);
  return ShowModalDialog(*this);
}

bool CPushpinDlg::TransferDataToWindow() {
  // A stored label without its NUL is cut to what the field holds.
  label_->ChangeValue(zw::FromCp1252(Label.substr(0, kMaxLabel)));
  display_->SetValue(DisplayLabel != 0);
  style_->Load();
  symbols_->Color = SymbolColor;
  // ItemOf turns the stored code into a list position; the combo box handler goes back with
  // CodeOf.
  symbols_->SetSelection(CSymbolCharCombo::ItemOf(SymbolChar));
  symbols_->Refresh();
  return true;
}

bool CPushpinDlg::TransferDataFromWindow() {
  // One Windows-1252 character is one byte, so 23 leave room for the record's NUL.
  Label = zw::ToCp1252(label_->GetValue()).substr(0, kMaxLabel);
  DisplayLabel = display_->GetValue() ? 1 : 0;
  return true;
}

void CPushpinDlg::OnSymbolColour() {
  // The chooser works on a copy, so cancelling it leaves SymbolColor alone.
  uint32_t colour = SymbolColor;
  if (!zw::Ui().ChooseColour(colour)) return;
  SymbolColor = colour;
  // The combo box keeps its own colour, which must follow the field.
  symbols_->Color = colour;
  symbols_->Refresh();
}
