// An alignment built from a county table in the running program: the tree
// shows the new hierarchy, the territory that no row gave a district gets a
// new district, named in place by the user, and the map shaded by region
// shows the three regions.
#include <gtest/gtest.h>
#include <wx/textctrl.h>

#include <cstring>
#include <fstream>
#include <set>
#include <string>

#include "datasources/DataLink.h"
#include "document/ZonewrightDoc.h"
#include "mapview/ZonewrightView.h"
#include "sidepanel/HierarchyPage.h"
#include "tests/support/OdbcTestDrivers.h"
#include "tests/support/RunningProgram.h"

namespace {

using zw::test::WaitFor;

constexpr int kCountiesLayerCode = 600102;
constexpr int kRegionShading = 32784;

wxColour FromColorref(COLORREF c) { return wxColour(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// States by their numbers: the West and the middle of the country; the rest
// is the East.
const std::set<std::string> kWest = {"02", "04", "06", "08", "15", "16", "30", "32", "35", "41", "49", "53", "56"};
const std::set<std::string> kCentral = {"05", "17", "18", "19", "20", "21", "22", "26", "27",
                                        "29", "31", "38", "39", "40", "46", "47", "48", "55"};

class ImportStory : public zw::test::RunningProgramTest {
 protected:
  std::string RegionOfState(const std::string& state) const {
    return kWest.count(state) ? "West" : kCentral.count(state) ? "Central" : "East";
  }
  // Every county of the map: a territory per state, two districts per
  // region, the regions East, Central and West in that order. Nye County
  // comes first with neither district nor region.
  std::string WriteCountyTable(int countySlot) {
    const std::string path = work_.File("counties.csv");
    std::ofstream out(path, std::ios::binary);
    out << "FIPS,TERRITORY,DISTRICT,REGION\r\n32023,Frontier,,\r\n";
    for (const char* region : {"East", "Central", "West"}) {
      for (int u = 1; u <= Doc()->UnitCount; ++u) {
        const MapUnit& unit = Doc()->Units[u];
        const std::string code(unit.Code, strnlen(unit.Code, sizeof unit.Code));
        if (unit.Layer != countySlot || code == "32023" || RegionOfState(code.substr(0, 2)) != region) continue;
        const int state = std::stoi(code.substr(0, 2));
        out << code << ",State " << code.substr(0, 2) << "," << region << (state % 2 ? " North" : " South") << ","
            << region << "\r\n";
      }
    }
    return path;
  }
  int ItemNamed(const std::string& name, int level) const {
    for (int i = kFirstUserItem; i <= Doc()->ItemCount; ++i)
      if (Doc()->Items[i].Level == level && name == Doc()->Items[i].Name) return i;
    return 0;
  }
  zw::test::TempDir work_;
  int RegionOf(int unit) const {
    int item = Doc()->Units[unit].Item;
    for (int steps = 0; item > 0 && Doc()->Items[item].Level < LEVEL_REGION && steps < 4; ++steps)
      item = Doc()->Items[item].Parent;
    return item;
  }
};

TEST_F(ImportStory, ACountyTableOfThreeRegionsBecomesTheAlignment) {
  if (!Started()) return;
#ifdef ZW_ODBC_DRIVER_PATH
  zw::test::UseTestOdbcDrivers("", ZW_ODBC_DRIVER_PATH);
#else
  GTEST_SKIP() << "the program's ODBC driver is not built";
#endif
  CZonewrightView& view = *View();
  int countySlot = 0;
  for (int s = 1; s < kLayerSlots; ++s)
    if (view.LayerCode[s] == kCountiesLayerCode) countySlot = s;
  ASSERT_GT(countySlot, 0);

  // The user's pointer rests beside the window while the import runs. (A
  // pointer left on the tree since the program started ends the name box
  // at its first move: no window manager here tells the toolkit where the
  // pointer entered.)
  input.MoveTo(ViewOnScreen().GetBottomRight() + wxPoint(0, 60));
  // As the start-up wizard will: open the table, import it, close it.
  CDataLink link;
  link.SourceType = SOURCE_TEXT;
  link.Path = WriteCountyTable(countySlot);
  link.FileName = "counties.csv";
  link.FileTitle = "counties";
  ASSERT_TRUE(link.Open());
  link.ImportAlignment(0, countySlot, 1, 2, 3);
  link.Close();

  const int west = ItemNamed("West", LEVEL_REGION), central = ItemNamed("Central", LEVEL_REGION),
            east = ItemNamed("East", LEVEL_REGION);
  ASSERT_GT(west, 0);
  ASSERT_GT(central, 0);
  ASSERT_GT(east, 0);
  EXPECT_EQ(RegionOf(County("04015")), west);      // Mohave
  EXPECT_EQ(RegionOf(County("48043")), central);   // Brewster
  EXPECT_EQ(RegionOf(County("23003")), east);      // Aroostook
  EXPECT_EQ(view.UndoLimit, 0) << "nothing of the import can be undone";

  // Frontier came before any district: it has a new district above it in
  // the last row's region, and the tree edits that district's name.
  const int frontier = ItemNamed("Frontier", LEVEL_TERRITORY);
  ASSERT_GT(frontier, 0);
  const int district = Doc()->Items[frontier].Parent;
  ASSERT_GE(district, kFirstUserItem);
  EXPECT_EQ(std::string(Doc()->Items[district].Name), "New Item");
  EXPECT_EQ(Doc()->Items[district].Parent, west);
  CDragTreeCtrl& tree = *TreePage()->Tree();
  EXPECT_EQ(tree.GetItemParent(TreePage()->NodeOf(frontier)), TreePage()->NodeOf(district));
  ASSERT_TRUE(WaitFor([&tree] { return tree.GetEditControl() && tree.GetEditControl()->IsShownOnScreen(); }))
      << "the new district's name is open for editing";
  EXPECT_EQ(tree.GetEditControl()->GetValue(), "New Item");
  // The keys go to the window under the pointer: the user points at the
  // box and types the name over the selected text.
  const wxRect box = tree.GetEditControl()->GetScreenRect();
  input.MoveTo(wxPoint(box.x + box.width / 2, box.y + box.height / 2));
  input.Type("Great Basin");
  input.Key(WXK_RETURN);
  ASSERT_TRUE(WaitFor([&] { return std::string(Doc()->Items[district].Name) == "Great Basin"; }))
      << (tree.GetEditControl() ? "the box is open" : "the box is closed") << ", the name is "
      << Doc()->Items[district].Name;

  // Shaded by region, the map shows the three regions' colours.
  input.Click(ToolButton(kRegionShading));
  ASSERT_TRUE(WaitFor([&view] { return view.CurrentLevel == LEVEL_REGION; }));
  MapSettled();
  EXPECT_EQ(ShownAt(County("04015")), FromColorref(Doc()->Items[west].Colour));
  EXPECT_EQ(ShownAt(County("48043")), FromColorref(Doc()->Items[central].Colour));
  EXPECT_EQ(ShownAt(County("23003")), FromColorref(Doc()->Items[east].Colour));
  Screenshot("story-import-three-regions");
}

}  // namespace
