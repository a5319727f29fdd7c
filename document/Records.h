// Plain records shared by the whole program. Every record that is stored in a
// file or on the clipboard keeps the byte layout of the files it comes from:
// little-endian, fixed offsets, no pointers, no `long`, no `time_t`.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/TextStyle.h"

using Time32 = uint32_t;  // seconds since 1970, compared unsigned

struct RectL {
  int32_t left, top, right, bottom;
};
static_assert(sizeof(RectL) == 16);

struct PointL {
  int32_t x, y;
};
static_assert(sizeof(PointL) == 8);

// One point of a part in a layer file; ReprojectDocument steps through a part by these 8 bytes.
struct MapPointF {
  float x, y;
};
static_assert(sizeof(MapPointF) == 8);


// Sits at byte 32 of both LayerFileUnit and HierarchyItem, so a change of its size moves what
// follows in both. ReprojectDocument converts the label point and box in place, and on the way
// back copies the whole record from the layer file when it can.
struct UnitGeometry {
  int16_t ShapeType;       // 1 point, 2 line, 3 road, 4 and 8 polygon
  int16_t SymbolVariant;   // points: 1..5 select symbol characters 193..197
  int16_t StateCode;       // state number the unit lies in
  int16_t FirstPartCount;  // points of the first part; 0 = no parts
  float LabelX;
  float LabelY;
  // The box is stored as both x bounds, then both y bounds. It cannot be read as two MapPointF
  // corners; code that converts a corner has to pair MinX with MinY itself.
  float MinX;
  float MaxX;
  float MinY;
  float MaxY;
};
static_assert(sizeof(UnitGeometry) == 32);
// The size check alone would miss two fields of equal width changing places, such as MinX and
// MaxX; the offset checks catch that.
ZW_CHECK_OFFSET(UnitGeometry, StateCode, 4);
ZW_CHECK_OFFSET(UnitGeometry, FirstPartCount, 6);
ZW_CHECK_OFFSET(UnitGeometry, LabelX, 8);
ZW_CHECK_OFFSET(UnitGeometry, MinX, 16);
ZW_CHECK_OFFSET(UnitGeometry, MaxY, 28);
ZW_CHECK_OFFSET(UnitGeometry, SymbolVariant, 2);
ZW_CHECK_OFFSET(UnitGeometry, LabelY, 12);
ZW_CHECK_OFFSET(UnitGeometry, MaxX, 20);
ZW_CHECK_OFFSET(UnitGeometry, MinY, 24);

// The underlying type matches UnitGeometry::ShapeType. Polygons come under two values, so a test
// for them has to accept both 4 and 8.
enum ShapeType : int16_t {
  SHAPE_POINT = 1,
  SHAPE_LINE = 2,
  SHAPE_ROAD = 3,
  SHAPE_POLYGON4 = 4,
  SHAPE_POLYGON = 8,
};

// Unit record of a layer file; followed by the unit's parts.
struct LayerFileUnit {
  char Code[12];
  char Name[20];
  // FirstPartCount gives the points that follow the record directly, 8 bytes each. After each part
  // come four bytes with the point count of the next, and 0 ends the list. Parts of 5 and 3 points
  // make a block of 68 + 40 + 4 + 24 + 4 = 140 bytes.
  UnitGeometry Geometry;
  uint32_t RecordFlags;  // bit 0 joined rings, bit 1 single part, bits 2-4 size class
};
static_assert(sizeof(LayerFileUnit) == 68);
ZW_CHECK_OFFSET(LayerFileUnit, Name, 12);
ZW_CHECK_OFFSET(LayerFileUnit, Geometry, 32);
ZW_CHECK_OFFSET(LayerFileUnit, RecordFlags, 64);

// Bits of LayerFileUnit::RecordFlags. The size class takes three bits, 0 to 7: for 0x16 the
// single-part bit is set and (0x16 & 0x1C) >> 2 gives 5.
enum : uint32_t {
  RECORD_JOINED_RINGS = 0x1,
  RECORD_SINGLE_PART = 0x2,
  RECORD_SIZE_CLASS_MASK = 0x1C,
  RECORD_SIZE_CLASS_SHIFT = 2,
};

