#include "document/QuickSort.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Work records live in a small aligned buffer on the stack; only records too
// large for it take one heap block per call. The results do not depend on
// where the copies live.
constexpr size_t kInlineWork = 1024;
constexpr size_t kWorkAlign = alignof(std::max_align_t);

size_t RoundUp(size_t n) { return (n + kWorkAlign - 1) / kWorkAlign * kWorkAlign; }

struct Range {
  ptrdiff_t lo, hi;
};

// The sort proper; Size is the record size when it is known at compile time
// (the common record sizes copy faster that way), 0 otherwise.
template <size_t Size>
void SortRecords(unsigned char* a, size_t count, size_t size, int (*compare)(const void*, const void*)) {
  const size_t n = Size ? Size : size;
  auto copy = [n](void* to, const void* from) { std::memcpy(to, from, n); };

  const size_t slot = RoundUp(n);
  alignas(std::max_align_t) unsigned char inlineWork[kInlineWork];
  std::unique_ptr<std::max_align_t[]> heapWork;
  unsigned char* work = inlineWork;
  if (3 * slot > kInlineWork) {
    heapWork.reset(new std::max_align_t[3 * slot / sizeof(std::max_align_t)]);
    work = reinterpret_cast<unsigned char*>(heapWork.get());
  }
  unsigned char* const pivot = work;
  unsigned char* const left = work + slot;
  unsigned char* const right = work + 2 * slot;
  auto rec = [a, n](ptrdiff_t k) { return a + static_cast<size_t>(k) * n; };

  // Pending ranges: the right part of each partition waits here while the
  // left part is sorted. Grows as needed (hostile inputs can leave as many
  // pending ranges as a third of the records).
  std::vector<Range> pending;
  pending.reserve(64);

  ptrdiff_t lo = 0;
  ptrdiff_t hi = static_cast<ptrdiff_t>(count) - 1;
  for (;;) {
    copy(pivot, rec((lo + hi) / 2));
    ptrdiff_t i = lo;
    ptrdiff_t j = hi;
    do {
      copy(left, rec(i));
      // The bounds only matter for a comparison that is not a consistent
      // order (a record unequal to itself); a sound one stops at the pivot.
      while (i < hi && compare(left, pivot) < 0) copy(left, rec(++i));
      copy(right, rec(j));
      while (j > lo && compare(right, pivot) > 0) copy(right, rec(--j));
      if (i < j) {
        copy(rec(i), right);
        copy(rec(j), left);
      }
      if (i <= j) {
        ++i;
        --j;
      }
    } while (i <= j);

    if (i < hi) pending.push_back({i, hi});
    hi = j;
    if (lo < j) continue;
    if (pending.empty()) return;
    lo = pending.back().lo;
    hi = pending.back().hi;
    pending.pop_back();
  }
}

}  // namespace

void QuickSort(void* base, size_t count, size_t size, int (*compare)(const void*, const void*)) {
  if (count == 0 || base == nullptr || compare == nullptr) return;
  if (count == 1 || size == 0) return;  // one record is already in place
  auto* a = static_cast<unsigned char*>(base);
  switch (size) {
    case 8: return SortRecords<8>(a, count, size, compare);
    case 12: return SortRecords<12>(a, count, size, compare);
    case 28: return SortRecords<28>(a, count, size, compare);
    default: return SortRecords<0>(a, count, size, compare);
  }
}
