// Hit tests against a small map: box edges, rings with holes, points and line
// vertices within their tolerance, polygons without points, ties between
// overlapping units, damaged layer data, and the spatial index answering
// exactly what a plain walk over every unit answers.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "document/Cartography.h"
#include "document/ZonewrightDoc.h"
#include "mapview/ZonewrightView.h"
#include "tests/support/CartographyFixture.h"
#include "tests/support/JournalMapFixture.h"

namespace {

using zw::test::FixtureLayer;
using zw::test::MakeFixtureLayer;

TEST(ViewPointInPolygon, EdgesAndVerticesFollowTheHalfOpenRule) {
  const MapPointF square[5] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}};
  const MapPointF open[4] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};  // not closed: the left edge is missing
  struct Case {
    float x, y;
    bool inside;
  } cases[] = {
      {2, 2, true},    {2, 0, false},  // lowest horizontal edge: outside
      {2, 4, true},                    // highest horizontal edge: inside
      {0, 2, false},                   // on the left edge both vertical edges count: outside
      {4, 2, true},                    // on the right edge only that one counts: inside    {4.01f, 2, false}, {-0.01f, 2, false}, {2, 4.01f, false}, {2, -0.01f, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CZonewrightView::PointInPolygon(c.x, c.y, square, 5), c.inside) << c.x << "," << c.y;
  }
  // Not closed: only the right edge is crossed, so points left of the ring count as inside.
  EXPECT_TRUE(CZonewrightView::PointInPolygon(-1, 2, open, 4));
  EXPECT_FALSE(CZonewrightView::PointInPolygon(-1, 2, square, 5));
  EXPECT_FALSE(CZonewrightView::PointInPolygon(2, 2, square, 1));
  EXPECT_FALSE(CZonewrightView::PointInPolygon(2, 2, square, 0));
}

zw::cart::UnitSpec Square(const std::string& code, float x0, float y0, float x1, float y1, uint32_t recordFlags = 0) {
  zw::cart::UnitSpec u = zw::test::PolygonUnit(code, {{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}}});
  u.recordFlags = recordFlags;
  return u;
}

