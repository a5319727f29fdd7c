#include "mapview/SymbolCells.h"

#include <wx/dcprint.h>

#include <map>
#include <tuple>

#include "document/ProgramContext.h"
#include "platform/gui/SymbolText.h"

namespace zw {

namespace {

using Look = std::tuple<int32_t, int32_t, uint8_t>;

Look LookOf(const LogFont& record) { return {record.Height, record.Weight, record.Italic}; }

}  // namespace

const wxFont& CachedSymbolFont(const LogFont& record) {
  static std::map<Look, wxFont> fonts;
  const Look look = LookOf(record);
  auto it = fonts.find(look);
  if (it != fonts.end()) return it->second;
  if (fonts.size() > 256) fonts.clear();
  return fonts.emplace(look, SymbolFont(record, Program().Product())).first->second;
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
  static std::map<std::tuple<Look, uint8_t>, wxSize> cells;
  const auto key = std::make_tuple(LookOf(record), code);
  auto it = cells.find(key);
  if (it != cells.end()) return it->second;
  if (cells.size() > 4096) cells.clear();
  return cells.emplace(key, measure()).first->second;
}

}  // namespace zw
