// The editing commands of the Hierarchy tab: new items, merge, delete,
// rename, colour, display, the add-folder commands, the context menu and
// the drop of one tree item on another.
#include "sidepanel/HierarchyPage.h"
#include "sidepanel/HierarchyPropertiesDlg.h"

#include <wx/menu.h>
#include <wx/textctrl.h>

#include <cctype>
#include <cstdio>
#include <cstring>

#include "document/AlignmentCore.h"
#include "document/Globals.h"
#include "document/JournalState.h"
#include "document/LevelNames.h"
#include "document/ZonewrightDoc.h"
#include "document/UndoLog.h"
#include "mapview/ViewGlobals.h"
#include "mapview/ZonewrightView.h"
#include "platform/Text.h"
#include "platform/UiServices.h"
#include "resources/CommandIds.h"
#include "resources/StringTable.h"
#include "document/ProgramContext.h"
#include "sidepanel/HierarchyPage.h"

namespace {

// Longest item name in bytes of Windows-1252. The label editor, RenameItem and the properties
// dialog's result all use this limit.
constexpr size_t kNameBytes = 19;

// The minimum of 3 lets the code below read ItemAt(3) after this test alone.
bool HasItems() { return g_pDoc && g_pDoc->Items && g_pDoc->ItemCount >= 3; }
// Item numbers run from 0, the root, up to and including ItemCount. This checks the number only;
// commands that must leave the built-in items alone also compare with kFirstUserItem.
bool IsItem(int item) { return HasItems() && item >= 0 && item <= g_pDoc->ItemCount; }
HierarchyItem& ItemAt(int item) { return g_pDoc->Items[item]; }
std::string NameOf(int item) { return zw::FieldText(ItemAt(item).Name, sizeof ItemAt(item).Name); }

// Replaces only the first %s, which leaves a second one for Format2. A pattern without %s comes
// back unchanged.
std::string Format1(unsigned id, const std::string& a) {
  std::string pattern = zw::LoadString(id);
  const size_t at = pattern.find("%s");
  if (at != std::string::npos) pattern.replace(at, 2, a);
  return pattern;
}

std::string Format2(unsigned id, const std::string& a, const std::string& b) {
  std::string text = Format1(id, a);
  const size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, b);
  return text;
}

void RedrawMap() {
  // The cast picks the pointer overload; RequestRedraw is also called with a rectangle.
  if (g_pView) g_pView->RequestRedraw(static_cast<const RectL*>(nullptr), true);
}

// Called ahead of a command's changes so that the undo records they add share one group number. A
// command that turns out to change nothing can count back down.
void AdvanceUndoGroup() {
  if (g_pView) ++g_pView->UndoGroup;
}

// Restores a flag and ends the wait cursor on every way out of a command.
class ReplayingScope {
 public:
  // Saves the value found instead of assuming 0, so a command that runs inside a replay leaves the
  // flag raised for its caller.
  explicit ReplayingScope(CZonewrightView* view) : view_(view), old_(view ? view->Replaying : 0) {}
  ~ReplayingScope() { Restore(); }
  void Set() {
    if (view_) view_->Replaying = 1;
  }
  // May be called before the scope ends; the destructor then writes the same saved value once
  // more.
  void Restore() {
    if (view_) view_->Replaying = old_;
  }
  // After Set the flag itself reads 1, so code that must know whether the caller was replaying
  // asks here.
  uint8_t Old() const { return old_; }

 private:
  CZonewrightView* view_;
  uint8_t old_;
};

}  // namespace

// --- page members --------------------------------------------------------------

AddItemResult CHierarchyPage::AddHierarchyItem(int level, const std::string& name) {
  // The leading :: selects the free function; without it the method would call itself.
  return ::AddHierarchyItem(level, name);
}

