#include "platform/gui/DialogPlacement.h"

#include <dlfcn.h>
#include <wx/display.h>

#include <algorithm>

namespace zw {
namespace {
wxWindow* g_centreWindow = nullptr;

// The few GTK window calls the native dialogs need, found in the toolkit the
// program already runs on (there is no toolkit header here to declare them).
struct GtkSize {
  int width, height;
};
struct GtkCalls {
  void (*preferredSize)(void*, GtkSize*, GtkSize*) = nullptr;
  void (*windowSize)(void*, int*, int*) = nullptr;
  void (*setPosition)(void*, int) = nullptr;
  void (*move)(void*, int, int) = nullptr;
  bool Ok() const { return preferredSize && windowSize && setPosition && move; }
};

const GtkCalls& Gtk() {
  static const GtkCalls calls = [] {
    GtkCalls c;
    c.preferredSize = reinterpret_cast<decltype(c.preferredSize)>(dlsym(RTLD_DEFAULT, "gtk_widget_get_preferred_size"));
    c.windowSize = reinterpret_cast<decltype(c.windowSize)>(dlsym(RTLD_DEFAULT, "gtk_window_get_size"));
    c.setPosition = reinterpret_cast<decltype(c.setPosition)>(dlsym(RTLD_DEFAULT, "gtk_window_set_position"));
    c.move = reinterpret_cast<decltype(c.move)>(dlsym(RTLD_DEFAULT, "gtk_window_move"));
    return c;
  }();
  return calls;
}

bool MapViewOnScreen() { return g_centreWindow && g_centreWindow->IsShownOnScreen(); }

}  // namespace

void SetDialogCentreWindow(wxWindow* window) { g_centreWindow = window; }
wxWindow* DialogCentreWindow() { return g_centreWindow; }

wxPoint CentredOver(const wxRect& over, const wxSize& size, const wxRect& screen) {
  int x = over.x + (over.width - size.x) / 2;
  int y = over.y + (over.height - size.y) / 2;
  // A dialog larger than the screen keeps its top left corner on it.
  x = std::max(screen.x, std::min(x, screen.GetRight() + 1 - size.x));
  y = std::max(screen.y, std::min(y, screen.GetBottom() + 1 - size.y));
  return {x, y};
}

wxPoint CentredOverWindow(wxWindow* over, const wxSize& size) {
  const int index = wxDisplay::GetFromWindow(over);
  const wxRect screen = wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetGeometry();
  return CentredOver(over->GetScreenRect(), size, screen);
}

void CentreOverMapView(wxDialog& dialog) {
  if (!MapViewOnScreen()) {
    dialog.CentreOnParent();
    return;
  }
  dialog.Move(CentredOverWindow(g_centreWindow, dialog.GetSize()));
}

NativeDialogPlacer::NativeDialogPlacer(wxTopLevelWindow& dialog) : dialog_(dialog) {
  if (!Place()) return;
  // The timer runs inside the dialog's own loop, for the first second: the
  // size the dialog takes as it opens moves it back over the map.
  timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
    if (!Place() || ++ticks_ > 200) timer_.Stop();
  });
  timer_.Start(5);
}

NativeDialogPlacer::~NativeDialogPlacer() { timer_.Stop(); }

bool NativeDialogPlacer::Place() {
  const GtkCalls& gtk = Gtk();
  void* window = dialog_.GetHandle();
  if (!MapViewOnScreen() || !window || !gtk.Ok()) return false;  // the toolkit places it
  // Its size: what its contents ask for, or the size it was given when that
  // is larger (the file dialog's, once it opens).
  GtkSize natural{0, 0};
  gtk.preferredSize(window, nullptr, &natural);
  int w = 0, h = 0;
  gtk.windowSize(window, &w, &h);
  const wxSize size(std::max(natural.width, w), std::max(natural.height, h));
  if (size == placedFor_) return true;
  placedFor_ = size;
  const wxPoint at = CentredOverWindow(g_centreWindow, size);
  gtk.setPosition(window, 0);  // no placement of its own
  gtk.move(window, at.x, at.y);
  return true;
}

}  // namespace zw
