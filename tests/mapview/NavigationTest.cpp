// Moving the map: the full extent with and without the states 2 and 15, zoom
// to a unit and to an item (boxes of no size included), Restore Full View
// through its command, and scroll bar steps and wheel notches sent to a real
// window as its own events.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/utils.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "document/Cartography.h"
#include "document/ZonewrightDoc.h"
#include "mapview/Navigation.h"
#include "mapview/ViewLifecycle.h"
#include "mapview/ZonewrightView.h"
#include "platform/Settings.h"
#include "platform/UiServices.h"
#include "resources/CommandIds.h"
#include "tests/support/CartographyFixture.h"
#include "tests/support/JournalMapFixture.h"

namespace {

using zw::test::FixtureLayer;

// Layer 1 "Counties" (1001): C1 (0,0)-(1,1) state 1, C2 (10,0)-(12,2) state 2,
// C3 (0,20)-(1,21) state 15, C4 (5,5)-(6,6) state 1.
class NavigationTest : public zw::test::JournalMapTest {
 protected:
  // The cartography has to be on disk before Load reads it. The arguments of SquareUnit after the
  // two texts are the lower left corner, the side and the state: C2 is 10, 0, side 2, state 2.
  void SetUp() override {
    JournalMapTest::SetUp();
    FixtureLayer counties = zw::test::MakeFixtureLayer(1001, "Counties", SHAPE_POLYGON, LAYER_ALIGNMENT_CANDIDATE);
    counties.units.push_back(zw::test::SquareUnit("C1", "C1", 0, 0, 1, 1));
    counties.units.push_back(zw::test::SquareUnit("C2", "C2", 10, 0, 2, 2));
    counties.units.push_back(zw::test::SquareUnit("C3", "C3", 0, 20, 1, 15));
    counties.units.push_back(zw::test::SquareUnit("C4", "C4", 5, 5, 1, 1));
    ASSERT_TRUE(zw::test::WriteCartography(ProgramDir(), {counties}));
    ResetMapUnitCount();
    ASSERT_TRUE(Load());
    view->AlignmentLayer = 1;
    // There is no window in this fixture, so this size takes the place of the client area. The
    // zoom arithmetic below counts both edges and works with 401 x 201.
    view->DetachedClientSize = wxSize(400, 200);
    doc->Layers[1].Flags |= LAYER_DISPLAYED;
    territory = AddItem(LEVEL_TERRITORY, "Alpha", 2);
  }

  // Extent holds both x limits first and then both y limits, not two corners. The copy writes four
  // floats over it in that order.
  void SetExtent(float x0, float x1, float y0, float y1) {
    const float e[4] = {x0, x1, y0, y1};
    std::memcpy(view->Extent, e, sizeof e);
  }

