// Replaying a journal of one million records: 100 territories and then
// moves of 10,000 units among them, written by the alignment operations
// through AppendJournalRecord, replayed into a freshly loaded document.
// Run under a display: xvfb-run -a ./bench/zw_bench_journal_replay
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <wx/app.h>
#include <wx/init.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/support/BenchFolders.h"
#include "document/Cartography.h"
#include "document/Globals.h"
#include "mapview/ViewGlobals.h"
#include "document/LayerFileWriter.h"
#include "document/ZonewrightDoc.h"
#include "mapview/ZonewrightView.h"
#include "platform/AppFolders.h"
#include "platform/File.h"
#include "platform/Settings.h"
#include "platform/Text.h"
#include "platform/UiServices.h"
#include "shell/ZonewrightApp.h"

namespace {

// Fills a journal by moving units in an open document, then times how long a newly loaded document
// takes to replay it. The writing document is closed before the first replay, and each replay gets
// a document of its own, since the globals can point to only one at a time. Loading and closing
// stay outside the timing.
constexpr int kUnits = 10000;
constexpr int kTerritories = 100;
constexpr int kRecords = 1000000;

using zw::bench::BenchFolders;

// Lays the units out as 100 rows of 100 squares, 0.1 degrees wide, with codes 1 to 10000.
void WriteMap(const std::string& dir) {
  zw::cart::LayerFileWriter writer;
  writer.Open(dir + "Maps/BenchAreas.zwc",
              zw::cart::MakeLayerHeader("BenchAreas", "BenchAreas", SHAPE_POLYGON, LAYER_ALIGNMENT_CANDIDATE));
  for (int i = 0; i < kUnits; ++i) {
    const float x = -120.0f + 0.1f * static_cast<float>(i % 100), y = 25.0f + 0.1f * static_cast<float>(i / 100);
    zw::cart::UnitSpec unit;
    unit.code = std::to_string(i + 1);
    unit.geometry.ShapeType = SHAPE_POLYGON;
    unit.parts = {{{x, y}, {x + 0.1f, y}, {x + 0.1f, y + 0.1f}, {x, y + 0.1f}, {x, y}}};
    writer.AddUnit(unit);
  }
  writer.Close();
  zw::cart::WriteCartographyTable(dir + kCartographyTable, {{600104, "BenchAreas"}});
}

// Holds one document and view for as long as it lives. The path is set before the document is
// constructed, and the globals before the map is loaded. Callers must check loaded, as a failed
// load still leaves an object behind.
struct OpenDocument {
  explicit OpenDocument(const std::string& docPath) {
    theApp.DocPath = docPath;
    doc = std::make_unique<CZonewrightDoc>();
    view = std::make_unique<CZonewrightView>();
    view->SetDocument(doc.get());
    g_pDoc = doc.get();
    g_pView = view.get();
    loaded = view->InitMapDocument();
  }
  ~OpenDocument() {
    g_pDoc = nullptr;
    g_pView = nullptr;
    view.reset();
    doc.reset();
  }
  std::unique_ptr<CZonewrightDoc> doc;
  std::unique_ptr<CZonewrightView> view;
  bool loaded = false;
};

// Writes the journal through the alignment operations and stamps it saved.
bool WriteJournal(const std::string& docPath) {
  OpenDocument open(docPath);
  if (!open.loaded) return false;
  CZonewrightDoc& doc = *open.doc;
  CZonewrightView& view = *open.view;
  view.NoTreeRefresh = 1;
  int territories[kTerritories];
  for (int t = 0; t < kTerritories; ++t) territories[t] = zw::bench::AddBenchTerritory(doc, view, true);
  uint32_t step = 0;
  // Stops by file length, counting 52 bytes a record, so records already in the journal count
  // toward the million and each move has to reach the file for the loop to end.
  while (doc.JournalFile->Length() < sizeof(JournalHeader) + uint64_t{kRecords} * 52) {
    const int u = 1 + static_cast<int>(step % kUnits);
    // RelinkUnit is passed no target here, so the territory is made current first. From one pass
    // over the units to the next, a unit's index shifts by 5 or -2: unit 1 goes to territory 0 at
    // step 0 and to 1 + 4 = 5 at step 10,000. No pass therefore repeats the territory the unit is
    // already in.
    doc.CurrentItem[LEVEL_TERRITORY] = territories[(step / kUnits + step % 7) % kTerritories];
    view.RelinkUnit(static_cast<uint32_t>(u));
    ++step;
  }
  // The header is read back first so that only SavedLength changes; the length, about 52 MB, fits
  // its 32 bits.
  JournalHeader header{};
  doc.ReadJournalHeader(header);
  header.SavedLength = static_cast<uint32_t>(doc.JournalFile->Length());
  return doc.WriteJournalHeader(header);
}

void BM_ReplayMillionRecords(benchmark::State& state) {
  BenchFolders folders;
  WriteMap(folders.Program());
  const std::string docPath = folders.User() + "bench.atr";
  // The journal lies beside the document under the same base name and starts at zero length.
  zw::File empty;
  empty.Open(folders.User() + "bench.aln", zw::File::kReadWrite | zw::File::kCreate | zw::File::kTruncate);
  empty.Close();
  if (!WriteJournal(docPath)) {
    state.SkipWithError("the journal could not be written");
    return;
  }
  const uint64_t length = zw::File::SizeOf(folders.User() + "bench.aln");
  for (auto _ : state) {
    state.PauseTiming();
    auto open = std::make_unique<OpenDocument>(docPath);
    if (!open->loaded) {
      state.SkipWithError("the document did not load");
      return;
    }
    open->view->NoTreeRefresh = 1;
    state.ResumeTiming();
    open->doc->ReplayJournal();
    benchmark::DoNotOptimize(open->doc->Items[4].LastChild);
    state.PauseTiming();
    // Closed explicitly while the clock is stopped; left to the end of the scope, the teardown
    // would be timed.
    open.reset();
    state.ResumeTiming();
  }
  // What follows the header, divided by the record size: 52,000,000 bytes give 1,000,000 records.
  state.counters["records"] = static_cast<double>((length - sizeof(JournalHeader)) / 52);
  state.counters["MB"] = static_cast<double>(length) / 1e6;
}
BENCHMARK(BM_ReplayMillionRecords)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
