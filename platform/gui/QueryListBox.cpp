/*
 * Keeps a list of line indices and paints each item from the line table. AppendLine and ClearLines
 * change the indices, give the base class the new count and ask for a repaint; the base class then
 * calls back to measure and draw. Text and colour are looked up only while drawing, so a changed
 * line shows at the next repaint.
 */
#include "platform/gui/QueryListBox.h"

#include <wx/dcclient.h>

#include <algorithm>

#include "platform/gui/ColourRef.h"
#include "platform/gui/FontConversion.h"

namespace {

wxFont ListFont(bool bold) { return zw::FontFromLogFont(zw::MakeLogFont("Arial", -11, bold ? 700 : 400)); }

void DrawOneLine(wxDC& dc, const wxString& text, const wxRect& rect) {
  wxDCClipper clip(dc, rect);
  const wxCoord height = dc.GetCharHeight();
  dc.DrawText(text, rect.x, rect.y + (rect.height - height) / 2);
}

}  // namespace

CQueryListBox::CQueryListBox(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxVListBox(parent, id, pos, size) {
  // The list clears with this before drawing its items, which leaves the
  // room below the last item white.
  SetBackgroundColour(*wxWHITE);
}

void CQueryListBox::AppendLine(int line) {
  items_.push_back(line);
  SetItemCount(items_.size());
  Refresh();
}

void CQueryListBox::ClearLines() {
  items_.clear();
  SetItemCount(0);
  Refresh();
}

void CQueryListBox::OnDrawItem(wxDC& dc, const wxRect& rect, size_t item) const {
  if (item < items_.size()) DrawItem(dc, rect, GetClientRect(), items_[item]);
}

// Measured in the bold font plus two pixels, the same for each item.
wxCoord CQueryListBox::OnMeasureItem(size_t) const {
  wxClientDC dc(const_cast<CQueryListBox*>(this));
  dc.SetFont(ListFont(true));
  return dc.GetCharHeight() + 2;
}

void CQueryListBox::DrawItem(wxDC& dc, const wxRect& itemRect, const wxRect& client, int line) const {
  wxRect r = itemRect.Intersect(client);
  // Text starts at least two pixels inside the client area; the width shrinks by the same amount,
  // so the right edge stays put.
  const int left = std::max(r.x, client.x + 2);
  r.width -= left - r.x;
  r.x = left;
  if (r.IsEmpty()) return;
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(*wxWHITE_BRUSH);
  dc.DrawRectangle(r);
  // An index outside the table leaves a blank white item instead of reading past the arrays.
  if (line < 0 || line >= static_cast<int>(Lines.size())) return;

  const wxString& text = Lines[line];
  const int tab = text.Find('\t');
  // "Area\t12" gives " Area" and " 12"; without a tab the whole line is label.
  const wxString label = " " + (tab == wxNOT_FOUND ? text : text.Left(tab));
  const wxString value = tab == wxNOT_FOUND ? wxString(" ") : " " + text.Mid(tab + 1);
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  dc.SetFont(ListFont(true));
  dc.SetTextForeground(*wxBLACK);
  DrawOneLine(dc, label, r);
  r.x += LabelWidth;
  r.width -= LabelWidth;
  // An item no wider than LabelWidth has no room left for the value.
  if (r.IsEmpty()) return;
  dc.SetFont(ListFont(false));
  dc.SetTextForeground(zw::ColourOf(LineColors[line]));
  DrawOneLine(dc, value, r);
}
