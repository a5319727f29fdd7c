/*
 * Runs node dragging, edge scrolling and Ctrl shortcuts for a tree. A left press records
 * CurrentNode, the toolkit's begin-drag event copies it to DragNode, motion tracks DropNode, and
 * the release hands the drop to the owner page or, outside the tree, to the drag broker. The
 * Handle methods do the work on plain client points, and the On adapters turn their results into
 * event skipping. DragState, DragItem and DragLevel in g_pView publish the running drag, so the
 * pointer code returns early while there is no view.
 */
#include "sidepanel/DragTreeCtrl.h"

#include <wx/app.h>
#include <wx/textctrl.h>

#include <algorithm>

#include "document/Globals.h"
#include "document/ZonewrightDoc.h"
#include "mapview/MouseInput.h"
#include "mapview/ViewLifecycle.h"
#include "mapview/ViewGlobals.h"
#include "mapview/ZonewrightView.h"
#include "resources/CommandIds.h"

namespace {

constexpr uint32_t kAlignmentTool = 32777;
constexpr int kAlignmentCursor = 133;

bool AlignmentToolOnHierarchyTab() {
  return g_pView && g_pView->HierarchyTabActive && g_pView->CurrentTool == kAlignmentTool;
}

// The Ctrl shortcuts: the view's commands go to the map view, the
// application's to the main frame (which routes them on).
struct Shortcut {
  int key;
  int command;
  bool toView;
};
// Keys are upper-case letters. A Ctrl letter missing from this table falls through to the tree.
constexpr Shortcut kShortcuts[] = {
    {'A', 57644, true},  {'N', 57600, false}, {'O', 57601, false}, {'P', 57607, true},
    {'S', 57603, true},  {'W', 32794, false}, {'Z', 57643, true},
};

}  // namespace

// --- tree control ------------------------------------------------------------

CDragTreeCtrl::CDragTreeCtrl(wxWindow* parent, int id, IDragTreeOwner* owner, bool hierarchyTree)
    : wxTreeCtrl(parent, id, wxDefaultPosition, wxDefaultSize,
                 wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_EDIT_LABELS | wxTR_SINGLE | wxBORDER_SUNKEN),
      owner_(owner),
      hierarchyTree_(hierarchyTree),
      scrollTimer_(this, kAutoScrollTimerId) {
  Bind(wxEVT_LEFT_DOWN, &CDragTreeCtrl::OnLeftDown, this);
  Bind(wxEVT_RIGHT_DOWN, &CDragTreeCtrl::OnRightDown, this);
  Bind(wxEVT_MOTION, &CDragTreeCtrl::OnMotion, this);
  Bind(wxEVT_LEFT_UP, &CDragTreeCtrl::OnLeftUp, this);
  Bind(wxEVT_LEFT_DCLICK, &CDragTreeCtrl::OnDoubleClick, this);
  Bind(wxEVT_KEY_DOWN, &CDragTreeCtrl::OnKeyDown, this);
  Bind(wxEVT_KEY_UP, &CDragTreeCtrl::OnKeyUp, this);
  Bind(wxEVT_TREE_BEGIN_DRAG, &CDragTreeCtrl::OnBeginDrag, this, id);
  Bind(wxEVT_TIMER, &CDragTreeCtrl::OnTimer, this, kAutoScrollTimerId);
  // Both callbacks capture this and receive screen points, so they convert to client points first.
  // The destructor has to unregister them.
  DragBroker().RegisterTarget(
      this,
      [this](const wxPoint& screen, int) {
        const bool taken = owner_ && owner_->OnMapDragDrop(ScreenToClient(screen));
        // Cleared after the owner has answered, so its drop code still sees the drag fields.
        ClearDragState();
        return taken;
      },
      [this](const wxPoint& screen, bool inside) {
        // The button counts as held during a broker drag. Passing false could make HandleMotion
        // treat the move as a missed release.
        if (inside) HandleMotion(ScreenToClient(screen), true);
        else StopScrollTimer();
      });
}

CDragTreeCtrl::~CDragTreeCtrl() {
  scrollTimer_.Stop();
  DragBroker().UnregisterTarget(this);
}

// Returns null when no editor opens. A limit of zero or less leaves the text length unrestricted.
wxTextCtrl* CDragTreeCtrl::EditLabel(const wxTreeItemId& item, wxClassInfo* textCtrlClass) {
  wxTextCtrl* edit = wxTreeCtrl::EditLabel(item, textCtrlClass);
  if (edit && EditMaxLength > 0) edit->SetMaxLength(static_cast<unsigned long>(EditMaxLength));
  return edit;
}

