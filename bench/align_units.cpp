// Assigning 100,000 units to one territory in one action, one lasso around
// every county of a map the size of the default one (3,200 county polygons,
// 33,800 ZIP points) and its undo, and building that map's containment table.
// Run under a display: xvfb-run -a ./bench/zw_bench_align_units
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/init.h>

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "bench/support/BenchFolders.h"
#include "document/Cartography.h"
#include "document/Globals.h"
#include "document/LayerFileWriter.h"
#include "document/ZonewrightDoc.h"
#include "mapview/MouseInput.h"
#include "mapview/ZonewrightView.h"

namespace {

using zw::bench::LoadedMap;

int AddTerritory(LoadedMap& map) { return zw::bench::AddBenchTerritory(*map.doc, *map.view, false); }

zw::cart::UnitSpec Square(int i, float x, float y, float size, int pointsPerSide) {
  zw::cart::UnitSpec unit;
  unit.code = std::to_string(i + 1);
  unit.name = "U" + std::to_string(i + 1);
  unit.geometry.ShapeType = SHAPE_POLYGON;
  std::vector<MapPointF> ring;
  const float corners[5][2] = {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}, {x, y}};
  for (int side = 0; side < 4; ++side)
    for (int k = 0; k < pointsPerSide; ++k) {
      const float t = static_cast<float>(k) / static_cast<float>(pointsPerSide);
      ring.push_back({corners[side][0] + t * (corners[side + 1][0] - corners[side][0]),
                      corners[side][1] + t * (corners[side + 1][1] - corners[side][1])});
    }
  ring.push_back(ring.front());
  unit.parts = {ring};
  return unit;
}

void WriteSmallPolygons(const std::string& dir) {
  zw::cart::LayerFileWriter writer;
  writer.Open(dir + "Maps/BenchAreas.zwc",
              zw::cart::MakeLayerHeader("BenchAreas", "BenchAreas", SHAPE_POLYGON, LAYER_ALIGNMENT_CANDIDATE));
  for (int i = 0; i < 100000; ++i)
    writer.AddUnit(Square(i, -120.0f + 0.05f * static_cast<float>(i % 400), 25.0f + 0.05f * static_cast<float>(i / 400),
                          0.05f, 1));
  writer.Close();
  zw::cart::WriteCartographyTable(dir + kCartographyTable, {{600104, "BenchAreas"}});
}

// 80 x 40 counties of 0.7 x 0.6 degrees with 160 points each, and ZIP points
// scattered over them (a few outside).
void WriteDefaultSizedMap(const std::string& dir) {
  zw::cart::LayerFileWriter counties;
  counties.Open(dir + "Maps/BenchCounties.zwc",
                zw::cart::MakeLayerHeader("BenchCounties", "BenchCounties", SHAPE_POLYGON,
                                          LAYER_ALIGNMENT_CANDIDATE | LAYER_CONTAINMENT));
  for (int i = 0; i < 3200; ++i)
    counties.AddUnit(Square(i, -125.0f + 0.7f * static_cast<float>(i % 80), 25.0f + 0.6f * static_cast<float>(i / 80),
                            0.6f, 40));
  counties.Close();
  zw::cart::LayerFileWriter zips;
  zips.Open(dir + "Maps/BenchZips.zwc",
            zw::cart::MakeLayerHeader("BenchZips", "BenchZips", SHAPE_POINT, LAYER_CONTAINMENT));
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> x(-125.5f, -68.5f), y(24.5f, 49.5f);
  for (int i = 0; i < 33800; ++i) {
    zw::cart::UnitSpec unit;
    unit.code = std::to_string(10000 + i);
    unit.geometry.ShapeType = SHAPE_POINT;
    unit.parts = {{{x(rng), y(rng)}}};
    zips.AddUnit(unit);
  }
  zips.Close();
  zw::cart::WriteCartographyTable(dir + kCartographyTable, {{2, "BenchCounties"}, {600108, "BenchZips"}});
}

