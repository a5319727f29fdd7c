// Editing the sales hierarchy from the Hierarchy tab: creating items and the
// links to map-view operations the page needs but does not own.
#pragma once

#include <functional>
#include <string>

#include "document/Records.h"

// What AddHierarchyItem did.
enum class AddItemResult {
  Added,     // a new item exists and is current at its level
  Reserved,  // a reserved name: nothing made, the "Unassigned" items are current
  Refused,   // no room for another item: the user was told
};

// Creates an item at a level under the current item of the level above (see
// CHierarchyPage::AddHierarchyItem); works without a side panel too.
AddItemResult AddHierarchyItem(int level, const std::string& name);

// The colour of a new item of a level: the palette entry after the number of
// items of that level (the new one included).
COLORREF DefaultItemColor(int level);

// Whether the name (any case) is "UNASSIGNED" or a bracketed state code.
bool IsReservedItemName(const std::string& name);

// Map-view actions the page asks for. Each does nothing until the view side
// installs it; the redraw defaults to a whole-view redraw request.
struct HierarchyViewActions {
  std::function<void()> cancelTracking;
  std::function<void(int item)> zoomToItem;
  std::function<void()> zoomToFullExtent;  // recompute the full extent and redraw
  std::function<void()> restoreFullView;
  std::function<void()> redrawMap;
  // Device rectangle of an item's units on the map (empty when unknown).
  std::function<RectL(int item)> itemScreenRect;
  std::function<void()> rebuildLegend;  // when the legend window is shown
  // The colour chooser, solid colours only; false when cancelled.
  std::function<bool(COLORREF& colour)> chooseColour;
};
HierarchyViewActions& HierarchyActions();
