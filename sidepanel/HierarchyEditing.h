// Editing the sales hierarchy from the Hierarchy tab: creating items.
#pragma once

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