void CHierarchyPage::ShowAddedItem(int n) {
  if (!IsItem(n) || !g_pView) return;
  CZonewrightDoc& doc = *g_pDoc;
  const int parent = doc.Items[n].Parent;
  // An item whose parent is built in, or has no node, hangs directly under the root node.
  const wxTreeItemId parentNode = parent < kFirstUserItem || !NodeOf(parent).IsOk() ? NodeOf(0) : NodeOf(parent);
  if (parentNode.IsOk()) {
    InsertSorted(parentNode, n);
    ExpandQuietly(parentNode, true);
    // The stored flag has to follow the node that was just expanded.
    doc.Items[parent < kFirstUserItem ? 0 : parent].Flags &= ~ITEM_COLLAPSED;
  }
  AddingItem = 1;
  SelectItem(n);
  AddingItem = 0;
  // The document displayed the item with its ancestors; the tree shows it
  // as the item's check box would have.
  if (ItemAt(3).Flags & ITEM_DISPLAYED) g_pView->Flags |= VF_SHOW_UNASSIGNED;
  RefreshItems();
}

// Journals the merge, moves the source's members to the target, then deletes the source through
// OnDeleteItem. Both items must be of the same level, territory or higher. The source must be a
// user item, while the target may be a built-in one.
void CHierarchyPage::MergeItemInto(int source, int target) {
  if (!IsItem(source) || !IsItem(target) || source < kFirstUserItem || source == target || !g_pView) return;
  CZonewrightDoc& doc = *g_pDoc;
  const int level = ItemAt(source).Level;
  if (level < LEVEL_TERRITORY || ItemAt(target).Level != level) return;
  for (int i = 1; i <= doc.ItemCount; ++i) ItemAt(i).Flags &= ~ITEM_CHANGED;
  const int16_t parent = ItemAt(source).Parent;
  ItemAt(source).Parent = static_cast<int16_t>(target);  // the record names the target
  doc.AppendJournalRecord(JOURNAL_MERGED, source, JOURNAL_ITEM);
  // The borrowed value must go back before the delete, since OnDeleteItem reads Parent to refresh
  // the icon of the old parent.
  ItemAt(source).Parent = parent;

  ReplayingScope replaying(g_pView);
  replaying.Set();
  SelectItem(target);
  // ReparentItem and RelinkUnit are given no destination; the current item of this level supplies
  // it, so it must be set before the loop.
  doc.CurrentItem[level] = target;
  uint32_t member = ItemAt(source).FirstChild;
  // Limits the walk so that a chain that loops back on itself still ends. With 100 units, 5
  // accounts and 10 items the bound is 116.
  const int64_t bound = static_cast<int64_t>(doc.UnitCount) + doc.AccountCount + doc.ItemCount + 1;
  for (int64_t steps = 0; member != 0 && steps <= bound; ++steps) {
    if (level > LEVEL_TERRITORY) {
      if (!IsItem(static_cast<int>(member))) break;
      // Read before the move, which takes the member out of this chain.
      const uint32_t next = ItemAt(static_cast<int>(member)).NextSibling;
      g_pView->ReparentItem(static_cast<int>(member), true);
      MoveTreeItem(static_cast<int>(member));
      member = next;
    } else if (member >= static_cast<uint32_t>(kAccountBase)) {
      // A territory's chain mixes units and accounts. Numbers from kAccountBase up are accounts,
      // so kAccountBase + 1 is Accounts[1]; a number outside the table ends the walk.
      const uint32_t a = member - kAccountBase;
      if (!doc.Accounts || a < 1 || a > static_cast<uint32_t>(doc.AccountCount)) break;
      if (!replaying.Old())
        g_pView->AddUndoRecord(UNDO_DELETE_MEMBER, member, static_cast<uint32_t>(doc.Accounts[a].Item),
                               static_cast<uint32_t>(target), 0);
      member = doc.Accounts[a].NextMember;
    } else {
      if (!doc.Units || member > static_cast<uint32_t>(doc.UnitCount)) break;
      const uint32_t next = doc.Units[member].NextMember;
      // The record keeps the unit's old item, so it has to be added before RelinkUnit changes it.
      // Old() is tested because the flag itself is raised during the loop.
      if (!replaying.Old())
        g_pView->AddUndoRecord(UNDO_DELETE_MEMBER, member, static_cast<uint32_t>(doc.Units[member].Item),
                               static_cast<uint32_t>(doc.CurrentItem[level]), 0);
      g_pView->RelinkUnit(member);
      member = next;
    }
  }
  replaying.Restore();
  // OnDeleteItem works on CurItem, so the source has to be made current first.
  CurItem = source;
  // OnDeleteItem counts the group up when nothing is being replayed: group 7 goes to 6 here and
  // back to 7 there, so one undo step covers both.
  --g_pView->UndoGroup;  // the delete joins the merge's group
  OnDeleteItem();
  SelectItem(target);
}