// The unit's entry in the document; its UnitGeometry lies in a separate array under the same
// number. ReprojectDocument counts units from 1, up to and including UnitCount.
struct MapUnit {
  char Code[12];
  int32_t LayerCode;
  // UnitBlockInFile accepts 1 to kLayerSlots - 1, that is 50. With other values it finds no block,
  // and the stored geometry can then be unprojected but not reloaded.
  int32_t Layer;
  // Where the unit's LayerFileUnit starts in the file of its layer. Widen it to 64 bits before
  // adding sizes, as ReprojectDocument does, or a sum near 4 GB wraps round.
  uint32_t FileOffset;
  int16_t Level;
  int16_t Item;
  uint32_t PrevMember;
  uint32_t NextMember;
  int16_t CodeLabelShown;
  int16_t NameLabelShown;
  int16_t LabelWords[2];
  // Keeps LastJournalPos at 48; without it the later fields would move down by four bytes.
  uint32_t Unused44;
  uint32_t LastJournalPos;
  Time32 LastChange;
  float Area;
  uint32_t Flags;
};
static_assert(sizeof(MapUnit) == 64);
ZW_CHECK_OFFSET(MapUnit, LayerCode, 12);
ZW_CHECK_OFFSET(MapUnit, Layer, 16);
ZW_CHECK_OFFSET(MapUnit, FileOffset, 20);
ZW_CHECK_OFFSET(MapUnit, Level, 24);
ZW_CHECK_OFFSET(MapUnit, Item, 26);
ZW_CHECK_OFFSET(MapUnit, PrevMember, 28);
ZW_CHECK_OFFSET(MapUnit, NextMember, 32);
ZW_CHECK_OFFSET(MapUnit, CodeLabelShown, 36);
ZW_CHECK_OFFSET(MapUnit, NameLabelShown, 38);
ZW_CHECK_OFFSET(MapUnit, LabelWords, 40);
ZW_CHECK_OFFSET(MapUnit, LastJournalPos, 48);
ZW_CHECK_OFFSET(MapUnit, LastChange, 52);
ZW_CHECK_OFFSET(MapUnit, Area, 56);
ZW_CHECK_OFFSET(MapUnit, Flags, 60);

// The single-part bit and the size class lie three places higher than in RecordFlags: 0x16 there
// corresponds to 0xB0 here, and (0xB0 & 0xE0) >> 5 is again 5.
enum : uint32_t {
  UNIT_DRAWN = 0x1,
  UNIT_SINGLE_PART = 0x10,
  UNIT_SIZE_CLASS_MASK = 0xE0,
  UNIT_SIZE_CLASS_SHIFT = 5,
  UNIT_SELECTED = 0x100,
};

