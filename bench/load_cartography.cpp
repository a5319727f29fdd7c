// Loads a synthetic cartography of 499,999 units (three layers written with
// the program's own layer file writer) into a document, beside a plain
// sequential read of the same files, so the ratio of the two can be watched:
// into a fresh document as File Open does, into the same document again, and
// what the load leaves for the first reader of the name index.
// Run under a display: xvfb-run -a ./bench/zw_bench_load_cartography
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <wx/app.h>
#include <wx/init.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/SyntheticMap.h"
#include "document/Cartography.h"
#include "document/Globals.h"
#include "mapview/ViewGlobals.h"
#include "document/LayerFileWriter.h"
#include "document/ZonewrightDoc.h"
#include "mapview/ZonewrightView.h"
#include "platform/AppFolders.h"
#include "platform/File.h"
#include "platform/Settings.h"
#include "platform/UiServices.h"
#include "shell/ZonewrightApp.h"

namespace {

class Cartography {
 public:
  Cartography() {
    char program[] = "/tmp/zwbench.XXXXXX";
    char user[] = "/tmp/zwbench-user.XXXXXX";
    programDir_ = std::string(::mkdtemp(program)) + "/";
    userDir_ = std::string(::mkdtemp(user)) + "/";
    std::filesystem::create_directories(programDir_ + "Maps");
    for (const auto& file : zw::bench::WriteLargestMap(programDir_)) {
      files_.push_back(file.path);
      codes_.push_back(file.code);
    }

    zw::SetProgramFolder(programDir_);
    zw::SetUserFolder(userDir_);
    zw::UseSettingsFile(userDir_ + "settings.conf");
    zw::SetUi(&ui_);
    theApp.InitFolders();
  }

  ~Cartography() {
    zw::SetUi(nullptr);
    zw::UseSettingsFile("");
    std::error_code ec;
    std::filesystem::remove_all(programDir_, ec);
    std::filesystem::remove_all(userDir_, ec);
  }

  const std::vector<std::string>& Files() const { return files_; }
  const std::vector<int32_t>& Codes() const { return codes_; }

  // Untitled loads take the first free journal: give back the last one.
  void ForgetJournals(CZonewrightDoc& doc) const {
    doc.JournalFile.reset();
    for (const auto& entry : std::filesystem::directory_iterator(userDir_))
      if (entry.path().extension() == ".aln") std::filesystem::remove(entry.path());
  }

 private:
  std::string programDir_, userDir_;
  std::vector<std::string> files_;
  std::vector<int32_t> codes_;
  zw::ScriptedUi ui_;
};

Cartography& Synthetic() {
  static Cartography cartography;
  return cartography;
}

// A document and its view as the program makes them for each opened file.
struct FreshDocument {
  FreshDocument() {
    view->SetDocument(doc.get());
    g_pDoc = doc.get();
    g_pView = view.get();
  }
  ~FreshDocument() {
    g_pDoc = nullptr;
    g_pView = nullptr;
  }
  std::unique_ptr<CZonewrightDoc> doc = std::make_unique<CZonewrightDoc>();
  std::unique_ptr<CZonewrightView> view = std::make_unique<CZonewrightView>();
};

// Each file the program opens gets a new document, whose arrays are fresh
// memory: the load pays for first touching every page of them.
void BM_InitMapDocument(benchmark::State& state) {
  Cartography& carto = Synthetic();
  int units = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto fresh = std::make_unique<FreshDocument>();
    state.ResumeTiming();
    fresh->view->InitMapDocument();
    state.PauseTiming();
    units = fresh->doc->UnitCount;
    carto.ForgetJournals(*fresh->doc);
    fresh.reset();
    state.ResumeTiming();
  }
  state.counters["units"] = units;
  if (units != 499999) state.SkipWithError("not every unit was loaded");
}
BENCHMARK(BM_InitMapDocument)->Unit(benchmark::kMillisecond);

// The same document loaded again and again: its arrays are already backed.
void BM_ReloadMapDocument(benchmark::State& state) {
  Cartography& carto = Synthetic();
  FreshDocument fresh;
  for (auto _ : state) {
    state.PauseTiming();
    carto.ForgetJournals(*fresh.doc);
    state.ResumeTiming();
    fresh.view->InitMapDocument();
    benchmark::DoNotOptimize(fresh.doc->UnitCount);
  }
  state.counters["units"] = fresh.doc->UnitCount;
  if (fresh.doc->UnitCount != 499999) state.SkipWithError("not every unit was loaded");
  carto.ForgetJournals(*fresh.doc);
}
BENCHMARK(BM_ReloadMapDocument)->Unit(benchmark::kMillisecond);

// What the load leaves for the first reader of the name index (the Find
// tab): reading the names back from the layer files and sorting them.
void BM_FirstNameIndexUse(benchmark::State& state) {
  Cartography& carto = Synthetic();
  FreshDocument fresh;
  size_t names = 0;
  for (auto _ : state) {
    state.PauseTiming();
    carto.ForgetJournals(*fresh.doc);
    fresh.view->InitMapDocument();
    state.ResumeTiming();
    names = fresh.doc->SortedNameIndex().size();
  }
  state.counters["names"] = static_cast<double>(names);
  if (names != 499999) state.SkipWithError("not every name was indexed");
  carto.ForgetJournals(*fresh.doc);
}
BENCHMARK(BM_FirstNameIndexUse)->Unit(benchmark::kMillisecond);

// The layer files alone: no journal, no sorting, no containment table.
void BM_LoadMapLayers(benchmark::State& state) {
  Cartography& carto = Synthetic();
  auto doc = std::make_unique<CZonewrightDoc>();
  auto view = std::make_unique<CZonewrightView>();
  view->SetDocument(doc.get());
  for (auto _ : state) {
    state.PauseTiming();
    doc->ResetContents();
    view->ResetViewState();
    for (auto& file : view->LayerFiles) file.reset();
    state.ResumeTiming();
    for (size_t i = 0; i < carto.Files().size(); ++i) view->LoadMapLayer(carto.Codes()[i], carto.Files()[i]);
    benchmark::DoNotOptimize(doc->UnitCount);
  }
  state.counters["units"] = doc->UnitCount;
  if (doc->UnitCount != 499999) state.SkipWithError("not every unit was loaded");
}
BENCHMARK(BM_LoadMapLayers)->Unit(benchmark::kMillisecond);

void BM_SequentialRead(benchmark::State& state) {
  Cartography& carto = Synthetic();
  std::vector<char> buffer(1 << 20);
  uint64_t bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    for (const std::string& path : carto.Files()) {
      zw::File file;
      if (!file.Open(path, zw::File::kRead)) continue;
      while (size_t n = file.Read(buffer.data(), buffer.size())) bytes += n;
    }
    benchmark::DoNotOptimize(bytes);
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
}
BENCHMARK(BM_SequentialRead)->Unit(benchmark::kMillisecond);

}  // namespace