// An item without members is deleted at once, and a territory with members only after a question.
// A higher item with members can go only if it is the last of its level, in which case its
// children move to the built-in item; otherwise an error is shown and nothing is deleted.
void CHierarchyPage::OnDeleteItem() {
  CloseContextMenu();
  if (!HasItems() || !g_pView || CurItem < kFirstUserItem || !IsItem(CurItem)) return;
  CZonewrightDoc& doc = *g_pDoc;
  const int item = CurItem;
  zw::WaitCursor wait;
  ReplayingScope replaying(g_pView);  // restored on every way out
  if (!g_pView->Replaying) AdvanceUndoGroup();
  HierarchyItem& it = ItemAt(item);
  const int level = it.Level;
  const uint32_t firstMember = it.FirstChild;
  const int oldParent = it.Parent;
  replaying.Set();
  // The count includes the item being deleted, so 1 means that no other is left on the level.
  int sameLevel = 0;
  for (int i = kFirstUserItem; i <= doc.ItemCount; ++i)
    if (ItemAt(i).Level == level) ++sameLevel;
  bool redraw = false;
  if (firstMember != 0) {
    if (level == LEVEL_TERRITORY) {
      const std::string text = Format1(323, g_LevelNames.Names[LEVEL_TERRITORY]);
      if (zw::Ui().MessageBox(text, zw::LoadString(101), zw::MsgButtons::YesNo, zw::MsgIcon::Question) !=
          zw::ID_MSG_YES)
        return;
    } else if (sameLevel <= 1) {
      // The built-in item of a level has the number 6 - level, so children of a level 4 item go to
      // item 2. ReparentItem takes its destination from CurrentItem.
      doc.CurrentItem[level] = 6 - level;
      uint32_t member = firstMember;
      for (int steps = 0; member != 0 && steps <= doc.ItemCount; ++steps) {
        if (!IsItem(static_cast<int>(member))) break;
        // The sibling link is saved first because the move puts the member into another chain.
        const uint32_t next = ItemAt(static_cast<int>(member)).NextSibling;
        if (ItemAt(static_cast<int>(member)).Flags & ITEM_DISPLAYED) redraw = true;
        g_pView->ReparentItem(static_cast<int>(member), true);
        MoveTreeItem(static_cast<int>(member));
        member = next;
      }
    } else {
      Program().ShowError(10002);
      return;
    }
  }
  // Lowered before the delete, so that the undo record below depends on the caller's state and not
  // on the flag raised for the moves.
  replaying.Restore();
  if (g_pView->DeleteItem(item)) redraw = true;
  if (!g_pView->Replaying)
    g_pView->AddUndoRecord(UNDO_DELETE_ITEM, static_cast<uint32_t>(item), static_cast<uint32_t>(level), 0, 0);
  const wxTreeItemId node = NodeOf(item);
  // A negative level marks a deleted item, whose slot stays in the array. The node is removed only
  // if the delete really took place.
  if (node.IsOk() && ItemAt(item).Level < 0) {
    // The node to select next is chosen while the old one still exists: the next sibling, else the
    // previous one, else the parent.
    wxTreeItemId next = tree_->GetNextSibling(node);
    if (!next.IsOk()) next = tree_->GetPrevSibling(node);
    if (!next.IsOk()) next = tree_->GetItemParent(node);
    if (node != NodeOf(0)) {
      // Deleting a node can make wx send selection events, so quiet_ is raised around the call. It
      // is a counter, which lets such sections nest.
      ++quiet_;
      tree_->Delete(node);
      --quiet_;
    }
    // Forgets the node id, so that NodeOf does not hand out a node that no longer exists.
    SetNode(item, wxTreeItemId());
    if (next.IsOk()) {
      tree_->CurrentNode = next;
      // A node without an item gives a negative number, which is taken as the root.
      CurItem = std::max(0, ItemOfNode(next));
      tree_->SelectItem(next);
    }
  }
  UpdateItemIcon(oldParent);
  UpdateCheckState(NodeOf(oldParent));
  tree_->Refresh();
  doc.MarkModified();
  if (redraw) RedrawMap();
  tree_->SetFocus();
}

