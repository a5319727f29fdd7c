// The Pushpin dialog: a pushpin's label, whether it shows, the label's font
// and background, and the pushpin's symbol with its colour.
#pragma once

#include <wx/dialog.h>

#include <memory>
#include <string>

#include "platform/TextStyle.h"

class CSymbolCharCombo;
class wxCheckBox;
class wxTextCtrl;
namespace zw {
class LabelStyleControls;
}

class CPushpinDlg : public wxDialog {
 public:
  enum : int { kTemplate = 194, ID_LABEL = 158, ID_DISPLAY_LABEL = 1130, ID_SYMBOL = 1297, ID_COLOR = 3 };
  // The record keeps 24 bytes with the NUL.
  static constexpr int kMaxLabel = 23;

  explicit CPushpinDlg(wxWindow* parent);
  ~CPushpinDlg() override;

  std::string Label;  // Windows-1252
  int32_t DisplayLabel = 1;
  COLORREF SymbolColor = 0;
  int32_t SymbolChar = 120;
  ::TextStyle LabelStyle = {};  // laid out as a label style

  int DoModal();
  bool TransferDataToWindow() override;
  bool TransferDataFromWindow() override;

  wxTextCtrl* LabelEdit() const { return label_; }
  wxCheckBox* DisplayCheck() const { return display_; }
  CSymbolCharCombo* Symbols() const { return symbols_; }

 private:
  void OnSymbolColour();

  wxTextCtrl* label_ = nullptr;
  wxCheckBox* display_ = nullptr;
  CSymbolCharCombo* symbols_ = nullptr;
  std::unique_ptr<zw::LabelStyleControls> style_;
};
