// A picture of a top-level window as the display shows it: menu bar,
// toolbar, status bar and every other child, each where it sits.
#pragma once

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/menu.h>

namespace zw::test {

namespace detail {

// Parents before children, so that a child's own pixels end on top.
inline void CaptureInto(wxMemoryDC& mem, wxWindow* window, wxPoint origin) {
  if (!window || !window->IsShown()) return;
  // A native progress bar has no window of its own: its context reads its
  // parent's corner. The parent's picture already shows it.
  if (wxDynamicCast(window, wxGauge)) return;
  const wxSize size = window->GetClientSize();
  if (size.x > 0 && size.y > 0) {
    wxClientDC dc(window);
    const wxPoint at = window->GetScreenPosition() + window->GetClientAreaOrigin() - origin;
    mem.Blit(at, size, &dc, wxPoint(0, 0));
  }
  for (wxWindow* child : window->GetChildren())
    if (!child->IsTopLevel()) CaptureInto(mem, child, origin);
}

}  // namespace detail

inline wxBitmap CaptureWindow(wxWindow* window) {
  window->Raise();
  window->Update();
  wxTheApp->Yield(true);
  // Each window's own context: the screen as a whole may hand back an older
  // picture, and the frame's context alone misses toolbar and status bar.
  const wxPoint origin = window->GetScreenPosition();
  const wxSize size = window->GetSize();
  wxBitmap shot(size.x, size.y, 24);
  wxMemoryDC mem(shot);
  mem.SetBackground(*wxBLACK_BRUSH);
  mem.Clear();
  detail::CaptureInto(mem, window, origin);
  if (auto* frame = wxDynamicCast(window, wxFrame))
    if (wxMenuBar* menus = frame->GetMenuBar()) detail::CaptureInto(mem, menus, origin);
  mem.SelectObject(wxNullBitmap);
  return shot;
}

}  // namespace zw::test
