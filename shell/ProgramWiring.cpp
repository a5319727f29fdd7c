// Connecting a document and its view to the main frame and the side pane,
// and the view's host: what the view asks of the windows around it.
#include "shell/ProgramWiring.h"

#include <wx/event.h>

#include "document/ProgramContext.h"
#include "document/ZonewrightDoc.h"
#include "mapview/ViewHost.h"
#include "mapview/ZonewrightView.h"
#include "resources/CommandIds.h"
#include "shell/MainFrame.h"
#include "shell/SetupHierarchyPage.h"
#include "sidepanel/FindPage.h"
#include "sidepanel/HierarchyPage.h"
#include "sidepanel/LayersPage.h"
#include "sidepanel/SidePane.h"

namespace {

class CProgramViewHost : public IViewHost {
 public:
  void SelectTreeItem(int item) override {
    if (CHierarchyPage* page = HierarchyPage()) page->SelectItem(item);
  }
  bool ToggleItemDisplay(int item) override {
    CHierarchyPage* page = HierarchyPage();
    if (!page) return false;
    page->ToggleItemDisplay(item);
    return true;
  }
  void AddTreeFolder(bool above) override {
    CHierarchyPage* page = HierarchyPage();
    if (!page) return;
    if (above) page->OnAddFolderAbove();
    else page->OnAddFolderBelow();
  }
  void ShowHierarchyTab() override {
    if (g_pSidePane) g_pSidePane->ShowHierarchyTab();
  }
  void ShowLayersTab() override {
    if (g_pSidePane) g_pSidePane->ShowLayersTab();
  }
  void FillLayerTree(bool paintNow) override {
    if (!g_pSidePane || !g_pSidePane->LayersPage()) return;
    g_pSidePane->LayersPage()->FillLayerTree();
    if (paintNow) g_pSidePane->LayersPage()->Update();
  }
  void ResetFindPage() override {
    if (g_pSidePane && g_pSidePane->FindPage()) g_pSidePane->FindPage()->Reset();
  }
  // The Setup Hierarchy page shown alone.
  bool AskHierarchyCounts(wxWindow* owner) override {
    CWizardHierarchyPage page(owner, owner);
    const int result = page.DoModal();
    if (result == CWizardHierarchyPage::ID_CANCEL) return false;
    if (result == CWizardHierarchyPage::ID_EMPTY) {
      for (int l = LEVEL_TERRITORY; l <= LEVEL_REGION; ++l) Program().LevelCount[l] = 0;
    } else if (result == CWizardHierarchyPage::ID_PREDEFINE) {
      Program().LevelCount[LEVEL_TERRITORY] = page.TerritoryCount;
      Program().LevelCount[LEVEL_DISTRICT] = page.DistrictCount;
      Program().LevelCount[LEVEL_REGION] = page.RegionCount;
    }
    return true;
  }
  void PaintFrameNow() override {
    if (g_pMainFrame) g_pMainFrame->PaintNow();
  }
  void FocusFrame() override {
    if (g_pMainFrame) g_pMainFrame->SetFocus();
  }
};

// The file commands of a document and its view: Save on the view, Save As
// and Close on the document, each with its update rule. A handler re-checks
// its rule, since an accelerator runs it without asking the rule first.
void BindFileCommands(CZonewrightDoc* doc, CZonewrightView* view) {
  constexpr int kFileClose = 57602, kFileSave = 57603, kFileSaveAs = 57604;
  auto hasUnits = [doc] { return doc->UnitCount != 0; };
  auto canSave = [hasUnits] { return hasUnits() && !Program().DocPath.empty(); };
  view->Bind(wxEVT_MENU, [doc, canSave](wxCommandEvent&) {
    if (canSave()) doc->WriteDocumentFile(Program().DocPath);
  }, zw::WxId(kFileSave));
  view->Bind(wxEVT_UPDATE_UI, [canSave](wxUpdateUIEvent& e) { e.Enable(canSave()); }, zw::WxId(kFileSave));
  view->Bind(wxEVT_UPDATE_UI, [hasUnits](wxUpdateUIEvent& e) { e.Enable(hasUnits()); }, zw::WxId(kFileClose));
  doc->Bind(wxEVT_MENU, [doc, hasUnits](wxCommandEvent&) {
    if (hasUnits()) doc->OnFileSaveAs();
  }, zw::WxId(kFileSaveAs));
  doc->Bind(wxEVT_UPDATE_UI, [hasUnits](wxUpdateUIEvent& e) { e.Enable(hasUnits()); }, zw::WxId(kFileSaveAs));
  doc->Bind(wxEVT_MENU, [doc](wxCommandEvent&) { doc->OnFileExport(); }, zw::WxId(32792));  // always enabled
  // The close may delete the document; nothing touches it afterwards.
  doc->Bind(wxEVT_MENU, [doc, hasUnits](wxCommandEvent&) {
    if (hasUnits()) doc->OnFileClose();
  }, zw::WxId(kFileClose));
}

}  // namespace

IViewHost& ProgramViewHost() {
  static CProgramViewHost host;
  return host;
}

void WireDocument(CMainFrame* frame, CZonewrightDoc* doc, CZonewrightView* view) {
  view->SetDocument(doc);
  view->Host = &ProgramViewHost();
  BindFileCommands(doc, view);
  if (frame) {
    frame->AttachView(view);
    if (CSidePane* pane = frame->SidePane()) pane->ShowDocument(doc);
  }
}