// Arg 1: the assignments form one user action, as the Alignment tool makes
// them, so the journal takes their records at the action's end. Arg 0: each
// record is written the moment it is appended, as outside an action.
void BM_AssignUnitsInOneAction(benchmark::State& state) {
  LoadedMap map(WriteSmallPolygons);
  if (!map.loaded || map.doc->UnitCount != 100000) {
    state.SkipWithError("the synthetic map did not load");
    return;
  }
  const bool oneAction = state.range(0) != 0;
  const int territories[2] = {AddTerritory(map), AddTerritory(map)};
  map.view->CurrentLevel = LEVEL_TERRITORY;
  map.view->SetTool(TOOL_ALIGNMENT);
  int round = 0;
  for (auto _ : state) {
    // Each action moves every unit: the target alternates.
    map.doc->CurrentItem[LEVEL_TERRITORY] = territories[round++ % 2];
    ++map.view->UndoGroup;
    std::optional<CZonewrightDoc::JournalAction> action;
    if (oneAction) action.emplace(*map.doc);
    for (int u = 1; u <= map.doc->UnitCount; ++u) map.view->AssignUnit(u, false);
    action.reset();
    benchmark::DoNotOptimize(map.doc->Items[territories[0]].LastChild);
  }
  state.counters["units"] = map.doc->UnitCount;
  state.counters["journal_MB"] = static_cast<double>(map.doc->JournalLength()) / 1e6;
}
BENCHMARK(BM_AssignUnitsInOneAction)->ArgName("one_action")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The Alignment tool's release of a lasso of 12 vertices drawn round the
// whole map (round an ellipse beyond the corners of its units' box), with Shift
// held (no Destination dialog): every unit of the alignment layer moves to
// the current territory. Then Edit > Undo gives them back. Both are timed.
void RunLassoThenUndo(benchmark::State& state, LoadedMap& map) {
  const int territory = AddTerritory(map);
  CZonewrightView& view = *map.view;
  view.CurrentLevel = LEVEL_TERRITORY;
  view.SetTool(TOOL_ALIGNMENT);
  // Round every unit of the layer (the view's extent leaves Alaska and
  // Hawaii out by default).
  float box[4] = {FLT_MAX, -FLT_MAX, FLT_MAX, -FLT_MAX};
  for (int u = 1; u <= map.doc->UnitCount; ++u) {
    if (map.doc->Units[u].Layer != view.AlignmentLayer) continue;
    const UnitGeometry& g = map.doc->Geometry[u];
    box[0] = std::min(box[0], g.MinX), box[1] = std::max(box[1], g.MaxX);
    box[2] = std::min(box[2], g.MinY), box[3] = std::max(box[3], g.MaxY);
  }
  const float cx = (box[0] + box[1]) / 2, cy = (box[2] + box[3]) / 2;
  const float rx = (box[1] - box[0]) * 0.75f, ry = (box[3] - box[2]) * 0.75f;
  double lassoMs = 0, undoMs = 0;
  int moved = 0;
  for (auto _ : state) {
    state.PauseTiming();
    map.doc->CurrentItem[LEVEL_TERRITORY] = territory;
    view.LassoPoints.clear();
    for (int k = 0; k < 12; ++k) {
      const float t = static_cast<float>(k) / 12.0f * 6.2831853f;
      view.LassoPoints.push_back({cx + rx * std::cos(t), cy + ry * std::sin(t)});
    }
    view.LassoPoints.resize(kMaxPolylineVertices + 1);
    view.PolyCount = 12;
    view.Flags |= VF_TRACKING_POLYLINE;
    g_mouseKeys = wxMOD_SHIFT;
    state.ResumeTiming();

    auto t0 = std::chrono::steady_clock::now();
    view.ToolAlignment(nullptr, 514);
    auto t1 = std::chrono::steady_clock::now();
    moved = 0;
    for (uint32_t u = map.doc->Items[territory].FirstChild; u != 0; u = map.doc->Units[u].NextMember) ++moved;
    view.OnEditUndo();
    auto t2 = std::chrono::steady_clock::now();
    lassoMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
    undoMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
  }
  g_mouseKeys = 0;
  const double n = static_cast<double>(state.iterations());
  state.counters["lasso_ms"] = lassoMs / n;
  state.counters["undo_ms"] = undoMs / n;
  state.counters["units_moved"] = moved;
}

void BM_LassoAllCountiesThenUndo(benchmark::State& state) {
  LoadedMap map(WriteDefaultSizedMap);
  if (!map.loaded || map.doc->UnitCount != 37000) {
    state.SkipWithError("the synthetic map did not load");
    return;
  }
  RunLassoThenUndo(state, map);
}
BENCHMARK(BM_LassoAllCountiesThenUndo)->Unit(benchmark::kMillisecond);

void BM_LassoAllDefaultCountiesThenUndo(benchmark::State& state) {
  if (!std::filesystem::exists(zw::bench::BuildFolder() + kCartographyTable)) {
    state.SkipWithError("no default cartography: build the target 'cartography' first");
    return;
  }
  LoadedMap map(zw::bench::LinkDefaultCartography);
  if (!map.loaded || map.view->AlignmentLayer < 1) {
    state.SkipWithError("the default map did not load");
    return;
  }
  RunLassoThenUndo(state, map);
  int counties = 0;
  for (int u = 1; u <= map.doc->UnitCount; ++u) counties += map.doc->Units[u].Layer == map.view->AlignmentLayer;
  state.counters["counties"] = counties;
}
BENCHMARK(BM_LassoAllDefaultCountiesThenUndo)->Unit(benchmark::kMillisecond);

void BM_BuildContainmentTable(benchmark::State& state) {
  LoadedMap map(WriteDefaultSizedMap);
  if (!map.loaded || map.doc->UnitCount != 37000) {
    state.SkipWithError("the synthetic map did not load");
    return;
  }
  for (auto _ : state) {
    map.doc->BuildContainmentTable();
    benchmark::DoNotOptimize(map.doc->ContainmentCount);
  }
  state.counters["pairs"] = map.doc->ContainmentCount;
}
BENCHMARK(BM_BuildContainmentTable)->Unit(benchmark::kMillisecond);

void BM_LoadContainmentCache(benchmark::State& state) {
  LoadedMap map(WriteDefaultSizedMap);
  if (!map.loaded) {
    state.SkipWithError("the synthetic map did not load");
    return;
  }
  for (auto _ : state) {
    map.doc->LoadContainmentTable();
    benchmark::DoNotOptimize(map.doc->ContainmentCount);
  }
  state.counters["pairs"] = map.doc->ContainmentCount;
}
BENCHMARK(BM_LoadContainmentCache)->Unit(benchmark::kMillisecond);

}  // namespace