int CDragTreeCtrl::IndexOf(const wxTreeItemId& node) const {
  if (!node.IsOk()) return -1;
  auto* data = dynamic_cast<CTreeIndexData*>(GetItemData(node));
  return data ? data->Index : -1;
}

// DragNode must be unset because a drag begun in this tree also sets VF_BUTTON_DOWN; the flag
// alone does not tell the two apart.
bool CDragTreeCtrl::MapDragRunning() const {
  return !DragNode.IsOk() && AlignmentToolOnHierarchyTab() && (g_pView->Flags & VF_BUTTON_DOWN);
}

void CDragTreeCtrl::UpdateCursor() {
  if (NoDrop) SetCursor(wxCursor(wxCURSOR_NO_ENTRY));
  else if (AlignmentToolOnHierarchyTab()) SetCursor(ViewCursor(kAlignmentCursor));
  else SetCursor(wxNullCursor);
}

// With skip left false the press never reaches the tree's default handling, so a press on empty
// space changes nothing. Only a press that passes the checks below records the node that a later
// drag picks up.
void CDragTreeCtrl::HandleLeftDown(const wxPoint& point, bool& skip) {
  skip = false;
  if (!g_pView) {
    skip = true;
    return;
  }
  int flags = 0;
  const wxTreeItemId node = HitTest(point, flags);
  if (!node.IsOk()) return;
  // The root's label cannot be edited and the root cannot be collapsed.
  if ((flags & wxTREE_HITTEST_ONITEMLABEL) && node == GetSelection() && g_pView->HierarchyTabActive &&
      hierarchyTree_ && IndexOf(node) >= 0 && IndexOf(node) < 4)
    return;
  if ((flags & wxTREE_HITTEST_ONITEMBUTTON) && node == GetRootItem()) return;
  ClickPoint = point;
  CurrentNode = node;
  ButtonDown = 1;
  skip = true;
}

void CDragTreeCtrl::HandleRightDown(const wxPoint& point, bool& skip) {
  skip = false;
  int flags = 0;
  const wxTreeItemId node = HitTest(point, flags);
  if (!node.IsOk()) return;
  ClickPoint = point;
  CurrentNode = node;
  SelectItem(node);
  skip = true;
}

void CDragTreeCtrl::OnBeginDrag(wxTreeEvent& event) {
  // Not allowed: the drag is run here rather than by the tree's own drag.
  if (g_pView && AlignmentToolOnHierarchyTab()) {
    g_pView->Flags |= VF_BUTTON_DOWN;
    g_pView->DragState = kHierarchyTreeState;
    // The node comes from the recorded press, so CurrentNode must have been set by HandleLeftDown
    // before the drag begins.
    g_pView->DragItem = IndexOf(CurrentNode);
    if (g_pDoc && g_pView->DragItem >= 0 && g_pView->DragItem <= g_pDoc->ItemCount)
      g_pView->DragLevel = g_pDoc->Items[g_pView->DragItem].Level;
  }
  DragNode = CurrentNode;
  event.Veto();
}

