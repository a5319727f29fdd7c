/*
 * Shows the document's item array as a tree and carries changes both ways. Each node stores its
 * item number and nodes_ stores the node of an item, so the two must change together. Document
 * events insert, move, rename or rebuild nodes; tree events set CurItem, the collapsed flags and
 * the document's current items, and pass zooms and drops to the view. Parents need their node
 * before their children, and a node must be in the table before its icon is computed. Icons and
 * check boxes are derived from levels and flags, and skipped while the document defers refreshes.
 */
#include "sidepanel/HierarchyPage.h"

#include <wx/button.h>
#include <wx/imaglist.h>
#include <wx/menu.h>

#include <cstdlib>
#include <cstring>

#include "document/Globals.h"
#include "document/ZonewrightDoc.h"
#include "document/HierarchyItems.h"
#include "mapview/ViewGlobals.h"
#include "mapview/ZonewrightView.h"
#include "platform/Text.h"
#include "sidepanel/HierarchyImages.h"

namespace {

CHierarchyPage* g_hierarchyPage = nullptr;

// Items 0 to ItemCount are all valid indexes, so the array holds ItemCount + 1 entries; without
// the built-in items 1 to 3 there is no hierarchy to show.
bool HasItems() { return g_pDoc && g_pDoc->Items && g_pDoc->ItemCount >= 3; }
bool IsItem(int item) { return HasItems() && item >= 0 && item <= g_pDoc->ItemCount; }
HierarchyItem& ItemAt(int item) { return g_pDoc->Items[item]; }
std::string NameOf(int item) { return zw::FieldText(ItemAt(item).Name, sizeof ItemAt(item).Name); }

}  // namespace

CHierarchyPage* HierarchyPage() { return g_hierarchyPage; }
void SetHierarchyPage(CHierarchyPage* page) { g_hierarchyPage = page; }

CHierarchyPage::CHierarchyPage(wxWindow* parent) : wxPanel(parent, wxID_ANY) {
  tree_ = new CDragTreeCtrl(this, ID_HIERARCHY_TREE, this, true);
  allOn_ = new wxButton(this, ID_ALL_ON, "All On");
  allOff_ = new wxButton(this, ID_ALL_OFF, "All Off");
  normalImages_ = MakeHierarchyImages();
  stateImages_ = MakeCheckStateImages();
  // SetImageList leaves ownership with the page, so both lists must outlive their use by the tree;
  // the destructor detaches them first.
  tree_->SetImageList(normalImages_.get());
  tree_->SetStateImageList(stateImages_.get());

  tree_->Bind(wxEVT_TREE_SEL_CHANGED, &CHierarchyPage::OnSelChanged, this);
  tree_->Bind(wxEVT_TREE_ITEM_EXPANDED, &CHierarchyPage::OnExpandedOrCollapsed, this);
  tree_->Bind(wxEVT_TREE_ITEM_COLLAPSED, &CHierarchyPage::OnExpandedOrCollapsed, this);
  tree_->Bind(wxEVT_TREE_BEGIN_LABEL_EDIT, &CHierarchyPage::OnBeginLabelEdit, this);
  tree_->Bind(wxEVT_TREE_END_LABEL_EDIT, &CHierarchyPage::OnEndLabelEdit, this);
  tree_->Bind(wxEVT_TREE_ITEM_RIGHT_CLICK, &CHierarchyPage::OnRightClick, this);
  tree_->Bind(wxEVT_TREE_KEY_DOWN, &CHierarchyPage::OnTreeKeyDown, this);
  tree_->Bind(wxEVT_TREE_DELETE_ITEM, [this](wxTreeEvent& event) {
    const int item = tree_->IndexOf(event.GetItem());
    // The entry is cleared only if it still names the node being deleted, so a newer node for the
    // same item keeps its place. The root node fills entries 0 to 3, which go together.
    if (item >= 0 && static_cast<size_t>(item) < nodes_.size() && nodes_[static_cast<size_t>(item)] == event.GetItem()) {
      if (item == 0) {
        for (size_t i = 0; i < 4 && i < nodes_.size(); ++i) nodes_[i] = wxTreeItemId();
      } else {
        nodes_[static_cast<size_t>(item)] = wxTreeItemId();
      }
    }
    event.Skip();
  });
  Bind(wxEVT_MENU, &CHierarchyPage::OnPageCommand, this);
  // The context menu offers only what applies; the frame must not disable
  // an entry whose command the toolbar also has (Zoom In).
  Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) {
    if (Popup && Popup->FindItem(event.GetId())) event.Enable(true);
    else event.Skip();
  });
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAllOn(); }, ID_ALL_ON);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAllOff(); }, ID_ALL_OFF);
  Bind(wxEVT_UPDATE_UI, &CHierarchyPage::OnUpdateButtons, this, ID_ALL_ON);
  Bind(wxEVT_UPDATE_UI, &CHierarchyPage::OnUpdateButtons, this, ID_ALL_OFF);
  Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
    Layout(event.GetSize());
    event.Skip();
  });
  Layout(GetClientSize());
}

