// The reserve/commit allocator, its counters and the document's arrays on it.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "document/Cartography.h"
#include "document/LayerFileWriter.h"
#include "document/VirtualArrays.h"
#include "document/ZonewrightDoc.h"
#include "platform/AppFolders.h"
#include "platform/VirtualMemory.h"
#include "tests/support/TestEnvironment.h"

namespace {

// Asked of the platform at start-up, so the expectations below hold for whatever page size the
// machine uses.
const size_t kPage = zw::vm::PageSize();

// Rounds up to whole pages by integer division. With 4096-byte pages, 10000 becomes (10000 + 4095)
// / 4096 = 3 pages, or 12288 bytes; an exact multiple stays as it is.
size_t RoundUp(size_t n) { return (n + kPage - 1) / kPage * kPage; }

// Lifts the refusal limits however the test ends.
struct RefuseMemory {
  // A limit of 0 means no limit, so a test can refuse reservations or commits alone by passing 0
  // for the other.
  RefuseMemory(size_t reserveLimit, size_t commitLimit) {
    zw::vm::SetLimitsForTesting(reserveLimit, commitLimit);
  }
  ~RefuseMemory() { zw::vm::SetLimitsForTesting(0, 0); }
};

struct Counters {
  uint32_t reserved, committed;
  bool operator==(const Counters&) const = default;
};
// Copies the values at this moment, so a test can keep one snapshot and compare it with a later
// one.
Counters Now() { return {VirtualCounters().reservedBytes, VirtualCounters().committedBytes}; }

// Lets a failed EXPECT_EQ print both numbers instead of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const Counters& c) {
  return os << "{reserved " << c.reserved << ", committed " << c.committed << "}";
}

// A cartography of one polygon layer with `units` units without parts, so
// CountMapUnits() reserves room for exactly that many.
void WriteCartography(const std::string& folder, uint32_t units) {
  // The ASSERT macros return from the enclosing function on failure, which is why this helper has
  // to return void.
  ASSERT_TRUE(zw::cart::WriteCartographyTable(folder + "mapcart.tbl", {{600102, "Counties"}}));
  std::filesystem::create_directories(folder + "Maps");
  zw::cart::LayerFileWriter w;
  ASSERT_TRUE(w.Open(folder + "Maps/Counties.zwc",
                     zw::cart::MakeLayerHeader("Counties", "County", SHAPE_POLYGON, 0x20000)));
  for (uint32_t i = 0; i < units; ++i) {
    zw::cart::UnitSpec u;
    u.code = std::to_string(10000 + i);
    u.fillBounds = false;
    ASSERT_TRUE(w.AddUnit(u));
  }
  ASSERT_TRUE(w.Close());
}

class VirtualArrays : public zw::test::ProgramTest {};

TEST_F(VirtualArrays, AFreshCommittedBlockIsCountedInWholePagesAndReadsZero) {
  const Counters before = Now();
  auto* p = static_cast<uint8_t*>(VirtualArrayAlloc(nullptr, 10000, VirtualArrayType::Commit));
  ASSERT_NE(p, nullptr);
  // A commit without an address makes its own reservation, so both counters rise by the same whole
  // pages: 12288 bytes for 10000 when a page is 4096.
  EXPECT_EQ(Now(), (Counters{before.reserved + uint32_t(RoundUp(10000)), before.committed + uint32_t(RoundUp(10000))}));
  for (size_t i = 0; i < 10000; ++i) ASSERT_EQ(p[i], 0);
  std::memset(p, 0xAB, 10000);
  EXPECT_TRUE(VirtualArrayIsCommitted(p, 10000));
  VirtualArrayFree(p);
  EXPECT_EQ(Now(), before);
  VirtualArrayFree(nullptr);  // does nothing
  EXPECT_EQ(Now(), before);
}

