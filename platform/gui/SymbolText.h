// The program's symbol font: point-unit and pushpin symbols are characters
// of a font installed beside the program under the product's name. Its
// glyphs stand at U+F000 + code, so a symbol byte never passes through the
// Windows-1252 conversion (193-197 would become letters, 127 nothing).
#pragma once

#include <wx/font.h>
#include <wx/string.h>

#include <cstdint>
#include <string>

#include "platform/TextStyle.h"

namespace zw {

// The font's file in the program folder.
inline constexpr const char* kSymbolFontFile = "Zonewright.ttf";

// Registers the symbol font of the program folder (ending with '/') with
// the toolkit; call before the first window. False when the file is missing
// or the toolkit refuses it (the symbols then draw as empty boxes).
bool LoadSymbolFont(const std::string& programFolder);

// The text that draws symbol `code` in the symbol font.
wxString SymbolText(uint8_t code);

// The font has glyphs for codes 32 to 255; a lower code draws nothing.
inline bool HasSymbolGlyph(uint8_t code) { return code >= 32; }

// The symbol font `face` (the product name, Windows-1252) with the other
// attributes of `record`; its height as DrawableFont makes it.
wxFont SymbolFont(const LogFont& record, const std::string& face);

}  // namespace zw
