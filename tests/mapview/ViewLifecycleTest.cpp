// The view's life cycle in a real window: the title rule, the cursor table,
// the filtering of input, the timers and the opening sequence on a small
// cartography.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>

#include <memory>
#include <string>

#include "document/Globals.h"
#include "mapview/ViewGlobals.h"
#include "document/ZonewrightDoc.h"
#include "mapview/ViewLifecycle.h"
#include "document/ViewTypes.h"
#include "mapview/ZonewrightView.h"
#include "shell/ZonewrightApp.h"
#include "tests/support/CartographyFixture.h"
#include "tests/support/TestEnvironment.h"

namespace {

// One row of the title table: a path as the user might open it and the title it must give.
struct TitleCase {
  const char* path;
  const char* title;
};

class DocumentTitle : public testing::TestWithParam<TitleCase> {};

TEST_P(DocumentTitle, IsTheFileNameUpToItsFirstPeriod) {
  EXPECT_EQ(DocumentTitleFromPath(GetParam().path), GetParam().title);
}

// Only the last path component counts, so the period in "My.Maps" does not cut the title, and
// "East.v2.atr" ends at its first period, not its last. A drive colon separates like a slash:
// "D:South" gives "South". A path that ends in a slash has no file name and gives an empty title.
INSTANTIATE_TEST_SUITE_P(Paths, DocumentTitle,
                         testing::Values(TitleCase{"C:\\Maps\\East.atr", "East"},
                                         TitleCase{"C:\\My.Maps\\East.v2.atr", "East"},
                                         TitleCase{"/home/ann/maps.d/West.atr", "West"},
                                         TitleCase{"North.atr", "North"},
                                         TitleCase{"D:South", "South"},
                                         TitleCase{"NoExtension", "NoExtension"},
                                         TitleCase{"/maps/", ""}));

// The first five fields are the arguments of ChooseViewCursor in their order. A handle of -1 means
// that the pointer is on no resize handle, which leaves the choice to the tool.
struct CursorCase {
  uint32_t tool, resume, flags;
  int hitKind, handle;
  ViewCursorChoice expected;
};

ViewCursorChoice Res(int id) { return {ViewCursorChoice::Resource, id}; }
ViewCursorChoice Stock(wxStockCursor c) { return {ViewCursorChoice::Stock, c}; }

class CursorTable : public testing::TestWithParam<CursorCase> {};

TEST_P(CursorTable, ChoosesTheToolsCursor) {
  const CursorCase& c = GetParam();
  EXPECT_TRUE(ChooseViewCursor(c.tool, c.resume, c.flags, c.hitKind, c.handle) == c.expected)
      << "tool " << c.tool << " handle " << c.handle;
}

// Some tools need more than their id. Tool 32773 shows the arrow until the hit kind is 2, and
// 32788 changes from 137 to 168 with VF_KILOMETERS. Tool 11014 takes the cursor of the tool to
// resume, so 32774 gives 136, but with itself as the resume tool it falls back to the sizing
// cursor. An unknown id such as 12345 gets the arrow. Opposite handles add up to 8 and share a
// cursor, while handle 4 keeps the present one.
INSTANTIATE_TEST_SUITE_P(
    Tools, CursorTable,
    testing::Values(
        CursorCase{32771, 0, 0, 0, -1, Res(131)}, CursorCase{32772, 0, 0, 0, -1, Res(132)},
        CursorCase{32773, 0, 0, 0, -1, Stock(wxCURSOR_ARROW)},
        CursorCase{32773, 0, 0, 2, -1, Res(328)}, CursorCase{32774, 0, 0, 0, -1, Res(136)},
        CursorCase{32775, 0, 0, 0, -1, Res(140)}, CursorCase{32777, 0, 0, 0, -1, Res(133)},
        CursorCase{11045, 0, 0, 0, -1, Res(133)}, CursorCase{32786, 0, 0, 0, -1, Res(158)},
        CursorCase{32788, 0, 0, 0, -1, Res(137)},
        CursorCase{32788, 0, VF_KILOMETERS, 0, -1, Res(168)},
        CursorCase{32790, 0, 0, 0, -1, Res(141)}, CursorCase{32799, 0, 0, 0, -1, Res(173)},
        CursorCase{32812, 0, 0, 0, -1, Stock(wxCURSOR_IBEAM)},
        CursorCase{32824, 0, 0, 0, -1, Res(175)}, CursorCase{32832, 0, 0, 0, -1, Res(193)},
        CursorCase{11014, 32774, 0, 0, -1, Res(136)},
        CursorCase{11014, 11014, 0, 0, -1, Stock(wxCURSOR_SIZING)},
        CursorCase{11036, 0, 0, 0, -1, {ViewCursorChoice::Wait, wxCURSOR_WAIT}},
        CursorCase{12345, 0, 0, 0, -1, Stock(wxCURSOR_ARROW)},
        // A resize handle decides before the tool.
        CursorCase{32790, 0, 0, 0, 0, Stock(wxCURSOR_SIZENWSE)},
        CursorCase{32790, 0, 0, 0, 8, Stock(wxCURSOR_SIZENWSE)},
        CursorCase{32790, 0, 0, 0, 1, Stock(wxCURSOR_SIZENS)},
        CursorCase{32790, 0, 0, 0, 7, Stock(wxCURSOR_SIZENS)},
        CursorCase{32790, 0, 0, 0, 2, Stock(wxCURSOR_SIZENESW)},
        CursorCase{32790, 0, 0, 0, 6, Stock(wxCURSOR_SIZENESW)},
        CursorCase{32790, 0, 0, 0, 3, Stock(wxCURSOR_SIZEWE)},
        CursorCase{32790, 0, 0, 0, 5, Stock(wxCURSOR_SIZEWE)},
        CursorCase{32790, 0, 0, 0, 4, {ViewCursorChoice::Keep, 0}}));

TEST(ViewCursors, EveryPictureIsARealCursor) {
  // These are the resource ids that the table above expects, so an id added there belongs here
  // too.
  for (int id : {131, 132, 133, 136, 137, 140, 141, 158, 168, 173, 175, 193, 328})
    EXPECT_TRUE(ViewCursor(id).IsOk()) << id;
}

// A view in a real window inside a frame.
class ViewLifecycle : public zw::test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    frame = new wxFrame(nullptr, wxID_ANY, "view", wxDefaultPosition, wxSize(400, 300));
  }
  // The order matters: the window goes while its document still exists, and the globals are
  // cleared before the document is freed, so that the next test does not start with dangling
  // pointers.
  void TearDown() override {
    delete frame;  // the view window goes with it
    g_pView = nullptr;
    g_pDoc = nullptr;
    doc.reset();
    ProgramTest::TearDown();
  }
  // The document is attached before the window is created. The two counters show which events get
  // past the view's filtering. Neither handler calls Skip, so an event that reaches one of them
  // stops there. A failed ASSERT_TRUE here leaves this helper, not the test that called it.
  void MakeView() {
    doc = std::make_unique<CZonewrightDoc>();
    view = new CZonewrightView;
    view->SetDocument(doc.get());
    ASSERT_TRUE(view->Create(frame));
    frame->Show();
    view->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent&) { ++ups; });
    view->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent&) { ++keys; });
  }
  // The event is handled before this returns, so a test can check the counters on the next line
  // without running the event loop.
  void Send(wxEvent& event) {
    event.SetEventObject(view);
    view->ProcessWindowEvent(event);
  }
  // Must run before the opening sequence loads the cartography. Its two units are what the tests
  // below count as UnitCount 2.
  void WriteFixture() {
    auto layer = zw::test::MakeFixtureLayer(1, "Counties", 8, LAYER_ALIGNMENT_CANDIDATE);
    layer.units = {zw::test::SquareUnit("001", "Adams", 0, 0),
                   zw::test::SquareUnit("002", "Brown", 1, 0)};
    ASSERT_TRUE(zw::test::WriteCartography(ProgramDir(), {layer}));
  }
  // Runs the event loop until the condition holds (or a generous deadline).
  template <class F>
  bool WaitFor(F condition) {
    // The condition is evaluated once more after the loop, so it must have no side effects. A
    // timeout after ten seconds returns false rather than failing by itself, which is why callers
    // wrap the call in ASSERT_TRUE.
    wxStopWatch watch;
    while (!condition() && watch.Time() < 10000) {
      wxTheApp->Yield(true);
      wxMilliSleep(5);
    }
    return condition();
  }

  wxFrame* frame = nullptr;
  // Not owned here: the frame deletes it as its child window.
  CZonewrightView* view = nullptr;
  std::unique_ptr<CZonewrightDoc> doc;
  int ups = 0, keys = 0;
};

