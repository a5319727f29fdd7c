// Full renders at 1600 x 1000 pixels through the render pass: the default
// counties (when the default cartography was built into the build folder),
// a synthetic layer of 33,000 polygons of 60 vertices and one of 499,999
// small squares.
// Run under a display: xvfb-run -a ./bench/zw_bench_render
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/init.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/BenchFolders.h"
#include "document/Cartography.h"
#include "document/Globals.h"
#include "document/LayerFileWriter.h"
#include "document/ZonewrightDoc.h"
#include "mapview/ZonewrightView.h"
#include "platform/AppFolders.h"
#include "platform/Settings.h"
#include "platform/UiServices.h"
#include "shell/ZonewrightApp.h"

namespace {

zw::ScriptedUi g_ui;


// A loaded document with its view, over a program folder.
struct LoadedMap {
  std::unique_ptr<CZonewrightDoc> doc;
  std::unique_ptr<CZonewrightView> view;
  std::string userDir;
  bool ok = false;

  explicit LoadedMap(const std::string& programDir, bool onlyAlignmentLayer) {
    char user[] = "/tmp/zwbench-render-user.XXXXXX";
    userDir = std::string(::mkdtemp(user)) + "/";
    zw::SetProgramFolder(programDir);
    zw::SetUserFolder(userDir);
    zw::UseSettingsFile(userDir + "settings.conf");
    zw::SetUi(&g_ui);
    theApp.InitFolders();
    ResetMapUnitCount();
    doc = std::make_unique<CZonewrightDoc>();
    view = std::make_unique<CZonewrightView>();
    view->SetDocument(doc.get());
    g_pDoc = doc.get();
    g_pView = view.get();
    if (!view->InitMapDocument() || view->AlignmentLayer < 1) return;
    int slot = 0;
    doc->DrawOrder[slot++] = view->AlignmentLayer;
    for (int l = 1; l <= doc->LayerCount; ++l) {
      if (onlyAlignmentLayer && l != view->AlignmentLayer) {
        doc->Layers[l].Flags &= ~LAYER_DISPLAYED;
        continue;
      }
      doc->Layers[l].Flags |= LAYER_DISPLAYED;
      if (l != view->AlignmentLayer) doc->DrawOrder[slot++] = l;
    }
    view->DetachedClientSize = wxSize(1600, 1000);
    view->MapReady = 1;
    ok = true;
  }
  ~LoadedMap() {
    g_pView = nullptr;
    g_pDoc = nullptr;
    view.reset();
    doc.reset();
    ResetMapUnitCount();
    std::error_code ec;
    std::filesystem::remove_all(userDir, ec);
  }
};

void RunRenders(benchmark::State& state, LoadedMap& map) {
  if (!map.ok) {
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
  if (build.empty() || !std::filesystem::exists(build + "mapcart.tbl")) {
    state.SkipWithError("no default cartography: build the target 'cartography' first");
    return;
  }
  LoadedMap map(build, true);
  RunRenders(state, map);
}
BENCHMARK(BM_RenderDefaultCounties)->Unit(benchmark::kMillisecond);

// A program folder holding one synthetic polygon layer.
class SyntheticMap {
 public:
  SyntheticMap(int units, int vertices) {
    char program[] = "/tmp/zwbench-render.XXXXXX";
    dir_ = std::string(::mkdtemp(program)) + "/";
    std::filesystem::create_directories(dir_ + "Maps");
    zw::cart::LayerFileWriter writer;
    writer.Open(dir_ + "Maps/Synthetic.zwc",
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
    zw::cart::WriteCartographyTable(dir_ + kCartographyTable, {{1, "Synthetic"}});
  }
  ~SyntheticMap() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  const std::string& Dir() const { return dir_; }

 private:
  std::string dir_;
};

void BM_RenderSynthetic(benchmark::State& state) {
  SyntheticMap synthetic(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  LoadedMap map(synthetic.Dir(), true);
  RunRenders(state, map);
}
BENCHMARK(BM_RenderSynthetic)->Args({33000, 59})->Args({499999, 4})->Unit(benchmark::kMillisecond);

}  // namespace
