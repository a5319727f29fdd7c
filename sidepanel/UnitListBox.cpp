/*
 * Paints and steers a list in which rows are computed from entry numbers, not stored as items.
 * Mouse and key handlers change SelIndex and TopIndex, and Select also sets g_nFoundUnit, the unit
 * that Enter or a double click zooms to. RowHeight and VisibleRows come from MeasureRows, which
 * has to run again when the window height changes, since painting, hit testing and paging depend
 * on them.
 */
#include "sidepanel/UnitListBox.h"

#include <wx/dcbuffer.h>

#include <algorithm>

#include "platform/Text.h"
#include "platform/gui/ColourRef.h"
#include "platform/gui/FontConversion.h"
#include "sidepanel/FindPage.h"
#include "sidepanel/ShownUnitIndex.h"

CUnitListBox::CUnitListBox(wxWindow* parent, CFindPage& page, const CShownUnitIndex& index)
    : wxWindow(parent, kId, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE),
      page_(page),
      index_(index) {
  // wxAutoBufferedPaintDC requires this style; the background is then left to DrawRows, which
  // avoids flicker.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  SetFont(RowFont());
  Bind(wxEVT_PAINT, &CUnitListBox::OnPaint, this);
  Bind(wxEVT_LEFT_DOWN, &CUnitListBox::OnLeftDown, this);
  Bind(wxEVT_LEFT_DCLICK, &CUnitListBox::OnLeftDouble, this);
  Bind(wxEVT_KEY_DOWN, &CUnitListBox::OnKeyDown, this);
}

wxFont CUnitListBox::RowFont() { return zw::FontFromLogFont(zw::MakeLogFont("MS Sans Serif", -12)); }

const wxColour& CUnitListBox::Navy() {
  static const wxColour navy(0, 0, 128);
  return navy;
}

void CUnitListBox::Select(int32_t index) {
  SelIndex = index;
  // Set with the selection, so Enter zooms to it before any painting.
  g_nFoundUnit = index >= 0 ? index_.UnitAt(index) : -1;
}

void CUnitListBox::MeasureRows() {
  wxClientDC dc(this);
  dc.SetFont(RowFont());
  // At least 1, because the height is a divisor here and in RowAt.
  RowHeight = std::max(1, dc.GetTextExtent("X").GetHeight());
  VisibleRows = GetClientSize().GetHeight() / RowHeight;
}

void CUnitListBox::DrawRows(wxDC& dc, const wxRect& client) {
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(*wxWHITE_BRUSH);
  dc.DrawRectangle(client);
  const auto entries = index_.Entries();
  const int32_t count = static_cast<int32_t>(entries.size());
  // The document may hold fewer entries than when the list was laid out.
  const int32_t top = std::clamp(TopIndex, 0, std::max(count - 1, 0));
  const int32_t sel = SelIndex < count ? SelIndex : -1;
  if (count > 0) {
    dc.SetFont(RowFont());
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const wxRect text(client.x + 1, client.y, client.width - 2, client.height - 1);
    wxDCClipper clip(dc, text);
    int y = text.y;
    // Runs one row past VisibleRows to show the row cut off at the bottom: 100 pixels at height 16
    // give 6 whole rows, and row 6 is painted from y 96.
    for (int32_t i = top, row = 0; i < count && row <= VisibleRows; ++i, ++row, y += RowHeight) {
      const UnitIndexEntry& entry = entries[static_cast<size_t>(i)];
      wxColour colour = zw::ColourOf(index_.RowColour(entry));
      if (i == sel && index_.SlotOf(entry) >= 0) {
        // The bar is one pixel wider than the text area on both sides, so the clip is lifted for
        // it and then set again for the text.
        dc.DestroyClippingRegion();
        dc.SetBrush(wxBrush(Navy()));
        dc.DrawRectangle(text.x - 1, y, text.width + 2, RowHeight + 1);
        dc.SetClippingRegion(text);
        colour = *wxWHITE;
      }
      dc.SetTextForeground(colour);
      dc.DrawText(zw::FromCp1252(index_.RowText(entry)), text.x, y);
    }
  }
  PrevTop = TopIndex;
  PrevSel = SelIndex;
}

void CUnitListBox::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  DrawRows(dc, wxRect(GetClientSize()));
}

int CUnitListBox::RowAt(wxPoint point) const {
  if (point.x < 0 || point.x >= GetClientSize().GetWidth() || point.y < 0) return -1;
  const int row = point.y / RowHeight;
  // The partly visible last row can be clicked too, matching the rows DrawRows paints.
  return row <= VisibleRows ? row : -1;
}

bool CUnitListBox::SelectAt(wxPoint point) {
  const int row = RowAt(point);
  Count = index_.Count();
  // Rows below the last entry name nothing.
  if (row < 0 || TopIndex + row >= Count) return false;
  if (TopIndex + row != SelIndex) {
    Select(TopIndex + row);
    Refresh(false);
  }
  return true;
}

void CUnitListBox::OnLeftDown(wxMouseEvent& event) {
  SetFocus();
  if (index_.Count() > 0) SelectAt(event.GetPosition());
  event.Skip();
}

void CUnitListBox::OnLeftDouble(wxMouseEvent& event) {
  if (index_.Count() > 0 && SelectAt(event.GetPosition())) {
    Refresh(false);
    if (g_nFoundUnit > 0) page_.ZoomToFoundUnit();
  }
  event.Skip();
}

bool CUnitListBox::MoveSelection(int key) {
  Count = index_.Count();
  // The highest top that still fills the window; 0 when all entries fit.
  const int32_t lastTop = std::max(Count - VisibleRows, 0);
  int32_t sel = SelIndex;
  switch (key) {
    case WXK_HOME: Select(0); TopIndex = 0; return true;
    case WXK_END: Select(Count - 1); TopIndex = lastTop; return true;
    case WXK_UP: sel -= 1; break;
    case WXK_DOWN: sel += 1; break;
    case WXK_PAGEUP: sel -= std::max(VisibleRows - 1, 0); break;
    case WXK_PAGEDOWN: sel += std::max(VisibleRows - 1, 0); break;
    default: return false;
  }
  // The caller has made sure there is an entry, so the upper bound is not below 0.
  sel = std::clamp(sel, 0, Count - 1);
  // Scrolls by as much as the selection moved, which keeps it on the same row. With top 10,
  // selection 12 and 5 rows in sight, Page Down selects 16, past the last row 14, so the top
  // becomes 14.
  if (sel < TopIndex || sel >= TopIndex + VisibleRows) TopIndex = std::clamp(TopIndex + sel - SelIndex, 0, lastTop);
  Select(sel);
  return true;
}

void CUnitListBox::OnKeyDown(wxKeyEvent& event) {
  const int key = event.GetKeyCode();
  if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) {
    if (g_nFoundUnit != -1) page_.ZoomToFoundUnit();
    return;
  }
  if (key == WXK_TAB) {
    // wxWANTS_CHARS delivers Tab to this window, so moving the focus on is done by hand.
    Navigate(event.ShiftDown() ? wxNavigationKeyEvent::IsBackward : wxNavigationKeyEvent::IsForward);
    return;
  }
  // Move keys work from an existing selection; without one they pass on like other keys.
  if (SelIndex >= 0 && index_.Count() > 0 && MoveSelection(key)) {
    page_.UpdateList();
    return;
  }
  event.Skip();
}