CHierarchyPage::~CHierarchyPage() {
  if (g_hierarchyPage == this) g_hierarchyPage = nullptr;
  // The nodes go while this page's node table is still there (their delete
  // notifications update it); the tree itself goes later with the children.
  tree_->DeleteAllItems();
  // The tree goes before the image lists it shows.
  tree_->SetImageList(nullptr);
  tree_->SetStateImageList(nullptr);
}

void CHierarchyPage::Layout(const wxSize& size) {
  const wxSize button = ConvertDialogToPixels(wxSize(38, 14));
  // The bottom strip is the button height plus 10: with a height of 300 and buttons of 22 the tree
  // gets 268, and the buttons run from 274 to 296. A very low window gives height 0, not a
  // negative one.
  tree_->SetSize(0, 0, size.x, std::max(0, size.y - button.y - 10));
  allOn_->SetSize(12, size.y - button.y - 4, button.x, button.y);
  allOff_->SetSize(button.x + 20, size.y - button.y - 4, button.x, button.y);
}

void CHierarchyPage::OnUpdateButtons(wxUpdateUIEvent& event) { event.Enable(tree_->GetCount() > 0); }

// --- nodes ---------------------------------------------------------------------

wxTreeItemId CHierarchyPage::NodeOf(int item) const {
  if (item < 0) return wxTreeItemId();
  const size_t i = static_cast<size_t>(item < kFirstUserItem ? 0 : item);
  return i < nodes_.size() ? nodes_[i] : wxTreeItemId();
}

int CHierarchyPage::ItemOfNode(const wxTreeItemId& node) const { return tree_->IndexOf(node); }

void CHierarchyPage::SetNode(int item, const wxTreeItemId& node) {
  if (item < 0) return;
  if (nodes_.size() <= static_cast<size_t>(item)) nodes_.resize(static_cast<size_t>(item) + 1);
  nodes_[static_cast<size_t>(item)] = node;
}

// Falls back to the root node when the parent is a built-in item, out of range or has no node, for
// example because the user may not access it. The item then stays visible.
wxTreeItemId CHierarchyPage::ParentNodeFor(int item) const {
  const int parent = ItemAt(item).Parent;
  const wxTreeItemId root = NodeOf(0);
  if (parent < kFirstUserItem || !IsItem(parent)) return root;
  const wxTreeItemId node = NodeOf(parent);
  return node.IsOk() ? node : root;
}

// Walks the children up to the first greater name and inserts before it, so equal names keep their
// order of insertion. The comparison is by bytes: "Zone" comes before "area". With no smaller
// sibling the node goes to position 0. The icon is left at -1, since UpdateItemIcon finds the node
// only after SetNode.
wxTreeItemId CHierarchyPage::InsertSorted(const wxTreeItemId& parent, int item) {
  const HierarchyItem& it = ItemAt(item);
  wxTreeItemId after;
  wxTreeItemIdValue cookie;
  for (wxTreeItemId c = tree_->GetFirstChild(parent, cookie); c.IsOk(); c = tree_->GetNextChild(parent, cookie)) {
    const int other = tree_->IndexOf(c);
    if (!IsItem(other) || std::strncmp(ItemAt(other).Name, it.Name, sizeof it.Name) > 0) break;
    after = c;
  }
  const wxString text = zw::FromCp1252(NameOf(item));
  auto* data = new CTreeIndexData(item);
  const wxTreeItemId node = after.IsOk() ? tree_->InsertItem(parent, after, text, -1, -1, data)
                                         : tree_->InsertItem(parent, 0, text, -1, -1, data);
  SetNode(item, node);
  return node;
}