  int territory = 0;
};

// C1 and C4 alone span 0 to 6 both ways. C2 stretches x to 12 and C3 stretches y to 21, so the
// extent shows which units were counted. Each case gets a territory of its own, and its units are
// moved there from the territory of the case before.
TEST_F(NavigationTest, FullExtentLeavesStates2And15OutUnlessSetOrAlone) {
  struct Case {
    int displayAkhi;
    const char* units;  // assigned
    float extent[4];
  } cases[] = {
      {0, "C1 C2 C3 C4", {0, 6, 0, 6}},
      {1, "C1 C2 C3 C4", {0, 12, 0, 21}},
      {0, "C2 C3", {0, 12, 0, 21}},  // only 2 and 15: the second pass takes them
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.units);
    zw::WriteSetting("DisplayAKHI", c.displayAkhi);
    const int t = AddItem(LEVEL_TERRITORY, std::string("T") + c.units, 2);
    std::string codes = c.units;
    // Each code takes two characters and a space, hence the step of 3: "C1 C2 C3 C4" is read at 0,
    // 3, 6 and 9.
    for (size_t at = 0; at < codes.size(); at += 3) MoveUnit(Unit(codes.substr(at, 2)), t);
    // Only this territory is displayed.
    for (int i = 4; i <= doc->ItemCount; ++i)
      if (doc->Items[i].Level == LEVEL_TERRITORY) doc->Items[i].Flags &= ~ITEM_DISPLAYED;
    doc->Items[t].Flags |= ITEM_DISPLAYED;
    view->CurrentLevel = 4;
    // Cleared after the items and units were changed, so that only the zoom can set it again.
    doc->SetModifiedFlag(false);
    view->ZoomToFullExtent(true);
    for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(view->Extent[k], c.extent[k]) << k;
    EXPECT_FLOAT_EQ(view->Zoom, 0.9f);
    EXPECT_FLOAT_EQ(view->CenterX, (c.extent[0] + c.extent[1]) / 2);
    // The previous zoom is expected to equal the new one here, whereas the Restore Full View
    // command at the end of the file keeps the old value.
    EXPECT_FLOAT_EQ(view->PrevZoom, 0.9f);
    EXPECT_EQ(view->CurrentLevel, 4);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(view->AccountsLayer, 1);
  }
}

// With no item displayed there is no box to fit, so the zoom is expected to be a plain 1 and not
// the usual 0.9.
TEST_F(NavigationTest, FullExtentOfNothingIsTheZeroBox) {
  for (int i = 1; i <= doc->ItemCount; ++i) doc->Items[i].Flags &= ~ITEM_DISPLAYED;
  view->ZoomToFullExtent(true);
  for (float e : view->Extent) EXPECT_EQ(e, 0);
  EXPECT_EQ(view->Zoom, 1.0f);
}

TEST_F(NavigationTest, ZoomToUnitCentresOnItsLabelAndFitsItsSize) {
  SetExtent(0, 12, 0, 21);
  view->Zoom = 2;
  view->CenterX = 3;
  const int c2 = Unit("C2");
  view->ZoomToUnit(c2);
  EXPECT_FLOAT_EQ(view->PrevZoom, 2);
  EXPECT_FLOAT_EQ(view->PrevCenterX, 3);
  // The centre is the label position, which need not be the middle of the unit's box.
  EXPECT_FLOAT_EQ(view->CenterX, doc->Geometry[c2].LabelX);
  // 2 x 2 box, client 401 x 201: h/B > w/R, so the height decides.
  EXPECT_FLOAT_EQ(view->Zoom, 21.0f / 2 * 0.9f);
}

// Both answers are tried on the same unit: after No, neither the layer nor the zoom may have
// changed; after Yes, the layer is turned on and the map moves.
TEST_F(NavigationTest, ZoomToUnitOnAHiddenLayerAsksFirst) {
  SetExtent(0, 12, 0, 21);
  doc->Layers[1].Flags &= ~LAYER_DISPLAYED;
  // Queued before the call, because the question is asked and answered inside ZoomToUnit.
  ui.QueueAnswer(zw::ID_MSG_NO);
  view->Zoom = 0.9f;
  view->ZoomToUnit(Unit("C1"));
  ASSERT_EQ(ui.Messages().size(), 1u);
  EXPECT_NE(ui.Messages()[0].text.find("has not been turned on"), std::string::npos);
  EXPECT_FLOAT_EQ(view->Zoom, 0.9f);
  EXPECT_FALSE(doc->Layers[1].Flags & LAYER_DISPLAYED);
  ui.QueueAnswer(zw::ID_MSG_YES);
  view->ZoomToUnit(Unit("C1"));
  EXPECT_TRUE(doc->Layers[1].Flags & LAYER_DISPLAYED);
  // C1 is 1 x 1, so the fitted zoom is far above the 0.9 that was set before.
  EXPECT_NE(view->Zoom, 0.9f);
}

