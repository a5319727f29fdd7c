// The annotation passes of the render pass at 1600 x 1000 pixels over the
// default map: a full document's annotations (500 labelled pushpins, 500
// three-line notes, 100 shapes) at full view, and the symbols of every ZIP point in
// sight zoomed in to the north-east, from New York to Boston (the label
// pass draws them).
// Run under a display: xvfb-run -a ./bench/zw_bench_annotations
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/support/BenchFolders.h"
#include "document/Cartography.h"
#include "document/ZonewrightDoc.h"
#include "mapview/ZonewrightView.h"
#include "platform/Text.h"

namespace {

using zw::bench::LoadedMap;

LogFont Arial(int32_t height) {
  LogFont font{};
  font.Height = height;
  font.Weight = 400;
  zw::CopyToField(font.FaceName, sizeof font.FaceName, "Arial");
  return font;
}

bool DefaultMapBuilt(benchmark::State& state) {
  const std::string build = zw::bench::BuildFolder();
  if (!build.empty() && std::filesystem::exists(build + kCartographyTable)) return true;
  state.SkipWithError("no default cartography: build the target 'cartography' first");
  return false;
}

// Only the alignment layer and the ZIP points are drawn under the passes.
void ShowCountiesAndZips(CZonewrightDoc& doc, CZonewrightView& view) {
  int slot = 0;
  for (int l = 1; l <= doc.LayerCount; ++l) {
    const bool points = (doc.Layers[l].Flags & LAYER_SHAPE_MASK) == SHAPE_POINT;
    doc.Layers[l].Flags &= ~LAYER_DISPLAYED;
    if (l == view.AlignmentLayer || points) {
      doc.Layers[l].Flags |= LAYER_DISPLAYED;
      doc.DrawOrder[slot++] = l;
    }
  }
  view.DetachedClientSize = wxSize(1600, 1000);
  view.MapReady = 1;
}

// Renders the default map, shown as ShowCountiesAndZips shows it and then
// prepared, again and again.
template <typename Prepare>
void RenderDefaultMap(benchmark::State& state, Prepare prepare) {
  if (!DefaultMapBuilt(state)) return;
  LoadedMap map(zw::bench::LinkDefaultCartography);
  CZonewrightDoc& doc = *map.doc;
  CZonewrightView& view = *map.view;
  ShowCountiesAndZips(doc, view);
  prepare(doc, view);
  for (auto _ : state) {
    view.RedrawImmediately(nullptr, true);
    benchmark::DoNotOptimize(view.SnapshotsValid);
  }
  if (!view.SnapshotsValid) state.SkipWithError("the pass did not complete");
  int symbols = 0;
  for (int u = 1; u <= doc.UnitCount; ++u)
    if ((doc.Layers[doc.Units[u].Layer].Flags & LAYER_SHAPE_MASK) == SHAPE_POINT && (doc.Units[u].Flags & UNIT_DRAWN))
      ++symbols;
  state.counters["symbols"] = symbols;
}

void FillAnnotations(CZonewrightDoc& doc, CZonewrightView& view) {
  view.Flags |= VF_SHOW_PUSHPINS | VF_SHOW_TEXT | VF_SHOW_SYMBOLS;
  // Spread over the contiguous states on a 25 x 20 grid.
  for (int i = 0; i < 500; ++i) {
    const float x = -122.0f + 2.2f * static_cast<float>(i % 25), y = 27.0f + 1.1f * static_cast<float>(i / 25);
    MapPushpin& pin = doc.Pushpins[i];
    pin = MapPushpin{};
    pin.X = x;
    pin.Y = y;
    pin.Font = Arial(-12);
    pin.SymbolColour = 0xFF0000;
    pin.BackColour = 0xFFFFFF;
    pin.Style = kTextHalo;
    pin.Flags = PUSHPIN_IN_USE | PUSHPIN_LABEL_SHOWN | 120;
    char label[24];
    std::snprintf(label, sizeof label, "Account %d", i);
    zw::CopyToField(pin.Label, sizeof pin.Label, label);
    MapText& note = doc.Texts[i];
    note = MapText{};
    note.X = x + 0.6f;
    note.Y = y - 0.3f;
    note.Font = Arial(-11);
    note.BackColour = 0xFFFFFF;
    note.Style = kTextBox;
    note.Flags = 1;
    doc.TextStrings[i] = "Note " + std::to_string(i) + "\r\nsecond line\r\nthird line";
  }
  for (int i = 0; i < 100; ++i) {
    MapSymbol& s = doc.Symbols[i];
    s = MapSymbol{};
    s.Kind = i % 3 == 0 ? 32790 : i % 3 == 1 ? 32775 : 32824;
    s.X1 = -120.0f + 0.5f * static_cast<float>(i);
    s.Y1 = 30.0f;
    s.X2 = s.X1 + 1.5f;
    s.Y2 = 32.0f;
    s.PenWidth = 2;
    s.LineColour = 0x008000;
    s.Flags = static_cast<uint32_t>(i % 2);
  }
}

void BM_AnnotationsAtFullView(benchmark::State& state) { RenderDefaultMap(state, FillAnnotations); }
BENCHMARK(BM_AnnotationsAtFullView)->Unit(benchmark::kMillisecond);

// Every ZIP point's label on (the label pass draws its symbol), the view
// from New York to Boston.
void ZoomToZips(CZonewrightDoc& doc, CZonewrightView& view) {
  for (int u = 1; u <= doc.UnitCount; ++u)
    if ((doc.Layers[doc.Units[u].Layer].Flags & LAYER_SHAPE_MASK) == SHAPE_POINT) doc.Units[u].NameLabelShown = 1;
  const float extent[4] = {-74.6f, -71.0f, 40.4f, 42.6f};
  std::copy(extent, extent + 4, view.Extent);
  view.Zoom = 1.0f;
  view.CenterX = -72.8f;
  view.CenterY = 41.5f;
}

void BM_ZipSymbolsZoomedNorthEast(benchmark::State& state) { RenderDefaultMap(state, ZoomToZips); }
BENCHMARK(BM_ZipSymbolsZoomedNorthEast)->Unit(benchmark::kMillisecond);

}  // namespace
