// Converting a version 1.1 document (".zws") over the default map in which
// every county and ZIP point is assigned, across 1,000 territories under 100
// districts and 10 regions: the file's parse and check, and the conversion
// (hierarchy, alignment and journal rebuilt, document file written).
// Run under a display: xvfb-run -a ./bench/zw_bench_legacy_convert
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/support/BenchFolders.h"
#include "document/Globals.h"
#include "document/LegacyFormat.h"
#include "document/ProgramContext.h"
#include "document/ZonewrightDoc.h"
#include "platform/File.h"
#include "platform/Text.h"
#include "tests/support/JournalFixture.h"
#include "tests/support/LegacyFileBuilder.h"

namespace {

// Times the parse and the conversion of an old-format document on one shared fixture. The fixture
// builds the file once, on first use, keeps its bytes for the parse and writes the same bytes to
// the user folder for the conversion. The parse is handed those bytes in memory, while the
// conversion opens a whole document by path, with the map load and the teardown left out of the
// timed part. Both report the unit count beside the time.
constexpr int kRegions = 10, kDistricts = 100, kTerritories = 1000;
constexpr int kCountiesLayerCode = 600102, kZipLayerCode = 600104;

class LegacyBench {
 public:
  LegacyBench() {
    zw::bench::LinkDefaultCartography(folders_.Program());
    zw::test::LegacyFileBuilder file;
    for (int r = 0; r < kRegions; ++r) file.AddItem(LEVEL_REGION, 0, "Region " + std::to_string(r));
    // Items are numbered from 4 in the order they are added, so regions are 4 to 13, districts 14
    // to 113 and territories 114 to 1113. The sums for the parents depend on that order: district
    // 25 goes under item 4 + 25 % 10 = 9.
    for (int d = 0; d < kDistricts; ++d)
      file.AddItem(LEVEL_DISTRICT, 4 + d % kRegions, "District " + std::to_string(d));
    const int firstTerritory = 4 + kRegions + kDistricts;
    for (int t = 0; t < kTerritories; ++t)
      file.AddItem(LEVEL_TERRITORY, 4 + kRegions + t % kDistricts, "Territory " + std::to_string(t));
    {
      // The file is written only at the end of this constructor, so the map has to open with no
      // document path. The inner scope closes that document again before the benchmarks open
      // theirs.
      Program().DocPath.clear();
      zw::bench::BenchDocument map;
      const CZonewrightDoc& doc = *map.doc;
      for (int u = 1; u <= doc.UnitCount; ++u) {
        const MapUnit& unit = doc.Units[u];
        if (unit.LayerCode != kCountiesLayerCode && unit.LayerCode != kZipLayerCode) continue;
        file.AddUnit(zw::FieldText(unit.Code, sizeof unit.Code), unit.LayerCode, firstTerritory + u % kTerritories,
                     static_cast<uint32_t>(u));
      }
      units_ = static_cast<int>(file.units.size());
    }
    bytes_ = file.Bytes();
    zw::test::WriteBytes(Path(), bytes_);
  }
  std::string Path() const { return folders_.User() + "bench.zws"; }
  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  int Units() const { return units_; }

 private:
  zw::bench::BenchFolders folders_;
  std::vector<uint8_t> bytes_;
  int units_ = 0;
};

LegacyBench& Bench() {
  static LegacyBench bench;
  return bench;
}

void BM_ParseLegacyFile(benchmark::State& state) {
  LegacyBench& bench = Bench();
  for (auto _ : state) {
    auto parsed = std::make_unique<zw::legacy::LegacyDocument>();
    if (zw::legacy::ParseLegacyFile(bench.Bytes(), *parsed) != zw::legacy::ParseResult::Ok)
      state.SkipWithError("the file was refused");
    benchmark::DoNotOptimize(parsed->Units.data());
  }
  state.counters["units"] = bench.Units();
}
BENCHMARK(BM_ParseLegacyFile)->Unit(benchmark::kMillisecond);

void BM_ConvertLegacyFile(benchmark::State& state) {
  LegacyBench& bench = Bench();
  int assigned = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Program().DocPath = bench.Path();
    auto opened = std::make_unique<zw::bench::BenchDocument>();  // the map load reads and checks the file
    if (!opened->loaded) {
      state.SkipWithError("the map did not load");
      return;
    }
    opened->view->NoTreeRefresh = 1;
    state.ResumeTiming();
    if (!opened->doc->ReadDocumentFile(bench.Path())) state.SkipWithError("the conversion failed");
    state.PauseTiming();
    assigned = 0;
    // Items up to 3 lie below the file's own hierarchy, so this counts the units placed in it. The
    // count restarts in each pass, and the last one supplies the counter.
    for (int u = 1; u <= opened->doc->UnitCount; ++u) assigned += opened->doc->Units[u].Item > 3;
    opened.reset();
    state.ResumeTiming();
  }
  state.counters["units"] = bench.Units();
  state.counters["assigned"] = assigned;
}
BENCHMARK(BM_ConvertLegacyFile)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
