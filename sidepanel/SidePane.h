// The side panel at the left of the main frame: a tab control (id 1007) with
// the Layers, Hierarchy and Find pages. Every subsystem reaches the pages
// through g_pSidePane, which the main frame sets when it builds the panel.
#pragma once

#include <wx/panel.h>

class wxNotebook;
class wxBookCtrlEvent;
class CLayersPage;
class CHierarchyPage;
class CFindPage;

class CSidePane : public wxPanel {
 public:
  enum { kTabLayers = 0, kTabHierarchy = 1, kTabFind = 2 };
  static constexpr int kTabControlId = 1007;
  static constexpr int kBarId = 109;

  explicit CSidePane(wxWindow* parent);
  ~CSidePane() override;

  // Select a tab without a change notification (the Destination dialog, the
  // view's first update).
  void ShowHierarchyTab() { SelectTab(kTabHierarchy); }
  void ShowLayersTab() { SelectTab(kTabLayers); }
  void SelectTab(int index);
  int SelectedTab() const;

  // Document close: empties both trees and the find list and goes back to the
  // Layers tab.
  void ClearPanes();

  wxNotebook* Tabs() const { return tabs_; }
  CLayersPage* LayersPage() const { return layers_; }
  CHierarchyPage* HierarchyPage() const { return hierarchy_; }
  CFindPage* FindPage() const { return find_; }

 private:
  void OnTabChanged(wxBookCtrlEvent& event);
  // Tells the view whether the hierarchy tree is the visible one.
  void ApplySelection();

  wxNotebook* tabs_ = nullptr;
  CLayersPage* layers_ = nullptr;
  CHierarchyPage* hierarchy_ = nullptr;
  CFindPage* find_ = nullptr;
};
