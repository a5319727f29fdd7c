// The dates the program shows of a file: when it was made (its birth time
// where the file system keeps one) and when it was last written, in English
// whatever the locale.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zw {

// Seconds since 1970 of the file's birth, or of its last modification where
// the file system keeps no birth time; nothing when the file cannot be examined.
std::optional<int64_t> FileCreationTime(const std::string& path);
// Seconds since 1970 of the last modification; nothing when the file cannot
// be examined.
std::optional<int64_t> FileModificationTime(const std::string& path);

// "%B %d, %Y" in local time with English month names ("March 14, 2026").
std::string LongDateText(int64_t seconds);
// "%m-%d-%Y" in local time ("03-14-2026").
std::string ShortDateText(int64_t seconds);

// The same, empty when there is no time.
std::string LongDateText(const std::optional<int64_t>& seconds);
std::string ShortDateText(const std::optional<int64_t>& seconds);

}  // namespace zw
