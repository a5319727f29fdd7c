// The Find tab over the largest map the formats allow (499,999 units) and
// over the default map (its 33,780 ZIP points with the states and counties):
// each keystroke of a typed text (the search, UpdateList and the visible
// rows painted into a memory picture), texts before the top entry and past
// the last one included; Reset and the switch between code and name order.
// Run under a display: xvfb-run -a ./bench/zw_bench_find_tab
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/BenchFolders.h"
#include "bench/support/SyntheticMap.h"
#include "document/Cartography.h"
#include "document/ProgramContext.h"
#include "sidepanel/FindPage.h"
#include "sidepanel/UnitListBox.h"

namespace {

enum class MapKind { Largest, Default };

void WriteLargest(const std::string& programDir) { zw::bench::WriteLargestMap(programDir); }

// One loaded map with a Find tab over it, in a window as tall as the
// program's side pane.
class FindTabOverMap {
 public:
  explicit FindTabOverMap(MapKind kind)
      : map_(kind == MapKind::Largest ? zw::bench::LoadedMap::Writer(WriteLargest)
                                      : zw::bench::LoadedMap::Writer(zw::bench::LinkDefaultCartography)) {
    Program().Started = true;
    frame_ = new wxFrame(nullptr, wxID_ANY, "Find", wxPoint(0, 0), wxSize(300, 760));
    page_ = new CFindPage(frame_);
    frame_->Show();
    frame_->SendSizeEvent();
    wxYield();
    page_->Reset();
    picture_ = wxBitmap(page_->List()->GetClientSize());
  }
  ~FindTabOverMap() {
    Program().Started = false;
    // After the last benchmark the toolkit has already taken its windows down.
    if (!wxTheApp) return;
    frame_->Destroy();
    wxYield();
  }
  bool Loaded() const { return map_.loaded && map_.doc->UnitCount > 0; }
  CFindPage& Page() { return *page_; }
  CZonewrightDoc& Doc() { return *map_.doc; }
  void Paint() {
    wxMemoryDC dc(picture_);
    page_->List()->DrawRows(dc, wxRect(picture_.GetSize()));
  }
  // One keystroke: the field's text changes, which searches.
  void Type(const std::string& text) {
    page_->SearchEdit()->SetValue(text);
    Paint();
  }

 private:
  zw::bench::LoadedMap map_;
  wxFrame* frame_ = nullptr;
  CFindPage* page_ = nullptr;
  wxBitmap picture_;
};

// The one map alive: its document and view are the program's globals.
FindTabOverMap* Use(MapKind kind) {
  static std::unique_ptr<FindTabOverMap> current;
  static MapKind currentKind = MapKind::Largest;
  if (!current || currentKind != kind) {
    current.reset();
    if (kind == MapKind::Default && !std::filesystem::exists(zw::bench::BuildFolder() + kCartographyTable))
      return nullptr;
    current = std::make_unique<FindTabOverMap>(kind);
    currentKind = kind;
  }
  return current->Loaded() ? current.get() : nullptr;
}

struct Typing {
  bool byCode;
  std::vector<std::string> before;  // typed first, untimed
  std::string text;                 // the keystroke timed
};

// Keystrokes: the next letter of a text being typed (searching forward from
// the top entry), a deleted letter (the text sorts before the top entry:
// searched from the start), a text past the last entry, an emptied field.
const std::vector<Typing>& LargestTyping() {
  static const std::vector<Typing> typing = {
      {false, {}, "U"},
      {false, {"U"}, "U4"},
      {false, {"U", "U4"}, "U49"},
      {false, {"U", "U4", "U49", "U499", "U4999"}, "U49999"},
      {false, {"U", "U4", "U49", "U499", "U4999", "U49999"}, "U4999"},
      {false, {"U", "U4", "U49", "U499", "U4999", "U49999"}, "U1"},
      {false, {"U", "U4"}, "zzz"},
      {false, {"U", "U4"}, ""},
      {true, {"4", "49", "499"}, "4999"},
      {true, {"4", "49", "499", "4999"}, "1"},
      {true, {"4"}, "~"},
  };
  return typing;
}
const std::vector<Typing>& DefaultTyping() {
  static const std::vector<Typing> typing = {
      {false, {}, "S"},
      {false, {"S", "Sp", "Spr"}, "Spri"},
      {false, {"S", "Sp", "Spr", "Spri", "Sprin"}, "Spring"},
      {false, {"S", "Sp", "Spr", "Spri"}, "Ad"},
      {false, {"S", "Sp"}, "zzzz"},
      {true, {"9", "99"}, "995"},
      {true, {"9", "99", "995"}, "0"},
      {true, {"9"}, "~"},
  };
  return typing;
}

void Keystroke(benchmark::State& state, MapKind kind, const std::vector<Typing>& typing) {
  FindTabOverMap* tab = Use(kind);
  if (!tab) {
    state.SkipWithError("the map did not load (the default cartography is built by the target 'cartography')");
    return;
  }
  const Typing& t = typing[static_cast<size_t>(state.range(0))];
  CFindPage& page = tab->Page();
  if ((page.ByCode != 0) != t.byCode) t.byCode ? page.OnCodeRadio() : page.OnNameRadio();
  for (auto _ : state) {
    state.PauseTiming();
    page.SearchEdit()->ChangeValue("");
    page.List()->TopIndex = 0;
    for (const std::string& text : t.before) tab->Type(text);
    state.ResumeTiming();
    tab->Type(t.text);
  }
  state.SetLabel("\"" + t.text + "\" in " + (t.byCode ? "code" : "name") + " order");
  state.counters["entries"] = page.List()->Count;
}

void BM_KeystrokeLargestMap(benchmark::State& state) { Keystroke(state, MapKind::Largest, LargestTyping()); }
void BM_KeystrokeDefaultMap(benchmark::State& state) { Keystroke(state, MapKind::Default, DefaultTyping()); }

void ResetAndSwitch(benchmark::State& state, MapKind kind, bool hidden) {
  FindTabOverMap* tab = Use(kind);
  if (!tab) {
    state.SkipWithError("the map did not load");
    return;
  }
  CFindPage& page = tab->Page();
  // With every layer hidden no entry is displayed: the search for the
  // first displayed one reads the whole index.
  std::vector<uint32_t> flags;
  for (const LayerRecord& layer : tab->Doc().Layers) flags.push_back(layer.Flags);
  if (hidden)
    for (LayerRecord& layer : tab->Doc().Layers) layer.Flags &= ~LAYER_DISPLAYED;
  const bool reset = state.range(0) == 0;
  for (auto _ : state) {
    if (reset) page.Reset();
    else if (page.ByCode) page.OnNameRadio();
    else page.OnCodeRadio();
    tab->Paint();
  }
  for (size_t n = 0; n < flags.size(); ++n) tab->Doc().Layers[n].Flags = flags[n];
  state.SetLabel(std::string(reset ? "Reset" : "order switch") + (hidden ? ", every layer hidden" : ""));
  state.counters["entries"] = page.List()->Count;
}

void BM_ResetOrSwitchLargestMap(benchmark::State& state) { ResetAndSwitch(state, MapKind::Largest, state.range(1)); }
void BM_ResetOrSwitchDefaultMap(benchmark::State& state) { ResetAndSwitch(state, MapKind::Default, state.range(1)); }

BENCHMARK(BM_KeystrokeLargestMap)->DenseRange(0, 10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ResetOrSwitchLargestMap)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeystrokeDefaultMap)->DenseRange(0, 7)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ResetOrSwitchDefaultMap)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMicrosecond);

}  // namespace
