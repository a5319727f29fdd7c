// What the map view asks of the windows around it: the side pane's tabs and
// trees, the main frame's painting and focus, the question for a new
// hierarchy. The program's wiring gives the view the frame's host; a view
// without one (a batch run, tests of the view alone) asks nothing and the
// defaults below answer.
#pragma once

class wxWindow;

class IViewHost {
 public:
  virtual ~IViewHost() = default;

  // Makes an item current in the hierarchy tree (and so in the document).
  virtual void SelectTreeItem(int item) { (void)item; }
  // Shows or hides an item with its subtree as the tree's check box does;
  // false when there is no tree to do it.
  virtual bool ToggleItemDisplay(int item) {
    (void)item;
    return false;
  }
  // Runs the hierarchy tree's Add Folder Above or Below on its current item.
  virtual void AddTreeFolder(bool above) { (void)above; }
  // The item selected in the hierarchy tree, or -1 without a tree.
  virtual int SelectedTreeItem() { return -1; }
  // The hierarchy tree's Delete on its current item.
  virtual void DeleteTreeItem() {}
  // Hierarchy Properties for the hierarchy tree's current item.
  virtual void ShowItemProperties() {}
  // The hierarchy tree's Show Unassigned: unassigned units shown or hidden.
  virtual void ShowUnassignedUnits() {}
  // Makes an item the tree's current one, the document's current items left
  // as they are, and runs Add Folder Above on it.
  virtual void AddFolderAboveItem(int item) { (void)item; }
  virtual void ShowHierarchyTab() {}
  virtual void ShowLayersTab() {}
  // Fills the Layers tab from the document's layers, shown at once when
  // `paintNow`.
  virtual void FillLayerTree(bool paintNow) { (void)paintNow; }
  virtual void ResetFindPage() {}
  // Asks for the counts of a new hierarchy into Program().LevelCount; false
  // when the user cancelled. Without a host nothing is asked.
  virtual bool AskHierarchyCounts(wxWindow* owner) {
    (void)owner;
    return true;
  }
  // Paints the shown frame before something long runs, and gives it the focus.
  virtual void PaintFrameNow() {}
  // Hides or shows the side pane (print preview takes its room).
  virtual void ShowSidePane(bool show) { (void)show; }
  virtual void FocusFrame() {}
};
