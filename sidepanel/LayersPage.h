// The Layers tab of the side panel: the document's cartography layers under
// one root node, in drawing order (the first node is drawn first, at the
// bottom; the alignment layer is always first). Each node's state image
// shows whether its layer is hidden, shown, transparent or the alignment
// layer; the page shows and hides layers, reorders them, picks the
// alignment layer and opens Layer Properties.
#pragma once

#include <wx/panel.h>
#include <wx/treebase.h>

#include <cstdint>
#include <memory>

#include "document/Records.h"
#include "sidepanel/DragTreeCtrl.h"

class wxImageList;
class wxMenu;

// Control and command ids of the page.
enum : int {
  ID_LAYER_TREE = 1003,
  ID_LAYER_PROPERTIES = 11011,
  ID_LAYER_LABELS = 32786,
  ID_ALLOW_LABEL_OVERLAP = 11020,
  ID_MAKE_ALIGNMENT_LAYER = 11013,
  ID_BRING_FORWARD = 11006,
  ID_BRING_TO_TOP = 11007,
};

// The state images of a layer node.
enum : int { LAYER_STATE_HIDDEN = 1, LAYER_STATE_SHOWN = 2, LAYER_STATE_TRANSPARENT = 3, LAYER_STATE_ALIGNMENT = 4 };

// A line style of 5 is the null pen: the layer is drawn transparent.
constexpr int32_t kTransparentPen = 5;

class CLayersPage : public wxPanel, public IDragTreeOwner {
 public:
  explicit CLayersPage(wxWindow* parent);
  ~CLayersPage() override;
  CLayersPage(const CLayersPage&) = delete;
  CLayersPage& operator=(const CLayersPage&) = delete;

  // Fills the tree from the document's draw order; the alignment layer's
  // node comes first and is selected.
  void FillLayerTree();
  // Deletes every node of the layer tree.
  void DeleteAllNodes();
  // Sets one node's state image from its layer.
  void UpdateLayerState(const wxTreeItemId& node);
  // The state image a layer shows.
  int LayerStateImage(int layer) const;

  // Where MoveLayerNode puts a node: first, last, or beside another node
  // (after it when moving down, before it when moving up).
  enum class Place { First, Last, Beside };
  // Moves a layer node among the root's children and rewrites the
  // document's draw order from the tree; `target` is used with Beside.
  void MoveLayerNode(const wxTreeItemId& node, Place place, const wxTreeItemId& target, bool redraw);
  // The node of a layer, or an invalid one.
  wxTreeItemId FindLayerNode(int layer) const;
  // Selects the layer whose code matches and makes it the alignment layer.
  void SelectAlignmentLayerByCode(int code);
  // Makes `layer` the alignment layer of the view and the program: its
  // node first, the map's centre and scale kept, every item's linked unit
  // forgotten and the hierarchy icons refreshed. Nothing when it already is.
  void ChangeAlignmentLayer(int layer);

  // --- commands --------------------------------------------------------------
  void OnLayerProperties();
  void OnAllowLabelOverlap();
  void OnMakeAlignmentLayer();
  void OnBringForward();
  void OnBringToTop();
  // The context menu for CurLayer, built but not shown (owned by Popup).
  wxMenu* BuildContextMenu();
  void CloseContextMenu();

  // Whether a command of the Layers menu may run now, and whether 11020
  // is ticked.
  bool HasSelectedLayer() const;
  bool CanArrangeSelectedLayer() const;
  bool CanToggleOverlap() const;
  bool OverlapTicked() const;

  // --- IDragTreeOwner ----------------------------------------------------------
  bool IsValidDropTarget(const wxTreeItemId& dragNode, const wxTreeItemId& target) override;
  void OnTreeClick(const wxPoint& point) override;
  bool OnTreeNodeDoubleClick(const wxTreeItemId& node, bool firstNode) override;

  CDragTreeCtrl* Tree() const { return tree_; }
  int LayerOfNode(const wxTreeItemId& node) const { return tree_->IndexOf(node); }

  int32_t TreeReady = 0;
  int32_t CurLayer = 0;
  int32_t RootImage = 2;
  int32_t LayerImage = 1;
  wxTreeItemId LayerNode[kLayerSlots];
  std::unique_ptr<wxMenu> Popup;

 private:
  // A click on a node's state image.
  void ToggleLayerDisplay(int layer);
  // Refuses a change of order that concerns the alignment layer (message
  // 10009); true when refused.
  bool RefusedForAlignmentLayer(int layer);
  // The drop of one layer's node on another's, after the selection
  // notification that announced it has returned.
  void DropLayer(int dragged, int target);
  void RewriteDrawOrder();
  void RedrawWholeMap();

  void OnSelChanged(wxTreeEvent& event);
  void OnRightClick(wxTreeEvent& event);
  void OnPageCommand(wxCommandEvent& event);

  CDragTreeCtrl* tree_ = nullptr;
  std::unique_ptr<wxImageList> normalImages_;
  std::unique_ptr<wxImageList> stateImages_;
  int moving_ = 0;                // >0 while the page itself changes the nodes
  bool popupShown_ = false;       // the context menu is on the screen
  bool closeAfterPopup_ = false;  // a command closed it meanwhile
};

// Attaches the Layers menu's commands, with their rules, to the object that
// owns them (the map view); they act on the side panel's Layers tab.
void BindLayersMenu(wxEvtHandler& target);