// Layer 1 "Polys" (1001): 1 A (0,0)-(1,1), 2 B (1,0)-(2,1), 3 H the ring
// (3,0)-(7,4) with the hole (4,1)-(6,3) joined to it and the island (8,0)-(9,1), 4 E a polygon
// without points labelled at (10,10), 5 O1 (0,5)-(4,9), 6 O2 (1,6)-(3,8)
// single-part, 7 O3 (1.5,6.5)-(2.5,7.5).
// Layer 2 "Towns" (1002): 8 T1 a point at (0.5, 0.5).
// Layer 3 "Roads" (1003): 9 L1 the line (0,-2)-(5,-2).
class HitTestTest : public zw::test::JournalMapTest {
 protected:
  void SetUp() override {
    JournalMapTest::SetUp();
    FixtureLayer polys = MakeFixtureLayer(1001, "Polys", SHAPE_POLYGON, LAYER_ALIGNMENT_CANDIDATE);
    polys.units.push_back(Square("A", 0, 0, 1, 1));
    polys.units.push_back(Square("B", 1, 0, 2, 1));
    // The hole is joined to the ring through its first point (one part);
    // the island is a part of its own.
    zw::cart::UnitSpec holed = zw::test::PolygonUnit(
        "H", {{{3, 0}, {7, 0}, {7, 4}, {3, 4}, {3, 0}, {4, 1}, {6, 1}, {6, 3}, {4, 3}, {4, 1}, {3, 0}},
              {{8, 0}, {9, 0}, {9, 1}, {8, 1}, {8, 0}}});
    holed.recordFlags = RECORD_JOINED_RINGS;
    polys.units.push_back(holed);
    zw::cart::UnitSpec empty = zw::test::PolygonUnit("E", {});
    empty.fillBounds = false;
    empty.geometry.ShapeType = SHAPE_POLYGON;
    empty.geometry.LabelX = empty.geometry.LabelY = 10;
    empty.geometry.MinX = empty.geometry.MinY = 9;
    empty.geometry.MaxX = empty.geometry.MaxY = 11;
    polys.units.push_back(empty);
    polys.units.push_back(Square("O1", 0, 5, 4, 9));
    polys.units.push_back(Square("O2", 1, 6, 3, 8, RECORD_SINGLE_PART));
    polys.units.push_back(Square("O3", 1.5f, 6.5f, 2.5f, 7.5f));
    FixtureLayer towns = MakeFixtureLayer(1002, "Towns", SHAPE_POINT, LAYER_ALIGNMENT_CANDIDATE);
    towns.units.push_back(zw::test::PointUnit("T1", "Town", 0.5f, 0.5f));
    FixtureLayer roads = MakeFixtureLayer(1003, "Roads", SHAPE_LINE, LAYER_ALIGNMENT_CANDIDATE);
    zw::cart::UnitSpec line = zw::test::PolygonUnit("L1", {{{0, -2}, {5, -2}}}, SHAPE_LINE);
    roads.units.push_back(line);
    ASSERT_TRUE(zw::test::WriteCartography(ProgramDir(), {polys, towns, roads}));
    ResetMapUnitCount();
    ASSERT_TRUE(Load());
    ASSERT_EQ(doc->UnitCount, 9);
    view->AlignmentLayer = 1;
    view->DetachedClientSize = wxSize(400, 400);
    const float extent[4] = {0, 12, -3, 12};
    std::memcpy(view->Extent, extent, sizeof extent);
    view->Zoom = 1.0f;
    view->CenterX = 6;
    view->CenterY = 4.5f;
    view->PrepareMapDC(nullptr);
  }

  int32_t HitOn(int layer, float x, float y, bool allHits = false) {
    view->HitTestAllLayers(x, y, false, allHits);
    return view->HitUnit[layer];
  }
};

TEST_F(HitTestTest, PolygonsEdgesAndHoles) {
  struct Case {
    float x, y;
    int32_t unit;
  } cases[] = {
      {0.5f, 0.5f, 1}, {1.5f, 0.5f, 2},
      {1.0f, 0.5f, 0},   // on the shared box edge: inside neither box
      {0.5f, 1.0f, 0},   // on the top edge of the box
      {3.5f, 2.0f, 3},   // in the ring
      {5.0f, 2.0f, 0},   // in the hole
      {4.5f, 1.0f, 3},   // on the hole's lowest edge: outside the hole, inside the ring
      {4.5f, 3.0f, 0},   // on the hole's highest edge: inside the hole
      {8.5f, 0.5f, 3},   // in the island, the second part
      {7.5f, 0.5f, 0},   // between ring and island, inside the box
      {8.0f, 2.0f, 0},   // above the island, inside the box
  };
  for (const Case& c : cases) EXPECT_EQ(HitOn(1, c.x, c.y), c.unit) << c.x << "," << c.y;
  view->HitTestAllLayers(20, 20, false, true);
  for (int32_t h : view->HitUnit) EXPECT_EQ(h, 0);
}

TEST_F(HitTestTest, OverlapsTakeTheFirstHitUnlessASinglePartUnitFollows) {
  const int o1 = Unit("O1"), o2 = Unit("O2");
  ASSERT_TRUE(doc->Units[o2].Flags & UNIT_SINGLE_PART);
  EXPECT_EQ(HitOn(1, 2, 7, false), o1);   // stops at the first hit
  EXPECT_EQ(HitOn(1, 2, 7, true), o2);    // O2 replaces O1, O3 (no flag) does not replace O2
  EXPECT_EQ(HitOn(1, 0.5f, 8.5f, true), o1);
}

