// The document's large arrays. The per-unit arrays are reserved once for as
// many units as the installed layer files hold and committed whole when the
// first unit loads. The item arrays are reserved once for every possible item
// number and committed as they grow, so items keep their addresses and a
// regrowth never copies.
#include "document/Cartography.h"
#include "document/VirtualArrays.h"
#include "document/ZonewrightDoc.h"
#include "platform/VirtualMemory.h"

namespace {

constexpr size_t kItemSize = sizeof(HierarchyItem);
constexpr size_t kItemSlots = kMaxItemNumber + 1;  // items 0 .. 25,002

void* ReserveArray(size_t bytes) { return VirtualArrayAlloc(nullptr, bytes, VirtualArrayType::Reserve); }

template <typename T>
bool CommitSlots(T* base, size_t slots) {
  if (!base) return false;
  return VirtualArrayAlloc(base, slots * sizeof(T), VirtualArrayType::Commit) != nullptr;
}

}  // namespace

bool CZonewrightDoc::ReserveUnitArrays() {
  const uint32_t n = CountMapUnits();
  unitCapacity_ = n;
  unitSlotsCommitted_ = false;
  unitSlotsHandedOut_ = 0;
  const size_t slots = static_cast<size_t>(n) + 1;  // unit numbers start at 1
  Units = static_cast<MapUnit*>(ReserveArray(slots * sizeof(MapUnit)));
  Geometry = static_cast<UnitGeometry*>(ReserveArray(slots * sizeof(UnitGeometry)));
  // The index entry of unit u is committed at u, so the last unit needs n + 1.
  CodeIndex = static_cast<UnitIndexEntry*>(ReserveArray(slots * sizeof(UnitIndexEntry)));
  NameIndex = static_cast<UnitIndexEntry*>(ReserveArray(slots * sizeof(UnitIndexEntry)));
  for (uint32_t*& words : UnitWords) words = static_cast<uint32_t*>(ReserveArray(slots * sizeof(uint32_t)));
  for (HierarchyItem*& alt : AltItems) alt = nullptr;
  Items = nullptr;
  Accounts = nullptr;
  itemCapacityItems_ = 0;

  bool ok = Units && Geometry && CodeIndex && NameIndex;
  for (uint32_t* words : UnitWords) ok = ok && words;
  return ok;
}

// The first slot commits every slot of every per-unit array: the unit count
// is known since the reservation, so one commit per array replaces a look-up
// per array and unit. Committed pages take memory only once written.
bool CZonewrightDoc::CommitUnitSlot() {
  const int32_t u = UnitCount;
  if (u < 0 || static_cast<uint32_t>(u) > unitCapacity_) return false;
  if (!unitSlotsCommitted_) {
    const size_t slots = static_cast<size_t>(unitCapacity_) + 1;
    bool ok = CommitSlots(Units, slots) && CommitSlots(Geometry, slots) && CommitSlots(CodeIndex, slots) &&
              CommitSlots(NameIndex, slots);
    for (uint32_t* words : UnitWords) ok = ok && CommitSlots(words, slots);
    if (!ok) return false;
    unitSlotsCommitted_ = true;
  }
  if (u > unitSlotsHandedOut_) unitSlotsHandedOut_ = u;
  return true;
}

bool CZonewrightDoc::GrowItemArrays(int n) {
  if (n < 0 || n > kMaxItemNumber) return false;
  const size_t need = static_cast<size_t>(n + 1) * kItemSize;
  if (n < itemCapacityItems_) return true;
  if (!Items) {
    Items = static_cast<HierarchyItem*>(ReserveArray(kItemSlots * kItemSize));
    for (HierarchyItem*& alt : AltItems) alt = static_cast<HierarchyItem*>(ReserveArray(kItemSlots * kItemSize));
  }
  if (!Items || !AltItems[0] || !AltItems[1] || !AltItems[2]) return false;
  if (!VirtualArrayAlloc(Items, need, VirtualArrayType::Commit)) return false;
  for (HierarchyItem* alt : AltItems) {
    if (!VirtualArrayAlloc(alt, need, VirtualArrayType::Commit)) return false;
  }
  // Record what is really committed: whole pages.
  const size_t page = zw::vm::PageSize();
  const size_t committed = (need + page - 1) / page * page;
  size_t items = committed / kItemSize;
  if (items > kItemSlots) items = kItemSlots;
  itemCapacityItems_ = static_cast<int>(items);
  return true;
}

void CZonewrightDoc::FreeArrays() {
  auto release = [](auto*& p) {
    VirtualArrayFree(p);
    p = nullptr;
  };
  release(Units);
  release(Geometry);
  release(CodeIndex);
  release(NameIndex);
  for (uint32_t*& words : UnitWords) release(words);
  release(Items);
  for (HierarchyItem*& alt : AltItems) release(alt);
  release(Containment);
  release(PendingAssignments);
  release(Accounts);
  itemCapacityItems_ = 0;
  unitCapacity_ = 0;
  unitSlotsCommitted_ = false;
  unitSlotsHandedOut_ = 0;
  ResetVirtualCounters();
}
