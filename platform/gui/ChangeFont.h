// The program's font picker. The toolkit's font chooser has no text colour,
// so this is a small dialog of our own: a font picker, a colour picker and a
// sample, over the map view. OK fills the caller's font record in place.
#pragma once

#include <wx/clrpicker.h>
#include <wx/dc.h>
#include <wx/dialog.h>
#include <wx/fontpicker.h>

#include "platform/TextStyle.h"

class CChangeFont : public wxDialog {
 public:
  // `flags` and `dc` are kept for the callers' sake: the fonts offered are
  // the system's scalable ones, drawn for the screen.
  CChangeFont(LogFont* font, uint32_t flags, wxDC* dc, wxWindow* parent);
  int ShowModal() override;

  void SetColor(COLORREF colour);
  COLORREF GetColor() const { return colour_; }

  wxFontPickerCtrl* FontPicker() const { return fontPicker_; }
  wxColourPickerCtrl* ColourPicker() const { return colourPicker_; }
  wxWindow* Sample() const { return sample_; }

  bool TransferDataFromWindow() override;

 private:
  LogFont* font_;
  LogFont original_;
  COLORREF colour_ = 0;
  wxFont shownFont_;  // what the picker made of the record
  wxFontPickerCtrl* fontPicker_ = nullptr;
  wxColourPickerCtrl* colourPicker_ = nullptr;
  wxWindow* sample_ = nullptr;
};
