// The DIB routines over byte buffers: a round trip of pixels, the header
// forms other programs write, and the damaged headers that must be refused.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/Dib.h"

namespace {

// Builds RGB pixels, top row first, without padding between rows. Red follows x, green follows y
// and blue their sum, so swapped channels, flipped rows or shifted columns change the result.
std::vector<uint8_t> Gradient(int w, int h) {
  std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
      p[0] = static_cast<uint8_t>(x * 7);
      p[1] = static_cast<uint8_t>(y * 11);
      p[2] = static_cast<uint8_t>(x + y);
    }
  return rgb;
}

// Stores the value low byte first, as DIB headers do, whatever the byte order of the machine. The
// four bytes from the offset on must already exist, because nothing is checked here.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}

// A BMP file of 3 x 2 pixels, 24 bits.
std::vector<uint8_t> SmallBmp() { return zw::WriteDIB(zw::DibFromBitmap(Gradient(3, 2).data(), 3, 2)); }

TEST(Dib, PixelsSurviveTheRoundTripThroughABmpFile) {
  const int w = 13, h = 5;  // rows of 39 bytes are padded to 40
  const std::vector<uint8_t> rgb = Gradient(w, h);
  const std::vector<uint8_t> packed = zw::DibFromBitmap(rgb.data(), w, h);
  // A 40-byte header and five rows of 40 bytes make 240.
  ASSERT_EQ(packed.size(), 40u + 40u * h);
  const std::vector<uint8_t> bmp = zw::WriteDIB(packed);
  // The file form puts a 14-byte file header before the packed DIB, 254 bytes in all.
  ASSERT_EQ(bmp.size(), packed.size() + 14);
  EXPECT_EQ(std::string(bmp.begin(), bmp.begin() + 2), "BM");
  // Only the low two bytes of the four-byte size field are read, which is enough for 254.
  EXPECT_EQ(bmp[2] | bmp[3] << 8, static_cast<int>(bmp.size()));
  EXPECT_EQ(bmp[10], 54);  // no colour table before the pixels
  const auto decoded = zw::DecodeDib(bmp.data(), bmp.size());
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->Width, w);
  EXPECT_EQ(decoded->Height, h);
  EXPECT_EQ(decoded->Rgb, rgb);
  // The packed DIB alone reads the same, and OpenDIB gives it back.
  const auto again = zw::DecodeDib(packed.data(), packed.size());
  ASSERT_TRUE(again);
  EXPECT_EQ(again->Rgb, rgb);
  const auto opened = zw::OpenDIB(bmp.data(), bmp.size());
  ASSERT_TRUE(opened);
  EXPECT_EQ(*opened, packed);
}

TEST(Dib, ATopDownPictureReadsUpright) {
  std::vector<uint8_t> bmp = SmallBmp();
  // The height stands 8 bytes into the info header, which itself starts at 14. A negative height
  // means that the first stored row is the top one.
  Put32(bmp, 14 + 8, static_cast<uint32_t>(-2));
  // Swap the two rows so the picture is the same, stored top-down.
  std::vector<uint8_t> rows(bmp.begin() + 54, bmp.end());
  // A row of 3 pixels takes 9 bytes, padded to 12, so the rows lie at 54 and 66. They are taken
  // from the copy because the first write destroys one of them in the file.
  std::copy(rows.begin() + 12, rows.end(), bmp.begin() + 54);
  std::copy(rows.begin(), rows.begin() + 12, bmp.begin() + 66);
  const auto decoded = zw::DecodeDib(bmp.data(), bmp.size());
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->Rgb, Gradient(3, 2));
}

