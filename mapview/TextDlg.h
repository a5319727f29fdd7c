// The Text dialog: a map note's text, font, colour and background.
#pragma once

#include <wx/dialog.h>

#include <memory>
#include <string>

#include "platform/TextStyle.h"

class wxTextCtrl;
namespace zw {
class LabelStyleControls;
}

class CTextDlg : public wxDialog {
 public:
  enum : int { kTemplate = 145, ID_TEXT = 1047 };
  // The document reader takes a note of at most this many bytes.
  static constexpr size_t kMaxTextBytes = 1000;

  explicit CTextDlg(wxWindow* parent);
  ~CTextDlg() override;

  // Windows-1252 bytes, lines broken by CR LF.
  std::string Text;
  ::TextStyle TextStyle = {};  // laid out as a label style

  // The fields into the controls, then the modal loop.
  int DoModal();
  bool TransferDataToWindow() override;
  bool TransferDataFromWindow() override;

  wxTextCtrl* Edit() const { return edit_; }
  // The bytes the control's text takes when stored (a line break is two).
  static size_t StoredBytes(const wxString& text);

 private:
  void OnChar(wxKeyEvent& event);
  void OnTextChanged();

  wxTextCtrl* edit_ = nullptr;
  std::unique_ptr<zw::LabelStyleControls> style_;
  wxString accepted_;  // the longest text within the bound typed so far
};
