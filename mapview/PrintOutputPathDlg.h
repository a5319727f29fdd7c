// The Output Path dialog: the folder a batch of map pictures goes to. OK
// creates every missing folder along the path, from the outermost in.
#pragma once

#include <wx/dialog.h>

#include <string>

class wxTextCtrl;

// The folder of the last picture written (the setting ImagePath), else the
// program folder.
std::string ImageOutputFolder();

class COutputPathDlg : public wxDialog {
 public:
  static constexpr int kTemplateId = 364;
  static constexpr int kPathEditId = 1360;
  static constexpr int kBrowseId = 3;

  explicit COutputPathDlg(wxWindow* parent);
  int DoModal();

  // The chosen folder, ending in '/', after OK.
  std::string Path;

  // OK's work: the text checked, completed and its folders made; false
  // (after a message) when the dialog must stay open.
  bool AcceptPath(const std::string& text);

 private:
  void OnBrowse();
  void OnOK();
  wxTextCtrl* edit_ = nullptr;
};

// Creates every missing folder of `path` (ending in '/'), outermost first;
// the first that cannot be made is returned in `failed`.
bool CreateFolderChain(const std::string& path, std::string* failed);
