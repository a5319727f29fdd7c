// The annotation drawing order: only the five digits 0 to 4, each once, are
// an order; anything else stored is read as the default.
#include <gtest/gtest.h>

#include "document/SymbolDrawOrder.h"

namespace {

TEST(SymbolDrawOrder, OnlyPermutationsOfTheFiveClassesAreOrders) {
  struct Case {
    int32_t stored;
    bool order;
  } cases[] = {
      {1234, true},  {12340, true}, {43210, true},  {40123, true},  {0, false},     {99999, false},
      {11234, false}, {1235, false}, {123, false},   {-1234, false}, {123400, false}, {12345, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(zw::IsSymbolDrawOrder(c.stored), c.order) << c.stored;
    EXPECT_EQ(zw::ValidSymbolDrawOrder(c.stored), c.order ? c.stored : 1234) << c.stored;
  }
}

TEST(SymbolDrawOrder, DigitsReadFromTheTenThousandsDownAndBack) {
  EXPECT_EQ(zw::SymbolDrawOrderDigits(1234), (std::array<int, 5>{0, 1, 2, 3, 4}));
  EXPECT_EQ(zw::SymbolDrawOrderDigits(12340), (std::array<int, 5>{1, 2, 3, 4, 0}));
  EXPECT_EQ(zw::SymbolDrawOrderOf({1, 2, 3, 4, 0}), 12340);
  EXPECT_EQ(zw::SymbolDrawOrderOf({0, 1, 2, 3, 4}), 1234);
}

}  // namespace
