// The only way the program reserves, commits and releases its large arrays.
// Two process-wide counters follow every reservation and commitment; the map
// view shows them on request (F8).
#pragma once

#include <cstddef>
#include <cstdint>

enum class VirtualArrayType { Reserve, Commit };

// With an address inside a reservation and Commit: commits [address,
// address + size) and returns address. Without an address: reserves (and with
// Commit also commits) a fresh block and returns its base. Null on refusal.
void* VirtualArrayAlloc(void* address, size_t size, VirtualArrayType type);
// Decommits and releases the block that starts at address; null does nothing.
void VirtualArrayFree(void* address);

// True when [address, address + size) is committed memory.
bool VirtualArrayIsCommitted(const void* address, size_t size);

struct VirtualArrayCounters {
  uint32_t pageSize = 0;
  uint32_t reservedBytes = 0;
  uint32_t committedBytes = 0;
};
VirtualArrayCounters& VirtualCounters();
void ResetVirtualCounters();

// Message box with the two byte counters (strings 351 and 352).
void ShowVirtualMemoryStatus();
