// The list of the alignment legend: one 16-pixel row per item, a swatch in
// the item's colour and its name. Rows hold item numbers only; the names
// and colours are read from the document when a row is drawn.
#pragma once

#include <wx/vlbox.h>

#include <cstdint>
#include <vector>

class CZonewrightView;
class CZonewrightDoc;
class wxDC;

class CLegendListBox : public wxVListBox {
 public:
  static constexpr int kRowHeight = 16;
  static constexpr uint32_t kAlignmentMode = 32787;

  CLegendListBox(wxWindow* parent, int id, CZonewrightView* view);
  // The view goes first: nothing is asked of it any more.
  void ForgetView() { view_ = nullptr; }

  // The rows, item numbers ordered by name (equal names by number).
  void SetRows(std::vector<int32_t> items);
  const std::vector<int32_t>& Rows() const { return rows_; }

  // A swatch and the item's name into the rectangle, through the DC given
  // (the printed legend draws with it too).
  void DrawEntry(wxDC& dc, wxRect rect, uint32_t item) const;
  // The row whose swatch lies under a client point, or -1.
  int SwatchRowAt(wxPoint point) const;

  uint32_t Mode = kAlignmentMode;

 private:
  wxCoord OnMeasureItem(size_t) const override { return kRowHeight; }
  void OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const override;
  // No selection and no focus mark: every row stands on white.
  void OnDrawBackground(wxDC& dc, const wxRect& rect, size_t) const override;
  void OnLButtonDblClk(wxMouseEvent& event);
  void OnRButtonDown(wxMouseEvent& event);
  CZonewrightDoc* Document() const;

  CZonewrightView* view_;
  std::vector<int32_t> rows_;
};
