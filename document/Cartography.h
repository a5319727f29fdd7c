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
// A name longer than 255 bytes, holding '/' or "..", ends the list there
// (the table is damaged).
bool ReadCartographyTable(const std::string& path, std::vector<CartographyEntry>& entries,
                          uint32_t* version = nullptr);
// "<program folder>Maps/<name>.zwc", the extension looked up without regard to case.
std::string LayerFilePath(const std::string& programFolder, const std::string& layerName);

// Total unit blocks of all layer files; counted once per run.
uint32_t CountMapUnits();
// Forgets the cached count (tests switch cartographies).
void ResetMapUnitCount();
