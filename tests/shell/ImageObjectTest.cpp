// The imaging interface over wxImage: every output format round-trips,
// transparent drawing leaves the key colour out, a refused save is a failure
// the user is told of and leaves the old file alone; damaged pictures and
// pictures declaring huge sizes are refused without crashing or taking
// memory.
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/palette.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/File.h"
#include "platform/gui/ImageObject.h"
#include "mapview/PictureSave.h"
#include "platform/gui/PictureHeader.h"
#include "tests/support/TestEnvironment.h"

namespace {

// Four flat quarters: red, green, blue, white; 24 by 16 pixels.
wxImage Quarters() {
  // The false leaves the pixels uninitialised, which works only because the loops below set all 24
  // x 16 of them.
  wxImage image(24, 16, false);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 24; ++x) {
      bool right = x >= 12, bottom = y >= 8;
      unsigned char r = 0, g = 0, b = 0;
      if (!right && !bottom) r = 220;
      if (right && !bottom) g = 200;
      if (!right && bottom) b = 210;
      if (right && bottom) r = g = b = 255;
      image.SetRGB(x, y, r, g, b);
    }
  return image;
}

wxColour Pixel(const wxImage& image, int x, int y) {
  return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

bool Near(const wxColour& a, const wxColour& b, int tolerance) {
  return std::abs(a.Red() - b.Red()) <= tolerance && std::abs(a.Green() - b.Green()) <= tolerance &&
         std::abs(a.Blue() - b.Blue()) <= tolerance;
}

class ImageObjectTest : public zw::test::ProgramTest {};

struct FormatCase {
  int format;
  const char* extension;
  int tolerance;  // JPEG is lossy
};

class ImageRoundTrip : public ImageObjectTest, public testing::WithParamInterface<FormatCase> {};

TEST_P(ImageRoundTrip, SavedPictureLoadsBackWithItsPixels) {
  const FormatCase& c = GetParam();
  BTCImageObject object;
  object.Attach(BTCImageData(Quarters()));
  std::string path = WorkDir() + "out." + c.extension;
  ASSERT_TRUE(object.Save(path, c.format));
  ASSERT_TRUE(zw::File::Exists(path));

  BTCImageObject back;
  ASSERT_TRUE(back.Load(path));
  const wxImage& image = back.GetObjectDataPtr()->Image();
  ASSERT_EQ(back.GetObjectDataPtr()->GetWidth(), 24);
  ASSERT_EQ(back.GetObjectDataPtr()->GetHeight(), 16);
  const wxImage want = Quarters();
  // One point in each quarter, at least four pixels from the lines where quarters meet, because
  // JPEG blurs colours across such edges.
  for (auto [x, y] : {std::pair{2, 2}, {20, 3}, {4, 13}, {21, 14}})
    EXPECT_TRUE(Near(Pixel(image, x, y), Pixel(want, x, y), c.tolerance))
        << c.extension << " at " << x << "," << y;
  EXPECT_TRUE(ui.Messages().empty());
}

// The lambda names each run by its extension. JPEG alone gets a tolerance; GIF can be exact
// because the picture has just four colours.
INSTANTIATE_TEST_SUITE_P(Formats, ImageRoundTrip,
                         testing::Values(FormatCase{kImageBmp, "bmp", 0},
                                         FormatCase{kImagePcx, "pcx", 0},
                                         FormatCase{kImageJpeg, "jpg", 24},
                                         FormatCase{kImageTiff, "tif", 0},
                                         FormatCase{kImageGif, "gif", 0}),
                         [](const auto& info) { return std::string(info.param.extension); });

TEST_F(ImageObjectTest, SaveThatCannotWriteFailsIsReportedAndKeepsTheOldFile) {
  BTCImageObject object;
  object.Attach(BTCImageData(Quarters()));
  // Into a folder that does not exist.
  std::string missing = WorkDir() + "no such folder/map.bmp";
  EXPECT_FALSE(SavePictureReported(object, missing, kImageBmp));
  ASSERT_EQ(ui.Messages().size(), 1u);
  EXPECT_NE(ui.Messages()[0].text.find(missing), std::string::npos);
  EXPECT_FALSE(zw::File::Exists(missing));

  // An unknown format number writes nothing over an existing file.
  std::string existing = WorkDir() + "keep.bmp";
  {
    zw::File f;
    ASSERT_TRUE(f.Open(existing, zw::File::kWrite | zw::File::kCreate));
    ASSERT_TRUE(f.Write("old", 3));
  }
  // Drops the first failure's message, so the count of 1 below belongs to the second save alone.
  ui.Clear();
  EXPECT_FALSE(SavePictureReported(object, existing, 5));
  EXPECT_EQ(ui.Messages().size(), 1u);
  EXPECT_EQ(zw::File::SizeOf(existing), 3u);

  // No picture at all.
  BTCImageObject empty;
  EXPECT_FALSE(empty.Save(WorkDir() + "empty.bmp", kImageBmp));
}

TEST_F(ImageObjectTest, LoadRefusesWhatIsNotAPicture) {
  std::string path = WorkDir() + "text.bmp";
  zw::File f;
  ASSERT_TRUE(f.Open(path, zw::File::kWrite | zw::File::kCreate));
  // The text opens with BM, the BMP signature, so the refusal has to come from what follows it. 22
  // is the text's length without the closing zero.
  ASSERT_TRUE(f.Write("BM not really a bitmap", 22));
  f.Close();
  BTCImageObject object;
  object.Attach(BTCImageData(Quarters()));
  EXPECT_FALSE(object.Load(path));
  EXPECT_FALSE(object.Load(WorkDir() + "missing.gif"));
  // The earlier picture stays.
  EXPECT_EQ(object.GetObjectDataPtr()->GetWidth(), 24);
}

TEST_F(ImageObjectTest, DrawCopiesAndDrawTransparentLeavesTheKeyColourOut) {
  wxImage picture = Quarters();
  // Key colour 0xCED3D6 (COLORREF: blue CE, green D3, red D6) in one corner.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) picture.SetRGB(x, y, 0xD6, 0xD3, 0xCE);
  BTCImageData data(picture);

  for (bool transparent : {false, true}) {
    wxBitmap target(40, 30, 24);
    {
      // The inner block ends the DC's life, which releases the bitmap; wx needs that before
      // ConvertToImage reads target.
      wxMemoryDC dc(target);
      dc.SetBackground(wxBrush(wxColour(10, 20, 30)));
      dc.Clear();
      if (transparent)
        data.DrawTransparent(dc, 5, 6, data.GetWidth(), data.GetHeight(), 0, 0, 0xCED3D6);
      else
        data.Draw(dc, 5, 6, data.GetWidth(), data.GetHeight(), 0, 0);
    }
    wxImage out = target.ConvertToImage();
    // The picture is drawn at (5, 6), so target (6, 7) is picture (1, 1), inside the 4 x 4
    // key-coloured corner. Transparent drawing must leave the background there.
    wxColour corner = Pixel(out, 6, 7);
    if (transparent)
      EXPECT_EQ(corner, wxColour(10, 20, 30));
    else
      EXPECT_EQ(corner, wxColour(0xD6, 0xD3, 0xCE));
    EXPECT_EQ(Pixel(out, 5 + 20, 6 + 2), wxColour(0, 200, 0));
    EXPECT_EQ(Pixel(out, 5 + 2, 6 + 12), wxColour(0, 0, 210));
    EXPECT_EQ(Pixel(out, 2, 2), wxColour(10, 20, 30)) << "outside the destination";
  }
}

TEST_F(ImageObjectTest, FromDCCapturesTheAreaForSaving) {
  wxBitmap source(30, 20, 24);
  {
    // Painting ends with this block, because wx lets a bitmap be selected into only one memory DC
    // at a time and the one below needs it.
    wxMemoryDC dc(source);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxColour(200, 0, 0)));
    dc.DrawRectangle(10, 5, 8, 6);
  }
  wxMemoryDC dc(source);
  BTCImageData captured;
  ASSERT_TRUE(captured.FromDC(dc, 30, 20, 0, 0));
  EXPECT_EQ(captured.GetWidth(), 30);
  EXPECT_EQ(Pixel(captured.Image(), 12, 7), wxColour(200, 0, 0));
  EXPECT_EQ(Pixel(captured.Image(), 2, 2), wxColour(255, 255, 255));
  EXPECT_FALSE(BTCImageData().FromDC(dc, 0, 20, 0, 0));

  BTCImageObject object;
  object.Attach(captured);
  // The object must keep its own hold on the picture: dropping captured here must not stop the
  // save below.
  captured.DeleteObject();
  EXPECT_FALSE(captured.IsValid());
  ASSERT_TRUE(object.Save(WorkDir() + "map.gif", kImageGif));
  BTCImageObject back;
  ASSERT_TRUE(back.Load(WorkDir() + "map.gif"));
  EXPECT_EQ(Pixel(back.GetObjectDataPtr()->Image(), 12, 7), wxColour(200, 0, 0));
}