TEST_F(ViewLifecycle, HeldKeysActOnce) {
  MakeView();
  // Three presses with no release between them are what auto-repeat of a held key looks like.
  for (int i = 0; i < 3; ++i) {
    wxKeyEvent down(wxEVT_KEY_DOWN);
    down.m_keyCode = WXK_DELETE;
    Send(down);
  }
  EXPECT_EQ(keys, 1);
  // The release arms the key again, so the next press counts as a new one.
  wxKeyEvent up(wxEVT_KEY_UP);
  up.m_keyCode = WXK_DELETE;
  Send(up);
  wxKeyEvent again(wxEVT_KEY_DOWN);
  again.m_keyCode = WXK_DELETE;
  Send(again);
  EXPECT_EQ(keys, 2);
}

TEST_F(ViewLifecycle, AReleaseWithoutAPressIsIgnored) {
  MakeView();
  wxMouseEvent up(wxEVT_LEFT_UP);
  Send(up);
  EXPECT_EQ(ups, 0);
  // Set by hand in place of a real press: the view lets a release through when this flag is set.
  view->Flags |= VF_BUTTON_DOWN;
  wxMouseEvent real(wxEVT_LEFT_UP);
  Send(real);
  EXPECT_EQ(ups, 1);
}

TEST_F(ViewLifecycle, AMoveAfterAReleaseOutsideEndsTheGesture) {
  MakeView();
  int moves = 0;
  wxPoint upAt;
  view->Bind(wxEVT_MOTION, [&](wxMouseEvent&) { ++moves; });
  // Handlers bound later run first. This one sees the release before the counter bound in
  // MakeView, and without Skip the counter would stay at 0.
  view->Bind(wxEVT_LEFT_UP, [&](wxMouseEvent& e) {
    upAt = e.GetPosition();
    e.Skip();
  });
  // No button is down on the test display.
  wxMouseEvent move(wxEVT_MOTION);
  move.SetPosition(wxPoint(30, 40));
  Send(move);
  EXPECT_EQ(ups, 0) << "no press, nothing to end";
  // The flag now says that a button is down while the event says that none is. The view takes this
  // as a release it missed and sends one at the position of the move.
  view->Flags |= VF_BUTTON_DOWN;
  Send(move);
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(upAt, wxPoint(30, 40));
  // Ending the gesture does not swallow the move itself: both moves arrive.
  EXPECT_EQ(moves, 2);
}

