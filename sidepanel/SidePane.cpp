/*
 * Builds the three-tab panel and keeps the view informed whether the hierarchy tab is in front.
 * User clicks arrive through OnTabChanged and calls from code through SelectTab; both end in
 * ApplySelection, which writes the flag to g_pView.
 */
#include "sidepanel/SidePane.h"

#include <wx/notebook.h>
#include <wx/sizer.h>

#include "document/Globals.h"
#include "mapview/ViewGlobals.h"
#include "mapview/ZonewrightView.h"
#include "platform/Text.h"
#include "resources/StringTable.h"
#include "sidepanel/FindPage.h"
#include "sidepanel/HierarchyPage.h"
#include "sidepanel/LayersPage.h"

CSidePane* g_pSidePane = nullptr;

CSidePane::CSidePane(wxWindow* parent) : wxPanel(parent, kBarId) {
  tabs_ = new wxNotebook(this, kTabControlId);
  // Tabs carry text only, in this order: Layers, Hierarchy, Find.
  layers_ = new CLayersPage(tabs_);
  // The order of the AddPage calls must match the kTab constants, which are used as page indexes.
  tabs_->AddPage(layers_, zw::FromCp1252(zw::LoadString(145)), true);
  hierarchy_ = new CHierarchyPage(tabs_);
  tabs_->AddPage(hierarchy_, zw::FromCp1252(zw::LoadString(144)), false);
  find_ = new CFindPage(tabs_);
  tabs_->AddPage(find_, zw::FromCp1252(zw::LoadString(160)), false);
  SetHierarchyPage(hierarchy_);

  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(tabs_, 1, wxEXPAND);
  SetSizer(sizer);

  tabs_->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &CSidePane::OnTabChanged, this);
}

CSidePane::~CSidePane() {
  // Each global is cleared only while it still points here, so another panel's registration
  // survives.
  if (::HierarchyPage() == hierarchy_) SetHierarchyPage(nullptr);
  if (g_pSidePane == this) g_pSidePane = nullptr;
}

void CSidePane::SelectTab(int index) {
  if (index < 0 || index >= static_cast<int>(tabs_->GetPageCount())) return;
  // ChangeSelection sends no page-changed event, so the view has to be told by the call below.
  tabs_->ChangeSelection(index);
  ApplySelection();
  Refresh(false);
}

int CSidePane::SelectedTab() const { return tabs_->GetSelection(); }

void CSidePane::ShowDocument(CZonewrightDoc* doc) {
  ListenTo(doc);
  hierarchy_->ListenTo(doc);
}

void CSidePane::ClearPanes() {
  layers_->DeleteAllNodes();
  hierarchy_->DeleteAllNodes();
  find_->ClearList();
  SelectTab(kTabLayers);
}

void CSidePane::OnTabChanged(wxBookCtrlEvent& event) {
  event.Skip();
  ApplySelection();
}

void CSidePane::ApplySelection() {
  int selected = tabs_->GetSelection();
  // Without a view there is nothing to tell.
  if (selected == wxNOT_FOUND || !g_pView) return;
  g_pView->HierarchyTabActive = selected == kTabHierarchy ? 1 : 0;
}