using Bytes = std::vector<uint8_t>;

// Appends the low 16 bits, least significant byte first unless big: 0x1234 gives 34 12, or 12 34
// when big.
void Put16(Bytes& b, uint32_t v, bool big = false) {
  if (big) b.insert(b.end(), {uint8_t(v >> 8), uint8_t(v)});
  else b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8)});
}

void Put32(Bytes& b, uint32_t v, bool big = false) {
  if (big) b.insert(b.end(), {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)});
  else b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
}

// Overwrites two bytes in place, low byte first, and does not grow the vector: at + 1 must already
// lie inside it.
void Set16(Bytes& b, size_t at, uint32_t v) {
  b[at] = uint8_t(v);
  b[at + 1] = uint8_t(v >> 8);
}

Bytes Encoded(const wxImage& image, wxBitmapType type) {
  std::string bytes;
  EXPECT_TRUE(zw::EncodeImage(image, type, &bytes));
  return Bytes(bytes.begin(), bytes.end());
}

// A 24-bit BMP header declaring width x height; pixels follow.
Bytes BmpHeader(int32_t width, int32_t height, uint32_t infoSize = 40) {
  Bytes b = {'B', 'M'};
  Put32(b, 0);
  Put32(b, 0);
  // Offset of the pixels: 14 bytes of file header plus the info header, so 54 for the usual 40 and
  // 26 for the old 12.
  Put32(b, 14 + infoSize);
  Put32(b, infoSize);
  if (infoSize == 12) {
    Put16(b, uint32_t(width));
    Put16(b, uint32_t(height));
  } else {
    Put32(b, uint32_t(width));
    // A negative height keeps its two's complement bits through the cast, which is how a BMP says
    // that its rows run top down. The 16-bit sizes of the old header have no such meaning.
    Put32(b, uint32_t(height));
  }
  Put16(b, 1);
  Put16(b, 24);
  // Zeroes what is left of the header, which leaves the compression field at 0, plain pixels. With
  // infoSize 12 the header is already full at 26 bytes and nothing is added.
  b.resize(14 + infoSize, 0);
  return b;
}

