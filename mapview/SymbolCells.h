// The symbol font in the product's face, made once per look, and the cell
// a symbol takes in it: the point units draw thousands of symbols a pass.
#pragma once

#include <wx/dc.h>
#include <wx/font.h>

#include <cstdint>

#include "platform/TextStyle.h"

namespace zw {

// The symbol font with the height, weight and slant of `record`.
const wxFont& CachedSymbolFont(const LogFont& record);

// The size in pixels of symbol `code` drawn in `font` (made from `record`)
// on `dc`; a code without a glyph takes the cell of a blank symbol.
wxSize SymbolCell(wxDC& dc, const wxFont& font, const LogFont& record, uint8_t code);

}  // namespace zw
