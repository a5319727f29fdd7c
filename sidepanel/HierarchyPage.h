// The Hierarchy tab of the side panel: the sales hierarchy as a tree. The
// page listens to the open document, whose journal replay, undo and
// alignment operations keep the tree in step through the listener's events;
// items are addressed by their index in CZonewrightDoc::Items.
#pragma once

#include <wx/panel.h>
#include <wx/treebase.h>

#include <memory>
#include <string>
#include <vector>

#include "document/DocumentListener.h"
#include "document/HierarchyItems.h"
#include "sidepanel/DragTreeCtrl.h"

class wxButton;
class wxImageList;
class wxMenu;

// Control and command ids of the page.
enum : int {
  ID_HIERARCHY_TREE = 1017,
  ID_ALL_ON = 1086,
  ID_ALL_OFF = 1088,
  ID_ZOOM_IN_ITEM = 32771,
  ID_CHANGE_COLOR = 11019,
  ID_DELETE_ITEM = 11023,
  ID_RENAME_ITEM = 11024,
  ID_DISPLAY_ONLY_ITEM = 11025,
  ID_SHOW_UNASSIGNED = 11027,
  ID_ADD_FOLDER_BELOW = 11051,
  ID_ADD_FOLDER_ABOVE = 11052,
  ID_ITEM_PROPERTIES = 32826,
};

// State images of the check boxes.
enum : int { CHECK_NONE = 0, CHECK_OFF = 1, CHECK_ON = 2, CHECK_PARTLY = 3, CHECK_RED = 4 };

class CHierarchyPage : public wxPanel, public IDragTreeOwner, public IDocumentListener {
 public:
  explicit CHierarchyPage(wxWindow* parent);
  ~CHierarchyPage() override;
  CHierarchyPage(const CHierarchyPage&) = delete;
  CHierarchyPage& operator=(const CHierarchyPage&) = delete;

  // --- tree display ------------------------------------------------------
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
  // A new item's node under its parent's, shown and selected.
  void ShowAddedItem(int item);
  // A node's text after its item's name changed; its siblings sorted again.
  void ShowItemName(int item);
  // The node of a deleted item goes away; the next sibling, else the
  // previous one, else the parent becomes the current node.
  void RemoveItemNode(int item);

  // --- IDocumentListener -----------------------------------------------------
  void ItemInserted(int item) override { InsertTreeItem(item); }
  void ItemAdded(int item) override { ShowAddedItem(item); }
  void ItemMoved(int item) override { MoveTreeItem(item); }
  void ItemIconChanged(int item) override { UpdateItemIcon(item); }
  void ItemRenamed(int item) override { ShowItemName(item); }
  void ItemDeleted(int item) override { RemoveItemNode(item); }
  void ItemExpandStateRead(int item) override { RestoreExpandState(item); }
  void ItemsRefreshed() override { RefreshItems(); }
  void TreeRebuilt() override { RebuildTree(); }
  void TreeCleared() override { DeleteAllNodes(); }

  // --- editing -------------------------------------------------------------
  // The document's AddHierarchyItem; the node appears through ItemAdded.
  AddItemResult AddHierarchyItem(int level, const std::string& name);
  void MergeItemInto(int source, int target);
  void ToggleItemDisplay(int item);
  bool RenameItem(int item, const std::string& text);
  // The node shows the item's new name, among its siblings in order.
  void ShowNodeName(int item, const std::string& name);
  void OnDeleteItem();
  void OnRename();
  void OnItemProperties();
  void OnChangeColor();
  void OnDisplayOnlyThisItem();
  void OnShowUnassigned();
  void OnAddFolderAbove();
  void OnAddFolderBelow();
  void OnZoomIn();
  void OnAllOn();
  void OnAllOff();
  void OnTreeDoubleClick();
  // The context menu for the current node, built but not shown (owned by Popup).
  wxMenu* BuildContextMenu();
  void CloseContextMenu();
  // Ends in-place editing: the text as typed, or the old name when cancelled.
  void FinishLabelEdit(const wxString& text, bool cancelled);
  // Processes the drop of the tree's dragged node on the selected node.
  void DropTreeItem();

  // --- nodes -----------------------------------------------------------------
  // The node of an item (items 0 to 3 share the root node); invalid when none.
  wxTreeItemId NodeOf(int item) const;
  // The item of a node (0 for the root node), -1 for none.
  int ItemOfNode(const wxTreeItemId& node) const;
  CDragTreeCtrl* Tree() const { return tree_; }

  // --- IDragTreeOwner --------------------------------------------------------
  bool IsValidDropTarget(const wxTreeItemId& dragNode, const wxTreeItemId& target) override;
  void OnTreeClick(const wxPoint& point) override;
  bool OnTreeNodeDoubleClick(const wxTreeItemId& node, bool firstNode) override;
  void OnTreeEnter() override;
  bool OnMapDragDrop(const wxPoint& point) override;

  int AddingItem = 0;
  int TreeReady = 0;
  int CurItem = 0;
  wxTreeItemId EditNode;
  std::unique_ptr<wxMenu> Popup;

 private:
  void SetNode(int item, const wxTreeItemId& node);
  wxTreeItemId ParentNodeFor(int item) const;
  // Inserts a node for the item under parent in name order.
  wxTreeItemId InsertSorted(const wxTreeItemId& parent, int item);
  void ExpandQuietly(const wxTreeItemId& node, bool expand);
  void Layout(const wxSize& size);

  void OnSelChanged(wxTreeEvent& event);
  void OnExpandedOrCollapsed(wxTreeEvent& event);
  void OnBeginLabelEdit(wxTreeEvent& event);
  void OnEndLabelEdit(wxTreeEvent& event);
  void OnRightClick(wxTreeEvent& event);
  void OnTreeKeyDown(wxTreeEvent& event);
  void OnPageCommand(wxCommandEvent& event);
  void OnUpdateButtons(wxUpdateUIEvent& event);

  CDragTreeCtrl* tree_ = nullptr;
  wxButton* allOn_ = nullptr;
  wxButton* allOff_ = nullptr;
  std::unique_ptr<wxImageList> normalImages_;
  std::unique_ptr<wxImageList> stateImages_;
  std::vector<wxTreeItemId> nodes_;  // by item number
  int quiet_ = 0;  // >0 while the page itself expands or collapses nodes
  bool popupShown_ = false;       // the context menu is on the screen
  bool closeAfterPopup_ = false;  // a command closed it meanwhile
};

// The page of the side panel, or null while there is no side panel (for the
// side panel's and the frame's own use). Callers test for null.
CHierarchyPage* HierarchyPage();
// The side panel registers its page on creation and clears it (null) when the
// page goes away.
void SetHierarchyPage(CHierarchyPage* page);
