// Full renders at 1600 x 1000 pixels through the render pass: the default
// counties (when the default cartography was built into the build folder),
// a synthetic layer of 33,000 polygons of 60 vertices and one of 499,999
// small squares.
// Run under a display: xvfb-run -a ./bench/zw_bench_render
//
// With ZW_RENDER_EXPORT set to a folder, each benchmark also writes the
// polygons it draws (<case>.csv, WKT in map coordinates) and the visible map
// with the fill colour (<case>.view) there, so that another renderer can draw
// the same picture, and our picture (<case>-ours.png) after the runs:
// bench/compare_with_mapnik.py does.
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/support/BenchFolders.h"
#include "document/Cartography.h"
#include "document/Globals.h"
#include "document/LayerFileWriter.h"
#include "document/ZonewrightDoc.h"
#include "mapview/ZonewrightView.h"

namespace {

using zw::bench::LoadedMap;

// Shows the alignment layer alone in a 1600 x 1000 view; false when the map
// has no alignment layer.
bool ShowForRendering(LoadedMap& map) {
  if (!map.loaded || map.view->AlignmentLayer < 1) return false;
  CZonewrightDoc& doc = *map.doc;
  CZonewrightView& view = *map.view;
  for (int l = 1; l <= doc.LayerCount; ++l) doc.Layers[l].Flags &= ~LAYER_DISPLAYED;
  doc.Layers[view.AlignmentLayer].Flags |= LAYER_DISPLAYED;
  doc.DrawOrder[0] = view.AlignmentLayer;
  view.DetachedClientSize = wxSize(1600, 1000);
  view.MapReady = 1;
  return true;
}

// --- export for the comparison with another renderer -----------------------------

std::string Number(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v));
  return text;
}

// One part as WKT rings: a part whose rings are joined through its first
// point is split where it returns to that point (the joining lines are not
// part of the shape).
std::string PartRings(const MapPointF* p, int32_t n, bool joined) {
  std::vector<std::vector<MapPointF>> rings(1);
  for (int32_t i = 0; i < n; ++i) {
    const bool atStart = i > 0 && p[i].x == p[0].x && p[i].y == p[0].y;
    if (joined && atStart) {
      if (rings.size() == 1) rings.front().push_back(p[i]);  // the outer ring closes
      rings.emplace_back();
      continue;
    }
    rings.back().push_back(p[i]);
  }
  std::string out = "(";
  bool first = true;
  for (const auto& ring : rings) {
    if (ring.size() < 4) continue;
    out += first ? "(" : ",(";
    first = false;
    for (size_t i = 0; i < ring.size(); ++i) {
      if (i) out += ',';
      out += Number(ring[i].x);
      out += ' ';
      out += Number(ring[i].y);
    }
    out += ")";
  }
  return first ? std::string() : out + ")";
}

// The layer's polygons as MULTIPOLYGON rows, read from the layer file.
void ExportPolygons(const CZonewrightView& view, const CZonewrightDoc& doc, int layer, const std::string& path) {
  std::ofstream out(path);
  out << "id,wkt\n";
  for (int u = view.FirstUnit[layer]; u >= 1 && u <= doc.UnitCount && doc.Units[u].Layer == layer; ++u) {
    uint64_t end = 0;
    const uint8_t* data = view.UnitBlockInFile(doc.Units[u], &end);
    if (!data) continue;
    LayerFileUnit record;
    std::memcpy(&record, data + doc.Units[u].FileOffset, sizeof record);
    const bool joined = (record.RecordFlags & RECORD_JOINED_RINGS) != 0;
    uint64_t p = doc.Units[u].FileOffset + sizeof record;
    int32_t n = record.Geometry.FirstPartCount;
    std::string parts;
    std::vector<MapPointF> points;
    while (n > 0 && p + 8ull * static_cast<uint64_t>(n) <= end) {
      points.resize(static_cast<size_t>(n));
      std::memcpy(points.data(), data + p, 8ull * static_cast<uint64_t>(n));
      const std::string rings = PartRings(points.data(), n, joined);
      if (!rings.empty()) {
        if (!parts.empty()) parts += ',';
        parts += rings;
      }
      p += 8ull * static_cast<uint64_t>(n);
      if ((record.RecordFlags & RECORD_SINGLE_PART) || p + 4 > end) break;
      std::memcpy(&n, data + p, 4);
      p += 4;
    }
    if (!parts.empty()) out << u << ",\"MULTIPOLYGON(" << parts << ")\"\n";
  }
}

// The fill of the layer's first unit: its owner's colour at the shading level.
COLORREF FirstUnitFill(const CZonewrightView& view, const CZonewrightDoc& doc, int layer) {
  int owner = doc.Units[view.FirstUnit[layer]].Item;
  while (owner != 0 && doc.Items[owner].Level < view.CurrentLevel) owner = doc.Items[owner].Parent;
  return view.CurrentLevel == 0 ? view.DefaultFill : doc.Items[owner].Colour;
}

