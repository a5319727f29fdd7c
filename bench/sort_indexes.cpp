// Sorting the code index of the largest map the formats allow (499,999
// units), the program's way beside QuickSort's, and looking every unit up by
// its code and layer code.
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
#include "document/UnitIndexSort.h"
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

// Codes of the load-order entries in mixed letter case, each used twice in
// its layer: entries that compare equal, which send the sort down the
// quicksort on keys.
std::vector<UnitIndexEntry> EqualCodeEntries() {
  std::vector<UnitIndexEntry> entries = LoadOrderEntries();
  for (size_t n = 0; n < entries.size(); ++n) {
    UnitIndexEntry& e = entries[n];
    std::snprintf(e.Text, sizeof e.Text, "%s%05d", n % 3 ? "ab" : "AB", static_cast<int>(n / 2));
  }
  return entries;
}

// The program's sort of the code index against QuickSort with
// CompareUnitCodes, which gives the same order; each pair runs on the same
// input in the same program run.
template <typename Sort>
void SortCodes(benchmark::State& state, const std::vector<UnitIndexEntry>& input, Sort sort) {
  std::vector<UnitIndexEntry> work(input.size());
  for (auto _ : state) {
    state.PauseTiming();
    work = input;
    state.ResumeTiming();
    sort(work);
    benchmark::DoNotOptimize(work.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(input.size()));
}

void WithQuickSort(std::vector<UnitIndexEntry>& entries) {
  QuickSort(entries.data(), entries.size(), sizeof(UnitIndexEntry), CompareUnitCodes);
}
void WithSortCodeEntries(std::vector<UnitIndexEntry>& entries) { SortCodeEntries(entries.data(), entries.size()); }

const std::vector<UnitIndexEntry>& LoadOrder() {
  static const std::vector<UnitIndexEntry> input = LoadOrderEntries();
  return input;
}
const std::vector<UnitIndexEntry>& Shuffled() {
  static const std::vector<UnitIndexEntry> input = ShuffledEntries();
  return input;
}
const std::vector<UnitIndexEntry>& EqualCodes() {
  static const std::vector<UnitIndexEntry> input = EqualCodeEntries();
  return input;
}

void BM_QuickSortLoadOrder(benchmark::State& state) { SortCodes(state, LoadOrder(), WithQuickSort); }
void BM_SortCodeEntriesLoadOrder(benchmark::State& state) { SortCodes(state, LoadOrder(), WithSortCodeEntries); }
void BM_QuickSortShuffled(benchmark::State& state) { SortCodes(state, Shuffled(), WithQuickSort); }
void BM_SortCodeEntriesShuffled(benchmark::State& state) { SortCodes(state, Shuffled(), WithSortCodeEntries); }
void BM_QuickSortEqualCodes(benchmark::State& state) { SortCodes(state, EqualCodes(), WithQuickSort); }
void BM_SortCodeEntriesEqualCodes(benchmark::State& state) { SortCodes(state, EqualCodes(), WithSortCodeEntries); }
BENCHMARK(BM_QuickSortLoadOrder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortCodeEntriesLoadOrder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuickSortShuffled)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortCodeEntriesShuffled)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuickSortEqualCodes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortCodeEntriesEqualCodes)->Unit(benchmark::kMillisecond);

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


