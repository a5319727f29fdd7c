// Walks and repairs of the largest hierarchy a document can hold: 50 regions,
// 1,000 districts and 23,000 territories (24,050 user items).
// Run under a display: xvfb-run -a ./bench/zw_bench_hierarchy_model
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <wx/app.h>
#include <wx/init.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "document/Cartography.h"
#include "document/ZonewrightDoc.h"
#include "platform/AppFolders.h"
#include "platform/Settings.h"
#include "platform/UiServices.h"

namespace {

// Measures tree walks, chain repairs and access checks on one in-memory document that is built on
// first use and kept until the process ends. Items are appended parent first, and the finished
// item array is copied aside. The two benchmarks that damage the links copy it back before each
// timed repair and once more when they finish, so the next benchmark again finds whole chains.
constexpr int kRegions = 50;
constexpr int kDistrictsPerRegion = 20;
constexpr int kTerritoriesPerDistrict = 23;

class BigHierarchy {
 public:
  BigHierarchy() {
    // mkdtemp overwrites the X's in place, so the template has to be a writable array, not a
    // literal.
    char folder[] = "/tmp/zwbench-hier.XXXXXX";
    dir_ = std::string(::mkdtemp(folder)) + "/";
    zw::SetProgramFolder(dir_);
    zw::SetUserFolder(dir_);
    zw::UseSettingsFile(dir_ + "settings.conf");
    zw::SetUi(&ui_);
    ResetMapUnitCount();
    doc = std::make_unique<CZonewrightDoc>();
    for (int r = 0; r < kRegions; ++r) {
      // Regions get password slots 1 to 50 and everything below them slot 0, so a slot number
      // picks out one region.
      const int region = Add(LEVEL_REGION, 0, r + 1);
      for (int d = 0; d < kDistrictsPerRegion; ++d) {
        const int district = Add(LEVEL_DISTRICT, region, 0);
        for (int t = 0; t < kTerritoriesPerDistrict; ++t) Add(LEVEL_TERRITORY, district, 0);
      }
    }
    // Entry 0 is the root and items count from 1, hence ItemCount + 1 records.
    sound_.assign(doc->Items, doc->Items + doc->ItemCount + 1);
  }
  ~BigHierarchy() {
    // The document goes first, while the interface object and the folder it was set up with still
    // exist.
    doc.reset();
    zw::SetUi(nullptr);
    zw::UseSettingsFile("");
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // Puts back the items only, in place; ItemCount must still be what it was when the copy was
  // taken.
  void Restore() { std::memcpy(doc->Items, sound_.data(), sound_.size() * sizeof(HierarchyItem)); }

  std::unique_ptr<CZonewrightDoc> doc;

 private:
  // Appends an item as the last child of its parent. Parent indexes are stored in 16 bits, which
  // the roughly 24,000 items here fit.
  int Add(int level, int parent, int slot) {
    const int i = ++doc->ItemCount;
    doc->GrowItemArrays(i);
    HierarchyItem& item = doc->Items[i];
    item = HierarchyItem{};
    std::snprintf(item.Name, sizeof item.Name, "Item %d", i);
    item.Level = static_cast<int16_t>(level);
    item.Parent = static_cast<int16_t>(parent);
    item.PasswordSlot = slot;
    HierarchyItem& p = doc->Items[parent];
    // The old last child is read before LastChild is overwritten. For a second district,
    // PrevSibling becomes the first one, whose NextSibling then points back here; with no child
    // yet, FirstChild is set instead.
    item.PrevSibling = p.LastChild;
    if (p.LastChild) doc->Items[p.LastChild].NextSibling = static_cast<uint32_t>(i);
    else p.FirstChild = static_cast<uint32_t>(i);
    p.LastChild = static_cast<uint32_t>(i);
    return i;
  }

  std::string dir_;
  zw::ScriptedUi ui_;
  std::vector<HierarchyItem> sound_;
};

BigHierarchy& Big() {
  static BigHierarchy big;
  return big;
}

void BM_WalkAllItems(benchmark::State& state) {
  CZonewrightDoc& doc = *Big().doc;
  for (auto _ : state) {
    int visited = 0;
    for (int i = doc.NextItem(0); i != 0; i = doc.NextItem(i)) ++visited;
    benchmark::DoNotOptimize(visited);
  }
}
BENCHMARK(BM_WalkAllItems)->Unit(benchmark::kMicrosecond);

void BM_RebuildSoundChains(benchmark::State& state) {
  CZonewrightDoc& doc = *Big().doc;
  for (auto _ : state) doc.RebuildSiblingChains();
}
BENCHMARK(BM_RebuildSoundChains)->Unit(benchmark::kMicrosecond);

// Every district has lost its territories: 23,000 items to place.
void BM_RebuildLostTerritories(benchmark::State& state) {
  BigHierarchy& big = Big();
  CZonewrightDoc& doc = *big.doc;
  for (auto _ : state) {
    state.PauseTiming();
    big.Restore();
    // Only the districts' ends of the chains are cleared; each territory still names its district
    // in Parent.
    for (int i = 1; i <= doc.ItemCount; ++i)
      if (doc.Items[i].Level == LEVEL_DISTRICT) doc.Items[i].FirstChild = doc.Items[i].LastChild = 0;
    state.ResumeTiming();
    doc.RebuildSiblingChains();
  }
  big.Restore();
}
BENCHMARK(BM_RebuildLostTerritories)->Unit(benchmark::kMillisecond);

// Every region has fallen out of the root's chain.
void BM_RebuildLostRegions(benchmark::State& state) {
  BigHierarchy& big = Big();
  CZonewrightDoc& doc = *big.doc;
  for (auto _ : state) {
    state.PauseTiming();
    big.Restore();
    // Item 1 alone stays chained to the root, while the regions keep their Parent of 0.
    doc.Items[0].FirstChild = doc.Items[0].LastChild = 1;
    doc.Items[1].PrevSibling = doc.Items[1].NextSibling = 0;
    state.ResumeTiming();
    doc.RebuildSiblingChains();
  }
  big.Restore();
}
BENCHMARK(BM_RebuildLostRegions)->Unit(benchmark::kMillisecond);

// A user bound to the last region asks for every item, as the tree does.
void BM_UserAccessAllItems(benchmark::State& state) {
  CZonewrightDoc& doc = *Big().doc;
  // Slot 50 was given to the last region, r = 49.
  doc.CurrentUser = kRegions;
  for (auto _ : state) {
    int allowed = 0;
    for (int i = 0; i <= doc.ItemCount; ++i) allowed += doc.CanUserAccessItem(i) ? 1 : 0;
    benchmark::DoNotOptimize(allowed);
  }
  // The document is shared, so the user must not stay bound for whatever runs next.
  doc.CurrentUser = 0;
}
BENCHMARK(BM_UserAccessAllItems)->Unit(benchmark::kMicrosecond);

}  // namespace