TEST_F(VirtualArrays, CommitsInsideAReservation) {
  const Counters before = Now();
  auto* base = static_cast<uint8_t*>(VirtualArrayAlloc(nullptr, 10 * kPage, VirtualArrayType::Reserve));
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(Now(), (Counters{before.reserved + uint32_t(10 * kPage), before.committed}));
  EXPECT_FALSE(VirtualArrayIsCommitted(base, 1));

  // The steps build on one another: newPages counts only pages that no earlier row has committed,
  // so changing the order of the rows changes the expected numbers.
  struct Step {
    size_t offset, size;
    bool granted;
    size_t newPages;  // pages the step commits for the first time
    const char* what;
  };
  // With 4096-byte pages the first row covers bytes 4088 to 4103, so pages 0 and 1. The fourth
  // covers 12289 to 24576, whose last byte is the first of page 6, so pages 3 to 6. In the last
  // row the end wraps round to below base, so comparing only that end with the end of the
  // reservation would not catch it.
  const Step steps[] = {
      {kPage - 8, 16, true, 2, "a slot straddling pages 0 and 1"},
      {kPage + 100, 64, true, 0, "inside a committed page: nothing to do"},
      {0, kPage, true, 0, "the whole committed page 0"},
      {3 * kPage + 1, 3 * kPage, true, 4, "three pages' worth from inside page 3 reaches page 6"},
      {10 * kPage - 8, 8, true, 1, "the last bytes of the reservation"},
      {10 * kPage - 8, 16, false, 0, "reaching past the reservation"},
      {10 * kPage, 4, false, 0, "just past the reservation"},
      {kPage, SIZE_MAX - 4 * kPage, false, 0, "a size that wraps around the address space"},
  };
  for (const Step& s : steps) {
    const Counters c = Now();
    void* got = VirtualArrayAlloc(base + s.offset, s.size, VirtualArrayType::Commit);
    if (s.granted) {
      // The address comes back exactly as asked, not rounded down to the start of its page,
      // although whole pages are committed.
      EXPECT_EQ(got, base + s.offset) << s.what;
      EXPECT_TRUE(VirtualArrayIsCommitted(base + s.offset, s.size)) << s.what;
      std::memset(base + s.offset, 0x5A, s.size);
    } else {
      EXPECT_EQ(got, nullptr) << s.what;
    }
    // The reservation was counted once, when it was made; a commit inside it moves only the
    // committed counter, and a refused one moves neither.
    EXPECT_EQ(Now(), (Counters{c.reserved, c.committed + uint32_t(s.newPages * kPage)})) << s.what;
  }
  EXPECT_FALSE(VirtualArrayIsCommitted(base + 2 * kPage, 1)) << "page 2 was never asked for";
  // The first page of this range is committed and only its last byte is not, so the answer has to
  // cover the whole range and not just its start.
  EXPECT_FALSE(VirtualArrayIsCommitted(base + kPage, kPage + 1)) << "runs into page 2";

  // One call on the base gives back the reservation together with the seven scattered pages
  // committed in it.
  VirtualArrayFree(base);
  EXPECT_EQ(Now(), before);
}

TEST_F(VirtualArrays, ALargeReservationHoldsExactlyWhatWasAskedFor) {
  // Large blocks are placed on a 2 MB boundary inside a larger mapping that
  // is cut back: the block must still end where it was asked to.
  for (size_t size : {size_t(2) << 20, (size_t(5) << 20) + kPage, (size_t(8) << 20) - 100}) {
    const Counters before = Now();
    auto* base = static_cast<uint8_t*>(VirtualArrayAlloc(nullptr, size, VirtualArrayType::Reserve));
    ASSERT_NE(base, nullptr) << size;
    EXPECT_EQ(Now(), (Counters{before.reserved + uint32_t(RoundUp(size)), before.committed})) << size;
    EXPECT_NE(VirtualArrayAlloc(base + size - 8, 8, VirtualArrayType::Commit), nullptr) << size;
    // The limit is the rounded size: for 8 MB less 100 bytes, the 100 bytes up to the page end
    // still belong to the block, and the first refused address is at 8 MB.
    EXPECT_EQ(VirtualArrayAlloc(base + RoundUp(size), 8, VirtualArrayType::Commit), nullptr) << size;
    // The last page is committed already, so this also checks that a commit may overlap earlier
    // ones.
    EXPECT_NE(VirtualArrayAlloc(base, size, VirtualArrayType::Commit), nullptr) << size;
    std::memset(base, 0x5A, size);
    // The last byte must report the same allocation base as the first, which shows that cutting
    // back the mapping left one block that starts at the returned address.
    EXPECT_EQ(zw::vm::Query(base + size - 1).allocationBase, base) << size;
    VirtualArrayFree(base);
    EXPECT_EQ(Now(), before) << size;
  }
}

