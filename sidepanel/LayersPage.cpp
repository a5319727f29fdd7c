/*
 * Keeps the tree of loaded layers in step with the document's draw order: the order of the root's
 * children is the order written to DrawOrder. Moves from menus, drops and a new alignment layer go
 * through MoveLayerNode, which recreates the node, rewrites that order and marks the document
 * modified. The alignment layer is kept as the first child, so moves that involve it are refused.
 * CurLayer names the layer the commands act on, and LayerNode maps layer numbers to their current
 * nodes. While moving_ is above zero, selection events caused by the page's own changes are
 * ignored.
 */
#include "sidepanel/LayersPage.h"

#include <wx/imaglist.h>
#include <wx/menu.h>
#include <wx/sizer.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "document/Globals.h"
#include "document/ProgramContext.h"
#include "document/ZonewrightDoc.h"
#include "mapview/ViewGlobals.h"
#include "mapview/ZonewrightView.h"
#include "platform/Text.h"
#include "platform/UiServices.h"
#include "resources/CommandIds.h"
#include "resources/StringTable.h"
#include "sidepanel/HierarchyImages.h"
#include "sidepanel/LayerPropertiesDlg.h"

namespace {

constexpr unsigned kMsgAlignmentFirst = 10009;
constexpr unsigned kAskTransparent = 361;

// Slot 0 passes here, whereas HasSelectedLayer asks for 1 or more.
bool IsLayer(int layer) { return layer >= 0 && layer < kLayerSlots; }
bool HasLayers() { return g_pDoc != nullptr; }
// Needs a document, so callers test HasLayers first.
LayerRecord& LayerAt(int layer) { return g_pDoc->Layers[layer]; }
wxString LayerName(int layer) {
  return zw::FromCp1252(zw::FieldText(LayerAt(layer).Name, sizeof LayerAt(layer).Name));
}
int AlignmentLayer() { return g_pView ? g_pView->AlignmentLayer : -1; }

}  // namespace

CLayersPage::CLayersPage(wxWindow* parent) : wxPanel(parent, wxID_ANY) {
  tree_ = new CDragTreeCtrl(this, ID_LAYER_TREE, this, false);
  // Lines and the selection always shown; no expand buttons, no editing.
  tree_->SetWindowStyleFlag(wxTR_NO_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_SINGLE | wxBORDER_SUNKEN);
  tree_->EditMaxLength = 0;
  normalImages_ = MakeLayerImages();
  stateImages_ = MakeCheckStateImages();
  // SetImageList leaves ownership with the page, unlike AssignImageList, so the destructor has to
  // detach both lists.
  tree_->SetImageList(normalImages_.get());
  tree_->SetStateImageList(stateImages_.get());

  tree_->Bind(wxEVT_TREE_SEL_CHANGED, &CLayersPage::OnSelChanged, this);
  tree_->Bind(wxEVT_TREE_ITEM_RIGHT_CLICK, &CLayersPage::OnRightClick, this);
  // The toolkit's tree collapses a node on a double click; the root has no
  // button to open it again.
  tree_->Bind(wxEVT_TREE_ITEM_COLLAPSING, [this](wxTreeEvent& event) {
    if (event.GetItem() == tree_->GetRootItem()) event.Veto();
    else event.Skip();
  });
  tree_->Bind(wxEVT_TREE_BEGIN_LABEL_EDIT, [](wxTreeEvent& event) { event.Veto(); });
  // Bound without an id, so it sees every menu command that reaches the page; OnPageCommand skips
  // those it does not know.
  Bind(wxEVT_MENU, &CLayersPage::OnPageCommand, this);
  // The context menu offers what applies.
  Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) {
    // Not skipping ends the event here, so no handler further up can disable an entry the context
    // menu has already judged to apply.
    if (Popup && Popup->FindItem(event.GetId())) event.Enable(true);
    else event.Skip();
  });
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(tree_, 1, wxEXPAND);
  SetSizer(sizer);
}

