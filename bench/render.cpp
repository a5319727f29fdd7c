// Full renders at 1600 x 1000 pixels through the render pass: the default
// counties (when the default cartography was built into the build folder),
// a synthetic layer of 33,000 polygons of 60 vertices and one of 499,999
// small squares.
// Run under a display: xvfb-run -a ./bench/zw_bench_render
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/init.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/BenchFolders.h"
#include "document/Cartography.h"
#include "document/Globals.h"
#include "document/LayerFileWriter.h"
#include "document/ZonewrightDoc.h"
#include "mapview/ZonewrightView.h"

namespace {

using zw::bench::LoadedMap;

// Shows the alignment layer alone in a 1600 x 1000 view; false when the map
// has no alignment layer.
bool ShowForRendering(LoadedMap& map) {
  if (!map.loaded || map.view->AlignmentLayer < 1) return false;
  CZonewrightDoc& doc = *map.doc;
  CZonewrightView& view = *map.view;
  for (int l = 1; l <= doc.LayerCount; ++l) doc.Layers[l].Flags &= ~LAYER_DISPLAYED;
  doc.Layers[view.AlignmentLayer].Flags |= LAYER_DISPLAYED;
  doc.DrawOrder[0] = view.AlignmentLayer;
  view.DetachedClientSize = wxSize(1600, 1000);
  view.MapReady = 1;
  return true;
}

void RunRenders(benchmark::State& state, LoadedMap& map) {
  if (!ShowForRendering(map)) {
    state.SkipWithError("the map could not be loaded");
    return;
  }
  for (auto _ : state) {
    map.view->RedrawImmediately(nullptr, true);
    benchmark::DoNotOptimize(map.view->SnapshotsValid);
  }
  if (!map.view->SnapshotsValid) state.SkipWithError("the pass did not complete");
  state.counters["units"] = map.doc->UnitCount;
}

void BM_RenderDefaultCounties(benchmark::State& state) {
  const std::string build = zw::bench::BuildFolder();
  if (build.empty() || !std::filesystem::exists(build + kCartographyTable)) {
    state.SkipWithError("no default cartography: build the target 'cartography' first");
    return;
  }
  LoadedMap map(zw::bench::LinkDefaultCartography);
  RunRenders(state, map);
}
BENCHMARK(BM_RenderDefaultCounties)->Unit(benchmark::kMillisecond);

// A Writer of one synthetic polygon layer: units circles of so many vertices
// on a square grid.
LoadedMap::Writer SyntheticLayer(int units, int vertices) {
  return [units, vertices](const std::string& dir) {
    zw::cart::LayerFileWriter writer;
    writer.Open(dir + "Maps/Synthetic.zwc",
                zw::cart::MakeLayerHeader("Synthetic", "Synthetic", SHAPE_POLYGON, LAYER_ALIGNMENT_CANDIDATE));
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(units))));
    const float cell = 50.0f / static_cast<float>(side);
    for (int i = 0; i < units; ++i) {
      const float cx = -120.0f + cell * (static_cast<float>(i % side) + 0.5f);
      const float cy = 25.0f + cell * (static_cast<float>(i / side) + 0.5f);
      zw::cart::UnitSpec unit;
      unit.code = std::to_string(i + 1);
      unit.geometry.ShapeType = SHAPE_POLYGON;
      std::vector<MapPointF> ring;
      for (int k = 0; k < vertices; ++k) {
        const double a = 2.0 * 3.14159265358979 * k / vertices;
        ring.push_back({cx + 0.5f * cell * static_cast<float>(std::cos(a)),
                        cy + 0.5f * cell * static_cast<float>(std::sin(a))});
      }
      ring.push_back(ring.front());
      unit.parts = {ring};
      writer.AddUnit(unit);
    }
    writer.Close();
    zw::cart::WriteCartographyTable(dir + kCartographyTable, {{1, "Synthetic"}});
  };
}

void BM_RenderSynthetic(benchmark::State& state) {
  LoadedMap map(SyntheticLayer(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
  RunRenders(state, map);
}
BENCHMARK(BM_RenderSynthetic)->Args({33000, 59})->Args({499999, 4})->Unit(benchmark::kMillisecond);

}  // namespace
