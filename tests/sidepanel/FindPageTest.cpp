// The Find tab in a real window over a small loaded map: the search while
// typing, the list's keys, scroll bar and order switch, what the rows show
// and in which colours, and the zoom on Enter.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/radiobut.h>
#include <wx/scrolbar.h>
#include <wx/textctrl.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "document/Globals.h"
#include "document/ProgramContext.h"
#include "document/ZonewrightDoc.h"
#include "mapview/ZonewrightView.h"
#include "platform/Text.h"
#include "sidepanel/FindPage.h"
#include "sidepanel/UnitListBox.h"
#include "tests/support/CartographyFixture.h"
#include "tests/support/JournalMapFixture.h"

namespace {

using zw::test::MakeFixtureLayer;
using zw::test::PointUnit;
using zw::test::SquareUnit;

constexpr COLORREF kCountyColour = 0x0000C0;  // red 192

// Counties (1001, displayed, drawn red) and Towns (1002, hidden). In name
// order: Abbot (town), Adams, Baker, Sm (town), Smith, Smithfield, Stone,
// Young, Çedar, Ñandu; in code order C1..C8, T1, T2.
void WriteFindCartography(const std::string& programDir) {
  auto counties = MakeFixtureLayer(1001, "Counties", SHAPE_POLYGON, LAYER_ALIGNMENT_CANDIDATE);
  counties.header.LineColour = kCountyColour;
  // The last number is the state: 1 shows as AL and 6 as CA, while 99 gives no postal code. The
  // literals for Ç and Ñ are split because a hex escape would otherwise swallow the following
  // letters that are hex digits, such as the "eda" of "edar".
  counties.units = {SquareUnit("C1", "Adams", 0, 0, 1, 1),  SquareUnit("C2", "Baker", 1, 0, 1, 6),
                    SquareUnit("C3", "Smith", 2, 0),        SquareUnit("C4", "Smithfield", 3, 0),
                    SquareUnit("C5", "Stone", 4, 0),        SquareUnit("C6", "Young", 5, 0, 1, 99),
                    SquareUnit("C7", "\xC7" "edar", 6, 0), SquareUnit("C8", "\xD1" "andu", 7, 0, 0.5f)};
  auto towns = MakeFixtureLayer(1002, "Towns", SHAPE_POINT);
  towns.units = {PointUnit("T1", "Abbot", 0.5f, 0.5f), PointUnit("T2", "Sm", 2.5f, 0.5f)};
  ASSERT_TRUE(zw::test::WriteCartography(programDir, {counties, towns}));
}

// The tests act on the page's real controls and then read three things that must agree: the list's
// SelIndex and TopIndex, and the global g_nFoundUnit, the unit the map highlights. SelIndex counts
// entries of the whole index, not rows on screen; the row is SelIndex minus TopIndex.
class FindTab : public zw::test::JournalMapTest {
 protected:
  void SetUp() override {
    JournalMapTest::SetUp();
    // Called before Load and virtual, so a derived fixture gets its own map through the same
    // steps.
    WriteMap();
    PrepareFreshJournal();
    MakeDocument();
    ASSERT_TRUE(Load());
    ShowMap();
    // Layers are counted from 1 in the order written: 1 is Counties, 2 is Towns.
    doc->Layers[2].Flags &= ~LAYER_DISPLAYED;
    Program().Started = true;
  }
  void TearDown() override {
    Program().Started = false;
    ClosePage();
    JournalMapTest::TearDown();
  }
  virtual void WriteMap() { WriteFindCartography(ProgramDir()); }
  // The height decides how many rows are visible: 420 shows more than the ten entries, 150 fewer.
  // The size event and the yield come before Reset because Reset chooses the top entry by whether
  // the index fits the list.
  void OpenPage(wxSize size = wxSize(260, 420)) {
    ClosePage();
    frame = new wxFrame(nullptr, wxID_ANY, "Find", wxPoint(20, 20), size);
    page = new CFindPage(frame);
    frame->Show();
    frame->SendSizeEvent();
    wxYield();
    page->Reset();
  }
  void ClosePage() {
    if (!frame) return;
    // Destroy only schedules a top-level window for deletion, and the yield lets it happen. The
    // page is a child of the frame and goes with it, so both pointers are cleared.
    frame->Destroy();
    wxYield();
    frame = nullptr;
    page = nullptr;
  }
  CUnitListBox& List() const { return *page->List(); }
  // Typing into the search field: each change searches.
  void Type(const std::string& cp1252) { page->SearchEdit()->SetValue(zw::FromCp1252(cp1252)); }
  // The key goes straight to the list's handler, so the test does not depend on which window has
  // the focus.
  void Key(int code) {
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = code;
    key.SetEventObject(&List());
    List().GetEventHandler()->ProcessEvent(key);
  }
  // The index must be that of an existing entry. The -1 that stands for no selection would become
  // a huge number in the cast.
  std::string TextAt(int32_t index) const {
    const auto entries = page->Shown().Entries();
    return std::string(entries[static_cast<size_t>(index)].Text);
  }
  // The rows drawn into a memory picture of the list's size.
  wxImage DrawnRows() {
    const wxSize size = List().GetClientSize();
    wxBitmap bitmap(size);
    {
      // The inner scope ends the DC before the bitmap is converted; a bitmap still selected into a
      // DC is not ready to be read.
      wxMemoryDC dc(bitmap);
      List().DrawRows(dc, wxRect(size));
    }
    return bitmap.ConvertToImage();
  }

