// The Alignment Legend over the tree-and-map fixture: Region East, districts
// Coast and Hills, territories North (C4), South (C5) and West (C6), shown
// at territory shading.
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/stopwatch.h>

#include <cstdio>
#include <string>
#include <vector>

#include "document/JournalState.h"
#include "document/ZonewrightDoc.h"
#include "mapview/LegendListBox.h"
#include "mapview/LegendWnd.h"
#include "mapview/ViewLifecycle.h"
#include "mapview/ZonewrightView.h"
#include "resources/CommandIds.h"
#include "tests/support/ScreenInput.h"
#include "tests/support/TreeAndMapFixture.h"

namespace {

using zw::test::WaitFor;

// Command number as the resource numbering has it. RunLegendCommand passes it through zw::WxId
// before it becomes a wx event id, so the raw number is never sent itself.
constexpr int kCmdAlignmentLegend = 32787;

// Drives the legend through synthetic events and reads back its rows, size and pixels. Window()
// and List() dereference view->LegendWnd, which the legend command fills, so a test has to call
// RunLegendCommand before it uses them or any helper built on them.
class Legend : public zw::test::TreeAndMapTest {
 protected:
  // The toolbar button's command, as the frame hands it to the view.
  void RunLegendCommand() {
    wxCommandEvent e(wxEVT_MENU, zw::WxId(kCmdAlignmentLegend));
    e.SetEventObject(view.get());
    view->ProcessWindowEvent(e);
    zw::test::Settle();
  }
  CLegendWnd& Window() { return *view->LegendWnd; }
  CLegendListBox& List() { return *view->LegendWnd->List; }
  // Looks the names up in the document at the time of the call, while the order comes from the
  // last fill. A renamed item therefore shows its new name at once, but moves to its new place
  // only after a refill.
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (int32_t item : List().Rows()) names.push_back(doc->Items[item].Name);
    return names;
  }
  // Gives -1 for an item that is not listed. SwatchPoint and NamePoint cast the result to size_t,
  // where -1 turns into a huge row number, so they may be asked only about items that have a row.
  int RowOf(int item) {
    const auto& rows = List().Rows();
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i] == item) return static_cast<int>(i);
    return -1;
  }
  // A point 12 pixels into the row, which the list takes as the swatch; NamePoint goes 40 pixels
  // in, past the swatch, to hit the name of the same row.
  wxPoint SwatchPoint(int item) {
    const wxRect row = List().GetItemRect(static_cast<size_t>(RowOf(item)));
    return {row.x + 12, row.y + 8};
  }
  wxPoint NamePoint(int item) {
    const wxRect row = List().GetItemRect(static_cast<size_t>(RowOf(item)));
    return {row.x + 40, row.y + 8};
  }
  // Hands the event straight to the list, so the handler has run before Settle is called. The
  // position is in the list's own coordinates, the same that GetItemRect uses.
  void Mouse(wxEventType type, wxPoint at) {
    wxMouseEvent e(type);
    e.m_x = at.x;
    e.m_y = at.y;
    e.SetEventObject(&List());
    List().ProcessWindowEvent(e);
    zw::test::Settle();
  }
  // Escape as the toolkit delivers it to the list that has the focus.
  void PressEscape() {
    wxKeyEvent e(wxEVT_CHAR_HOOK);
    e.m_keyCode = WXK_ESCAPE;
    e.SetEventObject(&List());
    List().ProcessWindowEvent(e);
    zw::test::Settle();
  }
  // Polls instead of comparing once, because the toolkit may apply a new size some time after the
  // call that asked for it.
  bool ClientHeightBecomes(int height) {
    return WaitFor([&] { return Window().GetClientSize().y == height; }, 3000);
  }
  // Lets the toolkit deliver what it applies late (sizes).
  static void Linger() {
    // Keeps handling events for 300 ms; a plain sleep would leave the late size reports waiting in
    // the queue. The short sleep in each round only keeps the loop from spinning.
    const wxStopWatch watch;
    while (watch.Time() < 300) {
      wxYield();
      wxMilliSleep(5);
    }
  }
  int Border() { return List().GetWindowBorderSize().y; }
  // The client height at which the list shows this many rows without scrolling: the rows, 3 pixels
  // below the last one, and the list's top and bottom borders together.
  int FittedHeight(int rows) { return rows * CLegendListBox::kRowHeight + 3 + Border(); }
  // Reads the front buffer at the middle of the unit's bounding box. That pixel lies inside the
  // unit for the square fixture shapes; a hollow or bent shape could leave its middle uncovered.
  // Settling first lets a queued redraw reach the buffer.
  wxColour Shown(int unit) {
    SettleWindow();
    const UnitGeometry& g = doc->Geometry[unit];
    const wxPoint p = MapPixel((g.MinX + g.MaxX) / 2, (g.MinY + g.MaxY) / 2);
    const wxImage image = view->FrontBuffer.ConvertToImage();
    return wxColour(image.GetRed(p.x, p.y), image.GetGreen(p.x, p.y), image.GetBlue(p.x, p.y));
  }
};

