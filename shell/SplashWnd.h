// The splash window shown while the program starts: the picture
// "ZWsplash.gif" of the dialog picture archive with the copyright and
// warning notices written over its lower part.
#pragma once

#include <wx/frame.h>

#include "platform/gui/ImageObject.h"

class CSplashWnd : public wxFrame {
 public:
  CSplashWnd();
  ~CSplashWnd() override;
  // Draws the picture and the notices into any context of the window's size.
  void DrawContents(wxDC& dc) const;
  bool HasPicture() const { return picture_.IsValid(); }
  // Shows the window on top and keeps it painted for the given time. No
  // event loop of the program runs yet, so the wait runs one of its own.
  void ShowAndWait(int milliseconds);

 private:
  BTCImageData picture_;
};

extern CSplashWnd* g_pSplashWnd;
