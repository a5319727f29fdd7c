// The start-up wizard's driver: each state shows one page, and the page's
// result picks the next state, until the wizard finishes or is cancelled.
#include <wx/window.h>

#include <memory>

#include "datasources/DataLink.h"
#include "document/Globals.h"
#include "document/LevelNames.h"
#include "document/ZonewrightDoc.h"
#include "mapview/ViewGlobals.h"
#include "mapview/ZonewrightView.h"
#include "platform/Settings.h"
#include "shell/MainFrame.h"
#include "shell/SetupHierarchyPage.h"
#include "shell/WizardData.h"
#include "shell/WizardDataSourcePage.h"
#include "shell/WizardFieldsPage.h"
#include "shell/WizardMethodPage.h"
#include "shell/WizardPageSupport.h"
#include "shell/WizardStartPage.h"
#include "shell/ZonewrightApp.h"

namespace {

enum WizardState { STATE_START, STATE_METHOD, STATE_HIERARCHY, STATE_DATA_SOURCE, STATE_FIELDS, STATE_DONE };

// The pages, built once per run so that a page shown again keeps its choices.
struct WizardPages {
  explicit WizardPages(wxWindow* parent, wxWindow* view)
      : start(parent, view), method(parent, view), hierarchy(parent, view), dataSource(parent, view),
        fields(parent, view) {}
  ~WizardPages() {
    // Takes every page off the screen before the members are destroyed one by one.
    for (wxDialog* page : std::initializer_list<wxDialog*>{&start, &method, &hierarchy, &dataSource, &fields})
      page->Hide();
  }
  CWizardStartPage start;
  CWizardMethodPage method;
  CWizardHierarchyPage hierarchy;
  CWizardDataSourcePage dataSource;
  CWizardFieldsPage fields;
};

void SetLevelCounts(int32_t territories, int32_t districts, int32_t regions) {
  theApp.LevelCount[LEVEL_TERRITORY] = territories;
  theApp.LevelCount[LEVEL_DISTRICT] = districts;
  theApp.LevelCount[LEVEL_REGION] = regions;
}

// Runs after a cancel as well as after a finish, so either pointer may be null here, which delete
// accepts. Clearing them keeps later code from using freed objects.
void EndWizard() {
  theApp.WizardRunning = false;
  delete g_pAlignLinkSettings;
  delete g_pAlignLink;
  g_pAlignLinkSettings = nullptr;
  g_pAlignLink = nullptr;
}

// The new or kept document gets its content: opened, created or aligned
// from the linked table.
void FinishWizard(const CWizardFieldsPage& fields) {
  // Alignment from Data Source keeps the open document's unsaved edits.
  if (!g_DataSourceOnly && g_pDoc) g_pDoc->SetModifiedFlag(false);
  if (theApp.MainFrame) theApp.MainFrame->RedrawPanes();
  // The link the pages worked with is dropped, but its settings stay: a new link is built from
  // them once the document is in place.
  if (g_pAlignLink) g_pAlignLink->Close();
  delete g_pAlignLink;
  g_pAlignLink = nullptr;

  if (fields.UseFieldLabels) {
    // Only levels with a chosen field are renamed. With fields 2, -1 and 4, entries 3 and 5 take
    // the labels and the district name in entry 4 stays. This comes before OnFileNew, so the names
    // are set when the document is made.
    const int chosen[3] = {fields.TerritoryField, fields.DistrictField, fields.RegionField};
    for (int i = 0; i < 3; ++i)
      if (chosen[i] >= 0) g_LevelNames.Names[3 + i] = fields.Label[i];
  }
  if (g_pAlignLinkSettings) theApp.AlignmentLayer = g_pAlignLinkSettings->MapLayer;

  // In this mode the open document is kept: it is emptied only on request, and none of the
  // branches that open or create one is taken.
  if (g_DataSourceOnly) {
    if (fields.ClearExisting && g_pDoc) g_pDoc->ClearAlignment();
  } else if (g_WizardMethod == METHOD_OPEN) {
    theApp.OnFileOpen();
  } else if (g_WizardMethod == METHOD_RESTORE) {
    // The path must be in OpenPath before OnFileOpen is called; the plain open method sets none
    // here.
    theApp.OpenPath = zw::GetProfileString(theApp.Section, "PreviousSession", "");
    theApp.OnFileOpen();
  } else if (g_WizardMethod == METHOD_FROM_SCRATCH || g_WizardMethod == METHOD_FROM_TABLE) {
    // The wizard has already settled how the hierarchy starts, so the question is switched off
    // before OnFileNew.
    theApp.AskHierarchySetup = false;
    theApp.OnFileNew();
  }

  // Must follow the branches above, because the import goes into the document they opened, created
  // or kept. The link is made whenever there are settings, even if no import follows, and
  // EndWizard deletes it.
  if (const DataLinkSettings* settings = g_pAlignLinkSettings) {
    g_pAlignLink = new CDataLink;
    g_pAlignLink->FileName = settings->FileName;
    g_pAlignLink->FileTitle = settings->FileTitle;
    g_pAlignLink->Table = settings->Table;
    g_pAlignLink->Path = settings->Path;
    g_pAlignLink->SourceType = static_cast<DataSourceType>(settings->SourceType);
    // The import needs a territory field, a link field, a layer from 1 up, the table method and a
    // document. Open stands last, so the source is opened only when all the rest holds; if it
    // fails, the import is skipped. District and region fields may be negative and are passed on
    // as they are.
    if (fields.TerritoryField >= 0 && settings->LinkField >= 0 && settings->MapLayer >= 1 &&
        g_WizardMethod == METHOD_FROM_TABLE && g_pDoc && g_pAlignLink->Open()) {
      g_pAlignLink->ImportAlignment(settings->LinkField, settings->MapLayer, fields.TerritoryField,
                                    fields.DistrictField, fields.RegionField);
      g_pAlignLink->Close();
    }
  }
  if (g_pView) {
    g_pView->MapReady = 1;
    // A new document's map was not ready while the import ran, so the
    // import's own redraw was passed over: the first drawing comes now.
    if (!g_DataSourceOnly) g_pView->RequestRedraw(nullptr, true);
  }
}

}  // namespace

