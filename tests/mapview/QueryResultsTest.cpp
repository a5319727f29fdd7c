// The Query Results window as the map's menu fills it, over the three-level
// hierarchy of the tree-and-map fixture: Region East, districts Coast and
// Hills, territories North (C4), South (C5) and West (C6).
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/menu.h>
#include <wx/stopwatch.h>

#include <fstream>

#include "document/LevelNames.h"
#include "document/ZonewrightDoc.h"
#include "mapview/QueryResultsWnd.h"
#include "mapview/ViewLifecycle.h"
#include "mapview/ZonewrightView.h"
#include "platform/Text.h"
#include "platform/gui/QueryListBox.h"
#include "resources/CommandIds.h"
#include "tests/support/CartographyFixture.h"
#include "tests/support/ScreenInput.h"
#include "tests/support/TreeAndMapFixture.h"

namespace {

using zw::test::WaitFor;

// The menu check and the sent event both pass this number through zw::WxId, so they name the same
// command to wx.
constexpr int kCmdMapQuery = 11037;

// Drives a query without a real mouse: the helpers send the events straight to the view or the
// results window, and the tests then read that window's fields and the units' flags.
class QueryResults : public zw::test::TreeAndMapTest {
 protected:
  CQueryResultsWnd& Window() { return *view->QueryResults; }
  // A right click at a map point and the menu's Query, as the program runs them.
  void QueryAt(float x, float y) {
    // The menu command carries no position, so the map point has to reach the view through this
    // mouse move before the query runs.
    view->OnMouseMove(MapPixel(x, y), 0);
    auto menu = view->MakeContextMenu();
    // A failed ASSERT returns from this helper only; the test that called it goes on to its own
    // checks.
    ASSERT_TRUE(menu);
    ASSERT_TRUE(menu->IsEnabled(zw::WxId(kCmdMapQuery)));
    RunQuery();
  }
  void RunQuery() {
    wxCommandEvent e(wxEVT_MENU, zw::WxId(kCmdMapQuery));
    e.SetEventObject(view.get());
    view->ProcessWindowEvent(e);
    zw::test::Settle();
  }
  // Sent straight to the window, so the result does not depend on which window has the keyboard
  // focus.
  void PressKey(int key) {
    wxKeyEvent e(wxEVT_CHAR_HOOK);
    e.m_keyCode = key;
    e.SetEventObject(&Window());
    Window().ProcessWindowEvent(e);
  }
  std::vector<std::string> Lines() {
    const CQueryListBox& list = *Window().List;
    std::vector<std::string> lines;
    // Goes through LineOfItem, so the lines come in the list's item order, and turns them into
    // Windows-1252 bytes, so an accented letter compares as one char such as \xC9.
    for (size_t i = 0; i < list.GetItemCount(); ++i) lines.push_back(zw::ToCp1252(list.Lines[list.LineOfItem(i)]));
    return lines;
  }
  static std::string Level(int level) { return g_LevelNames.Names[level]; }
  bool Highlighted(int unit) const { return (doc->Units[unit].Flags & UNIT_SELECTED) != 0; }
  // How many pixels of a county's inside the map shows in its territory's colour.
  int PlainPixels(int unit) {
    view->RestartQueryTimer(false);  // no map tip over the county
    SettleWindow();
    const wxImage image = view->FrontBuffer.ConvertToImage();
    const UnitGeometry& g = doc->Geometry[unit];
    // Map y grows upwards and pixel y downwards, so MinX with MaxY is the top left corner and MaxX
    // with MinY the bottom right.
    const wxPoint a = MapPixel(g.MinX, g.MaxY), b = MapPixel(g.MaxX, g.MinY);
    const COLORREF c = doc->Items[doc->Units[unit].Item].Colour;
    int plain = 0;
    // Three pixels are left out along the sides to keep the outline out of the count: a box from x
    // = 100 to 140 is counted from 103 to 136.
    for (int y = a.y + 3; y < b.y - 3; ++y)
      for (int x = a.x + 3; x < b.x - 3; ++x)
        plain += image.GetRed(x, y) == (c & 0xFF) && image.GetGreen(x, y) == ((c >> 8) & 0xFF) &&
                 image.GetBlue(x, y) == ((c >> 16) & 0xFF);
    return plain;
  }
  // In screen coordinates, to compare with the results window's GetScreenRect.
  wxRect ViewOnScreen() const { return wxRect(view->ClientToScreen(wxPoint(0, 0)), view->GetClientSize()); }
};

TEST_F(QueryResults, ACountyListsItsCodeAndNameThenItsTerritoryDistrictAndRegionInBlue) {
  ASSERT_NE(view->QueryResults, nullptr) << "made with the view's window";
  EXPECT_FALSE(Window().IsShown()) << "hidden until the first query";
  QueryAt(3.5f, 0.5f);  // C4, in North
  EXPECT_TRUE(Window().IsShown());
  EXPECT_EQ(Window().Shown, 1);
  EXPECT_EQ(std::string(Window().GetTitle().utf8_str()), "Query Results");
  EXPECT_FALSE(Window().SourceDataButton->IsShown());
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Counties Code\tC4", "Counties Name\tCounty 4",
                                               Level(LEVEL_TERRITORY) + "\tNorth", Level(LEVEL_DISTRICT) + "\tCoast",
                                               Level(LEVEL_REGION) + "\tEast"}));
  // A COLORREF keeps red in its low byte and blue in its third, so 0xFF0000 is blue.
  for (size_t i = 0; i < Lines().size(); ++i) EXPECT_EQ(Window().List->LineColors[i], 0xFF0000u) << i;
  // The widest label sets the label column.
  const int widest = std::max(Window().MeasureLabelColumn({{"Counties Code", ""}}),
                              Window().MeasureLabelColumn({{"Counties Name", ""}}));
  EXPECT_EQ(Window().List->LabelWidth, widest);
  // The district's label is in the same list but narrower, so it must not be the one that sets the
  // column.
  EXPECT_GT(widest, Window().MeasureLabelColumn({{Level(LEVEL_DISTRICT), ""}}));
}

