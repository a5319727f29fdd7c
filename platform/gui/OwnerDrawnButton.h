// A button that draws all of itself. A GTK button cannot be owner-drawn, so
// this is a plain control that paints from a buffer, takes the focus and
// sends wxEVT_BUTTON when clicked or when Space or Enter is pressed on it.
#pragma once

#include <wx/control.h>

class COwnerDrawnButton : public wxControl {
 public:
  COwnerDrawnButton(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize);

  // The whole button at `size`, onto any DC (tests draw into memory).
  virtual void Draw(wxDC& dc, const wxSize& size) const = 0;

  bool AcceptsFocus() const override { return true; }

 protected:
  wxSize DoGetBestClientSize() const override { return wxSize(100, 40); }

 private:
  void OnPaint(wxPaintEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  void OnCaptureLost(wxMouseCaptureLostEvent& event);
  void OnKeyDown(wxKeyEvent& event);
  void Click();
};
