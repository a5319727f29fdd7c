/*
 * Keeps a table of address-space blocks beside the kernel's own mappings, with one committed flag
 * per page and running byte totals. Reserve adds a block, Commit and Decommit change page access
 * and flags within it, and Release removes it. The queries answer from the table alone, so it must
 * change in step with each mapping call. The table and totals are shared by all callers and have
 * no lock.
 */
#include "platform/VirtualMemory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>
#include <vector>

namespace zw::vm {
namespace {

// The size is a whole number of pages, and committedPages equals the number of set flags.
struct Block {
  size_t size = 0;
  std::vector<bool> committed;  // one flag per page
  size_t committedPages = 0;
};

// Keyed by start address; FindBlock relies on this order.
std::map<uintptr_t, Block>& Blocks() {
  static std::map<uintptr_t, Block> blocks;
  return blocks;
}

// Limits and totals are in bytes over all blocks; a limit of 0 means none.
size_t g_reserveLimit = 0;
size_t g_commitLimit = 0;
size_t g_reservedTotal = 0;
size_t g_committedTotal = 0;

// With 4096-byte pages, 5000 becomes 8192. The sum can wrap near the top of the range, so callers
// check first.
size_t RoundUp(size_t n, size_t page) { return (n + page - 1) / page * page; }

constexpr size_t kHugePage = size_t(2) << 20;

// Maps size bytes of inaccessible address space. A large block starts on a
// 2 MB boundary and asks for huge pages: the document's arrays are filled
// front to back right after they are committed, and a fresh 4 KB page costs
// one fault each, a 2 MB page one fault per 512 of them. The system may
// still hand out small pages; nothing depends on it.
void* MapReservation(size_t size) {
  const int prot = PROT_NONE;
  const int flags = MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE;
  // The second test keeps the enlarged size below from wrapping.
  if (size < kHugePage || size > SIZE_MAX - kHugePage) {
    void* p = ::mmap(nullptr, size, prot, flags, -1, 0);
    return p == MAP_FAILED ? nullptr : p;
  }
  // The extra 2 MB guarantees a boundary with size bytes behind it. For 4 MB mapped at an address
  // 3 MB past some multiple of 4 MB, the 6 MB run from 3 to 9; the block takes 4 to 8, and 1 MB is
  // unmapped at each end.
  void* raw = ::mmap(nullptr, size + kHugePage, prot, flags, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  const uintptr_t begin = reinterpret_cast<uintptr_t>(raw);
  const uintptr_t start = RoundUp(begin, kHugePage);
  // An aligned start leaves no head to unmap, and munmap rejects a zero length.
  if (start > begin) ::munmap(raw, start - begin);
  const uintptr_t tail = start + size;
  if (begin + size + kHugePage > tail) ::munmap(reinterpret_cast<void*>(tail), begin + size + kHugePage - tail);
  ::madvise(reinterpret_cast<void*>(start), size, MADV_HUGEPAGE);
  return reinterpret_cast<void*>(start);
}

// The block that holds addr, or end().
std::map<uintptr_t, Block>::iterator FindBlock(uintptr_t addr) {
  // The first block starting after addr is found, so only the one before it can hold addr. Its end
  // is exclusive: a block at 0x1000 of size 0x2000 holds 0x2fff but not 0x3000.
  auto& blocks = Blocks();
  auto it = blocks.upper_bound(addr);
  if (it == blocks.begin()) return blocks.end();
  --it;
  if (addr >= it->first + it->second.size) return blocks.end();
  return it;
}

}  // namespace

size_t PageSize() {
  static const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  return page;
}

void* Reserve(size_t size) {
  // Refusing sizes within a page of the maximum keeps the rounding from wrapping.
  if (size == 0 || size > SIZE_MAX - PageSize()) return nullptr;
  size = RoundUp(size, PageSize());
  if (g_reserveLimit && g_reservedTotal + size > g_reserveLimit) return nullptr;
  void* p = MapReservation(size);
  if (!p) return nullptr;
  Block block;
  block.size = size;
  block.committed.assign(size / PageSize(), false);
  Blocks()[reinterpret_cast<uintptr_t>(p)] = std::move(block);
  g_reservedTotal += size;
  return p;
}

bool Commit(void* addr, size_t size) {
  if (size == 0) return true;
  uintptr_t a = reinterpret_cast<uintptr_t>(addr);
  auto it = FindBlock(a);
  if (it == Blocks().end()) return false;
  const size_t page = PageSize();
  const uintptr_t end = it->first + it->second.size;
  if (size > end - a) return false;  // never outside the reservation (and no wrap-around)
  // The range widens to whole pages: with 4096-byte pages, 200 bytes at offset 4000 touch pages 0
  // and 1, so both are committed.
  uintptr_t first = a / page * page;
  uintptr_t last = RoundUp(a + size, page);
  size_t firstIndex = (first - it->first) / page;
  size_t count = (last - first) / page;
  size_t fresh = 0;
  // Only pages not yet committed count against the limit and the totals, so overlapping commits
  // are not charged twice.
  for (size_t i = 0; i < count; ++i) fresh += it->second.committed[firstIndex + i] ? 0 : 1;
  if (g_commitLimit && g_committedTotal + fresh * page > g_commitLimit) return false;
  if (fresh == 0) return true;
  if (::mprotect(reinterpret_cast<void*>(first), last - first, PROT_READ | PROT_WRITE) != 0)
    return false;
  // Flags and totals change only after the system has agreed, so a refusal leaves the table as it
  // was.
  for (size_t i = 0; i < count; ++i) it->second.committed[firstIndex + i] = true;
  it->second.committedPages += fresh;
  g_committedTotal += fresh * page;
  return true;
}

bool Decommit(void* addr, size_t size) {
  uintptr_t a = reinterpret_cast<uintptr_t>(addr);
  auto it = FindBlock(a);
  if (it == Blocks().end()) return false;
  const size_t page = PageSize();
  const uintptr_t end = it->first + it->second.size;
  // A range that is too long is shortened here, whereas Commit refuses it.
  if (size > end - a) size = end - a;  // only the pages of this reservation
  // Pages covered only in part are given back whole, including their bytes outside the range.
  // Dropping private anonymous pages makes them read as zero when committed again.
  uintptr_t first = a / page * page;
  uintptr_t last = RoundUp(a + size, page);
  if (last <= first) return true;
  ::madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
  ::mprotect(reinterpret_cast<void*>(first), last - first, PROT_NONE);
  size_t firstIndex = (first - it->first) / page;
  for (size_t i = 0; i < (last - first) / page; ++i) {
    // Pages that were only reserved are not subtracted, so repeating a decommit leaves the totals
    // right.
    if (it->second.committed[firstIndex + i]) {
      g_committedTotal -= page;
      --it->second.committedPages;
    }
    it->second.committed[firstIndex + i] = false;
  }
  return true;
}

bool Release(void* base) {
  uintptr_t a = reinterpret_cast<uintptr_t>(base);
  // Only the exact start address matches; an address inside a block returns false.
  auto it = Blocks().find(a);
  if (it == Blocks().end()) return false;
  for (bool c : it->second.committed) g_committedTotal -= c ? PageSize() : 0;
  g_reservedTotal -= it->second.size;
  ::munmap(base, it->second.size);
  // The entry goes last, because the totals and the unmapping read its size and flags.
  Blocks().erase(it);
  return true;
}

RegionInfo Query(const void* addr) {
  RegionInfo info;
  uintptr_t a = reinterpret_cast<uintptr_t>(addr);
  auto it = FindBlock(a);
  const size_t page = PageSize();
  info.base = reinterpret_cast<void*>(a / page * page);
  // An address in no block keeps the default Free state and a size of 0.
  if (it == Blocks().end()) return info;
  info.allocationBase = reinterpret_cast<void*>(it->first);
  size_t index = (a / page * page - it->first) / page;
  bool state = it->second.committed[index];
  // The run is counted forward only. With pages committed, committed, reserved, a query in the
  // second page reports one page, based at that page.
  size_t end = index;
  while (end < it->second.committed.size() && it->second.committed[end] == state) ++end;
  info.size = (end - index) * page;
  info.state = state ? RegionState::Committed : RegionState::Reserved;
  return info;
}

bool IsCommitted(const void* addr, size_t size) {
  uintptr_t a = reinterpret_cast<uintptr_t>(addr);
  auto it = FindBlock(a);
  if (it == Blocks().end()) return false;
  const uintptr_t end = it->first + it->second.size;
  if (size > end - a) return false;
  const size_t page = PageSize();
  size_t firstIndex = (a - it->first) / page;
  // The last byte decides the last page: with 4096-byte pages, 6 bytes at offset 4090 stay in page
  // 0, while 7 reach page 1. A size of 0 is checked as one byte.
  size_t lastIndex = (a + (size ? size : 1) - 1 - it->first) / page;
  for (size_t i = firstIndex; i <= lastIndex; ++i)
    if (!it->second.committed[i]) return false;
  return true;
}

void* AllocationBase(const void* addr) {
  auto it = FindBlock(reinterpret_cast<uintptr_t>(addr));
  return it == Blocks().end() ? nullptr : reinterpret_cast<void*>(it->first);
}

BlockInfo DescribeBlock(const void* base) {
  BlockInfo info;
  auto it = Blocks().find(reinterpret_cast<uintptr_t>(base));
  if (it == Blocks().end()) return info;
  info.reservedBytes = it->second.size;
  // Uses the running page count, so the flags need not be walked.
  info.committedBytes = it->second.committedPages * PageSize();
  return info;
}

MemoryStatus GetMemoryStatus() {
  MemoryStatus status;
  if (FILE* f = std::fopen("/proc/meminfo", "r")) {
    char key[64];
    unsigned long long value;
    char unit[16];
    while (std::fscanf(f, "%63s %llu %15[^\n]", key, &value, unit) >= 2) {
      if (std::strcmp(key, "MemTotal:") == 0) status.totalPhysical = value * 1024;
      if (std::strcmp(key, "MemAvailable:") == 0) status.availablePhysical = value * 1024;
    }
    std::fclose(f);
  }
  status.totalVirtual = uint64_t(1) << 47;
  // Only this table's reservations are subtracted; other mappings of the process are not counted.
  status.availableVirtual = status.totalVirtual - g_reservedTotal;
  // The test avoids dividing by zero when no total was read. With 16 GB in total and 4 GB
  // available, the load is 100 - 25 = 75.
  if (status.totalPhysical)
    status.memoryLoadPercent = static_cast<uint32_t>(
        100 - status.availablePhysical * 100 / status.totalPhysical);
  return status;
}

void SetLimitsForTesting(size_t reserveLimit, size_t commitLimit) {
  // Limits count from present use: with 8 MB already reserved, a limit of 1 MB sets the ceiling at
  // 9 MB.
  g_reserveLimit = reserveLimit ? g_reservedTotal + reserveLimit : 0;
  g_commitLimit = commitLimit ? g_committedTotal + commitLimit : 0;
}

}  // namespace zw::vm
