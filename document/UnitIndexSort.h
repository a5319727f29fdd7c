// Sorting the unit indexes on integer keys. Each sort leaves the entries in
// exactly the order QuickSort gives them with CompareUnitCodes or
// CompareUnitNames, entries that compare equal included, in a fraction of
// its time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "document/Records.h"
#include "platform/FixedField.h"

class CZonewrightDoc;

// As QuickSort(entries, count, sizeof(UnitIndexEntry), CompareUnitCodes).
void SortCodeEntries(UnitIndexEntry* entries, size_t count);
// As QuickSort with CompareUnitNames inside a NameOrderScope of doc.
void SortNameEntries(UnitIndexEntry* entries, size_t count, const CZonewrightDoc& doc);

// The first 8 bytes of an index text folded as CompareIndexTexts folds them,
// zero from the text's end on, read as one big-endian number: two prefixes
// compare as the texts' first 8 bytes do. The lowest byte is 0 exactly when
// the text is shorter than 8 bytes.
inline uint64_t FoldedTextPrefix(const char* text) {
  constexpr uint64_t kHighBits = 0x8080808080808080ull;
  uint64_t w;
  std::memcpy(&w, text, sizeof w);
  // 'A'..'Z' (0x41..0x5A): the low seven bits reach 0x41 but not 0x5B and
  // the high bit is clear. No byte's sum carries into the next.
  const uint64_t low7 = w & ~kHighBits;
  const uint64_t upper = (low7 + 0x3F3F3F3F3F3F3F3Full) & ~(low7 + 0x2525252525252525ull) & ~w & kHighBits;
  w |= upper >> 2;  // 0x20 makes them lower case
  zw::ClearFromFirstNul(w);
  return __builtin_bswap64(w);
}
