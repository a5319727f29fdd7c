// The label pass at 1600 x 1000 pixels over the default cartography: the
// code and name labels of all 3,222 counties (default styles, then halos),
// then those and the codes and symbols of the 33,780 ZIP points (drawn at
// every zoom), at the full view and zoomed to the north-east. Each run
// draws the labels again over the drawn map (the pass a click of the Labels
// tool runs); the "first" cases start without the measured texts, as the
// first drawing of a session does; the "whole" cases draw the map too.
// Run under a display: xvfb-run -a ./bench/zw_bench_labels
#include <benchmark/benchmark.h>

#include <cfloat>
#include <filesystem>
#include <string>

#include "bench/support/BenchFolders.h"
#include "document/Cartography.h"
#include "document/ZonewrightDoc.h"
#include "mapview/ZonewrightView.h"
#include "platform/Text.h"

namespace {

using zw::bench::LoadedMap;

int LayerNamed(const CZonewrightDoc& doc, const std::string& name) {
  for (int l = 1; l <= doc.LayerCount; ++l)
    if (zw::FieldText(doc.Layers[l].Name, sizeof doc.Layers[l].Name) == name) return l;
  return 0;
}

enum Case : int { kCounties = 0, kCountiesHalo = 1, kCountiesAndZips = 2 };

bool Prepare(LoadedMap& map, int what, bool zoomed) {
  if (!map.loaded) return false;
  CZonewrightDoc& doc = *map.doc;
  CZonewrightView& view = *map.view;
  const int counties = LayerNamed(doc, "Counties"), zips = LayerNamed(doc, "ZIP Codes");
  if (!counties || !zips) return false;
  for (int l = 1; l <= doc.LayerCount; ++l) doc.Layers[l].Flags &= ~LAYER_DISPLAYED;
  doc.DrawOrder[0] = counties;
  doc.DrawOrder[1] = zips;
  doc.Layers[counties].Flags |= LAYER_DISPLAYED;
  if (what == kCountiesAndZips) {
    doc.Layers[zips].Flags |= LAYER_DISPLAYED;
    for (float& limit : view.PointClassLimits) limit = FLT_MAX;
  }
  for (int u = 1; u <= doc.UnitCount; ++u) {
    MapUnit& unit = doc.Units[u];
    // ZIP points carry no names: their codes are their labels.
    unit.CodeLabelShown = unit.Layer == counties || unit.Layer == zips ? 1 : 0;
    unit.NameLabelShown = unit.Layer == counties || unit.Layer == zips ? 1 : 0;
  }
  if (what == kCountiesHalo)
    for (LabelStyle& style : doc.Layers[counties].LabelStyles) style.Flags = (style.Flags & ~3u) | 1u;
  view.DetachedClientSize = wxSize(1600, 1000);
  view.MapReady = 1;
  view.ZoomToFullExtent(true);
  if (zoomed) {
    view.CenterX = -73.5f;
    view.CenterY = 41.5f;
    view.Zoom *= 6;
  }
  view.RedrawImmediately(nullptr, true);
  return view.SnapshotsValid != 0;
}

void RunLabelPass(benchmark::State& state, int what, bool zoomed, bool cold, bool whole) {
  const std::string build = zw::bench::BuildFolder();
  if (build.empty() || !std::filesystem::exists(build + kCartographyTable)) {
    state.SkipWithError("no default cartography: build the target 'cartography' first");
    return;
  }
  LoadedMap map(zw::bench::LinkDefaultCartography);
  if (!Prepare(map, what, zoomed)) {
    state.SkipWithError("the map could not be drawn");
    return;
  }
  CZonewrightView& view = *map.view;
  for (auto _ : state) {
    if (cold) {
      state.PauseTiming();
      view.Labels.reset();
      state.ResumeTiming();
    }
    if (whole) view.RedrawImmediately(nullptr, true);
    else view.RenderNow(2);
    benchmark::DoNotOptimize(view.PlacedLabelCount);
  }
  state.counters["placed"] = view.PlacedLabelCount;
}

void BM_LabelPass(benchmark::State& state) {
  RunLabelPass(state, static_cast<int>(state.range(0)), state.range(1) != 0, state.range(2) != 0,
               state.range(3) != 0);
}
// (case: 0 counties, 1 counties with halos, 2 counties and ZIP points; zoomed;
// first: without the measured texts; whole: the whole drawing, map and labels)
BENCHMARK(BM_LabelPass)
    ->ArgNames({"case", "zoomed", "first", "whole"})
    ->Args({kCounties, 0, 0, 0})
    ->Args({kCounties, 1, 0, 0})
    ->Args({kCountiesHalo, 0, 0, 0})
    ->Args({kCountiesHalo, 1, 0, 0})
    ->Args({kCountiesAndZips, 0, 0, 0})
    ->Args({kCountiesAndZips, 1, 0, 0})
    ->Args({kCountiesAndZips, 0, 1, 0})
    ->Args({kCountiesAndZips, 1, 1, 0})
    ->Args({kCountiesAndZips, 0, 1, 1})
    ->Args({kCountiesAndZips, 1, 1, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