TEST_F(VirtualArrays, ACommitWithoutAReservationOrAFreshReserveOfAnAddressIsRefused) {
  std::vector<uint8_t> heap(4 * kPage);
  const Counters before = Now();
  EXPECT_EQ(VirtualArrayAlloc(heap.data() + kPage, 16, VirtualArrayType::Commit), nullptr);
  void* base = VirtualArrayAlloc(nullptr, kPage, VirtualArrayType::Reserve);
  ASSERT_NE(base, nullptr);
  const Counters reserved = Now();
  // Reserve accepts only a null address; even the base of a live reservation is refused, and
  // nothing is counted.
  EXPECT_EQ(VirtualArrayAlloc(base, 16, VirtualArrayType::Reserve), nullptr);
  EXPECT_EQ(Now(), reserved);
  VirtualArrayFree(heap.data());  // not ours: left alone
  VirtualArrayFree(base);
  EXPECT_EQ(Now(), before);
}

TEST_F(VirtualArrays, RefusedReservationsAndCommitsGiveNullAndChangeNoCounter) {
  const Counters before = Now();
  {
    RefuseMemory refuse(kPage, 0);
    EXPECT_EQ(VirtualArrayAlloc(nullptr, 2 * kPage, VirtualArrayType::Reserve), nullptr);
    // Refused by the reservation limit although no commit limit is set, because a commit without
    // an address has to reserve first.
    EXPECT_EQ(VirtualArrayAlloc(nullptr, 2 * kPage, VirtualArrayType::Commit), nullptr);
    EXPECT_EQ(Now(), before);
  }
  void* base = VirtualArrayAlloc(nullptr, 4 * kPage, VirtualArrayType::Reserve);
  ASSERT_NE(base, nullptr);
  const Counters reserved = Now();
  {
    RefuseMemory refuse(0, kPage);
    EXPECT_NE(VirtualArrayAlloc(base, kPage, VirtualArrayType::Commit), nullptr);
    // The same size was granted one line earlier, so the commit limit bounds a running total
    // rather than each request.
    EXPECT_EQ(VirtualArrayAlloc(static_cast<uint8_t*>(base) + kPage, kPage, VirtualArrayType::Commit), nullptr);
    EXPECT_FALSE(VirtualArrayIsCommitted(static_cast<uint8_t*>(base) + kPage, 1));
  }
  EXPECT_EQ(Now(), (Counters{reserved.reserved, reserved.committed + uint32_t(kPage)}));
  VirtualArrayFree(base);
  EXPECT_EQ(Now(), before);
}

TEST_F(VirtualArrays, TheCountersOfADocumentAreExactlyItsArraysAndEndWithIt) {
  // The cartography has to be on disk before the document is constructed, since the unit arrays
  // are sized from it.
  WriteCartography(ProgramDir(), 100);
  { CZonewrightDoc earlier; }  // its destruction zeroes the counters
  EXPECT_EQ(Now(), (Counters{0, 0}));

  // Units are numbered from 1, so 100 units need slots 0 to 100.
  const size_t slots = 101;
  // Each array is a reservation of its own and is rounded separately; rounding the sum would give
  // too little. With 4096-byte pages the 64-byte array takes 6464 bytes, so two pages, and the
  // other eight one page each: 40960 bytes in all.
  const size_t unitArrays = RoundUp(slots * 64) + RoundUp(slots * 32) + 2 * RoundUp(slots * 28) +
                            5 * RoundUp(slots * 4);
  // Items and the three AltItems arrays are reserved at full size from the start, so they can grow
  // later without moving.
  const size_t itemArrays = 4 * RoundUp(size_t(kMaxItemNumber + 1) * 260);
  // Construction commits one page in each of the four item arrays and nothing yet for the units.
  const Counters expected{uint32_t(unitArrays + itemArrays), uint32_t(4 * kPage)};
  {
    CZonewrightDoc doc;
    EXPECT_EQ(doc.UnitCapacity(), 100u);
    EXPECT_EQ(Now(), expected);

    ShowVirtualMemoryStatus();
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].caption, "Virtual Memory Status");
    EXPECT_EQ(ui.Messages()[0].text, "Virtual Memory Reserved:  " + std::to_string(expected.reserved) +
                                         "\nVirtual Memory Committed:  " + std::to_string(expected.committed));
    EXPECT_EQ(ui.Messages()[0].icon, zw::MsgIcon::Information);
  }
  EXPECT_EQ(Now(), (Counters{0, 0}));
  // The page size is cleared with the two byte counts, so the next document starts from an empty
  // set of counters.
  EXPECT_EQ(VirtualCounters().pageSize, 0u);
  // The next document shows its own counters only.
  CZonewrightDoc next;
  EXPECT_EQ(Now(), expected);
}

