// The program's start until its map is on the screen, as the user waits for
// it after the splash: on the default cartography and on the largest map a
// document can hold, each at a first start (a new user: no settings, no
// containment cache) and a warm one. Also a lasso of every county of the
// default map and its undo in the started program, with its real window.
// Run under a display: xvfb-run -a -s "-screen 0 1600x1200x24" ./bench/zw_bench_program_startup
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>

#include "bench/support/BenchFolders.h"
#include "bench/support/StartedProgram.h"
#include "bench/support/SyntheticMap.h"
#include "document/Cartography.h"
#include "document/Globals.h"
#include "mapview/ViewGlobals.h"
#include "document/ZonewrightDoc.h"
#include "mapview/MouseInput.h"
#include "mapview/ZonewrightView.h"
#include "resources/CommandIds.h"
#include "shell/MainFrame.h"
#include "shell/ZonewrightApp.h"

namespace {

using zw::bench::StartedProgram;

// A program folder holding the default cartography or the largest map.
struct ProgramFolder {
  explicit ProgramFolder(bool largest) : path(zw::bench::NewTempFolder("zwbench")) {
    std::filesystem::create_directories(path + "Maps");
    if (largest) zw::bench::WriteLargestMap(path);
    else zw::bench::LinkDefaultCartography(path);
  }
  ~ProgramFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::string path;
};

void RunStartUps(benchmark::State& state, bool largest) {
  if (!largest && !std::filesystem::exists(zw::bench::BuildFolder() + kCartographyTable)) {
    state.SkipWithError("no default cartography: build the target 'cartography' first");
    return;
  }
  const bool firstStart = state.range(0) != 0;
  ProgramFolder program(largest);
  std::string user = zw::bench::NewTempFolder("zwbench-user");
  if (!firstStart) StartedProgram warmUp(program.path, user);  // leaves its cache and settings
  for (auto _ : state) {
    if (firstStart) {
      std::error_code ec;
      std::filesystem::remove_all(user, ec);
      user = zw::bench::NewTempFolder("zwbench-user");
    }
    // From the start to the map on the screen; the close is no part of it.
    const auto t0 = std::chrono::steady_clock::now();
    StartedProgram started(program.path, user);
    const auto t1 = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    if (!started.Ready()) state.SkipWithError("the program did not start");
    state.counters["units"] = g_pDoc ? g_pDoc->UnitCount : 0;
  }
  std::error_code ec;
  std::filesystem::remove_all(user, ec);
}

void BM_StartUpDefaultMap(benchmark::State& state) { RunStartUps(state, false); }
BENCHMARK(BM_StartUpDefaultMap)
    ->ArgName("first_start")->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_StartUpLargestMap(benchmark::State& state) { RunStartUps(state, true); }
BENCHMARK(BM_StartUpLargestMap)
    ->ArgName("first_start")->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

// The Alignment tool picked through the frame, then a lasso round every
// county released with Shift held (no dialog) and Edit > Undo, through the
// view's own mouse and command handlers, with the window, its status bar and
// progress bar on the screen.
void BM_LassoAllCountiesInTheProgram(benchmark::State& state) {
  if (!std::filesystem::exists(zw::bench::BuildFolder() + kCartographyTable)) {
    state.SkipWithError("no default cartography: build the target 'cartography' first");
    return;
  }
  ProgramFolder program(false);
  const std::string user = zw::bench::NewTempFolder("zwbench-user");
  {
    StartedProgram started(program.path, user);
    if (!started.Ready()) {
      state.SkipWithError("the program did not start");
      return;
    }
    CZonewrightView& view = *g_pView;
    CZonewrightDoc& doc = *g_pDoc;
    const int territory = zw::bench::AddBenchTerritory(doc, view, true);
    wxCommandEvent tool(wxEVT_MENU, zw::WxId(TOOL_ALIGNMENT));
    theApp.MainFrame->ProcessWindowEvent(tool);
    // A ring round the whole client area, in pixels.
    const wxSize size = view.GetClientSize();
    double lassoMs = 0, undoMs = 0;
    int moved = 0;
    for (auto _ : state) {
      doc.CurrentItem[LEVEL_TERRITORY] = territory;
      view.OnLButtonDown(wxPoint(1, size.y / 2), 0);
      for (int k = 1; k <= 24; ++k) {
        const double a = 3.14159265 + 6.2831853 * k / 24;
        view.OnMouseMove(wxPoint(static_cast<int>(size.x / 2 + (size.x / 2 - 1) * std::cos(a)),
                                 static_cast<int>(size.y / 2 + (size.y / 2 - 1) * std::sin(a))),
                         0);
      }
      zw::bench::RunLoopUntil(zw::bench::MapOnScreen);
      const auto t0 = std::chrono::steady_clock::now();
      view.OnLButtonUp(wxPoint(1, size.y / 2), wxMOD_SHIFT);
      zw::bench::RunLoopUntil(zw::bench::MapOnScreen);
      const auto t1 = std::chrono::steady_clock::now();
      moved = 0;
      for (uint32_t u = doc.Items[territory].FirstChild; u != 0; u = doc.Units[u].NextMember) ++moved;
      wxCommandEvent undo(wxEVT_MENU, zw::WxId(TOOL_UNDO));
      theApp.MainFrame->ProcessWindowEvent(undo);
      zw::bench::RunLoopUntil(zw::bench::MapOnScreen);
      const auto t2 = std::chrono::steady_clock::now();
      state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
      lassoMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
      undoMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["lasso_ms"] = lassoMs / n;
    state.counters["undo_ms"] = undoMs / n;
    state.counters["units_moved"] = moved;
  }
  std::error_code ec;
  std::filesystem::remove_all(user, ec);
}
BENCHMARK(BM_LassoAllCountiesInTheProgram)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
