// The licence agreement installed beside the program, shown read-only.
#pragma once

#include <wx/dialog.h>

#include <string>

class wxTextCtrl;

class CLicenseAgreementDlg : public wxDialog {
 public:
  enum : int { ID_TEXT = 1000 };
  // The viewer shows at most this many bytes of the file.
  static constexpr size_t kMaxBytes = 9999;

  explicit CLicenseAgreementDlg(wxWindow* parent);

  // Reads "ZwrtLicense.txt" of the program folder into the viewer.
  void OnInitDialog();
  int DoModal();

  wxTextCtrl* TextBox() const { return text_; }

 private:
  wxTextCtrl* text_ = nullptr;
};
