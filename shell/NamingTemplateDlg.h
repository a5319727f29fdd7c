// The Hierarchy Naming Template dialog: per level the mask whose run of '#'
// stands for the zero-padded number and the number the next item gets, the
// option that puts the numbers of the levels above in front, and a preview
// of the next name of each level. Everything it edits lives in g_LevelNames.
#pragma once

#include <wx/dialog.h>

#include <cstdint>
#include <string>

#include "platform/gui/ImageObject.h"

class wxCheckBox;
class wxStaticText;
class wxTextCtrl;

// The preview of level (3, 4 or 5) from masks and starting values indexed
// by level: the mask's text before its first '#', then (with concatenate)
// the padded starting values of the levels above, then the level's own.
std::string NamingPreview(int level, const std::string masks[6], const int32_t values[6], bool concatenate);

// A starting value as the dialog accepts it: an integer in range, spaces
// around allowed.
bool ParseStartingValue(const wxString& text, int32_t* value);

class CHierarchyNamingDlg : public wxDialog {
 public:
  enum : int {
    ID_MASK_3 = 1060,
    ID_MASK_4 = 1059,
    ID_MASK_5 = 1058,
    ID_START_3 = 1063,
    ID_START_4 = 1062,
    ID_START_5 = 1061,
    ID_PREVIEW_3 = 1236,
    ID_PREVIEW_4 = 1235,
    ID_PREVIEW_5 = 1234,
    ID_CONCATENATE = 1224,
    ID_CITY_NAMES = 1225,
    ID_EXPLANATION = 1364,
    ID_PICTURE_FRAME = 1208,
    ID_BACK = 1192,
    ID_NEXT = 1193,
    ID_FINISH = 4,
    ID_CANCEL = 2,
  };

  explicit CHierarchyNamingDlg(wxWindow* parent, wxWindow* centreOn = nullptr);

  // Opens and runs the dialog: 4 (Finish) or 2 (Cancel).
  int DoModal();
  void OpenDialog();
  // Stores masks and starting values and shows the previews again.
  void RefreshPreviews();
  // Finish: false (and a message) when a starting value is not an integer.
  bool OnFinish();

  // By level index 0 territory, 1 district, 2 region.
  wxTextCtrl* MaskBox(int i) const { return masks_[i]; }
  wxTextCtrl* StartBox(int i) const { return starts_[i]; }
  wxStaticText* PreviewText(int i) const { return previews_[i]; }
  wxCheckBox* ConcatenateBox() const { return concatenate_; }
  // The three preview names as last computed.
  std::string Preview[3];

 private:
  void BuildControls();
  void OnPaint(wxPaintEvent& event);
  void End(int result);

  wxWindow* centreOn_ = nullptr;
  wxTextCtrl* masks_[3] = {};
  wxTextCtrl* starts_[3] = {};
  wxStaticText* previews_[3] = {};
  wxCheckBox* concatenate_ = nullptr;
  wxStaticText* pictureFrame_ = nullptr;
  BTCImageData picture_;
  int filling_ = 0;
};