void CHierarchyPage::ExpandQuietly(const wxTreeItemId& node, bool expand) {
  if (!node.IsOk()) return;
  // A counter, not a flag, so nested calls stay quiet until the outermost one ends. While it is
  // above 0, OnExpandedOrCollapsed leaves the stored collapsed flags alone.
  ++quiet_;
  if (expand) tree_->Expand(node);
  else if (tree_->ItemHasChildren(node)) tree_->Collapse(node);
  --quiet_;
}

// --- building ------------------------------------------------------------------

void CHierarchyPage::DeleteAllNodes() {
  TreeReady = 0;
  ++quiet_;
  tree_->DeleteAllItems();
  --quiet_;
  // Cleared after the deletion, because the delete handler still looks up nodes_. The tree's own
  // node handles and drag state must go too, as they would refer to deleted nodes.
  nodes_.clear();
  tree_->RootNode = wxTreeItemId();
  tree_->CurrentNode = wxTreeItemId();
  tree_->ClearDragState();
  if (HasItems()) {
    for (int i = 0; i <= g_pDoc->ItemCount; ++i) ItemAt(i).TreeItem = 0;
  }
}

void CHierarchyPage::RebuildTree() {
  DeleteAllNodes();
  if (!HasItems() || !g_pView) return;
  CZonewrightDoc& doc = *g_pDoc;
  doc.RebuildSiblingChains();
  CurItem = 0;
  const wxTreeItemId root = tree_->AddRoot(zw::FromCp1252(NameOf(0)), -1, -1, new CTreeIndexData(0));
  tree_->RootNode = root;
  for (int i = 0; i < kFirstUserItem; ++i) SetNode(i, root);

  int x = doc.NextItem(0);
  // The step count ends the walk even if damaged links form a circle.
  for (int steps = 0; x != 0 && steps <= doc.ItemCount; ++steps, x = doc.NextItem(x)) {
    // Items of negative level and items the user may not access get no node.
    if (x < kFirstUserItem || ItemAt(x).Level < LEVEL_TERRITORY || !doc.CanUserAccessItem(x)) continue;
    const wxTreeItemId parent = ItemAt(x).Level == LEVEL_REGION ? root : ParentNodeFor(x);
    const wxTreeItemId node = InsertSorted(parent, x);
    UpdateItemIcon(x);
    UpdateCheckState(node);
  }
  // Parents open unless the user closed them.
  for (int i = kFirstUserItem; i <= doc.ItemCount; ++i) {
    if (ItemAt(i).Level > LEVEL_TERRITORY && NodeOf(i).IsOk())
      ExpandQuietly(NodeOf(i), !(ItemAt(i).Flags & ITEM_COLLAPSED));
  }
  ExpandQuietly(root, true);
  ItemAt(0).Flags &= ~ITEM_COLLAPSED;
  UpdateItemIcon(0);
  UpdateCheckState(root);
  TreeReady = 1;
}

void CHierarchyPage::InsertTreeItem(int item) {
  if (!IsItem(item) || item < kFirstUserItem || ItemAt(item).Level < 0 || !NodeOf(0).IsOk()) return;
  if (NodeOf(item).IsOk()) return;
  if (!g_pDoc->CanUserAccessItem(item)) {
    // A territory that gets no node has no check box to turn it off, so its displayed flag is
    // cleared.
    if (ItemAt(item).Level == LEVEL_TERRITORY) ItemAt(item).Flags &= ~ITEM_DISPLAYED;
    return;
  }
  const int parent = ItemAt(item).Parent;
  const bool underRoot = parent < kFirstUserItem || !IsItem(parent) || !g_pDoc->CanUserAccessItem(parent);
  const wxTreeItemId parentNode = underRoot || !NodeOf(parent).IsOk() ? NodeOf(0) : NodeOf(parent);
  const wxTreeItemId node = InsertSorted(parentNode, item);
  UpdateItemIcon(item);
  UpdateCheckState(node);
  SelectItem(item);
  // underRoot is tested first because parent may then be no valid index. A parent the user
  // collapsed stays closed.
  if (underRoot || !(ItemAt(parent).Flags & ITEM_COLLAPSED)) ExpandQuietly(parentNode, true);
}

