// GIF pictures are decoded with giflib, never with wx's own GIF reader,
// which runs out of its buffers on damaged files.
#pragma once

#include <cstddef>
#include <cstdint>

class wxImage;

namespace zw {

// Decodes the first frame of a GIF held in memory. Its colours come from the
// frame's own colour table or else the global one. A transparent index set
// by the graphic control before the frame is marked as wx marks it: those
// pixels turn magenta (255, 0, 255), which becomes the mask colour, and a
// magenta of the palette is nudged to (255, 0, 254). False for damaged data,
// a frame of more than kMaxPicturePixels, no colour table, or a pixel past
// the end of its table; `image` is then left as it was.
bool DecodeGifFirstFrame(const uint8_t* data, size_t size, wxImage* image);

}  // namespace zw
