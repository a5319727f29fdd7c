// The fonts of the map's marks, made once per record and kept (a pass
// draws thousands of symbols and hundreds of pushpins and notes), and the
// cell a symbol takes in the symbol font.
#pragma once

#include <wx/dc.h>
#include <wx/font.h>

#include <cstdint>

#include "platform/TextStyle.h"

namespace zw {

// The font of a stored record, as DrawableFont makes it.
const wxFont& CachedFont(const LogFont& record);

// The symbol font (the product's face) with the other attributes of `record`.
const wxFont& CachedSymbolFont(const LogFont& record);

// The size in pixels of symbol `code` drawn in `font` (made from `record`)
// on `dc`; a code without a glyph takes the cell of a blank symbol.
wxSize SymbolCell(wxDC& dc, const wxFont& font, const LogFont& record, uint8_t code);

}  // namespace zw
