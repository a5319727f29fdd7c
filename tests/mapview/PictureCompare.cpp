/*
 * Turns a view's front buffer and snapshots into images and compares two such sets pixel by pixel.
 * Pictures::Of copies the pixels, so the view can be redrawn between taking one set and the next.
 * ExpectSamePictures then counts the differing pixels of each pair. A count above zero fails the
 * test with the place of the first difference and leaves both images on disk for a look.
 */
#include "tests/mapview/PictureCompare.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "mapview/ZonewrightView.h"
#include "tests/support/TestEnvironment.h"

namespace zw::test {

namespace {

wxImage ImageOf(const wxBitmap& bitmap) { return bitmap.IsOk() ? bitmap.ConvertToImage() : wxImage(); }

void Save(const wxImage& image, const std::string& name) {
  if (!image.IsOk()) return;
  // SaveFile needs a registered PNG handler. wxImage owns the added one, and the lookup keeps a
  // second from being added.
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  image.SaveFile(ArtifactFolder() + name + ".png", wxBITMAP_TYPE_PNG);
}

// Where the first difference lies, for the failure message.
std::string FirstDifference(const wxImage& a, const wxImage& b) {
  if (!a.IsOk() || !b.IsOk() || a.GetSize() != b.GetSize()) return "the sizes differ";
  auto rgb = [](const wxImage& i, int x, int y) {
    return std::to_string(i.GetRed(x, y)) + "," + std::to_string(i.GetGreen(x, y)) + "," +
           std::to_string(i.GetBlue(x, y));
  };
  for (int y = 0; y < a.GetHeight(); ++y)
    for (int x = 0; x < a.GetWidth(); ++x)
      if (rgb(a, x, y) != rgb(b, x, y))
        return "first at (" + std::to_string(x) + ", " + std::to_string(y) + "): " + rgb(a, x, y) + " instead of " +
               rgb(b, x, y);
  return std::string();
}

}  // namespace

Pictures Pictures::Of(const CZonewrightView& view) {
  Pictures p;
  p.front = ImageOf(view.FrontBuffer);
  for (int i = 0; i < 3; ++i) p.snapshots[i] = ImageOf(view.Snapshots[i]);
  return p;
}

long DifferentPixels(const wxImage& a, const wxImage& b) {
  // The result here is at least 1, so a missing picture fails even when both are missing. An 801 x
  // 401 image against another size counts 321201.
  if (!a.IsOk() || !b.IsOk() || a.GetSize() != b.GetSize())
    return std::max(1L, static_cast<long>(a.IsOk() ? a.GetWidth() * a.GetHeight() : 0));
  const unsigned char* p = a.GetData();
  const unsigned char* q = b.GetData();
  long n = 0;
  // The data holds three bytes per pixel, red, green and blue; alpha is kept apart and not
  // compared.
  for (long i = 0, end = static_cast<long>(a.GetWidth()) * a.GetHeight(); i < end; ++i, p += 3, q += 3)
    if (p[0] != q[0] || p[1] != q[1] || p[2] != q[2]) ++n;
  return n;
}

void ExpectSamePictures(const Pictures& got, const Pictures& want, const std::string& name) {
  auto check = [&](const wxImage& a, const wxImage& b, const std::string& which) {
    const long n = DifferentPixels(a, b);
    EXPECT_EQ(n, 0) << which << " differs in " << n << " pixels, " << FirstDifference(a, b);
    if (n == 0) return;
    Save(a, name + "-" + which + "-got");
    Save(b, name + "-" + which + "-want");
  };
  check(got.front, want.front, "window");
  for (int i = 0; i < 3; ++i) check(got.snapshots[i], want.snapshots[i], "snapshot" + std::to_string(i));
}

}  // namespace zw::test