// A PCX header of 8 bits per plane for the window (0, 0)-(xMax, yMax).
Bytes PcxHeader(uint32_t xMax, uint32_t yMax, uint32_t bytesPerLine, uint8_t planes = 3) {
  // Fields not set below stay 0, among them the window's start at offsets 4 to 7. The window
  // includes its last column and row, so xMax 8999 means 9000 pixels.
  Bytes b(128, 0);
  b[0] = 10;
  b[1] = 5;
  b[2] = 1;
  b[3] = 8;
  Set16(b, 8, xMax);
  Set16(b, 10, yMax);
  b[65] = planes;
  Set16(b, 66, bytesPerLine);
  return b;
}

// SOI and a baseline frame header of three components.
Bytes JpegFrameHeader(uint32_t width, uint32_t height) {
  // The segment length 0x11 is 17: two bytes for itself, one for the precision 08, four for the
  // sizes and ten for the components below.
  Bytes b = {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 0x08};
  // JPEG stores height before width, both high byte first. No scan data follows, so a reader has
  // only the declared size to go by.
  Put16(b, height, true);
  Put16(b, width, true);
  b.insert(b.end(), {3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1});
  return b;
}

// An uncompressed 8-bit grey TIFF with its sizes as SHORT (3) or LONG (4).
Bytes GreyTiff(bool big, uint16_t sizeType, uint32_t width, uint32_t height, const Bytes& pixels,
               bool withLength = true) {
  Bytes b;
  if (big) b = {'M', 'M', 0, 42};
  else b = {'I', 'I', 42, 0};
  Put32(b, 8, big);
  struct Entry {
    uint16_t tag, type;
    uint32_t value;
  };
  std::vector<Entry> entries = {{256, sizeType, width}};
  // TIFF directory entries must rise by tag, so 257 goes in here, between 256 and 258, or is left
  // out.
  if (withLength) entries.push_back({257, sizeType, height});
  entries.insert(entries.end(), {{258, 3, 8}, {259, 3, 1}, {262, 3, 1}, {273, 4, 0}, {277, 3, 1},
                                 {278, 4, height}, {279, 4, uint32_t(pixels.size())}});
  // With all nine entries this is 8 + 2 + 108 + 4 = 122: header, entry count, twelve bytes per
  // entry and the closing next-directory offset.
  const uint32_t dataAt = 8 + 2 + 12 * uint32_t(entries.size()) + 4;  // after the directory
  Put16(b, uint32_t(entries.size()), big);
  for (const Entry& e : entries) {
    Put16(b, e.tag, big);
    Put16(b, e.type, big);
    Put32(b, 1, big);
    // Tag 273 says where the pixels start, which depends on the number of entries, so dataAt is
    // put in here.
    uint32_t value = e.tag == 273 ? dataAt : e.value;
    // A SHORT sits in the first two bytes of the four-byte value field in either byte order.
    // Written with Put32, a big-endian 9000 would land in the last two and read as 0.
    if (e.type == 3) {
      Put16(b, value, big);
      Put16(b, 0, big);
    } else {
      Put32(b, value, big);
    }
  }
  Put32(b, 0, big);
  b.insert(b.end(), pixels.begin(), pixels.end());
  return b;
}

