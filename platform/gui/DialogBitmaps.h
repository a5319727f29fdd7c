// The small pictures the dialogs draw, made in code and kept by resource id:
// the wizard pages' titles, the ends of the data-source page's link line and
// its record arrows. All are drawn on white, their transparent colour.
#pragma once

#include <wx/bitmap.h>

namespace zw {

// The picture of `id`; a null bitmap for an id that has none.
const wxBitmap& DialogBitmap(int id);

}  // namespace zw