  wxFrame* frame = nullptr;
  CFindPage* page = nullptr;
};

TEST_F(FindTab, ResetShowsTheNameOrderFromItsStartWhenTheIndexFitsTheWindow) {
  OpenPage();
  EXPECT_EQ(page->ByCode, 0);
  EXPECT_TRUE(static_cast<wxRadioButton*>(page->FindWindow(CFindPage::ID_NAME_RADIO))->GetValue());
  EXPECT_EQ(List().Count, 10);
  EXPECT_GT(List().VisibleRows, 10);
  // Abbot lies on the hidden Towns layer, but all ten rows fit.
  EXPECT_EQ(List().TopIndex, 0);
  EXPECT_EQ(List().SelIndex, -1);
  EXPECT_EQ(g_nFoundUnit, -1);
  EXPECT_FALSE(page->ScrollBar()->IsEnabled());
  // GTK's entry is taller than the original layout's: the list starts below it.
  EXPECT_GT(page->FindWindow(CFindPage::ID_LIST_FRAME)->GetPosition().y, page->SearchEdit()->GetRect().GetBottom());
}

// In name order Abbot at 0 is on a hidden layer, so the list starts at Adams, index 1. In code
// order C1 is already the first entry and displayed. Hiding Counties too leaves no displayed
// entry, and the top falls back to 0.
TEST_F(FindTab, ResetAndTheOrderSwitchStartAtTheFirstDisplayedEntryWhenTheIndexIsLonger) {
  OpenPage(wxSize(260, 150));
  ASSERT_LT(List().VisibleRows, 10);
  EXPECT_EQ(TextAt(List().TopIndex), "Adams") << "the first entry on a displayed layer";
  page->OnCodeRadio();
  EXPECT_EQ(page->ByCode, 1);
  EXPECT_EQ(TextAt(List().TopIndex), "C1");
  doc->Layers[1].Flags &= ~LAYER_DISPLAYED;
  page->OnNameRadio();
  EXPECT_EQ(List().TopIndex, 0) << "nothing displayed: the first entry";
}

struct SearchCase {
  int32_t top;           // the entry at the top before typing
  const char* text;      // Windows-1252
  const char* found;     // nullptr: nothing found
};

// The search begins at the top entry and takes the first one that does not sort before the text,
// ignoring case. "yz" sorts after Young, so the next entry, Çedar at 8, is found though it does
// not begin with the text. "smith" with Smithfield (5) at the top sorts before it, so the search
// starts over and finds Smith at 4.
TEST_F(FindTab, EachKeystrokeFindsTheFirstEntryNotBelowTheText) {
  OpenPage();
  const SearchCase cases[] = {
      {0, "s", "Sm"},           {3, "sm", "Sm"},     {3, "smi", "Smith"},    {4, "smithF", "Smithfield"},
      {5, "smith", "Smith"},    // sorts before the top entry: searched again from the start
      {6, "ad", "Adams"},        {0, "ab", "Abbot"},  {0, "YOUNG", "Young"},  {0, "yz", "\xC7" "edar"},
      // Windows-1252 bytes, as the index was sorted: Ç (0xC7) before Ñ (0xD1).
      {0, "\xD1", "\xD1" "andu"}, {0, "\xD1" "b", nullptr}, {4, "zzz", "\xC7" "edar"},
  };
  for (const SearchCase& c : cases) {
    SCOPED_TRACE(c.text);
    // Emptying the field clears the selection of the case before. The top is set after that, so
    // that the second Type starts its search exactly there.
    Type("");
    List().TopIndex = c.top;
    Type(c.text);
    if (!c.found) {
      EXPECT_EQ(List().SelIndex, -1);
      EXPECT_EQ(g_nFoundUnit, -1);
      EXPECT_EQ(List().TopIndex, c.top) << "the list stays where it was";
      continue;
    }
    ASSERT_GE(List().SelIndex, 0);
    EXPECT_EQ(TextAt(List().SelIndex), c.found);
    // The found entry becomes the top row even near the end of the index: Çedar goes to the top at
    // 8 although only two entries remain to fill the window.
    EXPECT_EQ(List().TopIndex, List().SelIndex);
    EXPECT_EQ(g_nFoundUnit, static_cast<int32_t>(page->Shown().Entries()[static_cast<size_t>(List().SelIndex)].Unit))
        << "set with the selection, before any painting";
  }
}

TEST_F(FindTab, AFailedOrEmptiedSearchClearsTheSelectionAndTheHighlight) {
  OpenPage();
  Type("baker");
  ASSERT_EQ(TextAt(List().SelIndex), "Baker");
  // A found entry stands at the top, so this is row 0. A failed search leaves the list where it
  // was, so the same row can be looked at again for remains of the selection band.
  const int row = List().SelIndex - List().TopIndex;
  Type("\xFF");  // beyond the last entry
  EXPECT_EQ(List().SelIndex, -1);
  EXPECT_EQ(g_nFoundUnit, -1);
  const wxImage rows = DrawnRows();
  const int y = row * List().RowHeight + List().RowHeight / 2;
  EXPECT_EQ(wxColour(rows.GetRed(0, y), rows.GetGreen(0, y), rows.GetBlue(0, y)), *wxWHITE) << "no navy left";
  Type("baker");
  Type("");
  EXPECT_EQ(List().SelIndex, -1);
  EXPECT_EQ(g_nFoundUnit, -1);
}

TEST_F(FindTab, EnterInTheSearchFieldZoomsToTheFoundUnitBeforeAnyPainting) {
  OpenPage();
  const int nandu = Unit("C8");
  // ChangeValue sends no text event, so nothing has been searched when Enter arrives. Enter has to
  // search for "Ñan" itself before it can zoom to C8.
  page->SearchEdit()->ChangeValue(zw::FromCp1252("\xD1" "an"));
  wxCommandEvent enter(wxEVT_TEXT_ENTER, CFindPage::ID_SEARCH_EDIT);
  enter.SetEventObject(page->SearchEdit());
  page->SearchEdit()->GetEventHandler()->ProcessEvent(enter);
  EXPECT_EQ(g_nFoundUnit, nandu);
  EXPECT_FLOAT_EQ(view->CenterX, doc->Geometry[nandu].LabelX);
  EXPECT_FLOAT_EQ(view->CenterY, doc->Geometry[nandu].LabelY);
  EXPECT_GT(view->Zoom, 1.0f);
}

TEST_F(FindTab, EnterInTheListZoomsToTheSelectedUnitAndADoubleClickToTheRowClicked) {
  OpenPage();
  Type("stone");
  const float zoom = view->Zoom;
  Key(WXK_RETURN);
  EXPECT_FLOAT_EQ(view->CenterX, doc->Geometry[Unit("C5")].LabelX);
  EXPECT_NE(view->Zoom, zoom);
  // Row 1 below the top (Stone) is Young.
  wxMouseEvent click(wxEVT_LEFT_DCLICK);
  // One and a half row heights down is the middle of the second row: top entry 6 (Stone) plus 1
  // gives 7, Young.
  click.SetPosition(wxPoint(10, List().RowHeight + List().RowHeight / 2));
  click.SetEventObject(&List());
  List().GetEventHandler()->ProcessEvent(click);
  EXPECT_EQ(TextAt(List().SelIndex), "Young");
  EXPECT_FLOAT_EQ(view->CenterX, doc->Geometry[Unit("C6")].LabelX);
  // A click below the last entry selects nothing that is not there.
  wxMouseEvent below(wxEVT_LEFT_DOWN);
  // Row 8 below top entry 6 would be entry 14, beyond the last one at 9, so the selection stays on
  // Young.
  below.SetPosition(wxPoint(10, List().RowHeight * 8 + 2));
  List().GetEventHandler()->ProcessEvent(below);
  EXPECT_EQ(TextAt(List().SelIndex), "Young");
}

struct KeyCase {
  std::vector<int> keys;
  int32_t sel, top;
};

// With six visible rows, for example, the last top is 10 - 6 = 4. Page Down from 0 selects 5 with
// the top still at 0, and one more Down selects 6 and scrolls to 1. Page Up from 9 selects 4,
// which is already the top row, so nothing scrolls.
TEST_F(FindTab, ListKeysMoveTheSelectionWithinTheIndexAndScrollWithIt) {
  OpenPage(wxSize(260, 150));
  const int32_t rows = List().VisibleRows;
  ASSERT_GE(rows, 2);
  ASSERT_LT(rows, 9);
  const int32_t lastTop = 10 - rows;
  const KeyCase cases[] = {
      {{WXK_END}, 9, lastTop},
      {{WXK_END, WXK_DOWN}, 9, lastTop},
      {{WXK_END, WXK_HOME}, 0, 0},
      {{WXK_HOME, WXK_UP}, 0, 0},
      {{WXK_HOME, WXK_PAGEDOWN}, rows - 1, 0},
      {{WXK_HOME, WXK_PAGEDOWN, WXK_DOWN}, rows, 1},
      {{WXK_END, WXK_PAGEUP}, 9 - (rows - 1), lastTop},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.keys));
    // The list ignores keys while nothing is selected, so every case first selects Abbot at index
    // 0.
    Type("abbot");
    for (int key : c.keys) Key(key);
    EXPECT_EQ(List().SelIndex, c.sel);
    EXPECT_EQ(List().TopIndex, c.top);
    EXPECT_EQ(g_nFoundUnit, page->Shown().UnitAt(c.sel));
  }
}

