// Device-independent bitmaps as byte buffers: a packed DIB is the 40-byte
// info header, its colour table and the pixel rows; a BMP file is the same
// behind a 14-byte file header. Every size read from a buffer is checked
// against the buffer before it is used, so a damaged store only loses the
// picture it damaged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace zw {

struct DibHeader {
  uint32_t Size;  // 40, or 12 for a core header before conversion
  int32_t Width;
  int32_t Height;  // negative: rows top-down
  uint16_t Planes;
  uint16_t BitCount;
  uint32_t Compression;
  uint32_t SizeImage;
  int32_t XPelsPerMeter;
  int32_t YPelsPerMeter;
  uint32_t ClrUsed;
  uint32_t ClrImportant;
};
static_assert(sizeof(DibHeader) == 40);

inline constexpr size_t kBmpFileHeaderSize = 14;
// Larger sides are refused: a picture of the map is never that large and the
// pixels would not fit in memory.
inline constexpr int32_t kMaxDibSide = 16384;

// Bytes of the colour table after a header of headerSize bytes (4 per colour,
// 3 for a 12-byte core header).
uint64_t PaletteSize(const DibHeader& header, uint32_t headerSize = 40);
// Colours of the table: the colours-used field when set, else 2, 16 or 256
// for 1, 4 or 8 bits per pixel, else 0.
uint32_t DibNumColors(const DibHeader& header, uint32_t headerSize = 40);
// Bytes of one pixel row, padded to four.
uint64_t DibRowBytes(int32_t width, uint16_t bitCount);

// A 24-bit uncompressed packed DIB of rgb (width x height, 3 bytes a pixel,
// rows top-down as images keep them).
std::vector<uint8_t> DibFromBitmap(const uint8_t* rgb, int32_t width, int32_t height);
// The BMP file of a packed DIB.
std::vector<uint8_t> WriteDIB(const std::vector<uint8_t>& packed);
// The header of a packed DIB with the image size and colours used filled in
// when they are 0.
std::optional<DibHeader> DibInfo(const uint8_t* packed, size_t size);

// What ReadDibBitmapInfo found: the header in its 40-byte form, the colour
// table as 4-byte entries (blue, green, red, 0) and where the pixels start.
struct DibBitmapInfo {
  DibHeader Header;
  std::vector<uint8_t> Colours;
  uint64_t PixelOffset;
};
// Reads the file header when the data starts with "BM", else the data starts
// with the info header; a 12-byte core header and its 3-byte colours are
// converted. Refuses sizes past the data, sides of 0 or over kMaxDibSide,
// bit counts other than 1, 4, 8, 16, 24, 32 and compressed pixels.
std::optional<DibBitmapInfo> ReadDibBitmapInfo(const uint8_t* data, size_t size);
// A BMP file (or packed DIB) as a packed DIB in the 40-byte form; nothing
// when its header or pixels do not fit in the data.
std::optional<std::vector<uint8_t>> OpenDIB(const uint8_t* data, size_t size);

// The pixels of a BMP file or packed DIB, 3 bytes a pixel, rows top-down.
struct DecodedDib {
  int32_t Width = 0;
  int32_t Height = 0;
  std::vector<uint8_t> Rgb;
};
std::optional<DecodedDib> DecodeDib(const uint8_t* data, size_t size);

}  // namespace zw
