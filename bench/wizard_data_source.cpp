// The Select Data Source page of the started program showing record 30,000
// of a 33,000-row csv file (read through the driver manager and the
// program's desktop-file driver): the listing rewinds the link and fetches
// from the first record each time. Should take under 200 ms.
// Run under a display: xvfb-run -a -s "-screen 0 1600x1200x24" ./bench/zw_bench_wizard_data_source
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/support/BenchFolders.h"
#include "bench/support/StartedProgram.h"
#include "datasources/DataLink.h"
#include "document/Cartography.h"
#include "mapview/ViewGlobals.h"
#include "mapview/ZonewrightView.h"
#include "shell/MainFrame.h"
#include "shell/WizardData.h"
#include "shell/WizardDataSourcePage.h"
#include "shell/WizardTextList.h"
#include "shell/ZonewrightApp.h"

namespace {

constexpr int kRows = 33000;
constexpr int kShownRecord = 29999;  // the 30,000th, counted from 0

std::string NewFolder(const char* pattern) {
  std::string tmpl = std::string("/tmp/") + pattern + ".XXXXXX";
  return std::string(::mkdtemp(tmpl.data())) + "/";
}

void WriteTable(const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  out << "ZIP,TERRITORY,DISTRICT,REGION\r\n";
  char code[16];
  for (int i = 0; i < kRows; ++i) {
    std::snprintf(code, sizeof code, "%05d", i);
    out << code << ",Territory " << i / 66 << ",District " << i / 660 << ",Region " << i / 4125 << "\r\n";
  }
}

void BM_ShowRecord30000(benchmark::State& state) {
  const std::string build = zw::bench::BuildFolder();
  if (!std::filesystem::exists(build + kCartographyTable)) {
    state.SkipWithError("no default cartography: build the target 'cartography' first");
    return;
  }
  setenv("ODBCSYSINI", ZW_ODBCINST_DIR, 1);
  const std::string work = NewFolder("zwbench-wizard");
  const std::string user = NewFolder("zwbench-user");
  WriteTable(work + "zips.csv");
  std::string shown;
  {
    zw::bench::StartedProgram started(build, user);
    if (!started.Ready()) {
      state.SkipWithError("the program did not start");
      return;
    }
    // The page as the wizard shows it again over a linked table.
    theApp.WizardRunning = true;
    g_WizardMethod = METHOD_FROM_TABLE;
    g_pAlignLink = new CDataLink;
    g_pAlignLink->SourceType = SOURCE_TEXT;
    g_pAlignLink->Path = work + "zips.csv";
    g_pAlignLink->FileName = "zips.csv";
    g_pAlignLink->FileTitle = "zips";
    g_pAlignLinkSettings = new DataLinkSettings;
    {
      CWizardDataSourcePage page(theApp.MainFrame, g_pView);
      page.RecordIndex = kShownRecord - 1;
      page.OpenPage();
      page.Show();
      for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        page.NextRecord();
        page.Update();
        const auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        if (page.RecordIndex != kShownRecord) {
          state.SkipWithError("the page did not reach the record");
          break;
        }
        shown = page.Fields()->Text(0).ToStdString();
        page.PreviousRecord();
      }
      page.LeavePage();
    }
    delete g_pAlignLink;
    delete g_pAlignLinkSettings;
    g_pAlignLink = nullptr;
    g_pAlignLinkSettings = nullptr;
    theApp.WizardRunning = false;
  }
  state.SetLabel("first field " + shown);
  std::error_code ec;
  std::filesystem::remove_all(work, ec);
  std::filesystem::remove_all(user, ec);
}
BENCHMARK(BM_ShowRecord30000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
