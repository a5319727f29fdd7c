/*
 * Registers the symbol font file and builds the one-character texts and the fonts that draw its
 * symbols.
 */
#include "platform/gui/SymbolText.h"

#include <wx/filename.h>

#include <set>

#include "platform/Text.h"
#include "platform/gui/DrawableFont.h"

namespace zw {

namespace {
constexpr wxChar kSymbolBase = 0xF000;
}

bool LoadSymbolFont(const std::string& programFolder) {
  // Each start-up asks again; the toolkit takes a file once.
  static std::set<std::string> loaded;
  const std::string file = programFolder + kSymbolFontFile;
  // Only successes are remembered, so a failed load is tried again at the next call.
  if (loaded.count(file)) return true;
  const wxString path = wxString::FromUTF8(file);
  if (!wxFileName::FileExists(path) || !wxFont::AddPrivateFont(path)) return false;
  loaded.insert(file);
  return true;
}

// Code 65 gives U+F041.
wxString SymbolText(uint8_t code) { return wxString(wxUniChar(kSymbolBase + code)); }

wxFont SymbolFont(const LogFont& record, const std::string& face) {
  LogFont copy = record;
  // Only the face is replaced.
  CopyToField(copy.FaceName, sizeof copy.FaceName, face);
  return DrawableFont(copy);
}

}  // namespace zw