TEST_F(ViewLifecycle, TimersAreKilledWhenTheyFire) {
  MakeView();
  int fired = 0;
  view->SetTimerHandler(IDT_MAP_TIP, [&] { ++fired; });
  view->StartTimer(IDT_MAP_TIP, 10);
  view->StartTimer(4242, 10);  // an id of no one
  ASSERT_TRUE(WaitFor([&] { return fired > 0; }));
  EXPECT_FALSE(view->IsTimerRunning(IDT_MAP_TIP));
  // A timer without a handler is stopped as well, and waiting for it gives the first timer time to
  // fire again if it were still running.
  ASSERT_TRUE(WaitFor([&] { return !view->IsTimerRunning(4242); }));
  EXPECT_EQ(fired, 1);
}

TEST_F(ViewLifecycle, RedrawQueueTimerStopsWithoutAMap) {
  MakeView();
  int drains = 0;
  view->SetTimerHandler(IDT_REDRAW_QUEUE, [&] { ++drains; });
  view->StartTimer(IDT_REDRAW_QUEUE, 10);
  // Calling the timer function directly avoids waiting for the interval. With MapReady at 0 it
  // stops the timer and does not call the handler.
  view->OnViewTimer(IDT_REDRAW_QUEUE);
  EXPECT_FALSE(view->IsTimerRunning(IDT_REDRAW_QUEUE));
  EXPECT_EQ(drains, 0);
  // With a map the queue's own handler decides when the timer stops.
  view->MapReady = 1;
  // The long interval keeps the timer from firing by itself, so the one drain counted comes from
  // the direct call.
  view->StartTimer(IDT_REDRAW_QUEUE, 1000);
  view->OnViewTimer(IDT_REDRAW_QUEUE);
  EXPECT_EQ(drains, 1);
  EXPECT_TRUE(view->IsTimerRunning(IDT_REDRAW_QUEUE));
}

