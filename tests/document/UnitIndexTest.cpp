#include "document/UnitIndex.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "document/Globals.h"
#include "document/UnitIndexSort.h"
#include "document/ZonewrightDoc.h"
#include "document/ViewCore.h"
#include "platform/Text.h"
#include "platform/VirtualMemory.h"
#include "tests/support/CartographyFixture.h"
#include "tests/support/ReferenceSort.h"
#include "tests/support/TestEnvironment.h"

namespace {

using zw::test::MakeFixtureLayer;
using zw::test::SquareUnit;

constexpr uint32_t CodeWidth(int width) { return static_cast<uint32_t>(width) << LAYER_CODE_WIDTH_SHIFT; }

// A document with room for a few dozen units, filled by hand: each unit gets
// its slot committed, its geometry and its index entries as the loader makes
// them. The view knows the layer codes of the layers that are "loaded".
class UnitIndexTest : public zw::test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    auto room = MakeFixtureLayer(1, "Room", SHAPE_POLYGON);
    for (int n = 0; n < 40; ++n) room.units.push_back(SquareUnit("R" + std::to_string(n), "", n, 0));
    ASSERT_TRUE(zw::test::WriteCartography(ProgramDir(), {room}));
    doc = std::make_unique<CZonewrightDoc>();
    ASSERT_GE(doc->UnitCapacity(), 40u);
    view = std::make_unique<CViewCore>();
    view->SetDocument(doc.get());
    g_pDoc = doc.get();
  }
  void TearDown() override {
    g_pDoc = nullptr;
    view.reset();
    doc.reset();
    ProgramTest::TearDown();
  }

  void AddLayer(int slot, int32_t layerCode, int codeWidth) {
    view->LayerCode[slot] = layerCode;
    doc->Layers[slot].Flags = SHAPE_POLYGON | CodeWidth(codeWidth);
    doc->LayerLoaded[slot] = true;
    if (doc->LayerCount < slot) doc->LayerCount = slot;
  }

  // Appends one unit and its index entries; returns its number.
  int AddUnit(const std::string& code, int32_t layerCode, const std::string& name = "", int16_t state = 0) {
    const int u = ++doc->UnitCount;
    EXPECT_TRUE(doc->CommitUnitSlot());
    doc->Units[u] = MapUnit{};
    zw::CopyToField(doc->Units[u].Code, sizeof doc->Units[u].Code, code);
    doc->Units[u].LayerCode = layerCode;
    doc->Geometry[u] = UnitGeometry{};
    doc->Geometry[u].StateCode = state;
    Append(doc->CodeIndex, doc->CodeIndexCount, code, layerCode, static_cast<uint32_t>(u));
    if (!name.empty()) Append(doc->NameIndex, doc->NameIndexCount, name, layerCode, static_cast<uint32_t>(u));
    return u;
  }

  // Starts over with a fresh document sized for these layers, loaded from them.
  void LoadCartography(const std::vector<zw::test::FixtureLayer>& layers) {
    g_pDoc = nullptr;
    view.reset();
    doc.reset();
    ASSERT_TRUE(zw::test::WriteCartography(ProgramDir(), layers));
    doc = std::make_unique<CZonewrightDoc>();
    view = std::make_unique<CViewCore>();
    view->SetDocument(doc.get());
    g_pDoc = doc.get();
    ASSERT_TRUE(view->InitMapDocument());
  }

  static void Append(UnitIndexEntry* index, int32_t& count, const std::string& text, int32_t layerCode,
                     uint32_t unit) {
    UnitIndexEntry& e = index[count++];
    e = UnitIndexEntry{};
    zw::CopyToField(e.Text, sizeof e.Text, text);
    e.LayerCode = layerCode;
    e.Unit = unit;
  }

  std::unique_ptr<CZonewrightDoc> doc;
  std::unique_ptr<CViewCore> view;
};

constexpr int32_t kCounties = 600101;  // code width 5
constexpr int32_t kNineDigit = 600104;  // code width 5, codes known by five of nine digits
constexpr int32_t kPlain = 600200;      // no code width
constexpr int32_t kUnloaded = 999;      // units carry it, no loaded layer has it

