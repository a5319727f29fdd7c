// The program's quicksort as it has always been written: copies of the
// records in three work buffers and a fixed stack of 500 pending ranges.
// Tests hold the program's faster sorts to the order this one gives,
// records that compare equal included.
#pragma once

#include <cstddef>
#include <functional>

namespace zw::test {

inline constexpr int kFixedPending = 500;

struct ReferenceResult {
  bool fitted = true;  // false: the fixed stack would have overflowed, records half sorted
  int deepest = 0;     // most ranges pending at once
};

// The hook, when given, sees every range just before it is partitioned.
ReferenceResult ReferenceSort(void* base, size_t count, size_t size, int (*compare)(const void*, const void*),
                              const std::function<void(ptrdiff_t, ptrdiff_t)>& hook = {});

}  // namespace zw::test