CLayersPage::~CLayersPage() {
  // Deleting nodes can raise selection events, which must not run the handler on a page being torn
  // down. The lists are detached here because the page's members are destroyed before the base
  // class destroys the tree.
  ++moving_;
  tree_->DeleteAllItems();
  tree_->SetImageList(nullptr);
  tree_->SetStateImageList(nullptr);
}

// --- building --------------------------------------------------------------------

void CLayersPage::DeleteAllNodes() {
  TreeReady = 0;
  ++moving_;
  tree_->DeleteAllItems();
  --moving_;
  // Cleared along with the tree, as FillLayerTree takes a valid handle to mean that the layer has
  // already been added.
  for (wxTreeItemId& node : LayerNode) node = wxTreeItemId();
  tree_->RootNode = wxTreeItemId();
  tree_->CurrentNode = wxTreeItemId();
  tree_->ClearDragState();
}

void CLayersPage::FillLayerTree() {
  DeleteAllNodes();
  if (!HasLayers() || !g_pView) return;
  CZonewrightDoc& doc = *g_pDoc;
  ++moving_;
  const wxTreeItemId root = tree_->AddRoot("USA", -1, -1, new CTreeIndexData(0));
  tree_->RootNode = root;
  wxTreeItemId alignmentNode;
  for (int k = 0; k < kLayerSlots; ++k) {
    // An entry of -1 stands for the slot's own number, and a layer that already has a node is
    // passed over. With an order of {3, -1, -1, -1}, the loop asks for 3, 1, 2 and again 3, and
    // the second 3 is skipped.
    const int layer = doc.DrawOrder[k] == -1 ? k : doc.DrawOrder[k];
    if (!IsLayer(layer) || !doc.LayerLoaded[layer] || LayerNode[layer].IsOk()) continue;
    const wxTreeItemId node = tree_->AppendItem(root, LayerName(layer), LayerImage, LayerImage, new CTreeIndexData(layer));
    // With no alignment layer set yet, the first candidate in draw order takes the role, in both
    // the view and the program context.
    if (g_pView->AlignmentLayer < 0 && (LayerAt(layer).Flags & LAYER_ALIGNMENT_CANDIDATE)) {
      g_pView->AlignmentLayer = layer;
      Program().AlignmentLayer = layer;
    }
    if (layer == g_pView->AlignmentLayer) {
      // Set before UpdateLayerState below, so that the icon agrees with the flag.
      LayerAt(layer).Flags |= LAYER_DISPLAYED;
      alignmentNode = node;
    }
    LayerNode[layer] = node;
    UpdateLayerState(node);
  }
  --moving_;
  // Filling is no edit of the document: the order it writes is the one the
  // document holds, with the alignment layer first.
  const bool wasModified = doc.IsModified();
  if (alignmentNode.IsOk()) MoveLayerNode(alignmentNode, Place::First, wxTreeItemId(), false);
  else RewriteDrawOrder();
  // Both branches above rewrite the order, and moving a node also marks the document modified, so
  // the earlier flag is put back.
  doc.SetModifiedFlag(wasModified);
  tree_->SetItemImage(root, RootImage, wxTreeItemIcon_Normal);
  tree_->SetItemImage(root, RootImage, wxTreeItemIcon_Selected);
  tree_->Expand(root);
  // Reads the handle from LayerNode, since the move above replaced the node that alignmentNode
  // refers to.
  const int alignment = AlignmentLayer();
  if (IsLayer(alignment) && LayerNode[alignment].IsOk()) {
    tree_->CurrentNode = LayerNode[alignment];
    tree_->SelectItem(LayerNode[alignment]);
    CurLayer = alignment;
  }
  TreeReady = 1;
}

