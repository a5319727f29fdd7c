// Fixed-size text fields of records read eight bytes at a time, for the
// loops that touch every unit of a map: no scan for the NUL, no string.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace zw {

static_assert(std::endian::native == std::endian::little, "fields are read as little-endian words");

// Clears the bytes of w (in memory order) from its first NUL on; false when
// w holds no NUL.
inline bool ClearFromFirstNul(uint64_t& w) {
  constexpr uint64_t kLowBits = 0x0101010101010101ull;
  constexpr uint64_t kHighBits = 0x8080808080808080ull;
  // The lowest flag marks the first NUL; flags above it may be false.
  const uint64_t zero = (w - kLowBits) & ~w & kHighBits;
  if (!zero) return false;
  const int end = std::countr_zero(zero) / 8;
  w &= end == 0 ? 0 : ~uint64_t{0} >> (64 - 8 * end);
  return true;
}

}  // namespace zw
