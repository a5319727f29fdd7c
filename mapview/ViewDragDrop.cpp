// Drags that cross between the map and the hierarchy tree. On GTK the window
// where the button went down keeps the pointer until the release, so the
// side where a drag started hands the other side the pointer's way and the
// drop through the drag broker.
#include <wx/window.h>

#include "mapview/MouseInput.h"
#include "mapview/ZonewrightView.h"
#include "platform/gui/DragBroker.h"

void CZonewrightView::BindDragDropEvents() {
  DragBroker().RegisterTarget(this, [this](const wxPoint& screen, int keys) {
    return TakeTreeDrop(GetHandle() ? ScreenToClient(screen) : screen, keys);
  });
}

bool CZonewrightView::TakeTreeDrop(wxPoint device, int keys) {
  if (CurrentTool != TOOL_ALIGNMENT || DragItem == 0 || DragState != kHierarchyTreeState) return false;
  // The release of the tree's drag is the map's own release: with Ctrl held
  // the object under the pointer is the drop target, as for a map drag.
  OnLButtonUp(device, keys);
  return true;
}

bool CZonewrightView::PointerOutsideView() const {
  RectL client;
  GetClientRectInclusive(&client);
  return g_ptDevice.x < 0 || g_ptDevice.y < 0 || g_ptDevice.x >= client.right - 1 || g_ptDevice.y >= client.bottom - 1;
}

wxPoint CZonewrightView::PointerOnScreen() const {
  const wxPoint device(g_ptDevice.x, g_ptDevice.y);
  return GetHandle() ? ClientToScreen(device) : device;
}

void CZonewrightView::FollowDragOutside() {
  if (PointerOutsideView()) DragBroker().DeliverHover(this, PointerOnScreen());
  else DragBroker().EndHover();
}

bool CZonewrightView::DropOutsideView() {
  if (DragItem == 0 || DragState != 0 || !PointerOutsideView()) return false;
  DragBroker().DeliverDrop(this, PointerOnScreen(), g_mouseKeys);
  DragItem = 0;
  return true;
}