// The tests run in order of precedence. A transparent alignment layer skips its own icon and, when
// displayed, gets the transparent one, while any other layer that is not displayed counts as
// hidden whatever its pen.
int CLayersPage::LayerStateImage(int layer) const {
  if (!HasLayers() || !IsLayer(layer)) return LAYER_STATE_HIDDEN;
  const LayerRecord& record = LayerAt(layer);
  const bool transparent = record.PenStyle == kTransparentPen;
  if (layer == AlignmentLayer() && !transparent) return LAYER_STATE_ALIGNMENT;
  if (!(record.Flags & LAYER_DISPLAYED)) return LAYER_STATE_HIDDEN;
  return transparent ? LAYER_STATE_TRANSPARENT : LAYER_STATE_SHOWN;
}

void CLayersPage::UpdateLayerState(const wxTreeItemId& node) {
  if (!node.IsOk() || node == tree_->GetRootItem()) return;
  tree_->SetItemState(node, LayerStateImage(LayerOfNode(node)));
}

wxTreeItemId CLayersPage::FindLayerNode(int layer) const {
  return IsLayer(layer) ? LayerNode[layer] : wxTreeItemId();
}

// --- order -----------------------------------------------------------------------

void CLayersPage::MoveLayerNode(const wxTreeItemId& node, Place place, const wxTreeItemId& target, bool redraw) {
  // A wxTreeCtrl cannot reorder its items, so a move is a delete and an insert. Handles to the old
  // node are invalid afterwards; LayerNode holds the new one. Nodes that are not direct children
  // of the root are ignored.
  const wxTreeItemId root = tree_->GetRootItem();
  if (!HasLayers() || !node.IsOk() || !root.IsOk() || tree_->GetItemParent(node) != root) return;
  const int layer = LayerOfNode(node);
  if (!IsLayer(layer)) return;

  // The position is an index among the root's children without the moved
  // node; a target that is not one of them leaves nothing to do.
  std::vector<wxTreeItemId> children;
  wxTreeItemIdValue cookie;
  for (wxTreeItemId c = tree_->GetFirstChild(root, cookie); c.IsOk(); c = tree_->GetNextChild(root, cookie))
    children.push_back(c);
  const auto at = [&](const wxTreeItemId& n) {
    return static_cast<int>(std::find(children.begin(), children.end(), n) - children.begin());
  };
  const int from = at(node);
  const int count = static_cast<int>(children.size());
  int to = 0;
  switch (place) {
    case Place::First: to = 0; break;
    // The count still includes the moved node, so count - 1 is the end of the list once it is
    // gone: of 4 children 3 remain, and index 3 appends.
    case Place::Last: to = count - 1; break;
    case Place::Beside: {
      const int t = at(target);
      if (t >= count || t == from) return;
      // Onto the first node from below: the first place stays the first's.
      if (t == 0) return;
      // Without the moved node the target's index is t - 1 below it (the
      // node goes after the target) and t above it (before the target).
      to = t;
      break;
    }
  }

  // Deleting and selecting raise selection events, which OnSelChanged would take for the user's
  // choice or a drop.
  ++moving_;
  tree_->Delete(node);
  LayerNode[layer] = wxTreeItemId();
  const wxTreeItemId moved =
      tree_->InsertItem(root, static_cast<size_t>(to), LayerName(layer), LayerImage, LayerImage, new CTreeIndexData(layer));
  LayerNode[layer] = moved;
  UpdateLayerState(moved);
  tree_->CurrentNode = moved;
  tree_->SelectItem(moved);
  --moving_;
  // OnSelChanged was held off, so its bookkeeping is repeated here.
  CurLayer = layer;
  if (g_pView) g_pView->LabelTarget = CurLayer + 10;

  RewriteDrawOrder();
  g_pDoc->MarkModified();
  tree_->Update();
  if (redraw) RedrawWholeMap();
}

void CLayersPage::RewriteDrawOrder() {
  CZonewrightDoc& doc = *g_pDoc;
  // Entries past the last child stay -1: children 5, 2 and 7 give {5, 2, 7, -1, ...}. Without a
  // root the whole order is -1. A document has to be open.
  std::fill(std::begin(doc.DrawOrder), std::end(doc.DrawOrder), -1);
  const wxTreeItemId root = tree_->GetRootItem();
  if (!root.IsOk()) return;
  int k = 0;
  wxTreeItemIdValue cookie;
  for (wxTreeItemId c = tree_->GetFirstChild(root, cookie); c.IsOk() && k < kLayerSlots;
       c = tree_->GetNextChild(root, cookie))
    doc.DrawOrder[k++] = LayerOfNode(c);
}

