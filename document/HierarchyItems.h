// The items of the sales hierarchy as the editing commands see them: whether
// an item has members, and making a new one. They work on the open document
// (g_pDoc) and its view.
#pragma once

#include <string>

#include "document/Records.h"

class CZonewrightDoc;

// What AddHierarchyItem did.
enum class AddItemResult {
  Added,     // a new item exists and is current at its level
  Reserved,  // a reserved name: nothing made, the "Unassigned" items are current
  Refused,   // no room for another item: the user was told
};

// Creates an item at a level under the current item of the level above,
// displayed with its ancestors; the document is modified and its listeners
// hear ItemAdded.
AddItemResult AddHierarchyItem(int level, const std::string& name);

// The colour of a new item of a level: the palette entry after the number of
// items of that level (the new one included).
COLORREF DefaultItemColor(int level);

// Whether the name (any case) is "UNASSIGNED" or a bracketed state code.
bool IsReservedItemName(const std::string& name);

// Whether an item has members on the alignment layer (only displayed ones
// when asked); the second counts only territories that are displayed.
bool ItemHasAlignmentMembers(int item, bool onlyDisplayed);
bool ItemHasDisplayedMembers(int item, bool onlyDisplayed);

// Asks for a new colour of an item (solid colours), and on OK stores it,
// journals the item's change and marks the document modified; false when
// the user cancelled. The caller redraws.
bool ChooseItemColour(CZonewrightDoc& doc, int item);
