// What every benchmark that loads a map needs: a program folder and a user
// folder of its own in /tmp (removed afterwards), a settings file there and
// scripted answers for any question; and a document with its view loaded
// from that program folder.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "document/ZonewrightDoc.h"
#include "mapview/ZonewrightView.h"
#include "platform/UiServices.h"

namespace zw::bench {

// The build folder (the parent of the benchmark's own folder), with "/";
// the default cartography is built there.
std::string BuildFolder();
// A new folder in /tmp named from `pattern`, with "/".
std::string NewTempFolder(const char* pattern);

class BenchFolders {
 public:
  BenchFolders();
  ~BenchFolders();
  BenchFolders(const BenchFolders&) = delete;
  BenchFolders& operator=(const BenchFolders&) = delete;
  const std::string& Program() const { return program_; }  // holds Maps/
  const std::string& User() const { return user_; }

 private:
  std::string program_, user_;
  ScriptedUi ui_;
};

// A document and its view (no window) over the current program folder, as
// the program loads a map; the globals point at them while they live.
struct BenchDocument {
  BenchDocument();
  ~BenchDocument();
  BenchDocument(const BenchDocument&) = delete;
  BenchDocument& operator=(const BenchDocument&) = delete;

  std::unique_ptr<CZonewrightDoc> doc;
  std::unique_ptr<CZonewrightView> view;
  bool loaded = false;
};

// A cartography written into fresh benchmark folders, then loaded.
class LoadedMap {
 public:
  using Writer = std::function<void(const std::string& programDir)>;
  explicit LoadedMap(const Writer& write) : written_((write(folders_.Program()), true)) {}

  // The folders come first: the map is written, then loaded.
 private:
  BenchFolders folders_;
  bool written_;
  BenchDocument document_;

 public:
  std::unique_ptr<CZonewrightDoc>& doc = document_.doc;
  std::unique_ptr<CZonewrightView>& view = document_.view;
  const bool& loaded = document_.loaded;
};

// A new territory "Bench <n>" under the unassigned district, with its
// creation journaled when asked (before the move that places it, as the
// hierarchy editing writes them). Returns its number.
int AddBenchTerritory(CZonewrightDoc& doc, CZonewrightView& view, bool journal);

// A Writer: links the default cartography of the build folder (States,
// Counties, ZIP Codes) into a program folder.
void LinkDefaultCartography(const std::string& programDir);

}  // namespace zw::bench
