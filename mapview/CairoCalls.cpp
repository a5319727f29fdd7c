/*
 * Fills one process-wide table of cairo function pointers by asking the dynamic linker for each
 * exported name. The first call of Cairo() builds the table, and later calls return the same
 * object by const reference. One failed lookup leaves pointers null, so CairoPainter::For tests
 * `complete` before it gives out a painter that calls through them.
 */
#include "mapview/CairoCalls.h"

#include <dlfcn.h>

namespace zw::paint {

namespace {
// F is deduced from the table's field, so the pointer takes the signature declared there. dlsym
// matches the name alone and cannot check that signature.
template <typename F>
bool Find(F*& f, const char* name) {
  // RTLD_DEFAULT searches libraries already loaded in the process; nothing is opened here.
  f = reinterpret_cast<F*>(dlsym(RTLD_DEFAULT, name));
  return f != nullptr;
}
}  // namespace

const CairoCalls& Cairo() {
  static const CairoCalls calls = [] {
    CairoCalls c;
    // The chain stops at the first miss: without cairo_move_to, newPath is set but lineTo and
    // every later field stay null.
    c.complete =
        Find(c.newPath, "cairo_new_path") && Find(c.moveTo, "cairo_move_to") && Find(c.lineTo, "cairo_line_to") &&
        Find(c.rectangle, "cairo_rectangle") && Find(c.setSourceRgba, "cairo_set_source_rgba") &&
        Find(c.setFillRule, "cairo_set_fill_rule") && Find(c.fill, "cairo_fill") &&
        Find(c.fillPreserve, "cairo_fill_preserve") && Find(c.stroke, "cairo_stroke") && Find(c.clip, "cairo_clip") &&
        Find(c.setLineWidth, "cairo_set_line_width") && Find(c.setLineCap, "cairo_set_line_cap") &&
        Find(c.setLineJoin, "cairo_set_line_join") && Find(c.setDash, "cairo_set_dash") &&
        Find(c.translate, "cairo_translate") && Find(c.userToDeviceDistance, "cairo_user_to_device_distance") &&
        Find(c.getMatrix, "cairo_get_matrix") && Find(c.clipExtents, "cairo_clip_extents") &&
        Find(c.getAntialias, "cairo_get_antialias") && Find(c.setAntialias, "cairo_set_antialias") &&
        Find(c.getTolerance, "cairo_get_tolerance") && Find(c.setTolerance, "cairo_set_tolerance") &&
        Find(c.getOperator, "cairo_get_operator") && Find(c.getTarget, "cairo_get_target") &&
        Find(c.create, "cairo_create") && Find(c.imageSurfaceCreate, "cairo_image_surface_create") &&
        Find(c.surfaceType, "cairo_surface_get_type") &&
        Find(c.surfaceDeviceOffset, "cairo_surface_get_device_offset") &&
        Find(c.surfaceDeviceScale, "cairo_surface_get_device_scale") &&
        Find(c.surfaceFlush, "cairo_surface_flush") &&
        Find(c.surfaceMarkDirtyRectangle, "cairo_surface_mark_dirty_rectangle") &&
        Find(c.imageData, "cairo_image_surface_get_data") &&
        Find(c.imageFormat, "cairo_image_surface_get_format") &&
        Find(c.imageWidth, "cairo_image_surface_get_width") &&
        Find(c.imageHeight, "cairo_image_surface_get_height") &&
        Find(c.imageStride, "cairo_image_surface_get_stride");
    return c;
  }();
  return calls;
}

}  // namespace zw::paint