// Every unit slot 1..n lies inside the reservation, whatever n is; n + 1 is refused.
class UnitSlots : public zw::test::ProgramTest, public testing::WithParamInterface<uint32_t> {};

TEST_P(UnitSlots, EverySlotOfTheCartographyIsInsideTheReservation) {
  const uint32_t n = GetParam();
  WriteCartography(ProgramDir(), n);
  CZonewrightDoc doc;
  ASSERT_EQ(doc.UnitCapacity(), n);
  for (uint32_t u = 1; u <= n; ++u) {
    // CommitUnitSlot takes the slot number from UnitCount, so the count has to be raised before
    // the call.
    doc.UnitCount = static_cast<int32_t>(u);
    ASSERT_TRUE(doc.CommitUnitSlot()) << "unit " << u;
    // The loader writes the unit, its geometry, index entries u - 1 and the words.
    std::memset(&doc.Units[u], 0x11, sizeof(MapUnit));
    std::memset(&doc.Geometry[u], 0x22, sizeof(UnitGeometry));
    std::memset(&doc.CodeIndex[u - 1], 0x33, sizeof(UnitIndexEntry));
    std::memset(&doc.NameIndex[u - 1], 0x44, sizeof(UnitIndexEntry));
    for (uint32_t* words : doc.UnitWords) {
      ASSERT_EQ(words[u], 0u) << "a committed word reads zero";
      words[u] = u;
    }
    ASSERT_TRUE(VirtualArrayIsCommitted(&doc.CodeIndex[u], sizeof(UnitIndexEntry)));
    ASSERT_TRUE(VirtualArrayIsCommitted(&doc.NameIndex[u], sizeof(UnitIndexEntry)));
  }
  // Each slot's last byte is still inside its own reservation.
  EXPECT_EQ(zw::vm::Query(reinterpret_cast<uint8_t*>(&doc.Units[n + 1]) - 1).allocationBase, doc.Units);
  EXPECT_EQ(zw::vm::Query(reinterpret_cast<uint8_t*>(&doc.CodeIndex[n + 1]) - 1).allocationBase, doc.CodeIndex);
  const Counters c = Now();
  doc.UnitCount = static_cast<int32_t>(n + 1);
  // Refused by capacity, not by lack of room: with n = 1 the two slots fill only 128 bytes of the
  // first page of Units, yet unit 2 gets no slot.
  EXPECT_FALSE(doc.CommitUnitSlot());
  EXPECT_EQ(Now(), c);
}

// The counts sit around page edges. With 4096-byte pages and 64-byte slots, n = 63 makes 64 slots
// that fill one page exactly, while n = 64 puts the last slot on a second page. For the 4-byte
// words the same happens at n = 1024.
INSTANTIATE_TEST_SUITE_P(Counts, UnitSlots, testing::Values(1u, 63u, 64u, 65u, 128u, 1000u, 1024u));

TEST_F(VirtualArrays, TheFirstUnitSlotCommitsEverySlotAndLaterOnesNothing) {
  WriteCartography(ProgramDir(), 3000);
  CZonewrightDoc doc;
  const Counters reserved = Now();
  const size_t slots = 3001;
  const size_t unitArrays = RoundUp(slots * 64) + RoundUp(slots * 32) + 2 * RoundUp(slots * 28) +
                            5 * RoundUp(slots * 4);
  EXPECT_TRUE(doc.UnitSlotIsFresh(1));
  doc.UnitCount = 1;
  ASSERT_TRUE(doc.CommitUnitSlot());
  // With 4096-byte pages the nine arrays take 47 + 24 + 2 * 21 + 5 * 3 = 128 pages, or 524288
  // bytes, all committed by the first unit.
  EXPECT_EQ(Now(), (Counters{reserved.reserved, reserved.committed + uint32_t(unitArrays)}));
  EXPECT_TRUE(VirtualArrayIsCommitted(&doc.Units[3000], sizeof(MapUnit)));
  EXPECT_TRUE(VirtualArrayIsCommitted(&doc.UnitWords[4][3000], sizeof(uint32_t)));
  for (int u = 2; u <= 3000; ++u) {
    doc.UnitCount = u;
    ASSERT_TRUE(doc.CommitUnitSlot());
  }
  EXPECT_EQ(Now().committed, reserved.committed + uint32_t(unitArrays));

  // A later load finds the slots used: their old bytes are still there.
  EXPECT_FALSE(doc.UnitSlotIsFresh(1));
  EXPECT_FALSE(doc.UnitSlotIsFresh(3000));
  doc.UnitCount = 10;
  ASSERT_TRUE(doc.CommitUnitSlot());
  EXPECT_FALSE(doc.UnitSlotIsFresh(3000)) << "a shorter load does not make the rest fresh";
}

