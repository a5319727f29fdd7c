// The Setup Hierarchy page: how a new document's sales hierarchy starts
// (empty, or with a number of territories, districts and regions made from
// the naming templates), plus the names of the three levels. It serves as a
// page of the start-up wizard and alone for File New, with its buttons laid
// out for each use.
#pragma once

#include <wx/dialog.h>

#include <cstdint>
#include <functional>
#include <string>

#include "platform/gui/ImageObject.h"
#include "platform/gui/ModalDialog.h"

class wxButton;
class wxRadioButton;
class wxStaticText;
class wxTextCtrl;
class wxBoxSizer;

// The largest number of items a new document can be asked for: the free
// user item slots of an empty hierarchy.
inline constexpr int32_t kFreeItemSlots = 24999;

// A count box's text read as a decimal number (empty: 0); saturates far
// above any count that can be accepted, so it never overflows.
int32_t ParseCount(const wxString& text);

class CWizardHierarchyPage : public wxDialog {
 public:
  enum : int {
    ID_EMPTY = 1190,
    ID_PREDEFINE = 1191,
    ID_TERRITORY_COUNT = 1047,
    ID_DISTRICT_COUNT = 1048,
    ID_REGION_COUNT = 1049,
    ID_TERRITORY_NAME = 1054,
    ID_DISTRICT_NAME = 1053,
    ID_REGION_NAME = 1057,
    ID_ADVANCED = 1134,
    ID_EXPLANATION = 1363,
    ID_TITLE_POS = 1168,
    ID_PICTURE_FRAME = 1233,
    ID_BACK = 1192,
    ID_NEXT = 1193,
    ID_FINISH = 4,
    ID_CANCEL = 2,
  };

  // The page is centred on centreOn (the view window) when it opens.
  explicit CWizardHierarchyPage(wxWindow* parent, wxWindow* centreOn = nullptr);

  // Opens the page and runs it; the result is the id that ended it: Choice
  // (Next, or OK when alone), Choice + 4 (Finish), 1192 (Back) or 2 (Cancel).
  int DoModal();
  // The opening steps: centring, radio, enabled boxes, button layout by
  // theApp.WizardRunning, control texts from the members.
  void OpenPage();
  // Ends the page as the button `button` (Next, Back or Finish) asks, after
  // the checks; false when a message kept the page open.
  bool LeavePage(int button);

  // The result of the page.
  int Choice = ID_EMPTY;
  int32_t TerritoryCount = 0, DistrictCount = 0, RegionCount = 0;
  // Texts of the count boxes and the level names (territory, district,
  // region), kept while the page is hidden between uses.
  wxString CountText[3] = {"0", "0", "0"};
  wxString LevelName[3];

  wxRadioButton* EmptyRadio() const { return empty_; }
  wxRadioButton* PredefineRadio() const { return predefine_; }
  // Boxes by level index 0 territory, 1 district, 2 region.
  wxTextCtrl* CountBox(int i) const { return counts_[i]; }
  wxTextCtrl* NameBox(int i) const { return names_[i]; }

 private:
  void BuildControls();
  void LayOutButtons(bool wizard);
  void ReadControls();
  void OnRadio(wxCommandEvent& event);
  void OnCountChanged(int index);
  void OnAdvanced();
  void OnPaint(wxPaintEvent& event);
  void End(int result);

  wxWindow* centreOn_ = nullptr;
  wxRadioButton* empty_ = nullptr;
  wxRadioButton* predefine_ = nullptr;
  wxTextCtrl* counts_[3] = {};
  wxTextCtrl* names_[3] = {};
  wxButton* advanced_ = nullptr;
  wxButton* back_ = nullptr;
  wxButton* next_ = nullptr;
  wxButton* finish_ = nullptr;
  wxButton* cancel_ = nullptr;
  wxStaticText* pictureFrame_ = nullptr;
  wxBoxSizer* buttonRow_ = nullptr;
  BTCImageData picture_;
  int filling_ = 0;  // >0 while the page itself writes the boxes
};
