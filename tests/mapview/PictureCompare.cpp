#include "tests/mapview/PictureCompare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "mapview/ZonewrightView.h"
#include "tests/support/TestEnvironment.h"

namespace zw::test {

namespace {

wxImage ImageOf(const wxBitmap& bitmap) { return bitmap.IsOk() ? bitmap.ConvertToImage() : wxImage(); }

void Save(const wxImage& image, const std::string& name) {
  if (!image.IsOk()) return;
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  image.SaveFile(ArtifactFolder() + name + ".png", wxBITMAP_TYPE_PNG);
}

}  // namespace

Pictures Pictures::Of(const CZonewrightView& view) {
  Pictures p;
  p.front = ImageOf(view.FrontBuffer);
  for (int i = 0; i < 3; ++i) p.snapshots[i] = ImageOf(view.Snapshots[i]);
  return p;
}

long DifferentPixels(const wxImage& a, const wxImage& b) {
  if (!a.IsOk() || !b.IsOk() || a.GetSize() != b.GetSize())
    return std::max(1L, static_cast<long>(a.IsOk() ? a.GetWidth() * a.GetHeight() : 0));
  const unsigned char* p = a.GetData();
  const unsigned char* q = b.GetData();
  long n = 0;
  for (long i = 0, end = static_cast<long>(a.GetWidth()) * a.GetHeight(); i < end; ++i, p += 3, q += 3)
    if (p[0] != q[0] || p[1] != q[1] || p[2] != q[2]) ++n;
  return n;
}

namespace {
// Where the first difference lies, for the failure message.
std::string FirstDifference(const wxImage& a, const wxImage& b) {
  if (!a.IsOk() || !b.IsOk() || a.GetSize() != b.GetSize()) return "the sizes differ";
  for (int y = 0; y < a.GetHeight(); ++y)
    for (int x = 0; x < a.GetWidth(); ++x)
      if (a.GetRed(x, y) != b.GetRed(x, y) || a.GetGreen(x, y) != b.GetGreen(x, y) ||
          a.GetBlue(x, y) != b.GetBlue(x, y))
        return "first at (" + std::to_string(x) + ", " + std::to_string(y) + "): " +
               std::to_string(a.GetRed(x, y)) + "," + std::to_string(a.GetGreen(x, y)) + "," +
               std::to_string(a.GetBlue(x, y)) + " instead of " + std::to_string(b.GetRed(x, y)) + "," +
               std::to_string(b.GetGreen(x, y)) + "," + std::to_string(b.GetBlue(x, y));
  return std::string();
}
}  // namespace

long PixelsOffByMoreThan(int reach, const wxImage& got, const wxImage& want) {
  if (!got.IsOk() || !want.IsOk() || got.GetSize() != want.GetSize()) return DifferentPixels(got, want);
  const int w = got.GetWidth(), h = got.GetHeight();
  auto same = [](const unsigned char* a, const unsigned char* b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; };
  // Whether the colour lies within reach of (x, y) in the image.
  auto near = [&](const wxImage& in, int x, int y, const unsigned char* colour) {
    for (int yy = std::max(0, y - reach); yy <= std::min(h - 1, y + reach); ++yy)
      for (int xx = std::max(0, x - reach); xx <= std::min(w - 1, x + reach); ++xx)
        if (same(in.GetData() + 3 * (static_cast<long>(yy) * w + xx), colour)) return true;
    return false;
  };
  long n = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const unsigned char* a = got.GetData() + 3 * (static_cast<long>(y) * w + x);
      const unsigned char* b = want.GetData() + 3 * (static_cast<long>(y) * w + x);
      if (!same(a, b) && !(near(want, x, y, a) && near(got, x, y, b))) ++n;
    }
  return n;
}

namespace {
// reach 0: exactly.
void Compare(const Pictures& got, const Pictures& want, const std::string& name, int reach) {
  auto check = [&](const wxImage& a, const wxImage& b, const std::string& which) {
    const long n = reach > 0 ? PixelsOffByMoreThan(reach, a, b) : DifferentPixels(a, b);
    EXPECT_EQ(n, 0) << which << " differs in " << n << " pixels, " << FirstDifference(a, b);
    if (n == 0) return;
    Save(a, name + "-" + which + "-got");
    Save(b, name + "-" + which + "-want");
  };
  check(got.front, want.front, "window");
  for (int i = 0; i < 3; ++i) check(got.snapshots[i], want.snapshots[i], "snapshot" + std::to_string(i));
}
}  // namespace

std::map<uint32_t, long> ColourCensus(const wxImage& image) {
  std::map<uint32_t, long> census;
  if (!image.IsOk()) return census;
  const unsigned char* p = image.GetData();
  for (long i = 0, n = static_cast<long>(image.GetWidth()) * image.GetHeight(); i < n; ++i, p += 3)
    ++census[(static_cast<uint32_t>(p[0]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[2]];
  return census;
}

void ExpectSameColourCensus(double share, const Pictures& got, const Pictures& want, const std::string& name) {
  auto check = [&](const wxImage& a, const wxImage& b, const std::string& which) {
    const std::map<uint32_t, long> have = ColourCensus(a), need = ColourCensus(b);
    const long pixels = b.IsOk() ? static_cast<long>(b.GetWidth()) * b.GetHeight() : 0;
    bool ok = true;
    for (const auto& [colour, count] : need) {
      if (count * 1000 < pixels) continue;
      const auto it = have.find(colour);
      const long found = it == have.end() ? 0 : it->second;
      const bool near = std::abs(found - count) <= static_cast<long>(share * static_cast<double>(count));
      EXPECT_TRUE(near) << which << ": colour " << std::hex << colour << std::dec << " covers " << found
                        << " pixels instead of " << count;
      ok = ok && near;
    }
    if (ok) return;
    Save(a, name + "-" + which + "-got");
    Save(b, name + "-" + which + "-want");
  };
  check(got.front, want.front, "window");
  for (int i = 0; i < 3; ++i) check(got.snapshots[i], want.snapshots[i], "snapshot" + std::to_string(i));
}

void ExpectSamePictures(const Pictures& got, const Pictures& want, const std::string& name) {
  Compare(got, want, name, 0);
}

void ExpectPicturesWithin(int reach, const Pictures& got, const Pictures& want, const std::string& name) {
  Compare(got, want, name, reach);
}

}  // namespace zw::test
