// The Alignment tool: a click or a lasso selects units (or whole items above
// the territory level), the Destination dialog names the target, and the
// selection is handed to the alignment operations as one undo group. With
// Ctrl held the tool drags one object onto another instead.
#include <wx/utils.h>

#include <algorithm>

#include "document/Globals.h"
#include "document/ZonewrightDoc.h"
#include "mapview/DestinationDlg.h"
#include "mapview/MouseInput.h"
#include "mapview/SelectSourceDlg.h"
#include "document/ViewDocument.h"
#include "mapview/ZonewrightView.h"
#include "platform/UiServices.h"
#include "resources/StatusTexts.h"
#include "document/HierarchyItems.h"

namespace {

// Keeps the level between LEVEL_TERRITORY and LEVEL_REGION whatever the view shows; the gestures
// below subtract one from it to find the level of the objects they move.
int ShadingLevel(const CZonewrightView& view) {
  return std::clamp(view.CurrentLevel, static_cast<int32_t>(LEVEL_TERRITORY), static_cast<int32_t>(LEVEL_REGION));
}

// Grows the first rectangle to cover the second. An empty rectangle adds nothing, and an empty
// accumulator is replaced, not merged, or its zeros would stretch the result to the origin:
// {0,0,0,0} with {50,60,80,90} gives {50,60,80,90}, and {10,70,60,120} after that gives
// {10,60,80,120}.
void Unite(RectL& into, const RectL& r) {
  if (r.left >= r.right || r.top >= r.bottom) return;
  if (into.left >= into.right || into.top >= into.bottom) {
    into = r;
    return;
  }
  into.left = std::min(into.left, r.left);
  into.top = std::min(into.top, r.top);
  into.right = std::max(into.right, r.right);
  into.bottom = std::max(into.bottom, r.bottom);
}

// The unit under the pointer: the point object, else the alignment layer's.
int UnitAtPointer(CZonewrightView& view) {
  // The hit test has to run first, because HitUnit otherwise still answers for an earlier pointer
  // position.
  view.HitTestAtPointer();
  if (view.HitUnit[0]) return view.HitUnit[0];
  const int layer = view.AlignmentLayer;
  // AlignmentLayer may lie outside the slots, so it is checked before it is used as an index; 0
  // stands for no unit.
  return layer >= 0 && layer < kLayerSlots ? view.HitUnit[layer] : 0;
}

// The object a Ctrl gesture drags or drops on at the pointer.
int ObjectAtPointer(CZonewrightView& view, CZonewrightDoc& doc, int level) {
  const int unit = UnitAtPointer(view);
  if (unit == 0) return 0;
  if (level == LEVEL_UNIT) return unit;
  return ValidUnit(doc, unit) ? AncestorAt(doc, doc.Units[unit].Item, level) : 0;
}

// Marks an item and every member unit of its subtree selected.
void SelectSubtree(CZonewrightView& view, CZonewrightDoc& doc, int top) {
  // An explicit stack replaces recursion. The budget is spent by both loops, so damaged links that
  // run in a circle still come to an end.
  std::vector<int> stack{top};
  int64_t budget = static_cast<int64_t>(doc.ItemCount) + doc.UnitCount + 1;
  while (!stack.empty() && budget-- > 0) {
    const int item = stack.back();
    stack.pop_back();
    if (!ValidItem(doc, item)) continue;
    HierarchyItem& it = doc.Items[item];
    it.Flags |= ITEM_SELECTED;
    // FirstChild has two meanings: above the territory level it is an item, chained by
    // NextSibling; at the territory level it is a unit, chained by NextMember.
    if (it.Level > LEVEL_TERRITORY) {
      for (uint32_t c = it.FirstChild; c != 0 && ValidItem(doc, c) && budget-- > 0; c = doc.Items[c].NextSibling)
        stack.push_back(static_cast<int>(c));
    } else {
      for (uint32_t u = it.FirstChild; u != 0 && ValidUnit(doc, u) && budget-- > 0; u = doc.Units[u].NextMember) {
        doc.Units[u].Flags |= UNIT_SELECTED;
        // A unit without an entry in UnitRects is still selected; it just adds nothing to the area
        // to repaint.
        if (u < view.UnitRects.size()) Unite(view.ChangeRect, view.UnitRects[u]);
      }
    }
  }
}

// The unit must be a valid index, as it is not checked here. Items below kFirstUserItem count as
// unassigned, source matters for DEST_SOURCE_ONLY alone, and an unknown mode accepts no unit.
bool Eligible(const CZonewrightDoc& doc, int unit, int mode, int source) {
  const int item = doc.Units[unit].Item;
  switch (mode) {
    case DEST_ALL: return true;
    case DEST_UNASSIGNED_ONLY: return item < kFirstUserItem;
    case DEST_ASSIGNED_ONLY: return item >= kFirstUserItem;
    case DEST_SOURCE_ONLY: return item == source;
    default: return false;
  }
}

}  // namespace

void CZonewrightView::HitTestAtPointer() {
  HitTestAllLayers(static_cast<float>(DeviceToMapX(g_ptLogical.x)), static_cast<float>(DeviceToMapY(g_ptLogical.y)),
                   true, false);
}