void CZonewrightApp::RunStartupWizard() {
  // Must be set before a page opens: the hierarchy page reads it to choose between its wizard
  // buttons and its stand-alone ones. EndWizard resets it.
  WizardRunning = true;
  g_WizardMethod = METHOD_NONE;
  WizardState state = STATE_START;
  // Starts directly at the data source page. The method is preset because that page's Next and
  // Back are decided by it, and the import in FinishWizard asks for it.
  if (g_DataSourceOnly) {
    state = STATE_DATA_SOURCE;
    g_WizardMethod = METHOD_FROM_TABLE;
  }
  wxWindow* view = g_pView;
  auto pages = std::make_unique<WizardPages>(MainFrame, view);
  g_pAlignLink = nullptr;
  g_pAlignLinkSettings = nullptr;
  const int32_t found = DefaultAlignmentLayer(ReadWizardLayers(AppDir));
  // A result of zero or less keeps the layer that was set before.
  if (found > 0) AlignmentLayer = found;

  // Finishing and cancelling both end in STATE_DONE, but only this flag leads through
  // FinishWizard. After a cancel no document is opened or created.
  bool finish = false;
  while (state != STATE_DONE) {
    switch (state) {
      case STATE_START:
        switch (pages->start.DoModal()) {
          case CWizardStartPage::ID_OPEN: g_WizardMethod = METHOD_OPEN; finish = true; break;
          case CWizardStartPage::ID_CREATE: state = STATE_METHOD; break;
          case CWizardStartPage::ID_RESTORE: g_WizardMethod = METHOD_RESTORE; finish = true; break;
          case zw::kPageCancel: state = STATE_DONE; break;
          default: break;  // the same page again
        }
        break;
      case STATE_METHOD:
        switch (pages->method.DoModal()) {
          case CWizardMethodPage::ID_FROM_SCRATCH: g_WizardMethod = METHOD_FROM_SCRATCH; state = STATE_HIERARCHY; break;
          case CWizardMethodPage::ID_FROM_TABLE: g_WizardMethod = METHOD_FROM_TABLE; state = STATE_DATA_SOURCE; break;
          case zw::kPageBack: state = STATE_START; break;
          case zw::kPageCancel: state = STATE_DONE; break;
          default: break;
        }
        break;
      case STATE_HIERARCHY: {
        CWizardHierarchyPage& page = pages->hierarchy;
        switch (page.DoModal()) {
          case CWizardHierarchyPage::ID_EMPTY: SetLevelCounts(0, 0, 0); state = STATE_DATA_SOURCE; break;
          case CWizardHierarchyPage::ID_PREDEFINE:
            SetLevelCounts(page.TerritoryCount, page.DistrictCount, page.RegionCount);
            state = STATE_DATA_SOURCE;
            break;
          // Finish on this page returns the radio id plus 4, here 1194, and ends the wizard
          // without visiting the data source page. The counts are stored first, since FinishWizard
          // creates the document.
          case CWizardHierarchyPage::ID_EMPTY + 4: SetLevelCounts(0, 0, 0); finish = true; break;
          case CWizardHierarchyPage::ID_PREDEFINE + 4:
            SetLevelCounts(page.TerritoryCount, page.DistrictCount, page.RegionCount);
            finish = true;
            break;
          case zw::kPageBack: state = STATE_METHOD; break;
          case zw::kPageCancel: state = STATE_DONE; break;
          default: break;
        }
        break;
      }
      case STATE_DATA_SOURCE:
        switch (pages->dataSource.DoModal()) {
          case zw::kPageNext:
            // A hierarchy made from scratch needs no field choices, so Next already finishes; only
            // the table method goes on to the fields page.
            if (g_WizardMethod == METHOD_FROM_SCRATCH) finish = true;
            if (g_WizardMethod == METHOD_FROM_TABLE) state = STATE_FIELDS;
            break;
          case zw::kPageBack:
            // Back returns to the page that led here: the hierarchy page for scratch, the method
            // page for a table.
            if (g_WizardMethod == METHOD_FROM_SCRATCH) state = STATE_HIERARCHY;
            if (g_WizardMethod == METHOD_FROM_TABLE) state = STATE_METHOD;
            break;
          case zw::kPageFinish: finish = true; break;
          case zw::kPageCancel: state = STATE_DONE; break;
          default: break;
        }
        break;
      case STATE_FIELDS:
        switch (pages->fields.DoModal()) {
          // This is the last page, so Next means the same as Finish.
          case zw::kPageNext:
          case zw::kPageFinish: finish = true; break;
          case zw::kPageBack: state = STATE_DATA_SOURCE; break;
          case zw::kPageCancel: state = STATE_DONE; break;
          default: break;
        }
        break;
      case STATE_DONE: break;
    }
    if (finish) {
      // Reads the choices straight from the fields page, so the pages must still exist; they are
      // destroyed only after EndWizard.
      FinishWizard(pages->fields);
      state = STATE_DONE;
    }
  }
  EndWizard();
  pages.reset();
}
