// The version 1.1 document file (".zws"): its records, and the whole file
// parsed and checked into a plain structure before anything of it reaches a
// document. Such a file holds the hierarchy and the alignment itself; opening
// one converts it into a document file and a journal of the same base name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/Records.h"
#include "document/ViewTypes.h"

namespace zw::legacy {

inline constexpr uint32_t kEdition = 1;
// Files of a version below this have no banner.
inline constexpr uint32_t kFirstBannerVersion = 110;
// Files of a version below this hold 100 texts instead of 500.
inline constexpr uint32_t kFirstFullTextsVersion = 113;
// Files of this version and later hold 51 layer slots instead of 21.
inline constexpr uint32_t kFirstFullLayersVersion = 150;
inline constexpr size_t kBannerSize = 124;
inline constexpr int kPushpins = 500;
inline constexpr int kSymbols = 100;
inline constexpr size_t kOldViewBlockSize = 384;
// The pen style of a pasted picture, which lies in a file beside the document.
inline constexpr int16_t kPicturePenStyle = 11030;

struct ItemRecord {
  char Code[12];  // not read: the reader makes a new code
  char Name[20];
  UnitGeometry Geometry;
  uint8_t Unused64[28];
  int16_t Level;
  int16_t Parent;  // the number of the parent's record in the file
  uint8_t Unused96[28];
  uint32_t Flags;
  COLORREF Colour;
  uint8_t Unused132[12];
  Time32 Created;
  Time32 Changed;
};
static_assert(sizeof(ItemRecord) == 152);
ZW_CHECK_OFFSET(ItemRecord, Name, 12);
ZW_CHECK_OFFSET(ItemRecord, Geometry, 32);
ZW_CHECK_OFFSET(ItemRecord, Level, 92);
ZW_CHECK_OFFSET(ItemRecord, Parent, 94);
ZW_CHECK_OFFSET(ItemRecord, Flags, 124);
ZW_CHECK_OFFSET(ItemRecord, Colour, 128);
ZW_CHECK_OFFSET(ItemRecord, Created, 144);
ZW_CHECK_OFFSET(ItemRecord, Changed, 148);

enum : uint32_t {
  LEGACY_ITEM_DISPLAYED = 0x1,
  LEGACY_CODE_LABEL = 0x2,
  LEGACY_NAME_LABEL = 0x4,
  LEGACY_LABEL_WORD_1 = 0x8,
  LEGACY_LABEL_WORD_2 = 0x10,
  LEGACY_ITEM_EMPTY = 0x200,
};

struct UnitRecord {
  char Code[12];
  int32_t LayerCode;
  uint8_t Unused16[10];
  int16_t Item;  // the number of the unit's item record in the file
  uint8_t Unused28[16];
  uint32_t OrderKey;  // the place of the unit's last change; 0 never assigned
  uint8_t Unused48[8];
  uint32_t Flags;  // the label bits of an item record
};
static_assert(sizeof(UnitRecord) == 60);
ZW_CHECK_OFFSET(UnitRecord, LayerCode, 12);
ZW_CHECK_OFFSET(UnitRecord, Item, 26);
ZW_CHECK_OFFSET(UnitRecord, OrderKey, 44);
ZW_CHECK_OFFSET(UnitRecord, Flags, 56);

struct PushpinRecord {
  float X, Y;
  RectL Bounds;
  LogFont Font;
  COLORREF TextColour;
  COLORREF BackColour;
  uint32_t Style;
  char Label[20];
  uint32_t Flags;  // bit 0 in use, bit 1 label shown
};
static_assert(sizeof(PushpinRecord) == 120);
ZW_CHECK_OFFSET(PushpinRecord, Bounds, 8);
ZW_CHECK_OFFSET(PushpinRecord, Font, 24);
ZW_CHECK_OFFSET(PushpinRecord, TextColour, 84);
ZW_CHECK_OFFSET(PushpinRecord, Label, 96);
ZW_CHECK_OFFSET(PushpinRecord, Flags, 116);

struct LevelBlock {
  int32_t CurrentItem = 0;
  std::string Name;
};

// Everything a legacy file holds, checked: every block is whole, item
// records name levels 3 to 5 and parents of the level above among the
// records (or the root), and every stored length lies within the bounds of
// the document file.
struct LegacyDocument {
  uint32_t Version = 0;
  LevelBlock Levels[6];
  std::vector<ItemRecord> Items;  // records 1 to N
  std::vector<UnitRecord> Units;
  PushpinRecord Pushpins[kPushpins] = {};
  int TextCount = 0;
  MapText Texts[500] = {};
  std::string TextStrings[500];
  MapSymbol Symbols[kSymbols] = {};
  int LayerSlots = 21;
  int32_t DrawOrder[kLayerSlots] = {};
  LayerRecord Layers[kLayerSlots] = {};
  bool HasLevelStyles = false;
  LayerRecord LevelStyles[6] = {};
  uint8_t View[kOldViewBlockSize] = {};
};

enum class ParseResult { Ok, WrongEdition, Damaged };

ParseResult ParseLegacyFile(const std::vector<uint8_t>& bytes, LegacyDocument& out);

// The file of a picture pasted into symbol slot `slot`: the base name, a dot
// and the slot in three digits.
std::string PicturePath(const std::string& baseName, int slot);
// The slots of the symbols whose picture file can be read.
std::vector<int> SlotsWithPictures(const LegacyDocument& doc, const std::string& baseName);

// The 384-byte view block laid over the view's present state: the
// selections, tool, level, extent, centre, scale, zoom and point class
// limits, and five flag bits; everything else keeps `current`'s values.
ViewBlock ConvertLegacyViewBlock(const uint8_t* old, const ViewBlock& current);

// Reads and checks the legacy file at path. Null when it cannot be read or
// is refused; a refused file has been reported (wrong edition, damaged).
std::shared_ptr<const LegacyDocument> ReadCheckedLegacyFile(const std::string& path);

}  // namespace zw::legacy
