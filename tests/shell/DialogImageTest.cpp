// The dialog picture archive: entries found by name in any letter case,
// hostile entries stop the search instead of reading past the bytes, and a
// picture is decoded from memory without a scratch file.
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/File.h"
#include "shell/DialogImageArchive.h"
#include "platform/gui/ImageObject.h"
#include "shell/SplashWnd.h"
#include "shell/ZonewrightApp.h"
#include "tests/support/TestEnvironment.h"

namespace {

std::vector<uint8_t> Bytes(const char* text) { return std::vector<uint8_t>(text, text + std::strlen(text)); }

// Writes the value lowest byte first over four existing bytes: 9000, or 0x2328, becomes 28 23 00
// 00. It does not grow the vector, so at + 4 must not exceed its size.
void PutU32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// An archive of two entries "first.bmp" (5 bytes) and "Second.GIF" (3 bytes).
std::vector<uint8_t> TwoEntries() {
  // An entry is a 4-byte flag, a 32-byte name, a 4-byte size and then the picture. The first entry
  // takes 40 + 5 = 45 bytes, the second 40 + 3 = 43, and the end flag 4, so the archive has 92
  // bytes. The offsets in the damage table depend on these numbers.
  std::vector<uint8_t> archive;
  EXPECT_TRUE(zw::AppendDialogImage(archive, "first.bmp", Bytes("AAAAA")));
  EXPECT_TRUE(zw::AppendDialogImage(archive, "Second.GIF", Bytes("BBB")));
  zw::EndDialogImageArchive(archive);
  return archive;
}

std::string Found(const std::vector<uint8_t>& archive, const std::string& name) {
  zw::DialogImageSpan span;
  if (!zw::FindDialogImage(archive.data(), archive.size(), name, &span)) return "<none>";
  return std::string(reinterpret_cast<const char*>(span.data), span.size);
}

TEST(DialogImageArchive, FindsEntriesByNameIgnoringCase) {
  std::vector<uint8_t> archive = TwoEntries();
  EXPECT_EQ(Found(archive, "first.bmp"), "AAAAA");
  EXPECT_EQ(Found(archive, "FIRST.BMP"), "AAAAA");
  EXPECT_EQ(Found(archive, "second.gif"), "BBB");
  EXPECT_EQ(Found(archive, "first"), "<none>");
  EXPECT_EQ(Found(archive, "third.bmp"), "<none>");
  // The name field has 32 bytes including its closing NUL, so a name of 32 characters does not fit
  // and is refused rather than shortened.
  EXPECT_FALSE(zw::AppendDialogImage(archive, std::string(32, 'n'), Bytes("x")));
}

// One way to spoil a fresh archive, with the result expected for both entries. An entry in front
// of the damage must still be found, which shows that the search stops at the bad entry and does
// not reject the whole archive.
struct Damage {
  const char* what;
  void (*apply)(std::vector<uint8_t>&);
  const char* first;   // what "first.bmp" gives afterwards
  const char* second;  // what "Second.GIF" gives afterwards
};

// Offset 36 is the size field of the first entry, and 45 + 36 that of the second. The size
// 0xFFFFFFF0 plus the 40 header bytes would wrap to 24 in 32 bits and seem to fit. In the second
// entry the picture starts at 85, leaving 7 bytes with the end flag, so a size of 8 is one too
// many. A missing or cut end flag costs nothing, because both entries are complete before it.
const Damage kDamages[] = {
    {"end flag first", [](std::vector<uint8_t>& a) { PutU32(a, 0, 1); }, "<none>", "<none>"},
    {"first size past the end",
     [](std::vector<uint8_t>& a) { PutU32(a, 36, 0xFFFFFFF0u); }, "<none>", "<none>"},
    {"second size one past the end",
     [](std::vector<uint8_t>& a) { PutU32(a, 45 + 36, 3 + 4 + 1); }, "AAAAA", "<none>"},
    {"name without its NUL",
     [](std::vector<uint8_t>& a) { std::memset(a.data() + 4, 'x', 32); }, "<none>", "<none>"},
    {"cut inside the second header", [](std::vector<uint8_t>& a) { a.resize(45 + 20); }, "AAAAA",
     "<none>"},
    {"cut inside the second picture", [](std::vector<uint8_t>& a) { a.resize(45 + 41); }, "AAAAA",
     "<none>"},
    {"no end flag", [](std::vector<uint8_t>& a) { a.resize(a.size() - 4); }, "AAAAA", "BBB"},
    {"cut inside the end flag", [](std::vector<uint8_t>& a) { a.resize(a.size() - 2); }, "AAAAA",
     "BBB"},
    {"empty", [](std::vector<uint8_t>& a) { a.clear(); }, "<none>", "<none>"},
};

TEST(DialogImageArchive, HostileEntriesStopTheSearch) {
  for (const Damage& d : kDamages) {
    // Each case damages its own new archive, so the offsets hold and no damage carries over.
    std::vector<uint8_t> archive = TwoEntries();
    d.apply(archive);
    EXPECT_EQ(Found(archive, "first.bmp"), d.first) << d.what;
    EXPECT_EQ(Found(archive, "Second.GIF"), d.second) << d.what;
  }
}

class DialogImageTest : public zw::test::ProgramTest {
 protected:
  void TearDown() override {
    // The current picture is global and outlives a test. Without this reset, the test that expects
    // no picture at all could see one left by an earlier test.
    g_pDialogImage = nullptr;
    ProgramTest::TearDown();
  }
  void WriteArchive(const std::vector<uint8_t>& archive) {
    zw::File f;
    ASSERT_TRUE(f.Open(ProgramDir() + "dlgimage.bin", zw::File::kWrite | zw::File::kCreate));
    ASSERT_TRUE(f.Write(archive.data(), archive.size()));
  }
  // Makes a picture of one colour in the wanted format. The image memory is not cleared on
  // creation, because SetRGB then fills the whole area.
  static std::vector<uint8_t> Encoded(int w, int h, wxBitmapType type) {
    wxImage image(w, h, false);
    image.SetRGB(wxRect(0, 0, w, h), 40, 90, 160);
    std::string bytes;
    EXPECT_TRUE(zw::EncodeImage(image, type, &bytes));
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
  }
  std::vector<std::string> ProgramFiles() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(ProgramDir()))
      names.push_back(e.path().filename().string());
    // A directory is listed in no fixed order, so the names are sorted before two listings are
    // compared.
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(DialogImageTest, LoadsPicturesFromMemoryAndKeepsTheLastOnAMiss) {
  std::vector<uint8_t> archive;
  ASSERT_TRUE(zw::AppendDialogImage(archive, "ZWlogo.bmp", Encoded(12, 9, wxBITMAP_TYPE_BMP)));
  ASSERT_TRUE(zw::AppendDialogImage(archive, "broken.bmp", Bytes("BM??")));
  ASSERT_TRUE(zw::AppendDialogImage(archive, "ZWsplash.gif", Encoded(30, 20, wxBITMAP_TYPE_GIF)));
  zw::EndDialogImageArchive(archive);
  WriteArchive(archive);
  // The listing is taken after the archive is written, so dlgimage.bin is in both lists and any
  // difference would come from loading pictures.
  std::vector<std::string> before = ProgramFiles();

  ASSERT_TRUE(theApp.LoadDialogImage("zwsplash.gif"));
  ASSERT_NE(g_pDialogImage, nullptr);
  EXPECT_EQ(g_pDialogImage->GetWidth(), 30);
  EXPECT_EQ(g_pDialogImage->GetHeight(), 20);

  ASSERT_TRUE(theApp.LoadDialogImage("ZWlogo.bmp"));
  EXPECT_EQ(g_pDialogImage->GetWidth(), 12);

  // Two kinds of failure follow: a name that is not in the archive, and an entry that is found but
  // cannot be decoded. The width of 12 afterwards shows that the logo is still the current
  // picture.
  EXPECT_FALSE(theApp.LoadDialogImage("EmptyMap.bmp"));
  EXPECT_FALSE(theApp.LoadDialogImage("broken.bmp"));
  EXPECT_EQ(g_pDialogImage->GetWidth(), 12) << "the previous picture stays";
  EXPECT_EQ(ProgramFiles(), before) << "no scratch file";
}

TEST_F(DialogImageTest, DamagedOrHugePicturesGiveNoPictureAndKeepTheLast) {
  // Code size 9, one byte of data, then the file ends.
  const std::vector<uint8_t> damagedGif = {'G', 'I', 'F', '8', '7', 'a', 4, 0, 4, 0, 0, 0, 0, 0x2C,
                                           0, 0, 0, 0, 2, 0, 3, 0, 0, 9, 1, 0xB7};
  std::vector<uint8_t> hugeBmp = Encoded(12, 9, wxBITMAP_TYPE_BMP);
  // In a BMP header the width is at byte 18 and the height at byte 22. The file claims 81 million
  // pixels, 243 million bytes at three per pixel, but holds the data of a 12 by 9 picture.
  PutU32(hugeBmp, 18, 9000);  // width
  PutU32(hugeBmp, 22, 9000);  // height
  std::vector<uint8_t> archive;
  ASSERT_TRUE(zw::AppendDialogImage(archive, "ZWlogo.bmp", Encoded(12, 9, wxBITMAP_TYPE_BMP)));
  ASSERT_TRUE(zw::AppendDialogImage(archive, "ZWsplash.gif", damagedGif));
  ASSERT_TRUE(zw::AppendDialogImage(archive, "EmptyMap.bmp", hugeBmp));
  zw::EndDialogImageArchive(archive);
  WriteArchive(archive);

  // A good picture is loaded first, so that the two failures have something to leave in place.
  ASSERT_TRUE(theApp.LoadDialogImage("ZWlogo.bmp"));
  EXPECT_FALSE(theApp.LoadDialogImage("ZWsplash.gif"));
  EXPECT_FALSE(theApp.LoadDialogImage("EmptyMap.bmp"));
  ASSERT_NE(g_pDialogImage, nullptr);
  EXPECT_EQ(g_pDialogImage->GetWidth(), 12) << "the previous picture stays";
}

TEST_F(DialogImageTest, NoArchiveOrAnEndedOneGivesNoPicture) {
  EXPECT_FALSE(theApp.LoadDialogImage("ZWlogo.bmp"));
  std::vector<uint8_t> archive;
  // The end flag is written before the entry, so the logo lies behind it. The search must stop at
  // the flag even though a complete entry follows.
  zw::EndDialogImageArchive(archive);
  ASSERT_TRUE(zw::AppendDialogImage(archive, "ZWlogo.bmp", Encoded(12, 9, wxBITMAP_TYPE_BMP)));
  WriteArchive(archive);
  EXPECT_FALSE(theApp.LoadDialogImage("ZWlogo.bmp"));
  EXPECT_EQ(g_pDialogImage, nullptr);
}

// The archive the build draws holds every picture the dialogs ask for; each
// is saved beside the other test artifacts to be looked at.
TEST_F(DialogImageTest, BuiltArchiveHoldsEveryDialogPicture) {
  std::string built = std::string(ZW_BINARY_DIR) + "/dlgimage.bin";
  ASSERT_TRUE(zw::File::Exists(built)) << "the dialog_pictures target draws it";
  // Pictures are loaded from the program folder, so the built archive is copied there under the
  // name the application looks for.
  ASSERT_TRUE(zw::File::Copy(built, ProgramDir() + "dlgimage.bin"));
  for (const char* name : {"ZWsplash.gif", "ZWlogo.bmp", "ZWwizard.bmp", "EmptyMap.bmp",
                           "AssignedMap.bmp", "Hierarchy (small).bmp", "Hierarchy (large).bmp",
                           "datalink.bmp", "repfile.bmp", "replink.bmp"}) {
    ASSERT_TRUE(theApp.LoadDialogImage(name)) << name;
    EXPECT_GT(g_pDialogImage->GetWidth(), 16) << name;
    EXPECT_GT(g_pDialogImage->GetHeight(), 16) << name;
    g_pDialogImage->Image().SaveFile(zw::test::ArtifactFolder() + "dlgimage-" + name + ".png",
                                     wxBITMAP_TYPE_PNG);
  }
  // The logo's corner is the dialog face colour its painter leaves out.
  ASSERT_TRUE(theApp.LoadDialogImage("ZWlogo.bmp"));
  const wxImage& logo = g_pDialogImage->Image();
  EXPECT_EQ(wxColour(logo.GetRed(0, 0), logo.GetGreen(0, 0), logo.GetBlue(0, 0)),
            wxColour(0xD6, 0xD3, 0xCE));
}

TEST_F(DialogImageTest, SplashWindowTakesThePictureSizeAndWritesItsNotices) {
  std::string built = std::string(ZW_BINARY_DIR) + "/dlgimage.bin";
  ASSERT_TRUE(zw::File::Copy(built, ProgramDir() + "dlgimage.bin"));
  // The window is made on the heap because wxWidgets deletes it after Destroy. The archive must
  // already be in place, since the constructor looks for its picture.
  auto* splash = new CSplashWnd();
  ASSERT_TRUE(splash->HasPicture());
  ASSERT_TRUE(theApp.LoadDialogImage("ZWsplash.gif"));
  wxSize size = splash->GetClientSize();
  EXPECT_EQ(size, wxSize(g_pDialogImage->GetWidth(), g_pDialogImage->GetHeight()));

  wxBitmap shot(size.x, size.y, 24);
  {
    // The inner block ends the life of the memory DC, which releases the bitmap; it must not stay
    // selected while it is converted to an image.
    wxMemoryDC dc(shot);
    splash->DrawContents(dc);
  }
  wxImage image = shot.ConvertToImage();
  image.SaveFile(zw::test::ArtifactFolder() + "splash.png", wxBITMAP_TYPE_PNG);
  // The notices darken some pixels of the light lower band, inside the margins.
  int dark = 0;
  // Counts dark pixels from 16 rows below the middle, leaving out a tenth of the width on both
  // sides. More than 50 means that text was drawn, whatever the font.
  for (int y = size.y / 2 + 16; y < size.y; ++y)
    for (int x = size.x / 10; x < size.x - size.x / 10; ++x)
      if (image.GetRed(x, y) < 128) ++dark;
  EXPECT_GT(dark, 50);
  // The left margin of the lower half must stay light, which shows that no notice starts too far
  // left. The first dark pixel ends the test and reports its position.
  for (int y = size.y / 2; y < size.y; ++y)
    for (int x = 0; x < size.x / 10 - 1; ++x) ASSERT_GE(image.GetRed(x, y), 128) << x << "," << y;
  splash->Destroy();
  // Destroy may delete the window later, so the global pointer is cleared at once and cannot lead
  // to a window on its way out.
  g_pSplashWnd = nullptr;
}

}  // namespace