// Units and items are numbered from 1 to their count inclusive. Both kinds of flag are cleared
// because the selection code sets both.
void CZonewrightView::ClearSelection() {
  CZonewrightDoc* doc = DocOf(*this);
  if (!doc) return;
  for (int u = 1; doc->Units && u <= doc->UnitCount; ++u) doc->Units[u].Flags &= ~UNIT_SELECTED;
  for (int i = 1; doc->Items && i <= doc->ItemCount; ++i) doc->Items[i].Flags &= ~ITEM_SELECTED;
}

// Marks what the closed polygon or click covers and returns whether anything was marked.
// ChangeRect is gathered in logical units and converted to device units on success; on failure it
// stays empty.
bool CZonewrightView::SelectUnitsInPolygon(wxDC*, float minX, float minY, float maxX, float maxY) {
  CZonewrightDoc* doc = DocOf(*this);
  ChangeRect = RectL{};
  if (!doc || !doc->Units || !doc->Items) return false;
  const int level = ShadingLevel(*this);
  // The alignment tool picks the objects one level below the shading level, since those are what
  // gets a new parent; another tool picks at the level itself.
  const int target = CurrentTool == TOOL_ALIGNMENT ? level - 1 : level;
  bool any = false;
  // A short trace counts as a click. PolyCount includes the closing point ToolAlignment adds, so 9
  // recorded points make 10 and pick the unit under the pointer, while 10 make 11 and are treated
  // as a lasso.
  if (PolyCount < 11) {
    const int unit = UnitAtPointer(*this);
    if (!ValidUnit(*doc, unit)) return false;
    if (level == LEVEL_TERRITORY) {
      doc->Units[unit].Flags |= UNIT_SELECTED;
      if (ValidItem(*doc, doc->Units[unit].Item)) doc->Items[doc->Units[unit].Item].Flags |= ITEM_SELECTED;
      if (static_cast<size_t>(unit) < UnitRects.size()) ChangeRect = UnitRects[static_cast<size_t>(unit)];
    } else {
      const int top = AncestorAt(*doc, doc->Units[unit].Item, target);
      if (top == 0) return false;
      SelectSubtree(*this, *doc, top);
    }
    any = true;
  } else {
    zw::WaitCursor wait;
    const MapPointF* polygon = LassoPoints.data();
    // The cheap bounding box test comes first and spares most of the outside points the polygon
    // test. Its comparisons are strict, so a point exactly on the box edge is outside.
    auto inside = [&](float x, float y) {
      return x > minX && x < maxX && y > minY && y < maxY && PointInPolygon(x, y, polygon, PolyCount);
    };
    if (level == LEVEL_TERRITORY) {
      const int layer = AlignmentLayer;
      const int first = layer >= 0 && layer < kLayerSlots ? FirstUnit[layer] : 0;
      // Relies on the units of a layer being stored in one run from FirstUnit: the loop stops at
      // the first unit of another layer. A first unit of 0 skips the loop.
      for (int u = std::max(first, 1); first > 0 && u <= doc->UnitCount && doc->Units[u].Layer == layer; ++u) {
        MapUnit& unit = doc->Units[u];
        if (!ValidItem(*doc, unit.Item) || !(doc->Items[unit.Item].Flags & ITEM_DISPLAYED)) continue;
        // The label point alone decides, so a unit whose outline is only partly inside is taken or
        // left as a whole.
        if (!inside(doc->Geometry[u].LabelX, doc->Geometry[u].LabelY)) continue;
        unit.Flags |= UNIT_SELECTED;
        doc->Items[unit.Item].Flags |= ITEM_SELECTED;
        if (static_cast<size_t>(u) < UnitRects.size()) Unite(ChangeRect, UnitRects[static_cast<size_t>(u)]);
        any = true;
      }
    } else {
      for (int i = kFirstUserItem; i <= doc->ItemCount; ++i) {
        const HierarchyItem& it = doc->Items[i];
        // Starting at kFirstUserItem keeps the lower items out of a lasso, and items without
        // displayed members or without access for the user are passed over.
        if (it.Level != target || !ItemHasDisplayedMembers(i, true) || !doc->CanUserAccessItem(i)) continue;
        if (!inside(it.Geometry.LabelX, it.Geometry.LabelY)) continue;
        SelectSubtree(*this, *doc, i);
        any = true;
      }
    }
  }
  if (any) ChangeRect = LogicalRectToDevice(ChangeRect);
  return any;
}