// A GIF89a of a width x height frame over a global table of two colours
// (black, white) whose LZW data (minimum code size 2) is `data`.
Bytes Gif(uint32_t width, uint32_t height, const Bytes& data, bool colourTable = true) {
  // The screen stays 1 x 1 whatever the frame measures, so only the frame descriptor carries width
  // and height. Flag 0x80 announces a global table of the smallest size, two colours.
  Bytes b = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, uint8_t(colourTable ? 0x80 : 0), 0, 0};
  if (colourTable) b.insert(b.end(), {0, 0, 0, 255, 255, 255});
  b.insert(b.end(), {0x2C, 0, 0, 0, 0});
  Put16(b, width);
  Put16(b, height);
  b.push_back(0);
  b.push_back(2);  // LZW minimum code size
  b.push_back(uint8_t(data.size()));
  b.insert(b.end(), data.begin(), data.end());
  b.insert(b.end(), {0, 0x3B});
  return b;
}

// 3-bit codes, first bits first: clear (4), `pixel`, end (5).
Bytes OneCode(uint8_t pixel) { return {uint8_t(4 | pixel << 3 | (5 & 3) << 6), 5 >> 2}; }

// Linux gives ru_maxrss in kilobytes. It is the process's high-water mark and never falls, so a
// difference shows growth past the earlier peak, even if that memory was freed again.
long PeakMemoryKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

struct HostilePicture {
  const char* what;
  Bytes bytes;
};

