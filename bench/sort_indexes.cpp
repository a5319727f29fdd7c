// Sorting the code index of the largest map the formats allow (499,999
// units) and looking every unit up by its code and layer code.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "document/Globals.h"
#include "document/QuickSort.h"
#include "document/UnitIndex.h"
#include "document/VirtualArrays.h"
#include "document/ZonewrightDoc.h"
#include "platform/AppFolders.h"
#include "platform/Settings.h"
#include "platform/UiServices.h"

namespace {

constexpr int kUnits = 499999;
constexpr int kLayers = 4;

// Codes as layers carry them: five or six digits, ascending within a layer,
// the layers one after another, as the loader appends them.
std::vector<UnitIndexEntry> LoadOrderEntries() {
  std::vector<UnitIndexEntry> entries(kUnits);
  for (int u = 1; u <= kUnits; ++u) {
    UnitIndexEntry& e = entries[u - 1];
    e = UnitIndexEntry{};
    const int layer = (u - 1) * kLayers / kUnits;
    std::snprintf(e.Text, sizeof e.Text, "%05d", (u * 7) % 1000000);
    e.LayerCode = 600101 + layer;
    e.Unit = static_cast<uint32_t>(u);
  }
  return entries;
}

std::vector<UnitIndexEntry> ShuffledEntries() {
  std::vector<UnitIndexEntry> entries = LoadOrderEntries();
  std::mt19937 rng(99);
  std::shuffle(entries.begin(), entries.end(), rng);
  return entries;
}

void SortCodeIndex(benchmark::State& state, const std::vector<UnitIndexEntry>& input) {
  std::vector<UnitIndexEntry> work(input.size());
  for (auto _ : state) {
    state.PauseTiming();
    work = input;
    state.ResumeTiming();
    QuickSort(work.data(), work.size(), sizeof(UnitIndexEntry), CompareUnitCodes);
    benchmark::DoNotOptimize(work.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(input.size()));
}

void BM_SortCodeIndexLoadOrder(benchmark::State& state) {
  static const std::vector<UnitIndexEntry> input = LoadOrderEntries();
  SortCodeIndex(state, input);
}
BENCHMARK(BM_SortCodeIndexLoadOrder)->Unit(benchmark::kMillisecond);

void BM_SortCodeIndexShuffled(benchmark::State& state) {
  static const std::vector<UnitIndexEntry> input = ShuffledEntries();
  SortCodeIndex(state, input);
}
BENCHMARK(BM_SortCodeIndexShuffled)->Unit(benchmark::kMillisecond);

// A document whose code index holds the 499,999 entries, sorted.
class IndexedDocument {
 public:
  IndexedDocument() {
    char tmpl[] = "/tmp/zwbench.XXXXXX";
    folder_ = std::string(::mkdtemp(tmpl)) + "/";
    zw::SetProgramFolder(folder_);
    zw::SetUserFolder(folder_);
    zw::UseSettingsFile(folder_ + "settings.conf");
    zw::SetUi(&ui_);
    doc_ = std::make_unique<CZonewrightDoc>();
    // No cartography is installed, so the document reserved nothing for
    // units: give it a code index of its own.
    VirtualArrayFree(doc_->CodeIndex);
    doc_->CodeIndex = static_cast<UnitIndexEntry*>(
        VirtualArrayAlloc(nullptr, sizeof(UnitIndexEntry) * kUnits, VirtualArrayType::Commit));
    const std::vector<UnitIndexEntry> entries = ShuffledEntries();
    std::memcpy(doc_->CodeIndex, entries.data(), sizeof(UnitIndexEntry) * kUnits);
    doc_->CodeIndexCount = kUnits;
    doc_->NameIndexCount = 0;
    doc_->SortUnitIndexes();
  }
  ~IndexedDocument() {
    doc_.reset();
    zw::SetUi(nullptr);
    zw::UseSettingsFile("");
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  CZonewrightDoc& doc() { return *doc_; }

 private:
  std::string folder_;
  zw::ScriptedUi ui_;
  std::unique_ptr<CZonewrightDoc> doc_;
};

void BM_FindUnitByCode(benchmark::State& state) {
  IndexedDocument fixture;
  CZonewrightDoc& doc = fixture.doc();
  std::vector<UnitIndexEntry> keys = ShuffledEntries();
  int64_t found = 0;
  for (auto _ : state) {
    for (const UnitIndexEntry& k : keys) {
      std::string code = k.Text;
      found += doc.FindUnitByCode(code, k.LayerCode) > 0;
    }
  }
  if (found != static_cast<int64_t>(state.iterations()) * kUnits) state.SkipWithError("a unit was not found");
  state.SetItemsProcessed(state.iterations() * kUnits);
}
BENCHMARK(BM_FindUnitByCode)->Unit(benchmark::kMillisecond);

}  // namespace


