// The drawing order of the annotation classes, kept as a five-digit number
// whose digits, from the ten-thousands digit down, name the classes:
// 0 pushpins, 1 labels, 2 text strings, 3 shapes, 4 pasted images.
#pragma once

#include <array>
#include <cstdint>

namespace zw {

inline constexpr int32_t kDefaultSymbolDrawOrder = 1234;  // 0, 1, 2, 3, 4

// Whether the five digits are 0 to 4, each once: only then does every class
// get drawn exactly once.
bool IsSymbolDrawOrder(int32_t order);
// The stored value as the program uses it: anything else is the default.
int32_t ValidSymbolDrawOrder(int32_t order);
// The five digits from the ten-thousands digit down.
std::array<int, 5> SymbolDrawOrderDigits(int32_t order);
// The number of five digits in that order.
int32_t SymbolDrawOrderOf(const std::array<int, 5>& digits);

}  // namespace zw
