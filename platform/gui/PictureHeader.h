// The width and height a picture file declares, read from its header alone,
// so that a picture too large to decode is refused before any decoder
// allocates for it. Each format has its own small reader; every byte they
// read is checked against the end of the data.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zw {

enum class PictureFormat { Unknown, Bmp, Pcx, Jpeg, Tiff, Gif };

struct PictureSize {
  uint32_t width = 0;
  uint32_t height = 0;
  uint64_t Pixels() const { return uint64_t(width) * height; }
};

// Pictures declaring more pixels than this are not decoded: decoded they
// would take about a quarter of a gigabyte or more.
inline constexpr uint64_t kMaxPicturePixels = 64'000'000;

// The format from the data's signature; Unknown for any other. PNG is not
// one of the program's formats, and wx's PNG reader does not stop at the end
// of a cut file, so it is left out.
PictureFormat SniffPictureFormat(const uint8_t* data, size_t size);

// The format and the size of the picture its decoder would produce (for a
// GIF the first frame, for a TIFF the first image). False for an unknown
// format and for a header that is cut short, declares no pixels or cannot
// be decoded as declared.
bool ReadPictureSize(const uint8_t* data, size_t size, PictureFormat* format,
                     PictureSize* declared);

}  // namespace zw