// Laid out as a unit's two records in a row: the first 64 bytes match LayerFileUnit, and from byte
// 68 the shared fields stand where MapUnit has them. What an item has beyond a unit starts at 68 +
// 64 = 132 with Colour.
struct HierarchyItem {
  char Code[12];
  char Name[20];
  UnitGeometry Geometry;
  uint32_t Unused64;
  uint8_t Unused68[16];
  // Falls on MapUnit::Layer when the item is seen as a unit (68 + 16 = 84). Neither -1 nor 0 is a
  // layer that UnitBlockInFile accepts, so no file block is sought for an item.
  int32_t Word84;  // -1 for the fixed items 0 to 3, 0 for later ones
  uint32_t Word88;
  // Because deletion turns the sign, a test such as Level == 3 passes over deleted items by
  // itself; the old level is still there as the absolute value.
  int16_t Level;   // 3..6, negated when deleted
  int16_t Parent;
  uint32_t PrevSibling;
  uint32_t NextSibling;
  int16_t CodeLabelShown;
  int16_t NameLabelShown;
  int16_t LabelWords[2];
  uint32_t Unused112;
  uint32_t LastJournalPos;
  uint8_t Unused120[8];
  uint32_t Flags;
  COLORREF Colour;
  uint32_t Unused136;
  uint32_t FirstChild;
  uint32_t LastChild;
  uint32_t TreeItem;  // always 0 here: tree nodes live in the tree's own table
  // Unsigned seconds run on past January 2038 into 2106; a signed comparison would put those later
  // dates before 1970.
  Time32 Created;
  Time32 Changed;
  Time32 LastChange;
  uint32_t LinkedUnit;
  int32_t PasswordSlot;
  // Fills the record up to 172 + 88 = 260 bytes. A field added here must take its bytes from this
  // array, or stored items no longer line up.
  uint8_t Unused172[88];
};
static_assert(sizeof(HierarchyItem) == 260);
ZW_CHECK_OFFSET(HierarchyItem, Name, 12);
ZW_CHECK_OFFSET(HierarchyItem, Geometry, 32);
ZW_CHECK_OFFSET(HierarchyItem, Word84, 84);
ZW_CHECK_OFFSET(HierarchyItem, Word88, 88);
ZW_CHECK_OFFSET(HierarchyItem, Level, 92);
ZW_CHECK_OFFSET(HierarchyItem, Parent, 94);
ZW_CHECK_OFFSET(HierarchyItem, PrevSibling, 96);
ZW_CHECK_OFFSET(HierarchyItem, NextSibling, 100);
ZW_CHECK_OFFSET(HierarchyItem, CodeLabelShown, 104);
ZW_CHECK_OFFSET(HierarchyItem, LabelWords, 108);
ZW_CHECK_OFFSET(HierarchyItem, LastJournalPos, 116);
ZW_CHECK_OFFSET(HierarchyItem, Flags, 128);
ZW_CHECK_OFFSET(HierarchyItem, Colour, 132);
ZW_CHECK_OFFSET(HierarchyItem, FirstChild, 140);
ZW_CHECK_OFFSET(HierarchyItem, LastChild, 144);
ZW_CHECK_OFFSET(HierarchyItem, TreeItem, 148);
ZW_CHECK_OFFSET(HierarchyItem, Created, 152);
ZW_CHECK_OFFSET(HierarchyItem, Changed, 156);
ZW_CHECK_OFFSET(HierarchyItem, LastChange, 160);
ZW_CHECK_OFFSET(HierarchyItem, LinkedUnit, 164);
ZW_CHECK_OFFSET(HierarchyItem, PasswordSlot, 168);
ZW_CHECK_OFFSET(HierarchyItem, NameLabelShown, 106);
ZW_CHECK_OFFSET(HierarchyItem, Unused172, 172);
// An item seen as a unit: level, parent and sibling links sit where a unit
// keeps its level, item and member links.
static_assert(offsetof(HierarchyItem, Level) == 68 + offsetof(MapUnit, Level));
// The same distance of 68 holds for the next links (32 and 100), the journal positions (48 and
// 116) and the flags (60 and 128). Move a field in one record and its partner has to move too.
static_assert(offsetof(HierarchyItem, Parent) == 68 + offsetof(MapUnit, Item));
static_assert(offsetof(HierarchyItem, PrevSibling) == 68 + offsetof(MapUnit, PrevMember));
static_assert(offsetof(HierarchyItem, CodeLabelShown) == 68 + offsetof(MapUnit, CodeLabelShown));

// Bits 0x1 and 0x100 agree with UNIT_DRAWN and UNIT_SELECTED, which matters because the flags of
// an item seen as a unit lie in the same place.
enum : uint32_t {
  ITEM_DISPLAYED = 0x1,
  ITEM_CHANGED = 0x2,
  ITEM_NO_MEMBERS = 0x4,
  ITEM_SELECTED = 0x100,
  ITEM_COLLAPSED = 0x1000,
};

// These numbers are stored in records, and 3 to 5 also serve as indexes into the level names that
// ReplaceMessageTokens inserts, so they cannot be renumbered freely.
enum HierarchyLevel : int {
  LEVEL_DELETED = 0,
  LEVEL_ACCOUNT = 1,
  LEVEL_UNIT = 2,
  LEVEL_TERRITORY = 3,
  LEVEL_DISTRICT = 4,
  LEVEL_REGION = 5,
  LEVEL_ROOT = 6,
};

constexpr int kMaxUnits = 500000;         // unit numbers stay below this
// Equal to kMaxUnits so that one number can name either kind: 499,999 is still a unit, 500,000
// already an account. Raising kMaxUnits alone would make the two ranges overlap.
constexpr int kAccountBase = 500000;      // ids from here name accounts
constexpr int kFirstUserItem = 4;
constexpr int kMaxUserItems = 25000;
// Must stay within 32,767, since item numbers are kept in int16_t fields such as MapUnit::Item.
constexpr int kMaxItemNumber = kFirstUserItem + kMaxUserItems - 2;  // 25,002
constexpr int kLayerSlots = 51;
// A part of this many points takes 64,000 bytes in a layer file, and its count still fits the
// int16_t FirstPartCount.
constexpr int kMaxPartPoints = 8000;