// The first move of a drag sets it up, and later moves look for a target. A map drag passing over
// the tree has no DragNode, so it gets no further than starting the scroll timer.
void CDragTreeCtrl::HandleMotion(const wxPoint& point, bool leftDown) {
  if (!g_pView) return;
  // The button went up where this window did not see it.
  if ((ButtonDown || DragNode.IsOk()) && !leftDown) {
    HandleLeftUp(point);
    ButtonDown = 0;
    return;
  }
  // Stored before the early returns because the timer scrolls by this point while the pointer
  // rests.
  LastMovePoint = point;
  // Checking ScrollTimerOn keeps each new move from restarting the one-shot timer and putting the
  // scroll off.
  if (!ScrollTimerOn && (DragNode.IsOk() || MapDragRunning())) StartScrollTimer(100);
  if (!DragNode.IsOk() || DragNode == RootNode) return;

  if (!Dragging) {
    // Dragging is still 0 here, so the owner's selection handler does not take this selection for
    // a drop.
    SelectItem(DragNode);
    // The hotspot is the press point relative to the label, shifted by 17 and -2. A press at (50,
    // 30) on a label at (40, 24) gives (27, 4).
    wxRect label;
    if (GetBoundingRect(DragNode, label, true))
      DragHotspot = wxPoint(ClickPoint.x - label.x + 17, ClickPoint.y - label.y - 2);
    DropNode = DragNode;
    g_pView->DragState = kHierarchyTreeState;
    g_pView->DragItem = IndexOf(DragNode);
    if (g_pDoc && g_pView->DragItem >= 0 && g_pView->DragItem <= g_pDoc->ItemCount)
      g_pView->DragLevel = g_pDoc->Items[g_pView->DragItem].Level;
  } else {
    int flags = 0;
    const wxTreeItemId node = HitTest(point, flags);
    constexpr int kOnNode = wxTREE_HITTEST_ONITEMICON | wxTREE_HITTEST_ONITEMLABEL | wxTREE_HITTEST_ONITEMINDENT |
                            wxTREE_HITTEST_ONITEMRIGHT | wxTREE_HITTEST_ONITEMSTATEICON;
    // Over empty space the last node hit stays the drop target.
    if (node.IsOk() && (flags & kOnNode) && node != DropNode) {
      if (DropNode.IsOk()) SetItemDropHighlight(DropNode, false);
      DropNode = node;
    }
    // Kept as 0 or 1 to compare with NoDrop, so the cursor is set only when the answer changes.
    const int refused = owner_ && !owner_->IsValidDropTarget(DragNode, DropNode) ? 1 : 0;
    if (refused != NoDrop) {
      NoDrop = refused;
      UpdateCursor();
    }
  }
  if (DropNode.IsOk()) SetItemDropHighlight(DropNode, true);
  Dragging = 1;
}

void CDragTreeCtrl::HandleLeftUp(const wxPoint& point, int keys) {
  if (!g_pView) return;
  StopScrollTimer();
  // Both facts are saved now, since the drop and ClearDragState wipe the fields they come from.
  const bool treeDrag = DragNode.IsOk();
  const bool dragged = Dragging != 0;
  if (Dragging) {
    if (DropNode.IsOk()) SetItemDropHighlight(DropNode, false);
    // Released outside the tree: the window under the pointer takes the drop.
    // That drop moves the dragged node (its handle dies) and selects nodes,
    // so this drag is over first: no stale node, no second drop here.
    if (!GetClientRect().Contains(point)) {
      DropNode = DragNode = CurrentNode = wxTreeItemId();
      Dragging = 0;
      DragBroker().DeliverDrop(this, ClientToScreen(point), keys);
    }
    // Reset after the delivery, so the window taking the drop can still read which item was
    // dragged.
    g_pView->DragItem = 0;
  }
  // The map's button was marked down when this drag began; the map never
  // saw the press, so its release is this one.
  if (treeDrag) g_pView->Flags &= ~VF_BUTTON_DOWN;
  int flags = 0;
  const wxTreeItemId node = HitTest(point, flags);
  constexpr int kOnNode = wxTREE_HITTEST_ONITEMICON | wxTREE_HITTEST_ONITEMLABEL | wxTREE_HITTEST_ONITEMSTATEICON;
  if (node.IsOk() && (flags & kOnNode)) {
    CurrentNode = node;
    // The owner's selection handler processes the drop while Dragging is set.
    if (Dragging) SelectItem(node);
  }
  ClickPoint = point;
  // Must follow SelectItem, whose handler relies on Dragging and the drag nodes.
  ClearDragState();
  UpdateCursor();
  if (!dragged && owner_) owner_->OnTreeClick(point);
}

// The highlight goes first, while DropNode still names the row that carries it.
void CDragTreeCtrl::ClearDragState() {
  StopScrollTimer();
  if (DropNode.IsOk()) SetItemDropHighlight(DropNode, false);
  NoDrop = 0;
  ButtonDown = 0;
  Dragging = 0;
  DragNode = wxTreeItemId();
  DropNode = wxTreeItemId();
}

// The tree's own action runs only for a node other than the root that the owner declined. The root
// is therefore never toggled by a double click.
void CDragTreeCtrl::HandleDoubleClick(const wxPoint& point, bool& skip) {
  skip = false;
  if (!g_pView) return;
  int flags = 0;
  const wxTreeItemId node = HitTest(point, flags);
  if (!node.IsOk()) return;
  ClickPoint = point;
  const bool first = node == GetRootItem();
  if (!(owner_ && owner_->OnTreeNodeDoubleClick(node, first)) && !first) skip = true;
}

