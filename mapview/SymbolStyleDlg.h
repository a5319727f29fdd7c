// The Symbol Style dialog: a shape's line style, width and colour, and
// whether it is hollow or filled with a colour.
#pragma once

#include <wx/dialog.h>

#include <cstdint>

#include "platform/TextStyle.h"

class CLineStyleCombo;
class wxRadioButton;
class wxStaticText;

class CSymbolStyleDlg : public wxDialog {
 public:
  enum : int {
    kTemplate = 143,
    ID_HOLLOW = 1000,
    ID_FILLED = 1001,
    ID_LINE_STYLE = 1002,
    ID_SWATCH = 1003,
    ID_FILL_LABEL = 1171,
    ID_LINE_COLOR = 3,
  };
  // The line looks offered: pen style + 10 x width.
  static constexpr int kCodes[9] = {10, 20, 30, 40, 11, 12, 13, 14, 5};

  explicit CSymbolStyleDlg(wxWindow* parent);

  int32_t Filled = 0;
  int32_t LineStyle = 0;
  int32_t LineWidth = 0;
  int32_t LineStyleCode = 0;
  COLORREF LineColor = 0;
  COLORREF FillColor = 0;

  int DoModal();
  bool TransferDataToWindow() override;
  bool TransferDataFromWindow() override;

  CLineStyleCombo* LineStyles() const { return lineStyles_; }
  wxWindow* Swatch() const { return swatch_; }
  wxStaticText* FillLabel() const { return fillLabel_; }

 private:
  void ShowFill(bool filled);
  void OnSwatchDoubleClick();
  void OnLineColour();

  wxStaticText* fillLabel_ = nullptr;
  CLineStyleCombo* lineStyles_ = nullptr;
  wxWindow* swatch_ = nullptr;
  wxRadioButton* hollow_ = nullptr;
  wxRadioButton* filled_ = nullptr;
};