// Relies on the item's Parent having changed already: the node is deleted with its subtree, then
// the item and its descendants are inserted afresh in document order. Nothing happens if the node
// already hangs under the right parent.
void CHierarchyPage::MoveTreeItem(int item) {
  if (!IsItem(item) || item < kFirstUserItem) return;
  const wxTreeItemId node = NodeOf(item);
  const int level = ItemAt(item).Level;
  if (!node.IsOk() || level < 0 || node == NodeOf(0)) return;
  const int parent = ItemAt(item).Parent;
  const wxTreeItemId parentNode = parent < kFirstUserItem ? NodeOf(0) : NodeOf(parent);
  if (!parentNode.IsOk() || tree_->GetItemParent(node) == parentNode) return;

  const bool wasExpanded = tree_->IsExpanded(node);
  ++quiet_;
  tree_->Delete(node);
  --quiet_;
  int x = item;
  for (int steps = 0; x != 0 && steps <= g_pDoc->ItemCount; ++steps) {
    if (x >= kFirstUserItem && ItemAt(x).Level >= LEVEL_TERRITORY && g_pDoc->CanUserAccessItem(x)) {
      const wxTreeItemId n = InsertSorted(ParentNodeFor(x), x);
      UpdateItemIcon(x);
      UpdateCheckState(n);
    }
    const int next = g_pDoc->NextItem(x);
    // The subtree ends at the first item of the moved item's level or higher. A moved district
    // takes the territories behind it and stops at the next district or region.
    if (next == 0 || ItemAt(next).Level >= level) break;
    // On reaching a sibling, the subtree of the one before it is complete, so that folder can be
    // opened now; earlier it had no children to show.
    const int prev = static_cast<int>(ItemAt(next).PrevSibling);
    if (IsItem(prev) && prev >= kFirstUserItem && ItemAt(prev).Level > LEVEL_TERRITORY) {
      ExpandQuietly(NodeOf(prev), true);
      ItemAt(prev).Flags &= ~ITEM_COLLAPSED;
      UpdateItemIcon(prev);
    }
    x = next;
  }
  ExpandQuietly(parentNode, true);
  ItemAt(parent < kFirstUserItem ? 0 : parent).Flags &= ~ITEM_COLLAPSED;
  UpdateItemIcon(parent < kFirstUserItem ? 0 : parent);
  UpdateCheckState(parentNode);
  if (wasExpanded) {
    ExpandQuietly(NodeOf(item), true);
    ItemAt(item).Flags &= ~ITEM_COLLAPSED;
  }
}

// The image index is a sum: 6, 12 or 18 for the level, 24 for locked or 48 for alternate, 4 for no
// territory or else 2 for no members, and 1 for the current item. A locked, current district
// without members gives 12 + 24 + 2 + 1 = 39. This depends on the order in MakeHierarchyImages.
void CHierarchyPage::UpdateItemIcon(int item) {
  if (!IsItem(item) || g_pDoc->RefreshDeferred()) return;
  if (item < kFirstUserItem) item = 0;  // the root node stands for the root
  const wxTreeItemId node = NodeOf(item);
  if (!node.IsOk()) return;
  CZonewrightDoc& doc = *g_pDoc;
  HierarchyItem& it = ItemAt(item);
  const int slot = g_pView ? g_pView->HierarchySlot : 0;
  int image = 0;
  if (item == 0) {
    if (slot == 0 && doc.Locked && doc.CurrentUser == 0) image = 24;
  } else {
    image = it.Level == LEVEL_TERRITORY ? 6 : it.Level == LEVEL_DISTRICT ? 12 : 18;
  }
  if (slot == 2 && item > doc.AltItemCount[1]) {
    image += 48;
  } else if (item != 0 && slot == 0 && doc.Locked && it.PasswordSlot > 0 &&
             (doc.CurrentUser == 0 || (doc.CanUserAccessItem(item) && it.PasswordSlot != doc.CurrentUser))) {
    image += 24;
  }
  bool noTerritory = false;
  if (it.Level != LEVEL_TERRITORY) {
    // Looks for a territory among the items that follow, up to the next item of the same or a
    // higher level; the root's search starts behind item 1. Levels count by absolute value, so
    // items of negative level are included.
    const int from = item <= 1 ? 1 : item;
    noTerritory = true;
    int x = doc.NextItem(from);
    for (int steps = 0; x != 0 && steps <= doc.ItemCount; ++steps, x = doc.NextItem(x)) {
      const int l = std::abs(static_cast<int>(ItemAt(x).Level));
      if (l == LEVEL_TERRITORY) {
        noTerritory = false;
        break;
      }
      if (l >= it.Level) break;
    }
  }
  if (noTerritory) {
    image += 4;
  } else {
    // The empty flag is renewed only in this branch, so a folder without a territory keeps the
    // value it had.
    if (ItemHasAlignmentMembers(item, false)) it.Flags &= ~ITEM_NO_MEMBERS;
    else it.Flags |= ITEM_NO_MEMBERS;
    if (it.Flags & ITEM_NO_MEMBERS) image += 2;
  }
  if (item == CurItem) image += 1;
  // Both states get the same image, because the open form follows CurItem and not the control's
  // selection.
  tree_->SetItemImage(node, image, wxTreeItemIcon_Normal);
  tree_->SetItemImage(node, image, wxTreeItemIcon_Selected);
}

