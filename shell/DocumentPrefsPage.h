// The Document page of Preferences: options of the open map view, the level
// names, the alignment layer and the drawing order of the annotations.
#pragma once

#include <wx/panel.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gui/ImageObject.h"

class wxCheckBox;
class wxChoice;
class wxListBox;
class wxRadioButton;
class wxStaticText;
class wxTextCtrl;
class CZonewrightDoc;

class CDocumentPrefsPage : public wxPanel {
 public:
  enum : int {
    ID_MILES = 1051,
    ID_KILOMETERS = 1052,
    ID_ALIGNMENT_LAYER = 1041,
    ID_NAMING_TEMPLATE = 1134,
    ID_REGION_NAME = 1057,
    ID_DISTRICT_NAME = 1053,
    ID_TERRITORY_NAME = 1054,
    ID_PICTURE_FRAME = 1233,
    ID_DRAW_ORDER = 1180,
    ID_UP = 1290,
    ID_DOWN = 1291,
    ID_SHOW_TEXT = 1295,
    ID_SHOW_SYMBOLS = 1296,
    ID_SHOW_PUSHPINS = 1297,
    ID_SHOW_ACCOUNTS = 1298,
    ID_SHOW_POINT_POLYGONS = 1299,
    ID_LABEL_ABBREVIATIONS = 1060,
  };

  // Copies the level names and the view's flags; `doc` and `alignmentLayer`
  // give the alignment-layer list.
  CDocumentPrefsPage(wxWindow* parent, uint32_t viewFlags, const CZonewrightDoc* doc, int alignmentLayer);

  void OnInitDialog();
  // Takes the values back from the controls.
  void TakeValues();
  void OnNamingTemplate();
  void OnUp();
  void OnDown();

  // The slot of the chosen alignment layer; -1 when the list is empty.
  int ChosenAlignmentLayer() const;
  // The digits of the draw-order list, top to bottom.
  const std::vector<int>& DrawOrderDigits() const { return digits_; }
  // The slots of the alignment-layer list, in list order.
  const std::vector<int>& ListedLayers() const { return listedLayers_; }

  std::string LevelNames[6];  // 3, 4 and 5 are edited
  uint32_t Flags = 0;         // the view flags the page edits

 private:
  void OnPaint(wxPaintEvent& event);
  void MoveSelected(int by);

  const CZonewrightDoc* doc_ = nullptr;
  int alignmentLayer_ = -1;
  wxChoice* alignment_ = nullptr;
  wxListBox* drawOrder_ = nullptr;
  wxStaticText* pictureFrame_ = nullptr;
  wxTextCtrl* names_[6] = {};
  BTCImageData picture_;
  std::vector<int> listedLayers_;
  std::vector<int> digits_;
};

// The view flags the page edits, each with its check box.
struct PrefsFlagBox {
  int id;
  uint32_t flag;
};
extern const std::array<PrefsFlagBox, 6> kPrefsFlagBoxes;
