// The pictures a view keeps (the window's front buffer and the three layer
// snapshots) read back as images, and their comparison pixel for pixel.
#pragma once

#include <wx/image.h>

#include <string>

class CZonewrightView;

namespace zw::test {

struct Pictures {
  wxImage front;
  wxImage snapshots[3];
  static Pictures Of(const CZonewrightView& view);
};

// The number of pixels in which two images differ (every pixel when their
// sizes differ).
long DifferentPixels(const wxImage& a, const wxImage& b);

// Expects every picture of `got` to equal the same picture of `want`; the
// pictures that differ are saved as test artifacts under the name.
void ExpectSamePictures(const Pictures& got, const Pictures& want, const std::string& name);

}  // namespace zw::test
