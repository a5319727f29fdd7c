/*
 * Draws the legend rows on demand from item numbers and turns mouse clicks on a swatch into a zoom
 * or a colour change. SetRows replaces the numbers; each paint then looks the item up in the
 * document through the view, so a renamed or recoloured item needs only a repaint. Both mouse
 * handlers go through SwatchRowAt and act only in alignment mode while a view is attached. After
 * ForgetView no document is found and the rows paint as plain white.
 */
#include "mapview/LegendListBox.h"

#include <wx/dc.h>
#include <wx/dcclient.h>

#include <cstring>

#include "document/HierarchyItems.h"
#include "document/ViewDocument.h"
#include "document/ZonewrightDoc.h"
#include "mapview/ZonewrightView.h"
#include "platform/Text.h"
#include "platform/gui/ColourRef.h"
#include "platform/gui/FontConversion.h"

namespace {
// Rows are drawn this far right of the list's left edge.
constexpr int kRowIndent = 5;
}  // namespace

CLegendListBox::CLegendListBox(wxWindow* parent, int id, CZonewrightView* view)
    : wxVListBox(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_SIMPLE | wxVSCROLL), view_(view) {
  SetBackgroundColour(*wxWHITE);
  Bind(wxEVT_LEFT_DCLICK, &CLegendListBox::OnLButtonDblClk, this);
  Bind(wxEVT_RIGHT_DOWN, &CLegendListBox::OnRButtonDown, this);
}

CZonewrightDoc* CLegendListBox::Document() const { return view_ ? DocOf(*view_) : nullptr; }

void CLegendListBox::SetRows(std::vector<int32_t> items) {
  rows_ = std::move(items);
  SetItemCount(rows_.size());
  Refresh();
}

void CLegendListBox::OnDrawBackground(wxDC& dc, const wxRect& rect, size_t) const {
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(*wxWHITE_BRUSH);
  dc.DrawRectangle(rect);
}

void CLegendListBox::OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const {
  if (n >= rows_.size()) return;
  wxDCClipper clip(dc, rect);
  wxRect row(rect.x + kRowIndent, rect.y, rect.width - kRowIndent, kRowHeight);
  DrawEntry(dc, row, static_cast<uint32_t>(rows_[n]));
}

void CLegendListBox::DrawEntry(wxDC& dc, wxRect rect, uint32_t item) const {
  const int h = rect.height;
  const int left = rect.x, top = rect.y, right = rect.x + rect.width, bottom = rect.y + rect.height;
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(*wxWHITE_BRUSH);
  dc.DrawRectangle(rect);
  const CZonewrightDoc* doc = Document();
  // The numbers may outlive the items they were taken from, so each is checked before it indexes
  // Items; a stale one leaves its row blank.
  if (!doc || !ValidItem(*doc, item)) return;
  const HierarchyItem& it = doc->Items[item];

  // With a row height of 16 the swatch is 12 wide and runs from 2 below the top to 2 above the
  // bottom.
  const wxPoint swatch[4] = {{left, top + h / 8},
                             {left + 3 * h / 4, top + h / 8},
                             {left + 3 * h / 4, bottom - h / 8},
                             {left, bottom - h / 8}};
  dc.SetPen(*wxBLACK_PEN);
  dc.SetBrush(wxBrush(zw::ColourOf(it.Colour)));
  dc.DrawPolygon(4, swatch);

  const wxFont previous = dc.GetFont();
  dc.SetFont(zw::FontFromLogFont(zw::MakeLogFont("Arial", -(3 * h / 4))));
  dc.SetTextForeground(*wxBLACK);
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  // A name that fills its whole array has no terminating zero, so the length is bounded by the
  // array size.
  const wxString name = zw::FromCp1252(std::string(it.Name, strnlen(it.Name, sizeof it.Name)));
  const int x = left + h;
  // The height of a fixed letter centres the text, so the baseline is the same in every row
  // whatever the name contains.
  const int y = (top + bottom - dc.GetTextExtent("X").GetHeight()) / 2;
  if (x < right) {
    wxDCClipper clip(dc, wxRect(x, top, right - x, h));
    dc.DrawText(name, x, y);
  }
  // The DC belongs to the caller, so its font is put back; pen, brush and text colour stay
  // changed.
  dc.SetFont(previous);
}

int CLegendListBox::SwatchRowAt(wxPoint point) const {
  const int n = VirtualHitTest(point.y);
  // The hit test looks at the height only, so a point beside the swatch still finds a row here and
  // is refused by the box test below.
  if (n == wxNOT_FOUND || static_cast<size_t>(n) >= rows_.size()) return -1;
  const wxRect row = GetItemRect(static_cast<size_t>(n));
  if (row.IsEmpty()) return -1;
  // The swatch as drawn, a few pixels to the right and inside its outline.
  const int top = row.y, bottom = row.y + row.height, h = row.height;
  const int left = row.x + 8, right = row.x + 7 + 3 * h / 4;
  // For a 16-pixel row at x 0 the box takes x from 8 to 18 and y from 3 to 13 below the row's top:
  // boxBottom is 16 - 1 - 13 / 8 = 14, and that edge is excluded.
  const int boxTop = top + h / 8 + 1, boxBottom = bottom - 1 - (bottom - top - h / 8 - 1) / 8;
  const bool inside = point.x >= left && point.x < right && point.y >= boxTop && point.y < boxBottom;
  return inside ? n : -1;
}

void CLegendListBox::OnLButtonDblClk(wxMouseEvent& event) {
  event.Skip();
  if (Mode != kAlignmentMode || !view_) return;
  const int row = SwatchRowAt(event.GetPosition());
  if (row >= 0) view_->ZoomToHierarchyItem(rows_[static_cast<size_t>(row)]);
}

void CLegendListBox::OnRButtonDown(wxMouseEvent& event) {
  event.Skip();
  if (Mode != kAlignmentMode || !view_) return;
  const int row = SwatchRowAt(event.GetPosition());
  CZonewrightDoc* doc = Document();
  if (row < 0 || !doc) return;
  if (ChooseItemColour(*doc, rows_[static_cast<size_t>(row)]))
    view_->RequestRedraw(static_cast<const RectL*>(nullptr), true);
}
