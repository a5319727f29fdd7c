#include "document/Cartography.h"

#include "document/Records.h"
#include "platform/AppFolders.h"
#include "platform/File.h"
#include "platform/UiServices.h"
#include "shell/StatusServices.h"

namespace {
uint32_t g_unitCount = 0;

bool SafeLayerName(const std::string& name) {
  return !name.empty() && name.size() <= 255 && name.find('/') == std::string::npos &&
         name.find("..") == std::string::npos && name.find('\0') == std::string::npos;
}

// Unit blocks of one layer file, walked as the loader walks them.
uint32_t CountUnitBlocks(const zw::MappedFile& map) {
  uint32_t count = 0;
  uint64_t pos = sizeof(LayerRecord);
  const uint64_t size = map.Size();
  while (pos + sizeof(LayerFileUnit) <= size) {
    LayerFileUnit unit;
    map.ReadAt(pos, &unit, sizeof unit);
    ++count;
    pos += sizeof unit;
    int32_t n = unit.Geometry.FirstPartCount;
    while (n != 0) {
      if (n < 0 || n > kMaxPartPoints) return count;  // damaged: stop at the last whole unit
      pos += 8ull * static_cast<uint64_t>(n);
      if (map.ReadAt(pos, &n, 4) != 4) return count;
      pos += 4;
    }
  }
  return count;
}
}  // namespace

bool ReadCartographyTable(const std::string& path, std::vector<CartographyEntry>& entries,
                          uint32_t* version) {
  entries.clear();
  zw::File table;
  if (!table.Open(path, zw::File::kRead)) return false;
  uint32_t v = 0;
  if (table.Read(&v, 4) != 4) v = 0;
  if (version) *version = v;
  for (;;) {
    int32_t code = 0, length = 0;
    if (table.Read(&code, 4) != 4 || table.Read(&length, 4) != 4) break;
    if (length <= 0 || length > 255) break;
    std::string name(static_cast<size_t>(length), '\0');
    if (table.Read(name.data(), name.size()) != name.size()) break;
    if (!SafeLayerName(name)) break;
    entries.push_back({code, name});
  }
  return true;
}

std::string LayerFilePath(const std::string& programFolder, const std::string& layerName) {
  return zw::FindCaseInsensitive(programFolder + "Maps/" + layerName + ".zwc");
}

uint32_t CountMapUnits() {
  if (g_unitCount != 0) return g_unitCount;
  zw::WaitCursor wait;
  std::vector<CartographyEntry> entries;
  const std::string folder = zw::ProgramFolder();
  if (!ReadCartographyTable(folder + kCartographyTable, entries)) return 0;
  int openCount = 0;
  for (const CartographyEntry& e : entries) {
    zw::File f;
    if (f.Open(LayerFilePath(folder, e.name), zw::File::kRead)) ++openCount;
  }
  const bool started = BeginProgress(358u, openCount > 0 ? openCount : 1);
  int step = 0;
  for (const CartographyEntry& e : entries) {
    if (started) StepProgress(++step);
    zw::MappedFile map;
    if (!map.Open(LayerFilePath(folder, e.name))) continue;
    g_unitCount += CountUnitBlocks(map);
  }
  if (started) EndProgress();
  return g_unitCount;
}

void ResetMapUnitCount() { g_unitCount = 0; }
