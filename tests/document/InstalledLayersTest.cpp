// The installed layers Preferences offers for new documents: numbered like
// the loader's slots, and a damaged table or layer file ends the list
// without harm.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/InstalledLayers.h"
#include "document/LayerFileWriter.h"
#include "platform/File.h"
#include "tests/support/CartographyFixture.h"
#include "tests/support/TestEnvironment.h"

namespace {

using zw::test::MakeFixtureLayer;

// The ProgramTest base supplies ProgramDir(), the folder in which each test below builds its own
// table and layer files.
class InstalledLayers : public zw::test::ProgramTest {};

// Joins slot and name into one string, such as "2:Zips", so that a single comparison checks names,
// numbers and order together.
std::vector<std::string> Names(const std::vector<InstalledLayer>& layers) {
  std::vector<std::string> names;
  for (const InstalledLayer& l : layers) names.push_back(std::to_string(l.slot) + ":" + l.name);
  return names;
}

TEST_F(InstalledLayers, AMissingFileTakesNoNumberAsInTheLoader) {
  ASSERT_TRUE(zw::test::WriteCartography(ProgramDir(), {MakeFixtureLayer(1, "States", SHAPE_POLYGON),
                                                        MakeFixtureLayer(2, "Counties", SHAPE_POLYGON),
                                                        MakeFixtureLayer(3, "Zips", SHAPE_POINT)}));
  // The table still lists three layers. With the file of Counties gone, Zips moves up from table
  // number 3 to slot 2.
  ASSERT_TRUE(zw::File::Remove(zw::test::FixtureLayerPath(ProgramDir(), "Counties")));
  EXPECT_EQ(Names(ListInstalledLayers(ProgramDir())), (std::vector<std::string>{"1:States", "2:Zips"}));
}

TEST_F(InstalledLayers, ALayerFileShorterThanItsHeaderEndsTheList) {
  ASSERT_TRUE(zw::test::WriteCartography(ProgramDir(), {MakeFixtureLayer(1, "States", SHAPE_POLYGON),
                                                        MakeFixtureLayer(2, "Counties", SHAPE_POLYGON),
                                                        MakeFixtureLayer(3, "Zips", SHAPE_POINT)}));
  zw::File file;
  ASSERT_TRUE(file.Open(zw::test::FixtureLayerPath(ProgramDir(), "Counties"), zw::File::kReadWrite));
  // Unlike a missing file, a file cut to 100 bytes stops the listing: Zips is left out although
  // its own file is whole.
  ASSERT_TRUE(file.SetLength(100));
  file.Close();
  EXPECT_EQ(Names(ListInstalledLayers(ProgramDir())), (std::vector<std::string>{"1:States"}));
}

TEST_F(InstalledLayers, HostileOrMissingTablesGiveWhatCameBeforeOrNothing) {
  EXPECT_TRUE(ListInstalledLayers(ProgramDir()).empty()) << "no table";
  // This also writes the layer file of States, which the tables written below still need for their
  // first entry to be listed.
  ASSERT_TRUE(zw::test::WriteCartography(ProgramDir(), {MakeFixtureLayer(1, "States", SHAPE_POLYGON)}));
  // A second entry whose length runs far past the end of the file, then a
  // name that leaves the maps folder.
  ASSERT_TRUE(zw::cart::WriteCartographyTable(ProgramDir() + "mapcart.tbl",
                                              {{1, "States"}, {2, "../../etc/passwd"}, {3, std::string(255, 'x')}}));
  zw::File table;
  ASSERT_TRUE(table.Open(ProgramDir() + "mapcart.tbl", zw::File::kReadWrite));
  // The last entry has a name of 255 characters, so taking 40 bytes off the end leaves it
  // incomplete.
  ASSERT_TRUE(table.SetLength(table.Length() - 40));
  table.Close();
  EXPECT_EQ(Names(ListInstalledLayers(ProgramDir())), (std::vector<std::string>{"1:States"}));

  // A negative name length after the first entry.
  ASSERT_TRUE(zw::cart::WriteCartographyTable(ProgramDir() + "mapcart.tbl", {{1, "States"}}));
  // The bytes are little-endian: entry number 2, then the length 0xFFFFFFFB, which is -5 as a
  // signed number, then a single byte of name. Read as unsigned, the length would be 4294967291.
  ASSERT_TRUE(zw::test::AppendBytes(ProgramDir() + "mapcart.tbl", {2, 0, 0, 0, 0xFB, 0xFF, 0xFF, 0xFF, 'Z'}));
  EXPECT_EQ(Names(ListInstalledLayers(ProgramDir())), (std::vector<std::string>{"1:States"}));
}

}  // namespace
