// A tree control with dragging of nodes inside the tree, drops between the
// tree and the map (through the drag broker: on GTK the pointer stays grabbed
// by the window where a drag started), auto-scroll near the edges, selection
// by right click, double-click zoom, and the program's Ctrl shortcuts.
// The owner page decides which drops are valid and processes them.
#pragma once

#include <wx/timer.h>
#include <wx/treectrl.h>

#include <cstdint>
#include <functional>
#include <map>

#include "document/ViewTypes.h"
#include "platform/gui/DragBroker.h"

class CDragTreeCtrl;

// What the page that owns a tree decides and does.
class IDragTreeOwner {
 public:
  virtual ~IDragTreeOwner() = default;
  // Whether dropping dragNode on target is allowed (decides the cursor).
  virtual bool IsValidDropTarget(const wxTreeItemId& dragNode, const wxTreeItemId& target) = 0;
  // A left click without a drag, at a client point.
  virtual void OnTreeClick(const wxPoint&) {}
  // A double click on a node; false lets the tree do its default.
  virtual bool OnTreeNodeDoubleClick(const wxTreeItemId&, bool firstNode) { (void)firstNode; return false; }
  // Enter outside in-place editing.
  virtual void OnTreeEnter() {}
  // A drag that started on the map ends over this tree at a client point.
  virtual bool OnMapDragDrop(const wxPoint&) { return false; }
};

// Tree item data: the index of the object a node stands for.
class CTreeIndexData : public wxTreeItemData {
 public:
  explicit CTreeIndexData(int index) : Index(index) {}
  int Index;
};


constexpr int kAutoScrollTimerId = 11062;

class CDragTreeCtrl : public wxTreeCtrl {
 public:
  CDragTreeCtrl(wxWindow* parent, int id, IDragTreeOwner* owner, bool hierarchyTree);
  ~CDragTreeCtrl() override;

  // Starts editing and limits the text to EditMaxLength characters.
  wxTextCtrl* EditLabel(const wxTreeItemId& item, wxClassInfo* textCtrlClass = wxCLASSINFO(wxTextCtrl)) override;

  // Item data of a node (-1 when none).
  int IndexOf(const wxTreeItemId& node) const;
  // Ends the drag and clears every drag field; the drop target (if any)
  // has already been handled.
  void ClearDragState();
  // The auto-scroll step the timer runs; returns the next period in ms, or
  // -1 when scrolling stops.
  int AutoScrollStep();

  // The pointer events, callable by tests with client points.
  void HandleLeftDown(const wxPoint& point, bool& skip);
  void HandleRightDown(const wxPoint& point, bool& skip);
  void HandleMotion(const wxPoint& point, bool leftDown);
  void HandleLeftUp(const wxPoint& point, int keys = 0);
  void HandleDoubleClick(const wxPoint& point, bool& skip);
  // Key press; false when the key was consumed.
  bool HandleKeyDown(int key, bool ctrl);

  wxPoint ClickPoint{0, 0};
  int32_t Dragging = 0;
  int32_t LabelEditing = 0;
  int32_t NoDrop = 0;
  int32_t ButtonDown = 0;
  int32_t ScrollTimerOn = 0;
  uint32_t LastKey = 0;
  wxTreeItemId CurrentNode;
  wxTreeItemId DragNode;
  wxTreeItemId RootNode;
  wxTreeItemId DropNode;
  wxPoint DragHotspot{0, 0};
  wxPoint LastMovePoint{0, 0};
  int EditMaxLength = 19;

 private:
  void OnLeftDown(wxMouseEvent& event);
  void OnRightDown(wxMouseEvent& event);
  void OnMotion(wxMouseEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  void OnDoubleClick(wxMouseEvent& event);
  void OnKeyDown(wxKeyEvent& event);
  void OnKeyUp(wxKeyEvent& event);
  void OnBeginDrag(wxTreeEvent& event);
  void OnTimer(wxTimerEvent& event);
  void StartScrollTimer(int ms);
  void StopScrollTimer();
  bool MapDragRunning() const;
  void UpdateCursor();

  IDragTreeOwner* owner_;
  bool hierarchyTree_;
  wxTimer scrollTimer_;
};
