// The picture store beside a document: records found by id (the last one
// wins), damaged records that lose only their own picture, the append that
// replaces the store whole or not at all, and the pictures drawn stretched
// over their symbols.
#include <gtest/gtest.h>
#include <wx/dcmemory.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "document/ZonewrightDoc.h"
#include "mapview/PastedImageStore.h"
#include "mapview/ZonewrightView.h"
#include "platform/Dib.h"
#include "platform/File.h"
#include "tests/platform/PixelProbe.h"
#include "tests/support/JournalMapFixture.h"

namespace {

using zw::PastedImageStore;

// Builds a complete BMP file in memory, every pixel the same colour, so that one pixel is enough
// to tell which picture came back.
std::vector<uint8_t> Bmp(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  std::vector<uint8_t> rgb;
  for (int i = 0; i < w * h; ++i) rgb.insert(rgb.end(), {r, g, b});
  return zw::WriteDIB(zw::DibFromBitmap(rgb.data(), w, h));
}

// A record is a 4-byte id, a 4-byte length and the BMP's bytes. Passing a length lets a test write
// one that disagrees with the bytes that follow; UINT32_MAX stands for the true size.
std::vector<uint8_t> Record(uint32_t id, const std::vector<uint8_t>& bmp, uint32_t length = UINT32_MAX) {
  if (length == UINT32_MAX) length = static_cast<uint32_t>(bmp.size());
  std::vector<uint8_t> out(8);
  std::memcpy(out.data(), &id, 4);
  std::memcpy(out.data() + 4, &length, 4);
  out.insert(out.end(), bmp.begin(), bmp.end());
  return out;
}

// A file that is missing or cannot be opened gives an empty vector, not an error.
std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  // The stream is a temporary, so the file is flushed and closed at the end of this statement and
  // the next line can read it. Earlier contents are cut off on opening.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

// Picture returns null for an id it cannot show, so callers check the pointer or know that the
// record is there.
wxColour FirstPixel(const wxImage* picture) {
  return wxColour(picture->GetRed(0, 0), picture->GetGreen(0, 0), picture->GetBlue(0, 0));
}

class PictureStore : public testing::Test {
 protected:
  zw::test::TempDir dir;
  // Initialised from dir, which therefore has to be declared first. No file exists here until a
  // test writes one.
  std::string path = dir.File("Plan.vbm");
};

TEST_F(PictureStore, AppendedRecordsAreFoundAndTheLastOfAnIdWins) {
  PastedImageStore store(path);
  // The sizes differ as well as the colours, so a mix-up of records shows even where only the size
  // is compared.
  const std::vector<uint8_t> red = Bmp(3, 2, 255, 0, 0), green = Bmp(2, 2, 0, 255, 0), blue = Bmp(1, 1, 0, 0, 255);
  ASSERT_TRUE(store.Append(4, red.data(), red.size()));
  ASSERT_TRUE(store.Append(7, green.data(), green.size()));
  const wxImage* first = store.Picture(4);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->GetSize(), wxSize(3, 2));
  EXPECT_EQ(FirstPixel(first), *wxRED);
  // Slot 4 freed and pasted into again: the new picture shows.
  ASSERT_TRUE(store.Append(4, blue.data(), blue.size()));
  const wxImage* again = store.Picture(4);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->GetSize(), wxSize(1, 1));
  EXPECT_EQ(FirstPixel(again), wxColour(0, 0, 255));
  EXPECT_EQ(FirstPixel(store.Picture(7)), wxColour(0, 255, 0));
  EXPECT_FALSE(store.Picture(5));
  // The file is the three records in order, nothing else.
  std::vector<uint8_t> expected = Record(4, red);
  // The older record of id 4 stays in the file. Appending never edits what is there; only the
  // lookup prefers the later record.
  for (const auto& r : {Record(7, green), Record(4, blue)}) expected.insert(expected.end(), r.begin(), r.end());
  EXPECT_EQ(ReadBytes(path), expected);
}

