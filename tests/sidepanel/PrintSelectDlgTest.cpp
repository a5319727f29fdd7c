// The Print Select dialog's own rules, on a small hierarchy, without
// showing it: the styles a document offers, ticks that follow the
// hierarchy down, the image outputs' copies and legend, the copies text.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/textctrl.h>

#include "document/LevelNames.h"
#include "sidepanel/PrintSelectDlg.h"
#include "tests/support/JournalMapFixture.h"

namespace {

// Exercises the Print Select dialog through its public methods and controls, without opening it.
// The static rules for styles and copies are tested without a document; the other tests build a
// dialog on the view and call its handlers by hand after setting a control. The fixture's
// hierarchy is one region, East, holding the district Coast with the territories North and South.
// Items must exist before a dialog is constructed, since its tree is read straight afterwards.
class PrintSelectDlgTest : public zw::test::JournalMapTest {
 protected:
  void SetUp() override {
    JournalMapTest::SetUp();
    // A failed load ends SetUp here, and the test body is then not run. Below, parents are added
    // before their children, because AddItem takes the parent's number.
    ASSERT_TRUE(Load());
    east = AddItem(LEVEL_REGION, "East", 0);
    coast = AddItem(LEVEL_DISTRICT, "Coast", east);
    north = AddItem(LEVEL_TERRITORY, "North", coast);
    south = AddItem(LEVEL_TERRITORY, "South", coast);
  }
  int east = 0, coast = 0, north = 0, south = 0;
};

// The argument is the highest level in use. With n levels there are n times n shaded styles and n
// more without shading: 1 + 1 = 2, 4 + 2 = 6, 9 + 3 = 12.
TEST(PrintSelectStyles, AHierarchyOfTerritoriesOnlyOffersTheTwoTerritoryStyles) {
  EXPECT_EQ(CPrintSelectDlg::OfferedStyles(LEVEL_TERRITORY), (std::vector<int>{501, 510}));
  EXPECT_EQ(CPrintSelectDlg::OfferedStyles(LEVEL_DISTRICT), (std::vector<int>{501, 502, 504, 505, 510, 511}));
  EXPECT_EQ(CPrintSelectDlg::OfferedStyles(LEVEL_REGION).size(), 12u);
}

// The cases fit a grid: from 501 to 509 the shading level runs fastest, so 504 is page 4 with
// shading 3. From 510 on the shading level is 0 and the page level runs from 3 to 5.
TEST(PrintSelectStyles, EachStyleNamesItsPageAndShadingLevels) {
  const struct {
    int id, page, shading;
  } cases[] = {{501, 3, 3}, {503, 3, 5}, {504, 4, 3}, {509, 5, 5}, {510, 3, 0}, {512, 5, 0}};
  for (const auto& c : cases) {
    // No case expects -1, so an output that is not written fails the comparison.
    int page = -1, shading = -1;
    CPrintSelectDlg::StyleLevels(c.id, &page, &shading);
    EXPECT_EQ(page, c.page) << c.id;
    EXPECT_EQ(shading, c.shading) << c.id;
  }
}

// Zero stands for rejected text, which is why "0" and "2x" give the same result. Blanks around a
// number are accepted.
TEST(PrintSelectCopies, OnlyWholeNumbersFromOneTo999Count) {
  const struct {
    const char* text;
    int copies;
  } cases[] = {{"1", 1}, {" 2 ", 2}, {"999", 999}, {"1000", 0}, {"0", 0}, {"-1", 0}, {"2x", 0}, {"", 0}, {"1.5", 0}};
  for (const auto& c : cases) EXPECT_EQ(CPrintSelectDlg::ParseCopies(c.text), c.copies) << c.text;
}

TEST_F(PrintSelectDlgTest, TickingADistrictTicksItsTerritoriesAndUntickingOneLeavesTheDistrict) {
  CPrintSelectDlg dialog(*view);
  dialog.ToggleTick(coast);
  EXPECT_TRUE(dialog.Ticked[coast]);
  EXPECT_TRUE(dialog.Ticked[north]);
  EXPECT_TRUE(dialog.Ticked[south]);
  EXPECT_FALSE(dialog.Ticked[east]) << "the items above are not changed";
  // State image 2 is a ticked node and 1 an unticked one; the image must change together with
  // Ticked.
  EXPECT_EQ(dialog.Tree()->GetItemState(dialog.TreeNodes[north]), 2);
  // Unticking goes down the tree but not up, so a ticked district does not promise that its
  // territories are ticked too.
  dialog.ToggleTick(north);
  EXPECT_FALSE(dialog.Ticked[north]);
  EXPECT_TRUE(dialog.Ticked[coast]);
  EXPECT_EQ(dialog.Tree()->GetItemState(dialog.TreeNodes[north]), 1);
  // The root ticks every item that has a node.
  dialog.ToggleTick(0);
  for (int item : {east, coast, north, south}) EXPECT_TRUE(dialog.Ticked[item]) << item;
}

TEST_F(PrintSelectDlgTest, TheTreeNestsTheItemsAndTheStylesNameTheLevels) {
  // The level names must be set before the dialog is built, as the style texts are made from them.
  g_LevelNames.Names[LEVEL_TERRITORY] = "Territory";
  g_LevelNames.Names[LEVEL_DISTRICT] = "District";
  g_LevelNames.Names[LEVEL_REGION] = "Region";
  CPrintSelectDlg dialog(*view);
  EXPECT_EQ(dialog.Tree()->GetItemParent(dialog.TreeNodes[north]), dialog.TreeNodes[coast]);
  EXPECT_EQ(dialog.Tree()->GetItemParent(dialog.TreeNodes[east]), dialog.TreeNodes[0]);
  EXPECT_FALSE(dialog.Tree()->IsEnabled());
  EXPECT_EQ(dialog.StyleChoice()->GetCount(), 12u);
  EXPECT_EQ(dialog.StyleChoice()->GetString(1), "Each Territory shaded by District color");
  EXPECT_EQ(dialog.StyleChoice()->GetSelection(), wxNOT_FOUND);
  dialog.OnBatch();
  EXPECT_TRUE(dialog.Tree()->IsEnabled());
  EXPECT_EQ(dialog.StyleChoice()->GetSelection(), 0);
  // With all twelve styles offered, index 4 is style 505. Setting a choice from code sends no
  // event, so ApplyMapStyle has to be called by hand.
  dialog.StyleChoice()->SetSelection(4);  // each district shaded by district colour
  dialog.ApplyMapStyle();
  EXPECT_EQ(dialog.PageLevel, LEVEL_DISTRICT);
  EXPECT_EQ(dialog.ShadingLevel, LEVEL_DISTRICT);
  EXPECT_FALSE(dialog.Tree()->IsExpanded(dialog.TreeNodes[coast])) << "page-level items collapsed";
  EXPECT_TRUE(dialog.Tree()->IsExpanded(dialog.TreeNodes[east]));
}

TEST_F(PrintSelectDlgTest, AnImageOutputTakesOneCopyAndNoLegend) {
  // Set before construction, because the dialog takes the legend tick's first value from the view.
  view->Flags |= VF_ALIGNMENT_LEGEND;
  CPrintSelectDlg dialog(*view);
  EXPECT_TRUE(dialog.LegendCheck()->GetValue());
  // A count other than 1, so that the "1" found later shows that the output change replaced it.
  dialog.CopiesEdit()->SetValue("4");
  dialog.OutputChoice()->SetSelection(3);
  dialog.OnOutputChange();
  EXPECT_EQ(dialog.CopiesEdit()->GetValue(), "1");
  EXPECT_FALSE(dialog.LegendCheck()->GetValue());
  EXPECT_FALSE(dialog.LegendCheck()->IsEnabled());
  EXPECT_FALSE(dialog.CopiesEdit()->IsEnabled());
  ASSERT_TRUE(dialog.TakeValues());
  EXPECT_EQ(dialog.Output, 3);
  EXPECT_EQ(dialog.Copies, 1);
  EXPECT_FALSE(dialog.IncludeLegend);
}

// The same dialog is used for both attempts: a refused value must not keep a corrected one from
// being taken.
TEST_F(PrintSelectDlgTest, CopiesThatAreNoWholeNumberKeepTheDialogOpenWithAMessage) {
  CPrintSelectDlg dialog(*view);
  dialog.CopiesEdit()->SetValue("two");
  EXPECT_FALSE(dialog.TakeValues());
  EXPECT_EQ(ui.Messages().size(), 1u);
  dialog.CopiesEdit()->SetValue("2");
  EXPECT_TRUE(dialog.TakeValues());
  EXPECT_EQ(dialog.Copies, 2);
}

}  // namespace
