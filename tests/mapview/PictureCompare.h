// The pictures a view keeps (the window's front buffer and the three layer
// snapshots) read back as images, and their comparison pixel for pixel.
#pragma once

#include <wx/image.h>

#include <cstdint>
#include <map>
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

// The pixels of `got` that differ from `want` by more than a shift of up to
// `reach` pixels: the colour of one image does not appear in the other that
// near, or the other way round.
long PixelsOffByMoreThan(int reach, const wxImage& got, const wxImage& want);

// The colours an image shows with the number of their pixels.
std::map<uint32_t, long> ColourCensus(const wxImage& image);

// Expects every picture of `got` to equal the same picture of `want`, exactly
// or up to shifts of `reach` pixels; the pictures that differ are saved as
// test artifacts under the name.
void ExpectSamePictures(const Pictures& got, const Pictures& want, const std::string& name);
void ExpectPicturesWithin(int reach, const Pictures& got, const Pictures& want, const std::string& name);
// Expects every colour that covers at least a thousandth of a picture of
// `want` to cover as many pixels in `got`, within the share given (0.02 for
// 2 percent): each layer is there, drawn in its place up to rounding.
void ExpectSameColourCensus(double share, const Pictures& got, const Pictures& want, const std::string& name);

}  // namespace zw::test
