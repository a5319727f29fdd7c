// The stored colour values (0x00BBGGRR) as the toolkit's colours.
#pragma once

#include <wx/colour.h>

#include "platform/TextStyle.h"

namespace zw {

inline wxColour ColourOf(COLORREF c) { return wxColour(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

}  // namespace zw