TEST_F(ViewLifecycle, StartUpsEmptyDocumentLoadsNothing) {
  MakeView();
  // Empty arguments still publish the view and its document in the globals, but start no opening
  // timer.
  view->OnInitialUpdate({});
  EXPECT_EQ(g_pView, view);
  EXPECT_EQ(g_pDoc, doc.get());
  EXPECT_FALSE(view->IsTimerRunning(IDT_OPEN_DOCUMENT));
}

TEST_F(ViewLifecycle, OpeningRunsTheLoadSequence) {
  WriteFixture();
  MakeView();
  // The title is set at once from the path, while the loading waits for the timer. That is why
  // MapReady is still 0 below.
  view->OnInitialUpdate({true, false, "C:\\My.Maps\\East.v2.atr", false});
  EXPECT_EQ(doc->Title, "East");
  EXPECT_TRUE(view->IsTimerRunning(IDT_OPEN_DOCUMENT));
  EXPECT_EQ(view->MapReady, 0);
  // Marked as modified before the load, so that the last check proves the sequence clears the
  // flag.
  doc->SetModifiedFlag(true);
  ASSERT_TRUE(WaitFor([&] { return view->MapReady != 0; }));
  EXPECT_FALSE(view->IsTimerRunning(IDT_OPEN_DOCUMENT));
  EXPECT_EQ(doc->UnitCount, 2);
  EXPECT_EQ(view->CurrentTool, 32773u);
  EXPECT_FALSE(doc->IsModified());
}

TEST_F(ViewLifecycle, TheWizardFinishesTheOpeningItself) {
  WriteFixture();
  MakeView();
  // With the last argument true the timer step loads the units but leaves MapReady at 0.
  view->OnInitialUpdate({true, false, "East.atr", true});
  view->OnViewTimer(IDT_OPEN_DOCUMENT);
  EXPECT_EQ(doc->UnitCount, 2);
  EXPECT_EQ(view->MapReady, 0);
}

TEST_F(ViewLifecycle, AFailedLoadLeavesAnUntitledDocumentWithoutPath) {
  // No cartography table in the program folder.
  MakeView();
  // The failed load has to empty this path, so it must hold something beforehand.
  theApp.DocPath = WorkDir() + "East.atr";
  view->OnInitialUpdate({true, false, theApp.DocPath, false});
  view->OnViewTimer(IDT_OPEN_DOCUMENT);
  EXPECT_EQ(view->MapReady, 0);
  EXPECT_EQ(doc->Title, "Untitled");
  EXPECT_TRUE(theApp.DocPath.empty());
  EXPECT_FALSE(view->IsTimerRunning(IDT_OPEN_DOCUMENT));
}

