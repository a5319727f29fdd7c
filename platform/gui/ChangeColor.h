// The program's colour picker: the toolkit's colour dialog, solid colours
// only, opened over the map view.
#pragma once

#include <wx/colordlg.h>

#include "platform/TextStyle.h"

class CChangeColor : public wxColourDialog {
 public:
  // `flags` are kept for the callers' sake; every caller asks for solid
  // colours, the only kind this dialog gives.
  CChangeColor(COLORREF initial, uint32_t flags, wxWindow* parent);
  int ShowModal() override;
  // The colour chosen (the initial one until OK).
  COLORREF GetColor();
};
