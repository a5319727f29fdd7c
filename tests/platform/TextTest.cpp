/*
 * Checks the conversion between Windows-1252 bytes and wide text in both directions, and the
 * copying of text into and out of fixed-size character fields. The conversion has to keep one
 * character per byte, even for bytes the code page leaves undefined, so that going there and back
 * loses nothing. The field tests cover both ends of the NUL rule: writing leaves room for one,
 * reading manages without.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/Text.h"

namespace {

TEST(Cp1252Text, EveryByteSurvivesTheRoundTrip) {
  for (int b = 1; b < 256; ++b) {
    const std::string one(1, static_cast<char>(b));
    const wxString wide = zw::FromCp1252(one);
    ASSERT_EQ(wide.length(), 1u) << "byte " << b;
    EXPECT_EQ(zw::ToCp1252(wide), one) << "byte " << b;
  }
}

TEST(Cp1252Text, AWholeTextWithUndefinedBytesKeepsItsOtherCharacters) {
  // 0x81 is undefined in the code page; it must not cost the rest of the text.
  const std::string bytes = "Caf\xE9 \x80 \x81 \x9F";
  // One byte gives one character, 0x81 included, so the indexes below are byte offsets: 3, 5 and
  // 9.
  const wxString wide = zw::FromCp1252(bytes);
  EXPECT_EQ(wide[3], wxUniChar(0xE9));
  EXPECT_EQ(wide[5], wxUniChar(0x20AC));  // euro sign
  EXPECT_EQ(wide[9], wxUniChar(0x178));   // Y with diaeresis
  EXPECT_EQ(zw::ToCp1252(wide), bytes);
}

TEST(Cp1252Text, TheHighBlockMapsToItsUnicodeCharacters) {
  struct Case {
    unsigned char byte;
    unsigned code;
  };
  const Case cases[] = {{0x80, 0x20AC}, {0x85, 0x2026}, {0x8A, 0x160}, {0x93, 0x201C},
                        {0x96, 0x2013}, {0x99, 0x2122}, {0x9C, 0x153}, {0xA0, 0xA0}};
  for (const Case& c : cases) {
    const wxString wide = zw::FromCp1252(std::string(1, static_cast<char>(c.byte)));
    ASSERT_EQ(wide.length(), 1u);
    EXPECT_EQ(static_cast<unsigned>(wide[0].GetValue()), c.code) << int(c.byte);
  }
}

TEST(Cp1252Text, CharactersOutsideTheCodePageBecomeQuestionMarks) {
  // A control character of the C1 block that the code page has no byte for.
  const wxString wide = wxString::FromUTF8("a\xE2\x82\xAC\xE4\xB8\xAD\xC2\x85");
  // The euro sign has byte 0x80. The Chinese character and U+0085 each become one question mark;
  // byte 0x85 stands for U+2026, so it can't serve for U+0085.
  EXPECT_EQ(zw::ToCp1252(wide), "a\x80??");
}

TEST(FixedFields, CopyCutsAtTheFieldAndFillsWithNul) {
  struct Case {
    const char* text;
    size_t size;
    const char* kept;
  };
  const Case cases[] = {
      {"Territory", 12, "Territory"},
      {"A name that is far too long", 20, "A name that is far "},  // 19 bytes and the NUL
      {"", 4, ""},
      {"abcd", 4, "abc"},
  };
  for (const Case& c : cases) {
    char field[32];
    // The filler makes both faults visible: an x left inside the field was not cleared, and a lost
    // x just behind it was overwritten.
    std::memset(field, 'x', sizeof field);
    zw::CopyToField(field, c.size, c.text);
    EXPECT_STREQ(field, c.kept);
    // Starts at the terminator: for "abcd" in 4 bytes, index 3 must be NUL and index 4 still x.
    for (size_t i = std::strlen(c.kept); i < c.size; ++i) EXPECT_EQ(field[i], '\0') << i;
    EXPECT_EQ(field[c.size], 'x') << "wrote past the field";
  }
}

TEST(FixedFields, FieldTextStopsAtTheFieldEndWithoutNul) {
  // All four bytes are text, so the size alone ends the read; in the second field the NUL ends it
  // and "cd" is ignored.
  const char full[4] = {'a', 'b', 'c', 'd'};
  EXPECT_EQ(zw::FieldText(full, sizeof full), "abcd");
  const char shortText[4] = {'a', 0, 'c', 'd'};
  EXPECT_EQ(zw::FieldText(shortText, sizeof shortText), "a");
}

}  // namespace