// A box whose limits coincide has width and height 0, and fitting it by plain division, 21 / 0,
// would give an infinite zoom. The unit and the item are fitted by separate methods, so both are
// tried.
TEST_F(NavigationTest, BoxesOfNoSizeNeverDivideByZero) {
  SetExtent(0, 12, 0, 21);
  const int c1 = Unit("C1");
  UnitGeometry& g = doc->Geometry[c1];
  g.MaxX = g.MinX;
  g.MaxY = g.MinY;
  view->ZoomToUnit(c1);
  EXPECT_TRUE(std::isfinite(view->Zoom));
  EXPECT_GT(view->Zoom, 0);
  // C1 is the only unit of the territory, so the item's box has no size either.
  MoveUnit(c1, territory);
  view->Zoom = 0.9f;
  view->ZoomToHierarchyItem(territory);
  EXPECT_TRUE(std::isfinite(view->Zoom));
  EXPECT_GT(view->Zoom, 0.9f);
}

// C1 and C4 together cover 0 to 6 both ways, which puts the centre at 3. The district owns them
// only through its territory and has to arrive at the same box.
TEST_F(NavigationTest, ZoomToItemFitsItsUnitsWithAMargin) {
  SetExtent(0, 12, 0, 21);
  const int district = AddItem(LEVEL_DISTRICT, "D", 3);
  doc->CurrentItem[LEVEL_DISTRICT] = district;
  const int t = AddItem(LEVEL_TERRITORY, "Beta", district);
  MoveUnit(Unit("C1"), t);
  MoveUnit(Unit("C4"), t);
  for (int item : {t, district}) {
    // Reset for each item, so that the second result cannot be left over from the first.
    view->Zoom = 0.9f;
    view->ZoomToHierarchyItem(item);
    EXPECT_FLOAT_EQ(view->CenterX, 3);
    EXPECT_FLOAT_EQ(view->CenterY, 3);
    // a = 201/401 < eh/ew: zx = (eh / a) / 6, zy = eh / 6.
    const double a = 201.0 / 401.0;
    // The height decides again: 21 / 6 is 3.5 against about 6.98 for the width, so the zoom is
    // 3.15.
    EXPECT_NEAR(view->Zoom, std::min(21.0 / a / 6, 21.0 / 6) * 0.9, 1e-4);
  }
}

// A real window: scroll bar and wheel events through the view's own handling.
class NavigationWindowTest : public NavigationTest {
 protected:
  // Gives the view a real window, then sets by hand what a loaded and drawn map would have.
  // Positions run from 0 to 9000 with a page of 1000, so 4500 is the middle and leaves room to
  // scroll both ways.
  void SetUp() override {
    NavigationTest::SetUp();
    frame = new wxFrame(nullptr, wxID_ANY, "map", wxDefaultPosition, wxSize(500, 400));
    ASSERT_TRUE(view->Create(frame));
    frame->Show();
    // Let the window reach its final size before anything is measured.
    for (int i = 0; i < 20; ++i) {
      wxYield();
      wxMilliSleep(5);
    }
    SetExtent(0, 12, 0, 21);
    view->CenterX = 6;
    view->CenterY = 10.5f;
    view->Zoom = 0.9f;
    view->MapReady = 1;
    doc->DrawOrder[0] = 1;
    view->PrepareMapDC(nullptr);
    view->HScrollPage = view->VScrollPage = 1000;
    view->HScrollPos = view->VScrollPos = 4500;
  }
  // The order matters. The timers stop while the window still exists, then the frame goes and
  // takes the view with it. From there until release() the pointer is stale and must not be used;
  // without release() the view would be deleted twice.
  void TearDown() override {
    view->KillTimer(IDT_WHEEL_END);
    view->KillTimer(IDT_REDRAW_QUEUE);
    frame->Destroy();
    wxYield();
    view.release();  // the frame owned the window
    NavigationTest::TearDown();
  }
  // Sends the event through the view's own event handling, unlike the tests that call OnHScroll
  // directly. The position matters only for the thumb events.
  void Send(wxEventType type, int orientation, int pos = 0) {
    wxScrollWinEvent event(type, pos, orientation);
    event.SetEventObject(view.get());
    view->ProcessWindowEvent(event);
  }
  // Knows the four step types only: whatever is not one of the first three comes back as
  // SB_PAGEDOWN.
  static int ScrollCodeFor(wxEventType type) {
    if (type == wxEVT_SCROLLWIN_LINEUP) return SB_LINEUP;
    if (type == wxEVT_SCROLLWIN_LINEDOWN) return SB_LINEDOWN;
    if (type == wxEVT_SCROLLWIN_PAGEUP) return SB_PAGEUP;
    return SB_PAGEDOWN;
  }
  wxFrame* frame = nullptr;
};

