// The wizard's Select Data Source page: links an outside table, shows its
// field names or one record's values, and joins one field (the geographic
// code) to one map layer, the pair shown by a line between the two lists.
#pragma once

#include <wx/dialog.h>
#include <wx/font.h>

#include "platform/gui/ImageObject.h"

class wxButton;
class wxPanel;
class wxStaticText;
class CDataLink;
class CWizardTextList;

class CWizardDataSourcePage : public wxDialog {
 public:
  enum : int {
    ID_INSTRUCTION = 1239,
    ID_FIELD_LABEL = 1024,
    ID_FIELDS = 1155,
    ID_LAYER_LABEL = 1362,
    ID_LAYERS = 1218,
    ID_NEXT_RECORD = 1292,
    ID_PREVIOUS_RECORD = 1293,
    ID_FIELD_MARKER = 1222,
    ID_LAYER_MARKER = 1223,
    ID_BROWSE = 5,
    ID_PICTURE_FRAME = 1208,
    ID_TITLE_POS = 1168,
    ID_BACK = 1192,
    ID_NEXT = 1193,
    ID_FINISH = 4,
    ID_CANCEL = 2,
  };

  CWizardDataSourcePage(wxWindow* parent, wxWindow* centreOn);

  // Opens and runs the page: 1193, 1192, 4 or 2; the page's choices are
  // stored however it closes.
  int DoModal();
  void OpenPage();
  void LeavePage();

  void Browse();
  void NextRecord();
  void PreviousRecord();

  int FieldSel = 0;
  int LayerSel = 0;
  int RecordIndex = -1;  // -1: the list shows the field names
  // The widest entry of the field list plus a margin, in pixels.
  int FieldExtent = 0;

  CWizardTextList* Fields() const { return fields_; }
  CWizardTextList* Layers() const { return layers_; }
  // The two ends of the link line as the page last drew them (dialog
  // coordinates), empty while no line is drawn.
  wxRect FieldMarker() const { return fieldMarker_; }
  wxRect LayerMarker() const { return layerMarker_; }
  // What the page paints over its controls' background: the pictures and
  // the link line from the current selections and top rows.
  void DrawPage(wxDC& dc);

 private:
  void BuildControls();
  wxPanel* MakeRecordArrow(int id, int bitmapId);
  void LayOutButtons();
  void FillLayerList();
  void ListLink();
  // Where a list's selected row stands in the page: a row scrolled out of
  // view just outside the list's edge.
  wxRect RowInPage(const CWizardTextList& list) const;
  void PlaceMarkers();
  wxRect LineBand() const;
  void CheckTopRows();
  void OnPaint(wxPaintEvent& event);

  wxWindow* centreOn_;
  wxStaticText* fieldLabel_ = nullptr;
  CWizardTextList* fields_ = nullptr;
  CWizardTextList* layers_ = nullptr;
  wxStaticText* fieldMarkerPos_ = nullptr;
  wxStaticText* layerMarkerPos_ = nullptr;
  wxWindow* pictureFrame_ = nullptr;
  wxButton* back_ = nullptr;
  wxButton* next_ = nullptr;
  wxButton* finish_ = nullptr;
  wxFont listFont_;
  int lastFieldTop_ = -1;
  int lastLayerTop_ = -1;
  wxRect fieldMarker_, layerMarker_;
  BTCImageData picture_;
};