void CHierarchyPage::OnRename() {
  CloseContextMenu();
  const wxTreeItemId node = NodeOf(CurItem);
  if (!node.IsOk() || CurItem < kFirstUserItem) return;
  // This only opens the editor. The new name is stored when the edit ends, in FinishLabelEdit.
  tree_->EditLabel(node);
  if (g_pDoc) g_pDoc->MarkModified();
}

void CHierarchyPage::OnBeginLabelEdit(wxTreeEvent& event) {
  // Remembered because the selection may have changed by the time the edit ends.
  EditNode = event.GetItem();
  tree_->LabelEditing = 1;
  tree_->EditMaxLength = static_cast<int>(kNameBytes);
}

void CHierarchyPage::OnEndLabelEdit(wxTreeEvent& event) {
  wxString text = event.GetLabel();
  if (wxTextCtrl* edit = tree_->GetEditControl()) text = edit->GetValue();
  FinishLabelEdit(text, event.IsEditCancelled());
  // The page sets the node's text itself.
  event.Veto();
}

// Takes plain values instead of an event. Editing is marked as ended even if the document is gone.
void CHierarchyPage::FinishLabelEdit(const wxString& text, bool cancelled) {
  tree_->LabelEditing = 0;
  if (!HasItems() || !g_pView) return;
  CurItem = std::max(0, ItemOfNode(EditNode));
  // Esc leaves the old name.
  if (!cancelled && CurItem >= kFirstUserItem) {
    // The group must be new before RenameItem adds its record. If the name is unchanged the step
    // is taken back, so group 12 goes to 13 and returns to 12.
    AdvanceUndoGroup();
    if (!RenameItem(CurItem, zw::ToCp1252(text).substr(0, kNameBytes))) --g_pView->UndoGroup;
  }
  tree_->DragNode = wxTreeItemId();
  if (EditNode.IsOk()) {
    tree_->CurrentNode = EditNode;
    tree_->SelectItem(EditNode);
  }
  g_pDoc->MarkModified();
}

// Returns false when the name, cut to kNameBytes, equals the old one; nothing is then journaled or
// recorded for undo.
bool CHierarchyPage::RenameItem(int item, const std::string& text) {
  if (!IsItem(item) || item < kFirstUserItem) return false;
  const std::string name = text.substr(0, kNameBytes);
  if (name == NameOf(item)) return false;
  CZonewrightDoc& doc = *g_pDoc;
  zw::CopyToField(ItemAt(item).Name, sizeof ItemAt(item).Name, name);
  // The journal record comes before the undo record, which refers to the item's LastJournalPos.
  doc.AppendJournalRecord(JOURNAL_ITEM_CHANGED, item, JOURNAL_ITEM);
  if (g_pView && !g_pView->Replaying)
    g_pView->AddUndoRecord(UNDO_RENAME_ITEM, static_cast<uint32_t>(item), ItemAt(item).LastJournalPos, 0, 0);
  ShowNodeName(item, name);
  return true;
}

void CHierarchyPage::ShowNodeName(int item, const std::string& name) {
  const wxTreeItemId node = NodeOf(item);
  if (!node.IsOk()) return;
  tree_->SetItemText(node, zw::FromCp1252(name));
  const wxTreeItemId parent = tree_->GetItemParent(node);
  // The siblings are sorted by name, so a new name may have to move the node.
  if (parent.IsOk()) tree_->SortChildren(parent);
}

