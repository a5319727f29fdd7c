/*
 * Runs the whole program inside a test, from a new user's folders to the closing of its main
 * window. SetUp prepares the folders and, unless a test starts the program itself, calls Start,
 * which returns once the map is drawn. The helpers then turn units, tree items and toolbar
 * commands into screen points for the input object to act on. The program's state lives in globals
 * such as theApp, g_pDoc and g_pView, so TearDown has to undo what one test did before the next
 * begins.
 */
#include "tests/support/RunningProgram.h"

#include <wx/app.h>
#include <wx/menu.h>
#include <wx/toolbar.h>

#include <filesystem>

#include "document/Cartography.h"
#include "document/Globals.h"
#include "mapview/ViewGlobals.h"
#include "document/LevelNames.h"
#include "document/ZonewrightDoc.h"
#include "mapview/ViewLifecycle.h"
#include "mapview/ZonewrightView.h"
#include "platform/AppFolders.h"
#include "platform/Settings.h"
#include "tests/support/StartupWizardAnswers.h"
#include "resources/CommandIds.h"
#include "platform/gui/ImageObject.h"
#include "shell/MainFrame.h"
#include "shell/ZonewrightApp.h"
#include "sidepanel/HierarchyPage.h"

namespace zw::test {

namespace {
constexpr int kCountiesLayerCode = 600102;
// Pixels between a popup menu's edge and its first or last entry.
constexpr int kMenuMargin = 4;
}

void RunningProgramTest::SetUp() {
  PrepareNewUser();
  // The skip in PrepareNewUser returns from that function only, so it has to be asked for here.
  if (!IsSkipped() && startInSetUp) Start();
}

void RunningProgramTest::PrepareNewUser() {
  const std::string build = ZW_BINARY_DIR "/";
  if (!std::filesystem::exists(build + kCartographyTable)) GTEST_SKIP() << "no default cartography in the build folder";
  SetProgramFolder(build);
  SetUserFolder(user_.Path());
  UseSettingsFile(user_.File("settings.conf"));
  ResetMapUnitCount();
  g_LevelNames.Reset();
  // A fresh application object, so that nothing set on it by an earlier test carries over.
  theApp = CZonewrightApp();
  theApp.SplashSeconds = -1;
  // A window of a laptop's size at the top left of the display.
  CMainFrame::SetInitialRect(wxRect(0, 0, 1280, 860));
}

void RunningProgramTest::Start(const std::vector<std::string>& args, const std::function<void()>& started,
                               bool waitForMap) {
  started_ = true;
  // Not about the wizard: its way to a new, empty document.
  if (answerWizard) AnswerStartupWizardWithEmptyDocument();
  const bool initialised = theApp.InitInstance(args);
  // Stopped before the checks: a failed ASSERT returns at once and would leave the answering on.
  if (answerWizard) StopAnsweringStartupWizard();
  ASSERT_TRUE(initialised);
  ASSERT_NE(theApp.MainFrame, nullptr);
  if (started) started();
  if (!waitForMap) return;
  ASSERT_TRUE(WaitFor([] { return g_pView && g_pView->MapReady; }));
  ASSERT_TRUE(MapSettled());
}

void RunningProgramTest::TearDown() {
  // Skipped or never started: there is no window or document to close, only the settings file to
  // let go.
  if (!started_) {
    UseSettingsFile("");
    return;
  }
  if (g_pDoc) {
    // Cleared first, so that the document closes as an unchanged one.
    g_pDoc->SetModifiedFlag(false);
    g_pDoc->CloseDocument();
  }
  delete theApp.MainFrame;
  theApp.ExitInstance();
  Settle();
  CMainFrame::SetInitialRect(wxRect());
  UseSettingsFile("");
  ResetMapUnitCount();
}

CMainFrame* RunningProgramTest::Frame() const { return theApp.MainFrame; }
CZonewrightView* RunningProgramTest::View() const { return g_pView; }
CZonewrightDoc* RunningProgramTest::Doc() const { return g_pDoc; }
CHierarchyPage* RunningProgramTest::TreePage() const { return HierarchyPage(); }

wxPoint RunningProgramTest::ToolButton(int command) {
  // GTK tells nothing of where its tool buttons sit; the toolbar names the
  // button the pointer enters. One sweep along the bar finds them all.
  wxToolBar* bar = Frame()->GetToolBar();
  // Disabled buttons take no pointer: a button enabled since is swept anew.
  if (!toolSpans_.count(command)) toolSpans_.clear();
  // The sweep moves the real pointer along the bar's middle in steps of 3 pixels and notes the
  // first and last x at which each command was the one entered. Later calls reuse the spans.
  if (toolSpans_.empty()) {
    int entered = wxID_ANY;
    auto watch = [&entered](wxCommandEvent& e) {
      entered = e.GetSelection();
      e.Skip();
    };
    bar->Bind(wxEVT_TOOL_ENTER, watch);
    const int y = bar->GetClientSize().y / 2;
    for (int x = 2; x < bar->GetClientSize().x; x += 3) {
      input.MoveTo(bar->ClientToScreen(wxPoint(x, y)));
      // The toolkit reports -1 when the pointer leaves a button. Within a button no new event
      // comes, so the last id keeps counting.
      if (entered == wxID_ANY || entered < 0) continue;
      auto& span = toolSpans_[zw::CommandFromWxId(entered)];
      // The sweep begins at x = 2, so 0 can only mean a span not yet set.
      if (span.first == 0) span.first = x;
      span.second = x;
    }
    // The handler writes to a local variable and must be gone before this function returns.
    bar->Unbind(wxEVT_TOOL_ENTER, watch);
    input.MoveTo(ViewOnScreen().GetPosition() + wxPoint(5, 5));
  }
  const auto span = toolSpans_.find(command);
  EXPECT_NE(span, toolSpans_.end()) << "no toolbar button for " << command;
  if (span == toolSpans_.end()) return wxPoint();
  // The middle of the span: first 32 and last 53 give x = 42.
  return bar->ClientToScreen(wxPoint((span->second.first + span->second.second) / 2, bar->GetClientSize().y / 2));
}

wxPoint RunningProgramTest::MapPoint(float x, float y) const {
  View()->PrepareMapDC(nullptr);
  const PointL d = View()->DcMap.ToDevice(View()->MapToDevice(x, y));
  return View()->ClientToScreen(wxPoint(d.x, d.y));
}

wxPoint RunningProgramTest::UnitPoint(int unit) const {
  const UnitGeometry& g = Doc()->Geometry[unit];
  return MapPoint(g.LabelX, g.LabelY);
}

wxPoint RunningProgramTest::TreeLabel(int item) const {
  wxRect r;
  EXPECT_TRUE(TreePage()->Tree()->GetBoundingRect(TreePage()->NodeOf(item), r, true)) << "no node for item " << item;
  return TreePage()->Tree()->ClientToScreen(wxPoint(r.x + r.width / 2, r.y + r.height / 2));
}

wxRect RunningProgramTest::ViewOnScreen() const {
  return wxRect(View()->ClientToScreen(wxPoint(0, 0)), View()->GetClientSize());
}

int RunningProgramTest::County(const char* code) const {
  // A missing county fails the test without stopping it, so the caller still gets the result of
  // the search.
  const int unit = Doc()->FindUnit(code, kCountiesLayerCode);
  EXPECT_GT(unit, 0) << "county " << code;
  return unit;
}

bool RunningProgramTest::MapSettled() {
  // The view is looked up anew at each poll, since it may not exist yet or may be gone. Both
  // timers count as pending work, as a redraw may still follow from them.
  const bool done = WaitFor([] {
    return g_pView && !g_pView->Drawing && !g_pView->PaintPending && !g_pView->IsTimerRunning(IDT_REDRAW_QUEUE) &&
           !g_pView->IsTimerRunning(IDT_WHEEL_END);
  });
  Settle();
  return done;
}

wxColour RunningProgramTest::ShownAt(int unit) {
  MapSettled();
  return input.PixelAt(UnitPoint(unit));
}

void RunningProgramTest::AnswerDestination(const std::string& name) {
  // Only registers the answer and returns, so call it before the step that opens the dialog. The
  // name is captured by value because the answer runs later.
  input.WhenWindowOpens([this, name](const wxRect&) {
    input.Type(name);
    input.Key(WXK_RETURN);
  });
}

void RunningProgramTest::RunTreeCommand(int item, int command, std::function<void()> then) {
  bool chosen = false;
  // Registered before the right click, since the menu may open while Click is still handling
  // events. A failed ASSERT in here leaves only this function; chosen then stays false and the
  // wait below fails too.
  input.WhenMenuOpens([this, command, then, &chosen](const wxRect& shown) {
    // The menu is on the screen: its entries are text rows of one height
    // between a small margin at the top and the bottom. The command's entry
    // is clicked, as a user does.
    wxMenu* menu = TreePage()->Popup.get();
    ASSERT_NE(menu, nullptr);
    int index = -1, k = 0;
    for (wxMenuItem* entry : menu->GetMenuItems()) {
      if (zw::CommandFromWxId(entry->GetId()) == command) index = k;
      ++k;
    }
    ASSERT_GE(index, 0) << "the menu has no entry " << command;
    // A menu 128 pixels high with 5 entries has rows of (128 - 8) / 5 = 24; the entry at index 2
    // is clicked at 4 + 24 * 2.5 = 64 from the top.
    const double row = static_cast<double>(shown.height - 2 * kMenuMargin) / k;
    const wxPoint at = shown.GetPosition() + wxPoint(shown.width / 3, kMenuMargin + static_cast<int>(row * (index + 0.5)));
    input.MoveTo(at);
    // Runs before the press, so that an answer it registers is in place when the command opens its
    // window.
    if (then) then();
    chosen = true;
    input.Press(1);
    input.Release(1);
  });
  input.Click(TreeLabel(item), 3);
  ASSERT_TRUE(WaitFor([&chosen] { return chosen; })) << "no menu for item " << item;
  MapSettled();
}

void RunningProgramTest::Screenshot(const std::string& name) {
  MapSettled();
  zw::EnsureImageHandlers();
  input.Capture(Frame()->GetScreenRect()).SaveFile(ArtifactFolder() + name + ".png", wxBITMAP_TYPE_PNG);
}

}  // namespace zw::test
