/*
 * Asks the kernel through statx for a file's times and turns seconds since 1970 into local dates.
 * A failed lookup is an empty optional, which the optional overloads of the text functions turn
 * into an empty string, so a result can be passed straight on. Month names come from a table here,
 * which keeps the locale out of them.
 */
#include "platform/FileDates.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <ctime>

namespace zw {

namespace {

constexpr const char* kMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};

bool LocalParts(int64_t seconds, std::tm* parts) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  return localtime_r(&t, parts) != nullptr;
}

}  // namespace

std::optional<int64_t> FileCreationTime(const std::string& path) {
  // With flags 0 a symbolic link is followed, so the times are those of its target.
  struct statx info {};
  if (statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME | STATX_MTIME, &info) != 0) return std::nullopt;
  // statx can succeed without a birth time; stx_mask tells which fields were really filled.
  if (info.stx_mask & STATX_BTIME) return static_cast<int64_t>(info.stx_btime.tv_sec);
  if (info.stx_mask & STATX_MTIME) return static_cast<int64_t>(info.stx_mtime.tv_sec);
  return std::nullopt;
}

std::optional<int64_t> FileModificationTime(const std::string& path) {
  struct statx info {};
  if (statx(AT_FDCWD, path.c_str(), 0, STATX_MTIME, &info) != 0 || !(info.stx_mask & STATX_MTIME))
    return std::nullopt;
  return static_cast<int64_t>(info.stx_mtime.tv_sec);
}

std::string LongDateText(int64_t seconds) {
  std::tm parts{};
  if (!LocalParts(seconds, &parts)) return {};
  char text[64];
  // tm_mon counts from 0 and tm_year from 1900: 2, 14 and 126 give "March 14, 2026".
  std::snprintf(text, sizeof text, "%s %02d, %d", kMonths[parts.tm_mon], parts.tm_mday, parts.tm_year + 1900);
  return text;
}

std::string ShortDateText(int64_t seconds) {
  std::tm parts{};
  if (!LocalParts(seconds, &parts)) return {};
  char text[32];
  std::snprintf(text, sizeof text, "%02d-%02d-%d", parts.tm_mon + 1, parts.tm_mday, parts.tm_year + 1900);
  return text;
}

std::string LongDateText(const std::optional<int64_t>& seconds) {
  return seconds ? LongDateText(*seconds) : std::string();
}

std::string ShortDateText(const std::optional<int64_t>& seconds) {
  return seconds ? ShortDateText(*seconds) : std::string();
}

}  // namespace zw
