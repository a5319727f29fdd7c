/*
 * Answers the time from an installed test function or, when there is none, from the system clock,
 * cut to 32 bits.
 */
#include "platform/Clock.h"

#include <ctime>

namespace zw {
namespace {
std::function<int64_t()>& TestClock() {
  static std::function<int64_t()> clock;
  return clock;
}
}  // namespace

uint32_t Now32() {
  if (TestClock()) return static_cast<uint32_t>(TestClock()());
  return static_cast<uint32_t>(::time(nullptr));
}

uint32_t LocalMidnight32(uint32_t t) {
  time_t tt = static_cast<time_t>(t);
  struct tm local {};
  localtime_r(&tt, &local);
  local.tm_hour = 0;
  local.tm_min = 0;
  local.tm_sec = 0;
  // -1 makes mktime work out daylight saving for midnight itself, which can differ from t on a
  // changeover day.
  local.tm_isdst = -1;
  return static_cast<uint32_t>(mktime(&local));
}

uint32_t TodayMidnight32() { return LocalMidnight32(Now32()); }

void SetClockForTesting(std::function<int64_t()> now) { TestClock() = std::move(now); }

}  // namespace zw
