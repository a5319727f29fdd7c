// The containment table: which units lie inside which polygons, its cache
// file and the lookups the alignment operations use.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "document/Cartography.h"
#include "document/ContainmentTable.h"
#include "document/Globals.h"
#include "document/ZonewrightDoc.h"
#include "document/ViewCore.h"
#include "platform/AppFolders.h"
#include "platform/File.h"
#include "tests/support/CartographyFixture.h"
#include "tests/support/TestEnvironment.h"

namespace {

using zw::test::FixtureLayer;
using zw::test::MakeFixtureLayer;
using Pair = std::pair<uint32_t, uint32_t>;

constexpr uint32_t kBoth = LAYER_CONTAINMENT | LAYER_ALIGNMENT_CANDIDATE;

zw::cart::UnitSpec Square(const std::string& code, float x, float y, float size, float lx, float ly) {
  zw::cart::UnitSpec u = zw::test::SquareUnit(code, code, x, y, size);
  u.geometry.LabelX = lx;
  u.geometry.LabelY = ly;
  return u;
}

zw::cart::UnitSpec Point(const std::string& code, float x, float y) {
  zw::cart::UnitSpec u = zw::test::PointUnit(code, code, x, y);
  u.geometry.LabelX = x;
  u.geometry.LabelY = y;
  return u;
}

// Units, numbered in load order:
//  Counties (both flags, the alignment layer): 1 C1 (0,0)-(10,10), 2 C2
//   (10,0)-(20,10), 3 C3 an L in (20,0)-(30,10) whose notch is x 25..30,
//   y 5..10, 4 C4 (4,4)-(6,6) overlapping C1, 5 M1 a marker without parts at (3,3);
//  Zips (both flags): 6 Z1 (1,6)-(3,8), 7 Z2 label in C3's notch, 8 Z3 in C3;
//  Towns (containment only): 9 T1 (5,5) in C1 and C4, 10 T2 (10,5) on the
//   edge of C1 and C2, 11 T3 outside, 12 T4 (15,5), 13 T5 (2,7.5) in C1 and Z1.
std::vector<FixtureLayer> Fixture() {
  FixtureLayer counties = MakeFixtureLayer(1001, "Counties", SHAPE_POLYGON, kBoth);
  std::memcpy(counties.header.Code, "CNTY", 4);
  counties.units.push_back(Square("C1", 0, 0, 10, 2, 2));
  counties.units.push_back(Square("C2", 10, 0, 10, 15, 2));
  zw::cart::UnitSpec l = zw::test::PolygonUnit(
      "C3", {{{20, 0}, {30, 0}, {30, 5}, {25, 5}, {25, 10}, {20, 10}, {20, 0}}});
  l.geometry.LabelX = 22;
  l.geometry.LabelY = 2;
  counties.units.push_back(l);
  counties.units.push_back(Square("C4", 4, 4, 2, 5.5f, 5.5f));
  zw::cart::UnitSpec marker;
  marker.code = "M1";
  marker.geometry.ShapeType = SHAPE_POLYGON;
  marker.geometry.LabelX = 3;
  marker.geometry.LabelY = 3;
  marker.geometry.MinX = marker.geometry.MaxX = 3;
  marker.geometry.MinY = marker.geometry.MaxY = 3;
  marker.fillBounds = false;
  counties.units.push_back(marker);

  FixtureLayer zips = MakeFixtureLayer(1002, "Zips", SHAPE_POLYGON, kBoth);
  std::memcpy(zips.header.Code, "ZIPS", 4);
  zips.units.push_back(Square("Z1", 1, 6, 2, 2, 7));
  zips.units.push_back(Square("Z2", 26.5f, 7.5f, 1, 27, 8));
  zips.units.push_back(Square("Z3", 21, 7, 2, 22, 8));

  FixtureLayer towns = MakeFixtureLayer(1003, "Towns", SHAPE_POINT, LAYER_CONTAINMENT);
  std::memcpy(towns.header.Code, "TOWN", 4);
  towns.units.push_back(Point("T1", 5, 5));
  towns.units.push_back(Point("T2", 10, 5));
  towns.units.push_back(Point("T3", 40, 40));
  towns.units.push_back(Point("T4", 15, 5));
  towns.units.push_back(Point("T5", 2, 7.5f));
  return {counties, zips, towns};
}

// Ordered by container, then member.
const std::vector<Pair> kExpected = {{1, 5}, {1, 6}, {1, 9}, {1, 13}, {2, 12}, {3, 8}, {6, 13}};

class ContainmentTable : public zw::test::ProgramTest {
 protected:
  void TearDown() override {
    g_pDoc = nullptr;
    view.reset();
    doc.reset();
    ProgramTest::TearDown();
  }