// One store object is used throughout: having already served id 1 from the old file, it must
// notice the new one and not answer from what it read before.
TEST_F(PictureStore, AnotherWriterIsSeenAtTheNextLook) {
  PastedImageStore store(path);
  const std::vector<uint8_t> red = Bmp(2, 2, 255, 0, 0), blue = Bmp(4, 4, 0, 0, 255);
  WriteBytes(path, Record(1, red));
  ASSERT_TRUE(store.Picture(1));
  EXPECT_EQ(FirstPixel(store.Picture(1)), *wxRED);
  // Another process replaces the file (as its append does).
  std::vector<uint8_t> both = Record(1, red);
  const std::vector<uint8_t> later = Record(1, blue);
  both.insert(both.end(), later.begin(), later.end());
  // Written under another name and then renamed, so the store's path goes from the old file to the
  // new one in a single step.
  WriteBytes(path + ".new", both);
  ASSERT_EQ(std::rename((path + ".new").c_str(), path.c_str()), 0);
  ASSERT_TRUE(store.Picture(1));
  // 4 by 4 is the later of the two records with id 1, so the rule that the last one wins holds for
  // a file written elsewhere too.
  EXPECT_EQ(store.Picture(1)->GetSize(), wxSize(4, 4));
}

TEST_F(PictureStore, ADamagedRecordLosesOnlyItsOwnPicture) {
  const std::vector<uint8_t> good = Bmp(2, 2, 0, 255, 0);
  // Takes the BMP by value and overwrites four bytes at an offset in the file, for example the
  // width at 18. The good picture stays intact for the other cases.
  auto header = [](std::vector<uint8_t> bmp, size_t at, uint32_t v) {
    std::memcpy(bmp.data() + at, &v, 4);
    return bmp;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> damaged;  // the record of id 2, after that of id 1
    // A bad picture can be stepped over as long as its length is right. A length of 1u << 31
    // reaches far past the end of the file, so there is no telling where a next record would
    // start.
    bool laterRecordsRead;         // id 3 after it still found
  } cases[] = {
      {"length below 54", Record(2, std::vector<uint8_t>(good.begin(), good.begin() + 40)), true},
      {"bit count 3", Record(2, header(good, 28, 3 | 1 << 16)), true},
      {"compressed", Record(2, header(good, 30, 1)), true},
      {"width 0", Record(2, header(good, 18, 0)), true},
      {"width over 16384", Record(2, header(good, 18, 20000)), true},
      {"colour table past the record", Record(2, header(good, 46, 64)), true},
      {"pixels past the record", Record(2, std::vector<uint8_t>(good.begin(), good.end() - 4)), true},
      {"length past the end", Record(2, good, 1u << 31), false},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = Record(1, good);
    bytes.insert(bytes.end(), c.damaged.begin(), c.damaged.end());
    if (c.laterRecordsRead) {
      const std::vector<uint8_t> third = Record(3, good);
      bytes.insert(bytes.end(), third.begin(), third.end());
    }
    WriteBytes(path, bytes);
    // A new store for each case, so nothing remembered from the previous file can answer for this
    // one.
    PastedImageStore store(path);
    EXPECT_TRUE(store.Picture(1)) << c.what;
    EXPECT_FALSE(store.Picture(2)) << c.what;
    if (c.laterRecordsRead) {
      EXPECT_TRUE(store.Picture(3)) << c.what;
    }
    // Looking up pictures must not repair or rewrite the file, even a damaged one.
    EXPECT_EQ(ReadBytes(path), bytes) << c.what;
  }
  // A record cut short by the end of the file.
  std::vector<uint8_t> cut = Record(1, good);
  // Five of the eight header bytes: the id 2 is whole, but only the first byte of the length is
  // there.
  cut.insert(cut.end(), {2, 0, 0, 0, 10});
  WriteBytes(path, cut);
  PastedImageStore store(path);
  EXPECT_TRUE(store.Picture(1));
  EXPECT_FALSE(store.Picture(2));
}

// The path exists but cannot be read or replaced as a file. Both calls have to report failure, and
// the folder must still be there afterwards.
TEST_F(PictureStore, AStoreThatIsAFolderDrawsAndTakesNothing) {
  ASSERT_EQ(::mkdir(path.c_str(), 0755), 0);
  PastedImageStore store(path);
  const std::vector<uint8_t> bmp = Bmp(2, 2, 1, 2, 3);
  EXPECT_FALSE(store.Picture(0));
  EXPECT_FALSE(store.Append(0, bmp.data(), bmp.size()));
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
}

