// The Password dialog a locked document opens with: a prompt and a masked
// entry of at most 15 characters. It only takes the text; which slot the
// text opens is the document's decision.
#pragma once

#include <wx/dialog.h>

class wxStaticText;
class wxTextCtrl;

class CPasswordDlg : public wxDialog {
 public:
  enum : int {
    ID_OK = 1,
    ID_CANCEL = 2,
    ID_MASKED_ENTRY = 1010,
    ID_PLAIN_ENTRY = 1309,
    ID_PROMPT = 1316,
  };

  explicit CPasswordDlg(wxWindow* parent);

  // The entry's text: set before the dialog is shown, read after OK.
  void SetEntry(const wxString& text) { entryText_ = text; }
  const wxString& Entry() const { return entryText_; }

  wxTextCtrl* MaskedEntry() const { return masked_; }
  wxTextCtrl* PlainEntry() const { return plain_; }
  wxStaticText* Prompt() const { return prompt_; }

  bool TransferDataToWindow() override;
  bool TransferDataFromWindow() override;

 private:
  void OnInitDialog(wxInitDialogEvent& event);
  void OnShow(wxShowEvent& event);

  wxTextCtrl* masked_ = nullptr;
  wxTextCtrl* plain_ = nullptr;  // the set-a-password entry, never shown here
  wxStaticText* prompt_ = nullptr;
  wxString entryText_;
};