// The search puts Stone (6) at the top. End computes its top from ten entries and more than ten
// rows, which would be below zero, so it has to stop at 0.
TEST_F(FindTab, OnAShortIndexEndKeepsTheTopAtTheFirstEntry) {
  OpenPage();
  ASSERT_GT(List().VisibleRows, 10);
  Type("stone");
  Key(WXK_END);
  EXPECT_EQ(List().SelIndex, 9);
  EXPECT_EQ(List().TopIndex, 0);
}

TEST_F(FindTab, RowsShowNameStateAndLayerInTheLayersColourGreyWhenHiddenAndNavyWhenSelected) {
  OpenPage();
  const CShownUnitIndex& shown = page->Shown();
  const auto entries = shown.Entries();
  const struct {
    int32_t index;
    const char* text;
  } names[] = {{0, "Abbot  (Towns)"}, {1, "Adams, AL  (Counties)"}, {2, "Baker, CA  (Counties)"},
               {7, "Young  (Counties)"}};  // state 99 has no postal code
  for (const auto& n : names) EXPECT_EQ(shown.RowText(entries[static_cast<size_t>(n.index)]), n.text);
  EXPECT_EQ(shown.RowColour(entries[0]), CShownUnitIndex::kGrey);
  EXPECT_EQ(shown.RowColour(entries[1]), kCountyColour);

  Type("adams");  // selected, at the top: Adams, Baker, Sm ... follow
  ASSERT_EQ(List().TopIndex, 1);
  const wxImage rows = DrawnRows();
  const int h = List().RowHeight;
  // Tells whether some pixel of a row passes the test. Looking for one pixel is enough for text,
  // whose exact shape depends on the font.
  auto rowHas = [&](int row, auto test) {
    for (int y = row * h + 1; y < (row + 1) * h; ++y)
      for (int x = 0; x < rows.GetWidth(); ++x)
        if (test(rows.GetRed(x, y), rows.GetGreen(x, y), rows.GetBlue(x, y))) return true;
    return false;
  };
  // Smoothed text mixes its colour with the white behind it, so the tests accept a range. Red 192
  // at full strength gives r - g = 192, and a pixel just over half covered still passes the limit
  // of 100; green and blue stay equal in the mixture.
  auto red = [](int r, int g, int b) { return r > g + 100 && g == b; };
  auto grey = [](int r, int g, int b) { return r == g && g == b && r < 200; };
  auto navy = [](int r, int g, int b) { return r == 0 && g == 0 && b == 128; };
  auto white = [](int r, int g, int b) { return r == 255 && g == 255 && b == 255; };
  // Row 0: Adams selected: navy behind white text, nothing red.
  EXPECT_TRUE(rowHas(0, navy));
  EXPECT_TRUE(rowHas(0, white));
  EXPECT_FALSE(rowHas(0, red));
  EXPECT_EQ(rows.GetRed(0, h / 2) + rows.GetGreen(0, h / 2), 0) << "the band reaches the left edge";
  // Row 1: Baker, a displayed county: red text, no navy.
  EXPECT_TRUE(rowHas(1, red));
  EXPECT_FALSE(rowHas(1, navy));
  // Row 2: Sm on the hidden Towns layer: grey.
  EXPECT_TRUE(rowHas(2, grey));
  EXPECT_FALSE(rowHas(2, red));
  // Below the last entry: white.
  EXPECT_FALSE(rowHas(List().VisibleRows - 1, [](int r, int g, int b) { return r + g + b < 765; }));
}

