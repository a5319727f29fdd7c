// The cartography installed beside the program: "mapcart.tbl" lists the
// layers, one layer file "Maps/<name>.zwc" per layer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct CartographyEntry {
  int32_t layerCode = 0;
  std::string name;
};

inline constexpr const char* kCartographyTable = "mapcart.tbl";
inline constexpr uint32_t kCartographyVersion = 1;

// The entries of a cartography table; false when the file cannot be opened.
// An entry whose name is empty, longer than 255 bytes or holds '/', ".." or
// a NUL is refused (left out). A negative length or a name cut off by the end
// of the file ends the list there: the table is damaged.
bool ReadCartographyTable(const std::string& path, std::vector<CartographyEntry>& entries,
                          uint32_t* version = nullptr);
// "<program folder>Maps/<name>.zwc", the extension looked up without regard to case.
std::string LayerFilePath(const std::string& programFolder, const std::string& layerName);

// Where one unit block of a layer file ends. A block is whole when its
// 68-byte record and all its parts lie inside the file, every part count is
// 1 to 8,000 and a zero count ends it. The counter and the loader walk the
// files with this one function, so they always agree on the units a file holds.
enum class UnitBlockStep { Unit, End, Damaged };
UnitBlockStep NextUnitBlock(const uint8_t* data, uint64_t size, uint64_t pos, uint64_t& next);

// Total unit blocks of all layer files; counted once per run.
uint32_t CountMapUnits();
// Forgets the cached count (tests switch cartographies).
void ResetMapUnitCount();

// Unit numbers stay below this limit (500,000). Tests lower it; 0 restores it.
int MapUnitLimit();
void SetUnitLimitForTesting(int limit);