// Each case runs twice: first as a bare step, to see the bar, the track and the snapshot while the
// scroll is open, then as a window event, which makes the step and ends the scroll in one go.
TEST_F(NavigationWindowTest, ScrollStepsMoveTheCentreByTheirShare) {
  RectL client;
  view->GetClientRectInclusive(&client);
  struct Case {
    wxEventType type;
    int orientation;
    int32_t start;  // position on the bar
    // Positive for up and left. The bar goes to start - d, so 4500 with -15 gives 4515, and 8990
    // with -10 stops at 9000.
    int32_t d;      // expected step
  } cases[] = {
      {wxEVT_SCROLLWIN_LINEUP, wxHORIZONTAL, 4500, 15},
      {wxEVT_SCROLLWIN_LINEDOWN, wxHORIZONTAL, 4500, -15},
      {wxEVT_SCROLLWIN_PAGEUP, wxVERTICAL, 4500, 1000},
      {wxEVT_SCROLLWIN_PAGEDOWN, wxVERTICAL, 4500, -1000},
      {wxEVT_SCROLLWIN_LINEDOWN, wxHORIZONTAL, 8990, -10},  // at the end: what is left
      {wxEVT_SCROLLWIN_LINEUP, wxVERTICAL, 5, 5},
  };
  for (const Case& c : cases) {
    const bool h = c.orientation == wxHORIZONTAL;
    // The redraw at each end sets the bars afresh from the map.
    view->HScrollPage = view->VScrollPage = 1000;
    (h ? view->HScrollPos : view->VScrollPos) = c.start;
    // Ends a scroll before the measured step, so that its redraw happens now and cannot overwrite
    // the bar position afterwards.
    view->OnHScroll(SB_ENDSCROLL, 0);
    view->OnVScroll(SB_ENDSCROLL, 0);
    (h ? view->HScrollPos : view->VScrollPos) = c.start;
    // The step alone moves the bar.
    const int code = ScrollCodeFor(c.type);
    if (h) view->OnHScroll(code, 0);
    else view->OnVScroll(code, 0);
    EXPECT_EQ(h ? view->HScrollPos : view->VScrollPos, c.start - c.d);
    EXPECT_EQ((h ? view->HScrollTrack : view->VScrollTrack).amount, c.d);
    EXPECT_TRUE(view->PanSnapshot.IsOk());
    if (h) view->OnHScroll(SB_ENDSCROLL, 0);
    else view->OnVScroll(SB_ENDSCROLL, 0);
    // Ending the bare step moved the map, so the centre and the bar are put back before the same
    // step is sent as an event.
    view->CenterX = 6;
    view->CenterY = 10.5f;
    view->HScrollPage = view->VScrollPage = 1000;
    (h ? view->HScrollPos : view->VScrollPos) = c.start;
    view->GetClientRectInclusive(&client);
    // Brings Scale up to date for the restored centre and the present client size; the expected
    // distance is divided by it.
    view->PrepareDeviceDC(nullptr);
    const double scale = view->Scale;
    const float cx = view->CenterX, cy = view->CenterY;
    Send(c.type, c.orientation);
    const double size = h ? client.right : client.bottom;
    // The step as whole pixels, cut towards zero: with a client width of 390, d = 15 gives 5.85
    // and so 5, and d = -15 gives -5. A page step of 1000 moves by the whole client size.
    const int32_t o = static_cast<int32_t>(std::trunc(size * c.d / 1000));
    // The signs differ because map y grows upwards while pixels count downwards: scrolling left
    // lowers x, scrolling up raises y.
    if (h) EXPECT_NEAR(view->CenterX, cx - o / scale, 1e-4) << c.start;
    else EXPECT_NEAR(view->CenterY, cy + o / scale, 1e-4) << c.start;
    EXPECT_FALSE(view->PanSnapshot.IsOk());
    EXPECT_EQ((h ? view->HScrollTrack : view->VScrollTrack).amount, 0);
  }
}

