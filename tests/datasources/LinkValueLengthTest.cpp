// A value's length from the driver's length indicator, as drivers write it.
#include <gtest/gtest.h>

#include "datasources/LinkValueLength.h"

namespace {

TEST(LinkValueLength, ComesFromTheIndicatorsLowHalfAndTheTextHeld) {
  const std::string cut(127, 'n');
  const struct {
    SQLLEN indicator;
    const char* text;
    int32_t length;
  } cases[] = {
      {5, "Apple", 5},
      {0, "", 0},
      {SQL_NULL_DATA, "", -1},
      {static_cast<SQLLEN>(0xFFFFFFFFll), "", -1},           // a null written into 4 of the 8 bytes
      {static_cast<SQLLEN>(0x7700000005ll), "Apple", 5},      // stale high half
      {200, cut.c_str(), 127},                                // cut to the buffer
      {SQL_NO_TOTAL, cut.c_str(), 127},
  };
  for (const auto& c : cases) EXPECT_EQ(LinkValueLength(c.indicator, c.text), c.length) << c.indicator;
}

}  // namespace