void CHierarchyPage::OnChangeColor() {
  CloseContextMenu();
  if (!IsItem(CurItem) || CurItem == 0) return;
  if (ChooseItemColour(*g_pDoc, CurItem)) RedrawMap();
}

void CHierarchyPage::OnItemProperties() {
  CloseContextMenu();
  if (!IsItem(CurItem) || CurItem == 0 || !g_pDoc) return;
  CZonewrightDoc& doc = *g_pDoc;
  const int item = CurItem;
  HierarchyItem& it = ItemAt(item);
  const int level = it.Level;
  // The level is used as an index into the level names and styles below, so values outside 0 to 5
  // stop here.
  if (level < 0 || level > 5) return;
  CHierarchyPropertiesDlg dialog(this);
  dialog.Name = NameOf(item);
  dialog.LevelName = g_LevelNames.Names[level];
  dialog.Created = FormatItemDate(it.Created);
  dialog.LastModified = FormatItemDate(it.Changed);
  dialog.Colour = it.Colour;
  const int result = dialog.DoModal();
  if (result == CHierarchyPropertiesDlg::kDeleteResult) {
    OnDeleteItem();
    return;
  }
  if (result != wxID_OK) return;
  // Compared before the colour is overwritten further down, since it decides whether the map needs
  // a redraw.
  const bool recoloured = dialog.Colour != it.Colour;
  const std::string name = dialog.Name.substr(0, kNameBytes);
  // The name is written directly and not through RenameItem, so the single journal record below
  // covers the name, colour and change date together.
  if (name != NameOf(item)) {
    zw::CopyToField(it.Name, sizeof it.Name, name);
    ShowNodeName(item, name);
  }
  // The level name belongs to the whole level, not to this item, and the level's style holds two
  // more copies that must match.
  g_LevelNames.Names[level] = dialog.LevelName;
  LayerRecord& style = doc.LevelStyles[level];
  zw::CopyToField(style.Name, sizeof style.Name, dialog.LevelName);
  zw::CopyToField(style.DisplayName, sizeof style.DisplayName, dialog.LevelName);
  it.Colour = dialog.Colour;
  it.Changed = doc.RecordDate;
  doc.AppendJournalRecord(JOURNAL_ITEM_CHANGED, item, JOURNAL_ITEM);
  doc.MarkModified();
  if (g_pView) g_pView->RebuildShownLegend();
  if (recoloured) RedrawMap();
}

// Flips one item and gives its whole subtree the same state. Switching on also displays the
// ancestors up to the root, as an item needs them shown; switching off leaves them alone.
void CHierarchyPage::ToggleItemDisplay(int item) {
  if (!IsItem(item) || !g_pView) return;
  CZonewrightDoc& doc = *g_pDoc;
  const wxTreeItemId root = NodeOf(0);
  HierarchyItem& it = ItemAt(item);
  // Refuses to switch on an empty root while the unassigned units are hidden too.
  if (NodeOf(item) == root && root.IsOk() && !tree_->ItemHasChildren(root) && !(g_pView->Flags & VF_SHOW_UNASSIGNED) &&
      !(it.Flags & ITEM_DISPLAYED)) {
    Program().ShowError(10060);
    return;
  }
  it.Flags ^= ITEM_DISPLAYED;
  // Holds either the display bit or 0, so the loop below can put it straight into the flags of the
  // descendants.
  const uint32_t shown = it.Flags & ITEM_DISPLAYED;
  if (item != 0 && shown) {
    for (int p = it.Parent, steps = 0; steps <= doc.ItemCount && p >= 0 && p <= doc.ItemCount; ++steps) {
      ItemAt(p).Flags |= ITEM_DISPLAYED;
      if (p == 0) break;
      p = ItemAt(p).Parent;
    }
  }
  // NextItem steps through the items below the given one and returns 0 at the end; the step count
  // stops a walk that would not end.
  int x = doc.NextItem(item, item);
  for (int steps = 0; x != 0 && steps <= doc.ItemCount; ++steps, x = doc.NextItem(x, item))
    ItemAt(x).Flags = (ItemAt(x).Flags & ~ITEM_DISPLAYED) | shown;
  if (ItemAt(3).Flags & ITEM_DISPLAYED) g_pView->Flags |= VF_SHOW_UNASSIGNED;
  RefreshItems();
}

