// Hierarchy Properties: an item's name, its level's name and its colour,
// with when it was created and last changed. The caller fills the fields,
// runs the dialog and applies what it returns.
#pragma once

#include <wx/dialog.h>

#include <string>

#include "platform/TextStyle.h"

class wxTextCtrl;

class CHierarchyPropertiesDlg : public wxDialog {
 public:
  enum : int {
    ID_CHANGE_COLOR = 3,
    ID_DELETE = 4,
    ID_NAME = 1035,
    ID_LEVEL_NAME = 1038,
    ID_CREATED = 1037,
    ID_MODIFIED = 1040,
  };
  // DoModal's answer when the user chose Delete.
  static constexpr int kDeleteResult = 11023;

  explicit CHierarchyPropertiesDlg(wxWindow* parent);

  // wxID_OK when the name, the level name or the colour changed; wxID_CANCEL
  // for Cancel and for an OK that changed nothing; kDeleteResult for Delete.
  int DoModal();

  // Windows-1252, as the document keeps them.
  std::string LevelName;
  std::string Name;
  std::string LastModified;
  std::string Created;
  COLORREF Colour = 0;

 private:
  void OnInitDialog();
  void OnOK();
  void OnChangeColor();

  wxTextCtrl* name_ = nullptr;
  wxTextCtrl* levelName_ = nullptr;
  std::string openedName_;
  std::string openedLevelName_;
  COLORREF openedColour_ = 0;
};

// "%B %d, %Y" with the program's own month names, in local time.
std::string FormatItemDate(uint32_t time);