// A layer's or level's label look (platform/TextStyle.h).
using LabelStyle = TextStyle;

struct LayerRecord {
  char Code[4];
  uint32_t Flags;
  char Name[32];
  char DisplayName[16];
  COLORREF LineColour;
  int32_t PenStyle;
  int32_t PenWidth;
  int32_t HatchPattern;
  uint8_t Unused72[16];
  // Four styles of 72 bytes fill 88 to 376. The size of TextStyle is therefore part of this stored
  // layout, though it is declared in another header.
  LabelStyle LabelStyles[4];
};
static_assert(sizeof(LayerRecord) == 376);
ZW_CHECK_OFFSET(LayerRecord, Flags, 4);
ZW_CHECK_OFFSET(LayerRecord, Name, 8);
ZW_CHECK_OFFSET(LayerRecord, DisplayName, 40);
ZW_CHECK_OFFSET(LayerRecord, LineColour, 56);
ZW_CHECK_OFFSET(LayerRecord, PenStyle, 60);
ZW_CHECK_OFFSET(LayerRecord, PenWidth, 64);
ZW_CHECK_OFFSET(LayerRecord, HatchPattern, 68);
ZW_CHECK_OFFSET(LayerRecord, LabelStyles, 88);

// The code and name label settings are two-bit fields, to be masked before comparing: 0x900 means
// SOME for codes (0x100) and ALL for names (0x800). Clear the mask before setting a new value;
// adding ALL to SOME gives 0x300, which is neither.
enum : uint32_t {
  LAYER_SHAPE_MASK = 0xFF,
  LAYER_CODE_LABELS_MASK = 0x300,
  LAYER_CODE_LABELS_SOME = 0x100,
  LAYER_CODE_LABELS_ALL = 0x200,
  LAYER_NAME_LABELS_MASK = 0xC00,
  LAYER_NAME_LABELS_SOME = 0x400,
  LAYER_NAME_LABELS_ALL = 0x800,
  LAYER_CONTAINMENT = 0x10000,
  LAYER_ALIGNMENT_CANDIDATE = 0x20000,
  LAYER_NO_CODE_LABELS = 0x40000,
  LAYER_NO_LABELS = 0x80000,
  LAYER_HATCHED = 0x100000,
  LAYER_CODE_LABELS_OFFERED = 0x200000,
  LAYER_DISPLAYED = 0x1000000,
  LAYER_LABELS_OVERLAP = 0x2000000,
  LAYER_CODE_WIDTH_MASK = 0x3C000000,
  LAYER_CODE_WIDTH_SHIFT = 26,
};

// Reads bits 26 to 29, so the result is 0 to 15: flags of 0x1C000000 give 7. The mask drops the
// two bits above the field before the shift.
inline int LayerCodeWidth(const LayerRecord& layer) {
  return static_cast<int>((layer.Flags & LAYER_CODE_WIDTH_MASK) >> LAYER_CODE_WIDTH_SHIFT);
}

// Two map points span the symbol, and ReprojectDocument converts each on its own. It skips Kind 0
// but not deleted symbols, whose coordinates thus stay in step with the rest.
struct MapSymbol {
  uint32_t Kind;  // 32775 ellipse, 32790 rectangle or picture, 32824 line
  float X1, Y1, X2, Y2;
  int16_t PenWidth;
  int16_t PenStyle;  // 11030 marks a pasted picture
  COLORREF LineColour;
  COLORREF FillColour;
  uint32_t Flags;  // bit 0 filled, bit 1 deleted
};
static_assert(sizeof(MapSymbol) == 36);
ZW_CHECK_OFFSET(MapSymbol, PenWidth, 20);
ZW_CHECK_OFFSET(MapSymbol, PenStyle, 22);
ZW_CHECK_OFFSET(MapSymbol, Flags, 32);
ZW_CHECK_OFFSET(MapSymbol, X1, 4);
ZW_CHECK_OFFSET(MapSymbol, Y2, 16);
ZW_CHECK_OFFSET(MapSymbol, LineColour, 24);
ZW_CHECK_OFFSET(MapSymbol, FillColour, 28);

