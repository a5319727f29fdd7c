// The stored font record and the toolkit's font: one conversion for every
// dialog and every drawing.
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include <cstring>

#include "platform/gui/FontConversion.h"

namespace {

using zw::FontFromLogFont;
using zw::LogFontFromFont;
using zw::MakeLogFont;

bool SameBytes(const LogFont& a, const LogFont& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(FontConversion, RecordsComeBackByteForByte) {
  struct Case {
    const char* face;
    int height, weight;
    bool italic;
  };
  const Case cases[] = {
      {"Arial", -11, 400, false}, {"Arial", -20, 700, false},     {"Arial", 14, 400, true},
      {"Times New Roman", -13, 400, true}, {"Courier New", -16, 700, true}, {"Liberation Serif", -9, 400, false},
      {"Arial", -11, 0, false},   {"Arial", 0, 400, false},       {"Arial", 5000, 400, false},
  };
  for (const Case& c : cases) {
    LogFont record = MakeLogFont(c.face, c.height, c.weight, c.italic);
    record.CharSet = 1;
    record.Quality = 2;
    record.Width = 3;
    const LogFont back = LogFontFromFont(FontFromLogFont(record), record);
    EXPECT_TRUE(SameBytes(back, record)) << c.face << " " << c.height << " " << c.weight;
  }
}

TEST(FontConversion, NegativeHeightIsTheCharacterHeightAndPositiveTheCell) {
  // Characters of 20 pixels (15 points at 96 dpi) stand in a line of about
  // 22: Liberation Sans, like Arial, reaches 12% beyond its em.
  const wxFont chars = FontFromLogFont(MakeLogFont("Arial", -20));
  EXPECT_DOUBLE_EQ(chars.GetFractionalPointSize(), 15.0);
  EXPECT_EQ(chars.GetFaceName(), "Liberation Sans") << "Arial is drawn with its metric twin";
  wxBitmap bitmap(8, 8);
  wxMemoryDC dc(bitmap);
  dc.SetFont(chars);
  EXPECT_GE(dc.GetCharHeight(), 21);
  EXPECT_LE(dc.GetCharHeight(), 24);
  // A line of 23 pixels: the largest font whose line fits it.
  dc.SetFont(FontFromLogFont(MakeLogFont("Arial", 23)));
  EXPECT_LE(dc.GetCharHeight(), 23);
  EXPECT_GE(dc.GetCharHeight(), 20);
}

TEST(FontConversion, WeightItalicAndFaceReachTheToolkitAndComeBack) {
  const wxFont bold = FontFromLogFont(MakeLogFont("Times New Roman", -15, 700, true));
  EXPECT_EQ(bold.GetWeight(), wxFONTWEIGHT_BOLD);
  EXPECT_EQ(bold.GetStyle(), wxFONTSTYLE_ITALIC);
  EXPECT_EQ(bold.GetFaceName(), "Liberation Serif");
  // A font picked here is stored under the Windows name, height in pixels.
  wxFont picked(wxFontInfo(13.5).FaceName("Liberation Sans").Bold());  // 18 pixels
  const LogFont stored = LogFontFromFont(picked, MakeLogFont("Courier New", -10));
  EXPECT_STREQ(stored.FaceName, "Arial");
  EXPECT_EQ(stored.Height, -18);
  EXPECT_EQ(stored.Weight, 700);
  EXPECT_EQ(stored.Italic, 0);
}

TEST(FontConversion, UnusableRecordsDrawWithTheDefaultFontAndStayAsTheyAre) {
  LogFont unterminated = MakeLogFont("Arial", -11);
  std::memset(unterminated.FaceName, 'A', sizeof unterminated.FaceName);
  const LogFont records[] = {MakeLogFont("Arial", 0), MakeLogFont("Arial", 1001), MakeLogFont("Arial", -1001),
                             MakeLogFont("Arial", INT32_MIN), unterminated};
  for (const LogFont& r : records) {
    EXPECT_FALSE(zw::IsUsableLogFont(r)) << r.Height;
    EXPECT_TRUE(FontFromLogFont(r) == *wxNORMAL_FONT) << r.Height;
    EXPECT_TRUE(SameBytes(LogFontFromFont(FontFromLogFont(r), r), r)) << r.Height;
  }
  EXPECT_TRUE(zw::IsUsableLogFont(MakeLogFont("Arial", -1000)));
}

}  // namespace
