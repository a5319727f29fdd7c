// "Label Selection": chooses what the Labels tool switches (a hierarchy
// level or a displayed layer, its code or its name labels) and edits that
// choice's label settings on copies of the layer records and level styles,
// which the caller takes back on OK.
#pragma once

#include <wx/dialog.h>

#include <cstdint>
#include <vector>

#include "document/Records.h"

class wxCheckBox;
class wxListBox;
class CColorSampleButton;

// Control ids of template 182.
enum : int {
  IDC_LABEL_OWNERS = 1082,
  IDC_LABEL_FIELDS = 1022,
  IDC_LABEL_FONT = 1048,
  IDC_LABELS_ALL_ON = 1086,
  IDC_LABELS_SOME_ON = 1087,
  IDC_LABELS_ALL_OFF = 1088,
  IDC_LABEL_BACK_NONE = 1112,
  IDC_LABEL_BACK_HALO = 1113,
  IDC_LABEL_BACK_BOX = 1114,
  IDC_LABEL_BACK_COLOR = 1116,
  IDC_LABEL_OVERLAP_CHECK = 1039,
};

class CLabelSelectionDlg : public wxDialog {
 public:
  explicit CLabelSelectionDlg(wxWindow* parent);

  // Fills the owner list from the copies and selects Owner (else the first).
  void Initialise();
  int DoModal();

  int32_t Overlap = 0;
  int32_t Changed = 0;
  int32_t Field = 0;  // 0 code labels, 1 name labels
  int32_t Owner = 0;  // 3..5 a level, 10 + n layer n
  LayerRecord LayerCopies[kLayerSlots] = {};
  LayerRecord LevelCopies[6] = {};
  // The copy Owner names; null while no owner is listed.
  LayerRecord* Current = nullptr;

  wxListBox* Owners() const { return owners_; }
  wxListBox* Fields() const { return fields_; }

 private:
  void FillFields();
  void LoadField();
  void SetMode(uint32_t mode);
  void SetBackground(uint32_t background);
  void ChooseBackColour();
  void ChooseFont();
  void OnOverlap();
  void OnOK();
  void MarkChanged();
  void CheckRadio(int id);
  wxRect DialogRect(int x, int y, int w, int h);
  LabelStyle* CurrentStyle();

  std::vector<int32_t> ownerData_, fieldData_;
  wxListBox* owners_ = nullptr;
  wxListBox* fields_ = nullptr;
  wxCheckBox* overlap_ = nullptr;
  CColorSampleButton* sample_ = nullptr;
};
