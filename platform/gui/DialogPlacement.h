// The program's pickers open centred over the map view, where the user's
// eyes are, rather than over the frame or the screen.
#pragma once

#include <wx/dialog.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

namespace zw {

// The window dialogs centre over (the map view registers itself while it has
// a window); null when there is none.
void SetDialogCentreWindow(wxWindow* window);
wxWindow* DialogCentreWindow();

// The position that centres a window of `size` over `over` (screen
// coordinates), kept on the screen that holds most of it.
wxPoint CentredOver(const wxRect& over, const wxSize& size, const wxRect& screen);
// The same over a window, on the screen that shows it.
wxPoint CentredOverWindow(wxWindow* over, const wxSize& size);

// Moves the dialog over the map view when one is on the screen, else centres
// it on its parent.
void CentreOverMapView(wxDialog& dialog);
// The same for the toolkit's own colour and file dialogs, which the toolkit
// places itself and sizes only as they open: placed before they show, and
// placed again once they have their size. Lives while the dialog is shown.
class NativeDialogPlacer {
 public:
  explicit NativeDialogPlacer(wxTopLevelWindow& dialog);
  ~NativeDialogPlacer();
  NativeDialogPlacer(const NativeDialogPlacer&) = delete;
  NativeDialogPlacer& operator=(const NativeDialogPlacer&) = delete;

 private:
  // Centres the dialog for its present size; false when it cannot be placed.
  bool Place();
  wxTopLevelWindow& dialog_;
  wxTimer timer_;
  wxSize placedFor_;
  int ticks_ = 0;
};

}  // namespace zw
