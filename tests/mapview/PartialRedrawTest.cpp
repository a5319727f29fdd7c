// A redraw of a rectangle draws every displayed layer there, in draw order,
// as a whole pass would: the window's picture and the three snapshots after
// it equal those of a fresh whole pass, pixel for pixel, whether the finished
// picture was still at hand or went stale (as it does after a scroll), and
// through a run of redraws one after the other.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/utils.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "document/Cartography.h"
#include "document/ZonewrightDoc.h"
#include "mapview/Navigation.h"
#include "mapview/ViewLifecycle.h"
#include "mapview/ZonewrightView.h"
#include "tests/mapview/PictureCompare.h"
#include "tests/mapview/RenderFixture.h"
#include "tests/support/CartographyFixture.h"
#include "tests/support/DefaultMapFixture.h"
#include "tests/support/JournalMapFixture.h"

namespace {

using zw::test::FixtureLayer;
using zw::test::MakeFixtureLayer;
using zw::test::Pictures;

// Counties (the alignment layer, drawn first): a 4 x 3 grid of squares of
// side 1 from (0, 0). States (drawn over them, outlines 2 pixels wide): two
// rectangles whose shared border runs along county borders and one that cuts
// through counties. Rivers: one line across everything, 3 pixels wide.
class PartialRedrawTest : public zw::test::JournalMapTest {
 protected:
  void SetUp() override {
    JournalMapTest::SetUp();
    FixtureLayer counties = MakeFixtureLayer(1001, "Counties", SHAPE_POLYGON, LAYER_ALIGNMENT_CANDIDATE);
    for (int i = 0; i < 12; ++i)
      counties.units.push_back(zw::test::SquareUnit("C" + std::to_string(i + 1), "County",
                                                    static_cast<float>(i % 4), static_cast<float>(i / 4)));
    FixtureLayer states = MakeFixtureLayer(1002, "States", SHAPE_POLYGON, 0);
    states.header.LineColour = 0x800000;
    states.header.PenWidth = 2;
    states.units.push_back(zw::test::PolygonUnit("S1", {{{0, 0}, {2, 0}, {2, 3}, {0, 3}, {0, 0}}}));
    states.units.push_back(zw::test::PolygonUnit("S2", {{{2, 0}, {4, 0}, {4, 1.5f}, {2, 1.5f}, {2, 0}}}));
    states.units.push_back(zw::test::PolygonUnit("S3", {{{2, 1.5f}, {4, 1.5f}, {4, 3}, {2, 3}, {2, 1.5f}}}));
    FixtureLayer rivers = MakeFixtureLayer(1003, "Rivers", SHAPE_LINE, 0);
    rivers.header.LineColour = 0xFF8000;
    rivers.header.PenWidth = 3;
    rivers.units.push_back(zw::test::PolygonUnit("W1", {{{-0.5f, 0.2f}, {1.3f, 1.7f}, {2.6f, 0.9f}, {4.5f, 2.8f}}},
                                                 SHAPE_LINE));
    ASSERT_TRUE(zw::test::WriteCartography(ProgramDir(), {counties, states, rivers}));
    ResetMapUnitCount();
    ASSERT_TRUE(Load());
    zw::test::ShowLayersInOrder(*doc, *view, 3);
    zw::test::LookAt(*view, wxSize(420, 330), {-0.2f, 4.2f, -0.2f, 3.2f}, 1.0f, 2.0f, 1.5f);
    territory = AddItem(LEVEL_TERRITORY, "Alpha", 2, 0x30A050);
  }

  // A fresh whole pass of the same view, and back to the pictures before it.
  Pictures WholePass() {
    view->RedrawImmediately(nullptr, true);
    return Pictures::Of(*view);
  }

  int territory = 0;
};

TEST_F(PartialRedrawTest, ARectangleRedrawnAloneLooksAsInAWholePass) {
  struct Case {
    const char* name;
    RectL rect;  // client pixels
  };
  const Case cases[] = {
      {"inside a county", {60, 60, 80, 80}},
      {"across the state borders", {150, 100, 260, 200}},
      {"one pixel", {201, 150, 202, 151}},
      {"a thin strip", {0, 0, 420, 3}},
      {"at the right and bottom edges", {380, 290, 421, 331}},
      {"reaching out of the window", {-50, -40, 40, 30}},
      {"the whole window", {0, 0, 421, 331}},
  };
  for (bool stale : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (stale ? ", finished picture stale" : ""));
      view->RedrawImmediately(nullptr, true);
      ASSERT_TRUE(view->SnapshotsValid);
      if (stale) view->BackBufferValid = 0;
      RectL rect = c.rect;
      view->RedrawImmediately(&rect, true);
      ASSERT_TRUE(view->SnapshotsValid);
      const Pictures partial = Pictures::Of(*view);
      zw::test::ExpectSamePictures(partial, WholePass(), std::string("partial-") + c.name);
    }
  }
}

TEST_F(PartialRedrawTest, ARunOfAssignmentsRedrawsTheirUnitsAsAWholePassWould) {
  view->RedrawImmediately(nullptr, true);
  view->BackBufferValid = 0;  // as a scroll leaves it
  // A lasso's worth of counties, each redrawn on its own as it is assigned.
  for (const char* code : {"C6", "C7", "C10", "C11", "C3"}) {
    MoveUnit(Unit(code), territory);
    view->InvalidateMapObject(Unit(code));
  }
  const Pictures run = Pictures::Of(*view);
  zw::test::ExpectSamePictures(run, WholePass(), "partial-run");
  // The pictures kept serve the next redraw as well.
  MoveUnit(Unit("C2"), territory);
  view->InvalidateMapObject(Unit("C2"));
  const Pictures next = Pictures::Of(*view);
  zw::test::ExpectSamePictures(next, WholePass(), "partial-run-next");
}

