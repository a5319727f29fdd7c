// Reserve-then-commit address space, in the manner the document's large arrays
// need: a block of address space is reserved once and pages are committed
// inside it as the arrays grow. Built on mmap/mprotect with our own table of
// reserved blocks, so a query can tell free, reserved and committed pages.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zw::vm {

enum class RegionState { Free, Reserved, Committed };

struct RegionInfo {
  void* base = nullptr;        // first page of the run that holds the address
  void* allocationBase = nullptr;  // start of the reservation, null when free
  size_t size = 0;             // bytes of consecutive pages in the same state
  RegionState state = RegionState::Free;
};

size_t PageSize();

// Reserves address space without backing; null when refused.
void* Reserve(size_t size);
// Commits the pages covering [addr, addr + size) inside one reservation;
// committed pages read as zero the first time. False when any page lies
// outside a reservation or the system refuses.
bool Commit(void* addr, size_t size);
// Gives back the pages covering [addr, addr + size); they stay reserved.
bool Decommit(void* addr, size_t size);
// Releases the whole reservation that starts at base.
bool Release(void* base);
// Describes the run of pages in one state starting at the page of addr,
// limited to the reservation that holds it.
RegionInfo Query(const void* addr);

// True when every byte of [addr, addr + size) lies on committed pages of one
// reservation; costs one look-up, not a walk.
bool IsCommitted(const void* addr, size_t size);

// Start of the reservation that holds addr; null when none does.
void* AllocationBase(const void* addr);

// Sizes of the reservation that starts at base; zero when there is none.
struct BlockInfo {
  size_t reservedBytes = 0;
  size_t committedBytes = 0;
};
BlockInfo DescribeBlock(const void* base);

struct MemoryStatus {
  uint64_t totalPhysical = 0;
  uint64_t availablePhysical = 0;
  uint64_t totalVirtual = 0;
  uint64_t availableVirtual = 0;
  uint32_t memoryLoadPercent = 0;
};
MemoryStatus GetMemoryStatus();

// Tests make the system refuse: reservations whose total would pass the limit
// fail, and so do commits once the committed total would pass its limit.
// 0 lifts a limit.
void SetLimitsForTesting(size_t reserveLimit, size_t commitLimit);

}  // namespace zw::vm
