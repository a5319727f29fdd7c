// Every change of a unit's item passes through here.
#include "document/ZonewrightDoc.h"
#include "mapview/ZonewrightView.h"

// Moves unit into item's member chain. Only units of alignment-candidate
// layers belong to items; others keep item 0.
void CZonewrightView::RelinkUnit(uint32_t unit, int item) {
  CZonewrightDoc* doc = GetDocument();
  if (!doc || unit == 0 || unit > static_cast<uint32_t>(doc->UnitCount)) return;
  MapUnit& u = doc->Units[unit];
  if (u.Layer < 1 || u.Layer >= kLayerSlots) return;
  if (!(doc->Layers[u.Layer].Flags & LAYER_ALIGNMENT_CANDIDATE)) return;
  if (item < 0 || item > doc->ItemCount) return;
  // A fresh unit has item 0 and no links: nothing to unlink.
  if (u.Item != 0) {
    HierarchyItem& old = doc->Items[u.Item];
    if (u.PrevMember) doc->Units[u.PrevMember].NextMember = u.NextMember;
    else old.FirstChild = u.NextMember;
    if (u.NextMember) doc->Units[u.NextMember].PrevMember = u.PrevMember;
    else old.LastChild = u.PrevMember;
  }
  HierarchyItem& target = doc->Items[item];
  u.Item = static_cast<int16_t>(item);
  u.PrevMember = target.LastChild;
  u.NextMember = 0;
  if (target.LastChild) doc->Units[target.LastChild].NextMember = unit;
  else target.FirstChild = unit;
  target.LastChild = unit;
}