TEST_F(FindTab, TheListReadsTheIndexAsTheDocumentHoldsItNow) {
  OpenPage();
  Key(WXK_HOME);  // nothing selected: keys do nothing
  EXPECT_EQ(List().SelIndex, -1);
  Type("young");
  ASSERT_EQ(List().SelIndex, 7);
  // The index shrinks under the list (a rebuilt, smaller index).
  doc->NameIndexCount = 3;
  const wxImage rows = DrawnRows();
  const int y = 3 * List().RowHeight + List().RowHeight / 2;
  bool blank = true;
  for (int x = 0; x < rows.GetWidth(); ++x) blank = blank && rows.GetRed(x, y) == 255 && rows.GetBlue(x, y) == 255;
  EXPECT_TRUE(blank);
  // UpdateList takes over the new count. Entry 7 no longer exists among three, so the selection
  // and the found unit are dropped and the top is brought back to 2 or less.
  page->UpdateList();
  EXPECT_EQ(List().Count, 3);
  EXPECT_EQ(List().SelIndex, -1);
  EXPECT_EQ(g_nFoundUnit, -1);
  EXPECT_LE(List().TopIndex, 2);
  doc->NameIndexCount = 10;
  // The document closes: the list empties and reads nothing.
  page->ClearList();
  EXPECT_EQ(List().Count, 0);
  EXPECT_TRUE(page->Shown().Entries().empty());
  Type("a");
  EXPECT_EQ(List().SelIndex, -1);
  // With no document at all, Reset and the keys must find an empty index. The pointer is set again
  // at the end because TearDown still works with the document.
  g_pDoc = nullptr;
  page->Reset();
  EXPECT_EQ(List().TopIndex, 0);
  Key(WXK_END);
  EXPECT_EQ(List().SelIndex, -1);
  g_pDoc = doc.get();
}