TEST_F(QueryResults, AUserConfinedToADistrictSeesNoRegionLine) {
  // The user's number matches the password slot given to Coast below, which makes Coast the top of
  // what this user sees: the list ends at the district and East is left out.
  doc->CurrentUser = 1;
  doc->Items[coast].PasswordSlot = 1;
  QueryAt(3.5f, 0.5f);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Counties Code\tC4", "Counties Name\tCounty 4",
                                               Level(LEVEL_TERRITORY) + "\tNorth", Level(LEVEL_DISTRICT) + "\tCoast"}));
}

TEST_F(QueryResults, PointsOfALayerDrawnAboveFollowTheCountyAndAnUnreadableRecordGivesNoLines) {
  const int town = Unit("T3", 1002);  // at (1.5, 0.5), inside C2
  ASSERT_GT(town, 0);
  QueryAt(1.5f, 0.5f);
  std::vector<std::string> lines = Lines();
  // Three lines must exist before begin() + 3 is formed below.
  ASSERT_GE(lines.size(), 3u);
  // A point layer gives its unit's name, no code.
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 3),
            (std::vector<std::string>{"Counties Code\tC2", "Counties Name\tCounty 2", "Towns Name\tTown 3"}));
  // The town's record now lies past the end of its file.
  doc->Units[town].FileOffset = 0x7FFFFFF0;
  QueryAt(1.5f, 0.5f);
  lines = Lines();
  // rfind with position 0 matches only at the start of a line, so this counts the lines whose
  // label begins with the layer's name.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("Towns", 0) == 0; }), 0);
  EXPECT_EQ(lines.front(), "Counties Code\tC2") << "the county still answers";
}

TEST_F(QueryResults, ACodeAndANameFillingTheirWholeFieldsAreReadByLengthFromWindows1252) {
  const int c4 = Unit("C4");
  // The layer file's record of C4: 12 bytes of code, 20 of name, no NUL.
  {
    // Opening for both reading and writing keeps the file's contents; writing alone would empty
    // it.
    std::fstream file(zw::test::FixtureLayerPath(ProgramDir(), "Counties"), std::ios::in | std::ios::out | std::ios::binary);
    ASSERT_TRUE(file);
    file.seekp(doc->Units[c4].FileOffset);
    file.write("C4-\xC9TAT-0001", 12);
    // The literal is split after \xE9 because the letters b, e and c are hex digits and would be
    // taken into the escape. The two pieces still make 20 bytes.
    file.write("Comt\xE9 de Qu\xE9" "bec-Nord", 20);
  }
  // The stream went out of scope above, so its bytes have left the buffer before the query reads
  // the record.
  QueryAt(3.5f, 0.5f);
  const std::vector<std::string> lines = Lines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Counties Code\tC4-\xC9TAT-0001");
  EXPECT_EQ(lines[1], "Counties Name\tComt\xE9 de Qu\xE9" "bec-Nord");
  EXPECT_NE(Window().List->Lines[1].Find(wxString::FromUTF8("Comté de Québec-Nord")), wxNOT_FOUND);
}

TEST_F(QueryResults, TheHighlightMovesToTheNextCountyAndEndsAQuarterSecondAfterClosing) {
  const int c4 = Unit("C4"), c5 = Unit("C5");
  // Counted before any query, as the measure for both the highlighted and the restored county.
  const int plain = PlainPixels(c5);
  QueryAt(3.5f, 0.5f);
  EXPECT_TRUE(Highlighted(c4));
  QueryAt(4.5f, 0.5f);
  EXPECT_FALSE(Highlighted(c4));
  EXPECT_TRUE(Highlighted(c5));
  EXPECT_EQ(Window().CurrentUnit, c5);
  EXPECT_LT(PlainPixels(c5), plain) << "the map shows the highlight";

  PressKey(WXK_ESCAPE);
  // Started once the key has been handled, so it can read slightly less than the timer's 250 ms;
  // the check below therefore asks for 240.
  const wxStopWatch watch;
  EXPECT_FALSE(Window().IsShown());
  EXPECT_EQ(Window().Shown, 0);
  EXPECT_TRUE(Highlighted(c5)) << "until the timer";
  EXPECT_TRUE(view->IsTimerRunning(IDT_QUERY_HIGHLIGHT));
  ASSERT_TRUE(WaitFor([&] { return !Highlighted(c5); }, 3000));
  EXPECT_GE(watch.Time(), 240);
  // The timer clears the unit together with its highlight; closing the window alone does neither.
  EXPECT_EQ(Window().CurrentUnit, 0);
  EXPECT_EQ(PlainPixels(c5), plain) << "drawn plain again";
}

