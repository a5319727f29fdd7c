// "Layer Properties": edits copies of the document's layer records (line
// style and colour, display, label overlap, which code and name labels show
// and in which font, colour and background) and can make a layer the
// alignment layer. A combo box switches layers inside the dialog; OK writes
// every edited copy back and applies it.
#pragma once

#include <wx/dialog.h>

#include <cstdint>
#include <vector>

#include "document/Records.h"

class wxButton;
class wxCheckBox;
class wxChoice;
class wxListBox;
class wxRadioButton;
class CColorSampleButton;
class CFontSampleButton;
class CLayersPage;
class CLineStyleCombo;

// Control ids of template 169.
enum : int {
  IDC_LAYER_COMBO = 1042,
  IDC_LINE_STYLE = 1002,
  IDC_LINE_COLOR = 3,
  IDC_POINT_SYMBOL = 1025,
  IDC_CODE_SAMPLE = 4,
  IDC_CODE_FONT = 1124,
  IDC_CODE_ALL_ON = 1081,
  IDC_CODE_SOME_ON = 1082,
  IDC_CODE_ALL_OFF = 1083,
  IDC_CODE_BACK_NONE = 1121,
  IDC_CODE_BACK_HALO = 1122,
  IDC_CODE_BACK_BOX = 1123,
  IDC_CODE_BACK_COLOR = 1120,
  IDC_NAME_SAMPLE = 5,
  IDC_NAME_FONT = 1125,
  IDC_NAME_ALL_ON = 1084,
  IDC_NAME_SOME_ON = 1085,
  IDC_NAME_ALL_OFF = 1086,
  IDC_NAME_BACK_NONE = 1115,
  IDC_NAME_BACK_HALO = 1117,
  IDC_NAME_BACK_BOX = 1118,
  IDC_NAME_BACK_COLOR = 1119,
  IDC_DISPLAY_LAYER = 1040,
  IDC_LABEL_OVERLAP = 1039,
  IDC_MAKE_ALIGNMENT = 1041,
};

class CLayerPropertiesDlg : public wxDialog {
 public:
  // `page` moves nodes and refreshes state images on OK (may be null).
  CLayerPropertiesDlg(wxWindow* parent, CLayersPage* page);

  // Copies the document's layers, lists the open ones and shows Layer (the
  // first listed when Layer is not one of them); then runs the dialog.
  void Initialise();
  int DoModal();

  void LoadLayer();
  void StoreLayer();
  // Writes the copies back and applies them; ends the dialog with OK.
  void OnOK();

  int32_t Overlap = 0, Display = 0, MakeAlignment = 0;
  int32_t LineStyleCode = 0;
  int32_t Layer = 0;
  int32_t AlignmentLayer = -1;
  LayerRecord Copies[kLayerSlots] = {};

  // The layers listed, in combo order.
  const std::vector<int>& ListedLayers() const { return listed_; }
  // The line-style combo's codes, in item order.
  static constexpr int kLineStyleCodes[9] = {10, 20, 30, 40, 11, 12, 13, 14, 5};

 private:
  wxRect DialogRect(int x, int y, int w, int h);
  // Enables or disables a control by id.
  void EnableControl(int id, bool enable);
  void CheckRadio(int id);
  LayerRecord& Shown() { return Copies[Layer]; }
  void SetLabelBits(uint32_t mask, uint32_t value);
  void SetBackground(int style, uint32_t value);
  void ChooseBackColour(int style);
  void ChooseLabelFont(int style);
  void RepaintSamples();
  void OnLayerChosen();
  void OnLineColour();

  CLayersPage* page_;
  std::vector<int> listed_;
  wxButton* nameFont_ = nullptr;
  wxButton* codeFont_ = nullptr;
  wxButton* lineColour_ = nullptr;
  wxChoice* layers_ = nullptr;
  wxCheckBox* display_ = nullptr;
  CColorSampleButton* codeBack_ = nullptr;
  CColorSampleButton* nameBack_ = nullptr;
  wxCheckBox* makeAlignment_ = nullptr;
  wxListBox* pointSymbols_ = nullptr;
  CFontSampleButton* nameSample_ = nullptr;
  CFontSampleButton* codeSample_ = nullptr;
  CLineStyleCombo* lineStyle_ = nullptr;
  wxCheckBox* overlap_ = nullptr;
};