// Each added item breaks or tests one condition. Compared byte by byte, the capitals would come
// first and give NORTH, North, South, alpha; the expected order shows that case is ignored.
TEST_F(Legend, ListsTheDisplayedItemsOfTheShadingLevelWithAlignmentUnitsByNameThenNumber) {
  const int empty = AddItem(LEVEL_TERRITORY, "Empty", coast);  // no county
  const int alpha = AddItem(LEVEL_TERRITORY, "alpha", coast);
  MoveUnit(Unit("C1"), alpha);
  const int northToo = AddItem(LEVEL_TERRITORY, "NORTH", hills);
  MoveUnit(Unit("C2"), northToo);
  // West still holds its unit C6, so the cleared flag alone has to keep it off the list.
  doc->Items[west].Flags &= ~ITEM_DISPLAYED;
  ASSERT_NE(empty, 0);
  RunLegendCommand();
  ASSERT_NE(view->LegendWnd, nullptr);
  EXPECT_TRUE(Window().IsShown());
  EXPECT_EQ(Window().GetTitle(), "Alignment Legend");
  // "Unassigned" (item 1 to 3) holds C3 but is reserved; West is hidden;
  // Empty has no county. Names compare without case, equal ones by number.
  EXPECT_EQ(Names(), (std::vector<std::string>{"alpha", "North", "NORTH", "South"}));
  // Guards the premise of the tie: North stands before NORTH above only because its item number is
  // lower.
  EXPECT_LT(north, northToo);

  view->OnViewLevelShading(LEVEL_DISTRICT);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Coast", "Hills"})) << "refilled by the redraw";
  // Setting the level directly tells nobody, so the list changes only with the redraw on the next
  // line. OnViewLevelShading above needed no such extra call.
  view->CurrentLevel = LEVEL_REGION;
  view->RedrawImmediately(nullptr, true);
  EXPECT_EQ(Names(), (std::vector<std::string>{"East"}));
}

// What each gesture on the legend does, starting from the legend shown at
// territory shading.
enum class Act {
  CommandAgain,
  Escape,
  CloseBox,
  EscapeThenCommand,
  DoubleClickSwatch,
  DoubleClickName,
  DoubleClickBelowRows,
  RightClickName,
  RightClickSwatchCancelled,
};

// One gesture and the state expected after it. The field shown is compared with the window's Ready
// as well as with its visibility, so the two have to change together.
struct Gesture {
  const char* name;
  Act act;
  bool shown;          // the legend is on the screen afterwards
  bool legendFlag;     // VF_ALIGNMENT_LEGEND afterwards
  bool zoomed;         // the map moved to an item
  size_t colourAsked;  // colour choosers opened
};

class LegendGestures : public Legend, public testing::WithParamInterface<Gesture> {
 protected:
  // Carries out one gesture on the shown legend. An ASSERT in here leaves only this method; the
  // calling test still goes on to its own checks.
  void Perform(Act act) {
    switch (act) {
      case Act::CommandAgain:
        // A change the legend would show once refilled.
        doc->Items[south].Flags &= ~ITEM_DISPLAYED;
        // South no longer qualifies at this point, so a refill would drop it. Its name still being
        // listed shows that the command left the rows alone.
        RunLegendCommand();
        EXPECT_EQ(Names(), (std::vector<std::string>{"North", "South", "West"})) << "not refilled";
        break;
      case Act::Escape: PressEscape(); break;
      // Close sends the close event to the window. The test reads view->LegendWnd afterwards, so
      // closing has to hide the window and leave the object alive.
      case Act::CloseBox: Window().Close(); break;
      case Act::EscapeThenCommand: {
        // Kept from before the closing, so that the comparison below can tell a window shown again
        // from a newly made one.
        CLegendWnd* made = view->LegendWnd;
        PressEscape();
        ASSERT_FALSE(made->IsShown());
        RunLegendCommand();
        EXPECT_EQ(view->LegendWnd, made) << "the same window";
        break;
      }
      case Act::DoubleClickSwatch: Mouse(wxEVT_LEFT_DCLICK, SwatchPoint(north)); break;
      case Act::DoubleClickName: Mouse(wxEVT_LEFT_DCLICK, NamePoint(north)); break;
      // Three rows cover the heights 0 to 3 * kRowHeight - 1, so this point is just under the last
      // row while x is still in the swatch column.
      case Act::DoubleClickBelowRows: Mouse(wxEVT_LEFT_DCLICK, wxPoint(12, 3 * CLegendListBox::kRowHeight + 1)); break;
      case Act::RightClickName: Mouse(wxEVT_RIGHT_DOWN, NamePoint(north)); break;
      // No colour was queued for the chooser, so the request is counted but comes back as
      // cancelled.
      case Act::RightClickSwatchCancelled: Mouse(wxEVT_RIGHT_DOWN, SwatchPoint(north)); break;
    }
  }
};