TEST_F(VirtualArrays, ARefusedFirstCommitIsTriedAgainWithTheNextUnit) {
  WriteCartography(ProgramDir(), 100);
  CZonewrightDoc doc;
  doc.UnitCount = 1;
  {
    // A limit of one byte is below any page, so the very first commit fails.
    RefuseMemory refuse(0, 1);
    EXPECT_FALSE(doc.CommitUnitSlot());
  }
  // The failed attempt must not mark the slots as used, or the next call would skip the commit and
  // the loader would write to uncommitted memory.
  EXPECT_TRUE(doc.UnitSlotIsFresh(1));
  ASSERT_TRUE(doc.CommitUnitSlot());
  EXPECT_TRUE(VirtualArrayIsCommitted(&doc.NameIndex[100], sizeof(UnitIndexEntry)));
}

class ItemArrays : public zw::test::ProgramTest {};

TEST_F(ItemArrays, GrowthKeepsTheItemsAndCommitsWhatItRecords) {
  CZonewrightDoc doc;
  std::vector<HierarchyItem> saved(doc.Items, doc.Items + 4);
  // With 260-byte items and 4096-byte pages, item 15 covers bytes 3900 to 4159 and is the first to
  // cross into a second page; item 16 starts just after it. The last target is the highest number
  // allowed.
  const int targets[] = {15, 16, 100, 1000, kMaxItemNumber};
  for (int n : targets) {
    ASSERT_TRUE(doc.GrowItemArrays(n)) << n;
    // The argument is an item number and the capacity a count, so holding item n takes a capacity
    // of at least n + 1.
    ASSERT_GT(doc.ItemCapacity(), n);
    // The recorded capacity is committed in every item array, up to its last byte.
    for (HierarchyItem* array : {doc.Items, doc.AltItems[0], doc.AltItems[1], doc.AltItems[2]}) {
      ASSERT_NE(array, nullptr);
      ASSERT_TRUE(VirtualArrayIsCommitted(array, size_t(doc.ItemCapacity()) * sizeof(HierarchyItem))) << n;
      std::memset(&array[n], 0x77, sizeof(HierarchyItem));
    }
    EXPECT_EQ(std::memcmp(saved.data(), doc.Items, 4 * sizeof(HierarchyItem)), 0) << "items 0..3 kept at " << n;
  }
  EXPECT_EQ(doc.ItemCapacity(), kMaxItemNumber + 1);
}

TEST_F(ItemArrays, GrowthToZeroOnExistingArraysDoesNothing) {
  CZonewrightDoc doc;
  ASSERT_TRUE(doc.GrowItemArrays(20));
  std::memset(&doc.Items[10], 0x3C, sizeof(HierarchyItem));  // beyond the item count
  // Remembered to show that the array is neither moved nor replaced; pointers into it stay valid.
  HierarchyItem* items = doc.Items;
  const int capacity = doc.ItemCapacity();
  const Counters c = Now();
  EXPECT_TRUE(doc.GrowItemArrays(0));
  EXPECT_EQ(doc.Items, items);
  EXPECT_EQ(doc.ItemCapacity(), capacity);
  EXPECT_EQ(Now(), c);
  EXPECT_EQ(reinterpret_cast<uint8_t*>(&doc.Items[10])[100], 0x3C) << "old bytes stay until overwritten";
}

TEST_F(ItemArrays, ItemNumbersOutsideTheRangeAreRefused) {
  CZonewrightDoc doc;
  const int capacity = doc.ItemCapacity();
  const Counters c = Now();
  // Valid numbers run from 0 to kMaxItemNumber. The last value times 260 bytes would not fit in 32
  // bits, so it has to be turned away before a size is worked out from it.
  for (int n : {-1, -100, kMaxItemNumber + 1, 1 << 30}) {
    EXPECT_FALSE(doc.GrowItemArrays(n)) << n;
    EXPECT_EQ(doc.ItemCapacity(), capacity);
    EXPECT_EQ(Now(), c);
  }
}