TEST_F(PictureStore, AFailedAppendLeavesTheStoreByteIdenticalAndNoTemporaryFile) {
  PastedImageStore store(path);
  const std::vector<uint8_t> bmp = Bmp(5, 3, 9, 8, 7);
  ASSERT_TRUE(store.Append(0, bmp.data(), bmp.size()));
  const std::vector<uint8_t> before = ReadBytes(path);
  // The four steps at which an append can fail. Up to the last, the rename, the new contents are
  // not yet under the store's name, so the old bytes have to survive each failure.
  for (zw::FileStep failing : {zw::FileStep::Create, zw::FileStep::Write, zw::FileStep::Sync, zw::FileStep::Rename}) {
    // Returning false makes that step fail; the other steps go ahead as usual.
    zw::SetFileStepHook([failing](zw::FileStep step, const std::string&) { return step != failing; });
    EXPECT_FALSE(store.Append(1, bmp.data(), bmp.size())) << static_cast<int>(failing);
    // The hook is not tied to this store, so it is removed in each round. The check above is an
    // EXPECT and not an ASSERT, which would leave the test with the hook still set.
    zw::SetFileStepHook(nullptr);
    EXPECT_EQ(ReadBytes(path), before) << static_cast<int>(failing);
    // The refused picture must not show up from memory either.
    EXPECT_FALSE(store.Picture(1)) << static_cast<int>(failing);
  }
  int files = 0;
  // Adds 1 for each regular file. Only the store itself may be left, so a temporary file from any
  // of the four rounds would raise the count.
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) files += entry.is_regular_file();
  EXPECT_EQ(files, 1);
}

// Pictures drawn by the render pass's shape routine through the view's
// mapping.
class PastedPictureDrawing : public zw::test::JournalMapTest {
 protected:
  static constexpr int kSize = 300;
  void SetUp() override {
    JournalMapTest::SetUp();
    ASSERT_TRUE(Load());
    ShowMap(wxSize(kSize, kSize));
    // Sets up the view's DcMap, which Place reads to turn pixels into map coordinates before
    // anything is drawn.
    view->PrepareMapDC(nullptr);
    store = zw::PastedImageStorePath(*doc);
    ASSERT_FALSE(store.empty());
  }
  // A picture symbol in slot over the device rectangle from a to b (both
  // included).
  void Place(int slot, uint32_t id, wxPoint a, wxPoint b) {
    MapSymbol& s = doc->Symbols[slot];
    // Clears what an earlier case left in the slot, so only the fields set below count.
    s = MapSymbol{};
    s.Kind = TOOL_RECTANGLE;
    s.PenStyle = 11030;
    // The pen width field carries the picture's record id for this kind of symbol. It has 16 bits
    // with a sign, so ids here have to stay below 32768.
    s.PenWidth = static_cast<int16_t>(id);
    s.Flags = 1;
    // Goes from device pixels to logical units to map coordinates, the reverse of drawing. The
    // corners may lie outside the window, even at negative pixels.
    const PointL la = view->DcMap.ToLogical({a.x, a.y}), lb = view->DcMap.ToLogical({b.x, b.y});
    s.X1 = static_cast<float>(view->DeviceToMapX(la.x));
    s.Y1 = static_cast<float>(view->DeviceToMapY(la.y));
    s.X2 = static_cast<float>(view->DeviceToMapX(lb.x));
    s.Y2 = static_cast<float>(view->DeviceToMapY(lb.y));
  }
  wxImage Drawn(int slot) {
    return zw::test::DrawnImage(wxSize(kSize, kSize), *wxWHITE, [&](wxDC& dc) {
      // The DC handed in is a new one, so it needs the view's mapping before DrawShape can place
      // the symbol on it.
      view->PrepareMapDC(&dc);
      view->DrawShape(&dc, slot);
    });
  }
  std::string store;
};