  void Load(const std::vector<FixtureLayer>& layers = Fixture()) {
    ASSERT_TRUE(zw::test::WriteCartography(ProgramDir(), layers));
    view.reset();
    doc.reset();
    ResetMapUnitCount();  // the cartography may have grown
    doc = std::make_unique<CZonewrightDoc>();
    view = std::make_unique<CViewCore>();
    view->SetDocument(doc.get());
    g_pDoc = doc.get();
    ASSERT_TRUE(view->InitMapDocument());
  }

  std::vector<Pair> Pairs() const {
    std::vector<Pair> out;
    for (int i = 0; i < doc->ContainmentCount; ++i)
      out.emplace_back(doc->Containment[i].Container, doc->Containment[i].Member);
    return out;
  }

  std::string CachePath() const { return UserDir() + "cartxref.tbl"; }

  std::vector<uint8_t> CacheBytes() const {
    zw::File f;
    std::vector<uint8_t> bytes;
    if (!f.Open(CachePath(), zw::File::kRead)) return bytes;
    bytes.resize(f.Length());
    bytes.resize(f.Read(bytes.data(), bytes.size()));
    return bytes;
  }

  void WriteCache(const std::vector<uint8_t>& bytes) const {
    zw::File f;
    ASSERT_TRUE(f.Open(CachePath(), zw::File::kWrite | zw::File::kCreate | zw::File::kTruncate));
    ASSERT_TRUE(f.Write(bytes.data(), bytes.size()));
  }

