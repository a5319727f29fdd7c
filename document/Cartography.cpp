/*
 * Reads the table of layers, turns each accepted name into a layer file path and walks the unit
 * blocks in those files. NextUnitBlock knows the block layout; a caller starts behind the layer
 * record and passes each returned end back in as the next start. The unit total stays cached at
 * file level until it is reset, apart from the unit limit.
 */
#include "document/Cartography.h"

#include <cstring>

#include "document/Records.h"
#include "platform/AppFolders.h"
#include "platform/File.h"
#include "platform/UiServices.h"
#include "resources/StatusTexts.h"

namespace {
uint32_t g_unitCount = 0;
int g_unitLimit = kMaxUnits;

// A damaged table must not steer the loader outside the Maps folder.
bool SafeLayerName(const std::string& name) {
  return !name.empty() && name.size() <= 255 && name.find('/') == std::string::npos &&
         name.find("..") == std::string::npos && name.find('\0') == std::string::npos;
}

// Longer names are refused anyway; this only bounds what is skipped over.
constexpr int32_t kLongestSkippedName = 65535;

// Damage ends the walk, but the whole blocks before it still count.
uint32_t CountUnitBlocks(const zw::MappedFile& map) {
  uint32_t count = 0;
  uint64_t pos = sizeof(LayerRecord);
  uint64_t next = 0;
  while (NextUnitBlock(map.Data(), map.Size(), pos, next) == UnitBlockStep::Unit) {
    ++count;
    pos = next;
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
  // A table too short for a version reports 0 and yields no entries, yet still counts as opened.
  if (table.Read(&v, 4) != 4) v = 0;
  if (version) *version = v;
  for (;;) {
    int32_t code = 0, length = 0;
    if (table.Read(&code, 4) != 4 || table.Read(&length, 4) != 4) break;
    if (length < 0 || length > kLongestSkippedName) break;
    std::string name(static_cast<size_t>(length), '\0');
    if (table.Read(name.data(), name.size()) != name.size()) break;
    // The name's bytes are already consumed, so the next read starts at the following entry.
    if (!SafeLayerName(name)) continue;
    entries.push_back({code, name});
  }
  return true;
}

std::string LayerFilePath(const std::string& programFolder, const std::string& layerName) {
  return zw::FindCaseInsensitive(programFolder + "Maps/" + layerName + ".zwc");
}

UnitBlockStep NextUnitBlock(const uint8_t* data, uint64_t size, uint64_t pos, uint64_t& next) {
  if (pos >= size || data == nullptr) return UnitBlockStep::End;
  if (size - pos < sizeof(LayerFileUnit)) return UnitBlockStep::Damaged;
  int16_t first = 0;
  std::memcpy(&first, data + pos + offsetof(LayerFileUnit, Geometry) +
                          offsetof(UnitGeometry, FirstPartCount),
              sizeof first);
  uint64_t p = pos + sizeof(LayerFileUnit);
  // The first count is 16 bits inside the record, later ones 32 bits between parts. With counts 3
  // and 0 a block takes 68 + 24 + 4 = 96 bytes; with a first count of 0 it ends right after the
  // record.
  int32_t n = first;
  while (n != 0) {
    if (n < 0 || n > kMaxPartPoints) return UnitBlockStep::Damaged;
    const uint64_t partBytes = 8ull * static_cast<uint64_t>(n);
    // p never exceeds size here, so the unsigned subtraction cannot wrap.
    if (size - p < partBytes + 4) return UnitBlockStep::Damaged;  // points and the next count
    p += partBytes;
    std::memcpy(&n, data + p, 4);
    p += 4;
  }
  next = p;
  return UnitBlockStep::Unit;
}

uint32_t CountMapUnits() {
  // Zero doubles as "not counted yet", so a total of zero is worked out again on the next call.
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
  const bool started = BeginProgress(358u, openCount);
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

int MapUnitLimit() { return g_unitLimit; }

// A limit above kMaxUnits or below 1 falls back to kMaxUnits.
void SetUnitLimitForTesting(int limit) { g_unitLimit = limit > 0 && limit <= kMaxUnits ? limit : kMaxUnits; }