TEST_F(QueryResults, AQueryRightAfterClosingKeepsItsHighlight) {
  const int c4 = Unit("C4"), c5 = Unit("C5");
  QueryAt(3.5f, 0.5f);
  PressKey(WXK_ESCAPE);
  QueryAt(4.5f, 0.5f);  // before the quarter second is up
  EXPECT_FALSE(Highlighted(c4));
  EXPECT_FALSE(view->IsTimerRunning(IDT_QUERY_HIGHLIGHT));
  // Longer than the quarter second, so a timer left over from the closing would be due by now and
  // would take C5's highlight away in Settle.
  wxMilliSleep(400);
  zw::test::Settle();
  EXPECT_TRUE(Highlighted(c5)) << "the window shows C5 and C5 stays highlighted";
}

TEST_F(QueryResults, APointObjectTakesTheHighlightAwayFromTheUnitBefore) {
  const int c4 = Unit("C4"), c5 = Unit("C5");
  QueryAt(4.5f, 0.5f);
  ASSERT_TRUE(Highlighted(c5));
  // One account over C4.
  Account accounts[2] = {};
  // Accounts count from 1: entry 0 stays unused, AccountCount is 1, and the query reports
  // kAccountBase + 1.
  accounts[1].Flags = 1;
  const float position[4] = {3.5f, 0.5f, 0.2f, 0.2f};
  std::copy(std::begin(position), std::end(position), accounts[1].Position);
  doc->Accounts = accounts;
  doc->AccountCount = 1;
  view->OnMouseMove(MapPixel(3.5f, 0.5f), 0);
  RunQuery();
  EXPECT_EQ(Window().CurrentUnit, kAccountBase + 1);
  EXPECT_FALSE(Highlighted(c5));
  EXPECT_FALSE(Highlighted(c4)) << "a point object highlights nothing";
  // The account was zeroed, so its label is empty and the line ends at the tab.
  EXPECT_EQ(Lines().front(), "Account Label\t");
  PressKey(WXK_ESCAPE);
  EXPECT_TRUE(WaitFor([&] { return Window().CurrentUnit == 0; }, 3000));
  // The array is local to this test, so the document must let go of it before the test returns,
  // and only after the timer has finished with the account.
  doc->Accounts = nullptr;
  doc->AccountCount = 0;
}

TEST_F(QueryResults, TheWindowOpensAwayFromTheClickedCornerAndKeepsThatPlace) {
  const wxRect map = ViewOnScreen();
  const wxPoint click = MapPixel(0.5f, 0.9f);  // C1: the left half, the upper half
  ASSERT_LT(click.x, map.width / 2);
  ASSERT_LT(click.y, map.height / 2);
  QueryAt(0.5f, 0.9f);
  const wxRect first = Window().GetScreenRect();
  // GetRight is the last column inside a rectangle. A map from x = 100 with width 400 ends at 499,
  // and the window then ends at 497.
  EXPECT_EQ(first.GetRight(), map.GetRight() - 2) << "at the right edge";
  EXPECT_EQ(first.GetBottom(), map.GetBottom() - 2) << "at the bottom edge";
  EXPECT_FALSE(first.Contains(view->ClientToScreen(click)));
  // Later queries, in another corner and after closing, keep that place.
  QueryAt(5.5f, 0.1f);
  EXPECT_EQ(Window().GetScreenRect(), first);
  PressKey(WXK_ESCAPE);
  QueryAt(5.5f, 0.1f);
  EXPECT_TRUE(Window().IsShown());
  EXPECT_EQ(Window().GetScreenRect(), first);
}

TEST_F(QueryResults, OnlyEscClosesTheWindowHeldOrOtherKeysLeaveItOpen) {
  QueryAt(3.5f, 0.5f);
  // The plus signs turn the key enumerators and the character into int, so that the list has one
  // element type.
  for (int key : {+WXK_RETURN, +WXK_NUMPAD_ENTER, +WXK_DOWN, +'A'}) {
    // A held key comes again and again.
    for (int repeat = 0; repeat < 5; ++repeat) PressKey(key);
    EXPECT_TRUE(Window().IsShown()) << key;
  }
  PressKey(WXK_ESCAPE);
  EXPECT_FALSE(Window().IsShown());
}

TEST_F(QueryResults, QueryOverEmptyMapShowsNothing) {
  // Sends the command without asking the menu first, so the handler itself has to cope with a
  // point that meets no unit.
  view->OnMouseMove(MapPixel(-0.4f, 1.9f), 0);
  RunQuery();
  EXPECT_FALSE(Window().IsShown());
  EXPECT_EQ(Window().CurrentUnit, 0);
}

}  // namespace
