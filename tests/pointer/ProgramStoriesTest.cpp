// What a user does with the program, done the way a user does it: the
// program starts as it always starts, the pointer, wheel and keys go through
// the display, the program's own dialogs open and are answered on the
// screen, and what the screen shows is read back.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/radiobut.h>
#include <wx/uiaction.h>
#include <wx/dialog.h>
#include <wx/timer.h>
#include <wx/treectrl.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <cstring>
#include <string>

#include "datasources/ExportOptionsDlg.h"
#include "document/Globals.h"
#include "document/LevelNames.h"
#include "document/ZonewrightDoc.h"
#include "mapview/AutoAlignDlg.h"
#include "mapview/LegendListBox.h"
#include "mapview/LegendWnd.h"
#include "mapview/QueryResultsWnd.h"
#include "mapview/ZonewrightView.h"
#include "platform/Text.h"
#include "platform/File.h"
#include "platform/gui/ImageObject.h"
#include "platform/gui/QueryListBox.h"
#include "shell/MainFrame.h"
#include "sidepanel/HierarchyPage.h"
#include "tests/support/RunningProgram.h"

namespace {

using zw::test::WaitFor;

constexpr int kToolAlignment = 32777, kDistrictShading = 32783, kAlignmentLegend = 32787;

wxColour FromColorref(COLORREF c) { return wxColour(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

class ProgramStories : public zw::test::RunningProgramTest {
 protected:
  // Picks the Alignment tool from the toolbar.
  void PickAlignmentTool() {
    input.Click(ToolButton(kToolAlignment));
    ASSERT_TRUE(WaitFor([this] { return View()->CurrentTool == kToolAlignment; }));
  }
  // Clicks a county with the Alignment tool and names the destination in
  // the dialog that opens. Returns the county's territory.
  int AlignCounty(int county, const std::string& destination) {
    AnswerDestination(destination);
    input.Click(UnitPoint(county));
    EXPECT_TRUE(WaitFor([this, county] { return Doc()->Units[county].Item >= 4; })) << destination;
    EXPECT_TRUE(input.Answered());
    MapSettled();
    return Doc()->Units[county].Item;
  }
  // A closed path around a screen point, drawn as a lasso: each leg is long
  // enough to record a vertex, and there are enough legs that the toolkit
  // may merge some moves and still leave a lasso, not a click.
  void LassoAround(wxPoint centre, int radius) {
    const int steps = 24;
    input.MoveTo(centre + wxPoint(radius, 0));
    input.Press(1);
    for (int i = 1; i <= steps; ++i) {
      const double a = 2 * M_PI * i / steps;
      input.MoveTo(centre + wxPoint(static_cast<int>(radius * std::cos(a)), static_cast<int>(radius * std::sin(a))));
    }
    input.Release(1);
  }
  // A new item above `item`, from the tree's menu, named in place.
  int AddFolderAbove(int item, const std::string& name) {
    RunTreeCommand(item, ID_ADD_FOLDER_ABOVE);
    input.Type(name);
    input.Key(WXK_RETURN);
    const int added = ItemNamed(name);
    EXPECT_GT(added, 0) << name;
    return added;
  }
  int ItemNamed(const std::string& name) const {
    for (int i = 4; i <= Doc()->ItemCount; ++i)
      if (Doc()->Items[i].Level > 0 && name == Doc()->Items[i].Name) return i;
    return 0;
  }
  wxTreeItemId ParentNode(int item) const { return TreePage()->Tree()->GetItemParent(TreePage()->NodeOf(item)); }
};

// Large western counties: each label point lies well inside its county.
constexpr const char* kNye = "32023";         // Nevada
constexpr const char* kMohave = "04015";      // Arizona
constexpr const char* kSweetwater = "56037";  // Wyoming
constexpr const char* kPhillips = "30071";    // Montana
constexpr const char* kHarney = "41025";      // Oregon
constexpr const char* kAroostook = "23003";   // Maine
constexpr const char* kPenobscot = "23019";   // Maine

TEST_F(ProgramStories, TheAlignmentToolAssignsAClickedCountyToTheTerritoryNamedInTheDestinationDialog) {
  const int nye = County(kNye);
  EXPECT_EQ(ShownAt(nye), FromColorref(Doc()->Items[3].Colour)) << "unassigned at first";
  PickAlignmentTool();
  const int territory = AlignCounty(nye, "North Team");
  EXPECT_EQ(std::string(Doc()->Items[territory].Name), "North Team");
  EXPECT_EQ(Doc()->Items[territory].Level, LEVEL_TERRITORY);
  // The map shows the county in its territory's colour, the tree the new
  // node on the Hierarchy tab.
  EXPECT_EQ(ShownAt(nye), FromColorref(Doc()->Items[territory].Colour));
  EXPECT_TRUE(TreePage()->NodeOf(territory).IsOk());
  EXPECT_TRUE(TreePage()->IsShownOnScreen()) << "the Destination dialog brings the Hierarchy tab forward";
  Screenshot("story-click-assign");
}

TEST_F(ProgramStories, ALassoAtDistrictShadingMovesTheTerritoryInsideItToTheChosenDistrict) {
  PickAlignmentTool();
  const int westOne = AlignCounty(County(kNye), "West One");
  const int westTwo = AlignCounty(County(kMohave), "West Two");
  // A district above West One.
  const int desert = AddFolderAbove(westOne, "Desert");
  ASSERT_GT(desert, 0);
  ASSERT_EQ(Doc()->Items[desert].Level, LEVEL_DISTRICT);
  ASSERT_EQ(std::string(Doc()->Items[westOne].Name), "West One");
  ASSERT_EQ(Doc()->Items[westOne].Parent, desert);
  ASSERT_NE(Doc()->Items[westTwo].Parent, desert);

  input.Click(ToolButton(kDistrictShading));
  ASSERT_TRUE(WaitFor([this] { return View()->CurrentLevel == LEVEL_DISTRICT; }));
  MapSettled();
  // Around Mohave's middle, where West Two's label point lies.
  AnswerDestination("Desert");
  LassoAround(UnitPoint(County(kMohave)), 34);
  // A release during a drawing ends the lasso once the drawing is done.
  EXPECT_TRUE(WaitFor([this] { return View()->PolyCount == 0; })) << "the lasso ended";
  ASSERT_TRUE(WaitFor([&] { return Doc()->Items[westTwo].Parent == desert; }));
  EXPECT_TRUE(input.Answered());
  EXPECT_EQ(Doc()->Items[westOne].Parent, desert);
  EXPECT_EQ(ParentNode(westTwo), TreePage()->NodeOf(desert));
  Screenshot("story-district-lasso");
}

TEST_F(ProgramStories, EveryCommandOfTheTreesContextMenuRuns) {
  PickAlignmentTool();
  const int nye = County(kNye), mohave = County(kMohave);
  const int north = AlignCounty(nye, "North Team");
  const int south = AlignCounty(mohave, "South Team");
  const UnitGeometry& box = Doc()->Geometry[nye];

  // Display only this item: the map shows North alone.
  RunTreeCommand(north, ID_DISPLAY_ONLY_ITEM);
  EXPECT_FALSE(Doc()->Items[south].Flags & ITEM_DISPLAYED);
  EXPECT_FLOAT_EQ(View()->Extent[0], box.MinX);
  EXPECT_FLOAT_EQ(View()->Extent[1], box.MaxX);
  input.Click(wxWindow::FindWindowById(ID_ALL_ON, TreePage())->GetScreenRect().GetPosition() + wxPoint(10, 10));
  ASSERT_TRUE(WaitFor([&] { return (Doc()->Items[south].Flags & ITEM_DISPLAYED) != 0; }));

  // Zoom In: the map centres on North's county.
  RunTreeCommand(north, ID_ZOOM_IN_ITEM);
  EXPECT_FLOAT_EQ(View()->CenterX, (box.MinX + box.MaxX) / 2);
  EXPECT_FLOAT_EQ(View()->CenterY, (box.MinY + box.MaxY) / 2);

  // Properties opens Hierarchy Properties (Esc leaves it); Change Color
  // shows the colour chooser.
  RunTreeCommand(north, ID_ITEM_PROPERTIES, [this] { input.WhenWindowOpens([this](const wxRect&) { input.Key(WXK_ESCAPE); }); });
  EXPECT_TRUE(input.Answered()) << "Hierarchy Properties opened";
  EXPECT_EQ(std::string(Doc()->Items[north].Name), "North Team");
  const COLORREF colour = Doc()->Items[north].Colour;
  RunTreeCommand(north, ID_CHANGE_COLOR, [this] { input.WhenWindowOpens([this](const wxRect&) { input.Key(WXK_ESCAPE); }); });
  EXPECT_TRUE(input.Answered()) << "the colour chooser opened";
  EXPECT_EQ(Doc()->Items[north].Colour, colour) << "cancelled: no change";

  // Rename in place.
  RunTreeCommand(south, ID_RENAME_ITEM);
  input.Type("Southwest");
  input.Key(WXK_RETURN);
  EXPECT_EQ(std::string(Doc()->Items[south].Name), "Southwest");

  // Add Folder Below on the root: a new territory, named in place.
  RunTreeCommand(0, ID_ADD_FOLDER_BELOW);
  input.Key(WXK_RETURN);
  const int fresh = ItemNamed("New Item");
  ASSERT_GT(fresh, 0);
  EXPECT_EQ(Doc()->Items[fresh].Level, LEVEL_TERRITORY);
  // Add Folder Above North: a district over it.
  RunTreeCommand(north, ID_ADD_FOLDER_ABOVE);
  input.Type("Basin");
  input.Key(WXK_RETURN);
  const int basin = ItemNamed("Basin");
  ASSERT_GT(basin, 0);
  EXPECT_EQ(Doc()->Items[north].Parent, basin);
  EXPECT_EQ(ParentNode(north), TreePage()->NodeOf(basin));

  // Delete: an empty territory goes at once; one with a county asks first.
  RunTreeCommand(fresh, ID_DELETE_ITEM);
  EXPECT_LT(Doc()->Items[fresh].Level, 0);
  EXPECT_FALSE(TreePage()->NodeOf(fresh).IsOk());
  RunTreeCommand(south, ID_DELETE_ITEM, [this] { input.WhenWindowOpens([this](const wxRect&) { input.Key(WXK_RETURN); }); });
  EXPECT_TRUE(input.Answered()) << "the question was asked";
  EXPECT_LT(Doc()->Items[south].Level, 0);
  EXPECT_EQ(Doc()->Units[mohave].Item, 3) << "its county is unassigned again";

  // Show unassigned units, on the root.
  const bool shown = (View()->Flags & VF_SHOW_UNASSIGNED) != 0;
  RunTreeCommand(0, ID_SHOW_UNASSIGNED);
  EXPECT_NE((View()->Flags & VF_SHOW_UNASSIGNED) != 0, shown);
  Screenshot("story-tree-commands");
}

TEST_F(ProgramStories, ChangeColorOpensTheColourPickerOverTheMapAndTheTerritoryTakesTheColourPicked) {
  PickAlignmentTool();
  const int nye = County(kNye);
  const int north = AlignCounty(nye, "North Team");
  const COLORREF before = Doc()->Items[north].Colour;
  wxRect picker;
  RunTreeCommand(north, ID_CHANGE_COLOR, [&] {
    input.WhenWindowOpens([&](const wxRect& window) {
      picker = window;
      zw::EnsureImageHandlers();
      input.Capture(window).SaveFile(zw::test::ArtifactFolder() + "story-colour-picker.png", wxBITMAP_TYPE_PNG);
      // The next colour of the palette, taken with Enter.
      input.Key(WXK_RIGHT);
      input.Key(WXK_RETURN);
    });
  });
  ASSERT_TRUE(input.Answered()) << "the colour picker opened";
  const wxRect view = ViewOnScreen();
  EXPECT_NEAR(picker.x + picker.width / 2, view.x + view.width / 2, 4) << "centred over the map";
  EXPECT_NEAR(picker.y + picker.height / 2, view.y + view.height / 2, 4) << "centred over the map";
  ASSERT_TRUE(WaitFor([&] { return Doc()->Items[north].Colour != before; })) << "the colour picked is stored";
  EXPECT_EQ(ShownAt(nye), FromColorref(Doc()->Items[north].Colour)) << "and the map shows it";
  Screenshot("story-colour-picked");
}

TEST_F(ProgramStories, ZoomInFromTheToolbarCentresTheClickedCountyAndPreviousZoomGoesBack) {
  const int nye = County(kNye);
  const float zoom = View()->Zoom, x = View()->CenterX, y = View()->CenterY;
  const wxColour nyeColour = ShownAt(nye);
  input.Click(ToolButton(TOOL_ZOOM_IN));
  ASSERT_TRUE(WaitFor([this] { return View()->CurrentTool == TOOL_ZOOM_IN; }));
  input.Click(UnitPoint(nye));
  ASSERT_TRUE(WaitFor([&] { return View()->Zoom == zoom * 2; })) << "a click doubles the zoom";
  MapSettled();
  // Nye now lies in the middle of the map, drawn as before.
  const wxRect view = ViewOnScreen();
  const wxPoint middle = view.GetPosition() + view.GetSize() / 2;
  const wxPoint at = UnitPoint(nye);
  EXPECT_NEAR(at.x, middle.x, 3);
  EXPECT_NEAR(at.y, middle.y, 3);
  EXPECT_EQ(ShownAt(nye), nyeColour);
  Screenshot("story-zoom-in");
  input.Click(ToolButton(32798));  // Previous Zoom
  ASSERT_TRUE(WaitFor([&] { return View()->Zoom == zoom; }));
  EXPECT_FLOAT_EQ(View()->CenterX, x);
  EXPECT_FLOAT_EQ(View()->CenterY, y);
}

TEST_F(ProgramStories, ThePointerRestingOnACountyShowsItsNameBesideIt) {
  const int nye = County(kNye);
  ShownAt(nye);  // the map drawn at its final size: a redraw takes a tip away
  const wxPoint at = UnitPoint(nye);
  input.MoveTo(at + wxPoint(2, 0));
  input.MoveTo(at);
  ASSERT_TRUE(WaitFor([this] { return View()->MapTipShown != 0; })) << "the tip shows after half a second";
  // The pale yellow box stands below and right of the pointer (a move the
  // view got while drawing may leave it a pixel or two back).
  const wxPoint client = View()->ScreenToClient(at);
  const RectL box = View()->PageRect;
  EXPECT_NEAR(box.left, client.x + 16, 3);
  EXPECT_NEAR(box.top, client.y + 18, 3);
  const wxPoint margin = View()->ClientToScreen(wxPoint(box.left + 2, box.top + 3));
  EXPECT_TRUE(WaitFor([&] { return input.PixelAt(margin) == wxColour(0xFF, 0xFF, 0xA0); }))
      << "the screen shows the tip";
  Screenshot("story-map-tip");
  input.MoveTo(at + wxPoint(60, 0));
  EXPECT_TRUE(WaitFor([this] { return View()->MapTipShown == 0; }));
}

TEST_F(ProgramStories, ARightClickOnACountyOpensItsMenuAndZoomInCentresIt) {
  const int nye = County(kNye);
  const float zoom = View()->Zoom;
  bool opened = false;
  input.WhenMenuOpens([&](const wxRect& shown) {
    opened = true;
    zw::EnsureImageHandlers();
    input.Capture(shown).SaveFile(zw::test::ArtifactFolder() + "story-map-menu.png", wxBITMAP_TYPE_PNG);
    // Down over the code, the name, Query, Change Color and Previous Zoom to
    // Zoom In.
    for (int i = 0; i < 6; ++i) input.Key(WXK_DOWN);
    input.Key(WXK_RETURN);
  });
  input.Click(UnitPoint(nye), 3);
  ASSERT_TRUE(WaitFor([&] { return opened; })) << "the map's menu opened";
  ASSERT_TRUE(WaitFor([&] { return View()->Zoom == zoom * 2; })) << "Zoom In doubles the zoom";
  MapSettled();
  const wxRect view = ViewOnScreen();
  const wxPoint at = UnitPoint(nye), middle = view.GetPosition() + view.GetSize() / 2;
  EXPECT_NEAR(at.x, middle.x, 4) << "at the click";
  EXPECT_NEAR(at.y, middle.y, 4);
  EXPECT_FALSE(View()->ContextMenu) << "the menu is let go of once it closed";
}

TEST_F(ProgramStories, QueryOnTheMapsMenuListsTheCountyWithItsTerritoryDistrictAndRegionAndEscClosesIt) {
  PickAlignmentTool();
  const int nye = County(kNye);
  const int territory = AlignCounty(nye, "North Team");
  // A district and a region above it.
  const int district = AddFolderAbove(territory, "Desert");
  ASSERT_GT(district, 0);
  const int region = AddFolderAbove(district, "Far West");
  ASSERT_GT(region, 0);
  ASSERT_EQ(Doc()->Items[region].Level, LEVEL_REGION);
  MapSettled();

  bool opened = false;
  input.WhenMenuOpens([&](const wxRect&) {
    opened = true;
    // Down over the code and the name to Query.
    for (int i = 0; i < 3; ++i) input.Key(WXK_DOWN);
    input.Key(WXK_RETURN);
  });
  input.Click(UnitPoint(nye), 3);
  ASSERT_TRUE(WaitFor([&] { return opened; })) << "the map's menu opened";
  CQueryResultsWnd* results = View()->QueryResults;
  ASSERT_NE(results, nullptr);
  ASSERT_TRUE(WaitFor([&] { return results->IsShownOnScreen(); })) << "Query Results opened";
  const CQueryListBox& list = *results->List;
  std::vector<std::string> lines;
  for (size_t i = 0; i < list.GetItemCount(); ++i) lines.push_back(zw::ToCp1252(list.Lines[list.LineOfItem(i)]));
  const std::string layer = zw::FieldText(Doc()->Layers[View()->AlignmentLayer].DisplayName, 16);
  EXPECT_EQ(lines, (std::vector<std::string>{layer + " Code\t" + kNye, layer + " Name\tNye",
                                             g_LevelNames.Names[LEVEL_TERRITORY] + "\tNorth Team",
                                             g_LevelNames.Names[LEVEL_DISTRICT] + "\tDesert",
                                             g_LevelNames.Names[LEVEL_REGION] + "\tFar West"}));
  EXPECT_TRUE(Doc()->Units[nye].Flags & UNIT_SELECTED) << "the county is highlighted";
  // The window stands over the map, away from the county, and shows its
  // values in blue.
  MapSettled();
  const wxRect shown = results->GetScreenRect();
  EXPECT_TRUE(ViewOnScreen().Contains(shown));
  EXPECT_FALSE(shown.Contains(UnitPoint(nye)));
  const wxImage picture = input.Capture(shown);
  int blue = 0;
  for (int y = 0; y < picture.GetHeight(); ++y)
    for (int x = 0; x < picture.GetWidth(); ++x)
      blue += picture.GetRed(x, y) < 60 && picture.GetGreen(x, y) < 60 && picture.GetBlue(x, y) > 200;
  EXPECT_GT(blue, 20) << "blue values on the screen";
  Screenshot("story-query-results");

  // Its keys reach it under the pointer. A held key leaves it open; Esc closes it.
  input.MoveTo(shown.GetPosition() + shown.GetSize() / 2);
  int presses = 0;
  auto countPresses = [&presses](wxKeyEvent& e) {
    ++presses;
    e.Skip();
  };
  results->Bind(wxEVT_CHAR_HOOK, countPresses);
  input.KeyDown(WXK_DOWN);
  wxMilliSleep(800);
  zw::test::Settle();
  input.KeyUp(WXK_DOWN);
  zw::test::Settle();
  results->Unbind(wxEVT_CHAR_HOOK, countPresses);
  EXPECT_GT(presses, 1) << "the display repeated the held key";
  EXPECT_TRUE(results->IsShown());
  input.Key(WXK_ESCAPE);
  EXPECT_TRUE(WaitFor([&] { return !results->IsShown(); })) << "Esc closes it";
  EXPECT_TRUE(WaitFor([&] { return !(Doc()->Units[nye].Flags & UNIT_SELECTED); })) << "the highlight ends";
}

TEST_F(ProgramStories, ACountyDraggedWithCtrlOntoATreeNodeJoinsThatTerritory) {
  PickAlignmentTool();
  const int team = AlignCounty(County(kNye), "North Team");
  const int sweetwater = County(kSweetwater);
  input.KeyDown(WXK_CONTROL);
  input.Drag(UnitPoint(sweetwater), TreeLabel(team), 20);
  input.KeyUp(WXK_CONTROL);
  ASSERT_TRUE(WaitFor([&] { return Doc()->Units[sweetwater].Item == team; }));
  EXPECT_EQ(ShownAt(sweetwater), FromColorref(Doc()->Items[team].Colour));
  Screenshot("story-drag-to-tree");
}

TEST_F(ProgramStories, CtrlZThreeTimesUndoesTheLastThreeActionsOneByOne) {
  PickAlignmentTool();
  const int team = AlignCounty(County(kNye), "North Team");
  // With Shift held the counties go to the current territory without a dialog.
  const int counties[3] = {County(kSweetwater), County(kPhillips), County(kHarney)};
  for (int county : counties) {
    input.KeyDown(WXK_SHIFT);
    input.Click(UnitPoint(county));
    input.KeyUp(WXK_SHIFT);
    ASSERT_TRUE(WaitFor([&] { return Doc()->Units[county].Item == team; }));
    MapSettled();
  }
  input.MoveTo(ViewOnScreen().GetPosition() + wxPoint(20, 20));
  for (int k = 2; k >= 0; --k) {
    input.Key('z', wxMOD_CONTROL);
    ASSERT_TRUE(WaitFor([&] { return Doc()->Units[counties[k]].Item == 3; })) << "undo " << 3 - k;
    MapSettled();
    for (int before = 0; before < k; ++before) EXPECT_EQ(Doc()->Units[counties[before]].Item, team);
    EXPECT_EQ(ShownAt(counties[k]), FromColorref(Doc()->Items[3].Colour));
  }
  EXPECT_EQ(Doc()->Units[County(kNye)].Item, team) << "the first action stays";
}

TEST_F(ProgramStories, AutoAlignGivesEveryUnassignedCountyTheNearestTerritoryAndUndoesWhole) {
  PickAlignmentTool();
  const int west = AlignCounty(County(kNye), "West Team");
  const int east = AlignCounty(County(kAroostook), "East Team");
  const int mohave = County(kMohave), penobscot = County(kPenobscot);
  const int layer = View()->AlignmentLayer;
  auto unassigned = [&] {
    int n = 0;
    for (int u = 1; u <= Doc()->UnitCount; ++u) n += Doc()->Units[u].Layer == layer && Doc()->Units[u].Item < 4;
    return n;
  };
  ASSERT_GT(unassigned(), 3000);

  // Alignment > Auto Align..., all unassigned map objects, OK.
  input.WhenMenuOpens([this](const wxRect&) {
    input.WhenWindowOpens([this](const wxRect&) {
      CAutoAlignDlg* dialog = nullptr;
      for (wxWindow* w : wxTopLevelWindows)
        if (auto* d = dynamic_cast<CAutoAlignDlg*>(w)) dialog = d;
      ASSERT_NE(dialog, nullptr);
      input.Click(dialog->AllButton()->GetScreenRect().GetPosition() + wxPoint(8, 8));
      input.Click(dialog->FindWindow(wxID_OK)->GetScreenRect().GetPosition() + wxPoint(8, 8));
    });
    input.Key('a');
  });
  input.MoveTo(ViewOnScreen().GetPosition() + wxPoint(60, 60));
  {
    wxUIActionSimulator keys;
    keys.Char('a', wxMOD_ALT);
  }
  ASSERT_TRUE(WaitFor([&] { return unassigned() == 0; })) << unassigned() << " counties left";
  EXPECT_EQ(Doc()->Units[mohave].Item, west);
  EXPECT_EQ(Doc()->Units[penobscot].Item, east);
  EXPECT_EQ(ShownAt(mohave), FromColorref(Doc()->Items[west].Colour));
  EXPECT_EQ(ShownAt(penobscot), FromColorref(Doc()->Items[east].Colour));
  Screenshot("story-auto-align");

  // One Ctrl+Z takes the whole run back, and only the run.
  input.MoveTo(ViewOnScreen().GetPosition() + wxPoint(20, 20));
  input.Key('z', wxMOD_CONTROL);
  ASSERT_TRUE(WaitFor([&] { return unassigned() > 3000; }));
  EXPECT_EQ(Doc()->Units[mohave].Item, 3);
  EXPECT_EQ(Doc()->Units[County(kNye)].Item, west);
  EXPECT_EQ(Doc()->Units[County(kAroostook)].Item, east);
  EXPECT_EQ(ShownAt(mohave), FromColorref(Doc()->Items[3].Colour));
}

TEST_F(ProgramStories, ThreeWheelNotchesLeaveTheMapAsAFullDrawingShowsIt) {
  const wxRect map = ViewOnScreen();
  input.MoveTo(map.GetPosition() + map.GetSize() / 2);
  input.Wheel(-3);
  ASSERT_TRUE(MapSettled());
  const wxImage scrolled = input.Capture(map);
  View()->RedrawImmediately(nullptr, true);
  ASSERT_TRUE(MapSettled());
  const wxImage full = input.Capture(map);
  // The toolkit's scroll bars float over the map's right and bottom edges and
  // fade in and out on their own: only the map's pixels are compared.
  constexpr int kScrollBars = 12;
  int differing = 0;
  for (int y = 0; y < map.height - kScrollBars; ++y)
    for (int x = 0; x < map.width - kScrollBars; ++x)
      if (scrolled.GetRed(x, y) != full.GetRed(x, y) || scrolled.GetGreen(x, y) != full.GetGreen(x, y) ||
          scrolled.GetBlue(x, y) != full.GetBlue(x, y))
        ++differing;
  if (differing) {
    zw::EnsureImageHandlers();
    scrolled.SaveFile(zw::test::ArtifactFolder() + "story-wheel-scrolled.png", wxBITMAP_TYPE_PNG);
    full.SaveFile(zw::test::ArtifactFolder() + "story-wheel-full.png", wxBITMAP_TYPE_PNG);
  }
  EXPECT_EQ(differing, 0) << "pixels the scroll left different from a full drawing";
}

TEST_F(ProgramStories, FileExportFromTheMenuWritesTheAlignmentAsCsv) {
  PickAlignmentTool();
  const int team = AlignCounty(County(kNye), "North Team");
  ASSERT_GE(team, 4);
  // A folder whose name the keyboard types without a shift key.
  const std::string folder = "/tmp/zw-export-story-" + std::to_string(::getpid()) + "/";
  std::filesystem::create_directories(folder);
  const std::string path = folder + "alignment.csv";
  // Alt+F opens File, its key E picks Export; the options as they open; in the
  // save chooser the name typed takes the csv extension of the file type.
  bool menuOpened = false, exportOpened = false, chooserOpened = false;
  wxTimer saveLater;
  saveLater.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { input.Key(WXK_RETURN); });
  // A window left open would hold the test until its time runs out.
  wxTimer watchdog;
  watchdog.Bind(wxEVT_TIMER, [](wxTimerEvent&) {
    for (wxWindow* w : wxTopLevelWindows)
      if (auto* dialog = dynamic_cast<wxDialog*>(w); dialog && dialog->IsModal()) dialog->EndModal(wxID_CANCEL);
  });
  watchdog.Start(20000);
  input.WhenMenuOpens([&](const wxRect& menu) {
    menuOpened = true;
    zw::EnsureImageHandlers();
    input.Capture(menu).SaveFile(zw::test::ArtifactFolder() + "story-file-menu.png", wxBITMAP_TYPE_PNG);
    input.Key('e');
    input.WhenWindowOpens([&](const wxRect& window) {
      exportOpened = true;
      input.Capture(window).SaveFile(zw::test::ArtifactFolder() + "story-export-options.png", wxBITMAP_TYPE_PNG);
      wxWindow* exportButton = nullptr;
      for (wxWindow* w : wxTopLevelWindows)
        if (dynamic_cast<CExportOptionsDlg*>(w)) exportButton = w->FindWindow(wxID_OK);
      ASSERT_NE(exportButton, nullptr);
      const wxRect button = exportButton->GetScreenRect();
      input.Click(button.GetPosition() + button.GetSize() / 2);
      input.WhenWindowOpens([&](const wxRect&) {
        chooserOpened = true;
        input.Type(folder + "alignment");
        // The chooser looks the typed folder up before it takes Return.
        saveLater.StartOnce(1000);
      });
    });
  });
  input.Key('f', wxMOD_ALT);
  ASSERT_TRUE(WaitFor([&] { return zw::File::Exists(path) && input.Answered(); }))
      << "menu " << menuOpened << ", options " << exportOpened << ", chooser " << chooserOpened;
  std::ifstream in(path, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text.substr(0, text.find('\n') + 1), "\"County\",\"County Name\",\"Territory\"\r\n")
      << text.substr(0, 200);
  EXPECT_NE(text.find("\"32023\",\"Nye\",\"North Team\"\r\n"), std::string::npos) << "the county just aligned";
  std::filesystem::remove_all(folder);
}

TEST_F(ProgramStories, TheLegendButtonShowsTheLegendAndADoubleClickOnASwatchZoomsTheMapToThatTerritory) {
  PickAlignmentTool();
  const int nye = County(kNye);
  const int north = AlignCounty(nye, "North Team");
  AlignCounty(County(kMohave), "South Team");
  input.Click(ToolButton(kAlignmentLegend));
  ASSERT_TRUE(WaitFor([this] { return View()->LegendWnd && View()->LegendWnd->IsShownOnScreen(); }));
  CLegendWnd& legend = *View()->LegendWnd;
  EXPECT_TRUE(View()->Flags & VF_ALIGNMENT_LEGEND);
  ASSERT_EQ(legend.List->Rows().size(), 2u);
  ASSERT_EQ(legend.List->Rows()[0], north) << "by name: North Team, South Team";
  MapSettled();
  Screenshot("story-legend");

  const float zoom = View()->Zoom, cx = View()->CenterX, cy = View()->CenterY;
  const wxImage before = View()->FrontBuffer.ConvertToImage();
  const wxRect row = legend.List->GetItemRect(0);
  input.DoubleClick(legend.List->ClientToScreen(wxPoint(row.x + 12, row.y + row.height / 2)));
  ASSERT_TRUE(WaitFor([&] { return View()->Zoom != zoom || View()->CenterX != cx || View()->CenterY != cy; }))
      << "the map moved to North Team";
  ASSERT_TRUE(MapSettled());
  const UnitGeometry& box = Doc()->Geometry[nye];
  EXPECT_FLOAT_EQ(View()->CenterX, (box.MinX + box.MaxX) / 2);
  EXPECT_FLOAT_EQ(View()->CenterY, (box.MinY + box.MaxY) / 2);
  const wxImage after = View()->FrontBuffer.ConvertToImage();
  ASSERT_EQ(after.GetSize(), before.GetSize());
  EXPECT_NE(std::memcmp(after.GetData(), before.GetData(), size_t(after.GetWidth()) * after.GetHeight() * 3), 0)
      << "the window shows the zoomed map";
  EXPECT_EQ(ShownAt(nye), FromColorref(Doc()->Items[north].Colour));
  EXPECT_TRUE(legend.IsShown()) << "the legend stays, refilled after the drawing";
  Screenshot("story-legend-zoomed");
}

TEST_F(ProgramStories, ADoubleClickOnATreeNodeZoomsToItsTerritoryAndItsCheckBoxHidesItOnTheMap) {
  PickAlignmentTool();
  const int nye = County(kNye);
  const int north = AlignCounty(nye, "North Team");
  const float zoom = View()->Zoom;
  const wxImage before = input.Capture(ViewOnScreen());
  input.DoubleClick(TreeLabel(north));
  ASSERT_TRUE(WaitFor([&] { return View()->Zoom > zoom; })) << "the map zooms to the territory";
  ASSERT_TRUE(MapSettled());
  const wxImage zoomed = input.Capture(ViewOnScreen());
  int differing = 0;
  for (int y = 0; y < zoomed.GetHeight(); y += 8)
    for (int x = 0; x < zoomed.GetWidth(); x += 8)
      differing += zoomed.GetRed(x, y) != before.GetRed(x, y) || zoomed.GetGreen(x, y) != before.GetGreen(x, y);
  EXPECT_GT(differing, 100) << "the screen shows the zoomed map";
  EXPECT_EQ(ShownAt(nye), FromColorref(Doc()->Items[north].Colour));

  // The node's check box hides the territory: its county shows as the map's
  // hidden units do.
  wxTreeCtrl* tree = TreePage()->Tree();
  const wxPoint label = tree->ScreenToClient(TreeLabel(north));
  wxPoint box = label;
  int flags = 0;
  for (box.x = 0; box.x < label.x; ++box.x)
    if (tree->HitTest(box, flags).IsOk() && (flags & wxTREE_HITTEST_ONITEMSTATEICON)) break;
  ASSERT_LT(box.x, label.x) << "North's check box";
  input.Click(tree->ClientToScreen(box + wxPoint(4, 0)));
  ASSERT_TRUE(WaitFor([&] { return (Doc()->Items[north].Flags & ITEM_DISPLAYED) == 0; })) << "hidden";
  ASSERT_TRUE(MapSettled());
  EXPECT_NE(ShownAt(nye), FromColorref(Doc()->Items[north].Colour));
  Screenshot("story-tree-hide");
}

}  // namespace
