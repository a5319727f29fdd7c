// The list of a query's results: each item shows one of the owner's lines,
// its label (before the first tab) in bold black and its value after it in
// the line's own colour.
#pragma once

#include <wx/vlbox.h>

#include <array>
#include <cstdint>
#include <vector>

#include "platform/TextStyle.h"

class CQueryListBox : public wxVListBox {
 public:
  CQueryListBox(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize);

  // Items show lines by index into Lines.
  void AppendLine(int line);
  void ClearLines();
  int LineOfItem(size_t item) const { return items_[item]; }

  // Draws line `line` for the item at `itemRect`, limited to `client`.
  void DrawItem(wxDC& dc, const wxRect& itemRect, const wxRect& client, int line) const;

  std::array<wxString, 100> Lines;
  std::array<COLORREF, 100> LineColors{};
  int32_t LabelWidth = 110;

 protected:
  void OnDrawItem(wxDC& dc, const wxRect& rect, size_t item) const override;
  // Whole-item drawing only: no highlight behind the selected item.
  void OnDrawBackground(wxDC&, const wxRect&, size_t) const override {}
  wxCoord OnMeasureItem(size_t item) const override;

 private:
  std::vector<int> items_;
};
