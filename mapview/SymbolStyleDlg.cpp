/*
 * Edits a shape's line and fill through public fields that the caller sets before DoModal.
 * TransferDataToWindow loads the controls from them, and TransferDataFromWindow brings the line's
 * style, width and colour back. The fill works differently: Filled and FillColor change as soon as
 * the user picks them, with no transfer step.
 */
#include "mapview/SymbolStyleDlg.h"

#include <wx/button.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>

#include <iterator>

#include "mapview/LabelStyleControls.h"
#include "platform/UiServices.h"
#include "platform/gui/ColourRef.h"
#include "platform/gui/DialogPlacement.h"
#include "platform/gui/LineStyleCombo.h"
#include "platform/gui/ModalDialog.h"

CSymbolStyleDlg::CSymbolStyleDlg(wxWindow* parent) : wxDialog(parent, kTemplate, "Symbol Style") {
  using zw::PlaceInDialogUnits;
  PlaceInDialogUnits(*this, new wxStaticText(this, wxID_ANY, "Line Style:"), 7, 8, 38, 8);
  lineStyles_ = new CLineStyleCombo(this, ID_LINE_STYLE);
  PlaceInDialogUnits(*this, lineStyles_, 48, 7, 104, 14);
  PlaceInDialogUnits(*this, new wxButton(this, ID_LINE_COLOR, "Line Color"), 163, 7, 50, 14);
  fillLabel_ = new wxStaticText(this, ID_FILL_LABEL, "Fill Color:");
  PlaceInDialogUnits(*this, fillLabel_, 9, 27, 36, 8);
  // A window of its own, so its double clicks are its own.
  swatch_ = new wxWindow(this, ID_SWATCH, wxDefaultPosition, wxDefaultSize, wxBORDER_SUNKEN);
  PlaceInDialogUnits(*this, swatch_, 48, 26, 104, 11);
  // The group starts here, so Hollow and Filled exclude each other.
  hollow_ = new wxRadioButton(this, ID_HOLLOW, "Hollow", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
  PlaceInDialogUnits(*this, hollow_, 170, 28, 40, 10);
  filled_ = new wxRadioButton(this, ID_FILLED, "Filled");
  PlaceInDialogUnits(*this, filled_, 170, 40, 40, 10);
  auto* ok = new wxButton(this, wxID_OK, "OK");
  PlaceInDialogUnits(*this, ok, 46, 44, 50, 14);
  ok->SetDefault();
  PlaceInDialogUnits(*this, new wxButton(this, wxID_CANCEL, "Cancel"), 104, 44, 50, 14);
  SetClientSize(ConvertDialogToPixels(wxSize(220, 65)));
  // Appended in the order of kCodes, so a list position is also an index into that array in both
  // transfers.
  for (int code : kCodes) lineStyles_->AppendStyle(code);

  Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { ShowFill(true); }, ID_FILLED);
  Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { ShowFill(false); }, ID_HOLLOW);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnLineColour(); }, ID_LINE_COLOR);
  swatch_->Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent&) { OnSwatchDoubleClick(); });
}

int CSymbolStyleDlg::DoModal() {
  TransferDataToWindow();
  zw::CentreOverMapView(*this);
  return ShowModalDialog(*this);
}

bool CSymbolStyleDlg::TransferDataToWindow() {
  lineStyles_->Color = LineColor;
  // Style 2 with width 1 gives 12, which sits at index 5 of kCodes.
  LineStyleCode = LineStyle + 10 * LineWidth;
  // A look that is not offered selects nothing.
  int selected = wxNOT_FOUND;
  for (size_t i = 0; i < std::size(kCodes); ++i)
    if (kCodes[i] == LineStyleCode) selected = static_cast<int>(i);
  lineStyles_->SetSelection(selected);
  swatch_->SetBackgroundColour(zw::ColourOf(FillColor));
  (Filled ? filled_ : hollow_)->SetValue(true);
  ShowFill(Filled != 0);
  return true;
}

bool CSymbolStyleDlg::TransferDataFromWindow() {
  const int item = lineStyles_->GetSelection();
  // Without a choice the caller's style and width stay.
  if (item >= 0 && static_cast<size_t>(item) < std::size(kCodes)) {
    LineStyleCode = kCodes[item];
    // The reverse of the packing: 12 gives style 2 and width 1, and 5 gives style 5 and width 0.
    LineStyle = LineStyleCode % 10;
    LineWidth = LineStyleCode / 10;
  }
  LineColor = lineStyles_->Color;
  return true;
}

// The fill's label and swatch are in sight just while the shape is filled. Hiding them leaves
// FillColor as it was, so choosing Filled again brings the same colour back.
void CSymbolStyleDlg::ShowFill(bool filled) {
  Filled = filled ? 1 : 0;
  fillLabel_->Show(filled);
  swatch_->Show(filled);
}

void CSymbolStyleDlg::OnSwatchDoubleClick() {
  uint32_t colour = FillColor;
  // The chooser works on a copy, so a cancelled choice leaves the field and the swatch alone.
  if (!zw::Ui().ChooseColour(colour)) return;
  FillColor = colour;
  swatch_->SetBackgroundColour(zw::ColourOf(FillColor));
  swatch_->Refresh();
}

void CSymbolStyleDlg::OnLineColour() {
  uint32_t colour = lineStyles_->Color;
  if (!zw::Ui().ChooseColour(colour)) return;
  // The new colour is held by the list, which draws its samples in it; LineColor receives it in
  // TransferDataFromWindow.
  lineStyles_->Color = colour;
  lineStyles_->Refresh();
}
