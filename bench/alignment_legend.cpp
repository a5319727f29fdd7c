// The Alignment Legend's refill, which follows every immediate redraw while
// the legend is shown, over the largest hierarchy a document holds: 24,999
// territories (items 4 to 25,002), each with a unit of the alignment layer
// of the largest map (499,999 units).
// Run under a display: xvfb-run -a ./bench/zw_bench_alignment_legend
#include <benchmark/benchmark.h>
#include <wx/app.h>

#include <memory>

#include "bench/support/BenchFolders.h"
#include "bench/support/SyntheticMap.h"
#include "document/ZonewrightDoc.h"
#include "mapview/LegendListBox.h"
#include "mapview/LegendWnd.h"

namespace {

constexpr int kLastItem = 25002;

void WriteLargest(const std::string& programDir) { zw::bench::WriteLargestMap(programDir); }

class LegendOverLargestHierarchy {
 public:
  LegendOverLargestHierarchy() : map_(WriteLargest) {
    if (!map_.loaded) return;
    CZonewrightDoc& doc = *map_.doc;
    CZonewrightView& view = *map_.view;
    int unit = 1;
    while (doc.ItemCount < kLastItem) {
      const int item = zw::bench::AddBenchTerritory(doc, view, false);
      while (unit <= doc.UnitCount && doc.Units[unit].Layer != view.AlignmentLayer) ++unit;
      if (unit > doc.UnitCount) return;
      view.RelinkUnit(static_cast<uint32_t>(unit++), item);
    }
    view.CurrentLevel = LEVEL_TERRITORY;
    legend_ = new CLegendWnd(&view);
  }
  ~LegendOverLargestHierarchy() {
    // After the last benchmark the toolkit has already taken its windows down.
    if (!legend_ || !wxTheApp) return;
    legend_->ForgetView();
    legend_->Destroy();
    wxYield();
  }
  CLegendWnd* Legend() { return legend_ && map_.doc->ItemCount == kLastItem ? legend_ : nullptr; }

 private:
  zw::bench::LoadedMap map_;
  CLegendWnd* legend_ = nullptr;
};

void BM_FillAlignmentLegend(benchmark::State& state) {
  static LegendOverLargestHierarchy fixture;
  CLegendWnd* legend = fixture.Legend();
  if (!legend) {
    state.SkipWithError("the largest map or its hierarchy could not be made");
    return;
  }
  for (auto _ : state) legend->FillAlignmentLegend();
  state.counters["rows"] = static_cast<double>(legend->List->Rows().size());
}
BENCHMARK(BM_FillAlignmentLegend)->Unit(benchmark::kMillisecond);

}  // namespace