TEST_F(ViewLifecycle, TheNewRoadSetsUpTheDocumentAtOnce) {
  WriteFixture();
  MakeView();
  // The application object outlives the test, so the flag is put back to true at the end. A fatal
  // assertion added in between would skip that line.
  theApp.AskHierarchySetup = false;
  // The second argument chooses this road: the load is finished when the call returns, and no
  // timer is started.
  view->OnInitialUpdate({true, true, "", false});
  EXPECT_FALSE(view->IsTimerRunning(IDT_OPEN_DOCUMENT));
  EXPECT_EQ(view->MapReady, 1);
  EXPECT_EQ(doc->UnitCount, 2);
  EXPECT_EQ(doc->Title, "Untitled");
  // The loaded layers get a drawing order, the alignment layer first.
  EXPECT_NE(doc->DrawOrder[0], -1);
  theApp.AskHierarchySetup = true;
}

TEST_F(ViewLifecycle, OpeningReadsTheDocumentFileAndKeepsItsStoredView) {
  WriteFixture();
  const std::string path = WorkDir() + "East.atr";
  {
    // A document saved with a zoom and centre of its own.
    auto saved = std::make_unique<CZonewrightDoc>();
    auto* first = new CZonewrightView;
    first->SetDocument(saved.get());
    ASSERT_TRUE(first->Create(frame));
    theApp.AskHierarchySetup = false;
    first->OnInitialUpdate({true, true, "", false});
    theApp.AskHierarchySetup = true;
    // Values that differ from the default zoom and from a centre computed from the extent would be
    // lost if opening fitted the map again.
    first->Zoom = 3.0f;
    first->CenterX = 0.75f;
    ASSERT_TRUE(saved->WriteDocumentFile(path));
    saved->SetModifiedFlag(false);
    // The view goes before its document, which is freed at the end of this block. OnInitialUpdate
    // had put both in the globals, so these are cleared too.
    first->Destroy();
    g_pView = nullptr;
    g_pDoc = nullptr;
  }
  MakeView();
  theApp.DocPath = path;
  view->OnInitialUpdate({true, false, path, false});
  view->OnViewTimer(IDT_OPEN_DOCUMENT);
  EXPECT_EQ(view->MapReady, 1);
  EXPECT_EQ(doc->Title, "East");
  EXPECT_FLOAT_EQ(view->Zoom, 3.0f);
  EXPECT_FLOAT_EQ(view->CenterX, 0.75f);
  EXPECT_FALSE(doc->IsModified());
  EXPECT_EQ(theApp.DocPath, path);
  theApp.DocPath.clear();
}

TEST_F(ViewLifecycle, AMissingDocumentLeavesTheMapUnreadyAndUntitled) {
  WriteFixture();
  MakeView();
  // Here the cartography exists and the document file does not. The outcome must match that of a
  // failed cartography load: no map, no title and no path.
  theApp.DocPath = WorkDir() + "Gone.atr";
  view->OnInitialUpdate({true, false, theApp.DocPath, false});
  view->OnViewTimer(IDT_OPEN_DOCUMENT);
  EXPECT_EQ(view->MapReady, 0);
  EXPECT_EQ(doc->Title, "Untitled");
  EXPECT_TRUE(theApp.DocPath.empty());
}

TEST_F(ViewLifecycle, CursorFollowsTheToolOnceTheMapIsReady) {
  MakeView();
  // Returns a fresh event each time, so a cursor set by an earlier request cannot leak into a
  // later check.
  auto ask = [&] {
    wxSetCursorEvent event(5, 5);
    Send(event);
    return event;
  };
  view->CurrentTool = 32771;
  // No map: the standard arrow, whatever the tool.
  wxSetCursorEvent before = ask();
  EXPECT_TRUE(before.HasCursor());
  EXPECT_FALSE(before.GetCursor().IsSameAs(ViewCursor(131)));
  view->MapReady = 1;
  // IsSameAs compares shared data, not pictures, so this also needs ViewCursor to hand out the
  // same cursor for the same id on each call.
  EXPECT_TRUE(ask().GetCursor().IsSameAs(ViewCursor(131)));
  view->CurrentTool = 32788;
  view->Flags |= VF_KILOMETERS;
  EXPECT_TRUE(ask().GetCursor().IsSameAs(ViewCursor(168)));
}

}  // namespace
