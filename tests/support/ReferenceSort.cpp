/*
 * Partitions raw records around a middle one, puts the right part on a fixed stack and goes on
 * with the left. The sequence of compares and swaps decides where equal records end up. Changing
 * it changes the reference order.
 */
#include "tests/support/ReferenceSort.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace zw::test {

ReferenceResult ReferenceSort(void* base, size_t count, size_t size, int (*compare)(const void*, const void*),
                              const std::function<void(ptrdiff_t, ptrdiff_t)>& hook) {
  ReferenceResult result;
  // An empty array would make hi -1 and the loop read a record that does not exist.
  if (count == 0) return result;
  std::vector<unsigned char> pivot(size), left(size), right(size);
  auto* a = static_cast<unsigned char*>(base);
  auto rec = [&](ptrdiff_t k) { return a + k * static_cast<ptrdiff_t>(size); };
  ptrdiff_t stackLo[kFixedPending], stackHi[kFixedPending];
  int depth = 0;
  ptrdiff_t lo = 0, hi = static_cast<ptrdiff_t>(count) - 1;
  for (;;) {
    if (hook) hook(lo, hi);
    // Copied, since swaps may move the middle record.
    std::memcpy(pivot.data(), rec((lo + hi) / 2), size);
    ptrdiff_t i = lo, j = hi;
    do {
      std::memcpy(left.data(), rec(i), size);
      while (compare(left.data(), pivot.data()) < 0) std::memcpy(left.data(), rec(++i), size);
      std::memcpy(right.data(), rec(j), size);
      while (compare(right.data(), pivot.data()) > 0) std::memcpy(right.data(), rec(--j), size);
      if (i < j) {
        std::memcpy(rec(i), right.data(), size);
        std::memcpy(rec(j), left.data(), size);
      }
      if (i <= j) {
        ++i;
        --j;
      }
    } while (i <= j);
    // Records 3 1 2: pivot 1 gives 1 3 2 with i = 1, j = 0; range 1..2 waits here and is sorted
    // next.
    if (i < hi) {
      if (depth == kFixedPending) {
        result.fitted = false;
        return result;
      }
      stackLo[depth] = i;
      stackHi[depth] = hi;
      result.deepest = std::max(result.deepest, ++depth);
    }
    hi = j;
    if (lo < j) continue;
    if (depth == 0) return result;
    --depth;
    lo = stackLo[depth];
    hi = stackHi[depth];
  }
}

}  // namespace zw::test
