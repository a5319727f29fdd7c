// The drop-down list of pushpin symbols: the characters 32 to 127 of the
// program's symbol font, drawn in the symbol colour on white, the selected
// one white on navy.
#pragma once

#include <wx/font.h>
#include <wx/odcombo.h>

#include <cstdint>

#include "platform/TextStyle.h"

class CSymbolCharCombo : public wxOwnerDrawnComboBox {
 public:
  CSymbolCharCombo(wxWindow* parent, wxWindowID id);

  // Fills the list with one item per code 32 to 127.
  void AddSymbols();
  // The code of an item; the item of a code (-1 when not listed).
  static int CodeOf(unsigned item) { return static_cast<int>(item) + 32; }
  static int ItemOf(int code) { return code >= 32 && code <= 127 ? code - 32 : -1; }

  // One item's look at `rect`.
  void DrawSymbol(wxDC& dc, const wxRect& rect, int code, bool selected) const;

  COLORREF Color = 0;

 protected:
  void OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const override;
  void OnDrawBackground(wxDC&, const wxRect&, int, int) const override {}
  wxCoord OnMeasureItem(size_t item) const override;

 private:
  wxFont symbols_;
};
