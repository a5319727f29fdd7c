// The stored colour values (0x00BBGGRR) and the toolkit's colours.
#pragma once

#include <wx/colour.h>

#include "platform/TextStyle.h"

namespace zw {

inline wxColour ColourOf(COLORREF c) { return wxColour(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
inline COLORREF ColorRefOf(const wxColour& c) {
  return static_cast<COLORREF>(c.Red()) | static_cast<COLORREF>(c.Green()) << 8 | static_cast<COLORREF>(c.Blue()) << 16;
}

}  // namespace zw