TEST_F(NavigationWindowTest, ThumbDragShowsAMovedCopyAndRendersOnlyAtTheEnd) {
  // The drawing sets the bar from the map, so the drag has to be measured from the position it
  // leaves and not from the 4500 of the setup.
  view->RedrawImmediately(nullptr, true);
  const float cx = view->CenterX;
  const int to = view->HScrollPos - 100;  // the drawing set the bar
  Send(wxEVT_SCROLLWIN_THUMBTRACK, wxHORIZONTAL, to);
  EXPECT_TRUE(view->PanSnapshot.IsOk());
  EXPECT_FLOAT_EQ(view->CenterX, cx);  // nothing moves the map during the drag
  // Reads what is on the screen during the drag: the snapshot shifted to the right, since the bar
  // moved left.
  const wxImage shown = view->FrontBuffer.ConvertToImage();
  // The strip uncovered on the left is blank.
  EXPECT_EQ(shown.GetRed(2, 50), 255);
  EXPECT_EQ(shown.GetGreen(2, 50), 255);
  Send(wxEVT_SCROLLWIN_THUMBRELEASE, wxHORIZONTAL, to);
  EXPECT_FALSE(view->PanSnapshot.IsOk());
  EXPECT_LT(view->CenterX, cx);
}

// Scroll bar and wheel events that arrive while a pass draws: the pass looks
// at the event queue between units, and nothing may move the map under it.
TEST_F(NavigationWindowTest, ScrollStepsAndWheelNotchesDuringAPassAreDropped) {
  SettleWindow();
  ASSERT_TRUE(view->SnapshotsValid);
  struct Case {
    const char* name;
    wxEvent* event;
  };
  auto scroll = [&](wxEventType type, int orientation) {
    // On the heap because wxQueueEvent takes ownership and deletes the event once it is handled.
    // Each event can therefore be queued only once and is not deleted here.
    auto* e = new wxScrollWinEvent(type, 0, orientation);
    e->SetEventObject(view.get());
    return e;
  };
  auto* wheel = new wxMouseEvent(wxEVT_MOUSEWHEEL);
  // A rotation equal to the delta is exactly one notch.
  wheel->m_wheelRotation = 120;
  wheel->m_wheelDelta = 120;
  wheel->m_wheelAxis = wxMOUSE_WHEEL_VERTICAL;
  wheel->SetEventObject(view.get());
  const Case cases[] = {
      {"line down", scroll(wxEVT_SCROLLWIN_LINEDOWN, wxVERTICAL)},
      {"page right", scroll(wxEVT_SCROLLWIN_PAGEDOWN, wxHORIZONTAL)},
      {"wheel", wheel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A redraw the settling queued (its timer may not have fired yet on a
    // busy machine) is drawn first: the pass must start with nothing queued.
    for (int i = 0; i < 400 && view->RedrawQueueCount != 0; ++i) {
      wxYield();
      wxMilliSleep(5);
    }
    ASSERT_EQ(view->RedrawQueueCount, 0);
    // Read after the waiting, since a redraw drawn late could still have changed the view.
    const float cx = view->CenterX, cy = view->CenterY;
    // Queued where the window's own events go; the pass takes it.
    wxQueueEvent(view->GetEventHandler(), c.event);
    // The pass itself picks up the queued event. All checks below then ask for a finished pass and
    // no trace of the event: no move, no open scroll, no queued redraw and no wheel timer.
    view->RedrawImmediately(nullptr, true);
    EXPECT_TRUE(view->SnapshotsValid);
    EXPECT_FALSE(view->Drawing);
    EXPECT_EQ(view->MemDC, nullptr);
    EXPECT_EQ(view->CenterX, cx);
    EXPECT_EQ(view->CenterY, cy);
    EXPECT_FALSE(view->HScrollTrack.Open() || view->VScrollTrack.Open());
    EXPECT_FALSE(view->PanSnapshot.IsOk());
    EXPECT_EQ(view->RedrawQueueCount, 0);
    EXPECT_FALSE(view->IsTimerRunning(IDT_WHEEL_END));
  }
}

// Unlike a new step, the end of an open scroll may not be dropped during a pass, or the snapshot
// and the shifted bar would stay for good. It is put off to the wheel timer.
TEST_F(NavigationWindowTest, AScrollThatEndsDuringAPassEndsOnceThePassIsDone) {
  SettleWindow();
  RectL client;
  view->GetClientRectInclusive(&client);
  const float cy = view->CenterY;
  const int32_t start = view->VScrollPos;
  // Opens the scroll with a drag of 100, and leaves it open.
  Send(wxEVT_SCROLLWIN_THUMBTRACK, wxVERTICAL, start - 100);
  ASSERT_EQ(view->VScrollTrack.amount, 100);
  // The thumb is let go while a pass draws.
  auto* release = new wxScrollWinEvent(wxEVT_SCROLLWIN_THUMBRELEASE, start - 100, wxVERTICAL);
  release->SetEventObject(view.get());
  wxQueueEvent(view->GetEventHandler(), release);
  view->RedrawImmediately(nullptr, true);
  EXPECT_EQ(view->CenterY, cy);
  EXPECT_EQ(view->VScrollTrack.amount, 100) << "the scroll is still open";
  EXPECT_EQ(view->VScrollPos, start - 100) << "the bar stays where the scroll left it";
  EXPECT_TRUE(view->IsTimerRunning(IDT_WHEEL_END));
  // Dragged on: the scroll counts from where it stood, not twice.
  Send(wxEVT_SCROLLWIN_THUMBTRACK, wxVERTICAL, start - 150);
  // The amount is the distance from the position where the scroll began: start - (start - 150) =
  // 150, not 100 + 150.
  EXPECT_EQ(view->VScrollTrack.amount, 150);
  view->PrepareDeviceDC(nullptr);
  const double scale = view->Scale;
  // Calls the timer's handler directly, which saves the wait and fixes the moment at which the
  // scroll ends.
  view->OnViewTimer(IDT_WHEEL_END);
  // Uses the present page, because the drawings have replaced the 1000 of the setup.
  const int32_t o = static_cast<int32_t>(std::trunc(client.bottom * 150.0 / view->VScrollPage));
  EXPECT_NEAR(view->CenterY, cy + o / scale, 1e-4);
  EXPECT_EQ(view->VScrollTrack.amount, 0);
  EXPECT_FALSE(view->PanSnapshot.IsOk());
}

TEST_F(NavigationWindowTest, AWheelNotchScrolls120UnitsAndEndsAfterItsTimer) {
  RectL client;
  view->GetClientRectInclusive(&client);
  view->PrepareDeviceDC(nullptr);
  const double scale = view->Scale;
  const float cy = view->CenterY;
  wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
  wheel.m_wheelRotation = 120;
  wheel.m_wheelDelta = 120;
  wheel.m_wheelAxis = wxMOUSE_WHEEL_VERTICAL;
  wheel.SetEventObject(view.get());
  view->ProcessWindowEvent(wheel);
  // One notch up takes 120 off the position: 4500 - 120 = 4380.
  EXPECT_EQ(view->VScrollPos, 4380);
  EXPECT_TRUE(view->WheelScrolling);
  EXPECT_TRUE(view->IsTimerRunning(IDT_WHEEL_END));
  view->OnViewTimer(IDT_WHEEL_END);
  EXPECT_FALSE(view->WheelScrolling);
  // 120 of a page of 1000 is 12 percent of the client height, cut to whole pixels; a height of 350
  // gives 42.
  const int32_t o = static_cast<int32_t>(std::trunc(client.bottom * 120.0 / 1000));
  EXPECT_NEAR(view->CenterY, cy + o / scale, 1e-4);
  // The position stays within 0 .. 9,000.
  view->VScrollPos = 8950;
  // 8950 + 120 would be 9070, so the position stops at 9000.
  EXPECT_FALSE(view->OnMouseWheel(0, -120));
  EXPECT_EQ(view->VScrollPos, 9000);
  view->OnViewTimer(IDT_WHEEL_END);
}

// The centre comes from the extent set up for the window, 0 to 12 and 0 to 21, hence 6 and 10.5.
// The zoom and centre from before the command are kept as the previous ones.
TEST_F(NavigationWindowTest, RestoreFullViewCommandCentresTheExtent) {
  view->Zoom = 3;
  view->CenterX = 1;
  wxCommandEvent command(wxEVT_MENU, zw::WxId(32808));
  command.SetEventObject(view.get());
  view->ProcessWindowEvent(command);
  EXPECT_FLOAT_EQ(view->Zoom, 0.9f);
  EXPECT_FLOAT_EQ(view->CenterX, 6);
  EXPECT_FLOAT_EQ(view->CenterY, 10.5f);
  EXPECT_FLOAT_EQ(view->PrevZoom, 3);
  EXPECT_FLOAT_EQ(view->PrevCenterX, 1);
}

TEST_F(NavigationTest, HideInaccessibleItemsOnlyInALockedDocument) {
  // The slot differs from the current user set below, which is what makes the item inaccessible
  // once the document is locked.
  doc->Items[territory].PasswordSlot = 2;
  doc->Items[territory].Flags |= ITEM_DISPLAYED;
  doc->CurrentUser = 3;
  EXPECT_FALSE(view->HideInaccessibleItems());
  EXPECT_TRUE(doc->Items[territory].Flags & ITEM_DISPLAYED);
  doc->Locked = true;
  // The result tells whether something was hidden by this call, so the repeated call below returns
  // false.
  EXPECT_TRUE(view->HideInaccessibleItems());
  EXPECT_FALSE(doc->Items[territory].Flags & ITEM_DISPLAYED);
  EXPECT_FALSE(view->HideInaccessibleItems());  // nothing left to hide
  doc->CurrentUser = 0;
}

TEST_F(NavigationTest, WithoutAUserAUnitIsShownByItsOwnItem) {
  const int c1 = Unit("C1");
  MoveUnit(c1, territory);
  doc->Items[territory].Flags |= ITEM_DISPLAYED;
  // The parent is hidden to show that it has no say here: the unit follows the flag of its own
  // territory alone.
  doc->Items[2].Flags &= ~ITEM_DISPLAYED;  // the parent
  // Cleared so that showing unassigned units cannot be the reason for the result.
  view->Flags &= ~VF_SHOW_UNASSIGNED;
  EXPECT_TRUE(view->IsUnitShown(c1));
  doc->Items[territory].Flags &= ~ITEM_DISPLAYED;
  EXPECT_FALSE(view->IsUnitShown(c1));
}

}  // namespace
