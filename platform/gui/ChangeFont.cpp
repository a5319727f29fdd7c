/*
 * Edits a font record through the caller's pointer, which must be non-null and outlive the dialog.
 * The constructor loads the pickers from the record, and a change in either one repaints the
 * sample, which reads both afresh. OK runs TransferDataFromWindow, which writes the results back;
 * Cancel skips it, so the record and colour_ stay as they were.
 */
#include "platform/gui/ChangeFont.h"

#include <wx/dcbuffer.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "platform/gui/ColourRef.h"
#include "platform/gui/DialogPlacement.h"
#include "platform/gui/FontConversion.h"

namespace {
const wxSize kSampleSize(300, 70);
}

CChangeFont::CChangeFont(LogFont* font, uint32_t /*flags*/, wxDC* /*dc*/, wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Font"), font_(font), original_(*font) {
  fontPicker_ = new wxFontPickerCtrl(this, wxID_ANY, zw::FontFromLogFont(*font), wxDefaultPosition, wxDefaultSize,
                                     wxFNTP_FONTDESC_AS_LABEL);
  colourPicker_ = new wxColourPickerCtrl(this, wxID_ANY, *wxBLACK);
  sample_ = new wxWindow(this, wxID_ANY, wxDefaultPosition, kSampleSize, wxBORDER_SUNKEN);
  // wxAutoBufferedPaintDC requires this style, and the paint handler must then clear the whole
  // area itself.
  sample_->SetBackgroundStyle(wxBG_STYLE_PAINT);
  sample_->Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(sample_);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetFont(fontPicker_->GetSelectedFont());
    dc.SetTextForeground(colourPicker_->GetColour());
    const wxString text = "AaBbYyZz";
    const wxSize extent = dc.GetTextExtent(text);
    const wxSize size = sample_->GetClientSize();
    // In a client width of 300, text 100 wide starts at x = 100; wider text starts at a negative x
    // and is cut on both sides.
    dc.DrawText(text, (size.x - extent.x) / 2, (size.y - extent.y) / 2);
  });
  auto repaint = [this](wxEvent&) { sample_->Refresh(); };
  shownFont_ = fontPicker_->GetSelectedFont();
  fontPicker_->Bind(wxEVT_FONTPICKER_CHANGED, repaint);
  colourPicker_->Bind(wxEVT_COLOURPICKER_CHANGED, repaint);

  auto* grid = new wxFlexGridSizer(2, wxSize(8, 8));
  grid->AddGrowableCol(1);
  grid->Add(new wxStaticText(this, wxID_ANY, "Font:"), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(fontPicker_, 1, wxEXPAND);
  grid->Add(new wxStaticText(this, wxID_ANY, "Color:"), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(colourPicker_, 0);
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(grid, 0, wxEXPAND | wxALL, 10);
  column->Add(new wxStaticText(this, wxID_ANY, "Sample"), 0, wxLEFT | wxRIGHT, 10);
  column->Add(sample_, 1, wxEXPAND | wxALL, 10);
  column->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 10);
  SetSizerAndFit(column);
}

void CChangeFont::SetColor(COLORREF colour) {
  colour_ = colour;
  colourPicker_->SetColour(zw::ColourOf(colour));
  // Shows the new text colour without relying on a change event from the picker.
  sample_->Refresh();
}

int CChangeFont::ShowModal() {
  zw::CentreOverMapView(*this);
  return wxDialog::ShowModal();
}

bool CChangeFont::TransferDataFromWindow() {
  // A font left as it was keeps its record byte for byte, whatever the
  // picker made of it.
  const wxFont picked = fontPicker_->GetSelectedFont();
  // original_ is the base, so fields a wxFont does not carry, such as escapement and character
  // set, survive a new pick.
  if (picked != shownFont_) *font_ = zw::LogFontFromFont(picked, original_);
  // Read back even when unchanged, which drops bits above the low 24: 0x01FF0000 returns as
  // 0x00FF0000.
  colour_ = zw::ColorRefOf(colourPicker_->GetColour());
  return true;
}
