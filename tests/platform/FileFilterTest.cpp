// The filter texts of the file dialogs and the extension a file type gives.
#include <gtest/gtest.h>

#include "platform/FileFilter.h"

namespace {

TEST(FileFilter, PairsEndAtTheDoubleBar) {
  const auto entries = zw::ParseFileFilter("Bitmap (*.bmp)|*.bmp|PCX (*.pcx)|*.pcx||");
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1].description, "PCX (*.pcx)");
  EXPECT_EQ(entries[1].pattern, "*.pcx");
  EXPECT_EQ(zw::WildcardOf(entries), "Bitmap (*.bmp)|*.bmp|PCX (*.pcx)|*.pcx");
  // Without the closing bars, with a description left alone, or empty.
  EXPECT_EQ(zw::ParseFileFilter("A|*.a").size(), 1u);
  // A description without a pattern after it is dropped, leaving the one full pair.
  EXPECT_EQ(zw::ParseFileFilter("A|*.a|B").size(), 1u);
  EXPECT_TRUE(zw::ParseFileFilter("").empty());
  // The list ends at the first double bar, so a pair after it is not read.
  EXPECT_TRUE(zw::ParseFileFilter("||A|*.a").empty());
  EXPECT_EQ(zw::WildcardOf({}), "");
}

TEST(FileFilter, AnotherFileTypeSwapsTheExtension) {
  // The pattern's first extension replaces whatever follows the last dot of the file name; dots in
  // folder names do not count. A missing name becomes the pattern itself, and a pattern without an
  // extension changes nothing.
  struct Case {
    const char* name;
    const char* pattern;
    const char* expected;
  };
  const Case cases[] = {
      {"map.bmp", "*.pcx", "map.pcx"},
      {"", "*.pcx", "*.pcx"},
      {"map", "*.jpg", "map.jpg"},
      {"Region 1.v2.bmp", "*.tif", "Region 1.v2.tif"},
      {"/home/ann/maps.old/map", "*.gif", "/home/ann/maps.old/map.gif"},
      {"/home/ann/", "*.gif", "/home/ann/*.gif"},
      {"map.bmp", "*.jpg;*.jpeg", "map.jpg"},
      {"map.bmp", "*", "map.bmp"},
      {"map.bmp", "*.*", "map.*"},
  };
  for (const Case& c : cases) EXPECT_EQ(zw::NameForFilter(c.name, c.pattern), c.expected) << c.name << " " << c.pattern;
}

// Unlike NameForFilter, which may leave "map.*" or a bare pattern in the name field,
// FinalNameForFilter must give a usable name. A wildcard extension therefore keeps the name as it
// was, and an empty name stays empty.
TEST(FileFilter, TheNameUsedKeepsWhatAWildcardTypeCannotName) {
  EXPECT_EQ(zw::FinalNameForFilter("/tmp/map.bmp", "*.pcx"), "/tmp/map.pcx");
  EXPECT_EQ(zw::FinalNameForFilter("/tmp/map.bmp", "*.*"), "/tmp/map.bmp");
  EXPECT_EQ(zw::FinalNameForFilter("/tmp/map.bmp", "*"), "/tmp/map.bmp");
  EXPECT_EQ(zw::FinalNameForFilter("", "*.pcx"), "");
}

}  // namespace
