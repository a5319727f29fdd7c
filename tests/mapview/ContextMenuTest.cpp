// The map's popup menu, read as it is built, and its commands, on the tree
// and map of one window wired as the program wires them.
#include <gtest/gtest.h>
#include <wx/menu.h>

#include "document/LevelNames.h"
#include "document/ZonewrightDoc.h"
#include "mapview/ZonewrightView.h"
#include "platform/Text.h"
#include "resources/CommandIds.h"
#include "sidepanel/HierarchyPage.h"
#include "tests/support/TreeAndMapFixture.h"

namespace {

// Drives the map's popup menu without a real click: a simulated mouse move sets the position, the
// view builds the menu from it, and the tests read its labels, ticks and enabled states. Commands
// are then sent to the view as menu events and judged by the document and view state they leave.
// Such an event carries an id but no position, so a test asks for a menu at a point before it runs
// a command.
class ContextMenu : public zw::test::TreeAndMapTest {
 protected:
  // The menu a right click at a map point would show.
  std::unique_ptr<wxMenu> MenuAt(float x, float y) {
    // MakeContextMenu takes no position, so the move has to come first.
    view->OnMouseMove(MapPixel(x, y), 0);
    return view->MakeContextMenu();
  }
  // Separators become "-", so one list comparison checks both the grouping and the order;
  // GetItemLabelText drops mnemonics and accelerators.
  static std::vector<std::string> Texts(const wxMenu& menu) {
    std::vector<std::string> texts;
    for (const wxMenuItem* item : menu.GetMenuItems())
      texts.push_back(item->IsSeparator() ? "-" : zw::ToCp1252(item->GetItemLabelText()));
    return texts;
  }
  static bool Checked(const wxMenu& menu, int id) { return menu.IsChecked(zw::WxId(id)); }
  void Run(int id) {
    wxCommandEvent e(wxEVT_MENU, zw::WxId(id));
    e.SetEventObject(view.get());
    // Handlers run before this returns, so results can be checked on the next line.
    view->ProcessWindowEvent(e);
  }
};

TEST_F(ContextMenu, AnAssignedCountyOffersItsTextsAndItsTerritorysCommands) {
  // Starting from South leaves the destination entry unticked for North and gives command 11060 a
  // change to show.
  doc->CurrentItem[LEVEL_TERRITORY] = south;
  auto menu = MenuAt(3.5f, 0.5f);  // C4, in North
  ASSERT_TRUE(menu);
  const std::string display = "Display " + g_LevelNames.Names[LEVEL_TERRITORY];
  EXPECT_EQ(Texts(*menu), (std::vector<std::string>{zw::FieldText(view->CurUnitRec.Code, 12),
                                                     zw::FieldText(view->CurUnitRec.Name, 20), "-", "Query",
                                                     "Change Color", "Previous Zoom", "Zoom In", "Zoom Out",
                                                     "Add Folder Above", display, "Set User Password",
                                                     "Alignment Destination"}));
  EXPECT_TRUE(menu->IsEnabled(zw::WxId(11037))) << "Query lists in the Query Results window";
  EXPECT_FALSE(menu->IsEnabled(zw::WxId(11059))) << "the map sets no password";
  EXPECT_TRUE(Checked(*menu, 11053)) << "North is displayed";
  EXPECT_FALSE(Checked(*menu, 11060)) << "South is the destination";
  EXPECT_EQ(view->ContextItem, north);
  // Alignment Destination makes North the destination; the next menu ticks it.
  Run(11060);
  EXPECT_EQ(doc->CurrentItem[LEVEL_TERRITORY], north);
  EXPECT_TRUE(Checked(*MenuAt(3.5f, 0.5f), 11060));
}

TEST_F(ContextMenu, EmptyMapShowsNoMenuAndAHiddenCountyOnlyItsDisplayEntry) {
  EXPECT_FALSE(MenuAt(-0.4f, 1.9f)) << "beyond every county";
  page->ToggleItemDisplay(north);
  ASSERT_FALSE(doc->Items[north].Flags & ITEM_DISPLAYED);
  view->RedrawImmediately(nullptr, true);
  auto menu = MenuAt(3.5f, 0.5f);
  ASSERT_TRUE(menu);
  EXPECT_EQ(Texts(*menu), (std::vector<std::string>{"Display " + g_LevelNames.Names[LEVEL_TERRITORY]}));
  EXPECT_FALSE(Checked(*menu, 11053));
  // The same command toggles, so running it on the unticked entry displays North again.
  Run(11053);
  EXPECT_TRUE(doc->Items[north].Flags & ITEM_DISPLAYED) << "displayed again";
}

TEST_F(ContextMenu, AtRegionShadingTheRegionIsTheItemAndNothingStandsAboveIt) {
  view->CurrentLevel = LEVEL_REGION;
  auto menu = MenuAt(3.5f, 0.5f);
  ASSERT_TRUE(menu);
  // The point that gives North under territory shading gives its region here.
  EXPECT_EQ(view->ContextItem, east);
  const std::vector<std::string> texts = Texts(*menu);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "Add Folder Above"), 0);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "Add Folder Below"), 1);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "Display " + g_LevelNames.Names[LEVEL_REGION]), 1);
}

TEST_F(ContextMenu, ChangeColorRecoloursTheTerritoryAndZoomCentresTheClick) {
  // One colour is queued: the first Change Color takes it, and the second finds none, which counts
  // as cancelling.
  ui.QueueColour(0x0000C0);
  auto menu = MenuAt(3.5f, 0.5f);
  ASSERT_TRUE(menu);
  // Cleared after the menu is built, so a set flag can only come from the command.
  doc->SetModifiedFlag(false);
  Run(11019);
  EXPECT_EQ(doc->Items[north].Colour, 0x0000C0u);
  EXPECT_TRUE(doc->IsModified());
  // Cancelled: nothing changes.
  Run(11019);
  EXPECT_EQ(doc->Items[north].Colour, 0x0000C0u);
  const float zoom = view->Zoom;
  Run(11033);
  EXPECT_FLOAT_EQ(view->Zoom, zoom * 2);
  // The click went through pixel coordinates, hence a tolerance instead of equality.
  EXPECT_NEAR(view->CenterX, 3.5f, 0.05f);
  EXPECT_NEAR(view->CenterY, 0.5f, 0.05f);
  Run(32798);  // Previous Zoom
  EXPECT_FLOAT_EQ(view->Zoom, zoom);
}

TEST_F(ContextMenu, AddFolderAboveTheClickedTerritoryRunsTheTreesCommand) {
  auto menu = MenuAt(5.5f, 0.5f);  // C6, in West
  ASSERT_TRUE(menu);
  const int before = doc->ItemCount;
  Run(11064);
  ASSERT_EQ(doc->ItemCount, before + 1) << "a district above West";
  // Items count from 1 and the new one goes last: with n items before, the district is item n + 1,
  // and West keeps its index.
  EXPECT_EQ(doc->Items[west].Parent, doc->ItemCount);
  EXPECT_EQ(doc->Items[doc->ItemCount].Level, LEVEL_DISTRICT);
}

}  // namespace
