// Version 1.1 documents (".zws") for tests, built block by block in the
// file's layout: the versions 109 (no banner), 112 (100 texts), 113 (500
// texts) and 150 (51 layer slots), and damaged ones cut at any block.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "document/LegacyFormat.h"

namespace zw::test {

class LegacyFileBuilder {
 public:
  // Records 1 to 3 are the fixed "Unassigned" items; the view block holds
  // the reset view's class limits and a zoom of 0.9 at (centerX, centerY).
  explicit LegacyFileBuilder(uint32_t version = 113);

  // Appends an item record and returns its number (4 for the first).
  int AddItem(int level, int parent, const std::string& name, COLORREF colour = 0x3366CC,
              uint32_t flags = zw::legacy::LEGACY_ITEM_DISPLAYED);
  void AddUnit(const std::string& code, int layerCode, int item, uint32_t orderKey, uint32_t flags = 0);
  // A layer record in stored slot `slot` matching a loaded layer by its
  // display name, with a place in the draw order.
  void AddLayer(int slot, const std::string& displayName, uint32_t flags, COLORREF lineColour);
  void SetView(float centerX, float centerY, float zoom, uint32_t flags, int32_t alignmentLayer = -1);
  template <typename T>
  void PutInView(size_t offset, T value) {
    std::memcpy(view + offset, &value, sizeof value);
  }

  // The file's bytes, and where each block ends in them (header, levels,
  // items, units, pushpins, texts, symbols, draw order, layers, level
  // styles when the version has them, view).
  std::vector<uint8_t> Bytes() const;
  std::vector<size_t> BlockEnds() const;
  bool WriteTo(const std::string& path) const;

  uint32_t version;
  uint32_t edition = 1;
  int32_t currentItems[6] = {0, 0, 0, 3, 2, 1};
  std::string levelNames[6] = {"Deleted", "Account", "Unit", "Territory", "District", "Region"};
  // A length stored in place of a level name's own (the name's bytes follow
  // only as far as they go); UINT32_MAX hostile.
  int64_t levelNameLengthOverride[6] = {-1, -1, -1, -1, -1, -1};
  uint32_t itemCountOverride = 0;  // 0: the number of item records
  std::vector<zw::legacy::ItemRecord> items;
  std::vector<zw::legacy::UnitRecord> units;
  zw::legacy::PushpinRecord pushpins[zw::legacy::kPushpins] = {};
  MapText texts[500] = {};
  std::string textStrings[500];
  uint32_t textLengthOverride[500] = {};  // 0: the string's own length
  MapSymbol symbols[zw::legacy::kSymbols] = {};
  int32_t drawOrder[kLayerSlots];
  LayerRecord layers[kLayerSlots] = {};
  LayerRecord levelStyles[6] = {};
  uint8_t view[zw::legacy::kOldViewBlockSize] = {};

 private:
  std::vector<uint8_t> Build(std::vector<size_t>* ends) const;
};

}  // namespace zw::test
