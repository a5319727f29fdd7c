/*
 * Converts a five-digit draw order to digits and back, and swaps an order that is not a
 * permutation of 0 to 4 for the default.
 */
#include "document/SymbolDrawOrder.h"

#include <cstddef>

namespace zw {

std::array<int, 5> SymbolDrawOrderDigits(int32_t order) {
  std::array<int, 5> digits{};
  for (int k = 4; k >= 0; --k) {
    digits[static_cast<size_t>(k)] = order % 10;
    order /= 10;
  }
  return digits;
}

int32_t SymbolDrawOrderOf(const std::array<int, 5>& digits) {
  int32_t order = 0;
  for (int d : digits) order = order * 10 + d;
  return order;
}

bool IsSymbolDrawOrder(int32_t order) {
  // Negative numbers must stop here: their digits would be negative shift counts below.
  if (order < 1234 || order > 43210) return false;
  unsigned seen = 0;
  for (int d : SymbolDrawOrderDigits(order)) {
    if (d > 4 || (seen & (1u << d))) return false;
    seen |= 1u << d;
  }
  return true;
}

int32_t ValidSymbolDrawOrder(int32_t order) {
  return IsSymbolDrawOrder(order) ? order : kDefaultSymbolDrawOrder;
}

}  // namespace zw