TEST_P(LegendGestures, DoWhatTheLegendPromises) {
  const Gesture& g = GetParam();
  RunLegendCommand();
  ASSERT_TRUE(Window().IsShown());
  view->Zoom = 0.5f;  // the whole map: a zoom to an item moves it
  // Kept for an exact comparison later: a value nobody writes stays bit for bit the same, so no
  // tolerance is needed.
  const float zoom = view->Zoom, cx = view->CenterX, cy = view->CenterY;
  const uint32_t colour = doc->Items[north].Colour;
  // The setup has already written to the journal, so the test compares the number of entries
  // before and after rather than expecting none.
  const size_t journal = zw::test::ReadJournalEntries(doc->JournalFile->Path()).size();
  // Cleared after the legend is up, so that the flag checked at the end can come only from the
  // gesture.
  doc->SetModifiedFlag(false);
  Perform(g.act);
  EXPECT_EQ(view->LegendWnd->IsShown(), g.shown);
  EXPECT_EQ(view->LegendWnd->Ready, g.shown);
  EXPECT_EQ((view->Flags & VF_ALIGNMENT_LEGEND) != 0, g.legendFlag);
  EXPECT_EQ(zoom != view->Zoom || cx != view->CenterX || cy != view->CenterY, g.zoomed);
  EXPECT_EQ(ui.ColourRequests().size(), g.colourAsked);
  // Nothing here confirms a colour: nothing is recoloured or journaled.
  EXPECT_EQ(doc->Items[north].Colour, colour);
  EXPECT_EQ(zw::test::ReadJournalEntries(doc->JournalFile->Path()).size(), journal);
  // The zooming gesture is left out here, since moving the map may mark the document as modified.
  if (!g.zoomed) {
    EXPECT_FALSE(doc->IsModified());
  }
}

// The values after the act follow the order of the Gesture fields: shown, legendFlag, zoomed,
// colourAsked.
const Gesture kGestures[] = {
    {"TheCommandWhileShownDoesNothing", Act::CommandAgain, true, true, false, 0},
    {"EscapeClosesTheLegend", Act::Escape, false, false, false, 0},
    {"TheCloseBoxClosesTheLegend", Act::CloseBox, false, false, false, 0},
    {"TheCommandShowsTheClosedLegendAgain", Act::EscapeThenCommand, true, true, false, 0},
    {"ADoubleClickOnASwatchZoomsToItsItem", Act::DoubleClickSwatch, true, true, true, 0},
    {"ADoubleClickOnANameDoesNothing", Act::DoubleClickName, true, true, false, 0},
    {"ADoubleClickBelowTheRowsDoesNothing", Act::DoubleClickBelowRows, true, true, false, 0},
    {"ARightClickOnANameDoesNothing", Act::RightClickName, true, true, false, 0},
    {"ARightClickOnASwatchCancelledChangesNothing", Act::RightClickSwatchCancelled, true, true, false, 1},
};

// The name of each case becomes part of the test's name, so GoogleTest requires it to be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, LegendGestures, testing::ValuesIn(kGestures),
                         [](const testing::TestParamInfo<Gesture>& info) { return std::string(info.param.name); });

