// The fonts of the labels and the sizes of their texts, kept across
// drawings: measuring a text costs more than placing it, and a map shows the
// same labels drawing after drawing.
#pragma once

#include <wx/dc.h>
#include <wx/font.h>

#include <functional>
#include <string>
#include <unordered_map>

#include "platform/TextStyle.h"

namespace zw::labels {

class LabelTextCache {
 public:
  // The font of a record (its height times `factor`, clamped; the record
  // left as it is).
  const wxFont& Font(const LogFont& record, double factor);
  // The size of a text (Windows-1252) in that font on dc; `selectFont`
  // puts the font into dc when the text must be measured. A printer's
  // sizes are its own: they are not kept.
  wxSize Extent(wxDC& dc, const LogFont& record, double factor, const std::string& text, bool printing,
                const std::function<void()>& selectFont);

 private:
  static std::string FontKey(const LogFont& record, double factor);
  static constexpr size_t kMostExtents = 200000;
  std::unordered_map<std::string, wxFont> fonts_;
  std::unordered_map<std::string, wxSize> extents_;
};

}  // namespace zw::labels
