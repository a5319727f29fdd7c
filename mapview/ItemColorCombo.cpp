// Entries drawn as a colour swatch and the item's name; the focused entry
// on navy with white text.
#include "mapview/ItemColorCombo.h"

#include <wx/dc.h>

#include "document/Globals.h"
#include "document/ZonewrightDoc.h"
#include "platform/Text.h"
#include "platform/gui/ColourRef.h"

CItemColorCombo::CItemColorCombo(wxWindow* parent, int id, bool editable)
    : wxOwnerDrawnComboBox(parent, id, wxEmptyString, wxDefaultPosition, wxSize(220, -1), 0, nullptr,
                           editable ? 0 : wxCB_READONLY) {}

void CItemColorCombo::AddItem(int item) {
  // Item indexes run up to and including ItemCount. With no document, no item table or an index
  // outside it, the entry is still added, with an empty name.
  const char* name = g_pDoc && g_pDoc->Items && item >= 0 && item <= g_pDoc->ItemCount ? g_pDoc->Items[item].Name : "";
  // The index itself travels in the client data pointer, so there is nothing to free; ItemAt turns
  // it back.
  Append(zw::FromCp1252(name), reinterpret_cast<void*>(static_cast<intptr_t>(item)));
}

int CItemColorCombo::ItemAt(int entry) const {
  // The -1 given for an entry outside the list fails OnDrawItem's range test, which leaves that
  // swatch white.
  if (entry < 0 || static_cast<unsigned>(entry) >= GetCount()) return -1;
  return static_cast<int>(reinterpret_cast<intptr_t>(GetClientData(static_cast<unsigned>(entry))));
}

void CItemColorCombo::OnDrawItem(wxDC& dc, const wxRect& rect, int entry, int flags) const {
  if (entry == wxNOT_FOUND) return;
  const bool focused = (flags & wxODCB_PAINTING_SELECTED) != 0;
  dc.SetBrush(focused ? wxBrush(wxColour(0, 0, 128)) : *wxWHITE_BRUSH);
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.DrawRectangle(rect);
  const int item = ItemAt(entry);
  COLORREF colour = 0xFFFFFF;
  if (g_pDoc && g_pDoc->Items && item >= 0 && item <= g_pDoc->ItemCount) colour = g_pDoc->Items[item].Colour;
  // A row of 18 pixels gives a swatch of 14, set in by 2, and text starting 2 + 14 + 4 = 20 pixels
  // from the left.
  const int side = rect.height - 4;
  dc.SetPen(*wxBLACK_PEN);
  dc.SetBrush(wxBrush(zw::ColourOf(colour)));
  dc.DrawRectangle(rect.x + 2, rect.y + 2, side, side);
  // The floor of 1 keeps a very low row from asking for a font of zero or negative height.
  wxFont font(wxFontInfo(wxSize(0, std::max(1, rect.height - 4))).FaceName("Liberation Sans"));
  dc.SetFont(font);
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  dc.SetTextForeground(focused ? *wxWHITE : *wxBLACK);
  const wxString text = GetString(static_cast<unsigned>(entry));
  const wxSize extent = dc.GetTextExtent(text);
  dc.DrawText(text, rect.x + 2 + side + 4, rect.y + (rect.height - extent.y) / 2);
}

wxCoord CItemColorCombo::OnMeasureItem(size_t) const { return 18; }
