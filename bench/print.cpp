// Printing as the user waits for it, in the started program on the default
// map: the counties map to a PDF page at 300 dpi through the GTK print
// dialog ("Print to File", confirmed at once), and a batch of 20 JPEG pages
// with the wait after each page at 0.
// Run under a display: xvfb-run -a -s "-screen 0 1600x1200x24" ./bench/zw_bench_print
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "bench/support/BenchFolders.h"
#include "bench/support/StartedProgram.h"
#include "document/Cartography.h"
#include "document/Globals.h"
#include "document/ZonewrightDoc.h"
#include "mapview/PrintJob.h"
#include "mapview/ViewGlobals.h"
#include "mapview/ZonewrightView.h"
#include "sidepanel/HierarchyPage.h"
#include "sidepanel/PrintCommands.h"
#include "sidepanel/SidePane.h"
#include "tests/support/GtkPrintDriver.h"
#include "tests/support/PdfPage.h"

namespace {

using zw::bench::StartedProgram;

// Times two ways of getting pages out of the running program: one PDF page through the print
// dialog, and a batch of picture files. Each benchmark checks that the default map has been built,
// makes temporary folders holding it and starts the program on them; the view, document and side
// pane are then reached through globals. The folders are declared before the program, so they are
// removed only after it has been destroyed. Only the print call lies between the two clock
// readings, and the check of what was written follows it.
struct Folders {
  Folders() : program(zw::bench::NewTempFolder("zwbench")), user(zw::bench::NewTempFolder("zwbench-user")), out(zw::bench::NewTempFolder("zwbench-out")) {
    std::filesystem::create_directories(program + "Maps");
    zw::bench::LinkDefaultCartography(program);
  }
  ~Folders() {
    std::error_code ec;
    // The error code keeps remove_all from throwing out of the destructor.
    for (const std::string& f : {program, user, out}) std::filesystem::remove_all(f, ec);
  }
  std::string program, user, out;
};

bool HaveCartography(benchmark::State& state) {
  if (std::filesystem::exists(zw::bench::BuildFolder() + kCartographyTable)) return true;
  state.SkipWithError("no default cartography: build the target 'cartography' first");
  return false;
}

void BM_PrintCountiesToPdf(benchmark::State& state) {
  if (!HaveCartography(state)) return;
  Folders folders;
  StartedProgram started(folders.program, folders.user);
  if (!started.Ready() || !g_pView) {
    state.SkipWithError("the program did not start");
    return;
  }
  zw::test::GtkPrintDriver driver;
  int job = 0;
  for (auto _ : state) {
    // A new name for each pass, page1.pdf, page2.pdf and so on, so the page count below can't be
    // met by an earlier pass's file.
    const std::string pdf = folders.out + "page" + std::to_string(++job) + ".pdf";
    zw::test::GtkPrintDriver::OutputTo(zw::print::ProgramPrintData(), pdf);
    const auto t0 = std::chrono::steady_clock::now();
    const bool printed = g_pView->PrintView(1);
    const auto t1 = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    if (!printed || zw::test::ReadPdfInfo(pdf).pages != 1) state.SkipWithError("no page printed");
  }
  state.counters["units"] = g_pDoc ? g_pDoc->UnitCount : 0;
}
// With manual time the library uses the seconds given to SetIterationTime, so reading the PDF back
// costs nothing in the result.
BENCHMARK(BM_PrintCountiesToPdf)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_JpegBatchOf20Pages(benchmark::State& state) {
  if (!HaveCartography(state)) return;
  Folders folders;
  StartedProgram started(folders.program, folders.user);
  CHierarchyPage* page = g_pSidePane ? g_pSidePane->HierarchyPage() : nullptr;
  if (!started.Ready() || !g_pView || !page) {
    state.SkipWithError("the program did not start");
    return;
  }
  // 20 territories of 20 counties each.
  CZonewrightDoc& doc = *g_pDoc;
  CZonewrightView& view = *g_pView;
  PrintBatch batch;
  // Indexed by item number, not by territory, so it must be longer than the highest item number
  // ticked below.
  batch.ticked.assign(25003, 0);
  batch.format = 6;
  // Kept outside the loop so that each territory goes on from the unit where the one before it
  // stopped.
  int unit = 1;
  for (int t = 0; t < 20; ++t) {
    if (page->AddHierarchyItem(LEVEL_TERRITORY, "T" + std::to_string(t + 1)) != AddItemResult::Added) break;
    const int item = doc.ItemCount;
    // AssignUnit is given no target, so the new territory has to be made the current one first.
    doc.CurrentItem[LEVEL_TERRITORY] = item;
    for (int n = 0; n < 20 && unit <= doc.UnitCount; ++unit) {
      // Units of other layers are passed over without counting towards the 20.
      if (doc.Units[unit].Layer != view.AlignmentLayer) continue;
      view.AssignUnit(unit, false);
      ++n;
    }
    batch.ticked[static_cast<size_t>(item)] = 1;
  }
  zw::print::BatchPageWaitSeconds = 0;
  int run = 0;
  for (auto _ : state) {
    // A fresh folder for each run, so the file count covers this run alone: 20 files, one for each
    // ticked territory.
    batch.folder = folders.out + "run" + std::to_string(++run) + "/";
    std::filesystem::create_directories(batch.folder);
    const auto t0 = std::chrono::steady_clock::now();
    RunPrintBatch(view, batch);
    const auto t1 = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(batch.folder)) files += e.is_regular_file() ? 1 : 0;
    state.counters["files"] = static_cast<double>(files);
    if (files != 20) state.SkipWithError("not every page was written");
  }
}
BENCHMARK(BM_JpegBatchOf20Pages)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