// Agrees with MapPushpin up to byte 96, after which the two part: here Flags follows, there the
// label. ReprojectDocument converts X and Y and leaves Bounds as it is.
struct MapText {
  float X, Y;
  RectL Bounds;
  LogFont Font;
  COLORREF TextColour;
  COLORREF BackColour;
  uint32_t Style;
  uint32_t Flags;  // bit 0 in use, bit 1 deleted
};
static_assert(sizeof(MapText) == 100);
ZW_CHECK_OFFSET(MapText, Bounds, 8);
ZW_CHECK_OFFSET(MapText, Font, 24);
ZW_CHECK_OFFSET(MapText, TextColour, 84);
ZW_CHECK_OFFSET(MapText, Style, 92);
ZW_CHECK_OFFSET(MapText, Flags, 96);
ZW_CHECK_OFFSET(MapText, BackColour, 88);

struct MapPushpin {
  float X, Y;
  RectL Bounds;
  LogFont Font;
  COLORREF TextColour;
  COLORREF BackColour;
  uint32_t Style;
  char Label[24];
  COLORREF SymbolColour;
  uint32_t Flags;  // bits 0-7 symbol character, 0x100 in use, 0x200 label shown, 0x400 deleted
};
static_assert(sizeof(MapPushpin) == 128);
ZW_CHECK_OFFSET(MapPushpin, Style, 92);
ZW_CHECK_OFFSET(MapPushpin, Label, 96);
ZW_CHECK_OFFSET(MapPushpin, SymbolColour, 120);
ZW_CHECK_OFFSET(MapPushpin, Flags, 124);
ZW_CHECK_OFFSET(MapPushpin, Bounds, 8);
ZW_CHECK_OFFSET(MapPushpin, Font, 24);
ZW_CHECK_OFFSET(MapPushpin, TextColour, 84);
ZW_CHECK_OFFSET(MapPushpin, BackColour, 88);

// The low byte is the symbol character, so the in-use bit is 0x100 and not bit 0 as in MapText.
// Flags of 0x341 mean character 65, in use, label shown.
enum : uint32_t {
  PUSHPIN_SYMBOL_MASK = 0xFF,
  PUSHPIN_IN_USE = 0x100,
  PUSHPIN_LABEL_SHOWN = 0x200,
  PUSHPIN_DELETED = 0x400,
};

struct DataDotStyle {
  int32_t Word0;
  int32_t Word4;
  int32_t Word8;
  int32_t Word12;
  int32_t Word16;
  // Puts Scale on a multiple of 8, as a double needs on common 64-bit platforms; Unused36 rounds
  // the record up to 40 in the same way. The compiler then adds no hidden padding.
  uint32_t Unused20;
  double Scale;
  uint32_t Flags;  // bit 0 in use
  uint32_t Unused36;
};
static_assert(sizeof(DataDotStyle) == 40);
ZW_CHECK_OFFSET(DataDotStyle, Scale, 24);
ZW_CHECK_OFFSET(DataDotStyle, Flags, 32);
ZW_CHECK_OFFSET(DataDotStyle, Word8, 8);
ZW_CHECK_OFFSET(DataDotStyle, Word16, 16);

struct Account {
  char Code[20];
  uint32_t ContainingUnit;
  int16_t Item;
  // Carries the two-byte Item on to 36, so that the four-byte fields after it are aligned.
  uint8_t Unused26[10];
  uint32_t LastJournalPos;
  Time32 LastChange;
  float Position[4];
  uint32_t PrevMember;
  uint32_t NextMember;
  uint32_t Flags;
};
static_assert(sizeof(Account) == 72);
ZW_CHECK_OFFSET(Account, ContainingUnit, 20);
ZW_CHECK_OFFSET(Account, Item, 24);
ZW_CHECK_OFFSET(Account, LastJournalPos, 36);
ZW_CHECK_OFFSET(Account, Position, 44);
ZW_CHECK_OFFSET(Account, PrevMember, 60);
ZW_CHECK_OFFSET(Account, Flags, 68);

