// The side panel at the left of the main frame: a tab control (id 1007) with
// the Layers, Hierarchy and Find pages. The windows above it reach the pages
// through g_pSidePane, which the main frame sets when it builds the panel;
// the panel listens to the open document to empty its pages when it closes.
#pragma once

#include <wx/panel.h>

#include "document/DocumentListener.h"

class wxNotebook;
class wxBookCtrlEvent;
class CLayersPage;
class CHierarchyPage;
class CFindPage;

class CSidePane : public wxPanel, public IDocumentListener {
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
  void DocumentClosing() override { ClearPanes(); }
  // The pane and its hierarchy tree listen to the document (null: to none).
  void ShowDocument(CZonewrightDoc* doc);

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

// The side panel of the main frame, null while there is none.
extern CSidePane* g_pSidePane;
