#include "platform/gui/PictureHeader.h"

#include <cstring>

namespace zw {
namespace {

// Reads numbers at offsets; a read past the end gives 0 and marks the whole
// header unreadable, so a reader checks Ok() once after its reads.
class HeaderBytes {
 public:
  HeaderBytes(const uint8_t* data, size_t size, bool bigEndian)
      : data_(data), size_(size), big_(bigEndian) {}

  uint32_t U8(uint64_t at) { return Has(at, 1) ? data_[at] : Fail(); }
  uint32_t U16(uint64_t at) {
    if (!Has(at, 2)) return Fail();
    const uint8_t* p = data_ + at;
    return big_ ? uint32_t(p[0]) << 8 | p[1] : uint32_t(p[1]) << 8 | p[0];
  }
  uint32_t U32(uint64_t at) {
    if (!Has(at, 4)) return Fail();
    const uint8_t* p = data_ + at;
    if (big_) return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
  }
  bool Ok() const { return ok_; }

 private:
  bool Has(uint64_t at, uint64_t count) const { return at <= size_ && count <= size_ - at; }
  uint32_t Fail() {
    ok_ = false;
    return 0;
  }

  const uint8_t* data_;
  uint64_t size_;
  bool big_;
  bool ok_ = true;
};

bool Found(HeaderBytes& bytes, uint32_t width, uint32_t height, PictureSize* declared) {
  if (!bytes.Ok() || width == 0 || height == 0) return false;
  declared->width = width;
  declared->height = height;
  return true;
}

// BITMAPFILEHEADER, then the info header whose first field is its own size:
// 12 for the old 16-bit sizes, 40 and more for signed 32-bit ones (a negative
// height is a picture stored top down).
bool ReadBmpSize(const uint8_t* data, size_t size, PictureSize* declared) {
  HeaderBytes b(data, size, false);
  uint32_t infoSize = b.U32(14);
  if (infoSize == 12) return Found(b, b.U16(18), b.U16(20), declared);
  if (infoSize < 40) return false;
  auto width = static_cast<int32_t>(b.U32(18));
  auto height = static_cast<int32_t>(b.U32(22));
  if (width <= 0) return false;
  uint32_t rows = height < 0 ? 0u - static_cast<uint32_t>(height) : static_cast<uint32_t>(height);
  return Found(b, static_cast<uint32_t>(width), rows, declared);
}

// 128-byte header with the inclusive window Xmin, Ymin, Xmax, Ymax. The
// decoder copies `width` pixels per plane out of each decoded line of
// `bytes per line` bytes, so a shorter line would be read past its end.
bool ReadPcxSize(const uint8_t* data, size_t size, PictureSize* declared) {
  HeaderBytes b(data, size, false);
  uint32_t xMin = b.U16(4), yMin = b.U16(6), xMax = b.U16(8), yMax = b.U16(10);
  uint32_t bytesPerLine = b.U16(66);
  b.U8(127);
  if (xMax < xMin || yMax < yMin) return false;
  uint32_t width = xMax - xMin + 1;
  if (bytesPerLine < width) return false;
  return Found(b, width, yMax - yMin + 1, declared);
}

bool IsStartOfFrame(uint32_t marker) {
  // SOF0 to SOF15 less DHT (C4), JPG (C8) and DAC (CC).
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Segments from the SOI on, each a marker and a big-endian length that
// counts itself, up to the first frame header: precision, height, width.
bool ReadJpegSize(const uint8_t* data, size_t size, PictureSize* declared) {
  HeaderBytes b(data, size, true);
  uint64_t at = 2;
  for (;;) {
    if (b.U8(at) != 0xFF) return false;
    while (b.U8(at) == 0xFF) ++at;  // fill bytes before the marker
    uint32_t marker = b.U8(at++);
    if (!b.Ok()) return false;
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
    // Another SOI, the end or a scan before any frame header.
    if (marker == 0xD8 || marker == 0xD9 || marker == 0xDA) return false;
    uint32_t length = b.U16(at);
    if (!b.Ok() || length < 2) return false;
    if (IsStartOfFrame(marker)) {
      if (length < 7) return false;
      uint32_t height = b.U16(at + 3);  // 0 would be given later by a DNL, unsupported
      return Found(b, b.U16(at + 5), height, declared);
    }
    at += length;
  }
}

// "II" or "MM", 42, the offset of the first IFD; its entries are tag, type,
// count and a value that a SHORT fills from its first two bytes.
bool ReadTiffSize(const uint8_t* data, size_t size, PictureSize* declared) {
  HeaderBytes b(data, size, data[0] == 'M');
  if (b.U16(2) != 42) return false;
  uint64_t ifd = b.U32(4);
  uint32_t entries = b.U16(ifd);
  uint32_t width = 0, height = 0;
  for (uint32_t i = 0; i < entries && b.Ok() && (width == 0 || height == 0); ++i) {
    uint64_t entry = ifd + 2 + 12 * uint64_t(i);
    uint32_t tag = b.U16(entry), type = b.U16(entry + 2), count = b.U32(entry + 4);
    if (tag != 256 && tag != 257) continue;  // ImageWidth, ImageLength
    if (count != 1 || (type != 3 && type != 4)) return false;
    uint32_t value = type == 3 ? b.U16(entry + 8) : b.U32(entry + 8);
    uint32_t& field = tag == 256 ? width : height;
    if (field == 0) field = value;  // a repeated tag is ignored, as the decoder does
  }
  return Found(b, width, height, declared);
}

// Signature, logical screen, global colour table, then extension blocks
// (each a list of sub-blocks ended by an empty one) up to the first image
// descriptor, which gives the frame the decoder produces.
bool ReadGifSize(const uint8_t* data, size_t size, PictureSize* declared) {
  HeaderBytes b(data, size, false);
  uint32_t screenFlags = b.U8(10);
  uint64_t at = 13;
  if (screenFlags & 0x80) at += 3 * (2u << (screenFlags & 7));
  for (;;) {
    uint32_t introducer = b.U8(at);
    if (!b.Ok()) return false;
    if (introducer == 0x2C) {
      b.U8(at + 9);  // the whole descriptor is there
      return Found(b, b.U16(at + 5), b.U16(at + 7), declared);
    }
    if (introducer != 0x21) return false;  // the trailer or junk before any frame
    at += 2;  // introducer and label
    while (uint32_t length = b.U8(at)) at += 1 + length;
    ++at;  // a cut block reads as its end; the next read fails
  }
}

bool StartsWith(const uint8_t* data, size_t size, const char* signature, size_t length) {
  return size >= length && std::memcmp(data, signature, length) == 0;
}

}  // namespace

PictureFormat SniffPictureFormat(const uint8_t* data, size_t size) {
  if (!data) return PictureFormat::Unknown;
  if (StartsWith(data, size, "BM", 2)) return PictureFormat::Bmp;
  if (StartsWith(data, size, "GIF", 3)) return PictureFormat::Gif;
  if (StartsWith(data, size, "\xFF\xD8\xFF", 3)) return PictureFormat::Jpeg;
  if (StartsWith(data, size, "II*\0", 4) || StartsWith(data, size, "MM\0*", 4))
    return PictureFormat::Tiff;
  // PCX has only its maker byte to show.
  if (StartsWith(data, size, "\x0A", 1)) return PictureFormat::Pcx;
  return PictureFormat::Unknown;
}

bool ReadPictureSize(const uint8_t* data, size_t size, PictureFormat* format,
                     PictureSize* declared) {
  *format = SniffPictureFormat(data, size);
  *declared = PictureSize();
  switch (*format) {
    case PictureFormat::Bmp: return ReadBmpSize(data, size, declared);
    case PictureFormat::Pcx: return ReadPcxSize(data, size, declared);
    case PictureFormat::Jpeg: return ReadJpegSize(data, size, declared);
    case PictureFormat::Tiff: return ReadTiffSize(data, size, declared);
    case PictureFormat::Gif: return ReadGifSize(data, size, declared);
    case PictureFormat::Unknown: break;
  }
  return false;
}

}  // namespace zw