void CLayersPage::RedrawWholeMap() {
  if (g_pView) g_pView->RequestRedraw(static_cast<const RectL*>(nullptr), true);
}

// Answering true also shows an error, so callers test it last, once the move is otherwise
// possible.
bool CLayersPage::RefusedForAlignmentLayer(int layer) {
  if (layer != AlignmentLayer()) return false;
  Program().ShowError(kMsgAlignmentFirst);
  return true;
}

// Takes layer numbers because it runs later through CallAfter, when node handles from the time of
// the drop may be gone.
void CLayersPage::DropLayer(int dragged, int target) {
  const wxTreeItemId node = FindLayerNode(dragged), onto = FindLayerNode(target);
  if (node.IsOk() && onto.IsOk()) MoveLayerNode(node, Place::Beside, onto, true);
}

// --- the alignment layer -----------------------------------------------------------

void CLayersPage::ChangeAlignmentLayer(int layer) {
  if (!HasLayers() || !g_pView || !IsLayer(layer) || layer == g_pView->AlignmentLayer) return;
  CZonewrightDoc& doc = *g_pDoc;
  CZonewrightView& view = *g_pView;
  const int old = view.AlignmentLayer;
  // Set before the node moves, as the state icon is worked out by comparing with this number.
  view.AlignmentLayer = layer;
  Program().AlignmentLayer = layer;
  LayerAt(layer).Flags |= LAYER_DISPLAYED;
  MoveLayerNode(FindLayerNode(layer), Place::First, wxTreeItemId(), false);
  UpdateLayerState(FindLayerNode(layer));
  // The old number may be -1; the lookup then gives an invalid node, which UpdateLayerState
  // ignores.
  UpdateLayerState(FindLayerNode(old));

  // The extent is the new layer's; the map keeps its centre and scale: the
  // zoom is the one that shows as much of the map over the new extent.
  view.PrepareMapDC(nullptr);
  // Measured before ZoomToFullExtent replaces the extent; it is the half width to be restored.
  const double halfBefore = view.HalfWidth;
  const float centreX = view.CenterX, centreY = view.CenterY, zoom = view.Zoom;
  view.ZoomToFullExtent(false);
  view.CenterX = centreX;
  view.CenterY = centreY;
  view.Zoom = 1.0f;
  view.PrepareMapDC(nullptr);
  const double halfAtOne = view.HalfWidth;
  // The old zoom goes back first, so it stands if no usable ratio comes out below.
  view.Zoom = zoom;
  // A flat extent has no scale: the zoom stays as it was.
  if (halfBefore > 0 && halfAtOne > 0) {
    // At zoom 1 the new extent shows halfAtOne. If that is 200 and the map showed 50 before, the
    // zoom becomes 4, which shows 200 / 4 = 50 again. The test that follows keeps the conversion
    // to float in range.
    const double z = halfAtOne / halfBefore;
    if (std::isfinite(z) && z > 0 && z < FLT_MAX) view.Zoom = static_cast<float>(z);
  }
  view.PrepareMapDC(nullptr);

  // Membership counts on the alignment layer: links and icons are stale.
  for (int i = 1; i <= doc.ItemCount && doc.Items; ++i) doc.Items[i].LinkedUnit = 0;
  doc.Notify(&IDocumentListener::ItemsRefreshed);
  doc.MarkModified();
  RedrawWholeMap();
}

