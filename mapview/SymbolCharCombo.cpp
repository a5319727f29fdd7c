/*
 * Lists the symbol characters and paints each row itself, as the symbol font differs from the
 * control's own. An item's position and its code differ by 32, so AddSymbols must append the codes
 * in order without gaps.
 */
#include "mapview/SymbolCharCombo.h"

#include <wx/dc.h>

#include "document/ProgramContext.h"
#include "platform/gui/ColourRef.h"
#include "platform/gui/SymbolText.h"

namespace {

LogFont SymbolRecord() {
  LogFont record{};
  // A negative height asks for the character height rather than the cell height.
  record.Height = -14;
  record.Weight = 400;
  return record;
}

const wxColour kNavy(0, 0, 128);

}  // namespace

CSymbolCharCombo::CSymbolCharCombo(wxWindow* parent, wxWindowID id)
    : wxOwnerDrawnComboBox(parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                           wxCB_READONLY),
      symbols_(zw::SymbolFont(SymbolRecord(), Program().Product())) {}

void CSymbolCharCombo::AddSymbols() {
  Clear();
  for (int code = 32; code <= 127; ++code) Append(" " + zw::SymbolText(static_cast<uint8_t>(code)));
}

void CSymbolCharCombo::DrawSymbol(wxDC& dc, const wxRect& rect, int code, bool selected) const {
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(selected ? kNavy : *wxWHITE));
  dc.DrawRectangle(rect);
  dc.SetFont(symbols_);
  dc.SetTextForeground(selected ? *wxWHITE : zw::ColourOf(Color));
  const wxString text = "  " + zw::SymbolText(static_cast<uint8_t>(code)) + "  ";
  wxCoord w = 0, h = 0;
  dc.GetTextExtent(text, &w, &h);
  // Centred both ways: text 20 wide in a row 60 wide starts 20 from its left edge.
  dc.DrawText(text, rect.x + (rect.width - w) / 2, rect.y + (rect.height - h) / 2);
}

void CSymbolCharCombo::OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const {
  if (item < 0) return;
  // The closed control's own field is painted unselected, so it shows the symbol in its colour.
  const bool selected = (flags & wxODCB_PAINTING_SELECTED) && !(flags & wxODCB_PAINTING_CONTROL);
  DrawSymbol(dc, rect, CodeOf(static_cast<unsigned>(item)), selected);
}

wxCoord CSymbolCharCombo::OnMeasureItem(size_t) const { return 22; }
