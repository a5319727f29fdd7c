// The wizard's Select Alignment Fields page: which columns of the linked
// table hold the territory, district and region names.
#pragma once

#include <wx/dialog.h>

#include "platform/gui/ImageObject.h"

class wxCheckBox;
class wxChoice;

class CWizardFieldsPage : public wxDialog {
 public:
  enum : int {
    ID_TERRITORY_LABEL = 1237,
    ID_TERRITORY_FIELD = 1105,
    ID_DISTRICT_LABEL = 1236,
    ID_DISTRICT_FIELD = 1104,
    ID_REGION_LABEL = 1235,
    ID_REGION_FIELD = 1103,
    ID_USE_FIELD_LABELS = 1238,
    ID_CLEAR_EXISTING = 1239,
    ID_PICTURE_FRAME = 1230,
    ID_TITLE_POS = 1168,
    ID_BACK = 1192,
    ID_NEXT = 1193,
    ID_FINISH = 4,
    ID_CANCEL = 2,
  };

  CWizardFieldsPage(wxWindow* parent, wxWindow* centreOn);

  // Opens and runs the page: 4 (Finish), 1192 (Back) or 2 (Cancel).
  int DoModal();
  void OpenPage();

  // Column indexes, -1 for "-- NONE --".
  int TerritoryField = -1, DistrictField = -1, RegionField = -1;
  bool UseFieldLabels = false;
  bool ClearExisting = false;
  // The level names the fields give (territory, district, region).
  std::string Label[3];

  // Lists by level index 0 territory, 1 district, 2 region.
  wxChoice* FieldList(int level) const { return lists_[level]; }
  wxCheckBox* UseFieldLabelsBox() const { return useLabels_; }
  wxCheckBox* ClearExistingBox() const { return clearExisting_; }

 private:
  void OnListChanged(int level);
  void Leave(int result);
  void OnPaint(wxPaintEvent& event);

  wxWindow* centreOn_;
  wxChoice* lists_[3] = {};
  wxWindow* labels_[3] = {};
  wxCheckBox* useLabels_ = nullptr;
  wxCheckBox* clearExisting_ = nullptr;
  wxWindow* pictureFrame_ = nullptr;
  BTCImageData picture_;
};
