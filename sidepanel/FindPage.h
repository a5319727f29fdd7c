// The Find tab of the side panel: a unit found by its code or its name while
// the user types, and the map zoomed to it on Enter or a double click.
#pragma once

#include <wx/panel.h>

#include <cstdint>
#include <string>

#include "sidepanel/ShownUnitIndex.h"

class wxRadioButton;
class wxScrollBar;
class wxScrollEvent;
class wxStaticText;
class wxTextCtrl;
class CUnitListBox;

class CFindPage : public wxPanel {
 public:
  enum : int {
    ID_CODE_RADIO = 1017,
    ID_NAME_RADIO = 1018,
    ID_SEARCH_LABEL = 3,
    ID_SEARCH_EDIT = 1013,
    ID_LIST_FRAME = 1027,
    ID_SCROLL_BAR = 1026,
  };
  // The scroll bar's range ends here; longer indexes scroll in steps.
  static constexpr int32_t kScrollLimit = 32767;

  explicit CFindPage(wxWindow* parent);
  ~CFindPage() override;

  // Back to the start state for a newly loaded document: name order, no
  // search text, the list at the first entry on a displayed layer.
  void Reset();
  // Empties the list: the document is closing.
  void ClearList();
  // Row metrics, counts and the scroll bar from the shown index; repaints.
  void UpdateList();
  // Each change of the search text.
  void OnSearchChange();
  void OnCodeRadio();
  void OnNameRadio();
  // The map view zooms to the unit of the selected entry.
  void ZoomToFoundUnit();

  CUnitListBox* List() const { return list_; }
  wxTextCtrl* SearchEdit() const { return edit_; }
  wxScrollBar* ScrollBar() const { return scrollBar_; }
  const CShownUnitIndex& Shown() const { return shown_; }

  std::string SearchText;  // Windows-1252
  int32_t ByCode = 0;
  float ScrollScale = 1.0f;

 private:
  void PlaceControls(wxSize size);
  void OnSize(wxSizeEvent& event);
  void OnScroll(wxScrollEvent& event);
  // Shows the order given, from its first entry on a displayed layer.
  void ShowOrder(bool byCode);
  // The shown index of the open document and view, in the current order.
  void AttachIndex();
  bool HasUnits() const;
  void ShowOrderChecked();

  wxStaticText* label_ = nullptr;
  CUnitListBox* list_ = nullptr;
  wxWindow* frame_ = nullptr;
  wxScrollBar* scrollBar_ = nullptr;
  wxTextCtrl* edit_ = nullptr;
  wxRadioButton* codeRadio_ = nullptr;
  wxRadioButton* nameRadio_ = nullptr;
  CShownUnitIndex shown_;
};

// The page, set when it is made.
extern CFindPage* g_pFindPage;
// The unit of the selected entry (-1: none), which the zoom goes to.
extern int32_t g_nFoundUnit;
