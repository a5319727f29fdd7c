/*
 * Sets up and tears down the process-wide state a benchmark needs to load a map: temporary
 * folders, the settings file, the handler for questions, and the global document and view
 * pointers. A BenchFolders has to exist before a BenchDocument and outlive it, and the cartography
 * must be written or linked between the two, because the document loads as soon as it is
 * constructed. Each destructor clears the global pointers before the objects behind them go.
 */
#include "bench/support/BenchFolders.h"

#include <stdlib.h>

#include <filesystem>

#include "document/Cartography.h"
#include "document/Globals.h"
#include "mapview/ViewGlobals.h"
#include "platform/AppFolders.h"
#include "platform/Text.h"
#include "platform/Settings.h"
#include "shell/ZonewrightApp.h"

namespace zw::bench {

std::string BuildFolder() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  // The binary sits one folder below the build folder, so /b/bench/zw_bench_render gives /b/; an
  // unreadable link gives an empty string.
  return ec ? std::string() : exe.parent_path().parent_path().string() + "/";
}

std::string NewTempFolder(const char* pattern) {
  // mkdtemp replaces the X's in place, so it needs a writable buffer.
  std::string tmpl = std::string("/tmp/") + pattern + ".XXXXXX";
  return std::string(::mkdtemp(tmpl.data())) + "/";
}

void LinkDefaultCartography(const std::string& dir) {
  const std::string build = BuildFolder();
  std::error_code ec;
  std::filesystem::create_symlink(build + kCartographyTable, dir + kCartographyTable, ec);
  // With the error code passed, a missing Maps folder or an existing link does not throw.
  for (const auto& layer : std::filesystem::directory_iterator(build + "Maps", ec))
    std::filesystem::create_symlink(layer.path(), dir + "Maps/" + layer.path().filename().string(), ec);
}

int AddBenchTerritory(CZonewrightDoc& doc, CZonewrightView& view, bool journal) {
  const int n = doc.ItemCount + 1;
  doc.GrowItemArrays(n);
  doc.ItemCount = n;
  HierarchyItem& item = doc.Items[n];
  item = HierarchyItem{};
  item.Level = LEVEL_TERRITORY;
  item.Flags = ITEM_DISPLAYED;
  const std::string number = std::to_string(n);
  // Pads to at least four digits: 7 gives H0007, 12345 gives H12345.
  CopyToField(item.Code, sizeof item.Code, "H" + std::string(number.size() < 4 ? 4 - number.size() : 0, '0') + number);
  CopyToField(item.Name, sizeof item.Name, "Bench " + number);
  if (journal) doc.AppendJournalRecord(-1, n, 1);
  doc.CurrentItem[LEVEL_DISTRICT] = 2;
  view.ReparentItem(n, false);
  return n;
}

BenchFolders::BenchFolders() {
  char program[] = "/tmp/zwbench.XXXXXX";
  char user[] = "/tmp/zwbench-user.XXXXXX";
  program_ = std::string(::mkdtemp(program)) + "/";
  user_ = std::string(::mkdtemp(user)) + "/";
  std::filesystem::create_directories(program_ + "Maps");
  SetProgramFolder(program_);
  SetUserFolder(user_);
  UseSettingsFile(user_ + "settings.conf");
  SetUi(&ui_);
  theApp.InitFolders();
  ResetMapUnitCount();
}

BenchFolders::~BenchFolders() {
  SetUi(nullptr);
  UseSettingsFile("");
  std::error_code ec;
  std::filesystem::remove_all(program_, ec);
  std::filesystem::remove_all(user_, ec);
}

BenchDocument::BenchDocument() {
  ResetMapUnitCount();
  doc = std::make_unique<CZonewrightDoc>();
  view = std::make_unique<CZonewrightView>();
  view->SetDocument(doc.get());
  g_pDoc = doc.get();
  g_pView = view.get();
  loaded = view->InitMapDocument();
}

BenchDocument::~BenchDocument() {
  g_pDoc = nullptr;
  g_pView = nullptr;
  // The view goes first because it was given a pointer to the document.
  view.reset();
  doc.reset();
}

}  // namespace zw::bench
