// Connecting a document and its view to the main frame and the side pane,
// and the view's host: what the view asks of the windows around it.
#include "shell/ProgramWiring.h"

#include <wx/event.h>

#include "document/ProgramContext.h"
#include "document/ZonewrightDoc.h"
#include "mapview/CommandBinding.h"
#include "mapview/ViewHost.h"
#include "mapview/ZonewrightView.h"
#include "resources/CommandIds.h"
#include "shell/MainFrame.h"
#include "shell/PreferencesCommands.h"
#include "shell/SetupHierarchyPage.h"
#include "sidepanel/FindPage.h"
#include "sidepanel/HierarchyPage.h"
#include "sidepanel/LayersPage.h"
#include "sidepanel/PrintCommands.h"
#include "sidepanel/SidePane.h"

namespace {

constexpr int kCmdFileClose = 57602, kCmdFileSaveAs = 57604, kCmdFileExport = 32792,
              kCmdAlignmentFromDataSource = 32820;

// Holds no state of its own: the pane, the page and the frame are looked up again at each call.
// One host can therefore outlive the windows it reaches, and a request that finds its window gone
// does nothing, or answers false or -1.
class CProgramViewHost : public IViewHost {
 public:
  void SelectTreeItem(int item) override {
    if (CHierarchyPage* page = HierarchyPage()) page->SelectItem(item);
  }
  bool ToggleItemDisplay(int item) override {
    CHierarchyPage* page = HierarchyPage();
    // False tells the caller that there was no tree to take the toggle.
    if (!page) return false;
    page->ToggleItemDisplay(item);
    return true;
  }
  void AddTreeFolder(bool above) override {
    CHierarchyPage* page = HierarchyPage();
    if (!page) return;
    // The new item is named in place: its tab must be in front.
    ShowHierarchyTab();
    if (above) page->OnAddFolderAbove();
    else page->OnAddFolderBelow();
  }
  int SelectedTreeItem() override {
    CHierarchyPage* page = HierarchyPage();
    return page ? page->CurItem : -1;
  }
  void DeleteTreeItem() override {
    if (CHierarchyPage* page = HierarchyPage()) page->OnDeleteItem();
  }
  void ShowItemProperties() override {
    if (CHierarchyPage* page = HierarchyPage()) page->OnItemProperties();
  }
  void ShowUnassignedUnits() override {
    if (CHierarchyPage* page = HierarchyPage()) page->OnShowUnassigned();
  }
  void AddFolderAboveItem(int item) override {
    CHierarchyPage* page = HierarchyPage();
    if (!page) return;
    // The page's command takes no argument and works without being told the item, so the item is
    // made current before the call.
    page->CurItem = item;
    page->OnAddFolderAbove();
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
    // Update paints what is already invalid at once instead of waiting for the event loop.
    if (paintNow) g_pSidePane->LayersPage()->Update();
  }
  void ResetFindPage() override {
    if (g_pSidePane && g_pSidePane->FindPage()) g_pSidePane->FindPage()->Reset();
  }
  // The Setup Hierarchy page shown alone.
  bool AskHierarchyCounts(wxWindow* owner) override {
    CWizardHierarchyPage page(owner, owner);
    const int result = page.DoModal();
    // Cancel leaves the program's counts as they were. Otherwise the page, used alone, ends with
    // the id of the chosen radio button, since its OK is the Next button.
    if (result == CWizardHierarchyPage::ID_CANCEL) return false;
    if (result == CWizardHierarchyPage::ID_EMPTY) {
      // All three levels are cleared, so counts left by an earlier use don't reach an empty
      // document.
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
  void ShowSidePane(bool show) override {
    // Nothing is laid out again when the pane is already in the wanted state.
    if (!g_pSidePane || g_pSidePane->IsShown() == show) return;
    g_pSidePane->Show(show);
    // The frame has to divide its area again once the pane appears or goes.
    if (g_pMainFrame) g_pMainFrame->RecalcSidePaneLayout();
  }
};

// The document's own commands of the File menu.
void BindDocumentCommands(CZonewrightDoc* doc) {
  // The handlers keep a bare pointer to the document, so none of them may run once it is deleted.
  zw::BindCommand(*doc, kCmdFileSaveAs, [doc] { doc->OnFileSaveAs(); });
  zw::BindCommand(*doc, kCmdFileExport, [doc] { doc->OnFileExport(); });
  // The close may delete the document; nothing touches it afterwards.
  zw::BindCommand(*doc, kCmdFileClose, [doc] { doc->OnFileClose(); });
  zw::BindCommand(*doc, kCmdAlignmentFromDataSource, [doc] { doc->OnAlignmentFromDataSource(); });
}

}  // namespace

IViewHost& ProgramViewHost() {
  // Built at the first call and kept until the program ends, so the address that WireDocument
  // stores in each view stays valid.
  static CProgramViewHost host;
  return host;
}

void WireDocument(CMainFrame* frame, CZonewrightDoc* doc, CZonewrightView* view) {
  // The view has its document and host before the commands are bound and before the frame takes
  // it, so whatever AttachView sets off meets a connected view.
  view->SetDocument(doc);
  view->Host = &ProgramViewHost();
  BindDocumentCommands(doc);
  BindLayersMenu(*view);
  BindPrintCommands(*view);
  BindPreferencesCommands(*view, *doc);
  // Without a frame the document, view and commands are still connected; only the showing is left
  // out.
  if (frame) {
    frame->AttachView(view);
    if (CSidePane* pane = frame->SidePane()) pane->ShowDocument(doc);
  }
}