// Each refused, the earlier picture kept, and nothing decoded on the way.
void ExpectAllRefused(const std::vector<HostilePicture>& pictures) {
  long before = PeakMemoryKb();
  auto start = std::chrono::steady_clock::now();
  BTCImageObject object;
  object.Attach(BTCImageData(Quarters()));
  for (const HostilePicture& p : pictures) {
    EXPECT_FALSE(object.LoadFromMemory(p.bytes.data(), p.bytes.size())) << p.what;
    EXPECT_EQ(object.GetObjectDataPtr()->GetWidth(), 24) << p.what;
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(seconds, 2.0);
  // Tells a refusal by header from one after decoding: 9000 x 9000 pixels at three bytes each are
  // 243,000,000 bytes, far above these 64 MB.
  EXPECT_LT(PeakMemoryKb() - before, 64 * 1024) << "kilobytes taken on the way";
}

// Damaged GIFs that ran wx's own GIF reader out of its buffers or into
// unset pixels.
TEST_F(ImageObjectTest, DamagedGifsAreRefusedWithoutCrashing) {
  // The codes 4, 1, 5 pack into 4C 01. Loading this one first shows that the builder makes sound
  // files, so the refusals of its variants below come from the damage.
  Bytes sound = Gif(1, 1, OneCode(1));
  BTCImageObject object;
  ASSERT_TRUE(object.LoadFromMemory(sound.data(), sound.size())) << "the undamaged picture";
  EXPECT_EQ(Pixel(object.GetObjectDataPtr()->Image(), 0, 0), wxColour(255, 255, 255));

  // With a minimum code size of 2 the alphabet is 0 to 3, clear is 4 and end is 5. 7C 01 unpacks
  // to 4, 7, 5, and 7 has no entry yet. OneCode(3) is in the alphabet but past the two colours,
  // and OneCode(1) fills one pixel of the sixteen in a 4 x 4 frame.
  ExpectAllRefused({
      {"code size 10, then the data ends",
       {'G', 'I', 'F', '8', '7', 'a', 4, 0, 4, 0, 0, 0, 0, 0x2C, 0, 0, 0, 0, 7, 0, 6, 0, 0,
        10}},
      {"interlaced, code size 240",
       {'G', 'I', 'F', '8', '9', 'a', 4, 0, 4, 0, 0, 0, 0, 0x2C, 0, 0, 0, 0, 8, 0, 6, 0, 0x40,
        0xF0}},
      {"code size 12, a block cut short",
       {'G', 'I', 'F', '8', '7', 'a', 4, 0, 4, 0, 0, 0, 0, 0x2C, 0, 0, 0, 0, 7, 0, 6, 0, 0,
        12, 2, 0x16, 0x39}},
      {"no code size",
       {'G', 'I', 'F', '8', '9', 'a', 4, 0, 4, 0, 0, 0, 0, 0x2C, 0, 0, 0, 0, 4, 0, 4, 0, 0}},
      {"a code past the alphabet", Gif(1, 1, {0x7C, 0x01})},
      {"a pixel past the colour table", Gif(1, 1, OneCode(3))},
      {"no colour table", Gif(1, 1, OneCode(1), false)},
      {"data ending before the frame is full", Gif(4, 4, OneCode(1))},
  });
}

TEST_F(ImageObjectTest, PicturesDeclaringHugeSizesAreRefusedBeforeDecoding) {
  // The data behind each header is far too short for its size, so a late refusal is possible too;
  // the time and memory limits in ExpectAllRefused are what show that no room was taken for the
  // declared pixels. PCX gets 8999 because its window includes the last pixel.
  ExpectAllRefused({
      {"GIF frame 12360 x 16768", Gif(12360, 16768, OneCode(1))},
      {"BMP 9000 x 9000", BmpHeader(9000, 9000)},
      {"BMP 9000 x 9000 top down", BmpHeader(9000, -9000)},
      {"BMP of the old header 9000 x 9000", BmpHeader(9000, 9000, 12)},
      {"PCX 9000 x 9000", PcxHeader(8999, 8999, 9000)},
      {"JPEG 9000 x 9000", JpegFrameHeader(9000, 9000)},
      {"TIFF 9000 x 9000", GreyTiff(false, 4, 9000, 9000, Bytes(16))},
      {"TIFF big-endian 9000 x 9000", GreyTiff(true, 3, 9000, 9000, Bytes(16))},
  });
}

TEST_F(ImageObjectTest, HeadersThatCannotBeReadAreRefused) {
  Bytes shortLines = PcxHeader(15, 0, 2, 1);
  shortLines.insert(shortLines.end(), {1, 2, 12});
  // The window is 16 pixels wide with 2 bytes per line. The byte 12 and the 768 after it form a
  // palette of 256 three-byte colours, so the short line is what must be refused.
  shortLines.resize(shortLines.size() + 768, 0);
  Bytes window = PcxHeader(5, 5, 6);
  Set16(window, 4, 10);  // Xmin past Xmax
  Bytes cutBmp = BmpHeader(4, 4);
  // Leaves the 14-byte file header and six bytes of the info header, ending midway through the
  // width.
  cutBmp.resize(20);
  const char pnm[] = "P6\n2 1\n255\n\xFF\x00\x00\x00\xFF\x00";
  ExpectAllRefused({
      {"BMP cut inside its info header", cutBmp},
      {"BMP info header of an unknown size", BmpHeader(4, 4, 20)},
      {"BMP of width 0", BmpHeader(0, 4)},
      {"PCX window ending before it starts", window},
      {"PCX lines shorter than its width", shortLines},
      {"JPEG scan before any frame header", {0xFF, 0xD8, 0xFF, 0xDA, 0, 8, 1, 1, 0, 0, 0x3F, 0}},
      {"JPEG segment running past the end", {0xFF, 0xD8, 0xFF, 0xE0, 0x40, 0, 'J', 'F'}},
      {"JPEG frame of height 0", JpegFrameHeader(16, 0)},
      {"TIFF first directory past the end", {'I', 'I', 42, 0, 0xFF, 0xFF, 0, 0}},
      {"TIFF without ImageLength", GreyTiff(false, 4, 4, 4, Bytes(16), false)},
      {"GIF without a frame", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, 0x3B}},
      {"GIF extension cut short",
       {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, 0x21, 0xFE, 10, 'a', 'b'}},
      {"PNM, not one of the formats", Bytes(pnm, pnm + sizeof pnm - 1)},
      {"PNG, not one of the formats", Encoded(Quarters(), wxBITMAP_TYPE_PNG)},
  });
}

