/*
 * Makes a plain control behave as a button. Painting goes through an off-screen bitmap handed to
 * the subclass's Draw. A left press takes the mouse capture, and a release counts as a click only
 * while that capture is held and the pointer is still inside. Mouse and keyboard both end in
 * Click, which sends the button event.
 */
#include "platform/gui/OwnerDrawnButton.h"

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>

COwnerDrawnButton::COwnerDrawnButton(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxControl(parent, id, pos, size, wxBORDER_NONE) {
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Bind(wxEVT_PAINT, &COwnerDrawnButton::OnPaint, this);
  Bind(wxEVT_LEFT_DOWN, &COwnerDrawnButton::OnLeftDown, this);
  // The second press of a fast pair arrives as a double click, and would otherwise be lost.
  Bind(wxEVT_LEFT_DCLICK, &COwnerDrawnButton::OnLeftDown, this);
  Bind(wxEVT_LEFT_UP, &COwnerDrawnButton::OnLeftUp, this);
  Bind(wxEVT_MOUSE_CAPTURE_LOST, &COwnerDrawnButton::OnCaptureLost, this);
  Bind(wxEVT_KEY_DOWN, &COwnerDrawnButton::OnKeyDown, this);
  Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
    Refresh(false);
    event.Skip();
  });
}

void COwnerDrawnButton::OnPaint(wxPaintEvent&) {
  // Drawn into a buffer first: the drawing copies parts of what it drew,
  // which a window's own DC cannot give back.
  wxPaintDC paint(this);
  const wxSize size = GetClientSize();
  if (size.x <= 0 || size.y <= 0) return;
  wxBitmap buffer(size);
  {
    wxMemoryDC mem(buffer);
    mem.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    mem.Clear();
    Draw(mem, size);
  }
  paint.DrawBitmap(buffer, 0, 0);
}

void COwnerDrawnButton::OnLeftDown(wxMouseEvent&) {
  SetFocus();
  if (!HasCapture()) CaptureMouse();
}

void COwnerDrawnButton::OnLeftUp(wxMouseEvent& event) {
  if (!HasCapture()) return;
  ReleaseMouse();
  if (wxRect(GetClientSize()).Contains(event.GetPosition())) Click();
}

// The capture is itself the pressed state, so there is nothing to reset, but wx expects the event
// to be handled.
void COwnerDrawnButton::OnCaptureLost(wxMouseCaptureLostEvent&) {}

void COwnerDrawnButton::OnKeyDown(wxKeyEvent& event) {
  switch (event.GetKeyCode()) {
    case WXK_SPACE:
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER: Click(); break;
    default: event.Skip();
  }
}

void COwnerDrawnButton::Click() {
  wxCommandEvent click(wxEVT_BUTTON, GetId());
  click.SetEventObject(this);
  ProcessWindowEvent(click);
}
