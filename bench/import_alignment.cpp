// An alignment built from a table in the started program: every ZIP point
// of the default map (about 33,000 rows) into 500 territories, 50 districts
// and 8 regions, read from a csv file through the driver manager and the
// program's desktop-file driver, with the hierarchy tree and the progress bar
// on the screen, until the map is drawn again. Should take under 1 s.
// Run under a display: xvfb-run -a -s "-screen 0 1600x1200x24" ./bench/zw_bench_import_alignment
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/support/BenchFolders.h"
#include "bench/support/StartedProgram.h"
#include "datasources/DataLink.h"
#include "document/Cartography.h"
#include "document/Globals.h"
#include "document/ZonewrightDoc.h"
#include "mapview/ViewGlobals.h"
#include "mapview/ZonewrightView.h"

namespace {

constexpr int kZipLayerCode = 600104;
constexpr int kTerritories = 500, kDistricts = 50, kRegions = 8;

int ZipSlot(const CZonewrightView& view) {
  for (int s = 1; s < kLayerSlots; ++s)
    if (view.LayerCode[s] == kZipLayerCode) return s;
  return 0;
}

// Every ZIP point in load order, neighbours sharing their territory.
int WriteZipTable(const CZonewrightDoc& doc, int slot, const std::string& path) {
  std::vector<std::string> codes;
  for (int u = 1; u <= doc.UnitCount; ++u)
    if (doc.Units[u].Layer == slot) codes.emplace_back(doc.Units[u].Code, strnlen(doc.Units[u].Code, sizeof doc.Units[u].Code));
  std::ofstream out(path, std::ios::binary);
  out << "ZIP,TERRITORY,DISTRICT,REGION\r\n";
  const size_t n = codes.size();
  for (size_t i = 0; i < n; ++i) {
    const size_t t = i * kTerritories / n, d = t * kDistricts / kTerritories, r = d * kRegions / kDistricts;
    out << codes[i] << ",Territory " << t << ",District " << d << ",Region " << r << "\r\n";
  }
  return static_cast<int>(n);
}

void BM_ImportEveryZipPoint(benchmark::State& state) {
  const std::string build = zw::bench::BuildFolder();
  if (!std::filesystem::exists(build + kCartographyTable)) {
    state.SkipWithError("no default cartography: build the target 'cartography' first");
    return;
  }
  setenv("ODBCSYSINI", ZW_ODBCINST_DIR, 1);
  const std::string work = zw::bench::NewTempFolder("zwbench-import");
  int rows = 0, assigned = 0, items = 0;
  for (auto _ : state) {
    const std::string user = zw::bench::NewTempFolder("zwbench-user");
    {
      zw::bench::StartedProgram started(build, user);
      if (!started.Ready()) {
        state.SkipWithError("the program did not start");
        break;
      }
      CZonewrightDoc& doc = *g_pDoc;
      const int slot = ZipSlot(*g_pView);
      // The default map's ZIP layer is no alignment candidate until the user
      // makes it one, as its layer properties allow.
      doc.Layers[slot].Flags |= LAYER_ALIGNMENT_CANDIDATE;
      rows = WriteZipTable(doc, slot, work + "zips.csv");
      const auto t0 = std::chrono::steady_clock::now();
      CDataLink link;
      link.SourceType = SOURCE_TEXT;
      link.Path = work + "zips.csv";
      link.FileName = "zips.csv";
      link.FileTitle = "zips";
      if (!link.Open()) {
        state.SkipWithError("the table did not open");
        break;
      }
      link.ImportAlignment(0, slot, 1, 2, 3);
      link.Close();
      zw::bench::RunLoopUntil(zw::bench::MapOnScreen);
      const auto t1 = std::chrono::steady_clock::now();
      state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
      assigned = 0;
      for (int u = 1; u <= doc.UnitCount; ++u) assigned += doc.Units[u].Layer == slot && doc.Units[u].Item >= kFirstUserItem;
      items = doc.ItemCount - kFirstUserItem + 1;
    }
    std::error_code ec;
    std::filesystem::remove_all(user, ec);
  }
  state.counters["rows"] = rows;
  state.counters["assigned"] = assigned;
  state.counters["items"] = items;
  std::error_code ec;
  std::filesystem::remove_all(work, ec);
}
BENCHMARK(BM_ImportEveryZipPoint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