void CHierarchyPage::OnDisplayOnlyThisItem() {
  CloseContextMenu();
  if (!HasItems() || !g_pView) return;
  // ToggleItemDisplay flips the bit, so it must be clear beforehand for the call to switch the
  // item on.
  for (int i = 0; i <= g_pDoc->ItemCount; ++i) ItemAt(i).Flags &= ~ITEM_DISPLAYED;
  g_pView->Flags &= ~VF_SHOW_UNASSIGNED;
  ToggleItemDisplay(CurItem);
  g_pView->ZoomToFullExtent(true);
}

void CHierarchyPage::OnShowUnassigned() {
  CloseContextMenu();
  if (!HasItems() || !g_pView) return;
  if (g_pView->HierarchySlot == 0) g_pView->Flags ^= VF_SHOW_UNASSIGNED;
  // The unassigned item has the number 6 - level, so item 3 stands for level 3.
  ToggleItemDisplay(6 - g_pView->CurrentLevel);
  g_pView->ZoomToFullExtent(true);
}

void CHierarchyPage::OnAllOn() {
  if (!HasItems()) return;
  for (int i = 0; i <= g_pDoc->ItemCount; ++i)
    if (g_pDoc->CanUserAccessItem(i)) ItemAt(i).Flags |= ITEM_DISPLAYED;
  if (g_pView) g_pView->Flags |= VF_SHOW_UNASSIGNED;
  RefreshItems();
  if (g_pView) g_pView->ZoomToFullExtent(true);
}

void CHierarchyPage::OnAllOff() {
  if (!HasItems()) return;
  for (int i = 0; i <= g_pDoc->ItemCount; ++i) ItemAt(i).Flags &= ~ITEM_DISPLAYED;
  if (g_pView) g_pView->Flags &= ~VF_SHOW_UNASSIGNED;
  RefreshItems();
  if (g_pView) g_pView->ZoomToFullExtent(true);
}

// Adds a folder one level higher and moves the selected item into it, both within one undo group.
// The label editor then opens on the new folder.
void CHierarchyPage::OnAddFolderAbove() {
  CloseContextMenu();
  if (!IsItem(CurItem) || CurItem < kFirstUserItem || !g_pView) return;
  const int selected = CurItem;
  // Read before the move, because the icon of the parent left behind has to be refreshed
  // afterwards.
  const int oldParent = ItemAt(selected).Parent;
  AdvanceUndoGroup();
  const int level = ItemAt(selected).Level + 1;
  if (AddHierarchyItem(level, zw::LoadString(201)) != AddItemResult::Added) return;
  // Under the Undo or Redo tool (the table import) nothing enters the log.
  g_pView->ReparentItem(selected, !IsReplayTool(g_pView->CurrentTool));
  MoveTreeItem(selected);
  UpdateItemIcon(oldParent);
  if (level == g_pView->CurrentLevel) RedrawMap();
  // A new item gets the highest number, so ItemCount names the folder just added.
  CurItem = g_pDoc->ItemCount;
  const wxTreeItemId node = NodeOf(g_pDoc->ItemCount);
  if (node.IsOk()) tree_->EditLabel(node);
}

