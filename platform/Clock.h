// "Now" for the whole program, replaceable by tests.
#pragma once

#include <cstdint>
#include <functional>

namespace zw {

// Seconds since 1970 as an unsigned 32-bit value (good until 2106).
uint32_t Now32();
// Today's local date at 00:00:00, as Now32 counts.
uint32_t TodayMidnight32();
// Local midnight of the day that holds t.
uint32_t LocalMidnight32(uint32_t t);

// A test clock: returns the given seconds since 1970. An empty function puts
// the system clock back.
void SetClockForTesting(std::function<int64_t()> now);

}  // namespace zw