  std::unique_ptr<CZonewrightDoc> doc;
  std::unique_ptr<CViewCore> view;
};

uint32_t Word(const std::vector<uint8_t>& b, size_t at) {
  uint32_t v = 0;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

void SetWord(std::vector<uint8_t>& b, size_t at, uint32_t v) { std::memcpy(b.data() + at, &v, 4); }

constexpr size_t kHead = 4 + 12 * 3;  // three layers

TEST_F(ContainmentTable, PairsFollowTheStrictBoxesAndThePolygons) {
  Load();
  EXPECT_EQ(Pairs(), kExpected);
  // The member order: each member's containers by layer.
  ASSERT_EQ(doc->ContainmentByMember.size(), kExpected.size());
  for (size_t i = 1; i < doc->ContainmentByMember.size(); ++i)
    EXPECT_LE(doc->ContainmentByMember[i - 1].Member, doc->ContainmentByMember[i].Member);
}

TEST_F(ContainmentTable, LookupsAnswerFromBothOrders) {
  Load();
  // The first pair of the table is found by all three lookups.
  EXPECT_EQ(doc->FindPairByContainer(1), 0);
  EXPECT_EQ(doc->FindPairByMember(5), 0);
  EXPECT_TRUE(doc->IsContainedIn(5, 1));
  // Alternating lookups keep answering first indexes.
  const int byMember = doc->FindPairByMember(13);
  ASSERT_GE(byMember, 0);
  EXPECT_EQ(doc->PairsByMember()[byMember].Container, 1u);
  EXPECT_EQ(doc->PairsByMember()[byMember + 1].Container, 6u);
  EXPECT_EQ(doc->FindPairByContainer(1), 0);
  EXPECT_EQ(doc->FindPairByContainer(6), 6);

  struct Case {
    uint32_t unit;
    int byContainer;
    bool inC1;
    uint32_t alignmentUnit;
  };
  const Case cases[] = {
      {1, 0, false, 1},    // an alignment-layer unit answers itself
      {4, -1, false, 4},   // C4 overlaps C1 but lies in its own layer
      {5, -1, true, 5},    // the marker is on the alignment layer itself
      {9, -1, true, 1},    // T1 lies in C1 and C4: the first county wins
      {10, -1, false, 0},  // T2 on the box edge of C1 and C2
      {11, -1, false, 0},  // T3 outside everything
      {7, -1, false, 0},   // Z2 in C3's box but in its notch
      {12, -1, false, 2},
      {13, -1, true, 1},
      {0, -1, false, 0},
      {500001, -1, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unit);
    EXPECT_EQ(doc->FindPairByContainer(c.unit), c.byContainer);
    EXPECT_EQ(doc->IsContainedIn(c.unit, 1), c.inC1);
    EXPECT_EQ(doc->FindContainingAlignmentUnit(c.unit), c.alignmentUnit);
  }
  EXPECT_EQ(doc->FindPairByMember(10), -1);
}

TEST_F(ContainmentTable, RememberedAnswerIsCheckedAgainstTheAlignmentLayer) {
  Load();
  EXPECT_EQ(doc->FindContainingAlignmentUnit(13), 1u);
  // Zips become the alignment layer: C1 is no answer for T5 any more.
  view->AlignmentLayer = 2;
  EXPECT_EQ(doc->FindContainingAlignmentUnit(13), 6u);
  EXPECT_EQ(doc->FindContainingAlignmentUnit(9), 0u);
}

TEST_F(ContainmentTable, CacheIsWrittenWithCodesAndCountsAndReused) {
  Load();
  std::vector<uint8_t> bytes = CacheBytes();
  ASSERT_EQ(bytes.size(), kHead + 8 * kExpected.size());
  EXPECT_EQ(Word(bytes, 0), 3u);
  EXPECT_EQ(Word(bytes, 4), 1001u);
  EXPECT_EQ(std::memcmp(bytes.data() + 8, "CNTY", 4), 0);
  EXPECT_EQ(Word(bytes, 12), 5u);  // units of the layer
  EXPECT_EQ(Word(bytes, 16), 1002u);
  EXPECT_EQ(Word(bytes, 24), 3u);
  EXPECT_EQ(Word(bytes, 36), 5u);
  // In the order found: by member.
  EXPECT_EQ(Word(bytes, kHead), 1u);
  EXPECT_EQ(Word(bytes, kHead + 4), 5u);

  // A sound cache that lacks a pair is taken as it is: proof that it is read.
  bytes.resize(bytes.size() - 8);
  WriteCache(bytes);
  Load();
  std::vector<Pair> fewer = kExpected;
  fewer.pop_back();  // (6, 13) was the last pair found
  EXPECT_EQ(Pairs(), fewer);
  EXPECT_EQ(CacheBytes(), bytes);
}

TEST_F(ContainmentTable, DamagedOrStaleCacheIsRebuilt) {
  Load();
  const std::vector<uint8_t> good = CacheBytes();
  ASSERT_FALSE(good.empty());
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
  };
  const Case cases[] = {
      {"empty file", [](auto& b) { b.clear(); }},
      {"cut inside the layer entries", [](auto& b) { b.resize(10); }},
      {"cut inside a pair", [](auto& b) { b.resize(b.size() - 3); }},
      {"fewer layers", [](auto& b) { SetWord(b, 0, 2); }},
      {"more layers", [](auto& b) { SetWord(b, 0, 50); }},
      {"other layer code", [](auto& b) { SetWord(b, 16, 999); }},
      {"other code characters", [](auto& b) { b[8] = 'X'; }},
      {"other unit count", [](auto& b) { SetWord(b, 36, 6); }},
      {"container beyond the units", [](auto& b) { SetWord(b, kHead, 14); }},
      {"member zero", [](auto& b) { SetWord(b, kHead + 4, 0); }},
      {"huge member", [](auto& b) { SetWord(b, kHead + 4, 0xFFFFFFF0u); }},
      {"container on a layer without the candidate flag", [](auto& b) { SetWord(b, kHead, 9); }},
      {"container without parts", [](auto& b) { SetWord(b, kHead + 8, 5); }},
      {"polygon contained in its own layer", [](auto& b) { SetWord(b, kHead + 4, 4); }},
      {"pairs out of member order",
       [](auto& b) {
         std::vector<uint8_t> first(b.begin() + kHead, b.begin() + kHead + 8);
         std::copy(b.end() - 8, b.end(), b.begin() + kHead);
         std::copy(first.begin(), first.end(), b.end() - 8);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bytes = good;
    c.damage(bytes);
    WriteCache(bytes);
    Load();
    EXPECT_EQ(Pairs(), kExpected);
    EXPECT_EQ(CacheBytes(), good);
  }
}

TEST_F(ContainmentTable, LayerAddedOrUnitCountChangedMakesTheCacheStale) {
  Load();
  // Keep the cache but take a pair out, so a reuse would show.
  std::vector<uint8_t> bytes = CacheBytes();
  bytes.resize(bytes.size() - 8);

  std::vector<FixtureLayer> more = Fixture();
  FixtureLayer extra = MakeFixtureLayer(1004, "Extra", SHAPE_POINT, 0);
  extra.units.push_back(Point("E1", 100, 100));
  more.push_back(extra);
  WriteCache(bytes);
  Load(more);
  EXPECT_EQ(Pairs(), kExpected);
  EXPECT_EQ(Word(CacheBytes(), 0), 4u);

  std::vector<FixtureLayer> grown = Fixture();
  grown[2].units.push_back(Point("T6", 16, 6));
  Load();
  WriteCache(bytes);
  Load(grown);
  std::vector<Pair> withT6 = kExpected;
  withT6.insert(withT6.begin() + 5, Pair{2, 14});
  EXPECT_EQ(Pairs(), withT6);
}

TEST_F(ContainmentTable, UnwritableUserFolderKeepsTheTableInMemory) {
  Load();
  ASSERT_TRUE(zw::File::Remove(CachePath()));
  // A folder below a plain file can never be created.
  {
    zw::File blocker;
    ASSERT_TRUE(blocker.Open(UserDir() + "blocker", zw::File::kWrite | zw::File::kCreate));
  }
  zw::SetUserFolder(UserDir() + "blocker/sub/");
  doc->LoadContainmentTable();
  EXPECT_EQ(Pairs(), kExpected);
  EXPECT_FALSE(zw::File::Exists(UserDir() + "blocker/sub/cartxref.tbl"));
  zw::SetUserFolder(UserDir());
}

TEST_F(ContainmentTable, WithoutContainmentLayersTheTableIsEmptyButTheFileListsTheLayers) {
  std::vector<FixtureLayer> plain = Fixture();
  for (FixtureLayer& layer : plain) layer.header.Flags &= ~LAYER_CONTAINMENT;
  Load(plain);
  EXPECT_EQ(doc->ContainmentCount, 0);
  EXPECT_EQ(doc->FindPairByContainer(1), -1);
  EXPECT_EQ(doc->FindPairByMember(9), -1);
  EXPECT_FALSE(doc->IsContainedIn(9, 1));
  EXPECT_EQ(doc->FindContainingAlignmentUnit(9), 0u);
  const std::vector<uint8_t> bytes = CacheBytes();
  ASSERT_EQ(bytes.size(), kHead);
  EXPECT_EQ(Word(bytes, 0), 3u);
  EXPECT_EQ(Word(bytes, 28), 1003u);
}

TEST(PointInPolygon, HalfOpenRangesAndDegenerateRings) {
  const MapPointF square[] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}};
  struct Case {
    float x, y;
    bool inside;
  };
  const Case cases[] = {
      {2, 2, true},   {2, 0, false},  // on the lowest edge: outside
      {2, 4, true},                  // on the highest edge: inside
      {-1, 2, false}, {5, 2, false}, {2, 5, false}, {2, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(zw::containment::PointInPolygon(c.x, c.y, square, 5), c.inside);
  }
  EXPECT_FALSE(zw::containment::PointInPolygon(0, 0, square, 1));
  EXPECT_FALSE(zw::containment::PointInPolygon(2, 2, square, 0));
}

TEST(RecordContainsPoint, DamagedRecordsAnswerFalse) {
  // A square record whose later part count claims more than the file holds.
  std::vector<uint8_t> bytes = zw::test::RawUnitBlock("X", 5, 0, {});
  const MapPointF ring[] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}};
  const auto* p = reinterpret_cast<const uint8_t*>(ring);
  bytes.insert(bytes.end(), p, p + sizeof ring);
  const size_t whole = bytes.size();
  const int32_t tail[] = {7000, 0};
  bytes.insert(bytes.end(), reinterpret_cast<const uint8_t*>(tail), reinterpret_cast<const uint8_t*>(tail) + 8);
  EXPECT_TRUE(zw::containment::RecordContainsPoint(bytes.data(), bytes.size(), 0, 2, 2));
  EXPECT_FALSE(zw::containment::RecordContainsPoint(bytes.data(), bytes.size(), 0, 9, 9));
  EXPECT_FALSE(zw::containment::RecordContainsPoint(bytes.data(), whole - 4, 0, 2, 2));
  EXPECT_FALSE(zw::containment::RecordContainsPoint(bytes.data(), bytes.size(), bytes.size() - 2, 2, 2));
  EXPECT_FALSE(zw::containment::RecordContainsPoint(nullptr, 0, 0, 2, 2));
}

}  // namespace