void CLayersPage::SelectAlignmentLayerByCode(int code) {
  if (!g_pView) return;
  const wxTreeItemId root = tree_->GetRootItem();
  if (!root.IsOk()) return;
  wxTreeItemIdValue cookie;
  for (wxTreeItemId c = tree_->GetFirstChild(root, cookie); c.IsOk(); c = tree_->GetNextChild(root, cookie)) {
    const int layer = LayerOfNode(c);
    // The first node in tree order whose code matches wins; without a match nothing changes.
    if (!IsLayer(layer) || g_pView->LayerCode[layer] != code) continue;
    tree_->SelectItem(c);
    CurLayer = layer;
    OnMakeAlignmentLayer();
    // Leaves at once, because the change rebuilds a node and the running enumeration can no longer
    // be relied on.
    return;
  }
}

// --- commands ----------------------------------------------------------------------

bool CLayersPage::HasSelectedLayer() const {
  // A layer counts as selected only while it has a node and the document has units. The menu rules
  // below build on this test.
  return HasLayers() && g_pDoc->UnitCount != 0 && CurLayer >= 1 && CurLayer < kLayerSlots &&
         LayerNode[CurLayer].IsOk();
}

bool CLayersPage::CanArrangeSelectedLayer() const {
  // The alignment layer keeps the first place, so it cannot be arranged, and only layers that
  // could take its role can.
  return HasSelectedLayer() && CurLayer != AlignmentLayer() &&
         (LayerAt(CurLayer).Flags & LAYER_ALIGNMENT_CANDIDATE) != 0;
}

bool CLayersPage::CanToggleOverlap() const {
  return HasSelectedLayer() && !(LayerAt(CurLayer).Flags & LAYER_NO_LABELS);
}

bool CLayersPage::OverlapTicked() const {
  return CanToggleOverlap() && (LayerAt(CurLayer).Flags & LAYER_LABELS_OVERLAP) != 0;
}

void CLayersPage::OnLayerProperties() {
  CloseContextMenu();
  if (!HasLayers() || !g_pView) return;
  CLayerPropertiesDlg dialog(this, this);
  // If this layer is not open, the dialog shows its first listed one instead. Its OK has applied
  // everything by the time it returns, which leaves the redraw.
  dialog.Layer = CurLayer;
  if (dialog.DoModal() == wxID_OK) RedrawWholeMap();
}

void CLayersPage::OnAllowLabelOverlap() {
  CloseContextMenu();
  if (!HasLayers() || !IsLayer(CurLayer)) return;
  LayerAt(CurLayer).Flags ^= LAYER_LABELS_OVERLAP;
  g_pDoc->MarkModified();
  // A hidden layer draws no labels, so the map needs no redraw.
  if (LayerAt(CurLayer).Flags & LAYER_DISPLAYED) RedrawWholeMap();
}

void CLayersPage::OnMakeAlignmentLayer() {
  CloseContextMenu();
  ChangeAlignmentLayer(CurLayer);
}

void CLayersPage::OnBringForward() {
  CloseContextMenu();
  if (!HasLayers() || !IsLayer(CurLayer) || RefusedForAlignmentLayer(CurLayer)) return;
  const wxTreeItemId node = FindLayerNode(CurLayer);
  if (!node.IsOk()) return;
  const wxTreeItemId next = tree_->GetNextSibling(node);
  // The next sibling lies below, so the node goes in after it and the two trade places. The last
  // child has no next sibling and stays.
  if (next.IsOk()) MoveLayerNode(node, Place::Beside, next, true);
}

void CLayersPage::OnBringToTop() {
  CloseContextMenu();
  if (!HasLayers() || !IsLayer(CurLayer) || RefusedForAlignmentLayer(CurLayer)) return;
  const wxTreeItemId node = FindLayerNode(CurLayer);
  if (node.IsOk()) MoveLayerNode(node, Place::Last, wxTreeItemId(), true);
}