TEST(Dib, ACoreHeaderAndItsThreeByteColoursAreConverted) {
  // 2 x 2 pixels, 1 bit, colours black and pure red; rows: 10, 01.
  std::vector<uint8_t> dib(12 + 6 + 8, 0);
  // The core header is 12 bytes long, with 16-bit width, height, planes and bit count at 4, 6, 8
  // and 10.
  Put32(dib, 0, 12);
  Put16(dib, 4, 2);
  Put16(dib, 6, 2);
  Put16(dib, 8, 1);
  Put16(dib, 10, 1);
  dib[12 + 3 + 2] = 255;   // colour 1: blue 0, green 0, red 255
  // Pixels start at 12 + 6 = 18, and each row is padded to 4 bytes, so the next one is at 22. The
  // leftmost pixel is the highest bit.
  dib[18] = 0x40;          // bottom row: 0 1
  dib[22] = 0x80;          // top row: 1 0
  // Core colours take three bytes each, so two of them need 6 bytes where the longer header's
  // four-byte entries would need 8.
  ASSERT_EQ(zw::PaletteSize(zw::DibHeader{0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0}, 12), 6u);
  const auto info = zw::ReadDibBitmapInfo(dib.data(), dib.size());
  ASSERT_TRUE(info);
  EXPECT_EQ(info->Header.Size, 40u);
  // The converted entries are blue, green, red and a zero byte: black, then red.
  EXPECT_EQ(info->Colours, (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 255, 0}));
  // The offset still counts in the original bytes, not from the end of the converted 40-byte
  // header.
  EXPECT_EQ(info->PixelOffset, 18u);
  const auto decoded = zw::DecodeDib(dib.data(), dib.size());
  ASSERT_TRUE(decoded);
  // The result lists the top row first: red, black, then black, red.
  EXPECT_EQ(decoded->Rgb, (std::vector<uint8_t>{255, 0, 0, 0, 0, 0, 0, 0, 0, 255, 0, 0}));
}

