// The font of a record read from a file, whatever the record holds: the
// record is never changed, only the font made from it.
#pragma once

#include <wx/font.h>

#include "platform/TextStyle.h"

namespace zw {

// A height of 0 or beyond 1,000 pixels is drawn at 1 to 1,000 pixels (its
// sign kept); a face name without its NUL is read to the field's end; a face
// the system lacks is replaced by fontconfig's choice.
wxFont DrawableFont(const LogFont& record);

// The record with its height multiplied by `factor` (truncated), for a
// printed page; the stored record keeps its own.
LogFont ScaledLogFont(const LogFont& record, double factor);

}  // namespace zw