// The page owns the menu through Popup, and the returned pointer lasts until CloseContextMenu or
// the next build. Null means there is no layer to offer anything for.
wxMenu* CLayersPage::BuildContextMenu() {
  CloseContextMenu();
  if (!HasLayers() || !IsLayer(CurLayer)) return nullptr;
  const uint32_t flags = LayerAt(CurLayer).Flags;
  Popup = std::make_unique<wxMenu>();
  auto text = [](unsigned id) { return zw::FromCp1252(zw::LoadString(id)); };
  // Command numbers pass through WxId on the way into the menu, and OnPageCommand converts them
  // back with CommandFromWxId.
  Popup->Append(zw::WxId(ID_LAYER_PROPERTIES), text(172));
  if (!(flags & LAYER_NO_LABELS)) {
    Popup->Append(zw::WxId(ID_LAYER_LABELS), text(147));
    Popup->AppendCheckItem(zw::WxId(ID_ALLOW_LABEL_OVERLAP), text(148));
    Popup->Check(zw::WxId(ID_ALLOW_LABEL_OVERLAP), (flags & LAYER_LABELS_OVERLAP) != 0);
  }
  if (CurLayer != AlignmentLayer() && (flags & LAYER_ALIGNMENT_CANDIDATE)) {
    Popup->AppendSeparator();
    Popup->Append(zw::WxId(ID_MAKE_ALIGNMENT_LAYER), text(149));
    Popup->Append(zw::WxId(ID_BRING_FORWARD), text(150));
    Popup->Append(zw::WxId(ID_BRING_TO_TOP), text(151));
  }
  return Popup.get();
}

void CLayersPage::CloseContextMenu() {
  // A command chosen from the menu runs while the menu is still shown; the
  // menu goes once the popup has returned.
  if (popupShown_) {
    closeAfterPopup_ = true;
    return;
  }
  Popup.reset();
}

void CLayersPage::OnPageCommand(wxCommandEvent& event) {
  if (g_pView) g_pView->CancelTracking();
  switch (zw::CommandFromWxId(event.GetId())) {
    case ID_LAYER_PROPERTIES: OnLayerProperties(); break;
    case ID_LAYER_LABELS:
      if (g_pView) g_pView->ShowLabelSelection();
      break;
    case ID_ALLOW_LABEL_OVERLAP: OnAllowLabelOverlap(); break;
    case ID_MAKE_ALIGNMENT_LAYER: OnMakeAlignmentLayer(); break;
    case ID_BRING_FORWARD: OnBringForward(); break;
    case ID_BRING_TO_TOP: OnBringToTop(); break;
    default: event.Skip(); break;
  }
}

// --- notifications -----------------------------------------------------------------

void CLayersPage::ToggleLayerDisplay(int layer) {
  // Needs a document, which OnTreeClick has checked. Ordinary layers switch between shown and
  // hidden, while the alignment layer switches its outlines off, after a question, or on again.
  CZonewrightDoc& doc = *g_pDoc;
  LayerRecord& record = LayerAt(layer);
  const bool alignment = layer == AlignmentLayer();
  if (!alignment) {
    record.Flags ^= LAYER_DISPLAYED;
  } else if (record.PenStyle != kTransparentPen) {
    // The alignment layer is never hidden, only drawn without outlines.
    if (zw::Ui().MessageBox(zw::LoadString(kAskTransparent), Program().Product(), zw::MsgButtons::YesNo,
                            zw::MsgIcon::Question) != zw::ID_MSG_YES)
      return;
    record.PenStyle = kTransparentPen;
    record.PenWidth = 0;
  } else {
    // The former pen is not remembered: outlines return as style 0 at width 1, the properties
    // dialog's code 10.
    record.PenStyle = 0;
    record.PenWidth = 1;
  }
  UpdateLayerState(FindLayerNode(layer));
  tree_->Update();
  doc.MarkModified();
  if (!g_pView) return;
  // Above the alignment layer the map is drawn again from its second place.
  if (alignment) RedrawWholeMap();
  else g_pView->RenderNow(1);
}

