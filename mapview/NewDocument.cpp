// A new document: the map is prepared as for an opened file, then the
// requested regions, districts and territories are created depth first and
// named from the level templates.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "document/Globals.h"
#include "document/ZonewrightDoc.h"
#include "document/ViewTypes.h"
#include "mapview/ZonewrightView.h"
#include "resources/StringTable.h"
#include "resources/StatusTexts.h"
#include "document/ProgramContext.h"
#include "document/HierarchyItems.h"

namespace {

constexpr uint32_t kToolQuery = 32773;
constexpr unsigned kCreatingHierarchy = 321;
constexpr unsigned kUntitled = 165;

}  // namespace

void CZonewrightView::SetUpNewDocument() {
  CZonewrightDoc* doc = GetDocument();
  if (!doc) return;
  if (Program().AskHierarchySetup && !Around().AskHierarchyCounts(GetHandle() ? this : nullptr)) return;

  AlignmentLayer = Program().AlignmentLayer;
  if (!InitMapDocument()) return;

  doc->Notify(&IDocumentListener::TreeRebuilt);
  Around().FillLayerTree(false);
  Around().ResetFindPage();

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
