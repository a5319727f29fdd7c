// The one conversion between the stored font record and the toolkit's font.
// The records keep the Windows face names and heights the files hold; the
// drawing uses the metric-compatible faces this system has.
#pragma once

#include <wx/font.h>

#include "platform/TextStyle.h"

namespace zw {

// Whether the record can be drawn as it says: a terminated face name and a
// height other than zero within +-1,000 pixels.
bool IsUsableLogFont(const LogFont& font);

// The font the record describes. A negative height is the character height
// in pixels, a positive one the cell height (characters plus their internal
// leading). A record that is not usable gives the default font.
wxFont FontFromLogFont(const LogFont& font);
// The font of a record read from a file, whatever it holds: the height
// times `factor` (printing), truncated and clamped to 1..1,000 pixels, the
// face name read to its field's end. The record is left as it is.
wxFont FontFromLogFontClamped(const LogFont& font, double factor = 1.0);

// The record for a font, starting from `base` for the fields the toolkit's
// font does not carry (width, escapement, character set, precisions). The
// height is stored negative, in pixels; the faces drawn for the Windows ones
// are stored under the Windows names.
LogFont LogFontFromFont(const wxFont& font, const LogFont& base);

// The face drawn for a stored face name ("Arial" is drawn with Liberation
// Sans), and the stored name for a face picked here.
wxString DrawnFaceName(const wxString& storedFace);
wxString StoredFaceName(const wxString& drawnFace);

// A record with the given face, height (negative: pixels) and weight.
LogFont MakeLogFont(const char* face, int height, int weight = 400, bool italic = false);

}  // namespace zw