TEST_F(Legend, ARightClickOnASwatchRecoloursTheItemJournalsItAndRedrawsTheMap) {
  RunLegendCommand();
  const int c4 = Unit("C4");
  // The last check looks at the map inside C4, which can show North's colour only while the unit
  // belongs to North.
  ASSERT_EQ(doc->Units[c4].Item, north);
  doc->SetModifiedFlag(false);
  // Has to be queued before the click, because the chooser is asked while the click is being
  // handled.
  ui.QueueColour(0x00FF00);
  const uint32_t before = doc->Items[north].Colour;
  Mouse(wxEVT_RIGHT_DOWN, SwatchPoint(north));
  EXPECT_EQ(ui.ColourRequests(), std::vector<uint32_t>{before}) << "the chooser starts at the item's colour";
  EXPECT_EQ(doc->Items[north].Colour, 0x00FF00u);
  EXPECT_TRUE(doc->IsModified());
  const auto journal = zw::test::ReadJournalEntries(doc->JournalFile->Path());
  // Fatal on purpose: back() on an empty vector is undefined.
  ASSERT_FALSE(journal.empty());
  EXPECT_EQ(journal.back().record.Type, JOURNAL_ITEM_CHANGED);
  ASSERT_TRUE(journal.back().hasImage);
  EXPECT_EQ(journal.back().image.Colour, 0x00FF00u);
  // Wrapped in a string so that the characters are compared and not the addresses.
  EXPECT_EQ(std::string(journal.back().image.Name), "North");
  EXPECT_EQ(Shown(c4), wxColour(0, 255, 0)) << "the map shows the new colour";
}

TEST_F(Legend, TheHeightFitsTheRowsAndEachShadingLevelKeepsTheSizeTheUserGaveIt) {
  RunLegendCommand();
  const int first = Window().ClientRects[LEVEL_TERRITORY].y;
  // The remembered starting height must exceed what three rows need, otherwise the shrinking below
  // would not be visible.
  ASSERT_GT(first, FittedHeight(3));
  EXPECT_TRUE(ClientHeightBecomes(FittedHeight(3))) << "3 rows: the list ends 3 pixels below the last";
  // Fewer rows shrink it; once the toolkit has reported that size, more
  // rows grow it again: a size the legend set itself is not remembered.
  doc->Items[north].Flags &= ~ITEM_DISPLAYED;
  doc->Items[south].Flags &= ~ITEM_DISPLAYED;
  view->RedrawImmediately(nullptr, true);
  EXPECT_TRUE(ClientHeightBecomes(FittedHeight(1)));
  // Gives the size report time to arrive. Without the wait, a legend that wrongly remembered its
  // own shrunken size might still pass the growth check.
  Linger();
  doc->Items[north].Flags |= ITEM_DISPLAYED;
  doc->Items[south].Flags |= ITEM_DISPLAYED;
  view->RedrawImmediately(nullptr, true);
  EXPECT_TRUE(ClientHeightBecomes(FittedHeight(3)));
  EXPECT_EQ(Window().ClientRects[LEVEL_TERRITORY].y, first);

  // The user makes the legend smaller than its rows at territory shading.
  const int small = FittedHeight(2);
  // Stands for the user dragging the border: a size that the legend did not set itself, and so one
  // it has to remember.
  Window().SetClientSize(Window().GetClientSize().x, small);
  ASSERT_TRUE(ClientHeightBecomes(small));
  EXPECT_EQ(Window().ClientRects[LEVEL_TERRITORY].y, small);
  view->RedrawImmediately(nullptr, true);
  EXPECT_TRUE(ClientHeightBecomes(small)) << "more rows than room: the height stays and the list scrolls";

  view->OnViewLevelShading(LEVEL_DISTRICT);
  EXPECT_TRUE(ClientHeightBecomes(FittedHeight(2))) << "the district level keeps its own size";
  // Two districts need exactly the height called small, so the height alone cannot tell the levels
  // apart; this remembered size does.
  EXPECT_EQ(Window().ClientRects[LEVEL_DISTRICT].y, first);
  view->OnViewLevelShading(LEVEL_TERRITORY);
  EXPECT_TRUE(ClientHeightBecomes(small)) << "back at territory shading: the user's size";
}

TEST_F(Legend, AnEmptyLegendKeepsTheRoomOfOneRow) {
  // All three territories that own units are hidden, which leaves no row to list at territory
  // shading.
  for (int item : {north, south, west}) doc->Items[item].Flags &= ~ITEM_DISPLAYED;
  RunLegendCommand();
  EXPECT_TRUE(List().Rows().empty());
  EXPECT_TRUE(Window().IsShown());
  EXPECT_TRUE(ClientHeightBecomes(FittedHeight(1)));
}

TEST_F(Legend, EveryImmediateRedrawRefillsTheShownLegendOnly) {
  RunLegendCommand();
  std::snprintf(doc->Items[west].Name, sizeof doc->Items[west].Name, "%s", "Alps");
  // Passes false where the other redraws pass true: the refill must not depend on that argument.
  // Without a refill the order would be North, South, Alps, as Names() reads the new name either
  // way.
  view->RedrawImmediately(nullptr, false);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Alps", "North", "South"}));
  PressEscape();
  view->RedrawImmediately(nullptr, true);
  EXPECT_FALSE(Window().IsShown()) << "a closed legend stays closed";
  EXPECT_FALSE(view->Flags & VF_ALIGNMENT_LEGEND);
}

