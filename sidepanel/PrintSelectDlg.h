// The Print Select dialog: what File > Print prints (the current view, the
// full map or a batch of one page per ticked item), how a batch is shaded,
// the titles, the output (printer or an image format) and the copies.
#pragma once

#include <wx/dialog.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/TextStyle.h"
#include "sidepanel/DragTreeCtrl.h"

class wxChoice;
class wxCheckBox;
class wxImageList;
class wxRadioButton;
class wxTextCtrl;
class wxButton;
class CColorSwatchButton;
class CZonewrightView;

class CPrintSelectDlg : public wxDialog, public IDragTreeOwner {
 public:
  static constexpr int kTemplateId = 313;
  enum : int {
    ID_CURRENT_VIEW = 1262,
    ID_FULL_VIEW = 1263,
    ID_BATCH = 1264,
    ID_STYLE = 1265,
    ID_TITLE = 1266,
    ID_SUBTITLE = 1267,
    ID_OUTPUT = 1268,
    ID_TREE = 1261,
    ID_LEGEND = 1319,
    ID_COPIES = 1351,
    ID_COLOUR = 3,
    ID_SETUP = 4,
  };

  explicit CPrintSelectDlg(CZonewrightView& view);
  ~CPrintSelectDlg() override;
  // The checked radio's id after OK, wxID_CANCEL after Cancel.
  int DoModal();

  COLORREF Colour = 0xFFFFFF;
  std::string TitleTemplate, SubtitleTemplate, CopiesText = "1";
  bool IncludeLegend = false;
  int Output = 0;  // 0 printer, 1 BMP, 2 PCX, 3 JPEG, 4 TIFF, 5 GIF
  int PageLevel = 3, ShadingLevel = 3;
  int Copies = 0;
  // Node and check state by item number (0 the root).
  std::vector<wxTreeItemId> TreeNodes;
  std::vector<char> Ticked;

  // The styles the document offers: their string ids, in order.
  static std::vector<int> OfferedStyles(int highestLevel);
  // A style's page and shading levels.
  static void StyleLevels(int styleId, int* pageLevel, int* shadingLevel);
  // Copies as a whole number 1..999, else 0.
  static int ParseCopies(const std::string& text);

  // The handlers, reachable as the controls reach them.
  void OnSingleMap();
  void OnBatch();
  void ApplyMapStyle();
  void OnColour();
  void OnOutputChange();
  void ToggleTick(int item);
  // OK's work; false (after a message) while the dialog must stay open.
  bool TakeValues();

  CDragTreeCtrl* Tree() const { return tree_; }
  wxChoice* StyleChoice() const { return style_; }
  wxChoice* OutputChoice() const { return output_; }
  wxTextCtrl* CopiesEdit() const { return copies_; }
  wxCheckBox* LegendCheck() const { return legend_; }
  wxRadioButton* Radio(int id) const;

  // IDragTreeOwner
  bool IsValidDropTarget(const wxTreeItemId&, const wxTreeItemId&) override { return false; }
  void OnTreeClick(const wxPoint& point) override;
  bool OnTreeNodeDoubleClick(const wxTreeItemId&, bool) override { return true; }

 private:
  void FillTree();
  void FillStyles();
  void SetTick(int item, bool on);
  bool IsBelow(int item, int ancestor) const;

  CZonewrightView& view_;
  CDragTreeCtrl* tree_ = nullptr;
  wxChoice* style_ = nullptr;
  wxChoice* output_ = nullptr;
  wxTextCtrl* copies_ = nullptr;
  wxTextCtrl* title_ = nullptr;
  wxTextCtrl* subtitle_ = nullptr;
  wxCheckBox* legend_ = nullptr;
  wxButton* setup_ = nullptr;
  CColorSwatchButton* colour_ = nullptr;
  wxRadioButton* radios_[3] = {};
  std::vector<int> styleIds_;
  std::unique_ptr<wxImageList> nodeImages_, stateImages_;
  int checkedRadio_ = ID_CURRENT_VIEW;
};