// A territory's box shows its own displayed flag; a folder's is computed from the items below it,
// nested folders included, and written back to its flag. With three below and two displayed it is
// the grey check; with none below it is off. Only this node and the root are recomputed, so
// folders in between need their own call.
void CHierarchyPage::UpdateCheckState(const wxTreeItemId& node) {
  if (!HasItems() || !node.IsOk() || g_pDoc->RefreshDeferred()) return;
  auto compute = [this](const wxTreeItemId& n) {
    const int item = tree_->IndexOf(n);
    if (!IsItem(item)) return;
    HierarchyItem& it = ItemAt(item);
    bool on = false, partly = false;
    if (it.Level == LEVEL_TERRITORY) {
      on = (it.Flags & ITEM_DISPLAYED) != 0;
    } else {
      const int shading = g_pView ? g_pView->CurrentLevel : LEVEL_TERRITORY;
      bool any = false, anyOff = false;
      int x = g_pDoc->NextItem(item, item);
      for (int steps = 0; x != 0 && steps <= g_pDoc->ItemCount; ++steps, x = g_pDoc->NextItem(x, item)) {
        if (x < 6 - shading) continue;
        if (ItemAt(x).Flags & ITEM_DISPLAYED) any = true;
        else anyOff = true;
      }
      on = any;
      partly = any && anyOff;
    }
    if (on) it.Flags |= ITEM_DISPLAYED;
    else it.Flags &= ~ITEM_DISPLAYED;
    tree_->SetItemState(n, on ? (partly ? CHECK_PARTLY : CHECK_ON) : CHECK_OFF);
  };
  compute(node);
  const wxTreeItemId root = NodeOf(0);
  if (root.IsOk() && node != root) compute(root);
}

void CHierarchyPage::RefreshItems() {
  if (!HasItems() || g_pDoc->RefreshDeferred()) return;
  CZonewrightDoc& doc = *g_pDoc;
  // With a CurrentUser the value starts at 3 and the loop raises it to the highest level among the
  // items with that user's slot; otherwise it is 6.
  doc.TopLevel = doc.CurrentUser != 0 ? 3 : 6;
  for (int i = 1; i <= doc.ItemCount; ++i) {
    HierarchyItem& it = ItemAt(i);
    it.Flags |= ITEM_NO_MEMBERS;
    if (it.Level >= 0 && i >= kFirstUserItem && doc.CanUserAccessItem(i)) {
      UpdateItemIcon(i);
      const wxTreeItemId node = NodeOf(i);
      if (node.IsOk()) {
        UpdateCheckState(node);
        tree_->SetItemText(node, zw::FromCp1252(NameOf(i)));
      }
    }
    if (doc.CurrentUser != 0 && it.PasswordSlot == doc.CurrentUser && it.Level > doc.TopLevel) doc.TopLevel = it.Level;
  }
  UpdateItemIcon(0);
  UpdateCheckState(NodeOf(0));
}

