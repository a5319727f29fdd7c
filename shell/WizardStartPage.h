// The wizard's first page: open a document, create one or restore the
// previous session, and whether the wizard shows at start-up.
#pragma once

#include <wx/dialog.h>

#include "platform/gui/ImageObject.h"

class wxButton;
class wxCheckBox;
class wxRadioButton;
class wxStaticText;

class CWizardStartPage : public wxDialog {
 public:
  enum : int {
    ID_OPEN = 1044,
    ID_CREATE = 1045,
    ID_RESTORE = 1046,
    ID_SHOW_AT_STARTUP = 1091,
    ID_TITLE_POS = 1168,
    ID_PICTURE_FRAME = 1208,
    ID_NEXT = 1193,
    ID_FINISH = 4,
    ID_CANCEL = 2,
  };

  CWizardStartPage(wxWindow* parent, wxWindow* centreOn);

  // Opens and runs the page: the chosen radio's id, or 2 (Cancel).
  int DoModal();
  void OpenPage();

  int Choice = ID_OPEN;  // the remembered radio

  wxRadioButton* Radio(int id) const;
  wxCheckBox* ShowAtStartup() const { return showAtStartup_; }

 private:
  void EnableButtons();
  void Leave();
  void OnPaint(wxPaintEvent& event);

  wxWindow* centreOn_;
  wxRadioButton* open_ = nullptr;
  wxRadioButton* create_ = nullptr;
  wxRadioButton* restore_ = nullptr;
  wxCheckBox* showAtStartup_ = nullptr;
  wxButton* next_ = nullptr;
  wxButton* finish_ = nullptr;
  wxWindow* pictureFrame_ = nullptr;
  BTCImageData picture_;
};