// 2 x 2: red, green over blue, white; rows padded to 4 bytes.
Bytes TinyBmp(bool topDown, uint32_t infoSize) {
  Bytes b = BmpHeader(2, topDown ? -2 : 2, infoSize);
  // BMP pixels are stored blue, green, red. Two pixels take six bytes, so two zero bytes fill each
  // row up to eight.
  Bytes top = {0, 0, 255, 0, 255, 0, 0, 0}, bottom = {255, 0, 0, 255, 255, 255, 0, 0};
  // BMP rows run bottom to top unless the height is negative, so the bottom row usually comes
  // first.
  const Bytes& first = topDown ? top : bottom;
  const Bytes& second = topDown ? bottom : top;
  b.insert(b.end(), first.begin(), first.end());
  b.insert(b.end(), second.begin(), second.end());
  return b;
}

struct GoodPicture {
  const char* what;
  Bytes bytes;
  uint32_t width, height;
  // Two opposite corners, so that a picture decoded upside down shows.
  wxColour topLeft, bottomRight;
  int tolerance;  // JPEG is lossy
};

// The size read from the header is the size the decoder gives, so a picture
// is judged by what it will really take.
TEST_F(ImageObjectTest, GoodPicturesDecodeAtTheSizeTheirHeadersDeclare) {
  const wxColour red(220, 0, 0), white(255, 255, 255), grey10(10, 10, 10), grey60(60, 60, 60);
  Bytes jpeg = Encoded(Quarters(), wxBITMAP_TYPE_JPEG);
  // A fill byte FF, then an E1 segment of length 6 and a comment segment of length 4; each length
  // counts its own two bytes. A size reader has to step over both to reach the frame header.
  Bytes segments = {0xFF, 0xFF, 0xE1, 0, 6, 'E', 'x', 0, 0, 0xFF, 0xFE, 0, 4, 'h', 'i'};
  Bytes jpegWithSegments = jpeg;
  jpegWithSegments.insert(jpegWithSegments.begin() + 2, segments.begin(), segments.end());
  const Bytes grey = {10, 20, 30, 40, 50, 60};
  const GoodPicture pictures[] = {
      {"BMP", Encoded(Quarters(), wxBITMAP_TYPE_BMP), 24, 16, red, white, 0},
      {"PCX", Encoded(Quarters(), wxBITMAP_TYPE_PCX), 24, 16, red, white, 0},
      {"JPEG", jpeg, 24, 16, red, white, 24},
      {"JPEG with more segments before its frame", jpegWithSegments, 24, 16, red, white, 24},
      {"TIFF", Encoded(Quarters(), wxBITMAP_TYPE_TIFF), 24, 16, red, white, 0},
      {"GIF", Encoded(Quarters(), wxBITMAP_TYPE_GIF), 24, 16, red, white, 0},
      {"BMP stored top down", TinyBmp(true, 40), 2, 2, wxColour(255, 0, 0), white, 0},
      {"BMP of the old header", TinyBmp(false, 12), 2, 2, wxColour(255, 0, 0), white, 0},
      {"TIFF little-endian, LONG sizes", GreyTiff(false, 4, 3, 2, grey), 3, 2, grey10, grey60, 0},
      {"TIFF big-endian, SHORT sizes", GreyTiff(true, 3, 3, 2, grey), 3, 2, grey10, grey60, 0},
  };
  for (const GoodPicture& p : pictures) {
    zw::PictureFormat format;
    zw::PictureSize declared;
    ASSERT_TRUE(zw::ReadPictureSize(p.bytes.data(), p.bytes.size(), &format, &declared)) << p.what;
    EXPECT_EQ(declared.width, p.width) << p.what;
    EXPECT_EQ(declared.height, p.height) << p.what;
    BTCImageObject object;
    ASSERT_TRUE(object.LoadFromMemory(p.bytes.data(), p.bytes.size())) << p.what;
    const wxImage& image = object.GetObjectDataPtr()->Image();
    // ASSERT, because the corner pixels below are read at p's size and must lie inside the image.
    ASSERT_EQ(image.GetWidth(), int(p.width)) << p.what;
    ASSERT_EQ(image.GetHeight(), int(p.height)) << p.what;
    EXPECT_TRUE(Near(Pixel(image, 0, 0), p.topLeft, p.tolerance)) << p.what;
    EXPECT_TRUE(Near(Pixel(image, p.width - 1, p.height - 1), p.bottomRight, p.tolerance))
        << p.what;
  }
}

