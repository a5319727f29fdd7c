// The view's side of the Alignment Legend: the toolbar command that shows
// it, the refill after every immediate redraw, its end with the view.
#include "document/ViewDocument.h"
#include "mapview/LegendWnd.h"
#include "mapview/ZonewrightView.h"

void CZonewrightView::OnViewAlignmentLegend() {
  const CZonewrightDoc* doc = DocOf(*this);
  if (!doc || doc->UnitCount == 0) return;
  if ((Flags & VF_ALIGNMENT_LEGEND) && LegendWnd && LegendWnd->IsShown()) return;
  Flags |= VF_ALIGNMENT_LEGEND;
  if (!LegendWnd) LegendWnd = new CLegendWnd(this);
  LegendWnd->Rebuild();
}

void CZonewrightView::RebuildShownLegend() {
  if (LegendWnd && LegendWnd->Ready) LegendWnd->Rebuild();
}

void CZonewrightView::DestroyLegend() {
  if (!LegendWnd) return;
  LegendWnd->ForgetView();
  LegendWnd->Destroy();
  LegendWnd = nullptr;
}