// Two colours side by side: the left half red, the right half blue, so a
// stretch shows where each column went.
std::vector<uint8_t> Halves(int w, int h) {
  // With w = 40, columns 0 to 19 are red and 20 to 39 blue. An odd width gives the extra column to
  // blue.
  std::vector<uint8_t> rgb;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) rgb.insert(rgb.end(), {uint8_t(x < w / 2 ? 255 : 0), 0, uint8_t(x < w / 2 ? 0 : 255)});
  return zw::WriteDIB(zw::DibFromBitmap(rgb.data(), w, h));
}

wxColour At(const wxImage& image, int x, int y) { return zw::test::PixelOf(image, x, y); }

// Drawn starts from a white image, so a single byte other than 255 means that something was
// painted.
bool AllWhite(const wxImage& image) {
  const unsigned char* p = image.GetData();
  for (int i = 0; i < image.GetWidth() * image.GetHeight() * 3; ++i)
    if (p[i] != 255) return false;
  return true;
}

TEST_F(PastedPictureDrawing, APictureCoversItsRectangleStretchedOrAtItsOwnSize) {
  const std::vector<uint8_t> bmp = Halves(40, 20);
  ASSERT_TRUE(zw::PastedImagesAt(store).Append(3, bmp.data(), bmp.size()));
  // The first rectangle is 40 by 20, the picture's own size. The second is 80 by 40, twice that.
  // The third is as large as the second but starts 30 pixels left of the window.
  struct Case {
    wxPoint a, b;
  } cases[] = {{{10, 20}, {49, 39}}, {{100, 50}, {179, 89}}, {{-30, 200}, {49, 239}}};
  for (const Case& c : cases) {
    Place(0, 3, c.a, c.b);
    const wxImage image = Drawn(0);
    // The first blue column. For 10 to 49 it is (10 + 49 + 1) / 2 = 30, so 29 is the last red one;
    // for -30 to 49 it is 10.
    const int mid = (c.a.x + c.b.x + 1) / 2;
    for (int y : {c.a.y, c.b.y}) {
      // The third case's left edge is at -30, where the image has no pixel to read.
      if (c.a.x >= 0) {
        EXPECT_EQ(At(image, c.a.x, y), *wxRED) << c.a.x << "," << y;
      }
      EXPECT_EQ(At(image, mid - 1, y), *wxRED) << mid - 1 << "," << y;
      EXPECT_EQ(At(image, mid, y), wxColour(0, 0, 255)) << mid << "," << y;
      EXPECT_EQ(At(image, c.b.x, y), wxColour(0, 0, 255)) << c.b.x << "," << y;
      // The corner pixels belong to the picture, so the column just after b.x must still be
      // background. The rows above and below are checked after the loop.
      EXPECT_EQ(At(image, c.b.x + 1, y), *wxWHITE);
    }
    EXPECT_EQ(At(image, c.b.x, c.a.y - 1), *wxWHITE);
    EXPECT_EQ(At(image, c.b.x, c.b.y + 1), *wxWHITE);
  }
}

TEST_F(PastedPictureDrawing, WithoutARecordOrOffTheMapNothingIsDrawn) {
  Place(0, 9, {10, 10}, {60, 60});
  EXPECT_TRUE(AllWhite(Drawn(0)));
  const std::vector<uint8_t> bmp = Halves(4, 4);
  // Now the record exists, so the next blank image can only come from the position, 10 pixels
  // beyond the right edge.
  ASSERT_TRUE(zw::PastedImagesAt(store).Append(9, bmp.data(), bmp.size()));
  Place(0, 9, {kSize + 10, 10}, {kSize + 60, 60});
  EXPECT_TRUE(AllWhite(Drawn(0)));
  // Zoomed very far in, only the window's part is drawn.
  Place(0, 9, {-2000000, -2000000}, {2000000, 2000000});
  // The rectangle is about four million pixels on a side. Stretching the whole picture to that
  // size first would need far too much memory, so the drawing has to be cut to the window.
  const wxImage image = Drawn(0);
  EXPECT_EQ(At(image, 0, 0), *wxRED);
  EXPECT_EQ(At(image, kSize - 1, 0), wxColour(0, 0, 255));
}

}  // namespace