// GIFs written by giflib's encoder, for features wx's encoder never writes.
struct GifFrame {
  int left, top, width, height;
  bool interlaced;
  std::vector<GifColorType> localColours;  // empty: the global table
  int transparent;                         // -1: none
};

// giflib's output callback: UserData is the vector given to EGifOpen. Returning less than length
// would count as a write error.
int AppendToBytes(GifFileType* gif, const GifByteType* data, int length) {
  auto* out = static_cast<Bytes*>(gif->UserData);
  out->insert(out->end(), data, data + length);
  return length;
}

// Pixel (x, y) of frame f is colour (3x + 5y + f) modulo the table's size,
// so rows in the wrong place show.
Bytes GiflibGif(bool gif89, int screenWidth, int screenHeight,
                const std::vector<GifColorType>& globalColours, const std::vector<GifFrame>& frames) {
  Bytes out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, AppendToBytes, &error);
  EXPECT_NE(gif, nullptr);
  EGifSetGifVersion(gif, gif89);
  auto makeMap = [](const std::vector<GifColorType>& colours) {
    // GifMakeMapObject accepts only powers of two, so a table must hold 2, 4, 8 and so on up to
    // 256 colours. An empty list gives null, and giflib then writes no table.
    return colours.empty() ? nullptr : GifMakeMapObject(int(colours.size()), colours.data());
  };
  ColorMapObject* global = makeMap(globalColours);
  EXPECT_EQ(EGifPutScreenDesc(gif, screenWidth, screenHeight, 8, 0, global), GIF_OK);
  for (size_t f = 0; f < frames.size(); ++f) {
    const GifFrame& frame = frames[f];
    // The control extension applies to the image that follows it, so it is written before the
    // frame's descriptor.
    if (frame.transparent >= 0) {
      GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, frame.transparent};
      GifByteType extension[4];
      size_t length = EGifGCBToExtension(&control, extension);
      EXPECT_EQ(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension), GIF_OK);
    }
    ColorMapObject* local = makeMap(frame.localColours);
    EXPECT_EQ(EGifPutImageDesc(gif, frame.left, frame.top, frame.width, frame.height,
                               frame.interlaced, local),
              GIF_OK);
    // A local table replaces the global one for its frame, so indices are kept below the size of
    // the table in force.
    int colours = int((frame.localColours.empty() ? globalColours : frame.localColours).size());
    std::vector<int> rows;
    if (frame.interlaced) {
      // EGifPutLine writes lines in the order given, so an interlaced frame must be fed in pass
      // order. For height 11 that is 0 8, then 4, then 2 6 10, then 1 3 5 7 9.
      for (auto [first, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
        for (int y = first; y < frame.height; y += step) rows.push_back(y);
    } else {
      for (int y = 0; y < frame.height; ++y) rows.push_back(y);
    }
    for (int y : rows) {
      std::vector<GifPixelType> line(frame.width);
      for (int x = 0; x < frame.width; ++x) line[x] = GifPixelType((3 * x + 5 * y + f) % colours);
      EXPECT_EQ(EGifPutLine(gif, line.data(), frame.width), GIF_OK);
    }
    // giflib made its own copy of the table, so this one is freed here; null is accepted.
    GifFreeMapObject(local);
  }
  // Writes the trailer into out and frees gif, so out is complete only after this.
  EXPECT_EQ(EGifCloseFile(gif, &error), GIF_OK);
  GifFreeMapObject(global);
  return out;
}

std::vector<GifColorType> Colours(std::initializer_list<GifColorType> list) { return list; }

// wx's reader on well-formed GIFs: what the pictures looked like before.
wxImage DecodedByWx(const Bytes& gif) {
  zw::EnsureImageHandlers();
  wxLogNull quiet;
  wxMemoryInputStream in(gif.data(), gif.size());
  wxImage image;
  EXPECT_TRUE(image.LoadFile(in, wxBITMAP_TYPE_GIF));
  return image;
}