// At 28 bytes this is one of the sizes QuickSort copies with a compile-time length, like the 8 and
// 12 bytes of the next two records. Another size would still sort, through the general case.
struct UnitIndexEntry {
  char Text[20];
  int32_t LayerCode;
  uint32_t Unit;
};
static_assert(sizeof(UnitIndexEntry) == 28);
ZW_CHECK_OFFSET(UnitIndexEntry, LayerCode, 20);
ZW_CHECK_OFFSET(UnitIndexEntry, Unit, 24);

struct ContainmentPair {
  uint32_t Container;
  uint32_t Member;
};
static_assert(sizeof(ContainmentPair) == 8);

// QuickSort is not stable: where the sequence of entries with equal Unit matters, the comparison
// has to tell them apart by a further field.
struct PendingAssignment {
  int32_t Unit;
  int32_t Item;
  int32_t Order;
};
static_assert(sizeof(PendingAssignment) == 12);

// Since a first byte of 0 marks a free slot, an empty text cannot occupy one.
struct PasswordEntry {
  char Text[16];  // at most 15 characters and a NUL; first byte 0 = free slot
};
static_assert(sizeof(PasswordEntry) == 16);

// The two path lengths make up the fixed 512 bytes: 12 + 244 = 256, 256 + 248 = 504, then two
// words. Lengthening one path moves everything behind it.
struct JournalHeader {
  uint32_t Version;
  uint32_t Word4;
  uint32_t Word8;
  char OwnPath[244];
  char PasswordListPath[248];
  uint32_t SavedLength;
  uint32_t Unused508;
};
static_assert(sizeof(JournalHeader) == 512);
ZW_CHECK_OFFSET(JournalHeader, OwnPath, 12);
ZW_CHECK_OFFSET(JournalHeader, PasswordListPath, 256);
ZW_CHECK_OFFSET(JournalHeader, SavedLength, 504);
ZW_CHECK_OFFSET(JournalHeader, Word4, 4);
ZW_CHECK_OFFSET(JournalHeader, Word8, 8);

constexpr uint32_t kJournalVersion = 161;

struct JournalRecord {
  int32_t Type;
  // As wide as Account::Code, where the older form has the 12 bytes of a unit code.
  char Code[20];
  int32_t LayerCode;
  int32_t User;
  int16_t Level;
  int16_t Parent;
  uint32_t PrevPos;
  Time32 Date;
  uint32_t Flags;
};
static_assert(sizeof(JournalRecord) == 48);
ZW_CHECK_OFFSET(JournalRecord, Code, 4);
ZW_CHECK_OFFSET(JournalRecord, LayerCode, 24);
ZW_CHECK_OFFSET(JournalRecord, User, 28);
ZW_CHECK_OFFSET(JournalRecord, Level, 32);
ZW_CHECK_OFFSET(JournalRecord, Parent, 34);
ZW_CHECK_OFFSET(JournalRecord, PrevPos, 36);
ZW_CHECK_OFFSET(JournalRecord, Date, 40);
ZW_CHECK_OFFSET(JournalRecord, Flags, 44);

// The older 36-byte form, converted to JournalRecord on reading.
struct JournalRecordV1 {
  int32_t Type;
  // Conversion has to go field by field: the shorter code puts LayerCode at 16 instead of 24, and
  // User comes after PrevPos. Flags has no source here and needs a value of its own.
  char Code[12];
  int32_t LayerCode;
  int16_t Level;
  int16_t Parent;
  uint32_t PrevPos;
  int32_t User;
  Time32 Date;
};
static_assert(sizeof(JournalRecordV1) == 36);
ZW_CHECK_OFFSET(JournalRecordV1, LayerCode, 16);
ZW_CHECK_OFFSET(JournalRecordV1, Level, 20);
ZW_CHECK_OFFSET(JournalRecordV1, PrevPos, 24);
ZW_CHECK_OFFSET(JournalRecordV1, User, 28);
ZW_CHECK_OFFSET(JournalRecordV1, Date, 32);
ZW_CHECK_OFFSET(JournalRecordV1, Code, 4);
ZW_CHECK_OFFSET(JournalRecordV1, Parent, 22);

// This program only runs on little-endian machines; the records above are
// read and written as they lie in memory.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__);
