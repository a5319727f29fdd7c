// The drag broker: the windows that take drops, and handing a drop or the
// pointer's passing over to the one under the pointer.
#include "platform/gui/DragBroker.h"

#include <wx/window.h>

#include <utility>

void CDragBroker::RegisterTarget(wxWindow* window, DropHandler drop, HoverHandler hover) {
  // Registering a window again replaces both its handlers. The key is a raw pointer that TargetAt
  // dereferences, so a window must unregister before it is destroyed.
  targets_[window] = Target{std::move(drop), std::move(hover)};
}

void CDragBroker::UnregisterTarget(wxWindow* window) {
  targets_.erase(window);
  if (hovered_ == window) hovered_ = nullptr;
}

wxWindow* CDragBroker::TargetAt(wxWindow* source, const wxPoint& screenPoint) const {
  // The map is ordered by pointer, not by stacking, so where registered windows overlap the first
  // match wins.
  for (const auto& [window, target] : targets_) {
    if (window == source || !window->IsShownOnScreen()) continue;
    if (wxRect(window->GetScreenPosition(), window->GetSize()).Contains(screenPoint)) return window;
  }
  return nullptr;
}

bool CDragBroker::DeliverDrop(wxWindow* source, const wxPoint& screenPoint, int keys) {
  EndHover();
  wxWindow* window = TargetAt(source, screenPoint);
  if (!window) return false;
  const Target& target = targets_[window];
  return target.drop && target.drop(screenPoint, keys);
}

void CDragBroker::DeliverHover(wxWindow* source, const wxPoint& screenPoint) {
  wxWindow* window = TargetAt(source, screenPoint);
  // The old window hears of the leaving before the new one is entered; staying over one window
  // repeats its hover call with each new point.
  if (window != hovered_) EndHover();
  hovered_ = window;
  if (!window) return;
  const Target& target = targets_[window];
  if (target.hover) target.hover(screenPoint, true);
}

void CDragBroker::EndHover() {
  wxWindow* left = hovered_;
  // Cleared before the handler runs, so a handler that calls EndHover again finds nothing to end.
  hovered_ = nullptr;
  if (!left) return;
  auto found = targets_.find(left);
  if (found != targets_.end() && found->second.hover) found->second.hover(wxPoint(), false);
}

CDragBroker& DragBroker() {
  static CDragBroker broker;
  return broker;
}
