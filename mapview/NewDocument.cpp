// A new document: the map is prepared as for an opened file, then the
// requested regions, districts and territories are created depth first and
// named from the level templates.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "document/Globals.h"
#include "document/ZonewrightDoc.h"
#include "mapview/ViewTypes.h"
#include "mapview/ZonewrightView.h"
#include "resources/StringTable.h"
#include "shell/SetupHierarchyPage.h"
#include "resources/StatusTexts.h"
#include "document/ProgramContext.h"
#include "sidepanel/FindPage.h"
#include "sidepanel/HierarchyEditing.h"
#include "sidepanel/HierarchyPage.h"
#include "sidepanel/LayersPage.h"
#include "sidepanel/SidePane.h"

namespace {

constexpr uint32_t kToolQuery = 32773;
constexpr unsigned kCreatingHierarchy = 321;
constexpr unsigned kUntitled = 165;

// Asks for the counts with the Setup Hierarchy page shown alone; false when
// the user cancelled.
bool AskForCounts(CZonewrightView& view) {
  wxWindow* owner = view.GetHandle() ? static_cast<wxWindow*>(&view) : nullptr;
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

}  // namespace

void CZonewrightView::SetUpNewDocument() {
  CZonewrightDoc* doc = GetDocument();
  if (!doc) return;
  if (Program().AskHierarchySetup && !AskForCounts(*this)) return;

  AlignmentLayer = Program().AlignmentLayer;
  if (!InitMapDocument()) return;

  if (CHierarchyPage* page = HierarchyPage()) page->RebuildTree();
  if (g_pSidePane) {
    g_pSidePane->LayersPage()->FillLayerTree();
    g_pSidePane->FindPage()->Reset();
  }

  int32_t count[7] = {};
  int32_t pending[7] = {};
  int64_t requested = 0;
  int top = 0;
  for (int l = LEVEL_TERRITORY; l <= LEVEL_REGION; ++l) {
    count[l] = std::max<int32_t>(Program().LevelCount[l], 0);
    requested += count[l];
    if (count[l] > 0) top = l;
  }
  if (top) pending[top] = count[top];

  const bool progress = BeginProgress(kCreatingHierarchy, static_cast<int>(std::min<int64_t>(requested, INT_MAX)));
  int step = 0;
  for (int l = LEVEL_TERRITORY; l <= LEVEL_REGION;) {
    if (pending[l] == 0) {
      ++l;
      continue;
    }
    // Each parent takes the children still to be made divided by the
    // parents still to be made, so the last one takes the remainder.
    if (l > LEVEL_TERRITORY) pending[l - 1] = count[l - 1] / count[l];
    --count[l];
    --pending[l];
    StepProgress(++step);
    const AddItemResult added = AddHierarchyItem(l, doc->MakeTemplateItemName(l));
    // The user has been told once; the rest would only be refused as well.
    if (added == AddItemResult::Refused) break;
    if (added == AddItemResult::Added) doc->CurrentItem[l] = doc->ItemCount;
    l = LEVEL_TERRITORY;
  }
  if (progress) EndProgress();

  doc->Title = zw::LoadString(kUntitled);
  // A hierarchy made from the counts is the user's work; an empty new
  // document is not, and closing it asks nothing.
  doc->SetModifiedFlag(step > 0);
  SetTool(kToolQuery);
  if (Flags & VF_EQUAL_AREA) ZoomToFullExtent(true);
  if (!Program().WizardRunning) {
    MapReady = 1;
    RequestRedraw(static_cast<const RectL*>(nullptr), true);
  }
}
