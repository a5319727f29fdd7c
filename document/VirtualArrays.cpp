/*
 * Hands out blocks of address space that can be reserved whole and committed piece by piece, and
 * keeps running totals of both in g_counters. A caller passes a null address to get a new block,
 * then addresses inside it to commit ranges, and finally the block's base to free it. The totals
 * follow the block sizes that zw::vm reports, and the status box shows them.
 */
#include "document/VirtualArrays.h"

#include <cstdio>

#include "platform/UiServices.h"
#include "platform/VirtualMemory.h"
#include "resources/StringTable.h"

namespace {
VirtualArrayCounters g_counters;

// A total too large for 32 bits stays at UINT32_MAX instead of wrapping to a small number.
uint32_t Clamp32(size_t n) { return n > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(n); }

size_t CommittedBytesOfBlock(void* base) { return zw::vm::DescribeBlock(base).committedBytes; }
size_t ReservedBytesOfBlock(void* base) { return zw::vm::DescribeBlock(base).reservedBytes; }
}  // namespace

VirtualArrayCounters& VirtualCounters() { return g_counters; }

void ResetVirtualCounters() { g_counters = VirtualArrayCounters{}; }

bool VirtualArrayIsCommitted(const void* address, size_t size) {
  return address && zw::vm::IsCommitted(address, size);
}

void* VirtualArrayAlloc(void* address, size_t size, VirtualArrayType type) {
  if (g_counters.pageSize == 0) g_counters.pageSize = static_cast<uint32_t>(zw::vm::PageSize());
  if (size == 0) return address;
  if (address) {
    if (VirtualArrayIsCommitted(address, size)) return address;  // nothing to do
    if (type == VirtualArrayType::Reserve) return nullptr;       // already reserved
    void* block = zw::vm::AllocationBase(address);
    if (!block) return nullptr;
    // The growth is measured because part of the range may be committed already, and adding size
    // would count that part twice.
    size_t committedBefore = CommittedBytesOfBlock(block);
    if (!zw::vm::Commit(address, size)) return nullptr;
    size_t grown = CommittedBytesOfBlock(block) - committedBefore;
    g_counters.committedBytes = Clamp32(g_counters.committedBytes + grown);
    return address;
  }
  void* base = zw::vm::Reserve(size);
  if (!base) return nullptr;
  if (type == VirtualArrayType::Commit && !zw::vm::Commit(base, size)) {
    // Gives the reservation back, so a failed commit leaves neither a block nor a changed total.
    zw::vm::Release(base);
    return nullptr;
  }
  size_t reserved = ReservedBytesOfBlock(base);
  g_counters.reservedBytes = Clamp32(g_counters.reservedBytes + reserved);
  if (type == VirtualArrayType::Commit)
    g_counters.committedBytes = Clamp32(g_counters.committedBytes + CommittedBytesOfBlock(base));
  return base;
}

void VirtualArrayFree(void* address) {
  if (!address) return;
  if (zw::vm::AllocationBase(address) != address) return;  // only whole blocks are given back
  // Both sizes are read before Release, while the block can still be described.
  size_t committed = CommittedBytesOfBlock(address);
  size_t reserved = ReservedBytesOfBlock(address);
  zw::vm::Release(address);
  g_counters.committedBytes =
      committed > g_counters.committedBytes ? 0 : g_counters.committedBytes - Clamp32(committed);
  g_counters.reservedBytes =
      reserved > g_counters.reservedBytes ? 0 : g_counters.reservedBytes - Clamp32(reserved);
}

void ShowVirtualMemoryStatus() {
  char text[512];
  // String 351 is the format and must take two ints, reserved bytes first.
  std::snprintf(text, sizeof text, zw::LoadString(351).c_str(),
                static_cast<int>(g_counters.reservedBytes), static_cast<int>(g_counters.committedBytes));
  zw::Ui().MessageBox(text, zw::LoadString(352), zw::MsgButtons::Ok, zw::MsgIcon::Information);
}