TEST_F(HitTestTest, DrawnOnlySkipsUndrawnAndHiddenUnits) {
  const int a = Unit("A");
  view->HitTestAllLayers(0.5f, 0.5f, true, false);
  EXPECT_EQ(view->HitUnit[1], a);
  doc->Units[a].Flags &= ~UNIT_DRAWN;
  view->HitTestAllLayers(0.5f, 0.5f, true, false);
  EXPECT_EQ(view->HitUnit[1], 0);
  view->HitTestAllLayers(0.5f, 0.5f, false, false);
  EXPECT_EQ(view->HitUnit[1], a);
}

TEST_F(HitTestTest, PointsAndLineVerticesWithin250LogicalUnitsAtAnyZoom) {
  const int town = Unit("T1", 1002), road = Unit("L1", 1003);
  for (float zoom : {1.0f, 8.0f}) {
    view->Zoom = zoom;
    view->PrepareMapDC(nullptr);
    const float near = 240.0f / view->Scale, far = 260.0f / view->Scale;
    EXPECT_TRUE(view->HitTestUnit(town, 0.5f + near, 0.5f - near)) << zoom;
    EXPECT_FALSE(view->HitTestUnit(town, 0.5f + far, 0.5f)) << zoom;
    EXPECT_TRUE(view->HitTestUnit(road, 5 - near, -2 + near)) << zoom;
    EXPECT_FALSE(view->HitTestUnit(road, 2.5f, -2)) << zoom;  // between the vertices
    EXPECT_FALSE(view->HitTestUnit(road, 0, -2 + far)) << zoom;
  }
}

TEST_F(HitTestTest, PolygonWithoutPointsIsHitInsideADiamondThatGrowsWithTheZoom) {
  const int e = Unit("E");
  view->Scale = 100;  // logical units per map unit
  struct Case {
    float halfWidth;
    float offset;  // from the label point, map units along x
    bool hit;
  } cases[] = {
      {5, 0.45f, true}, {5, 0.55f, false},    // 50 logical units
      {1, 0.95f, true}, {1, 1.05f, false},    // 100
      {0.3f, 2.4f, true},                     // 250
      {20, 0.01f, false},                     // no tolerance: never hit
  };
  for (const Case& c : cases) {
    view->HalfWidth = c.halfWidth;
    EXPECT_EQ(view->HitTestUnit(e, 10 + c.offset, 10), c.hit) << c.halfWidth << " " << c.offset;
  }
  view->HalfWidth = 5;
  EXPECT_FALSE(view->HitTestUnit(e, 10.3f, 10.3f));  // outside the diamond, inside its box
}

TEST_F(HitTestTest, DamagedRecordsEndTheUnitWithoutAHit) {
  const int h = Unit("H");
  const uint64_t size = view->LayerFiles[1]->map.Size();
  const uint32_t good = doc->Units[h].FileOffset;
  ASSERT_TRUE(view->HitTestUnit(h, 3.5f, 2));
  // Offsets that leave the record or its parts cut off by the end of the
  // file, or make point data read as a record with an absurd part count.
  const uint64_t offsets[] = {size - 1, size - 68, size - 72, size + 100, good + 76, good + 80};
  for (uint64_t at : offsets) {
    doc->Units[h].FileOffset = static_cast<uint32_t>(at);
    EXPECT_FALSE(view->HitTestUnit(h, 3.5f, 2)) << at;
  }
  doc->Units[h].FileOffset = good;
  EXPECT_TRUE(view->HitTestUnit(h, 3.5f, 2));
}

