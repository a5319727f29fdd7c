// The drop-down list of line styles: each item shows a line in its style and
// width, or the word "TRANSPARENT" for no line.
#pragma once

#include <wx/odcombo.h>

#include <cstdint>

#include "platform/TextStyle.h"

class CLineStyleCombo : public wxOwnerDrawnComboBox {
 public:
  CLineStyleCombo(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize);

  // Adds an item: pen style (0 solid, 1 dash, 2 dot, 3 dash-dot,
  // 4 dash-dot-dot, 5 none) + 10 x line width; above 99 means no line.
  void AppendStyle(int data);
  int StyleData(unsigned item) const;

  // Draws one item into `rect`. Drawn with focus, the item last drawn with
  // focus goes back to white and its normal look first.
  void DrawItem(wxDC& dc, const wxRect& rect, int data, bool focused);

  COLORREF Color = 0;
  wxRect FocusRect{-1, 0, 0, 0};  // x = -1: no item drawn with focus
  int32_t FocusStyle = 0;
  int32_t FocusWidth = 0;

 protected:
  void OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const override;
  // Each item fills all of its own rectangle.
  void OnDrawBackground(wxDC&, const wxRect&, int, int) const override {}
  wxCoord OnMeasureItem(size_t item) const override;

 private:
  void DrawLook(wxDC& dc, const wxRect& rect, int style, int width, bool focused) const;
};
