#include "document/QuickSort.h"

#include <cstdint>
#include <cstring>
#include <memory>

namespace {

// Work records live in a small aligned buffer on the stack; only records too
// large for it take one heap block per call. The results do not depend on
// where the copies live.
constexpr size_t kInlineWork = 1024;
constexpr size_t kWorkAlign = alignof(std::max_align_t);

size_t RoundUp(size_t n) { return (n + kWorkAlign - 1) / kWorkAlign * kWorkAlign; }

// Records of size bytes behind a comparison function; Size is the record
// size when it is known at compile time (the common record sizes copy
// faster that way), 0 otherwise.
template <size_t Size>
class ByteRecords {
 public:
  ByteRecords(unsigned char* a, size_t size, int (*compare)(const void*, const void*))
      : a_(a), size_(size), compare_(compare) {
    const size_t slot = RoundUp(Bytes());
    unsigned char* work = inlineWork_;
    if (3 * slot > kInlineWork) {
      heapWork_.reset(new std::max_align_t[3 * slot / sizeof(std::max_align_t)]);
      work = reinterpret_cast<unsigned char*>(heapWork_.get());
    }
    for (int s = 0; s < 3; ++s) work_[s] = work + static_cast<size_t>(s) * slot;
  }
  void Load(int slot, ptrdiff_t k) { std::memcpy(work_[slot], Record(k), Bytes()); }
  void Store(ptrdiff_t k, int slot) { std::memcpy(Record(k), work_[slot], Bytes()); }
  int Compare(int s, int t) { return compare_(work_[s], work_[t]); }

 private:
  size_t Bytes() const { return Size ? Size : size_; }
  unsigned char* Record(ptrdiff_t k) const { return a_ + static_cast<size_t>(k) * Bytes(); }

  unsigned char* a_;
  size_t size_;
  int (*compare_)(const void*, const void*);
  alignas(std::max_align_t) unsigned char inlineWork_[kInlineWork];
  std::unique_ptr<std::max_align_t[]> heapWork_;
  unsigned char* work_[3];
};

template <size_t Size>
void SortRecords(unsigned char* a, size_t count, size_t size, int (*compare)(const void*, const void*)) {
  ByteRecords<Size> records(a, size, compare);
  zw::sort::QuickSortWith(records, count);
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
