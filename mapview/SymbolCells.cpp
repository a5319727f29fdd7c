/*
 * Makes fonts and symbol sizes on first request and serves them from static maps keyed by the
 * bytes of the font record. Plain fonts and symbol fonts have separate maps, since one record
 * gives a different font in each.
 */
#include "mapview/SymbolCells.h"

#include <wx/dcprint.h>

#include <map>
#include <string>
#include <utility>

#include "document/ProgramContext.h"
#include "platform/gui/DrawableFont.h"
#include "platform/gui/SymbolText.h"

namespace zw {

namespace {

// The record's bytes: two records make the same font only when they are equal.
std::string KeyOf(const LogFont& record) { return std::string(reinterpret_cast<const char*>(&record), sizeof record); }

// The reference stays good while further fonts are added, as map nodes do not move, but ends when
// a full map is cleared. Callers should use it before asking for another font.
template <typename Make>
const wxFont& Cached(std::map<std::string, wxFont>& fonts, const LogFont& record, Make make) {
  const std::string key = KeyOf(record);
  auto it = fonts.find(key);
  if (it != fonts.end()) return it->second;
  if (fonts.size() > 256) fonts.clear();
  return fonts.emplace(key, make()).first->second;
}

}  // namespace

const wxFont& CachedFont(const LogFont& record) {
  static std::map<std::string, wxFont> fonts;
  return Cached(fonts, record, [&] { return DrawableFont(record); });
}

const wxFont& CachedSymbolFont(const LogFont& record) {
  static std::map<std::string, wxFont> fonts;
  return Cached(fonts, record, [&] { return SymbolFont(record, Program().Product()); });
}

wxSize SymbolCell(wxDC& dc, const wxFont& font, const LogFont& record, uint8_t code) {
  if (!HasSymbolGlyph(code)) code = 32;
  const auto measure = [&] {
    wxCoord w = 0, h = 0;
    dc.GetTextExtent(SymbolText(code), &w, &h, nullptr, nullptr, &font);
    return wxSize(w, h);
  };
  // A printer measures at its own resolution.
  if (dynamic_cast<wxPrinterDC*>(&dc)) return measure();
  // The font is not in the key, so it has to be the one made from the record.
  static std::map<std::pair<std::string, uint8_t>, wxSize> cells;
  auto key = std::make_pair(KeyOf(record), code);
  auto it = cells.find(key);
  if (it != cells.end()) return it->second;
  if (cells.size() > 4096) cells.clear();
  return cells.emplace(std::move(key), measure()).first->second;
}

}  // namespace zw