// The default map as the user saw it: the States layer over the Counties.
TEST(PartialRedrawDefaultMap, StateLinesSurviveRedrawsOfRectangles) {
  zw::test::DefaultMap map;
  if (!map.Available()) GTEST_SKIP() << "no default cartography in the build folder";
  ASSERT_TRUE(map.Loaded());
  CZonewrightView* view = map.view.get();
  zw::test::LookAtContiguousStates(*view, wxSize(800, 500));
  const RectL rects[] = {{300, 150, 420, 260}, {0, 0, 801, 40}, {620, 300, 801, 501}, {410, 240, 411, 241}};
  for (bool stale : {false, true}) {
    view->RedrawImmediately(nullptr, true);
    if (stale) view->BackBufferValid = 0;
    for (const RectL& r : rects) {
      RectL rect = r;
      view->RedrawImmediately(&rect, true);
    }
    const Pictures partial = Pictures::Of(*view);
    view->RedrawImmediately(nullptr, true);
    zw::test::ExpectSamePictures(partial, Pictures::Of(*view), stale ? "default-partial-stale" : "default-partial");
  }
}

// Scrolling in a real window: three quick wheel notches, then scroll-bar
// steps and a unit redrawn on its own, then the wheel again. After each the
// window shows the finished picture, and at the end the window and the
// snapshots are those of a fresh whole drawing, pixel for pixel.
TEST(PartialRedrawDefaultMap, StateLinesSurviveWheelAndScrollBarScrolls) {
  zw::test::DefaultMap map;
  if (!map.Available()) GTEST_SKIP() << "no default cartography in the build folder";
  ASSERT_TRUE(map.Loaded());
  CZonewrightView* view = map.view.get();
  auto* frame = new wxFrame(nullptr, wxID_ANY, "map", wxDefaultPosition, wxSize(840, 560));
  ASSERT_TRUE(view->Create(frame));
  frame->Show();
  auto waitUntil = [](const std::function<bool()>& done) {
    for (int i = 0; i < 2500 && !done(); ++i) {
      wxYield();
      wxMilliSleep(2);
    }
    return done();
  };
  // Drawn, and every redraw asked for is done.
  auto settled = [view] {
    return !view->Drawing && view->RedrawQueueCount == 0 && !view->PaintPending && !view->WheelScrolling &&
           !view->IsTimerRunning(IDT_REDRAW_QUEUE) && !view->IsTimerRunning(IDT_WHEEL_END);
  };
  ASSERT_TRUE(waitUntil([view] { return view->GetClientSize().x > 700; }));
  zw::test::LookAtContiguousStates(*view, view->GetClientSize());
  view->RequestRedraw(nullptr, true);
  ASSERT_TRUE(waitUntil(settled));
  ASSERT_TRUE(view->SnapshotsValid);

  auto wheel = [view](int notches) {
    for (int i = 0; i < std::abs(notches); ++i) {
      wxMouseEvent event(wxEVT_MOUSEWHEEL);
      event.m_wheelRotation = notches > 0 ? 120 : -120;
      event.m_wheelDelta = 120;
      event.m_wheelAxis = wxMOUSE_WHEEL_VERTICAL;
      event.SetEventObject(view);
      view->ProcessWindowEvent(event);
    }
  };
  auto bar = [view](wxEventType type, int orientation) {
    wxScrollWinEvent event(type, 0, orientation);
    event.SetEventObject(view);
    view->ProcessWindowEvent(event);
  };
  const int county = map.doc->FindUnit("17031", 600102);
  ASSERT_GT(county, 0);
  struct Step {
    const char* name;
    std::function<void()> run;
    bool moves;
  };
  const Step steps[] = {
      {"three wheel notches", [&] { wheel(3); }, true},
      {"line down", [&] { bar(wxEVT_SCROLLWIN_LINEDOWN, wxVERTICAL); }, true},
      {"a county redrawn on its own", [&] {
         map.doc->Units[county].Flags |= UNIT_SELECTED;
         view->InvalidateMapObject(county);
       }, false},
      {"line right", [&] { bar(wxEVT_SCROLLWIN_LINEDOWN, wxHORIZONTAL); }, true},
      {"page left", [&] { bar(wxEVT_SCROLLWIN_PAGEUP, wxHORIZONTAL); }, true},
      {"wheel back", [&] { wheel(-5); }, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    const float cx = view->CenterX, cy = view->CenterY;
    step.run();
    ASSERT_TRUE(waitUntil(settled));
    EXPECT_EQ(view->CenterX != cx || view->CenterY != cy, step.moves);
    const zw::test::Pictures now = zw::test::Pictures::Of(*view);
    EXPECT_EQ(zw::test::DifferentPixels(now.front, now.snapshots[0]), 0) << "the window shows the finished picture";
  }
  const zw::test::Pictures scrolled = zw::test::Pictures::Of(*view);
  view->RedrawImmediately(nullptr, true);
  zw::test::ExpectSamePictures(scrolled, zw::test::Pictures::Of(*view), "default-scrolled");
  view->KillTimer(IDT_REDRAW_QUEUE);
  frame->Destroy();
  wxYield();
  map.view.release();  // the frame owned the window
}

}  // namespace
