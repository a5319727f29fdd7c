// The byte layout of the sibling sales product's database: the record file
// (.dbc) of fixed 253-byte records and its companion (.dbb) with the chain's
// start and length, the account-type names and the numeric fields' names.
#pragma once

#include <cstddef>
#include <cstdint>

// One record of the record file; record n starts at byte n x 253.
#pragma pack(push, 1)
struct QuillbaseRecord {
  char Code[14];  // NUL-terminated unless it fills the field
  char Name[17];
  uint8_t Unused31[48];
  float Values[20];  // the twenty numeric fields; kQuillbaseNoValue for none
  uint8_t Unused159[10];
  uint32_t GeographicLink;  // an account's unit
  uint32_t Parent;          // unit -> territory -> district -> region
  uint8_t Unused177[16];
  uint32_t Next;  // the next record of the chain
  uint8_t Unused197[4];
  int16_t AccountType;  // index of the companion's type names
  uint8_t Unused203[48];
  uint8_t Flags;  // kQuillbaseAccount
  uint8_t Unused252;
};
#pragma pack(pop)
static_assert(sizeof(QuillbaseRecord) == 253);
static_assert(offsetof(QuillbaseRecord, Name) == 14);
static_assert(offsetof(QuillbaseRecord, Values) == 79);
static_assert(offsetof(QuillbaseRecord, GeographicLink) == 169);
static_assert(offsetof(QuillbaseRecord, Parent) == 173);
static_assert(offsetof(QuillbaseRecord, Next) == 193);
static_assert(offsetof(QuillbaseRecord, AccountType) == 201);
static_assert(offsetof(QuillbaseRecord, Flags) == 251);

inline constexpr uint64_t kQuillbaseRecordSize = sizeof(QuillbaseRecord);
// Records below this number hold the file's own header: a link below it
// names no record.
inline constexpr uint32_t kQuillbaseFirstRecord = 56;
inline constexpr uint8_t kQuillbaseAccount = 0x01;
inline constexpr uint32_t kQuillbaseNoValue = 0xFF7FFFFF;  // the bits of -FLT_MAX
inline constexpr int kQuillbaseValueCount = 20;

// The companion, read at fixed offsets.
inline constexpr uint64_t kQuillbaseStampOffset = 256;
inline constexpr uint32_t kQuillbaseStamp = 0x470E5E00;  // version 5.0
inline constexpr uint64_t kQuillbaseTypeNamesOffset = 524;
inline constexpr size_t kQuillbaseTypeNameSize = 21;
inline constexpr uint64_t kQuillbaseFirstOffset = 7311;
inline constexpr uint64_t kQuillbaseCountOffset = 7531;
inline constexpr size_t kQuillbaseFieldNameSize = 34;
// The name of presented field i (11 to 30), 16,384 bytes apart.
constexpr uint64_t QuillbaseFieldNameOffset(int i) { return 16384ull * static_cast<uint64_t>(i) - 145588; }
// Where the last field name ends: the companion's whole size.
inline constexpr uint64_t kQuillbaseCompanionSize = QuillbaseFieldNameOffset(30) + kQuillbaseFieldNameSize;
static_assert(QuillbaseFieldNameOffset(11) == 34636);
static_assert(kQuillbaseCompanionSize == 345966);