// 100,000 towns: more entries than the scroll bar's range holds.
class LongFindTab : public FindTab {
 protected:
  static constexpr int kTowns = 100000;
  void WriteMap() override {
    auto counties = MakeFixtureLayer(1001, "Counties", SHAPE_POLYGON, LAYER_ALIGNMENT_CANDIDATE);
    counties.units = {SquareUnit("C1", "Adams", 0, 0)};
    auto towns = MakeFixtureLayer(1002, "Towns", SHAPE_POINT);
    char code[12];
    // Runs to kTowns - 1, which makes 99,999 towns; with the one county the index has exactly
    // kTowns entries. The towns have empty names, and their rows show the code in its place.
    for (int n = 1; n < kTowns; ++n) {
      std::snprintf(code, sizeof code, "T%06d", n);
      towns.units.push_back(PointUnit(code, "", static_cast<float>(n % 300) * 0.01f, 0.5f));
    }
    ASSERT_TRUE(zw::test::WriteCartography(ProgramDir(), {counties, towns}));
  }
  // Sends what the bar sends while its thumb is dragged. The event alone does not move the bar, so
  // a changed thumb position comes from the page.
  void Thumb(int position) {
    wxScrollEvent track(wxEVT_SCROLL_THUMBTRACK, CFindPage::ID_SCROLL_BAR, position, wxVERTICAL);
    track.SetEventObject(page->ScrollBar());
    page->ScrollBar()->GetEventHandler()->ProcessEvent(track);
  }
};

