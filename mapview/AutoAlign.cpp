// Alignment > Auto Align...: the Auto Align Method dialog, then at once the
// run over every unassigned unit, or the region tool whose polygon picks the
// units. The run assigns what the search found as one undo group.
#include <wx/event.h>

#include <cfloat>

#include "document/HierarchyItems.h"
#include "document/ViewDocument.h"
#include "document/ZonewrightDoc.h"
#include "mapview/AutoAlignDlg.h"
#include "mapview/AutoAlignSearch.h"
#include "mapview/CommandBinding.h"
#include "mapview/ZonewrightView.h"
#include "platform/UiServices.h"
#include "platform/gui/ModalDialog.h"
#include "resources/StatusTexts.h"

namespace {

constexpr int kCmdAutoAlign = 32840;
constexpr unsigned kAligningUnits = 202;  // "Aligning Units:"

void ClearSelectedUnits(CZonewrightDoc& doc) {
  for (int32_t u = 1; doc.Units && u <= doc.UnitCount; ++u) doc.Units[u].Flags &= ~UNIT_SELECTED;
}

}  // namespace

void CZonewrightView::BindAutoAlignCommand() {
  zw::BindCommand(*this, kCmdAutoAlign, [this] { OnAlignmentAutoAlign(); },
                  [this](wxUpdateUIEvent& e) { e.Enable(AutoAlignAllowed()); });
}

bool CZonewrightView::AutoAlignAllowed() {
  CZonewrightDoc* doc = DocOf(*this);
  if (!doc || !doc->Items || !ValidItem(*doc, 3) || !ItemHasAlignmentMembers(3, false)) return false;
  for (int i = kFirstUserItem; i <= doc->ItemCount; ++i)
    if (doc->Items[i].Level == LEVEL_TERRITORY && doc->CanUserAccessItem(i) && ItemHasAlignmentMembers(i, false))
      return true;
  return false;
}

void CZonewrightView::OnAlignmentAutoAlign() {
  AutoAlignLimit = DBL_MAX;
  wxWindow* over = GetHandle() ? this : nullptr;
  CAutoAlignDlg dialog(over, (Flags & VF_KILOMETERS) != 0);
  if (ShowModalDialog(dialog) != wxID_OK) return;
  if (dialog.LimitOn) AutoAlignLimit = dialog.Limit;
  if (dialog.Mode == zw::autoalign::kModeAll) AutoAlign(zw::autoalign::kModeAll);
  else SetTool(TOOL_AUTO_ALIGN_REGION);
}

void CZonewrightView::AutoAlign(int mode) {
  CZonewrightDoc* doc = DocOf(*this);
  if (!doc || !doc->Units || !doc->Items || !ValidItem(*doc, 3)) return;
  // Nothing is aligned while the unassigned units are hidden.
  if (!(doc->Items[3].Flags & ITEM_DISPLAYED)) {
    ClearSelectedUnits(*doc);
    return;
  }
  zw::WaitCursor wait;
  const zw::autoalign::SearchResult found =
      zw::autoalign::FindNearestTerritories(*this, mode, AutoAlignLimit, [this] { return PollForEscape(); });
  if (found.stopped) {
    ClearSelectedUnits(*doc);
    return;
  }

  // The records carry the region tool's id: they undo as "Auto Align".
  const uint32_t tool = CurrentTool;
  const int32_t level = CurrentLevel;
  ++UndoGroup;
  AutoAligning = 1;
  SetTool(TOOL_AUTO_ALIGN_REGION);
  CurrentLevel = LEVEL_TERRITORY;
  {
    CZonewrightDoc::JournalAction action(*doc);  // the journal is written once, at the end
    for (int i = 1; i <= doc->ItemCount; ++i) doc->Items[i].Flags &= ~ITEM_CHANGED;
    const bool progress = BeginProgress(kAligningUnits, found.found);
    int step = 0;
    for (int32_t u = 1; u <= doc->UnitCount; ++u) {
      doc->Units[u].Flags &= ~UNIT_SELECTED;
      const uint32_t territory = found.territory[static_cast<size_t>(u)];
      if (territory == 0) continue;
      if (progress) StepProgress(++step);
      doc->CurrentItem[LEVEL_TERRITORY] = static_cast<int32_t>(territory);
      AssignUnit(u, false);
    }
    if (progress) EndProgress();
  }
  CurrentLevel = level;
  SetTool(tool);
  AutoAligning = 0;
  RequestRedraw(nullptr, true);
}