// Writes the case once per run when ZW_RENDER_EXPORT names a folder.
void ExportCase(LoadedMap& map, const std::string& name) {
  const char* folder = std::getenv("ZW_RENDER_EXPORT");
  if (!folder || !*folder) return;
  const std::string base = std::string(folder) + "/" + name;
  if (std::filesystem::exists(base + ".view")) return;
  CZonewrightView& view = *map.view;
  const int layer = view.AlignmentLayer;
  ExportPolygons(view, *map.doc, layer, base + ".csv");
  view.PrepareMapDC(nullptr);
  RectL client;
  view.GetClientRectInclusive(&client);
  const COLORREF fill = FirstUnitFill(view, *map.doc, layer);
  const LayerRecord& header = map.doc->Layers[layer];
  auto rgb = [](COLORREF c) {
    return std::to_string(c & 0xFF) + " " + std::to_string((c >> 8) & 0xFF) + " " + std::to_string((c >> 16) & 0xFF);
  };
  std::ofstream out(base + ".view");
  // width height left bottom right top, the fill's red green blue, the
  // outline's red green blue and width in pixels
  out << client.right << " " << client.bottom << " " << Number(view.CenterX - view.HalfWidth) << " "
      << Number(view.CenterY - view.HalfHeight) << " " << Number(view.CenterX + view.HalfWidth) << " "
      << Number(view.CenterY + view.HalfHeight) << " " << rgb(fill) << " " << rgb(header.LineColour) << " "
      << std::max(1, header.PenWidth) << "\n";
}

// Our picture of the case beside the exported data, to set against the other's.
void SavePicture(LoadedMap& map, const std::string& name) {
  const char* folder = std::getenv("ZW_RENDER_EXPORT");
  if (!folder || !*folder || !map.view->FrontBuffer.IsOk()) return;
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  map.view->FrontBuffer.ConvertToImage().SaveFile(std::string(folder) + "/" + name + "-ours.png", wxBITMAP_TYPE_PNG);
}

// --- the benchmarks ---------------------------------------------------------------

void RunRenders(benchmark::State& state, LoadedMap& map, const std::string& name) {
  if (!ShowForRendering(map)) {
    state.SkipWithError("the map could not be loaded");
    return;
  }
  ExportCase(map, name);
  for (auto _ : state) {
    map.view->RedrawImmediately(nullptr, true);
    benchmark::DoNotOptimize(map.view->SnapshotsValid);
  }
  if (!map.view->SnapshotsValid) state.SkipWithError("the pass did not complete");
  state.counters["units"] = map.doc->UnitCount;
  SavePicture(map, name);
}

void BM_RenderDefaultCounties(benchmark::State& state) {
  const std::string build = zw::bench::BuildFolder();
  if (build.empty() || !std::filesystem::exists(build + kCartographyTable)) {
    state.SkipWithError("no default cartography: build the target 'cartography' first");
    return;
  }
  LoadedMap map(zw::bench::LinkDefaultCartography);
  RunRenders(state, map, "counties");
}
BENCHMARK(BM_RenderDefaultCounties)->Unit(benchmark::kMillisecond);

// A Writer of one synthetic polygon layer: units circles of so many vertices
// on a square grid.
LoadedMap::Writer SyntheticLayer(int units, int vertices) {
  return [units, vertices](const std::string& dir) {
    zw::cart::LayerFileWriter writer;
    writer.Open(dir + "Maps/Synthetic.zwc",
                zw::cart::MakeLayerHeader("Synthetic", "Synthetic", SHAPE_POLYGON, LAYER_ALIGNMENT_CANDIDATE));
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(units))));
    const float cell = 50.0f / static_cast<float>(side);
    for (int i = 0; i < units; ++i) {
      const float cx = -120.0f + cell * (static_cast<float>(i % side) + 0.5f);
      const float cy = 25.0f + cell * (static_cast<float>(i / side) + 0.5f);
      zw::cart::UnitSpec unit;
      unit.code = std::to_string(i + 1);
      unit.geometry.ShapeType = SHAPE_POLYGON;
      std::vector<MapPointF> ring;
      for (int k = 0; k < vertices; ++k) {
        const double a = 2.0 * 3.14159265358979 * k / vertices;
        ring.push_back({cx + 0.5f * cell * static_cast<float>(std::cos(a)),
                        cy + 0.5f * cell * static_cast<float>(std::sin(a))});
      }
      ring.push_back(ring.front());
      unit.parts = {ring};
      writer.AddUnit(unit);
    }
    writer.Close();
    zw::cart::WriteCartographyTable(dir + kCartographyTable, {{1, "Synthetic"}});
  };
}

void BM_RenderSynthetic(benchmark::State& state) {
  const int units = static_cast<int>(state.range(0)), vertices = static_cast<int>(state.range(1));
  LoadedMap map(SyntheticLayer(units, vertices));
  RunRenders(state, map, "synthetic-" + std::to_string(units) + "x" + std::to_string(vertices + 1));
}
BENCHMARK(BM_RenderSynthetic)->Args({33000, 59})->Args({499999, 4})->Unit(benchmark::kMillisecond);

}  // namespace