void CHierarchyPage::OnAddFolderBelow() {
  CloseContextMenu();
  if (!IsItem(CurItem) || !g_pView) return;
  const int selected = CurItem;
  SelectItem(selected);
  AdvanceUndoGroup();
  // The root is treated like a district, so a folder added there lies one level lower.
  const int working = selected == 0 ? static_cast<int>(LEVEL_DISTRICT) : ItemAt(selected).Level;
  if (working > LEVEL_TERRITORY) {
    if (AddHierarchyItem(working - 1, zw::LoadString(201)) != AddItemResult::Added) return;
  } else {
    // Nothing can be added under a territory, so a district takes its place. A territory named
    // "North" yields a district "North" with the territory inside it, renamed to the text of
    // string 201. The old name is saved because RenameItem overwrites it.
    const std::string oldName = NameOf(selected);
    SelectItem(0);
    if (AddHierarchyItem(LEVEL_DISTRICT, oldName) != AddItemResult::Added) return;
    g_pView->ReparentItem(selected, true);
    RenameItem(selected, zw::LoadString(201));
    MoveTreeItem(selected);
  }
  CurItem = g_pDoc->ItemCount;
  const wxTreeItemId node = NodeOf(g_pDoc->ItemCount);
  if (node.IsOk()) tree_->EditLabel(node);
}

// The levels decide what a drop does. On an item one level higher the dragged item moves there; on
// another item of its own level it is merged after a question; other combinations move nothing.
void CHierarchyPage::DropTreeItem() {
  tree_->Dragging = 0;
  if (!HasItems() || !g_pView) return;
  const int d = ItemOfNode(tree_->DragNode);
  const wxTreeItemId targetNode = tree_->GetSelection();
  if (!IsItem(d) || d < kFirstUserItem || !targetNode.IsOk()) return;
  const int dl = ItemAt(d).Level;
  // A drop on the root means the built-in item one level above the dragged one: level 3 gives item
  // 2, level 4 gives item 1 and level 5 gives 0, the root itself.
  const int t = targetNode == NodeOf(0) ? 5 - dl : ItemOfNode(targetNode);
  if (!IsItem(t)) return;
  const int tl = t == 0 ? static_cast<int>(LEVEL_ROOT) : ItemAt(t).Level;
  const int oldParent = ItemAt(d).Parent;
  AdvanceUndoGroup();
  if (tl == dl + 1) {
    // Names the destination for ReparentItem, which takes it from the current item of that level.
    g_pDoc->CurrentItem[tl] = t;
    if (t != oldParent) {
      g_pView->ReparentItem(d, true);
      MoveTreeItem(d);
      UpdateItemIcon(oldParent);
    }
    return;
  }
  if (tl == dl && t != d) {
    const std::string text = Format2(251, NameOf(d), NameOf(t));
    if (zw::Ui().MessageBox(text, zw::LoadString(139), zw::MsgButtons::YesNo, zw::MsgIcon::Question) ==
        zw::ID_MSG_YES) {
      // Taken before the merge, since the dragged item no longer exists afterwards.
      const RectL rect = g_pView->GetItemScreenRect(d);
      MergeItemInto(d, t);
      const RectL pixels = g_pView->LogicalRectToDevice(rect);
      if (pixels.left < pixels.right) g_pView->RequestRedraw(pixels, true);
    }
  }
  UpdateItemIcon(oldParent);
}

// --- context menu, keys and commands ---------------------------------------------------

