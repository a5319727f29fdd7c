// The Auto Align Method dialog: all unassigned units or those inside a drawn
// region, and an optional distance limit.
#pragma once

#include <wx/dialog.h>

#include <string>

class wxCheckBox;
class wxGenericStaticText;
class wxRadioButton;
class wxTextCtrl;

class CAutoAlignDlg : public wxDialog {
 public:
  enum : int {
    kTemplate = 238,
    ID_ALL_UNASSIGNED = 1154,
    ID_IN_REGION = 1155,
    ID_LIMIT_ON = 1278,
    ID_LIMIT = 1279,
    ID_LIMIT_TEXT = 1280,
  };

  // Over the map view (null: centred on the screen); the label names
  // kilometres or miles.
  CAutoAlignDlg(wxWindow* view, bool kilometres);

  std::string LimitText;  // label 1280
  double Limit = 1000.0;  // edit 1279
  bool LimitOn = false;   // check box 1278
  int Mode = ID_IN_REGION;

  // The fields to the controls, and back; the way back refuses a limit that
  // is not a number of 0 or more.
  bool TransferDataToWindow() override;
  bool TransferDataFromWindow() override;

  wxRadioButton* AllButton() const { return all_; }
  wxRadioButton* RegionButton() const { return region_; }
  wxCheckBox* LimitCheck() const { return limitOn_; }
  wxTextCtrl* LimitEdit() const { return limit_; }
  wxGenericStaticText* LimitLabel() const { return label_; }

  // The limit typed, when it is a finite number of 0 or more.
  static bool ParseLimit(const std::string& text, double* value);

 private:
  void OnLabelDown(wxMouseEvent& event);
  void OnOk();

  wxRadioButton* all_ = nullptr;
  wxRadioButton* region_ = nullptr;
  wxCheckBox* limitOn_ = nullptr;
  wxTextCtrl* limit_ = nullptr;
  wxGenericStaticText* label_ = nullptr;
};
