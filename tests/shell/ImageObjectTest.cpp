// The imaging interface over wxImage: every output format round-trips,
// transparent drawing leaves the key colour out, a refused save is a failure
// the user is told of and leaves the old file alone.
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include <cstdlib>
#include <string>

#include "platform/File.h"
#include "shell/ImageObject.h"
#include "tests/support/TestEnvironment.h"

namespace {

// Four flat quarters: red, green, blue, white; 24 by 16 pixels.
wxImage Quarters() {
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
  for (auto [x, y] : {std::pair{2, 2}, {20, 3}, {4, 13}, {21, 14}})
    EXPECT_TRUE(Near(Pixel(image, x, y), Pixel(want, x, y), c.tolerance))
        << c.extension << " at " << x << "," << y;
  EXPECT_TRUE(ui.Messages().empty());
}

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
  EXPECT_FALSE(object.SaveReported(missing, kImageBmp));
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
  ui.Clear();
  EXPECT_FALSE(object.SaveReported(existing, 5));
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
      wxMemoryDC dc(target);
      dc.SetBackground(wxBrush(wxColour(10, 20, 30)));
      dc.Clear();
      if (transparent)
        data.DrawTransparent(dc, 5, 6, data.GetWidth(), data.GetHeight(), 0, 0, 0xCED3D6);
      else
        data.Draw(dc, 5, 6, data.GetWidth(), data.GetHeight(), 0, 0);
    }
    wxImage out = target.ConvertToImage();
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
  captured.DeleteObject();
  EXPECT_FALSE(captured.IsValid());
  ASSERT_TRUE(object.Save(WorkDir() + "map.gif", kImageGif));
  BTCImageObject back;
  ASSERT_TRUE(back.Load(WorkDir() + "map.gif"));
  EXPECT_EQ(Pixel(back.GetObjectDataPtr()->Image(), 12, 7), wxColour(200, 0, 0));
}

}  // namespace
