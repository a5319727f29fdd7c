// Names of new items from the level templates: padding, text around the
// number, '%' characters, the parent's numbers in front and the 19-character
// limits.
#include <gtest/gtest.h>

#include <string>

#include "document/LevelNames.h"
#include "document/ZonewrightDoc.h"
#include "platform/Text.h"
#include "tests/support/TestEnvironment.h"

namespace {

// Checks the names MakeTemplateItemName builds for new items. A table row gives the templates of
// levels 3 to 5, the next number and the parent; the test body writes them into a small document
// and the global g_LevelNames, makes one name, and compares the result, the copy in TemplateName
// and the advanced counter. A second test makes several names in a row without passing a parent,
// so the parent comes from CurrentItem of the level above.
struct TemplateCase {
  const char* what;
  int level;
  const char* templ[3];  // territory, district, region
  int next;              // next number of the level
  bool concatenate;
  const char* parentName;  // null: the parent is the fixed "Unassigned" item
  const char* expected;
};

class TemplateNames : public zw::test::ProgramTest,
                      public testing::WithParamInterface<TemplateCase> {};

TEST_P(TemplateNames, BuildsTheName) {
  const TemplateCase& c = GetParam();
  CZonewrightDoc doc;
  // A named parent is written at index kFirstUserItem, so the arrays have to reach that far first.
  ASSERT_TRUE(doc.GrowItemArrays(kFirstUserItem));
  doc.ItemCount = kFirstUserItem;
  // Territory 3 gives item 2, district 4 gives item 1 and region 5 gives item 0.
  int parent = 6 - (c.level + 1);  // the reserved item of the level above
  if (c.parentName) {
    parent = kFirstUserItem;
    zw::CopyToField(doc.Items[parent].Name, sizeof doc.Items[parent].Name, c.parentName);
    doc.Items[parent].Level = static_cast<int16_t>(c.level + 1);
  }
  for (int l = 3; l <= 5; ++l) g_LevelNames.Templates[l] = c.templ[l - 3];
  // The run of '#' sets the least width, not the greatest: "T##" with 1234 gives "T1234", while
  // "A##-B##" with 3 gives "A03-B##".
  g_LevelNames.NextNumber[c.level] = c.next;
  // With this on, the parent's name is read from where its own template has the number: "D0101"
  // under "D##" yields "0101", so "T###" with 1 becomes "T0101001".
  g_LevelNames.Concatenate = c.concatenate;

  EXPECT_EQ(doc.MakeTemplateItemName(c.level, parent), c.expected) << c.what;
  EXPECT_EQ(doc.TemplateName, c.expected) << c.what;
  // The counter moves on even if the template has no '#', as in the "Pat%ch" row, where 5 becomes
  // 6.
  EXPECT_EQ(g_LevelNames.NextNumber[c.level], c.next + 1) << c.what;
}

constexpr const char* kDefaults[3] = {"Territory ###", "District ###", "Region ###"};
constexpr const char* kShort[3] = {"T###", "D##", "R##"};

// The length rows turn on the 19-character limit. "Territories 001" has 15 characters, so only the
// last four of the prefix "001001" fit: "Territories 1001001". A template of 19 characters leaves
// no room for a prefix, and one of 20 loses its last '#' before the number goes in. In "Te%r#%#"
// the '%' still parts the two hashes when the run is measured, hence "Ter4#".
INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateNames,
    testing::Values(
        TemplateCase{"default territory", 3, {kDefaults[0], kDefaults[1], kDefaults[2]}, 1, false, nullptr,
                     "Territory 001"},
        TemplateCase{"default district", 4, {kDefaults[0], kDefaults[1], kDefaults[2]}, 1, false, nullptr,
                     "District 001"},
        TemplateCase{"default region", 5, {kDefaults[0], kDefaults[1], kDefaults[2]}, 1, false, nullptr,
                     "Region 001"},
        TemplateCase{"text after the number", 3, {"T### Central", "D##", "R##"}, 1, false, nullptr,
                     "T001 Central"},
        TemplateCase{"no number at all", 3, {"Pat%ch", "D##", "R##"}, 5, false, nullptr, "Patch"},
        TemplateCase{"more digits than the run", 3, {"T##", "D##", "R##"}, 1234, false, nullptr, "T1234"},
        TemplateCase{"percent signs dropped, later hashes kept", 3, {"Te%r#%#", "D##", "R##"}, 4, false,
                     nullptr, "Ter4#"},
        TemplateCase{"only the first run is the number", 3, {"A##-B##", "D##", "R##"}, 3, false, nullptr,
                     "A03-B##"},
        TemplateCase{"district under a region", 4, {kShort[0], kShort[1], kShort[2]}, 1, true, "R01", "D0101"},
        TemplateCase{"territory under a district", 3, {kShort[0], kShort[1], kShort[2]}, 1, true, "D0101",
                     "T0101001"},
        TemplateCase{"regions never take a prefix", 5, {kShort[0], kShort[1], kShort[2]}, 2, true, nullptr,
                     "R02"},
        TemplateCase{"no prefix under the unassigned item", 4, {kShort[0], kShort[1], kShort[2]}, 1, true,
                     nullptr, "D01"},
        TemplateCase{"no prefix with the option off", 4, {kShort[0], kShort[1], kShort[2]}, 1, false, "R01",
                     "D01"},
        TemplateCase{"parent name shorter than its template's number position", 4,
                     {"T###", "District ##", "Region ##"}, 1, true, "R1", "District 01"},
        TemplateCase{"parent template without a number reads from the start", 4, {"T###", "D##", "North"}, 1,
                     true, "Anything", "D01"},
        TemplateCase{"prefix and template fill 19 exactly", 3, {"Territory ###", "District ###", "Region ###"},
                     1, true, "District 001001", "Territory 001001001"},
        TemplateCase{"prefix cut to its last characters", 3, {"Territories ###", "District ###", "Region ###"},
                     1, true, "District 001001", "Territories 1001001"},
        TemplateCase{"a 19-character template drops the prefix", 3,
                     {"TTTTTTTTTTTTTTTT###", "D##", "R##"}, 1, true, "D0101", "TTTTTTTTTTTTTTTT001"},
        TemplateCase{"working copy cut after 19 characters", 3, {"ABCDEFGHIJKLMNOPQR##", "D##", "R##"}, 1, false,
                     nullptr, "ABCDEFGHIJKLMNOPQR1"}));

