// Small look-ups the view's concerns share: the document a view works on and
// whether a number names a loaded unit or an item slot.
#pragma once

#include <cstdint>

#include "document/Globals.h"
#include "document/ZonewrightDoc.h"
#include "document/ViewCore.h"

// The view's document, or the current one for a view not yet given one.
inline CZonewrightDoc* DocOf(const CViewCore& view) {
  return view.GetDocument() ? view.GetDocument() : g_pDoc;
}

inline bool ValidItem(const CZonewrightDoc& doc, int64_t item) {
  return doc.Items && item >= 0 && item <= doc.ItemCount;
}

inline bool ValidUnit(const CZonewrightDoc& doc, int64_t unit) {
  return doc.Units && unit >= 1 && unit <= doc.UnitCount;
}

// An item's ancestor (or itself) at a level or above: the shading level's
// item a unit belongs to; 0 when the chain ends first.
inline int AncestorAt(const CZonewrightDoc& doc, int item, int level) {
  for (int steps = 0; ValidItem(doc, item) && item != 0 && steps <= doc.ItemCount; ++steps) {
    if (doc.Items[item].Level >= level) return item;
    item = doc.Items[item].Parent;
  }
  return 0;
}