TEST_F(UnitIndexTest, FindUnitByCodeNormalisesAndSearches) {
  AddLayer(1, kCounties, 5);
  AddLayer(2, kNineDigit, 5);
  AddLayer(3, kPlain, 0);
  const int county123 = AddUnit("00123", kCounties);
  const int county12345 = AddUnit("12345", kCounties);
  const int county7 = AddUnit("1234567", kCounties);
  const int nine00123 = AddUnit("00123", kNineDigit);
  const int nine12345 = AddUnit("12345", kNineDigit);
  const int nine00012 = AddUnit("00012", kNineDigit);
  const int nine00045 = AddUnit("00045", kNineDigit);
  const int long14 = AddUnit("ABCDEFGHIJKLMN", kPlain);
  const int long15 = AddUnit("ABCDEFGHIJKLMNO", kPlain);
  const int mixed = AddUnit("Ab7", kPlain);
  const int x1 = AddUnit("X1", kPlain);
  const int unloaded77 = AddUnit("77", kUnloaded);
  doc->SortUnitIndexes();

  struct Case {
    const char* code;
    int32_t layerCode;
    const char* normalised;
    int unit;  // -1: not found
  };
  const Case cases[] = {
      // Padded to the layer's code width, dashes removed.
      {"123", kCounties, "00123", county123},
      {"12-345", kCounties, "12345", county12345},
      {"1-2-3", kCounties, "00123", county123},
      {"00123", kCounties, "00123", county123},
      {"12345", kCounties, "12345", county12345},
      {"1234567", kCounties, "1234567", county7},  // longer than the width: unchanged
      {"999", kCounties, "00999", -1},
      {"", kCounties, "00000", -1},
      // The nine-digit layer: more than five characters become the first
      // five of the code right-aligned in nine zeros.
      {"123456789", kNineDigit, "12345", nine12345},
      {"1234567", kNineDigit, "00123", nine00123},
      {"123456", kNineDigit, "00012", nine00012},
      {"1234567890", kNineDigit, "12345", nine12345},
      {"123-456-789", kNineDigit, "12345", nine12345},
      {"12345", kNineDigit, "12345", nine12345},  // five characters: the usual padding
      {"45", kNineDigit, "00045", nine00045},
      {"123", kNineDigit, "00123", nine00123},
      // The same code in two layers: each found only with its own layer code.
      {"00123", kNineDigit, "00123", nine00123},
      {"00123", kPlain, "00123", -1},
      // Cut after 15 characters, before the dashes go.
      {"ABCDEFGHIJKLMNOP", kPlain, "ABCDEFGHIJKLMNO", long15},
      {"ABCDEFGHIJKLMN-OP", kPlain, "ABCDEFGHIJKLMN", long14},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", kPlain, "ABCDEFGHIJKLMNO", long15},
      // Without regard to case; no width, no padding.
      {"aB7", kPlain, "aB7", mixed},
      {"x-1", kPlain, "x1", x1},
      {"7", kPlain, "7", -1},
      // A layer code no loaded layer has: no padding, dashes still go, and
      // only entries of that layer code are found.
      {"77", kUnloaded, "77", unloaded77},
      {"7-7", kUnloaded, "77", unloaded77},
      {"077", kUnloaded, "077", -1},
      {"123", kUnloaded, "123", -1},
      {"12-3", 424242, "123", -1},
      // Layer code 0 after a sort: nothing has it, nothing follows the sorted part.
      {"00123", 0, "00123", -1},
      {"77", 0, "77", -1},
  };
  for (const Case& c : cases) {
    std::string code = c.code;
    EXPECT_EQ(doc->FindUnitByCode(code, c.layerCode), c.unit) << c.code << " in " << c.layerCode;
    EXPECT_EQ(code, c.normalised) << c.code << " in " << c.layerCode;
    // FindUnit gives the same unit and leaves its caller's text alone.
    const std::string before = c.code;
    EXPECT_EQ(doc->FindUnit(before.c_str(), c.layerCode), c.unit) << c.code;
    EXPECT_EQ(before, c.code);
  }
}