TEST_F(Legend, ThePointerOverTheLegendStopsTheMapTip) {
  RunLegendCommand();
  view->RestartQueryTimer(true);
  // Makes sure the timer really runs, since otherwise its absence at the end would prove nothing.
  ASSERT_TRUE(view->IsTimerRunning(IDT_MAP_TIP));
  wxSetCursorEvent e(5, 5);
  e.SetEventObject(&List());
  List().ProcessWindowEvent(e);
  EXPECT_FALSE(view->IsTimerRunning(IDT_MAP_TIP));
}

// DrawEntry into a memory picture: white over the rectangle, a swatch 3/4 of
// the height in the item's colour with a black outline, the name in black
// from one height to the right; nothing outside the rectangle.
class LegendEntry : public Legend, public testing::WithParamInterface<int> {};

// Traced for h = 16: the rectangle is (10, 5) with size 48 x 16, the swatch side is 12, its
// outline is met at y 7 and y 19, and the name starts at x 26. The pixel at x 24 must therefore be
// white.
TEST_P(LegendEntry, DrawsASwatchAndTheNameInsideTheRectangleOnly) {
  const int h = GetParam();
  RunLegendCommand();
  // The lowest byte is red, so this value has to come out as RGB (255, 0, 0).
  doc->Items[north].Colour = 0x0000FF;  // red
  std::snprintf(doc->Items[north].Name, sizeof doc->Items[north].Name, "%s", "North Westerly Wide");
  const wxRect rect(10, 5, 3 * h, h);  // too narrow for the whole name
  // Leaves a margin around the rectangle, so that drawing which spills over any side lands on
  // pixels that are checked.
  wxBitmap picture(rect.GetRight() + 20, rect.GetBottom() + 10, 24);
  {
    // The inner block ends the DC's life and releases the bitmap before it is converted; a bitmap
    // still selected into a DC may not be readable.
    wxMemoryDC dc(picture);
    // Grey is none of the colours the entry draws with, so an untouched pixel can be recognised.
    dc.SetBackground(wxBrush(wxColour(128, 128, 128)));
    dc.Clear();
    List().DrawEntry(dc, rect, static_cast<uint32_t>(north));
  }
  const wxImage image = picture.ConvertToImage();
  auto at = [&](int x, int y) { return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)); };
  // The limit of 96 accepts softened text edges as black, while the red of the swatch fails it
  // through its red part.
  auto dark = [&](int x, int y) { return at(x, y).Red() < 96 && at(x, y).Green() < 96 && at(x, y).Blue() < 96; };
  const wxColour grey(128, 128, 128), white(255, 255, 255), red(255, 0, 0);
  for (int x = 0; x < image.GetWidth(); ++x)
    for (int y = 0; y < image.GetHeight(); ++y)
      if (!rect.Contains(x, y)) {
        // Fatal, so that one spill reports a single pixel instead of thousands.
        ASSERT_EQ(at(x, y), grey) << "outside at " << x << "," << y;
      }
  const int left = rect.x, top = rect.y, bottom = rect.y + h, side = 3 * h / 4;
  EXPECT_EQ(at(left + side / 2, top + h / 2), red) << "inside the swatch";
  EXPECT_TRUE(dark(left, top + h / 2)) << "its left outline";
  EXPECT_TRUE(dark(left + side / 2, top + h / 8)) << "its top outline";
  EXPECT_TRUE(dark(left + side / 2, bottom - h / 8)) << "its bottom outline";
  EXPECT_EQ(at(left + side / 2, top + h / 8 - 1), white) << "above the swatch";
  EXPECT_EQ(at(left + side + 2, top + h / 2), white) << "between swatch and name";
  int text = 0;
  for (int x = left + h; x < rect.GetRight(); ++x)
    for (int y = top; y < bottom; ++y) text += dark(x, y);
  // Asks for more dark pixels than the height, so a single upright line, such as a stray border,
  // would not count as a name.
  EXPECT_GT(text, h) << "the name is drawn";
}

// Both heights divide by 8, so h / 8 and 3 * h / 4 are exact: 2 and 12 for 16, 4 and 24 for 32.
INSTANTIATE_TEST_SUITE_P(Heights, LegendEntry, testing::Values(16, 32));

}  // namespace
