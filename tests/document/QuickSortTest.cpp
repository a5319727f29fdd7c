/*
 * Checks QuickSort in two ways: against std::sort for the order of keys on inputs that are hard
 * for a quicksort, and against ReferenceSort, which keeps its pending ranges in a fixed stack, for
 * the exact places where records with equal keys end up. Byte records carry their key, their
 * original position and bytes derived from it, so the sorted array can be shown to hold each input
 * record once and whole. The reference can run out of stack, so its result serves as a model only
 * after fitted is seen to be true; one pattern is built to make it false.
 */
#include "document/QuickSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "document/Records.h"
#include "document/UnitIndex.h"
#include "tests/support/ReferenceSort.h"

namespace {

using zw::test::ReferenceResult;
using zw::test::ReferenceSort;

// ---------------------------------------------------------------------------
// Records of any size: the key (i32) at 0, the record's original position at
// 4, then bytes derived from that position, so a torn or duplicated record
// shows.
int32_t KeyOf(const unsigned char* r) {
  // Copied out rather than read through an int32_t pointer, since a byte buffer promises neither
  // the type nor the alignment for that.
  int32_t k;
  std::memcpy(&k, r, 4);
  return k;
}
uint32_t OriginOf(const unsigned char* r) {
  uint32_t o;
  std::memcpy(&o, r + 4, 4);
  return o;
}
// For origin 2 and offset 8 this is 262 + 56 + 1 = 319, stored as 63. As 131 is odd, 256
// consecutive origins give 256 different bytes at the same offset.
unsigned char FillByte(uint32_t origin, size_t k) { return static_cast<unsigned char>(origin * 131u + k * 7u + 1u); }

// Needs a size of at least 8 for key and origin; records of exactly 8 bytes get no fill.
std::vector<unsigned char> MakeRecords(const std::vector<int32_t>& keys, size_t size) {
  std::vector<unsigned char> bytes(keys.size() * size);
  for (size_t n = 0; n < keys.size(); ++n) {
    unsigned char* r = bytes.data() + n * size;
    const uint32_t origin = static_cast<uint32_t>(n);
    std::memcpy(r, &keys[n], 4);
    std::memcpy(r + 4, &origin, 4);
    for (size_t k = 8; k < size; ++k) r[k] = FillByte(origin, k);
  }
  return bytes;
}

int CompareKeys(const void* a, const void* b) {
  const int32_t x = KeyOf(static_cast<const unsigned char*>(a));
  const int32_t y = KeyOf(static_cast<const unsigned char*>(b));
  // Compared, not subtracted: INT32_MIN minus INT32_MAX would overflow, and the "extremes" pattern
  // has just these keys.
  return x < y ? -1 : (x > y ? 1 : 0);
}

// Fails the test unless the records are the input's records, each whole,
// each once, in the order std::sort gives the keys.
void ExpectSortedPermutation(const std::vector<unsigned char>& bytes, const std::vector<int32_t>& keys,
                             size_t size, const std::string& what) {
  std::vector<int32_t> expected = keys;
  std::sort(expected.begin(), expected.end());
  std::vector<bool> seen(keys.size(), false);
  for (size_t n = 0; n < keys.size(); ++n) {
    const unsigned char* r = bytes.data() + n * size;
    const uint32_t origin = OriginOf(r);
    // The range is checked first because origin then indexes seen and keys. Distinct origins below
    // the count, one for each record, make a permutation.
    ASSERT_LT(origin, keys.size()) << what << " record " << n;
    ASSERT_FALSE(seen[origin]) << what << " record " << origin << " appears twice";
    seen[origin] = true;
    ASSERT_EQ(KeyOf(r), keys[origin]) << what << " record " << n << " lost its key";
    ASSERT_EQ(KeyOf(r), expected[n]) << what << " out of order at " << n;
    for (size_t k = 8; k < size; ++k) ASSERT_EQ(r[k], FillByte(origin, k)) << what << " record " << n << " torn";
  }
}

// ---------------------------------------------------------------------------
// Inputs.
std::vector<int32_t> MedianOfThreeKiller(size_t n) {
  // Musser's sequence for an even count; an odd count gets its largest last.
  std::vector<int32_t> v(n);
  // For n = 8, k is 4 and the result is 1, 5, 3, 7, 2, 4, 6, 8: odd positions count up from the
  // bottom, those between them from the middle, and the second half holds the even numbers.
  const size_t k = n / 2;
  for (size_t i = 1; i <= k; ++i) {
    v[i - 1] = static_cast<int32_t>(i % 2 ? i : k + i - 1);
    v[k + i - 1] = static_cast<int32_t>(2 * i);
  }
  if (n % 2) v[n - 1] = static_cast<int32_t>(n + 1);
  return v;
}

// Keys that make every partition leave a small range pending and go on with
// a large one, found by running the reference on positions whose keys are
// chosen only when they become the pivot ("gas" until then, below every
// chosen key): each range gets its pivot and its two last records as the
// three largest keys still free.
std::vector<int32_t> DeepStackKeys(size_t n) {
  constexpr int64_t kGas = INT64_MIN;
  std::vector<int64_t> value(n, kGas);
  int64_t top = static_cast<int64_t>(n);
  // The static pointer lets compareIds reach the keys without a capture, so it can be passed as a
  // plain function. It is cleared at the end because value dies with this call.
  static std::vector<int64_t>* values = nullptr;
  values = &value;
  auto compareIds = [](const void* a, const void* b) {
    uint32_t x, y;
    std::memcpy(&x, a, 4);
    std::memcpy(&y, b, 4);
    const int64_t vx = (*values)[x], vy = (*values)[y];
    return vx < vy ? -1 : (vx > vy ? 1 : 0);
  };
  // The records being sorted are positions, not keys, so a key can still be chosen after its
  // record has moved.
  std::vector<uint32_t> ids(n);
  for (size_t i = 0; i < n; ++i) ids[i] = static_cast<uint32_t>(i);
  auto hook = [&](ptrdiff_t lo, ptrdiff_t hi) {
    const ptrdiff_t mid = (lo + hi) / 2;
    // With a range of 0 to 2999 and top at 3000, the two last records get 3000 and 2999 and the
    // middle one, the pivot, 2998. Two records then lie above the pivot, a tiny range to leave
    // pending, and 2997 below. Three records are too few: mid and hi - 1 would be the same one.
    if (hi - lo >= 3 && value[ids[hi]] == kGas && value[ids[hi - 1]] == kGas && value[ids[mid]] == kGas) {
      value[ids[hi]] = top--;
      value[ids[hi - 1]] = top--;
      value[ids[mid]] = top--;
    } else if (value[ids[mid]] == kGas) {
      value[ids[mid]] = top--;
    }
  };
  ReferenceSort(ids.data(), n, sizeof(uint32_t), compareIds, hook);
  std::vector<int32_t> keys(n);
  // Positions that got no key during the run take what is left of 1 to n, so the keys come out as
  // a permutation with no equal ones.
  for (size_t i = 0; i < n; ++i) {
    if (value[i] == kGas) value[i] = top--;
    keys[i] = static_cast<int32_t>(value[i]);
  }
  values = nullptr;
  return keys;
}

struct Pattern {
  const char* name;
  std::function<std::vector<int32_t>(size_t)> make;
  size_t largest;  // patterns that cost quadratic time are kept small
};

std::vector<Pattern> Patterns() {
  auto fill = [](size_t n, auto f) {
    std::vector<int32_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = f(i, n);
    return v;
  };
  return {
      {"sorted", [=](size_t n) { return fill(n, [](size_t i, size_t) { return int32_t(i); }); }, 200000},
      {"reverse", [=](size_t n) { return fill(n, [](size_t i, size_t n) { return int32_t(n - i); }); }, 200000},
      {"all equal", [=](size_t n) { return fill(n, [](size_t, size_t) { return 42; }); }, 200000},
      {"organ pipe",
       [=](size_t n) { return fill(n, [](size_t i, size_t n) { return int32_t(i < n / 2 ? i : n - i); }); }, 6000},
      {"many duplicates",
       [=](size_t n) {
         // Seeded inside the call, so a count gives the same keys on every run.
         std::mt19937 rng(7);
         return fill(n, [&](size_t, size_t) { return int32_t(rng() % 5) - 2; });
       },
       200000},
      {"random",
       [=](size_t n) {
         std::mt19937 rng(11);
         return fill(n, [&](size_t, size_t) { return int32_t(rng()); });
       },
       200000},
      {"extremes",
       [=](size_t n) { return fill(n, [](size_t i, size_t) { return i % 2 ? INT32_MIN : INT32_MAX; }); }, 200000},
      {"median-of-3 killer", MedianOfThreeKiller, 50000},
      {"deep stack", DeepStackKeys, 4000},
  };
}

TEST(QuickSortTest, SortsHostileInputsLikeStdSort) {
  const size_t recordSizes[] = {8, 12, 28, 260};
  const size_t counts[] = {0, 1, 2, 3, 4, 5, 17, 1000, 4000, 50000, 200000};
  for (const Pattern& p : Patterns()) {
    for (size_t count : counts) {
      if (count > p.largest) continue;
      const std::vector<int32_t> keys = p.make(count);
      for (size_t size : recordSizes) {
        if (count > 50000 && size > 28) continue;  // 52 MB of copies shows nothing new
        std::vector<unsigned char> bytes = MakeRecords(keys, size);
        QuickSort(bytes.data(), count, size, CompareKeys);
        ExpectSortedPermutation(bytes, keys, size,
                                std::string(p.name) + " n=" + std::to_string(count) +
                                    " size=" + std::to_string(size));
        // A failed ASSERT in the helper leaves only the helper; without this line the loops would
        // go on.
        if (HasFatalFailure()) return;
      }
    }
  }
}

TEST(QuickSortTest, DeepStackInputStillSorts) {
  const std::vector<int32_t> keys = DeepStackKeys(3000);
  // The fixture really is one the fixed stack could not hold.
  std::vector<unsigned char> probe = MakeRecords(keys, 8);
  const ReferenceResult ref = ReferenceSort(probe.data(), keys.size(), 8, CompareKeys);
  ASSERT_FALSE(ref.fitted);

  for (size_t size : {size_t{8}, size_t{28}}) {
    std::vector<unsigned char> bytes = MakeRecords(keys, size);
    QuickSort(bytes.data(), keys.size(), size, CompareKeys);
    ExpectSortedPermutation(bytes, keys, size, "deep stack size=" + std::to_string(size));
  }
}

TEST(QuickSortTest, EqualKeysComeOutAsTheFixedStackSortLeftThem) {
  struct Case {
    const char* name;
    size_t count;
    // A range of 1 makes every key 0, so the outcome depends entirely on how equal keys are moved.
    int keyRange;  // keys 0 .. keyRange - 1
  };
  const Case cases[] = {{"pairs", 2, 1},         {"few keys", 1000, 3},     {"some keys", 20000, 50},
                        {"all equal", 5000, 1}, {"wide keys", 30000, 5000}};
  const size_t recordSizes[] = {8, 12, 28, 260};
  for (const Case& c : cases) {
    std::mt19937 rng(static_cast<uint32_t>(c.count));
    std::vector<int32_t> keys(c.count);
    for (int32_t& k : keys) k = static_cast<int32_t>(rng() % static_cast<uint32_t>(c.keyRange));
    for (size_t size : recordSizes) {
      std::vector<unsigned char> ours = MakeRecords(keys, size);
      // Both sorts start from the same bytes. Equal keys may change places, and comparing the
      // whole arrays, origins included, demands that they do so in the same way.
      std::vector<unsigned char> theirs = ours;
      ASSERT_TRUE(ReferenceSort(theirs.data(), c.count, size, CompareKeys).fitted) << c.name;
      QuickSort(ours.data(), c.count, size, CompareKeys);
      EXPECT_TRUE(ours == theirs) << c.name << " size=" << size;
    }
  }
}

TEST(QuickSortTest, TypedRecordsMoveThroughTheSameSteps) {
  // Records ordered by part of them only: equal ones must end exactly where
  // the byte-record sort leaves them, whatever the count.
  struct Rec {
    int32_t key;
    uint32_t origin;
  };
  auto byKey = [](const Rec& a, const Rec& b) { return a.key < b.key ? -1 : (a.key > b.key ? 1 : 0); };
  for (size_t count : {size_t{0}, size_t{1}, size_t{2}, size_t{3}, size_t{17}, size_t{20000}}) {
    std::mt19937 rng(static_cast<uint32_t>(count) + 21);
    std::vector<Rec> ours(count);
    for (uint32_t n = 0; n < count; ++n) ours[n] = {static_cast<int32_t>(rng() % 40) - 20, n};
    std::vector<Rec> theirs = ours;
    // CompareKeys fits Rec because key lies at offset 0, where KeyOf reads; byKey orders the same
    // way for the typed sort.
    ASSERT_TRUE(ReferenceSort(theirs.data(), count, sizeof(Rec), CompareKeys).fitted);
    zw::sort::QuickSortTyped(ours.data(), count, byKey);
    for (size_t n = 0; n < count; ++n) ASSERT_EQ(ours[n].origin, theirs[n].origin) << "count " << count << " at " << n;
  }
}

TEST(QuickSortTest, IndexEntriesKeepTheOrderOfEqualCodes) {
  // Unit codes that differ only in case compare equal; their order among
  // themselves is what the fixed-stack sort gave.
  const char* texts[] = {"ab", "AB", "Ab", "b", "a", "B", "aB"};
  std::vector<UnitIndexEntry> entries;
  std::mt19937 rng(3);
  for (uint32_t u = 1; u <= 3000; ++u) {
    UnitIndexEntry e{};
    std::strcpy(e.Text, texts[rng() % 7]);
    e.LayerCode = static_cast<int32_t>(rng() % 2);
    e.Unit = u;
    entries.push_back(e);
  }
  std::vector<UnitIndexEntry> reference = entries;
  ASSERT_TRUE(ReferenceSort(reference.data(), reference.size(), sizeof(UnitIndexEntry), CompareUnitCodes).fitted);
  QuickSort(entries.data(), entries.size(), sizeof(UnitIndexEntry), CompareUnitCodes);
  for (size_t n = 0; n < entries.size(); ++n) ASSERT_EQ(entries[n].Unit, reference[n].Unit) << n;
}

// The comparison must only ever see the work copies.
const unsigned char* g_arrayBegin = nullptr;
const unsigned char* g_arrayEnd = nullptr;
bool g_sawArrayRecord = false;

// The comparison receives nothing but two record addresses, so the array's bounds come through
// globals. The end itself already lies outside.
int CompareKeysOnCopies(const void* a, const void* b) {
  for (const void* p : {a, b}) {
    const auto* q = static_cast<const unsigned char*>(p);
    if (q >= g_arrayBegin && q < g_arrayEnd) g_sawArrayRecord = true;
  }
  return CompareKeys(a, b);
}

TEST(QuickSortTest, ComparesCopiesNeverTheArray) {
  for (size_t size : {size_t{8}, size_t{260}, size_t{600}}) {
    std::mt19937 rng(5);
    std::vector<int32_t> keys(2000);
    for (int32_t& k : keys) k = static_cast<int32_t>(rng() % 100);
    std::vector<unsigned char> bytes = MakeRecords(keys, size);
    // Set after MakeRecords, when the vector has its final storage; the flag starts anew for each
    // size.
    g_arrayBegin = bytes.data();
    g_arrayEnd = bytes.data() + bytes.size();
    g_sawArrayRecord = false;
    QuickSort(bytes.data(), keys.size(), size, CompareKeysOnCopies);
    EXPECT_FALSE(g_sawArrayRecord) << "size=" << size;
    ExpectSortedPermutation(bytes, keys, size, "copies size=" + std::to_string(size));
  }
}

TEST(QuickSortTest, TinyCountsLeaveRecordsInPlace) {
  // Nothing sorted, nothing read past the one record.
  int32_t one[2] = {9, 77};
  QuickSort(one, 1, sizeof(int32_t), CompareKeys);
  EXPECT_EQ(one[0], 9);
  EXPECT_EQ(one[1], 77);
  QuickSort(nullptr, 0, 28, CompareKeys);
}

TEST(QuickSortTest, WordOrdersOfPairsAndAssignments) {
  // Signed words: a negative order sorts first.
  std::vector<PendingAssignment> pending = {{5, 1, 3}, {6, 2, -1}, {7, 3, 0}, {8, 4, INT32_MIN}};
  // Units 5 to 8 have the orders 3, -1, 0 and INT32_MIN, so ascending order gives 8, 6, 7, 5. Read
  // as unsigned, -1 would come last.
  QuickSort(pending.data(), pending.size(), sizeof(PendingAssignment), CompareAssignmentOrder);
  const int32_t units[] = {8, 6, 7, 5};
  for (size_t n = 0; n < pending.size(); ++n) EXPECT_EQ(pending[n].Unit, units[n]);

  // Containers are unsigned but ordered as signed words: 0x80000000 counts as -2147483648 and
  // comes before 1.
  std::vector<ContainmentPair> pairs = {{3, 10}, {1, 30}, {2, 20}, {0x80000000u, 5}};
  QuickSort(pairs.data(), pairs.size(), sizeof(ContainmentPair), ComparePairContainer);
  const uint32_t containers[] = {0x80000000u, 1, 2, 3};
  for (size_t n = 0; n < pairs.size(); ++n) EXPECT_EQ(pairs[n].Container, containers[n]);
  // Starts from the pairs as ordered by container, whose members then run 5, 30, 20, 10.
  QuickSort(pairs.data(), pairs.size(), sizeof(ContainmentPair), ComparePairMember);
  const uint32_t members[] = {5, 10, 20, 30};
  for (size_t n = 0; n < pairs.size(); ++n) EXPECT_EQ(pairs[n].Member, members[n]);
}

}  // namespace
