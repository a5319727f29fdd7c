// Auto Align: the search picks what a scan of every unit in unit order picks
// (a literal reference below), the run assigns it as one undo group, Esc
// changes nothing, and the region tool picks the units inside its polygon.
#include <gtest/gtest.h>
#include <wx/app.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "document/Cartography.h"
#include "document/ProgramContext.h"
#include "document/ZonewrightDoc.h"
#include "mapview/AutoAlignSearch.h"
#include "mapview/MouseInput.h"
#include "mapview/ZonewrightView.h"
#include "tests/support/CartographyFixture.h"
#include "tests/support/AutoAlignReference.h"
#include "tests/support/ChainChecks.h"
#include "tests/support/JournalMapFixture.h"

namespace {

using zw::autoalign::kModeAll;
using zw::autoalign::kModeRegion;
using zw::test::ReferenceSearch;

// A county (a small square round its label point) or a point polygon; the
// territory is 0 for unassigned, else 1.. of the fixture's territories.
struct Site {
  float x, y;
  int territory = 0;
  bool marker = false;
};

class AutoAlign : public zw::test::JournalMapTest {
 protected:
  // Point polygons of the alignment layer go by the search alone, not by
  // following a county assigned before the run.
  void SetUp() override {
    JournalMapTest::SetUp();
    Program().AutoPointGeoAlign = 0;
  }
  void TearDown() override {
    Program().AutoPointGeoAlign = 1;
    JournalMapTest::TearDown();
  }

  // Layer 1, the alignment layer: the sites in order (units 1..n); layer 2:
  // ZIP points. Territories "T1".."Tn" are made and the sites assigned.
  void LoadSites(const std::vector<Site>& sites, float half, int territories,
                 const std::vector<MapPointF>& zips = {}) {
    zw::test::FixtureLayer counties =
        zw::test::MakeFixtureLayer(1001, "Counties", SHAPE_POLYGON, LAYER_ALIGNMENT_CANDIDATE | LAYER_CONTAINMENT);
    int n = 0;
    for (const Site& s : sites) {
      const std::string code = "S" + std::to_string(++n);
      zw::cart::UnitSpec unit;
      if (s.marker) {
        unit.code = code;
        unit.geometry.ShapeType = SHAPE_POLYGON;
        unit.geometry.MinX = unit.geometry.MaxX = s.x;
        unit.geometry.MinY = unit.geometry.MaxY = s.y;
        unit.fillBounds = false;
      } else {
        unit = zw::test::SquareUnit(code, code, s.x - half, s.y - half, 2 * half);
        unit.recordFlags = RECORD_SINGLE_PART;  // as the cartography builder marks one-part counties
      }
      unit.geometry.LabelX = s.x;
      unit.geometry.LabelY = s.y;
      counties.units.push_back(unit);
    }
    zw::test::FixtureLayer points = zw::test::MakeFixtureLayer(1002, "Zips", SHAPE_POINT, LAYER_ALIGNMENT_CANDIDATE | LAYER_CONTAINMENT);
    for (size_t i = 0; i < zips.size(); ++i)
      points.units.push_back(zw::test::PointUnit("Z" + std::to_string(i + 1), "Z", zips[i].x, zips[i].y));
    ASSERT_TRUE(zw::test::WriteCartography(ProgramDir(), {counties, points}));
    ResetMapUnitCount();
    LoadFresh();
    view->AlignmentLayer = 1;
    view->CurrentLevel = LEVEL_TERRITORY;
    view->SetTool(TOOL_QUERY);
    territory.assign(1, 0);
    for (int t = 1; t <= territories; ++t) territory.push_back(AddItem(LEVEL_TERRITORY, "T" + std::to_string(t), 2));
    for (size_t i = 0; i < sites.size(); ++i)
      if (sites[i].territory) MoveUnit(static_cast<int>(i) + 1, territory[static_cast<size_t>(sites[i].territory)]);
  }