// In code order C1 is entry 0 and town number n is entry n, so an index can be read from a code:
// "T05" finds T050000 at entry 50,000. One step of the bar stands for ScrollScale entries, and the
// fraction is cut off in both directions.
TEST_F(LongFindTab, TheThumbScrollsTheWholeIndexInStepsAndItsEndShowsTheLastRows) {
  OpenPage();
  page->OnCodeRadio();
  ASSERT_EQ(List().Count, kTowns);
  wxScrollBar* bar = page->ScrollBar();
  EXPECT_TRUE(bar->IsEnabled());
  EXPECT_EQ(bar->GetRange(), CFindPage::kScrollLimit);
  EXPECT_FLOAT_EQ(page->ScrollScale, static_cast<float>(kTowns) / CFindPage::kScrollLimit);
  Thumb(1000);
  EXPECT_EQ(List().TopIndex, static_cast<int32_t>(1000 * page->ScrollScale));
  EXPECT_EQ(bar->GetThumbPosition(), static_cast<int>(List().TopIndex / page->ScrollScale));
  // The range less the thumb's size is the furthest the thumb can go. There the top must be
  // exactly the last full page, whatever the scaled position would round to, or the last entries
  // could not be reached with the thumb.
  Thumb(CFindPage::kScrollLimit - bar->GetThumbSize());
  EXPECT_EQ(List().TopIndex, kTowns - List().VisibleRows);
  EXPECT_EQ(page->Shown().RowText(page->Shown().Entries()[kTowns - 1]), "T099999  (Towns)");
  // Typing moves the list and the thumb with it.
  Type("T05");
  EXPECT_EQ(TextAt(List().TopIndex), "T050000");
  EXPECT_EQ(bar->GetThumbPosition(), static_cast<int>(List().TopIndex / page->ScrollScale));
}

}  // namespace