TEST_F(ItemArrays, ARefusedCommitGivesFalseAndKeepsTheCapacity) {
  CZonewrightDoc doc;
  const int capacity = doc.ItemCapacity();
  // Set only after the document exists, so that its own first pages are granted and just the
  // growth is refused.
  RefuseMemory refuse(0, 1);
  EXPECT_FALSE(doc.GrowItemArrays(capacity + 100));
  EXPECT_EQ(doc.ItemCapacity(), capacity);
  EXPECT_TRUE(doc.GrowItemArrays(capacity - 1)) << "what is held already needs no memory";
  EXPECT_TRUE(ui.Messages().empty()) << "the caller decides what to tell";
}

TEST_F(ItemArrays, FreeArraysClearsEveryPointerAndCounter) {
  CZonewrightDoc doc;
  // Gives FreeArrays a containment block to release; if it were missed, its page would keep the
  // counters checked below from reaching zero.
  doc.Containment = static_cast<ContainmentPair*>(VirtualArrayAlloc(nullptr, 800, VirtualArrayType::Commit));
  doc.FreeArrays();
  EXPECT_EQ(doc.Units, nullptr);
  EXPECT_EQ(doc.Geometry, nullptr);
  EXPECT_EQ(doc.CodeIndex, nullptr);
  EXPECT_EQ(doc.NameIndex, nullptr);
  for (uint32_t* words : doc.UnitWords) EXPECT_EQ(words, nullptr);
  EXPECT_EQ(doc.Items, nullptr);
  for (HierarchyItem* alt : doc.AltItems) EXPECT_EQ(alt, nullptr);
  EXPECT_EQ(doc.Containment, nullptr);
  EXPECT_EQ(doc.ItemCapacity(), 0);
  EXPECT_EQ(Now(), (Counters{0, 0}));
  doc.UnitCount = 1;
  // UnitCount is 1, a valid unit number, so the refusal comes from the arrays being gone.
  EXPECT_FALSE(doc.CommitUnitSlot()) << "no array, no slot";
}

class ArraysOutOfMemory : public zw::test::ProgramTest {};

TEST_F(ArraysOutOfMemory, ARefusedConstructionTellsTheUserOnceAndWritesNothing) {
  WriteCartography(ProgramDir(), 10);
  {
    RefuseMemory refuse(1, 0);
    CZonewrightDoc doc;
    // Several arrays are needed, but the user must see a single message, not one for each refusal.
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].text, "There is not enough memory to load this map.\nClose other programs and try again.");
    EXPECT_EQ(doc.Items, nullptr);
    // An item count of -1 marks a document without usable items; the later calls must then refuse
    // rather than write through null pointers.
    EXPECT_EQ(doc.ItemCount, -1);
    doc.UnitCount = 1;
    EXPECT_FALSE(doc.CommitUnitSlot());
    EXPECT_FALSE(doc.GrowItemArrays(4));
    EXPECT_EQ(doc.TopLevel, 6);
  }
  EXPECT_EQ(Now(), (Counters{0, 0}));
}

TEST_F(ArraysOutOfMemory, RefusedCommitsOnlyAlsoEndInTheMessage) {
  // Reservations succeed here and the first commit fails, so construction has to report this later
  // failure in the same way.
  RefuseMemory refuse(0, 1);
  CZonewrightDoc doc;
  EXPECT_EQ(ui.Messages().size(), 1u);
  EXPECT_EQ(doc.ItemCount, -1);
}

TEST_F(ArraysOutOfMemory, AResetWithoutItemArraysTellsTheUserAndReportsFalse) {
  CZonewrightDoc doc;
  ASSERT_TRUE(ui.Messages().empty());
  EXPECT_TRUE(doc.ResetContents());
  // With the item arrays gone, the reset has to reserve them anew, and the limit set next refuses
  // that.
  doc.FreeArrays();
  RefuseMemory refuse(1, 0);
  EXPECT_FALSE(doc.ResetContents());
  EXPECT_EQ(ui.Messages().size(), 1u);
  EXPECT_EQ(doc.ItemCount, -1);
  EXPECT_EQ(doc.Items, nullptr);
}

}  // namespace
