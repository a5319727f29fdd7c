// The byte layout of dBase and FoxPro table files (.dbf, and MapInfo's .dat),
// shared by the program's reader, its export writer and its ODBC driver.
// Plain C++ with no toolkit: the driver includes it too.
#pragma once

#include <cstddef>
#include <cstdint>

// The 32 bytes at the start of the file.
struct DBaseHeader {
  uint8_t Version;       // 0x03 dBase III, 0x30 Visual FoxPro
  uint8_t Updated[3];    // year - 1900, month, day of the last update
  uint32_t RecordCount;
  uint16_t HeaderLength;  // bytes before the first record
  uint16_t RecordLength;  // bytes of a record, its deletion flag included
  uint8_t Reserved[20];
};
static_assert(sizeof(DBaseHeader) == 32);
static_assert(offsetof(DBaseHeader, RecordCount) == 4);
static_assert(offsetof(DBaseHeader, HeaderLength) == 8);
static_assert(offsetof(DBaseHeader, RecordLength) == 10);

// One field descriptor, 32 bytes, from offset 32 until the 0x0D mark.
struct DBaseField {
  char Name[11];  // NUL-padded
  char Type;      // 'C' text, 'N' numeric, others read as text
  uint8_t Reserved1[4];
  uint8_t Length;
  uint8_t Decimals;
  uint8_t Reserved2[14];
};
static_assert(sizeof(DBaseField) == 32);
static_assert(offsetof(DBaseField, Type) == 11);
static_assert(offsetof(DBaseField, Length) == 16);
static_assert(offsetof(DBaseField, Decimals) == 17);

inline constexpr uint8_t kDBaseVersionIII = 0x03;
inline constexpr uint8_t kDBaseVersionFoxPro = 0x30;
inline constexpr uint8_t kDBaseFieldsEnd = 0x0D;   // after the last descriptor
inline constexpr uint8_t kDBaseFileEnd = 0x1A;     // after the last record
inline constexpr uint8_t kDBaseDeleted = '*';      // a record's first byte when deleted
inline constexpr int kDBaseMaxFields = 1000;
inline constexpr int kDBaseMinHeaderLength = 33;   // a header and the 0x0D mark
inline constexpr int kDBaseMaxLength = 32767;      // header and record lengths
inline constexpr int kFoxProBacklinkSize = 263;    // after a FoxPro table's 0x0D mark
