/*
 * Keeps fonts and measured text sizes in two maps keyed by the raw bytes of the font record and
 * factor, with the text added for sizes. A map that has reached its limit is emptied whole and
 * fills again as later drawings ask for entries.
 */
#include "mapview/LabelTextCache.h"

#include <cstring>

#include "platform/Text.h"
#include "platform/gui/FontConversion.h"

namespace zw::labels {

std::string LabelTextCache::FontKey(const LogFont& record, double factor) {
  std::string key(sizeof record + sizeof factor, '\0');
  std::memcpy(key.data(), &record, sizeof record);
  std::memcpy(key.data() + sizeof record, &factor, sizeof factor);
  return key;
}

const wxFont& LabelTextCache::Font(const LogFont& record, double factor) {
  const std::string key = FontKey(record, factor);
  auto found = fonts_.find(key);
  if (found == fonts_.end()) {
    // Emptying the map destroys fonts handed out by reference earlier, so a caller must not hold
    // one across another call.
    if (fonts_.size() > 1000) fonts_.clear();
    found = fonts_.emplace(key, FontFromLogFontClamped(record, factor)).first;
  }
  return found->second;
}

wxSize LabelTextCache::Extent(wxDC& dc, const LogFont& record, double factor, const std::string& text,
                              bool printing, const std::function<void()>& selectFont) {
  auto measure = [&] {
    selectFont();
    wxCoord w = 0, h = 0;
    dc.GetTextExtent(FromCp1252(text), &w, &h);
    return wxSize(w, h);
  };
  if (printing) return measure();
  std::string key = FontKey(record, factor);
  // The font part has a fixed length, so font and text cannot run together into another pair's
  // key.
  key += text;
  const auto found = extents_.find(key);
  if (found != extents_.end()) return found->second;
  if (extents_.size() >= kMostExtents) extents_.clear();
  const wxSize size = measure();
  extents_.emplace(std::move(key), size);
  return size;
}

}  // namespace zw::labels
