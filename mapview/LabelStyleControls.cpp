/*
 * Gives a dialog its label background radios, colour sample and Font button, and writes each
 * choice straight into the TextStyle the dialog passed in. The constructor creates and binds the
 * controls but checks no radio, so Load must run once the style holds its values. A radio click
 * changes the background bits and goes through Load again, while the colour and font choosers only
 * repaint the sample. The handlers capture this object and the style pointer is kept, so both must
 * live as long as the dialog can send events.
 */
#include "mapview/LabelStyleControls.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>

#include <algorithm>

#include "platform/UiServices.h"
#include "platform/gui/ColorSampleButton.h"

namespace zw {

namespace {
constexpr uint32_t kBackgroundBits = 3;
}

void PlaceInDialogUnits(wxDialog& dialog, wxWindow* control, int x, int y, int w, int h) {
  wxRect r(dialog.ConvertDialogToPixels(wxPoint(x, y)), dialog.ConvertDialogToPixels(wxSize(w, h)));
  if (dynamic_cast<wxCheckBox*>(control) || dynamic_cast<wxRadioButton*>(control)) {
    const wxSize best = control->GetBestSize();
    r.width = std::max(r.width, best.x);
    r.height = std::max(r.height, best.y);
  }
  control->SetSize(r);
}

LabelStyleControls::LabelStyleControls(wxDialog& dialog, TextStyle* style, const Places& at)
    : dialog_(dialog), style_(style) {
  const char* labels[3] = {"None", "Halo", "Box"};
  const uint32_t bits[3] = {kTextPlain, kTextHalo, 3};
  for (int i = 0; i < 3; ++i) {
    radios_[i] = new wxRadioButton(&dialog, ID_NONE + i, labels[i], wxDefaultPosition, wxDefaultSize,
                                   i == 0 ? wxRB_GROUP : 0);
    PlaceInDialogUnits(dialog, radios_[i], at.noneX, at.noneY + i * at.radioStep, 35, 10);
    dialog.Bind(wxEVT_RADIOBUTTON, [this, b = bits[i]](wxCommandEvent&) { SetBackground(b); }, ID_NONE + i);
  }
  sample_ = new CColorSampleButton(&dialog, ID_SAMPLE);
  sample_->Style = style_;
  PlaceInDialogUnits(dialog, sample_, at.sampleX, at.sampleY, 51, 29);
  auto* font = new wxButton(&dialog, ID_FONT, "Font");
  PlaceInDialogUnits(dialog, font, at.fontX, at.fontY, 50, 14);
  dialog.Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ChooseColour(); }, ID_SAMPLE);
  dialog.Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ChooseFont(); }, ID_FONT);
}

void LabelStyleControls::Load() {
  const uint32_t bits = style_->Flags & kBackgroundBits;
  // The two masked bits can hold 0 to 3; both 2 and 3 check Box, though the Box radio itself
  // writes 3.
  radios_[bits == 0 ? 0 : bits == 1 ? 1 : 2]->SetValue(true);
  if (DisableForNone) sample_->Enable(bits != 0);
  sample_->Refresh();
}

void LabelStyleControls::SetBackground(uint32_t bits) {
  style_->Flags = (style_->Flags & ~kBackgroundBits) | bits;
  Load();
}

void LabelStyleControls::ChooseColour() {
  // The chooser works on a copy, so a choice that is not confirmed leaves the style as it was.
  uint32_t colour = style_->BackColour;
  if (!Ui().ChooseColour(colour)) return;
  style_->BackColour = colour;
  sample_->Refresh();
}

void LabelStyleControls::ChooseFont() {
  LogFont font = style_->Font;
  COLORREF colour = style_->TextColour;
  if (!Ui().ChooseFont(font, colour)) return;
  style_->Font = font;
  style_->TextColour = colour;
  sample_->Refresh();
}

}  // namespace zw
