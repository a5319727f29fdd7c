// The update rules of the menu commands that depend on the document and the
// Hierarchy tab's selection, asked the way a menu asks them, on the small
// document shown beside its tree: the root, the reserved unassigned items,
// user items at every level, and a user confined to one district.
#include <gtest/gtest.h>
#include <wx/app.h>

#include <string>

#include "document/Globals.h"
#include "document/ProgramContext.h"
#include "document/ZonewrightDoc.h"
#include "mapview/ZonewrightView.h"
#include "resources/CommandIds.h"
#include "sidepanel/HierarchyPage.h"
#include "tests/support/TreeAndMapFixture.h"

namespace {

enum : int {
  kAddFolderAbove = 11052,
  kAddFolderBelow = 11051,
  kDeleteItem = 11023,
  kFileSave = 57603,
  kTerritoryShading = 32782,
  kDistrictShading = 32783,
  kRegionShading = 32784,
  kShowUnassigned = 32891,
  kPrint = 57607,
};

struct UpdateState {
  bool enabled;
  bool checked;
  std::string text;
};

class MenuRules : public zw::test::TreeAndMapTest {
 protected:
  void SetUp() override {
    TreeAndMapTest::SetUp();
    g_pDoc = doc.get();
  }
  void TearDown() override {
    g_pDoc = nullptr;
    Program().DocPath.clear();
    TreeAndMapTest::TearDown();
  }
  // What the view answers for a command, as a menu asks before it opens.
  UpdateState Ask(int command) {
    wxUpdateUIEvent event(zw::WxId(command));
    event.SetEventObject(view.get());
    // As the main frame offers it: to the view itself, not to the handlers
    // pushed on it.
    const bool answered = static_cast<wxEvtHandler*>(view.get())->ProcessEventLocally(event);
    return {answered && (!event.GetSetEnabled() || event.GetEnabled()), event.GetSetChecked() && event.GetChecked(),
            event.GetSetText() ? std::string(event.GetText().utf8_str()) : std::string()};
  }
  bool Enabled(int command) { return Ask(command).enabled; }
  void Select(int item) { page->CurItem = item; }
};

TEST_F(MenuRules, HierarchyCommandsFollowTheSelectedItem) {
  struct Case {
    const char* what;
    int item;
    bool confined;
    bool above, below, remove;
  };
  const Case cases[] = {
      {"root", 0, false, false, true, false},
      {"unassigned region", 1, false, false, true, false},
      {"unassigned district", 2, false, true, true, false},
      // Item 3 is reserved too: it may get a folder above but never goes.
      {"unassigned territory", 3, false, true, false, false},
      {"region", east, false, false, true, true},
      {"district", coast, false, true, true, true},
      {"territory", north, false, true, false, true},
      // Confined to Coast, the user's top level is the district's: nothing
      // may be put above a territory.
      {"territory, confined user", north, true, false, false, true},
      {"district, confined user", coast, true, false, true, true},
  };
  for (const Case& c : cases) {
    doc->CurrentUser = c.confined ? 1 : 0;
    doc->TopLevel = c.confined ? LEVEL_DISTRICT : 6;
    doc->Items[coast].PasswordSlot = c.confined ? 1 : 0;
    Select(c.item);
    EXPECT_EQ(Enabled(kAddFolderAbove), c.above) << c.what;
    EXPECT_EQ(Enabled(kAddFolderBelow), c.below) << c.what;
    EXPECT_EQ(Enabled(kDeleteItem), c.remove) << c.what;
  }
}

TEST_F(MenuRules, ShadingEntriesNameTheirLevelAndNeedAnItemOfIt) {
  view->CurrentLevel = LEVEL_TERRITORY;
  UpdateState territory = Ask(kTerritoryShading), district = Ask(kDistrictShading), region = Ask(kRegionShading);
  EXPECT_TRUE(territory.enabled && territory.checked);
  EXPECT_TRUE(district.enabled && !district.checked);
  EXPECT_TRUE(region.enabled && !region.checked);
  EXPECT_EQ(territory.text, "Territory Shading");
  EXPECT_EQ(region.text, "Region Shading");

  // A user confined to a district sees no region: its shading goes.
  doc->CurrentUser = 1;
  doc->Items[coast].PasswordSlot = 1;
  EXPECT_TRUE(Enabled(kDistrictShading));
  region = Ask(kRegionShading);
  EXPECT_FALSE(region.enabled);
  EXPECT_FALSE(region.checked);
  doc->CurrentUser = 0;

  // Without any district or region only the territory shading stays.
  for (int item : {east, coast, hills}) doc->Items[item].Level = -1;
  EXPECT_TRUE(Enabled(kTerritoryShading));
  EXPECT_FALSE(Enabled(kDistrictShading));
  EXPECT_FALSE(Enabled(kRegionShading));
}

TEST_F(MenuRules, SaveNeedsAPathAndShowUnassignedTicksWithItsTerritory) {
  Program().DocPath.clear();
  EXPECT_FALSE(Enabled(kFileSave)) << "an untitled document is saved with Save As";
  Program().DocPath = "/tmp/somewhere.atr";
  EXPECT_TRUE(Enabled(kFileSave));

  doc->Items[3].Flags |= ITEM_DISPLAYED;
  EXPECT_TRUE(Ask(kShowUnassigned).checked);
  doc->Items[3].Flags &= ~ITEM_DISPLAYED;
  EXPECT_FALSE(Ask(kShowUnassigned).checked);

  // A command whose handler is not there is not the view's to answer.
  EXPECT_FALSE(Enabled(kPrint));
}

TEST_F(MenuRules, ACommandItsRuleDisablesDoesNotRunFromAKey) {
  // As an accelerator sends it: no update first. The tool buttons wait for
  // a map, and their handlers ask nothing themselves.
  const int units = doc->UnitCount;
  doc->UnitCount = 0;
  wxCommandEvent pan(wxEVT_MENU, zw::WxId(TOOL_PAN));
  static_cast<wxEvtHandler*>(view.get())->ProcessEventLocally(pan);
  EXPECT_EQ(view->CurrentTool, static_cast<uint32_t>(TOOL_ALIGNMENT));
  doc->UnitCount = units;
  static_cast<wxEvtHandler*>(view.get())->ProcessEventLocally(pan);
  EXPECT_EQ(view->CurrentTool, static_cast<uint32_t>(TOOL_PAN));
}

}  // namespace
