// The controls the Text and Pushpin dialogs share: a background choice of
// None, Halo or Box with its colour sample, and the Font button, all acting
// on the dialog's own label style.
#pragma once

#include <wx/dialog.h>

#include "platform/TextStyle.h"

class CColorSampleButton;
class wxRadioButton;

namespace zw {

// A control at a place in dialog units; a radio button or check box never
// gets less than its box and text.
void PlaceInDialogUnits(wxDialog& dialog, wxWindow* control, int x, int y, int w, int h);

class LabelStyleControls {
 public:
  enum : int { ID_NONE = 1112, ID_HALO = 1113, ID_BOX = 1114, ID_SAMPLE = 1116, ID_FONT = 1048 };
  struct Places {
    int noneX, noneY, radioStep, sampleX, sampleY, fontX, fontY;
  };
  // Makes the controls in `dialog`; they edit `style` (the dialog's member).
  LabelStyleControls(wxDialog& dialog, TextStyle* style, const Places& at);
  // Checks the radio of the style's background; with DisableForNone the
  // sample is enabled for a halo or a box only.
  void Load();

  CColorSampleButton* Sample() const { return sample_; }

 private:
  void SetBackground(uint32_t bits);
  void ChooseColour();
  void ChooseFont();

  wxDialog& dialog_;
  TextStyle* style_;
  wxRadioButton* radios_[3] = {};
  CColorSampleButton* sample_ = nullptr;

 public:
  // The Text dialog greys the sample while the background is None.
  bool DisableForNone = false;
};

}  // namespace zw
