// One all-layer hit test on a synthetic layer of 499,999 small squares.
// Run under a display: xvfb-run -a ./bench/zw_bench_hit_test
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <wx/app.h>
#include <wx/init.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "document/Cartography.h"
#include "document/Globals.h"
#include "mapview/ViewGlobals.h"
#include "document/LayerFileWriter.h"
#include "document/ZonewrightDoc.h"
#include "mapview/ZonewrightView.h"
#include "platform/AppFolders.h"
#include "platform/Settings.h"
#include "platform/UiServices.h"
#include "shell/ZonewrightApp.h"

namespace {

// Writes a grid of squares as a layer file in a temporary folder, loads it as a map and times
// lookups at pseudo-random points. The steps depend on their order: the files come first, then the
// folders and settings that lead to them, then the document and view that load them. The cleanup
// at the end runs whether or not the map loaded.
zw::ScriptedUi g_ui;
constexpr int kUnits = 499999;

void BM_HitTest499999(benchmark::State& state) {
  char program[] = "/tmp/zwbench-hit.XXXXXX";
  const std::string dir = std::string(::mkdtemp(program)) + "/";
  std::filesystem::create_directories(dir + "Maps");
  // The root of 499,999 is about 707.1, so a row holds 708 squares, each about 0.0706 degrees
  // wide. The last unit falls in row 706, column 150, which leaves a thin strip at the top without
  // units.
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(kUnits))));
  const float cell = 50.0f / static_cast<float>(side);
  {
    zw::cart::LayerFileWriter writer;
    writer.Open(dir + "Maps/Synthetic.zwc",
                zw::cart::MakeLayerHeader("Synthetic", "Synthetic", SHAPE_POLYGON, LAYER_ALIGNMENT_CANDIDATE));
    for (int i = 0; i < kUnits; ++i) {
      const float x = -120.0f + cell * static_cast<float>(i % side), y = 25.0f + cell * static_cast<float>(i / side);
      zw::cart::UnitSpec unit;
      unit.code = std::to_string(i + 1);
      unit.geometry.ShapeType = SHAPE_POLYGON;
      // The ring repeats its first corner at the end to close it.
      unit.parts = {{{x, y}, {x + cell, y}, {x + cell, y + cell}, {x, y + cell}, {x, y}}};
      writer.AddUnit(unit);
    }
    writer.Close();
    zw::cart::WriteCartographyTable(dir + kCartographyTable, {{1, "Synthetic"}});
  }
  zw::SetProgramFolder(dir);
  zw::SetUserFolder(dir);
  zw::UseSettingsFile(dir + "settings.conf");
  zw::SetUi(&g_ui);
  theApp.InitFolders();
  ResetMapUnitCount();
  auto doc = std::make_unique<CZonewrightDoc>();
  auto view = std::make_unique<CZonewrightView>();
  view->SetDocument(doc.get());
  g_pDoc = doc.get();
  g_pView = view.get();
  // AlignmentLayer indexes HitUnit in the loop, so a map without such a layer is turned away here.
  if (view->InitMapDocument() && view->AlignmentLayer >= 1) {
    view->DetachedClientSize = wxSize(1600, 1000);
    view->PrepareMapDC(nullptr);
    view->HitTestAllLayers(-100, 40, false, false);  // builds the index
    // The fixed seed gives the same points on every run, and the ranges match the 50-degree square
    // of the grid.
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> x(-120, -70), y(25, 75);
    int64_t hits = 0;
    for (auto _ : state) {
      view->HitTestAllLayers(x(rng), y(rng), false, false);
      // Counts the points that met a unit; the counter is a total over the iterations, not a rate.
      hits += view->HitUnit[view->AlignmentLayer] != 0;
    }
    state.counters["hits"] = static_cast<double>(hits);
  } else {
    state.SkipWithError("the synthetic map could not be loaded");
  }
  // The globals are cleared before the objects they point to go, and the view goes before the
  // document it was given.
  g_pView = nullptr;
  g_pDoc = nullptr;
  view.reset();
  doc.reset();
  ResetMapUnitCount();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_HitTest499999)->Unit(benchmark::kMicrosecond);

}  // namespace