wxMenu* CHierarchyPage::BuildContextMenu() {
  CloseContextMenu();
  if (!HasItems()) return nullptr;
  // The menu's commands act on CurItem, so it is set here from the node clicked, or from the
  // selection if there is none.
  CurItem = std::max(0, ItemOfNode(tree_->CurrentNode.IsOk() ? tree_->CurrentNode : tree_->GetSelection()));
  const HierarchyItem& it = ItemAt(CurItem);
  const int level = CurItem == 0 ? static_cast<int>(LEVEL_ROOT) : it.Level;
  const bool rootNode = NodeOf(CurItem) == NodeOf(0);
  Popup = std::make_unique<wxMenu>();
  // Ids of 32,768 and up reach wx through the program's id mapping.
  auto add = [this](int id, unsigned text) { Popup->Append(zw::WxId(id), zw::FromCp1252(zw::LoadString(text))); };
  add(ID_DISPLAY_ONLY_ITEM, 277);
  if (level < LEVEL_ROOT) {
    add(ID_ITEM_PROPERTIES, 172);
    add(ID_CHANGE_COLOR, 159);
    if ((it.Flags & ITEM_DISPLAYED) && ItemHasAlignmentMembers(CurItem, false)) add(ID_ZOOM_IN_ITEM, 169);
  }
  // Needs a free level between the item and the top: with TopLevel 5 an item of level 3 qualifies
  // and one of level 4 does not.
  if (!rootNode && level < LEVEL_REGION && level < g_pDoc->TopLevel - 1) add(ID_ADD_FOLDER_ABOVE, 274);
  // A territory that already lies two user folders deep is not offered another.
  const bool nestedTerritory = level == LEVEL_TERRITORY && it.Parent >= kFirstUserItem &&
                               ItemAt(it.Parent).Parent >= kFirstUserItem;
  if (!nestedTerritory) add(ID_ADD_FOLDER_BELOW, 157);
  if (CurItem > 3) {
    add(ID_DELETE_ITEM, 161);
    add(ID_RENAME_ITEM, 162);
  }
  if (rootNode) {
    Popup->AppendCheckItem(zw::WxId(ID_SHOW_UNASSIGNED), zw::FromCp1252(zw::LoadString(278)));
    const int unassigned = g_pView ? 6 - g_pView->CurrentLevel : 3;
    // The mark needs both the item's display bit and the view's flag, the two that
    // OnShowUnassigned works on.
    Popup->Check(zw::WxId(ID_SHOW_UNASSIGNED), IsItem(unassigned) && (ItemAt(unassigned).Flags & ITEM_DISPLAYED) && g_pView &&
                                         (g_pView->Flags & VF_SHOW_UNASSIGNED));
  }
  // Popup keeps ownership, so the pointer is good only until CloseContextMenu frees the menu.
  return Popup.get();
}

void CHierarchyPage::CloseContextMenu() {
  // A command chosen from the menu runs while the menu is still being shown;
  // the menu then goes once the popup has returned.
  if (popupShown_) {
    closeAfterPopup_ = true;
    return;
  }
  Popup.reset();
}

void CHierarchyPage::OnRightClick(wxTreeEvent& event) {
  tree_->CurrentNode = event.GetItem();
  wxMenu* menu = BuildContextMenu();
  if (!menu) return;
  wxRect label;
  wxPoint at = ScreenToClient(wxGetMousePosition());
  if (tree_->GetBoundingRect(event.GetItem(), label, true)) at = wxPoint(label.GetRight() + 10, label.y);
  // Commands come to the page; the menu object lives until the next command.
  popupShown_ = true;
  // Must be cleared before PopupMenu, which returns only after the menu closes; a command run in
  // between sets it again.
  closeAfterPopup_ = false;
  PopupMenu(menu, tree_->GetPosition() + at);
  popupShown_ = false;
  if (closeAfterPopup_) Popup.reset();
}

void CHierarchyPage::OnTreeKeyDown(wxTreeEvent& event) {
  if (event.GetKeyCode() == WXK_DELETE && CurItem >= 3) {
    OnDeleteItem();
    tree_->LastKey = 0;
    // Returning without Skip keeps the handled key from the tree's own processing.
    return;
  }
  event.Skip();
}

void CHierarchyPage::OnPageCommand(wxCommandEvent& event) {
  if (g_pView) g_pView->CancelTracking();
  // Turns the wx id back into the program's command number, the reverse of the WxId call used to
  // build the menu. Commands not listed are passed on with Skip.
  switch (zw::CommandFromWxId(event.GetId())) {
    case ID_DELETE_ITEM: OnDeleteItem(); break;
    case ID_RENAME_ITEM: OnRename(); break;
    case ID_ITEM_PROPERTIES: OnItemProperties(); break;
    case ID_CHANGE_COLOR: OnChangeColor(); break;
    case ID_DISPLAY_ONLY_ITEM: OnDisplayOnlyThisItem(); break;
    case ID_SHOW_UNASSIGNED: OnShowUnassigned(); break;
    case ID_ADD_FOLDER_ABOVE: OnAddFolderAbove(); break;
    case ID_ADD_FOLDER_BELOW: OnAddFolderBelow(); break;
    case ID_ZOOM_IN_ITEM: OnZoomIn(); break;
    default: event.Skip(); break;
  }
}
