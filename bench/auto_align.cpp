// Auto Align over an alignment layer of small squares whose label points lie
// uniformly over -125..-66 by 24..50: the search alone for 33,300 units with
// 300 assigned to 30 territories, and for 499,999 units with 300 and with
// 5,000 assigned; the assignment phase and the whole command; and the scan of
// every unit per candidate that the search stands in for, once.
// Run under a display: xvfb-run -a ./bench/zw_bench_auto_align
#include <benchmark/benchmark.h>

#include <cfloat>
#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "bench/support/BenchFolders.h"
#include "document/Cartography.h"
#include "document/LayerFileWriter.h"
#include "document/ZonewrightDoc.h"
#include "mapview/AutoAlignSearch.h"
#include "mapview/ZonewrightView.h"
#include "platform/StatusServices.h"
#include "tests/support/AutoAlignReference.h"

namespace {

using zw::bench::LoadedMap;

constexpr uint32_t kSeed = 20261219;

LoadedMap::Writer SquaresWriter(int units) {
  return [units](const std::string& dir) {
    ResetMapUnitCount();
    zw::cart::LayerFileWriter writer;
    writer.Open(dir + "Maps/BenchSquares.zwc",
                zw::cart::MakeLayerHeader("BenchSquares", "BenchSquares", SHAPE_POLYGON,
                                          LAYER_ALIGNMENT_CANDIDATE | LAYER_CONTAINMENT));
    std::mt19937 rng(kSeed);
    std::uniform_real_distribution<float> x(-125.0f, -66.0f), y(24.0f, 50.0f);
    const float half = 0.005f;
    for (int i = 0; i < units; ++i) {
      const float cx = x(rng), cy = y(rng);
      zw::cart::UnitSpec unit;
      unit.code = std::to_string(i + 1);
      unit.geometry.ShapeType = SHAPE_POLYGON;
      unit.geometry.LabelX = cx;
      unit.geometry.LabelY = cy;
      unit.recordFlags = RECORD_SINGLE_PART;
      unit.parts = {{{cx - half, cy - half}, {cx + half, cy - half}, {cx + half, cy + half}, {cx - half, cy + half},
                     {cx - half, cy - half}}};
      writer.AddUnit(unit);
    }
    writer.Close();
    zw::cart::WriteCartographyTable(dir + kCartographyTable, {{600201, "BenchSquares"}});
  };
}

// The benchmark's map (arguments: units, assigned) with every
// (units / assigned)-th unit in one of 30 territories in turn.
bool Prepare(benchmark::State& state, LoadedMap& map) {
  const int units = static_cast<int>(state.range(0)), assigned = static_cast<int>(state.range(1));
  if (!map.loaded || map.doc->UnitCount != units) {
    state.SkipWithError("the synthetic map did not load");
    return false;
  }
  CZonewrightView& view = *map.view;
  if (view.AlignmentLayer < 1) view.AlignmentLayer = 1;
  view.CurrentLevel = LEVEL_TERRITORY;
  view.SetTool(TOOL_QUERY);
  std::vector<int> territories;
  for (int t = 0; t < 30; ++t) territories.push_back(zw::bench::AddBenchTerritory(*map.doc, view, false));
  const int step = units / assigned;
  for (int k = 0; k < assigned; ++k) {
    map.doc->CurrentItem[LEVEL_TERRITORY] = territories[static_cast<size_t>(k % 30)];
    view.AssignUnit(1 + k * step, false);
  }
  return true;
}

int Found(const std::vector<uint32_t>& table) {
  int n = 0;
  for (uint32_t t : table) n += t != 0;
  return n;
}

void BM_AutoAlignSearch(benchmark::State& state) {
  LoadedMap map(SquaresWriter(static_cast<int>(state.range(0))));
  if (!Prepare(state, map)) return;
  int found = 0;
  for (auto _ : state) {
    const zw::autoalign::SearchResult result =
        zw::autoalign::FindNearestTerritories(*map.view, zw::autoalign::kModeAll, DBL_MAX, {});
    found = result.found;
    benchmark::DoNotOptimize(result.territory.data());
  }
  state.counters["found"] = found;
}
BENCHMARK(BM_AutoAlignSearch)
    ->ArgNames({"units", "assigned"})
    ->Args({33300, 300})
    ->Args({499999, 300})
    ->Args({499999, 5000})
    ->Unit(benchmark::kMillisecond);

// Times each progress bar the command shows: the search's, then the
// assignment's.
class ProgressClock : public RecordingStatusHost {
 public:
  using Clock = std::chrono::steady_clock;
  void CreateProgressControl() override {
    RecordingStatusHost::CreateProgressControl();
    began_ = Clock::now();
  }
  void DestroyProgressControl() override {
    RecordingStatusHost::DestroyProgressControl();
    bars.push_back(std::chrono::duration<double, std::milli>(Clock::now() - began_).count());
  }
  std::vector<double> bars;  // milliseconds each bar lasted

 private:
  Clock::time_point began_;
};

// The command's run: the search, then every unit found assigned (undone
// between iterations, outside the timing).
void BM_AutoAlignCommand(benchmark::State& state) {
  LoadedMap map(SquaresWriter(static_cast<int>(state.range(0))));
  if (!Prepare(state, map)) return;
  CZonewrightView& view = *map.view;
  ProgressClock clock;
  SetStatusBarHost(&clock);
  double searchMs = 0, assignMs = 0, wholeMs = 0;
  int aligned = 0;
  for (auto _ : state) {
    clock.bars.clear();
    const auto t0 = std::chrono::steady_clock::now();
    view.AutoAlignLimit = DBL_MAX;
    view.AutoAlign(zw::autoalign::kModeAll);
    wholeMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    if (clock.bars.size() == 2) {
      searchMs += clock.bars[0];
      assignMs += clock.bars[1];
    }
    state.PauseTiming();
    aligned = 0;
    for (int u = 1; u <= map.doc->UnitCount; ++u) aligned += map.doc->Units[u].Item >= kFirstUserItem;
    view.OnEditUndo();
    state.ResumeTiming();
  }
  SetStatusBarHost(nullptr);
  const double n = static_cast<double>(state.iterations());
  state.counters["search_ms"] = searchMs / n;
  state.counters["assignment_ms"] = assignMs / n;
  state.counters["command_ms"] = wholeMs / n;
  state.counters["assigned_after"] = aligned;
}
BENCHMARK(BM_AutoAlignCommand)
    ->ArgNames({"units", "assigned"})
    ->Args({33300, 300})
    ->Args({499999, 300})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The scan the grids stand in for, and whether both agree.
void BM_AutoAlignReferenceScan(benchmark::State& state) {
  LoadedMap map(SquaresWriter(static_cast<int>(state.range(0))));
  if (!Prepare(state, map)) return;
  std::vector<uint32_t> reference;
  for (auto _ : state) reference = zw::test::ReferenceSearch(*map.view, zw::autoalign::kModeAll, DBL_MAX);
  const zw::autoalign::SearchResult result =
      zw::autoalign::FindNearestTerritories(*map.view, zw::autoalign::kModeAll, DBL_MAX, {});
  if (result.territory != reference) state.SkipWithError("the search and the scan disagree");
  state.counters["found"] = Found(reference);
}
BENCHMARK(BM_AutoAlignReferenceScan)
    ->ArgNames({"units", "assigned"})
    ->Args({33300, 300})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