void CHierarchyPage::SelectItem(int item) {
  if (!HasItems() || !IsItem(item)) return;
  CZonewrightDoc& doc = *g_pDoc;
  // Holds the current item by level. For a district, the territory slot gets its first child and
  // the region slot its parent; a missing link gives 0, and so do the levels beyond it.
  int chain[7] = {};
  if (item == 0) {
    chain[LEVEL_TERRITORY] = 3;
    chain[LEVEL_DISTRICT] = 2;
    chain[LEVEL_REGION] = 1;
  } else {
    const int level = std::abs(static_cast<int>(ItemAt(item).Level));
    if (level < LEVEL_TERRITORY || level > LEVEL_REGION) return;
    chain[level] = item;
    // Below: first children; a level without one leaves the lower ones empty.
    for (int l = level - 1; l >= LEVEL_TERRITORY; --l) {
      const uint32_t child = chain[l + 1] ? ItemAt(chain[l + 1]).FirstChild : 0;
      chain[l] = IsItem(static_cast<int>(child)) ? static_cast<int>(child) : 0;
    }
    for (int l = level + 1; l <= LEVEL_REGION; ++l) chain[l] = chain[l - 1] ? ItemAt(chain[l - 1]).Parent : 0;
  }
  wxTreeItemId node = NodeOf(item);
  if (!node.IsOk()) node = NodeOf(0);
  // With NoTreeRefresh set only CurrentNode and CurItem follow; the control's selection is not
  // touched and sends no event.
  if (g_pView && g_pView->NoTreeRefresh) {
    tree_->CurrentNode = node;
    CurItem = item;
  } else if (node.IsOk() && tree_->GetSelection() != node) {
    // This raises OnSelChanged, which calls back here; the node is then selected, so the nesting
    // ends.
    tree_->SelectItem(node);
  }
  // Written after the selection event, which may have stored other values: an item without a node
  // selects the root, and the nested call leaves 3, 2, 1 here.
  for (int l = 0; l <= LEVEL_REGION; ++l) doc.CurrentItem[l] = chain[l];
  if (item == 0) {
    doc.CurrentItem[LEVEL_TERRITORY] = 3;
    doc.CurrentItem[LEVEL_DISTRICT] = 2;
    doc.CurrentItem[LEVEL_REGION] = 1;
  }
}

void CHierarchyPage::RestoreExpandState(int item) {
  if (!IsItem(item) || item < kFirstUserItem) return;
  ExpandQuietly(NodeOf(item), !(ItemAt(item).Flags & ITEM_COLLAPSED));
}

void CHierarchyPage::ShowItemName(int item) {
  if (!tree_ || !IsItem(item)) return;
  const wxTreeItemId node = NodeOf(item);
  if (!node.IsOk() || node == NodeOf(0)) return;
  tree_->SetItemText(node, zw::FromCp1252(g_pDoc->Items[item].Name));
  const wxTreeItemId parent = tree_->GetItemParent(node);
  if (parent.IsOk()) tree_->SortChildren(parent);
}

void CHierarchyPage::RemoveItemNode(int item) {
  if (!tree_) return;
  const wxTreeItemId node = NodeOf(item);
  if (!node.IsOk() || node == NodeOf(0)) return;
  wxTreeItemId next = tree_->GetNextSibling(node);
  if (!next.IsOk()) next = tree_->GetPrevSibling(node);
  if (!next.IsOk()) next = tree_->GetItemParent(node);
  // Kept as an item number, since the rebuild invalidates the node handles.
  const int select = next.IsOk() ? ItemOfNode(next) : -1;
  // The node table keeps no stale handle when the tree is built again.
  RebuildTree();
  if (select >= 0) SelectItem(select);
  tree_->Refresh();
  tree_->Update();
}

// --- notifications ---------------------------------------------------------------

void CHierarchyPage::OnSelChanged(wxTreeEvent& event) {
  if (tree_->GetCount() == 0 || !HasItems() || !g_pView || !event.GetItem().IsOk()) return;
  if (!AddingItem) g_pView->CancelTracking();
  tree_->CurrentNode = event.GetItem();
  const int previous = CurItem;
  // CurItem changes before the two icon updates because UpdateItemIcon compares against it: the
  // new item gains the open picture, the previous one loses it.
  CurItem = std::max(0, ItemOfNode(event.GetItem()));
  SelectItem(CurItem);
  UpdateItemIcon(CurItem);
  UpdateItemIcon(previous);
  // A selection change during a drag counts as the drop.
  if (tree_->Dragging) DropTreeItem();
}