// Message 513 begins a gesture, 512 continues it and 514 completes it. Between messages the state
// lives in DragItem, the lasso points and VF_TRACKING_POLYLINE.
void CZonewrightView::ToolAlignment(wxDC* dc, int message) {
  CZonewrightDoc* doc = DocOf(*this);
  if (!doc || !doc->Units || !doc->Items) return;
  const bool ctrl = (g_mouseKeys & wxMOD_CONTROL) != 0;
  const int level = ShadingLevel(*this);
  auto endLasso = [&] {
    LassoPoints.clear();
    PolyCount = 0;
    Flags &= ~VF_TRACKING_POLYLINE;
  };
  auto pickDrag = [&] {
    DragState = 0;
    DragLevel = level - 1;
    DragItem = ObjectAtPointer(*this, *doc, DragLevel);
  };

  if (message == 513) {
    // Every new gesture starts without a dragged object.
    DragItem = 0;
    if (ctrl) {
      pickDrag();
      return;
    }
    StartPolyline();
    return;
  }

  if (message == 512) {
    // A drag of the map's own (the tree's drags hold the pointer there).
    if (DragItem != 0 && DragState == 0 && (Flags & VF_BUTTON_DOWN)) {
      FollowDragOutside();
      return;
    }
    if (!(Flags & VF_TRACKING_POLYLINE)) return;
    // Ctrl pressed just after the button still turns the gesture into a drag, but only while the
    // lasso holds a single point; later the lasso goes on.
    if (ctrl && (Flags & VF_BUTTON_DOWN) && PolyCount == 1) {
      pickDrag();
      endLasso();
      return;
    }
    ExtendPolyline(dc);
    return;
  }

  if (message != 514) return;
  const bool shift = (g_mouseKeys & wxMOD_SHIFT) != 0;
  // A map drag released over the tree drops there.
  if (DropOutsideView()) {
    endLasso();
    return;
  }
  if (ctrl && DragItem != 0) {
    // DropDraggedItem takes no arguments, so the target has to be in the Drop members before the
    // call, and DragItem may be cleared only after it.
    DropState = 0;
    DropLevel = level - 1;
    DropItem = ObjectAtPointer(*this, *doc, DropLevel);
    DropDraggedItem();
    DragItem = 0;
    endLasso();
    return;
  }
  // A drag released without Ctrl is not dropped, and never later either.
  DragItem = 0;
  if (!(Flags & VF_TRACKING_POLYLINE)) return;

  // Close the lasso and erase it.
  DrawRubberSegment(dc, PolyCount);
  float minX = LassoPoints[0].x, maxX = minX, minY = LassoPoints[0].y, maxY = minY;
  // Closing writes at index PolyCount, so both arrays need a free element behind the last point.
  LassoPoints[static_cast<size_t>(PolyCount)] = LassoPoints[0];
  PolyPoints[static_cast<size_t>(PolyCount)] = PolyPoints[0];
  ++PolyCount;
  for (int32_t i = 1; i < PolyCount; ++i) {
    DrawRubberSegment(dc, i);
    const MapPointF& p = LassoPoints[static_cast<size_t>(i)];
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  Flags &= ~VF_TRACKING_POLYLINE;

  if (SelectUnitsInPolygon(dc, minX, minY, maxX, maxY)) {
    ++UndoGroup;
    // The dialogs are created once and kept, so Mode and SourceItem survive to the next gesture;
    // with Shift held no dialog opens and those values are used again.
    if (!DestinationDlg) DestinationDlg = std::make_shared<CDestinationDlg>();
    if (!SelectSourceDlg) SelectSourceDlg = std::make_shared<CSelectSourceDlg>();
    bool go = true;
    if (!shift) {
      RequestRedraw(ChangeRect, true);
      // The source dialog opens only after the destination is confirmed and only for the mode that
      // needs a source; cancelling either one stops the alignment.
      go = DestinationDlg->Run(*this) && (DestinationDlg->Mode != DEST_SOURCE_ONLY || SelectSourceDlg->Run(*this));
    }
    // The destination passes the access check also when no dialog chose it.
    if (go && !doc->CanUserAccessItem(doc->CurrentItem[level])) go = false;
    if (go) {
      zw::WaitCursor wait;
      CZonewrightDoc::JournalAction action(*doc);  // the journal is written once, at the end
      // Marks left by an earlier operation are dropped before the first move.
      for (int i = 1; i <= doc->ItemCount; ++i) doc->Items[i].Flags &= ~ITEM_CHANGED;
      const bool progress = BeginProgress(202u, doc->UnitCount);
      const int mode = DestinationDlg->Mode;
      const int source = SelectSourceDlg->SourceItem;
      for (int u = 1; u <= doc->UnitCount; ++u) {
        if (!(doc->Units[u].Flags & UNIT_SELECTED)) continue;
        if (Eligible(*doc, u, mode, source)) {
          if (level == LEVEL_TERRITORY) {
            AssignUnit(u, false);
          } else if (const int moved = AncestorAt(*doc, doc->Units[u].Item, level - 1); moved >= kFirstUserItem) {
            // Above the territory level the unit only leads to its ancestor, and that whole item
            // is moved; ancestors below kFirstUserItem stay where they are.
            ReparentItem(moved, true);
            doc->Notify(&IDocumentListener::ItemMoved, moved);
          }
        }
        doc->Units[u].Flags &= ~UNIT_SELECTED;
        if (progress) StepProgress(u);
      }
      if (progress) EndProgress();
    }
    // Also reached after a cancel or a refused access, so no selection outlives the gesture.
    ClearSelection();
    if (ChangeRect.left < ChangeRect.right) RequestRedraw(ChangeRect, true);
  }
  endLasso();
}
