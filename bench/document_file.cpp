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

class LargeDocument {
 public:
  LargeDocument() {
    char program[] = "/tmp/zwbench-doc.XXXXXX";
    char user[] = "/tmp/zwbench-docuser.XXXXXX";
    programDir_ = std::string(::mkdtemp(program)) + "/";
    userDir_ = std::string(::mkdtemp(user)) + "/";
    std::filesystem::create_directories(programDir_ + "Maps");
    zw::cart::LayerFileWriter writer;
    writer.Open(programDir_ + "Maps/BenchZips.zwc",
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
    zw::cart::WriteCartographyTable(programDir_ + kCartographyTable, {{600104, "BenchZips"}});

    zw::SetProgramFolder(programDir_);
    zw::SetUserFolder(userDir_);
    zw::UseSettingsFile(userDir_ + "settings.conf");
    zw::SetUi(&ui_);
    theApp.InitFolders();

    doc = std::make_unique<CZonewrightDoc>();
    view = std::make_unique<CZonewrightView>();
    view->SetDocument(doc.get());
    g_pDoc = doc.get();
    g_pView = view.get();
    theApp.DocPath.clear();
    view->InitMapDocument();
    for (int u = 1; u <= doc->UnitCount; ++u) doc->Units[u].CodeLabelShown = 1;
  }

  ~LargeDocument() {
    g_pDoc = nullptr;
    g_pView = nullptr;
    view.reset();
    doc.reset();
    zw::SetUi(nullptr);
    zw::UseSettingsFile("");
    std::error_code ec;
    std::filesystem::remove_all(programDir_, ec);
    std::filesystem::remove_all(userDir_, ec);
  }

  std::string Path() const { return userDir_ + "large.atr"; }

  std::unique_ptr<CZonewrightDoc> doc;
  std::unique_ptr<CZonewrightView> view;

 private:
  std::string programDir_, userDir_;
  zw::ScriptedUi ui_;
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
