// The wizard's creation-method page: a new document from scratch or from
// existing territory definitions; a click on either picture chooses it.
#pragma once

#include <wx/dialog.h>

#include "platform/gui/ImageObject.h"

class wxPanel;
class wxRadioButton;

class CWizardMethodPage : public wxDialog {
 public:
  enum : int {
    ID_FROM_SCRATCH = 1188,
    ID_FROM_TABLE = 1189,
    ID_EXPLANATION = 1361,
    ID_TITLE_POS = 1168,
    ID_SCRATCH_FRAME = 1241,
    ID_TABLE_FRAME = 1242,
    ID_BACK = 1192,
    ID_NEXT = 1193,
    ID_CANCEL = 2,
  };

  CWizardMethodPage(wxWindow* parent, wxWindow* centreOn);

  // Opens and runs the page: 1188, 1189, 1192 (Back) or 2 (Cancel).
  int DoModal();
  void OpenPage();

  int Choice = ID_FROM_SCRATCH;  // the remembered radio

  wxRadioButton* Radio(int id) const { return id == ID_FROM_TABLE ? fromTable_ : fromScratch_; }
  wxPanel* Frame(int id) const { return id == ID_TABLE_FRAME ? tableFrame_ : scratchFrame_; }

 private:
  wxPanel* MakeFrame(int id, const BTCImageData& picture);
  void Leave(bool back);
  void OnPaint(wxPaintEvent& event);

  wxWindow* centreOn_;
  wxRadioButton* fromScratch_ = nullptr;
  wxRadioButton* fromTable_ = nullptr;
  wxPanel* scratchFrame_ = nullptr;
  wxPanel* tableFrame_ = nullptr;
  BTCImageData scratchPicture_;
  BTCImageData tablePicture_;
};
