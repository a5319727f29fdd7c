#include "platform/gui/LineStyleCombo.h"

#include <wx/dc.h>
#include <wx/graphics.h>

#include <cstdint>

#include "platform/gui/ColourRef.h"
#include "platform/gui/FontConversion.h"

namespace {

constexpr int kNullStyle = 5;
const wxColour kNavy(0, 0, 128);

wxPen LinePen(const wxColour& colour, int style, int width) {
  wxPen pen(colour, width < 1 ? 1 : width, wxPENSTYLE_SOLID);
  switch (style) {
    case 1: pen.SetStyle(wxPENSTYLE_LONG_DASH); break;
    case 2: pen.SetStyle(wxPENSTYLE_DOT); break;
    case 3: pen.SetStyle(wxPENSTYLE_DOT_DASH); break;
    case 4: {
      // The toolkit has no dash-dot-dot; the pen keeps a pointer to these.
      static wxDash dashDotDot[] = {6, 2, 1, 2, 1, 2};
      pen.SetStyle(wxPENSTYLE_USER_DASH);
      pen.SetDashes(6, dashDotDot);
      break;
    }
    default: break;
  }
  pen.SetCap(wxCAP_BUTT);
  return pen;
}

}  // namespace

CLineStyleCombo::CLineStyleCombo(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxOwnerDrawnComboBox(parent, id, wxEmptyString, pos, size, 0, nullptr, wxCB_READONLY) {
  // A list drawn afresh has no item drawn with focus in it yet.
  Bind(wxEVT_COMBOBOX_DROPDOWN, [this](wxCommandEvent& event) {
    FocusRect.x = -1;
    event.Skip();
  });
}

void CLineStyleCombo::AppendStyle(int data) {
  Append(wxString::Format("%d", data), reinterpret_cast<void*>(static_cast<intptr_t>(data)));
}

int CLineStyleCombo::StyleData(unsigned item) const {
  return static_cast<int>(reinterpret_cast<intptr_t>(GetClientData(item)));
}

void CLineStyleCombo::OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const {
  if (item < 0 || static_cast<unsigned>(item) >= GetCount()) return;
  // Focus drawing only in the list: the remembered rectangle belongs to the
  // list's window, not to the closed control's.
  const bool focused = (flags & wxODCB_PAINTING_SELECTED) && !(flags & wxODCB_PAINTING_CONTROL);
  // wx draws through a const hook; the focus drawing remembers its item.
  const_cast<CLineStyleCombo*>(this)->DrawItem(dc, rect, StyleData(static_cast<unsigned>(item)), focused);
}

wxCoord CLineStyleCombo::OnMeasureItem(size_t) const { return 18; }

void CLineStyleCombo::DrawItem(wxDC& dc, const wxRect& rect, int data, bool focused) {
  const int style = data > 99 ? kNullStyle : data % 10;
  const int width = data > 99 ? 0 : data / 10;
  if (!focused) {
    DrawLook(dc, rect, style, width, false);
    return;
  }
  if (FocusRect.x != -1) {
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(FocusRect);
    DrawLook(dc, wxRect(FocusRect.x, FocusRect.y, FocusRect.width - 1, FocusRect.height - 1), FocusStyle,
             FocusWidth, false);
  }
  FocusRect = wxRect(rect.x, rect.y, rect.width + 1, rect.height + 1);
  FocusStyle = style;
  FocusWidth = width;
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(kNavy));
  dc.DrawRectangle(FocusRect);
  DrawLook(dc, rect, style, width, true);
}

void CLineStyleCombo::DrawLook(wxDC& dc, const wxRect& rect, int style, int width, bool focused) const {
  if (!focused) {
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(rect);
  }
  if (style == kNullStyle) {
    dc.SetFont(zw::FontFromLogFont(zw::MakeLogFont("Arial", -11)));
    dc.SetTextForeground(focused ? *wxWHITE : *wxBLACK);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.DrawLabel("TRANSPARENT", rect, wxALIGN_CENTRE);
    return;
  }
  const int y = rect.y + rect.height / 2;
  dc.SetPen(LinePen(zw::ColourOf(Color), style, width));
  // Hard pixels, as the pen styles are meant: a blended one-pixel dot is
  // hardly seen.
  wxGraphicsContext* gc = dc.GetGraphicsContext();
  const wxAntialiasMode was = gc ? gc->GetAntialiasMode() : wxANTIALIAS_NONE;
  if (gc) gc->SetAntialiasMode(wxANTIALIAS_NONE);
  dc.DrawLine(rect.x + 5, y, rect.GetRight() + 1 - 6, y);
  if (gc) gc->SetAntialiasMode(was);
}
