// The one sorting routine of the program: the unit indexes, the containment
// pairs and the pending assignments are all sorted with it, so the order it
// gives records that compare equal is part of the program's behaviour.
#pragma once

#include <cstddef>
#include <vector>

// Sorts count records of size bytes at base in place, ascending by compare.
// An iterative quicksort on the middle record; compare always receives
// copies of the records, never addresses inside the array. Not stable.
void QuickSort(void* base, size_t count, size_t size, int (*compare)(const void*, const void*));

namespace zw::sort {

// The quicksort itself, over any record store. Records offers
//   Load(slot, k)   copy record k into work slot 0 (pivot), 1 (left) or 2 (right),
//   Store(k, slot)  copy a work slot into record k,
//   Compare(s, t)   compare two work slots (negative, 0, positive),
// so the byte records of QuickSort and typed records such as sort keys are
// moved through the very same steps: same exchanges, same order of equals.
template <typename Records>
void QuickSortWith(Records& records, size_t count) {
  if (count < 2) return;
  constexpr int kPivot = 0, kLeft = 1, kRight = 2;
  struct Range {
    ptrdiff_t lo, hi;
  };
  // Pending ranges: the right part of each partition waits here while the
  // left part is sorted. Grows as needed (hostile inputs can leave as many
  // pending ranges as a third of the records).
  std::vector<Range> pending;
  pending.reserve(64);

  ptrdiff_t lo = 0;
  ptrdiff_t hi = static_cast<ptrdiff_t>(count) - 1;
  for (;;) {
    records.Load(kPivot, (lo + hi) / 2);
    ptrdiff_t i = lo;
    ptrdiff_t j = hi;
    do {
      records.Load(kLeft, i);
      // The bounds only matter for a comparison that is not a consistent
      // order (a record unequal to itself); a sound one stops at the pivot.
      while (i < hi && records.Compare(kLeft, kPivot) < 0) records.Load(kLeft, ++i);
      records.Load(kRight, j);
      while (j > lo && records.Compare(kRight, kPivot) > 0) records.Load(kRight, --j);
      if (i < j) {
        records.Store(i, kRight);
        records.Store(j, kLeft);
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

// QuickSort on an array of trivially copyable records with a comparison the
// compiler can inline; compare(a, b) returns negative, 0 or positive.
template <typename Record, typename Order>
void QuickSortTyped(Record* records, size_t count, Order compare) {
  struct Typed {
    Record* a;
    Order& compare;
    Record work[3];
    void Load(int slot, ptrdiff_t k) { work[slot] = a[k]; }
    void Store(ptrdiff_t k, int slot) { a[k] = work[slot]; }
    int Compare(int s, int t) { return compare(work[s], work[t]); }
  } typed{records, compare, {}};
  QuickSortWith(typed, count);
}

}  // namespace zw::sort
