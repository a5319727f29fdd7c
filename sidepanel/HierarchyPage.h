// The Hierarchy tab of the side panel: the sales hierarchy as a tree. The
// document, journal replay, undo and the alignment operations keep the tree in
// step through these operations; items are addressed by their index in
// CZonewrightDoc::Items.
#pragma once

#include <wx/treebase.h>

class CHierarchyPage {
 public:
  CHierarchyPage() = default;
  virtual ~CHierarchyPage() = default;
  CHierarchyPage(const CHierarchyPage&) = delete;
  CHierarchyPage& operator=(const CHierarchyPage&) = delete;

  // Deletes every node; the items keep no node.
  void DeleteAllNodes();
  // Empties the tree and builds it again from the items.
  void RebuildTree();
  // Adds one item's node (journal replay, undo and redo, legacy files).
  void InsertTreeItem(int item);
  // Moves an item's node, with its subtree, under its current parent's node.
  void MoveTreeItem(int item);
  // Recomputes one node's icon and the item's empty flag.
  void UpdateItemIcon(int item);
  // Recomputes the check box of a node and of the root node.
  void UpdateCheckState(const wxTreeItemId& node);
  // Recomputes icons, check boxes and texts of all visible items.
  void RefreshItems();
  // Makes an item current: the document's current items and the selection.
  void SelectItem(int item);
  // Expands or collapses an item's node from its collapsed flag.
  void RestoreExpandState(int item);
};

// The page of the side panel, or null while there is no side panel. Callers
// test for null.
CHierarchyPage* HierarchyPage();
// The side panel registers its page on creation and clears it (null) when the
// page goes away.
void SetHierarchyPage(CHierarchyPage* page);