TEST_F(ImageObjectTest, GifsDecodeToThePixelsMaskAndPaletteWxGaveThem) {
  const auto four = Colours({{200, 30, 30}, {30, 200, 30}, {30, 30, 200}, {250, 250, 250}});
  // wx marks transparent GIF pixels with 255, 0, 255. Entry 0 already has that colour while index
  // 2 is the transparent one, so the two must be kept apart just as wx does it.
  const auto withMagenta = Colours({{255, 0, 255}, {10, 10, 10}, {90, 90, 90}, {255, 255, 0}});
  const auto eight = Colours({{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0},
                              {0, 255, 255}, {128, 0, 128}, {255, 255, 255}});
  struct Case {
    const char* what;
    Bytes gif;
  };
  const Case cases[] = {
      {"plain", GiflibGif(true, 7, 5, four, {{0, 0, 7, 5, false, {}, -1}})},
      {"interlaced, odd height", GiflibGif(true, 5, 11, eight, {{0, 0, 5, 11, true, {}, -1}})},
      {"transparent index over a palette holding magenta",
       GiflibGif(true, 6, 4, withMagenta, {{0, 0, 6, 4, false, {}, 2}})},
      {"local colour table", GiflibGif(true, 6, 6, four, {{0, 0, 6, 6, false, eight, -1}})},
      {"two frames, the first smaller than the screen",
       GiflibGif(true, 9, 9, eight, {{2, 3, 4, 5, false, {}, 1}, {0, 0, 9, 9, false, four, -1}})},
      {"GIF87a of two colours",
       GiflibGif(false, 9, 3, Colours({{0, 0, 0}, {255, 255, 255}}), {{0, 0, 9, 3, false, {}, -1}})},
  };
  for (const Case& c : cases) {
    // wx's own result is the expected value, so where a GIF leaves a choice, as with two frames,
    // the loader must choose as wx does.
    wxImage want = DecodedByWx(c.gif);
    BTCImageObject object;
    ASSERT_TRUE(object.LoadFromMemory(c.gif.data(), c.gif.size())) << c.what;
    const wxImage& got = object.GetObjectDataPtr()->Image();
    // ASSERT, because memcmp below reads want's number of bytes from both images.
    ASSERT_EQ(got.GetSize(), want.GetSize()) << c.what;
    EXPECT_EQ(0, std::memcmp(got.GetData(), want.GetData(), size_t(want.GetWidth()) * want.GetHeight() * 3))
        << c.what;
    ASSERT_EQ(got.HasMask(), want.HasMask()) << c.what;
    if (want.HasMask()) {
      EXPECT_EQ(wxColour(got.GetMaskRed(), got.GetMaskGreen(), got.GetMaskBlue()),
                wxColour(want.GetMaskRed(), want.GetMaskGreen(), want.GetMaskBlue()))
          << c.what;
    }
    ASSERT_EQ(got.GetPalette().GetColoursCount(), want.GetPalette().GetColoursCount()) << c.what;
    for (int i = 0; i < want.GetPalette().GetColoursCount(); ++i) {
      unsigned char r1, g1, b1, r2, g2, b2;
      got.GetPalette().GetRGB(i, &r1, &g1, &b1);
      want.GetPalette().GetRGB(i, &r2, &g2, &b2);
      EXPECT_EQ(wxColour(r1, g1, b1), wxColour(r2, g2, b2)) << c.what << " entry " << i;
    }
  }
}

// wx's GIF writer looks every pixel up in the picture's palette and copies
// the palette into a table of 256.
TEST_F(ImageObjectTest, GifSaveKeepsEveryPixelWhateverPaletteThePictureCarries) {
  unsigned char r[300] = {220}, g[300] = {0, 200}, b[300] = {};
  // Entry 0 is the red, entry 1 the green and the rest are black. With 2 entries, blue and white
  // are missing from the palette; with 300 it is longer than the 256 a GIF table can hold.
  for (int palette : {2, 300}) {
    wxImage picture = Quarters();
    picture.SetPalette(wxPalette(palette, r, g, b));  // red and green; blue and white not in it
    BTCImageObject object;
    object.Attach(BTCImageData(picture));
    std::string path = WorkDir() + "palette.gif";
    ASSERT_TRUE(object.Save(path, kImageGif)) << palette;
    BTCImageObject back;
    ASSERT_TRUE(back.Load(path)) << palette;
    const wxImage& image = back.GetObjectDataPtr()->Image();
    const wxImage want = Quarters();
    EXPECT_EQ(0, std::memcmp(image.GetData(), want.GetData(), 24 * 16 * 3)) << palette;
  }
}

}  // namespace
