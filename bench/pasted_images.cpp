// Pasted pictures at 1600 x 1000 pixels: 100 pictures of 640 x 480 drawn from
// a store of 100 records, once decoded and at their first drawing (the store
// just written), and one paste of a 1920 x 1080 picture from the clipboard
// into a store that already holds 50 MB.
// Run under a display: xvfb-run -a ./bench/zw_bench_pasted_images
#include <benchmark/benchmark.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dcmemory.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/BenchFolders.h"
#include "document/ZonewrightDoc.h"
#include "mapview/PastedImageStore.h"
#include "mapview/ZonewrightView.h"
#include "platform/Dib.h"
#include "platform/gui/ImageObject.h"

namespace {

using zw::bench::LoadedMap;

std::vector<uint8_t> PatternRgb(int w, int h, int seed) {
  std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
  for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<uint8_t>(i * 7 + seed * 31 + i / 1920);
  return rgb;
}

// An untitled document's store in a folder of its own.
struct StoreFolder {
  StoreFolder() {
    char name[] = "/tmp/zw-bench-pictures-XXXXXX";
    folder = mkdtemp(name);
  }
  ~StoreFolder() { std::filesystem::remove_all(folder); }
  std::string folder;
};

// Rewrites the store so the next look reads and decodes it afresh.
void Rewrite(const std::string& store) {
  std::filesystem::copy_file(store, store + ".copy", std::filesystem::copy_options::overwrite_existing);
  std::filesystem::rename(store + ".copy", store);
}

// An untitled document at 1600 x 1000 whose store lies in `folder`; returns
// the store's path.
std::string UntitledAtBenchSize(CZonewrightDoc& doc, CZonewrightView& view, const StoreFolder& folder) {
  doc.TempBase = folder.folder + "/TempAlign1.aln";
  view.DetachedClientSize = wxSize(1600, 1000);
  view.MapReady = 1;
  return zw::PastedImageStorePath(doc);
}

void PicturePass(benchmark::State& state, bool decoded) {
  LoadedMap map(zw::bench::LinkDefaultCartography);
  CZonewrightDoc& doc = *map.doc;
  CZonewrightView& view = *map.view;
  StoreFolder folder;
  const std::string store = UntitledAtBenchSize(doc, view, folder);
  view.PrepareMapDC(nullptr);
  zw::PastedImageStore& pictures = zw::PastedImagesAt(store);
  for (int i = 0; i < 100; ++i) {
    const std::vector<uint8_t> bmp = zw::WriteDIB(zw::DibFromBitmap(PatternRgb(640, 480, i).data(), 640, 480));
    if (!pictures.Append(static_cast<uint32_t>(i), bmp.data(), bmp.size())) {
      state.SkipWithError("the store could not be written");
      return;
    }
    // A grid over the window, each at its own size, as pasted.
    const PointL a = view.DcMap.ToLogical({(i % 10) * 96, (i / 10) * 52});
    const PointL b = view.DcMap.ToLogical({(i % 10) * 96 + 639, (i / 10) * 52 + 479});
    MapSymbol& s = doc.Symbols[i];
    s = MapSymbol{};
    s.Kind = TOOL_RECTANGLE;
    s.PenStyle = 11030;
    s.PenWidth = static_cast<int16_t>(i);
    s.Flags = 1;
    s.X1 = static_cast<float>(view.DeviceToMapX(a.x));
    s.Y1 = static_cast<float>(view.DeviceToMapY(a.y));
    s.X2 = static_cast<float>(view.DeviceToMapX(b.x));
    s.Y2 = static_cast<float>(view.DeviceToMapY(b.y));
  }
  wxBitmap target(1600, 1000, 24);
  wxMemoryDC dc(target);
  auto pass = [&] {
    view.PrepareMapDC(&dc);
    for (int i = 0; i < 100; ++i) view.DrawShape(&dc, i);
  };
  pass();
  for (auto _ : state) {
    if (!decoded) {
      state.PauseTiming();
      Rewrite(store);
      state.ResumeTiming();
    }
    pass();
  }
}

void BM_HundredPicturesDecoded(benchmark::State& state) { PicturePass(state, true); }
void BM_HundredPicturesFirstDrawing(benchmark::State& state) { PicturePass(state, false); }
BENCHMARK(BM_HundredPicturesDecoded)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HundredPicturesFirstDrawing)->Unit(benchmark::kMillisecond);

void BM_PasteIntoFiftyMegabyteStore(benchmark::State& state) {
  LoadedMap map(zw::bench::LinkDefaultCartography);
  CZonewrightDoc& doc = *map.doc;
  CZonewrightView& view = *map.view;
  StoreFolder folder;
  const std::string store = UntitledAtBenchSize(doc, view, folder);
  // 50 MB of earlier pictures, ids past the slot the paste takes.
  {
    std::vector<uint8_t> bytes;
    const std::vector<uint8_t> bmp = zw::WriteDIB(zw::DibFromBitmap(PatternRgb(1024, 682, 0).data(), 1024, 682));
    for (uint32_t id = 50; bytes.size() < 50u * 1000 * 1000; ++id) {
      const uint32_t head[2] = {id, static_cast<uint32_t>(bmp.size())};
      bytes.insert(bytes.end(), reinterpret_cast<const uint8_t*>(head), reinterpret_cast<const uint8_t*>(head) + 8);
      bytes.insert(bytes.end(), bmp.begin(), bmp.end());
    }
    FILE* f = std::fopen(store.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    std::filesystem::copy_file(store, store + ".orig");
  }
  zw::EnsureImageHandlers();
  const std::vector<uint8_t> rgb = PatternRgb(1920, 1080, 5);
  wxImage picture(1920, 1080, const_cast<unsigned char*>(rgb.data()), true);
  {
    wxClipboardLocker locker;
    if (!locker || !wxTheClipboard->SetData(new wxBitmapDataObject(wxBitmap(picture)))) {
      state.SkipWithError("no clipboard");
      return;
    }
  }
  for (auto _ : state) {
    state.PauseTiming();
    doc.Symbols[0] = MapSymbol{};
    std::filesystem::copy_file(store + ".orig", store, std::filesystem::copy_options::overwrite_existing);
    state.ResumeTiming();
    view.OnEditPaste();
  }
  if (doc.Symbols[0].PenStyle != 11030) state.SkipWithError("nothing was pasted");
  state.counters["store MB"] = static_cast<double>(std::filesystem::file_size(store)) / 1e6;
}
BENCHMARK(BM_PasteIntoFiftyMegabyteStore)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