void CHierarchyPage::OnExpandedOrCollapsed(wxTreeEvent& event) {
  const int item = ItemOfNode(event.GetItem());
  if (!IsItem(item)) return;
  // Every expand and collapse the user makes, mouse or keyboard, is kept.
  if (!quiet_ && item >= kFirstUserItem) {
    // Browsing the tree is no change of the document: no save prompt for it.
    if (event.GetEventType() == wxEVT_TREE_ITEM_COLLAPSED) ItemAt(item).Flags |= ITEM_COLLAPSED;
    else ItemAt(item).Flags &= ~ITEM_COLLAPSED;
  }
  UpdateItemIcon(item);
}

void CHierarchyPage::OnTreeClick(const wxPoint& point) {
  if (!HasItems()) return;
  tree_->DragNode = wxTreeItemId();
  int flags = 0;
  const wxTreeItemId node = tree_->HitTest(point, flags);
  if (!node.IsOk()) return;
  const int item = std::max(0, ItemOfNode(node));
  if (flags & wxTREE_HITTEST_ONITEMSTATEICON) {
    ToggleItemDisplay(item);
    if (g_pView) g_pView->ZoomToFullExtent(true);
    tree_->Refresh();
  } else if (flags & (wxTREE_HITTEST_ONITEMICON | wxTREE_HITTEST_ONITEMLABEL)) {
    const int previous = CurItem;
    CurItem = item;
    UpdateItemIcon(previous);
    UpdateItemIcon(CurItem);
  }
}

void CHierarchyPage::OnTreeDoubleClick() {
  int flags = 0;
  const wxTreeItemId node = tree_->HitTest(tree_->ClickPoint, flags);
  if (!node.IsOk() || node == NodeOf(0)) return;
  if (!(flags & (wxTREE_HITTEST_ONITEMICON | wxTREE_HITTEST_ONITEMLABEL | wxTREE_HITTEST_ONITEMSTATEICON))) return;
  CurItem = std::max(0, ItemOfNode(node));
  if (ItemHasAlignmentMembers(CurItem, false) && g_pView) g_pView->ZoomToHierarchyItem(CurItem);
}

bool CHierarchyPage::OnTreeNodeDoubleClick(const wxTreeItemId&, bool firstNode) {
  if (firstNode) {
    if (g_pView) g_pView->RestoreFullView();
  } else {
    OnTreeDoubleClick();
  }
  return true;
}

void CHierarchyPage::OnTreeEnter() {
  if (CurItem >= 3 && ItemHasAlignmentMembers(CurItem, false) && g_pView) g_pView->ZoomToHierarchyItem(CurItem);
}

void CHierarchyPage::OnZoomIn() {
  if (g_pView) g_pView->ZoomToHierarchyItem(CurItem);
}

bool CHierarchyPage::IsValidDropTarget(const wxTreeItemId& dragNode, const wxTreeItemId& target) {
  if (!HasItems() || !target.IsOk()) return false;
  if (target == NodeOf(0)) return true;
  const int d = ItemOfNode(dragNode), t = ItemOfNode(target);
  if (!IsItem(d) || !IsItem(t)) return false;
  const int dl = ItemAt(d).Level, tl = ItemAt(t).Level;
  // An item may go onto one of its own level or the level just above: level 3 accepts 3 and 4 but
  // not 5.
  return tl == dl || tl == dl + 1;
}

bool CHierarchyPage::OnMapDragDrop(const wxPoint& point) {
  if (!HasItems() || !g_pView) return false;
  int flags = 0;
  const wxTreeItemId node = tree_->HitTest(point, flags);
  bool done = false;
  if (node.IsOk()) {
    tree_->CurrentNode = node;
    tree_->SelectItem(node);
    CurItem = std::max(0, ItemOfNode(node));
    g_pView->DropItem = CurItem;
    g_pView->DropLevel = ItemAt(CurItem).Level;
    g_pView->DropState = kHierarchyTreeState;
    // Copied before the drop, so the node move does not depend on what DropDraggedItem leaves in
    // the view.
    const int dragged = g_pView->DragItem;
    const int dragLevel = g_pView->DragLevel;
    done = g_pView->DropDraggedItem();
    // Only a successful drop moves the node, since MoveTreeItem works from the item's new parent.
    if (done && dragLevel >= LEVEL_TERRITORY) MoveTreeItem(dragged);
  }
  g_pView->Flags &= ~VF_BUTTON_DOWN;
  return done;
}
