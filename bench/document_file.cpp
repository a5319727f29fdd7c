// Writes and reads the document file of the largest map the formats allow
// (499,999 units), every unit with a label choice of its own so that each
// gets an entry. Run under a display: xvfb-run -a ./bench/zw_bench_document_file
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <wx/app.h>
#include <wx/init.h>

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

constexpr int kUnits = 499999;

// 499,999 named polygon units, every one with a code label switched on, so
// each has an entry in the document file.
void WriteLargeMap(const std::string& programDir) {
  zw::cart::LayerFileWriter writer;
  writer.Open(programDir + "Maps/BenchZips.zwc",
              zw::cart::MakeLayerHeader("BenchZips", "BenchZips", SHAPE_POLYGON, LAYER_ALIGNMENT_CANDIDATE));
  for (int i = 0; i < kUnits; ++i) {
    const float x = -120.0f + 0.05f * static_cast<float>(i % 1000);
    const float y = 25.0f + 0.05f * static_cast<float>(i / 1000);
    zw::cart::UnitSpec unit;
    unit.code = std::to_string(i + 1);
    unit.name = "U" + std::to_string(i + 1);
    unit.geometry.ShapeType = SHAPE_POLYGON;
    unit.parts = {{{x, y}, {x + 0.05f, y}, {x + 0.05f, y + 0.05f}, {x, y + 0.05f}, {x, y}}};
    writer.AddUnit(unit);
  }
  writer.Close();
  zw::cart::WriteCartographyTable(programDir + kCartographyTable, {{600104, "BenchZips"}});
}

class LargeDocument {
 public:
  LargeDocument() : written_((WriteLargeMap(folders_.Program()), theApp.DocPath.clear(), true)) {
    for (int u = 1; u <= doc->UnitCount; ++u) doc->Units[u].CodeLabelShown = 1;
  }

  std::string Path() const { return folders_.User() + "large.atr"; }

 private:
  zw::bench::BenchFolders folders_;
  bool written_;
  zw::bench::BenchDocument document_;

 public:
  std::unique_ptr<CZonewrightDoc>& doc = document_.doc;
  std::unique_ptr<CZonewrightView>& view = document_.view;
};

LargeDocument& Large() {
  static LargeDocument large;
  return large;
}

void BM_WriteDocumentFile(benchmark::State& state) {
  LargeDocument& large = Large();
  for (auto _ : state) {
    if (!large.doc->WriteDocumentFile(large.Path())) state.SkipWithError("the write failed");
  }
  state.counters["units"] = large.doc->UnitCount;
}
BENCHMARK(BM_WriteDocumentFile)->Unit(benchmark::kMillisecond);

void BM_ReadDocumentFile(benchmark::State& state) {
  LargeDocument& large = Large();
  if (!large.doc->WriteDocumentFile(large.Path())) state.SkipWithError("the write failed");
  for (auto _ : state) {
    if (!large.doc->ReadDocumentFile(large.Path())) state.SkipWithError("the read failed");
  }
  state.counters["units"] = large.doc->UnitCount;
}
BENCHMARK(BM_ReadDocumentFile)->Unit(benchmark::kMillisecond);

}  // namespace
