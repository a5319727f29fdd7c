// Small parts (a few pixels across, a few points) come again and again on a
// map of many small units. The pixels cairo draws for such a shape are drawn
// once into a scratch surface and kept per shape (its points relative to the
// first one, its pen width and what is filled and outlined); wherever the
// shape comes again they are written straight into the target surface.
// Cairo's pixels for a shape move with it by whole pixels, so they are the
// same as drawing it there, as long as the shape lies clear of the clip's
// edges (along a cut cairo draws differently).
#pragma once

#include <wx/gdicmn.h>

#include <cstddef>

#include "mapview/CairoPainter.h"

namespace zw::paint {

class SmallShapeCache {
 public:
  // Paints the part as CairoPainter::Polygon draws it, into the target of
  // the context `cr`; false when the shape is not one to keep (too large, too
  // many points, near the clip's edge) or the context one this cannot write
  // into, and the caller draws it with cairo.
  static bool Polygon(void* cr, const wxPoint* points, int n, const Colour& fill, const Stroke& stroke);
  // How many shapes are kept.
  static size_t KeptShapes();
};

}  // namespace zw::paint
