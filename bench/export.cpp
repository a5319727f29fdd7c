// Exporting the ZIP codes of the default map (about 33,000 units, spread
// over 500 territories, five columns) through File > Export's writers: comma-delimited
// and fixed-length text, dBase, and through the driver manager and the
// program's own ODBC driver an Excel workbook and a FoxPro table. Each
// should take well under a second.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <string>

#include "bench/support/BenchFolders.h"
#include "datasources/ExportOptionsDlg.h"
#include "platform/AppFolders.h"
#include "platform/File.h"

namespace {

struct ZipMap {
  ZipMap() : map(zw::bench::LinkDefaultCartography) {
    // The build's odbcinst.ini registers the program's driver.
    setenv("ODBCSYSINI", ZW_ODBCINST_DIR, 1);
    zw::SetUi(&ui);
    if (!map.loaded) return;
    CZonewrightDoc& doc = *map.doc;
    CZonewrightView& view = *map.view;
    for (int L = 1; L < kLayerSlots; ++L)
      if (std::string(doc.Layers[L].Name).find("ZIP") != std::string::npos) view.AlignmentLayer = L;
    if (view.AlignmentLayer < 1) return;
    // A map aligned by ZIP code.
    doc.Layers[view.AlignmentLayer].Flags |= LAYER_ALIGNMENT_CANDIDATE;
    int territories[500];
    for (int& t : territories) t = zw::bench::AddBenchTerritory(doc, view, false);
    int n = 0;
    for (int u = 1; u <= doc.UnitCount; ++u)
      if (doc.Units[u].Layer == view.AlignmentLayer) view.RelinkUnit(static_cast<uint32_t>(u), territories[n++ % 500]);
    units = n;
  }
  ~ZipMap() { zw::SetUi(nullptr); }
  zw::bench::LoadedMap map;
  zw::ScriptedUi ui;
  int units = 0;
};

ZipMap& Map() {
  static ZipMap map;
  return map;
}

void Export(benchmark::State& state, int filterIndex, const char* extension) {
  ZipMap& zips = Map();
  if (zips.units < 30000) {
    state.SkipWithError("the default map's ZIP codes are not loaded");
    return;
  }
  const std::string path = zw::UserFolder() + "export" + extension;
  for (auto _ : state) {
    CExportOptionsDlg dialog(*zips.map.doc, *zips.map.view);
    dialog.HighestLevel = LEVEL_REGION;  // every column
    zips.ui.QueueFile(path, filterIndex);
    if (!dialog.ExportAlignment() || !zips.ui.Messages().empty()) state.SkipWithError("the export failed");
  }
  state.counters["units"] = zips.units;
  state.counters["bytes"] = static_cast<double>(zw::File::SizeOf(path));
  if (filterIndex == 1) {
    FILE* f = std::fopen(path.c_str(), "rb");
    int lines = 0, c;
    while (f && (c = std::fgetc(f)) != EOF) lines += c == '\n';
    if (f) std::fclose(f);
    state.counters["lines"] = lines;
  }
}

void BM_ExportCsv(benchmark::State& state) { Export(state, 1, ".csv"); }
void BM_ExportFixedText(benchmark::State& state) { Export(state, 2, ".txt"); }
void BM_ExportDBase(benchmark::State& state) { Export(state, 3, ".dbf"); }
void BM_ExportExcel(benchmark::State& state) { Export(state, 4, ".xls"); }
// Without a writable Access database the fifth file type is FoxPro.
void BM_ExportFoxPro(benchmark::State& state) { Export(state, 5, "-fox.dbf"); }

BENCHMARK(BM_ExportCsv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportFixedText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportDBase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportExcel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportFoxPro)->Unit(benchmark::kMillisecond);

}  // namespace