TEST(Dib, TheColourCountFollowsTheBitCountUnlessTheHeaderNamesIt) {
  // Four bits give 16 colours of four bytes each, hence 64. A count named in ClrUsed replaces the
  // 16, and 24-bit pixels need no table.
  zw::DibHeader h{40, 1, 1, 1, 4, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(zw::DibNumColors(h), 16u);
  EXPECT_EQ(zw::PaletteSize(h), 64u);
  h.ClrUsed = 5;
  EXPECT_EQ(zw::DibNumColors(h), 5u);
  h = {40, 1, 1, 1, 24, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(zw::DibNumColors(h), 0u);
  // DibInfo fills in the image size.
  const std::vector<uint8_t> packed = zw::DibFromBitmap(Gradient(3, 2).data(), 3, 2);
  std::vector<uint8_t> unsized = packed;
  // Clears the image size at offset 20. DibInfo must then work it out from two padded rows of 12
  // bytes.
  Put32(unsized, 20, 0);
  const auto info = zw::DibInfo(unsized.data(), unsized.size());
  ASSERT_TRUE(info);
  EXPECT_EQ(info->SizeImage, 24u);
}

TEST(Dib, DamagedHeadersAreRefused) {
  // Each case spoils one thing in a valid file. Offsets count from the file's start, so 14 more
  // than in the info header: 18 is the width, 22 the height, 28 the bit count, 30 the compression
  // and 46 the colours used. Offset 10 is the pixel offset in the file header.
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
  } cases[] = {
      {"truncated pixels", [](auto& b) { b.resize(b.size() - 1); }},
      {"truncated header", [](auto& b) { b.resize(30); }},
      {"width 0", [](auto& b) { Put32(b, 18, 0); }},
      {"height 0", [](auto& b) { Put32(b, 22, 0); }},
      {"negative width", [](auto& b) { Put32(b, 18, static_cast<uint32_t>(-3)); }},
      {"width over 16384", [](auto& b) { Put32(b, 18, 16385); }},
      {"height over 16384 top-down", [](auto& b) { Put32(b, 22, static_cast<uint32_t>(-16385)); }},
      {"bit count 2", [](auto& b) { Put16(b, 28, 2); }},
      {"bit count 0", [](auto& b) { Put16(b, 28, 0); }},
      {"run-length compression", [](auto& b) { Put32(b, 30, 1); }},
      {"bit fields", [](auto& b) { Put32(b, 30, 3); }},
      {"colour table past the data", [](auto& b) { Put32(b, 46, 100000); }},
      {"huge colour table", [](auto& b) { Put32(b, 46, 0xFFFFFFFFu); }},
      {"pixel offset past the data", [](auto& b) { Put32(b, 10, 0x7FFFFFFFu); }},
      {"header size 20", [](auto& b) { Put32(b, 14, 20); }},
      {"header size past the data", [](auto& b) { Put32(b, 14, 0xFFFFFFF0u); }},
  };
  for (const Case& c : cases) {
    // Every case starts from a fresh file, so that damage does not add up and hide which check
    // refused it.
    std::vector<uint8_t> bmp = SmallBmp();
    c.damage(bmp);
    EXPECT_FALSE(zw::ReadDibBitmapInfo(bmp.data(), bmp.size())) << c.what;
    EXPECT_FALSE(zw::DecodeDib(bmp.data(), bmp.size())) << c.what;
    EXPECT_FALSE(zw::OpenDIB(bmp.data(), bmp.size())) << c.what;
  }
  EXPECT_FALSE(zw::DecodeDib(nullptr, 0));
}

// A packed DIB of width x 1 pixels: its 40-byte header, then `rest` bytes
// of colours and pixels, all 0.
std::vector<uint8_t> OneRow(int width, uint16_t bits, uint32_t colours, size_t rest) {
  std::vector<uint8_t> dib(40 + rest, 0);
  Put32(dib, 0, 40);
  Put32(dib, 4, static_cast<uint32_t>(width));
  Put32(dib, 8, 1);
  Put16(dib, 12, 1);
  Put16(dib, 14, bits);
  // A count of 0 leaves the number of colours to the bit count.
  Put32(dib, 32, colours);
  return dib;
}

TEST(Dib, PalettedAndSixteenAndThirtyTwoBitPixelsDecode) {
  // 2 x 1 pixels at 8 bits with two colours named; at 16 bits 5-5-5; at 32.
  std::vector<uint8_t> eight = OneRow(2, 8, 2, 8 + 4);
  // The table starts at 40 with four bytes per colour, so colour 1 is at 44 and its green at 45.
  eight[40 + 4 + 1] = 200;  // colour 1 green
  // With only two colours stored, the pixels start at 48. The first pixel uses colour 1, the
  // second stays at colour 0.
  eight[48] = 1;
  auto d = zw::DecodeDib(eight.data(), eight.size());
  ASSERT_TRUE(d);
  EXPECT_EQ(d->Rgb, (std::vector<uint8_t>{0, 200, 0, 0, 0, 0}));

  std::vector<uint8_t> sixteen = OneRow(2, 16, 0, 4);
  // Red lies in bits 10 to 14 and blue in bits 0 to 4. The full 5-bit value 31 must widen to 255,
  // not to 248.
  Put16(sixteen, 40, 31 << 10);  // red
  Put16(sixteen, 42, 31);        // blue
  d = zw::DecodeDib(sixteen.data(), sixteen.size());
  ASSERT_TRUE(d);
  EXPECT_EQ(d->Rgb, (std::vector<uint8_t>{255, 0, 0, 0, 0, 255}));

  std::vector<uint8_t> wide = OneRow(2, 32, 0, 8);
  // Each pixel is stored as blue, green, red and an unused byte, so 1, 2, 3 reads back as 3, 2, 1.
  wide[40] = 1, wide[41] = 2, wide[42] = 3, wide[44] = 4;
  d = zw::DecodeDib(wide.data(), wide.size());
  ASSERT_TRUE(d);
  EXPECT_EQ(d->Rgb, (std::vector<uint8_t>{3, 2, 1, 0, 0, 4}));
}

}  // namespace