  std::vector<int> Items(int layer) const {
    std::vector<int> items;
    for (int u = 1; u <= doc->UnitCount; ++u)
      if (doc->Units[u].Layer == layer) items.push_back(doc->Units[u].Item);
    return items;
  }
  int SelectedUnits() const {
    int n = 0;
    for (int u = 1; u <= doc->UnitCount; ++u) n += (doc->Units[u].Flags & UNIT_SELECTED) != 0;
    return n;
  }
  zw::autoalign::SearchResult Search(int mode, double limit = DBL_MAX) {
    return zw::autoalign::FindNearestTerritories(*view, mode, limit, {});
  }

  std::vector<int> territory;  // by the sites' numbering
};

// --- against the reference ---------------------------------------------------------

struct RandomCase {
  const char* name;
  uint32_t seed;
  float spacing;      // of the lattice of label points
  double assigned;    // share of counties assigned
  bool equalArea;
  double limit;
  bool kilometres;
  int mode;
  bool hideOne;       // territory 1 hidden
  bool confine;       // the user may reach territories 1 and 2 only
};

void PrintTo(const RandomCase& c, std::ostream* os) { *os << c.name; }

class AutoAlignAgainstReference : public AutoAlign, public testing::WithParamInterface<RandomCase> {};

TEST_P(AutoAlignAgainstReference, FindsWhatTheScanInUnitOrderFindsAndAssignsIt) {
  const RandomCase& c = GetParam();
  std::mt19937 rng(c.seed);
  std::uniform_real_distribution<double> share(0, 1);
  std::uniform_int_distribution<int> pick(1, 4);
  std::vector<Site> sites;
  const int side = 14;
  for (int i = 0; i < side * side; ++i) {
    const float x = -100.0f + c.spacing * static_cast<float>(i % side);
    const float y = 30.0f + c.spacing * static_cast<float>(i / side);
    sites.push_back({x, y, share(rng) < c.assigned ? pick(rng) : 0});
  }
  // Point polygons inside some counties, assigned or not, and one in none.
  const size_t counties = sites.size();
  for (size_t i = 0; i < counties; i += 7) sites.push_back({sites[i].x + 0.1f * c.spacing, sites[i].y + 0.1f * c.spacing});
  sites.push_back({-100.0f + 0.55f * c.spacing, 30.0f + 0.5f * c.spacing});
  // Far beyond the grids: a pair that only finds each other.
  sites.push_back({20000.0f, 40.0f, 2});
  sites.push_back({20000.5f, 40.0f});
  sites.push_back({-30000.0f, 40.0f});
  LoadSites(sites, 0.4f * c.spacing, 4);

  // Non-finite label points, an assigned one and unassigned ones.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  doc->Geometry[3].LabelX = nan;
  doc->Geometry[5].LabelY = nan;
  doc->Geometry[8].LabelX = std::numeric_limits<float>::infinity();
  for (int u : {20, 21, 22}) MoveUnit(u, territory[1]);
  doc->Geometry[21].LabelY = nan;
  if (c.hideOne) doc->Items[territory[1]].Flags &= ~ITEM_DISPLAYED;
  if (c.confine) {
    doc->CurrentUser = 3;
    doc->Items[territory[1]].PasswordSlot = 3;
    doc->Items[territory[2]].PasswordSlot = 3;
  }
  if (c.kilometres) view->Flags |= VF_KILOMETERS;
  if (c.equalArea) {
    view->Flags |= VF_EQUAL_AREA;
    view->ReprojectDocument();
  }
  if (c.mode == kModeRegion)
    for (int u = 1; u <= doc->UnitCount; ++u)
      if (share(rng) < 0.5) doc->Units[u].Flags |= UNIT_SELECTED;

  const std::vector<uint32_t> expected = ReferenceSearch(*view, c.mode, c.limit);
  const zw::autoalign::SearchResult found = Search(c.mode, c.limit);
  ASSERT_FALSE(found.stopped);
  ASSERT_EQ(found.territory, expected);
  int entries = 0;
  for (uint32_t t : expected) entries += t != 0;
  EXPECT_GT(entries, 0) << "the case aligns something";
  EXPECT_EQ(found.found, entries);

  std::vector<int> after = Items(1);
  for (size_t i = 0; i < after.size(); ++i)
    if (expected[i + 1]) after[i] = static_cast<int>(expected[i + 1]);
  const int32_t undoPos = view->UndoPos;
  view->AutoAlignLimit = c.limit;
  view->AutoAlign(c.mode);
  EXPECT_EQ(Items(1), after);
  EXPECT_TRUE(zw::test::ChainsConsistent(*doc));
  EXPECT_EQ(SelectedUnits(), 0);
  EXPECT_EQ(view->UndoPos - undoPos, entries) << "one record per unit aligned";
  EXPECT_EQ(view->CurrentTool, static_cast<uint32_t>(TOOL_QUERY));
  EXPECT_EQ(view->AutoAligning, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Maps, AutoAlignAgainstReference,
    testing::Values(RandomCase{"lattice1", 1, 1.0f, 0.15, false, DBL_MAX, false, kModeAll, false, false},
                    RandomCase{"lattice_half", 2, 0.5f, 0.1, false, DBL_MAX, false, kModeAll, false, false},
                    RandomCase{"lattice7_sparse", 3, 7.0f, 0.03, false, DBL_MAX, false, kModeAll, false, false},
                    RandomCase{"lattice30_pass1000", 4, 30.0f, 0.02, false, DBL_MAX, false, kModeAll, false, false},
                    RandomCase{"equal_area", 5, 1.0f, 0.15, true, DBL_MAX, false, kModeAll, false, false},
                    RandomCase{"limit_miles", 6, 1.0f, 0.08, false, 90.0, false, kModeAll, false, false},
                    RandomCase{"limit_km", 7, 2.0f, 0.08, true, 200.0, true, kModeAll, false, false},
                    RandomCase{"region", 8, 1.0f, 0.15, false, DBL_MAX, false, kModeRegion, false, false},
                    RandomCase{"hidden_territory", 9, 1.0f, 0.15, false, DBL_MAX, false, kModeAll, true, false},
                    RandomCase{"confined_user", 10, 1.0f, 0.15, false, 150.0, false, kModeRegion, false, true}),
    [](const testing::TestParamInfo<RandomCase>& info) { return std::string(info.param.name); });

// --- the cases worth testing ---------------------------------------------------------

// Miles per degree of latitude as the distance measures them.
constexpr double kMilesPerDegree = 3963.0 * 0.01745329277777778;
float DegreesFor(double miles) { return static_cast<float>(miles / kMilesPerDegree); }

struct EdgeCase {
  const char* name;
  std::vector<Site> sites;
  std::vector<int> expected;  // each site's territory afterwards (0: unassigned)
  double limit = DBL_MAX;
  bool kilometres = false;
  bool hideThird = false;  // territory 3 hidden
};

void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.name; }

class AutoAlignEdges : public AutoAlign, public testing::WithParamInterface<EdgeCase> {};

TEST_P(AutoAlignEdges, AlignAsTheRulesSay) {
  const EdgeCase& c = GetParam();
  LoadSites(c.sites, 0.05f, 3);
  for (int u = 1; u <= doc->UnitCount; ++u)
    if (!c.sites[static_cast<size_t>(u - 1)].marker) {
      ASSERT_TRUE(doc->Units[u].Flags & UNIT_SINGLE_PART);
    }
  if (c.hideThird) doc->Items[territory[3]].Flags &= ~ITEM_DISPLAYED;
  if (c.kilometres) view->Flags |= VF_KILOMETERS;
  view->AutoAlignLimit = c.limit;
  view->AutoAlign(kModeAll);
  std::vector<int> got;
  for (int u = 1; u <= doc->UnitCount; ++u) {
    int t = 0;
    for (size_t k = 1; k < territory.size(); ++k)
      if (doc->Units[u].Item == territory[k]) t = static_cast<int>(k);
    got.push_back(t);
  }
  EXPECT_EQ(got, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, AutoAlignEdges,
    testing::Values(
        // 0.99 away by Manhattan counts in the first pass; 0.5 + 0.6 only in
        // the second, though nearer on the globe.
        EdgeCase{"first_radius_holding_any_decides", {{0, 40}, {0.99f, 40, 1}, {0.5f, 40.6f, 2}}, {1, 1, 2}},
        EdgeCase{"half_and_six_tenths_found_with_radius_ten", {{0, 40}, {0.5f, 40.6f, 2}}, {2, 2}},
        EdgeCase{"nothing_within_a_thousand_stays", {{0, 40}, {1200, 40, 1}}, {0, 1}},
        EdgeCase{"twelve_miles_beyond_a_ten_mile_limit", {{-100, 40}, {-100, 40 + DegreesFor(12), 1}}, {0, 1}, 10.0},
        EdgeCase{"twelve_miles_within_thirteen", {{-100, 40}, {-100, 40 + DegreesFor(12), 1}}, {1, 1}, 13.0},
        EdgeCase{"seven_miles_beyond_ten_km", {{-100, 40}, {-100, 40 + DegreesFor(7), 1}}, {0, 1}, 10.0, true},
        EdgeCase{"seven_miles_within_twelve_km", {{-100, 40}, {-100, 40 + DegreesFor(7), 1}}, {1, 1}, 12.0, true},
        EdgeCase{"hidden_territory_never_nearest", {{0, 40}, {0.1f, 40, 3}, {0.5f, 40, 1}}, {1, 3, 1}, DBL_MAX, false,
                 true},
        EdgeCase{"equal_distances_first_unit_wins", {{0, 40}, {0.5f, 40, 2}, {-0.5f, 40, 1}}, {2, 2, 1}},
        EdgeCase{"equal_distances_first_unit_wins_reversed", {{0, 40}, {-0.5f, 40, 1}, {0.5f, 40, 2}}, {1, 1, 2}},
        // A point polygon in a county that Auto Align assigns, one in an
        // assigned county, one in none: only the first two are aligned.
        EdgeCase{"point_polygons_follow_their_county",
                 {{0, 40}, {0.3f, 40, 1}, {5, 40, 2}, {0.01f, 40.01f, 0, true}, {5.01f, 40.01f, 0, true},
                  {0.2f, 40.2f, 0, true}},
                 {1, 1, 2, 1, 2, 0}}),
    [](const testing::TestParamInfo<EdgeCase>& info) { return std::string(info.param.name); });

TEST_F(AutoAlign, ZipPointsInsideFollowTheirCountyAndTheRunUndoesWhole) {
  LoadSites({{0, 40}, {0.3f, 40, 1}, {3, 40}, {9, 40, 2}}, 0.05f, 2, {{0.01f, 40.01f}, {3.01f, 39.99f}});
  const std::vector<int> before = Items(1), zipsBefore = Items(2);
  view->AutoAlignLimit = DBL_MAX;
  view->AutoAlign(kModeAll);
  EXPECT_EQ(Items(1), (std::vector<int>{territory[1], territory[1], territory[1], territory[2]}));
  EXPECT_EQ(Items(2), (std::vector<int>{territory[1], territory[1]}));
  EXPECT_EQ(view->UndoMenuText(false, nullptr), "Undo Auto Align\tCtrl+Z");

  view->OnEditUndo();
  EXPECT_EQ(Items(1), before);
  EXPECT_EQ(Items(2), zipsBefore);
  EXPECT_NE(view->UndoMenuText(false, nullptr), "Undo Auto Align\tCtrl+Z") << "one undo takes the whole run";
  EXPECT_EQ(view->UndoMenuText(true, nullptr), "Redo Auto Align\tCtrl+A");
  view->OnEditRedo();
  const std::vector<int> aligned = Items(1), zips = Items(2);
  EXPECT_EQ(aligned[2], territory[1]);
  EXPECT_TRUE(zw::test::ChainsConsistent(*doc));

  // The journal brings back the same alignment.
  StampJournalSaved();
  MakeDocument();
  ASSERT_TRUE(Load());
  view->AlignmentLayer = 1;
  doc->ReplayJournal();
  EXPECT_EQ(Items(1), aligned);
  EXPECT_EQ(Items(2), zips);
}

TEST_F(AutoAlign, EscDuringTheSearchChangesNothing) {
  LoadSites({{0, 40}, {0.3f, 40, 1}, {3, 40}, {9, 40, 2}}, 0.05f, 2);
  for (int mode : {kModeAll, kModeRegion}) {
    SCOPED_TRACE(mode);
    for (int u = 1; u <= doc->UnitCount; ++u) doc->Units[u].Flags |= UNIT_SELECTED;
    const std::vector<int> before = Items(1);
    const int32_t undoPos = view->UndoPos, group = view->UndoGroup;
    const uint64_t journal = doc->JournalLength();
    auto* esc = new wxKeyEvent(wxEVT_KEY_UP);
    esc->m_keyCode = WXK_ESCAPE;
    wxQueueEvent(view.get(), esc);
    view->LastPollMs = 0;
    view->AutoAlign(mode);
    EXPECT_EQ(Items(1), before);
    EXPECT_EQ(view->UndoPos, undoPos);
    EXPECT_EQ(view->UndoGroup, group);
    EXPECT_EQ(doc->JournalLength(), journal);
    EXPECT_EQ(SelectedUnits(), 0);
    EXPECT_FALSE(CurrentProgress().active);
    EXPECT_EQ(view->CurrentTool, static_cast<uint32_t>(TOOL_QUERY));
  }
  // Without Esc the same run aligns.
  view->LastPollMs = 0;
  view->AutoAlign(kModeAll);
  EXPECT_EQ(doc->Units[1].Item, territory[1]);
}

TEST_F(AutoAlign, HiddenUnassignedUnitsAlignNothingAndKeepNoSelection) {
  LoadSites({{0, 40}, {0.3f, 40, 1}}, 0.05f, 1);
  doc->Items[3].Flags &= ~ITEM_DISPLAYED;
  doc->Units[1].Flags |= UNIT_SELECTED;
  view->AutoAlign(kModeRegion);
  EXPECT_EQ(doc->Units[1].Item, 3);
  EXPECT_EQ(SelectedUnits(), 0);
}

// The member lookup answers an index into the pairs by member; the same
// index into the pairs by container names another unit's pair.
TEST_F(AutoAlign, PointPolygonsReadTheirOwnPairs) {
  // Counties 1..3, then point polygons 4 (in county 3) and 5 (in county 1);
  // ZIP points in county 1 push the pairs apart.
  LoadSites({{0, 40, 1}, {3, 40, 2}, {6, 40}, {6.01f, 40.01f, 0, true}, {0.01f, 39.99f, 0, true}, {7, 40, 2}},
            0.05f, 2, {{0.02f, 40.02f}, {-0.02f, 40.02f}, {0.02f, 39.98f}});
  const int index = doc->FindPairByMember(4);
  ASSERT_GE(index, 0);
  ASSERT_EQ(doc->PairsByMember()[index].Container, 3u);
  ASSERT_NE(doc->Containment[index].Member, 4u) << "the fixture must tell the orders apart";
  zw::autoalign::SearchResult found = Search(kModeAll);
  EXPECT_EQ(found.territory[3], static_cast<uint32_t>(territory[2])) << "county 3 is nearest county 6";
  EXPECT_EQ(found.territory[4], static_cast<uint32_t>(territory[2])) << "point polygon 4 follows county 3";
  EXPECT_EQ(found.territory[5], static_cast<uint32_t>(territory[1])) << "point polygon 5 takes county 1's";

  // A pair naming a unit past the unit count is skipped, not read.
  const int five = doc->FindPairByMember(5);
  ASSERT_GE(five, 0);
  doc->ContainmentByMember[static_cast<size_t>(five)].Container = static_cast<uint32_t>(doc->UnitCount + 40);
  found = Search(kModeAll);
  EXPECT_EQ(found.territory[5], 0u);
}

TEST_F(AutoAlign, TheCommandNeedsAReachableTerritoryWithMembersAndUnassignedOnes) {
  LoadSites({{0, 40}, {0.3f, 40}}, 0.05f, 2);
  EXPECT_FALSE(view->AutoAlignAllowed()) << "no territory has members";
  MoveUnit(2, territory[1]);
  EXPECT_TRUE(view->AutoAlignAllowed());
  doc->CurrentUser = 4;
  doc->Items[territory[2]].PasswordSlot = 4;
  EXPECT_FALSE(view->AutoAlignAllowed()) << "the user may not reach the territory with members";
  doc->CurrentUser = 0;
  MoveUnit(1, territory[1]);
  EXPECT_FALSE(view->AutoAlignAllowed()) << "nothing is unassigned";
}

// --- the region tool ---------------------------------------------------------------------

class AutoAlignRegion : public AutoAlign {
 protected:
  // Releases the region tool over a polygon given in map points.
  void Release(const std::vector<MapPointF>& polygon) {
    view->SetTool(TOOL_AUTO_ALIGN_REGION);
    view->LassoPoints = polygon;
    view->LassoPoints.resize(kMaxPolylineVertices + 1);
    view->PolyPoints.assign(kMaxPolylineVertices + 1, PointL{});
    view->PolyCount = static_cast<int32_t>(polygon.size());
    view->Flags |= VF_TRACKING_POLYLINE;
    view->DispatchTool(nullptr, 514);
  }
};

TEST_F(AutoAlignRegion, AlignsTheUnitsInsideByTheEvenOddRuleAndReturnsToQuery) {
  // A bow tie whose lobes hold units 1 and 2; unit 3 lies inside the box
  // but outside both lobes; unit 4 outside, and so is the point polygon 7
  // in the assigned county 6.
  LoadSites({{1, 39}, {3, 39}, {2, 38.2f}, {6, 39}, {2, 40, 1}, {8, 39, 1}, {8.01f, 39.01f, 0, true}}, 0.05f, 1);
  Release({{0, 38}, {4, 40}, {4, 38}, {0, 40}});
  EXPECT_EQ(Items(1), (std::vector<int>{territory[1], territory[1], 3, 3, territory[1], territory[1], 3}));
  EXPECT_EQ(view->CurrentTool, static_cast<uint32_t>(TOOL_QUERY));
  EXPECT_EQ(view->PolyCount, 0);
  EXPECT_FALSE(view->Flags & VF_TRACKING_POLYLINE);
  EXPECT_EQ(SelectedUnits(), 0);
  EXPECT_EQ(view->UndoMenuText(false, nullptr), "Undo Auto Align\tCtrl+Z");
}

TEST_F(AutoAlignRegion, AClickAlignsNothing) {
  LoadSites({{1, 39}, {2, 40, 1}}, 0.05f, 1);
  const int32_t undoPos = view->UndoPos;
  Release({{1, 39}});
  EXPECT_EQ(doc->Units[1].Item, 3);
  EXPECT_EQ(view->UndoPos, undoPos);
  EXPECT_EQ(view->CurrentTool, static_cast<uint32_t>(TOOL_QUERY));
}

TEST_F(AutoAlignRegion, APolygonOfFiveThousandVerticesWorks) {
  LoadSites({{0, 40}, {0.9f, 40}, {0.3f, 40, 1}}, 0.05f, 1);
  std::vector<MapPointF> circle;
  for (int k = 0; k < kMaxPolylineVertices - 1; ++k) {
    const double a = 2 * M_PI * k / (kMaxPolylineVertices - 1);
    circle.push_back({static_cast<float>(0.5 * std::cos(a)), static_cast<float>(40 + 0.5 * std::sin(a))});
  }
  Release(circle);
  EXPECT_EQ(Items(1), (std::vector<int>{territory[1], 3, territory[1]}));
}

}  // namespace