void CLayersPage::OnTreeClick(const wxPoint& point) {
  tree_->DragNode = wxTreeItemId();
  if (!HasLayers()) return;
  int flags = 0;
  const wxTreeItemId node = tree_->HitTest(point, flags);
  if (!node.IsOk() || node == tree_->GetRootItem()) return;
  const int layer = LayerOfNode(node);
  // Only a click on the state icon toggles; one on the name or the layer image just selects.
  if (IsLayer(layer) && (flags & wxTREE_HITTEST_ONITEMSTATEICON)) ToggleLayerDisplay(layer);
}

bool CLayersPage::OnTreeNodeDoubleClick(const wxTreeItemId&, bool) {
  tree_->DragNode = wxTreeItemId();
  int flags = 0;
  const wxTreeItemId node = tree_->HitTest(tree_->ClickPoint, flags);
  // Leaves out the indent and the empty space beside a label, so a double click there opens
  // nothing.
  constexpr int kOnNode = wxTREE_HITTEST_ONITEMICON | wxTREE_HITTEST_ONITEMLABEL | wxTREE_HITTEST_ONITEMSTATEICON;
  if (node.IsOk() && node != tree_->GetRootItem() && (flags & kOnNode)) {
    CurLayer = LayerOfNode(node);
    // The dialog's modal loop must not run inside the tree's own click.
    CallAfter([this] { OnLayerProperties(); });
  }
  return true;
}

bool CLayersPage::IsValidDropTarget(const wxTreeItemId& dragNode, const wxTreeItemId& target) {
  if (!target.IsOk() || target == tree_->GetRootItem() || !dragNode.IsOk()) return false;
  const int alignment = AlignmentLayer();
  // Neither end may be the alignment layer, which keeps it first in the tree.
  return LayerOfNode(dragNode) != alignment && LayerOfNode(target) != alignment;
}

void CLayersPage::OnSelChanged(wxTreeEvent& event) {
  if (moving_ || tree_->GetCount() == 0 || !g_pView || !event.GetItem().IsOk()) return;
  if (g_pView->MapReady) g_pView->CancelTracking();
  tree_->CurrentNode = event.GetItem();
  // A negative index is raised to 0, so the label target does not fall below 10.
  CurLayer = std::max(0, LayerOfNode(event.GetItem()));
  g_pView->LabelTarget = CurLayer + 10;
  // A drop arrives as a selection change while Dragging is set: the newly selected node is the
  // target and DragNode the one being moved. The flag is cleared first, so a refused drop does not
  // linger.
  if (!tree_->Dragging) return;
  tree_->Dragging = 0;
  const wxTreeItemId dragNode = tree_->DragNode;
  if (!dragNode.IsOk() || event.GetItem() == tree_->GetRootItem()) return;
  const int dragged = LayerOfNode(dragNode), target = CurLayer;
  if (RefusedForAlignmentLayer(target) || RefusedForAlignmentLayer(dragged)) return;
  // The nodes change once this notification about them has returned.
  CallAfter([this, dragged, target] { DropLayer(dragged, target); });
}

void CLayersPage::OnRightClick(wxTreeEvent& event) {
  const wxTreeItemId node = event.GetItem();
  // The root has no parent and gets no menu.
  if (!node.IsOk() || !tree_->GetItemParent(node).IsOk()) return;
  CurLayer = LayerOfNode(node);
  wxMenu* menu = BuildContextMenu();
  if (!menu) return;
  wxRect label;
  wxPoint at = ScreenToClient(wxGetMousePosition());
  // The rectangle of the label alone is relative to the tree, so the tree's position is added
  // below to get page coordinates.
  if (tree_->GetBoundingRect(node, label, true)) at = wxPoint(label.GetRight() + 10, label.y);
  // PopupMenu returns only after the menu has closed, and a command can run inside it. The flag
  // makes CloseContextMenu defer the deletion to the end of this method. A menu dismissed without
  // a command stays until the next build.
  popupShown_ = true;
  closeAfterPopup_ = false;
  PopupMenu(menu, tree_->GetPosition() + at);
  popupShown_ = false;
  if (closeAfterPopup_) Popup.reset();
}
