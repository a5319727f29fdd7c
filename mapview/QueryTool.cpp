// The Query tool's look-ups: the right button's menu over the map, the
// menu's Query command listing what lies at the click in the Query Results
// window, and the end of the queried unit's highlight once that closes.
#include <wx/dc.h>

#include "document/ViewDocument.h"
#include "document/ZonewrightDoc.h"
#include "mapview/MouseInput.h"
#include "mapview/QueryResultsWnd.h"
#include "mapview/ViewLifecycle.h"
#include "mapview/ZonewrightView.h"

namespace {
constexpr uint32_t kAccountHighlighted = 0x10;
}

void CZonewrightView::BindQueryResults() {
  QueryResults = new CQueryResultsWnd(this);
  SetTimerHandler(IDT_QUERY_HIGHLIGHT, [this] { EndQueryHighlight(); });
}

void CZonewrightView::DestroyQueryResults() {
  if (!QueryResults) return;
  QueryResults->ForgetView();
  QueryResults->Destroy();
  QueryResults = nullptr;
}

void CZonewrightView::ToolQuery(wxDC* dc, int message) {
  ToolQueryAnnotations(dc, message);
  // The right button asks about the map unless an annotation lies under the
  // pointer.
  if (message == 516 && HitKind == 0) BuildContextMenu();
}

void CZonewrightView::OnMapQuery() {
  CloseContextMenu();
  if (!QueryResults) return;
  HitTestAtPointer();
  const bool alignmentHit = AlignmentLayer >= 0 && AlignmentLayer < kLayerSlots && HitUnit[AlignmentLayer] != 0;
  if (!HitUnit[0] && !alignmentHit) return;
  QueryResults->ClickX = g_ptDevice.x;
  QueryResults->ClickY = g_ptDevice.y;
  QueryResults->FillResults();
}

void CZonewrightView::EndQueryHighlight() {
  if (!QueryResults) return;
  const int32_t id = QueryResults->CurrentUnit;
  QueryResults->CurrentUnit = 0;
  UnhighlightMapObject(id);
}

void CZonewrightView::UnhighlightMapObject(int32_t id) {
  CZonewrightDoc* doc = DocOf(*this);
  if (!doc || id <= 0) return;
  if (id >= kAccountBase) {
    const int a = id - kAccountBase;
    if (!doc->Accounts || a < 1 || a > doc->AccountCount) return;
    doc->Accounts[a].Flags &= ~kAccountHighlighted;
  } else {
    if (!doc->Units || id > doc->UnitCount) return;
    doc->Units[id].Flags &= ~UNIT_SELECTED;
  }
  InvalidateMapObject(id);
}
