/*
 * Starts the whole application inside a benchmark and waits by polling a condition from a timer
 * while a local event loop handles paints and other events. The constructor sets the folders and
 * settings before it replaces the global application object and initialises it, then waits for the
 * map to be drawn. The work goes through globals, so only one StartedProgram can live at a time.
 */
#include "bench/support/StartedProgram.h"

#include <wx/evtloop.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>

#include "document/Cartography.h"
#include "document/Globals.h"
#include "document/LevelNames.h"
#include "document/ZonewrightDoc.h"
#include "mapview/ViewGlobals.h"
#include "mapview/ZonewrightView.h"
#include "platform/AppFolders.h"
#include "platform/Settings.h"
#include "shell/MainFrame.h"
#include "shell/ZonewrightApp.h"
#include "tests/support/StartupWizardAnswers.h"

namespace zw::bench {

bool RunLoopUntil(const std::function<bool()>& done, int milliseconds) {
  wxStopWatch watch;
  bool held = done();
  if (held) return true;
  wxGUIEventLoop loop;
  wxTimer tick;
  // The condition is tested before the clock, so one that comes true on the last tick still counts
  // as success.
  tick.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    held = done();
    if (!held && watch.Time() < milliseconds) return;
    tick.Stop();
    loop.ScheduleExit();
  });
  tick.Start(1);
  loop.Run();
  return held;
}

bool MapOnScreen() {
  return g_pView && g_pView->MapReady && g_pView->BackBufferValid && !g_pView->Drawing && !g_pView->PaintPending;
}

StartedProgram::StartedProgram(const std::string& programDir, const std::string& userDir) {
  SetProgramFolder(programDir);
  SetUserFolder(userDir);
  UseSettingsFile(userDir + "settings.conf");
  ResetMapUnitCount();
  g_LevelNames.Reset();
  theApp = CZonewrightApp();
  theApp.SplashSeconds = -1;
  CMainFrame::SetInitialRect(wxRect(0, 0, 1600, 1000));
  zw::test::AnswerStartupWizardWithEmptyDocument();
  ready_ = theApp.InitInstance({});
  zw::test::StopAnsweringStartupWizard();
  // A failed start skips the wait, which could otherwise last the full time limit.
  ready_ = ready_ && RunLoopUntil(MapOnScreen);
}

StartedProgram::~StartedProgram() {
  if (g_pDoc) {
    g_pDoc->SetModifiedFlag(false);
    g_pDoc->CloseDocument();
  }
  delete theApp.MainFrame;
  theApp.ExitInstance();
  RunLoopUntil([] { return true; });
  CMainFrame::SetInitialRect(wxRect());
  UseSettingsFile("");
}

}  // namespace zw::bench
