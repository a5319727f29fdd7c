/*
 * Checks the string table through its lookup functions: no id comes twice, existing messages in
 * one range are not empty, and texts load with their format marks and line breaks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "resources/StringTable.h"

namespace {

TEST(StringTable, EveryIdOnce) {
  const std::vector<unsigned> ids = zw::StringIds();
  ASSERT_FALSE(ids.empty());
  // adjacent_find compares neighbours, so this relies on StringIds returning the ids in order.
  const auto twice = std::adjacent_find(ids.begin(), ids.end());
  EXPECT_EQ(twice, ids.end()) << "id " << (twice == ids.end() ? 0 : *twice) << " is in the table twice";
}

TEST(StringTable, MessagesThatExistAreNotEmpty) {
  for (unsigned id = 10001; id <= 10079; ++id) {
    if (zw::HasString(id)) {
      EXPECT_FALSE(zw::LoadString(id).empty()) << id;
    }
  }
}

TEST(StringTable, TextsLoadAsStored) {
  EXPECT_EQ(zw::LoadString(101), "Zonewright");
  EXPECT_EQ(zw::LoadString(210), "%s Error #%d");
  EXPECT_EQ(zw::LoadString(351), "Virtual Memory Reserved:  %d\nVirtual Memory Committed:  %d");
  EXPECT_FALSE(zw::HasString(1));
  // An absent id loads as an empty string rather than failing.
  EXPECT_EQ(zw::LoadString(1), "");
}

}  // namespace
