// Drags between windows: on GTK the pointer stays grabbed by the window
// where a drag started, so the windows that take drops register here and the
// source hands the drop (and the pointer's way there) to the one under it.
#pragma once

#include <wx/gdicmn.h>

#include <functional>
#include <map>

class wxWindow;

// Hands a drop over to the window under the pointer when the pointer was
// grabbed by the window where the drag started, and lets that window follow
// the pointer on the way (the tree scrolls near its edges).
class CDragBroker {
 public:
  // Handler of a drop at a screen point with the release's modifier keys
  // (wxMOD_CONTROL, wxMOD_SHIFT); true when it took the drop.
  using DropHandler = std::function<bool(const wxPoint& screenPoint, int keys)>;
  // Handler of the pointer passing over the window (inside) or leaving it.
  using HoverHandler = std::function<void(const wxPoint& screenPoint, bool inside)>;
  void RegisterTarget(wxWindow* window, DropHandler drop, HoverHandler hover = nullptr);
  void UnregisterTarget(wxWindow* window);
  // Gives the drop to the registered window (other than source) under the
  // screen point; false when none is there or it refused. Ends any hover.
  bool DeliverDrop(wxWindow* source, const wxPoint& screenPoint, int keys);
  // Tells the registered window under the point (other than source) that
  // the pointer is over it, and the window it was over before that it left.
  void DeliverHover(wxWindow* source, const wxPoint& screenPoint);
  // The pointer is back over the source, or the drag ended.
  void EndHover();

 private:
  struct Target {
    DropHandler drop;
    HoverHandler hover;
  };
  wxWindow* TargetAt(wxWindow* source, const wxPoint& screenPoint) const;
  std::map<wxWindow*, Target> targets_;
  wxWindow* hovered_ = nullptr;
};
CDragBroker& DragBroker();