// A matching shortcut counts as consumed even when there is no target to receive it.
bool CDragTreeCtrl::HandleKeyDown(int key, bool ctrl) {
  LastKey = static_cast<uint32_t>(key);
  if (ctrl && key >= 'A' && key <= 'Z') {
    for (const Shortcut& s : kShortcuts) {
      if (s.key != key) continue;
      wxCommandEvent command(wxEVT_MENU, zw::WxId(s.command));
      wxEvtHandler* target = nullptr;
      if (s.toView) target = g_pView;
      else if (wxTheApp && wxTheApp->GetTopWindow()) target = wxTheApp->GetTopWindow()->GetEventHandler();
      if (target) target->ProcessEvent(command);
      return false;
    }
  }
  if (key == WXK_ESCAPE) return false;
  if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) {
    if (owner_) owner_->OnTreeEnter();
    return false;
  }
  return true;
}

// The delay shrinks as the pointer nears the edge. With rows 16 high and y at 4, the result is 4 *
// 100 / 16 = 25 ms; at or beyond the edge it is 0, which StartScrollTimer raises to 1.
int CDragTreeCtrl::AutoScrollStep() {
  ScrollTimerOn = 1;
  const wxSize client = GetClientSize();
  const wxTreeItemId first = GetFirstVisibleItem();
  int h = 16;
  wxRect r;
  if (first.IsOk() && GetBoundingRect(first, r) && r.height > 0) h = r.height;
  const int y = LastMovePoint.y;
  if (y < h) {
    if (first.IsOk()) {
      const wxTreeItemId prev = GetPrevVisible(first);
      if (prev.IsOk()) ScrollTo(prev);
    }
    Refresh();
    Update();
    return std::max(0, y) * 100 / h;
  }
  // Between the two edge bands scrolling ends, and clearing the flag lets a later move start it
  // again. With a height of 200 and rows of 16, the lower band begins below y = 184.
  if (y <= client.y - h) {
    Refresh();
    ScrollTimerOn = 0;
    return -1;
  }
  // Finds the first row that reaches the bottom edge and brings it fully into view, which advances
  // the tree by about one row.
  for (wxTreeItemId n = first; n.IsOk(); n = GetNextVisible(n)) {
    if (GetBoundingRect(n, r) && r.GetBottom() >= client.y) {
      EnsureVisible(n);
      break;
    }
  }
  Refresh();
  Update();
  return std::max(0, client.y - y) * 100 / h;
}

void CDragTreeCtrl::StartScrollTimer(int ms) {
  ScrollTimerOn = 1;
  scrollTimer_.StartOnce(std::max(1, ms));
}

void CDragTreeCtrl::StopScrollTimer() {
  scrollTimer_.Stop();
  ScrollTimerOn = 0;
}

// The timer fires once per start, so each tick must arm the next with the delay just computed.
void CDragTreeCtrl::OnTimer(wxTimerEvent&) {
  scrollTimer_.Stop();
  // A release may have come between two ticks.
  if (!DragNode.IsOk() && !MapDragRunning()) {
    ScrollTimerOn = 0;
    return;
  }
  const int next = AutoScrollStep();
  if (next >= 0) StartScrollTimer(next);
}

// --- event adapters ------------------------------------------------------------

void CDragTreeCtrl::OnLeftDown(wxMouseEvent& event) {
  bool skip = true;
  HandleLeftDown(event.GetPosition(), skip);
  event.Skip(skip);
}

void CDragTreeCtrl::OnRightDown(wxMouseEvent& event) {
  bool skip = true;
  HandleRightDown(event.GetPosition(), skip);
  event.Skip(skip);
}

void CDragTreeCtrl::OnMotion(wxMouseEvent& event) {
  HandleMotion(event.GetPosition(), event.LeftIsDown());
  event.Skip();
}

void CDragTreeCtrl::OnLeftUp(wxMouseEvent& event) {
  // Read before HandleLeftUp, which resets Dragging.
  const bool dragged = Dragging != 0;
  HandleLeftUp(event.GetPosition(), MouseKeysOf(event));
  // After a drag the tree must not see a click (it would start editing).
  event.Skip(!dragged);
}

void CDragTreeCtrl::OnDoubleClick(wxMouseEvent& event) {
  bool skip = true;
  HandleDoubleClick(event.GetPosition(), skip);
  event.Skip(skip);
}

void CDragTreeCtrl::OnKeyDown(wxKeyEvent& event) {
  event.Skip(HandleKeyDown(event.GetKeyCode(), event.ControlDown()));
}

void CDragTreeCtrl::OnKeyUp(wxKeyEvent& event) {
  LastKey = 0;
  event.Skip();
}