TEST_F(UnitIndexTest, EntriesAddedAfterTheSortAreFoundOnlyWithLayerCodeZero) {
  AddLayer(1, kCounties, 5);
  AddUnit("00100", kCounties);
  const int u200 = AddUnit("00200", kCounties);
  AddUnit("00300", kCounties);
  doc->SortUnitIndexes();
  ASSERT_EQ(doc->SortedCodeCount, 3);

  // Entries appended out of order after the sort (as a later addition would).
  const int late = AddUnit("00050", kCounties);
  UnitIndexTest::Append(doc->CodeIndex, doc->CodeIndexCount, "NOUNIT", kCounties, 0);
  const int lateNoUnit = AddUnit("NOUNIT", kCounties);
  const int zz = AddUnit("ZZ", kCounties);

  struct Case {
    const char* code;
    int32_t layerCode;
    int unit;
  };
  const Case cases[] = {
      {"00200", kCounties, u200},  // the sorted part is still searched
      {"50", kCounties, -1},       // the unsorted part is not searched by halves
      {"ZZ", kCounties, -1},
      {"00050", 0, late},          // but scanned for layer code 0
      {"zz", 0, zz},               // without regard to case
      {"nounit", 0, lateNoUnit},   // an entry naming unit 0 is passed over
      {"00200", 0, -1},            // the scan covers only what follows the sorted part
      {"absent", 0, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(doc->FindUnit(c.code, c.layerCode), c.unit) << c.code;
}

TEST_F(UnitIndexTest, WithoutAViewTheCodeIsNotPaddedButStillSearched) {
  AddLayer(1, kCounties, 5);
  const int u = AddUnit("00123", kCounties);
  doc->SortUnitIndexes();
  view.reset();
  std::string code = "1-23";
  EXPECT_EQ(doc->FindUnitByCode(code, kCounties), -1);
  EXPECT_EQ(code, "123");
  EXPECT_EQ(doc->FindUnit("00123", kCounties), u);
}

TEST_F(UnitIndexTest, AnEmptyDocumentFindsNothing) {
  doc->SortUnitIndexes();
  EXPECT_EQ(doc->SortedCodeCount, 0);
  EXPECT_EQ(doc->FindUnit("A", 0), -1);
  EXPECT_EQ(doc->FindUnit("A", kCounties), -1);
}

TEST_F(UnitIndexTest, SortOrdersCodesByTextThenLayerCode) {
  AddLayer(1, kCounties, 5);
  AddLayer(2, kNineDigit, 5);
  AddUnit("b", kCounties);
  AddUnit("B", -5);
  AddUnit("a", kNineDigit);
  AddUnit("A", kCounties);
  AddUnit("_", kCounties);     // 0x5F: before the letters, which compare as lower case
  AddUnit("\xC9", kCounties);  // bytes above 0x7F sort last, unsigned
  doc->SortUnitIndexes();
  EXPECT_EQ(doc->SortedCodeCount, doc->CodeIndexCount);
  const std::vector<std::pair<std::string, int32_t>> expected = {
      {"_", kCounties}, {"A", kCounties}, {"a", kNineDigit}, {"B", -5}, {"b", kCounties}, {"\xC9", kCounties}};
  ASSERT_EQ(doc->CodeIndexCount, static_cast<int32_t>(expected.size()));
  for (size_t n = 0; n < expected.size(); ++n) {
    EXPECT_EQ(std::string(doc->CodeIndex[n].Text), expected[n].first) << n;
    EXPECT_EQ(doc->CodeIndex[n].LayerCode, expected[n].second) << n;
  }
}

TEST_F(UnitIndexTest, EqualNamesInOneLayerSortByStateOfThisDocument) {
  AddLayer(1, kCounties, 5);
  AddLayer(2, kNineDigit, 5);
  const int s17 = AddUnit("1", kCounties, "Springfield", 17);
  const int sMinus3 = AddUnit("2", kCounties, "SPRINGFIELD", -3);
  const int other = AddUnit("3", kNineDigit, "springfield", -100);
  const int s5 = AddUnit("4", kCounties, "springfield", 5);
  const int alpha = AddUnit("5", kCounties, "Alpha", 300);
  AddUnit("6", kCounties);  // no name: not in the name index
  // The sort reads the states of its own document, whichever is current.
  g_pDoc = nullptr;
  doc->SortUnitIndexes();
  const int expected[] = {alpha, sMinus3, s5, s17, other};
  const std::span<const UnitIndexEntry> names = doc->SortedNameIndex();
  ASSERT_EQ(names.size(), 5u);
  for (int n = 0; n < 5; ++n) EXPECT_EQ(static_cast<int>(names[n].Unit), expected[n]) << n;

  // Outside a sort the comparison follows the current document.
  g_pDoc = doc.get();
  UnitIndexEntry a{}, b{};
  zw::CopyToField(a.Text, sizeof a.Text, "Springfield");
  b = a;
  a.LayerCode = b.LayerCode = kCounties;
  a.Unit = static_cast<uint32_t>(sMinus3);
  b.Unit = static_cast<uint32_t>(s17);
  EXPECT_LT(CompareUnitNames(&a, &b), 0);
  EXPECT_GT(CompareUnitNames(&b, &a), 0);
  EXPECT_EQ(CompareUnitNames(&a, &a), 0);
}

TEST_F(UnitIndexTest, LoadedCartographyIsIndexedAndLooksUpByLayer) {
  // Two layers with the same code; the first pads its codes to five.
  auto counties = MakeFixtureLayer(kCounties, "Counties", SHAPE_POLYGON, CodeWidth(5));
  counties.units = {SquareUnit("00123", "Alpha", 0, 0), SquareUnit("00007", "Beta", 1, 0)};
  auto towns = MakeFixtureLayer(kPlain, "Towns", SHAPE_POLYGON);
  towns.units = {SquareUnit("00123", "Gamma", 0, 1)};
  ASSERT_NO_FATAL_FAILURE(LoadCartography({counties, towns}));
  ASSERT_EQ(doc->UnitCount, 3);
  EXPECT_EQ(doc->SortedCodeCount, 3);

  EXPECT_EQ(doc->FindUnit("123", kCounties), 1);
  EXPECT_EQ(doc->FindUnit("7", kCounties), 2);
  EXPECT_EQ(doc->FindUnit("00123", kPlain), 3);
  EXPECT_EQ(doc->FindUnit("123", kPlain), -1);  // this layer pads nothing
  EXPECT_EQ(doc->FindUnit("00123", 0), -1);     // no unit has layer code 0
}

// --- sorting the indexes -------------------------------------------------------

TEST(IndexTextPrefix, OrdersAsTheFirstEightBytesOfTheTexts) {
  // Bytes on both sides of the letters, the top half, and NULs with bytes
  // after them that must not count.
  const char alphabet[] = {'\0', '@', 'A', 'M',    'Z',    '[',    '`',    'a',   'm',
                           'z',  '{', '0', '\x7f', '\x80', '\xc1', '\xe1', '\xff'};
  std::mt19937 rng(8);
  std::vector<UnitIndexEntry> texts(3000);
  for (UnitIndexEntry& e : texts)
    for (char& c : e.Text) c = alphabet[rng() % sizeof alphabet];
  for (size_t n = 0; n + 1 < texts.size(); ++n) {
    const char* a = texts[n].Text;
    const char* b = texts[(n * 7 + 1) % texts.size()].Text;
    const uint64_t pa = FoldedTextPrefix(a), pb = FoldedTextPrefix(b);
    const int texts8 = CompareIndexTexts(a, b);
    if (pa != pb) {
      EXPECT_EQ(pa < pb, texts8 < 0) << n;
    } else if ((pa & 0xFF) == 0) {
      EXPECT_EQ(texts8, 0) << n << ": both end inside the prefix";
    } else {
      EXPECT_EQ(CompareIndexTextsFrom(a, b, 8), texts8) << n;
    }
    EXPECT_EQ((pa & 0xFF) == 0, strnlen(a, 8) < 8) << n;
  }
  EXPECT_EQ(FoldedTextPrefix("Ab\0Zq\0\0\0\0\0\0\0\0\0\0\0\0\0\0"), 0x6162000000000000ull);
}

// Tables that take every road through the index sorts, each held to the
// order the fixed-stack quicksort gives, equal entries included.
class IndexSorts : public zw::test::ProgramTest {
 protected:
  static constexpr int kUnits = 4000;

  void SetUp() override {
    ProgramTest::SetUp();
    auto room = MakeFixtureLayer(1, "Room", SHAPE_POLYGON);
    for (int n = 0; n < kUnits; ++n) {
      zw::cart::UnitSpec unit;
      unit.code = std::to_string(n);
      unit.fillBounds = false;
      room.units.push_back(unit);
    }
    ASSERT_TRUE(zw::test::WriteCartography(ProgramDir(), {room}));
    doc = std::make_unique<CZonewrightDoc>();
    doc->UnitCount = kUnits;
    ASSERT_TRUE(doc->CommitUnitSlot());
    std::mt19937 rng(3);
    const int16_t extremes[] = {INT16_MIN, -1, 0, 1, INT16_MAX};
    for (int u = 1; u <= kUnits; ++u)
      doc->Geometry[u].StateCode = u % 9 ? static_cast<int16_t>(rng() % 7) - 3 : extremes[rng() % 5];
  }
  void TearDown() override {
    doc.reset();
    zw::vm::SetLimitsForTesting(0, 0);
    ProgramTest::TearDown();
  }

  void ExpectSortedAsAlways(const std::vector<UnitIndexEntry>& input, const std::string& what) {
    std::vector<UnitIndexEntry> theirs = input;
    ASSERT_TRUE(zw::test::ReferenceSort(theirs.data(), theirs.size(), sizeof(UnitIndexEntry), CompareUnitCodes).fitted);
    std::vector<UnitIndexEntry> ours = input;
    SortCodeEntries(ours.data(), ours.size());
    EXPECT_TRUE(ours.size() == 0 || std::memcmp(ours.data(), theirs.data(), ours.size() * sizeof ours[0]) == 0)
        << what << ": codes";

    theirs = input;
    {
      const NameOrderScope states(*doc);
      ASSERT_TRUE(
          zw::test::ReferenceSort(theirs.data(), theirs.size(), sizeof(UnitIndexEntry), CompareUnitNames).fitted);
    }
    ours = input;
    SortNameEntries(ours.data(), ours.size(), *doc);
    EXPECT_TRUE(ours.size() == 0 || std::memcmp(ours.data(), theirs.data(), ours.size() * sizeof ours[0]) == 0)
        << what << ": names";
  }

  std::unique_ptr<CZonewrightDoc> doc;
};

struct SortCase {
  const char* what;
  size_t count;
  std::function<std::string(size_t n, std::mt19937& rng)> text;
  std::function<int32_t(size_t n, std::mt19937& rng)> layer;
};

std::vector<SortCase> SortCases() {
  auto format = [](const char* f, size_t n) {
    char text[24];
    std::snprintf(text, sizeof text, f, static_cast<int>(n));
    return std::string(text);
  };
  auto fewLayers = [](size_t n, std::mt19937&) { return static_cast<int32_t>(600101 + n % 3); };
  const int32_t extremeLayers[] = {INT32_MIN, -7, 0, 1, INT32_MAX};
  return {
      {"nothing", 0, nullptr, fewLayers},
      {"one", 1, [](size_t, std::mt19937&) { return std::string("only"); }, fewLayers},
      {"two equal", 2, [](size_t, std::mt19937&) { return std::string("Same"); },
       [](size_t, std::mt19937&) { return 5; }},
      {"distinct digit codes", 3000, [&](size_t n, std::mt19937&) { return format("%05d", n * 7919 % 100000); },
       fewLayers},
      {"codes alike but for case", 3000,
       [&](size_t n, std::mt19937& rng) { return format(rng() % 2 ? "AB%03d" : "ab%03d", n % 400); }, fewLayers},
      {"long texts sharing a prefix", 3000,
       [&](size_t n, std::mt19937&) { return format("Washington %06d", n * 31 % 3000); }, fewLayers},
      {"long texts, some equal", 3000, [&](size_t n, std::mt19937&) { return format("Springfield %03d", n % 500); },
       fewLayers},
      {"bytes of every value", 3000,
       [](size_t, std::mt19937& rng) {
         std::string t(1 + rng() % 19, ' ');
         for (char& c : t) c = static_cast<char>(1 + rng() % 255);
         return t;
       },
       fewLayers},
      {"one text, layer codes at the extremes", 2000, [](size_t, std::mt19937&) { return std::string("x"); },
       [extremeLayers](size_t, std::mt19937& rng) { return extremeLayers[rng() % 5]; }},
      {"more layer codes than a state leaves room for", 70000,
       [&](size_t n, std::mt19937&) { return format("%d", n % 10); },
       [](size_t n, std::mt19937&) { return static_cast<int32_t>(n * 2654435761u); }},
  };
}

TEST_F(IndexSorts, GiveTheOrderOfTheFixedStackQuickSort) {
  for (const SortCase& c : SortCases()) {
    std::mt19937 rng(static_cast<uint32_t>(c.count) + 11);
    std::vector<UnitIndexEntry> entries(c.count);
    for (size_t n = 0; n < c.count; ++n) {
      zw::CopyToField(entries[n].Text, sizeof entries[n].Text, c.text(n, rng));
      entries[n].LayerCode = c.layer(n, rng);
      entries[n].Unit = static_cast<uint32_t>(rng() % (kUnits + 100));  // some beyond the document's units
    }
    ExpectSortedAsAlways(entries, c.what);
  }
}

TEST_F(IndexSorts, RefusedWorkMemoryChangesNothingButTheCost) {
  std::mt19937 rng(4);
  std::vector<UnitIndexEntry> entries(2000);
  for (UnitIndexEntry& e : entries) {
    zw::CopyToField(e.Text, sizeof e.Text, rng() % 2 ? "Ab" : "aB");
    e.LayerCode = static_cast<int32_t>(rng() % 3);
    e.Unit = static_cast<uint32_t>(rng() % kUnits) + 1;
  }
  zw::vm::SetLimitsForTesting(1, 0);
  ExpectSortedAsAlways(entries, "refused");
}

// The name index: read back from the layer files and sorted when first asked
// for, after every load.
TEST_F(UnitIndexTest, TheNameIndexIsReadAndSortedOnFirstUse) {
  auto towns = MakeFixtureLayer(kCounties, "Towns", SHAPE_POLYGON);
  towns.units = {SquareUnit("1", "Zeta", 0, 0, 1, 4), SquareUnit("2", "", 1, 0), SquareUnit("3", "alpha", 2, 0, 1, 7),
                 SquareUnit("4", "Alpha", 3, 0, 1, -2)};
  ASSERT_NO_FATAL_FAILURE(LoadCartography({towns}));
  EXPECT_EQ(doc->NameIndexCount, 0) << "nothing is read while the map loads";

  auto units = [](std::span<const UnitIndexEntry> index) {
    std::vector<uint32_t> out;
    for (const UnitIndexEntry& e : index) out.push_back(e.Unit);
    return out;
  };
  EXPECT_EQ(units(doc->SortedNameIndex()), (std::vector<uint32_t>{4, 3, 1}));
  EXPECT_EQ(doc->NameIndexCount, 3);
  EXPECT_EQ(doc->SortedNameIndex().data(), doc->NameIndex);

  // A new load forgets the names of the last one.
  towns.units = {SquareUnit("9", "Omega", 0, 0), SquareUnit("8", "Beta", 1, 0)};
  ASSERT_TRUE(zw::test::WriteCartography(ProgramDir(), {towns}));
  ASSERT_TRUE(view->InitMapDocument());
  EXPECT_EQ(units(doc->SortedNameIndex()), (std::vector<uint32_t>{2, 1}));
}

}  // namespace