TEST_F(HitTestTest, EqualAreaTakesThePointsSpaceAsGiven) {
  view->Flags |= VF_EQUAL_AREA;
  view->ReprojectDocument();
  ASSERT_TRUE(view->GeometryProjected);
  const int b = Unit("B");
  float px = 1.5f, py = 0.5f;
  view->ProjectPoint(&px, &py);
  view->HitTestAllLayers(px, py, false, false, true);
  EXPECT_EQ(view->HitUnit[1], b);
  view->HitTestAllLayers(1.5f, 0.5f, false, false, false);
  EXPECT_EQ(view->HitUnit[1], b);
  // A projected point east of -60 is not taken for a geographic one.
  view->HitTestAllLayers(px, py, false, false);
  EXPECT_EQ(view->HitUnit[1], b);
}

// Many overlapping squares and triangles, some single-part: the indexed
// search must give what the walk over every unit gives.
class HitGridTest : public zw::test::JournalMapTest {
 protected:
  void SetUp() override {
    JournalMapTest::SetUp();
    FixtureLayer polys = MakeFixtureLayer(1001, "Polys", SHAPE_POLYGON, LAYER_ALIGNMENT_CANDIDATE);
    std::mt19937 rng(12345);
    std::uniform_real_distribution<float> pos(0, 100), size(0.5f, 12);
    for (int i = 0; i < 400; ++i) {
      const float x = pos(rng), y = pos(rng), w = i % 37 == 0 ? 80 : size(rng), h = size(rng);
      const uint32_t flags = i % 5 == 0 ? uint32_t{RECORD_SINGLE_PART} : 0u;
      if (i % 3 == 0) {
        zw::cart::UnitSpec t = zw::test::PolygonUnit("P" + std::to_string(i), {{{x, y}, {x + w, y}, {x, y + h}, {x, y}}});
        t.recordFlags = flags;
        polys.units.push_back(t);
      } else {
        polys.units.push_back(Square("P" + std::to_string(i), x, y, x + w, y + h, flags));
      }
    }
    ASSERT_TRUE(zw::test::WriteCartography(ProgramDir(), {polys}));
    ResetMapUnitCount();
    ASSERT_TRUE(Load());
    view->AlignmentLayer = 1;
    view->DetachedClientSize = wxSize(400, 400);
    const float extent[4] = {0, 180, 0, 120};
    std::memcpy(view->Extent, extent, sizeof extent);
    view->Zoom = 1;
    view->CenterX = 90;
    view->CenterY = 60;
    view->PrepareMapDC(nullptr);
  }

  // The walk over every unit of the layer, as written out plainly.
  int32_t Scan(float x, float y, bool allHits) {
    int32_t hit = 0;
    for (int u = view->FirstUnit[1]; u <= doc->UnitCount && doc->Units[u].Layer == 1; ++u) {
      const UnitGeometry& g = doc->Geometry[u];
      if (!(g.MinX < x && x < g.MaxX && g.MinY < y && y < g.MaxY)) continue;
      if (!view->HitTestUnit(u, x, y)) continue;
      if (hit == 0 || (doc->Units[u].Flags & UNIT_SINGLE_PART)) hit = u;
      if (!allHits) break;
    }
    return hit;
  }
};

TEST_F(HitGridTest, IndexedSearchEqualsTheFullWalk) {
  std::mt19937 rng(777);
  std::uniform_real_distribution<float> pos(-5, 185);
  int hits = 0;
  for (int i = 0; i < 3000; ++i) {
    // Some points exactly on box edges and corners, where ties are decided.
    float x = pos(rng), y = pos(rng);
    if (i % 10 == 0) {
      const UnitGeometry& g = doc->Geometry[1 + i % doc->UnitCount];
      x = g.MinX;
      y = i % 20 == 0 ? g.MaxY : (g.MinY + g.MaxY) * 0.5f;
    }
    for (bool all : {false, true}) {
      const int32_t expected = Scan(x, y, all);
      view->HitTestAllLayers(x, y, false, all);
      ASSERT_EQ(view->HitUnit[1], expected) << x << "," << y << " all=" << all;
      hits += expected != 0;
    }
  }
  EXPECT_GT(hits, 1000);  // the points do land on units
}

}  // namespace