class TemplateNumbering : public zw::test::ProgramTest {};

TEST_F(TemplateNumbering, NumbersRunOnAndTheParentDefaultsToTheCurrentItemAbove) {
  CZonewrightDoc doc;
  ASSERT_TRUE(doc.GrowItemArrays(kFirstUserItem));
  doc.ItemCount = kFirstUserItem;
  zw::CopyToField(doc.Items[4].Name, sizeof doc.Items[4].Name, "R07");
  doc.Items[4].Level = LEVEL_REGION;
  g_LevelNames.Templates[4] = "D##";
  g_LevelNames.Templates[5] = "R##";
  g_LevelNames.Concatenate = 1;
  // No parent is passed below, so this entry selects item 4, "R07", as the region above.
  doc.CurrentItem[5] = 4;
  // "07" from the parent goes in front of "01". The test does not set NextNumber, so it relies on
  // the district counter standing at 1 here.
  EXPECT_EQ(doc.MakeTemplateItemName(4), "D0701");
  EXPECT_EQ(doc.MakeTemplateItemName(4), "D0702");
  doc.CurrentItem[5] = 1;  // back under the unassigned region
  // The prefix is gone but the count is not restarted: this is the third district name made.
  EXPECT_EQ(doc.MakeTemplateItemName(4), "D03");
}

}  // namespace
