/*
 * Converts between packed DIBs, BMP files and plain RGB rows. OpenDIB and DecodeDib both go
 * through ReadDibBitmapInfo, which brings the header to 40 bytes and the colours to 4 bytes each,
 * and checks that the table and pixel rows lie inside the data; both then index the buffer by its
 * results without testing again. DibInfo and WriteDIB work the other way, from a DIB that is
 * already packed in the form that OpenDIB and DibFromBitmap produce.
 */
#include "platform/Dib.h"

#include <cstring>

namespace zw {

namespace {

constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kCoreHeaderSize = 12;

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
// Each byte is widened to unsigned before the shift; as an int, a top byte of 0x80 or more would
// be shifted into the sign bit.
uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

bool KnownBitCount(uint16_t bits) {
  return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// Widened to 64 bits before negating, because the lowest int32_t has no positive counterpart in 32
// bits. DibInfo calls this with heights that have not been range checked.
uint64_t AbsHeight(const DibHeader& h) { return h.Height < 0 ? -static_cast<int64_t>(h.Height) : h.Height; }

void PutHeader(std::vector<uint8_t>& out, const DibHeader& h) {
  Put32(out, h.Size);
  Put32(out, static_cast<uint32_t>(h.Width));
  Put32(out, static_cast<uint32_t>(h.Height));
  Put16(out, h.Planes);
  Put16(out, h.BitCount);
  Put32(out, h.Compression);
  Put32(out, h.SizeImage);
  Put32(out, static_cast<uint32_t>(h.XPelsPerMeter));
  Put32(out, static_cast<uint32_t>(h.YPelsPerMeter));
  Put32(out, h.ClrUsed);
  Put32(out, h.ClrImportant);
}

}  // namespace

uint64_t PaletteSize(const DibHeader& header, uint32_t headerSize) {
  return static_cast<uint64_t>(DibNumColors(header, headerSize)) * (headerSize == kCoreHeaderSize ? 3 : 4);
}

uint32_t DibNumColors(const DibHeader& header, uint32_t headerSize) {
  // A 12-byte core header has no colours-used field, so its count comes from the bit depth alone.
  if (headerSize != kCoreHeaderSize && header.ClrUsed != 0) return header.ClrUsed;
  switch (header.BitCount) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
  }
}

uint64_t DibRowBytes(int32_t width, uint16_t bitCount) {
  // Rounds the bits up to whole 32-bit words. A 24-bit row of 3 pixels has 72 bits: (72 + 31) / 32
  // is 3 words, or 12 bytes, of which 9 hold pixels.
  return (static_cast<uint64_t>(bitCount) * static_cast<uint64_t>(width < 0 ? 0 : width) + 31) / 32 * 4;
}

std::vector<uint8_t> DibFromBitmap(const uint8_t* rgb, int32_t width, int32_t height) {
  const uint64_t row = DibRowBytes(width, 24);
  DibHeader h{kInfoHeaderSize, width, height, 1, 24, 0, static_cast<uint32_t>(row * height), 0, 0, 0, 0};
  std::vector<uint8_t> out;
  out.reserve(kInfoHeaderSize + row * height);
  PutHeader(out, h);
  // Rows bottom-up, each pixel blue, green, red.
  for (int32_t y = height - 1; y >= 0; --y) {
    const uint8_t* src = rgb + static_cast<size_t>(y) * width * 3;
    for (int32_t x = 0; x < width; ++x, src += 3) {
      out.push_back(src[2]);
      out.push_back(src[1]);
      out.push_back(src[0]);
    }
    // Fills the row up to its padded length; a width of 3 gets 3 zero bytes after its 9 pixel
    // bytes.
    for (uint64_t pad = static_cast<uint64_t>(width) * 3; pad < row; ++pad) out.push_back(0);
  }
  return out;
}

std::vector<uint8_t> WriteDIB(const std::vector<uint8_t>& packed) {
  std::vector<uint8_t> out;
  const std::optional<DibHeader> h = DibInfo(packed.data(), packed.size());
  if (!h) return out;
  out.reserve(packed.size() + kBmpFileHeaderSize);
  out.push_back('B');
  out.push_back('M');
  Put32(out, static_cast<uint32_t>(packed.size() + kBmpFileHeaderSize));
  Put32(out, 0);
  // Offset of the pixels from the start of the file. With 8 bits per pixel and a full table it is
  // 14 + 40 + 256 * 4 = 1078.
  Put32(out, static_cast<uint32_t>(kBmpFileHeaderSize + h->Size + PaletteSize(*h, h->Size)));
  out.insert(out.end(), packed.begin(), packed.end());
  return out;
}

std::optional<DibHeader> DibInfo(const uint8_t* packed, size_t size) {
  // Accepts the 40-byte header alone; a DIB with a core or longer header has to go through OpenDIB
  // first.
  if (!packed || size < kInfoHeaderSize || U32(packed) != kInfoHeaderSize) return std::nullopt;
  DibHeader h{};
  std::memcpy(&h, packed, sizeof h);
  if (h.SizeImage == 0) h.SizeImage = static_cast<uint32_t>(DibRowBytes(h.Width, h.BitCount) * AbsHeight(h));
  if (h.ClrUsed == 0) h.ClrUsed = DibNumColors(h);
  return h;
}

std::optional<DibBitmapInfo> ReadDibBitmapInfo(const uint8_t* data, size_t size) {
  if (!data) return std::nullopt;
  uint64_t at = 0;
  uint64_t pixelOffset = 0;
  if (size >= 2 && data[0] == 'B' && data[1] == 'M') {
    if (size < kBmpFileHeaderSize) return std::nullopt;
    pixelOffset = U32(data + 10);
    at = kBmpFileHeaderSize;
  }
  // The subtraction cannot wrap: at is 0, or 14 once size is known to be at least 14. The later
  // checks keep at within size in the same way.
  if (size - at < 4) return std::nullopt;
  const uint32_t headerSize = U32(data + at);
  DibBitmapInfo info{};
  DibHeader& h = info.Header;
  if (headerSize == kCoreHeaderSize) {
    if (size - at < kCoreHeaderSize) return std::nullopt;
    // The core header holds 16-bit sides. The fields it lacks stay 0 from the initialiser, so it
    // passes the compression test below and counts as having no colours-used value.
    h.Width = U16(data + at + 4);
    h.Height = static_cast<int16_t>(U16(data + at + 6));
    h.Planes = U16(data + at + 8);
    h.BitCount = U16(data + at + 10);
  } else if (headerSize >= kInfoHeaderSize) {
    if (size - at < headerSize) return std::nullopt;
    // A longer header is accepted but only its first 40 bytes are kept. at still moves on by the
    // full headerSize, because the colour table follows the whole header.
    std::memcpy(&h, data + at, sizeof h);
  } else {
    return std::nullopt;
  }
  h.Size = kInfoHeaderSize;
  if (h.Width <= 0 || h.Width > kMaxDibSide || h.Height == 0 || h.Height < -kMaxDibSide || h.Height > kMaxDibSide)
    return std::nullopt;
  if (!KnownBitCount(h.BitCount) || h.Compression != 0) return std::nullopt;
  // An index of 8 bits or fewer cannot reach past 256 entries.
  if (h.ClrUsed > 256 && h.BitCount <= 8) return std::nullopt;
  at += headerSize;
  const uint64_t colours = DibNumColors(h, headerSize);
  const uint64_t entry = headerSize == kCoreHeaderSize ? 3 : 4;
  // Must come before the resize: above 8 bits per pixel the count is taken from the data with no
  // other limit, and this ties the allocation to the bytes really present.
  if (colours * entry > size - at) return std::nullopt;
  info.Colours.resize(colours * 4);
  for (uint64_t i = 0; i < colours; ++i) {
    std::memcpy(&info.Colours[i * 4], data + at + i * entry, 3);
    info.Colours[i * 4 + 3] = 0;
  }
  at += colours * entry;
  // Stores the count explicitly, so that the header OpenDIB writes agrees with the table it writes
  // after it.
  h.ClrUsed = static_cast<uint32_t>(colours);
  // A file header names where its pixels start; a packed DIB has them next.
  info.PixelOffset = pixelOffset >= at ? pixelOffset : at;
  const uint64_t pixels = DibRowBytes(h.Width, h.BitCount) * AbsHeight(h);
  // The first test keeps the subtraction in the second from wrapping.
  if (info.PixelOffset > size || pixels > size - info.PixelOffset) return std::nullopt;
  // Fits in 32 bits because of kMaxDibSide: at most 16384 * 4 bytes a row times 16384 rows, which
  // is 1073741824.
  h.SizeImage = static_cast<uint32_t>(pixels);
  return info;
}

std::optional<std::vector<uint8_t>> OpenDIB(const uint8_t* data, size_t size) {
  const std::optional<DibBitmapInfo> info = ReadDibBitmapInfo(data, size);
  if (!info) return std::nullopt;
  std::vector<uint8_t> packed;
  packed.reserve(kInfoHeaderSize + info->Colours.size() + info->Header.SizeImage);
  PutHeader(packed, info->Header);
  packed.insert(packed.end(), info->Colours.begin(), info->Colours.end());
  // Copies from PixelOffset, so any gap between the colour table and the pixels of a BMP file is
  // dropped. The rows keep their order, and the sign of Height still tells which it is.
  packed.insert(packed.end(), data + info->PixelOffset, data + info->PixelOffset + info->Header.SizeImage);
  return packed;
}

std::optional<DecodedDib> DecodeDib(const uint8_t* data, size_t size) {
  const std::optional<DibBitmapInfo> info = ReadDibBitmapInfo(data, size);
  if (!info) return std::nullopt;
  const DibHeader& h = info->Header;
  DecodedDib out;
  out.Width = h.Width;
  out.Height = static_cast<int32_t>(AbsHeight(h));
  out.Rgb.resize(static_cast<size_t>(out.Width) * out.Height * 3);
  const uint64_t row = DibRowBytes(h.Width, h.BitCount);
  const uint8_t* pixels = data + info->PixelOffset;
  const uint32_t colours = h.ClrUsed;
  const bool topDown = h.Height < 0;
  for (int32_t y = 0; y < out.Height; ++y) {
    // Output rows run top-down. In a bottom-up picture of height 3, output row 0 comes from stored
    // row 2.
    const uint8_t* src = pixels + row * (topDown ? y : out.Height - 1 - y);
    uint8_t* dst = &out.Rgb[static_cast<size_t>(y) * out.Width * 3];
    for (int32_t x = 0; x < out.Width; ++x, dst += 3) {
      uint8_t b = 0, g = 0, r = 0;
      if (h.BitCount <= 8) {
        const unsigned perByte = 8 / h.BitCount;
        // The leftmost pixel sits in the highest bits of its byte. With 4 bits per pixel, x = 0
        // shifts by 4 and x = 1 by 0; with 1 bit, x = 0 shifts by 7.
        const unsigned shift = (perByte - 1 - x % perByte) * h.BitCount;
        const unsigned index = (src[x / perByte] >> shift) & ((1u << h.BitCount) - 1);
        // An index past a short table is black.
        if (index < colours) {
          b = info->Colours[index * 4];
          g = info->Colours[index * 4 + 1];
          r = info->Colours[index * 4 + 2];
        }
      } else if (h.BitCount == 16) {
        const uint16_t v = U16(src + x * 2);
        // Uncompressed 16-bit pixels hold 5 bits per channel with red highest. Scaling by 255 / 31
        // maps 31 to 255 and 16 to 131.
        r = static_cast<uint8_t>(((v >> 10) & 31) * 255 / 31);
        g = static_cast<uint8_t>(((v >> 5) & 31) * 255 / 31);
        b = static_cast<uint8_t>((v & 31) * 255 / 31);
      } else {
        // At 32 bits per pixel the step is 4 and the fourth byte is ignored.
        const uint8_t* p = src + static_cast<size_t>(x) * (h.BitCount / 8);
        b = p[0];
        g = p[1];
        r = p[2];
      }
      dst[0] = r;
      dst[1] = g;
      dst[2] = b;
    }
  }
  return out;
}

}  // namespace zw
