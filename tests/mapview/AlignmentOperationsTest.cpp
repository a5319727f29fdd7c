// The alignment operations: assigning units, moving and deleting items and
// drops keep every chain consistent, let contained units follow and write
// the journal records their callers rely on.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "document/Cartography.h"
#include "document/Globals.h"
#include "document/ZonewrightDoc.h"
#include "mapview/ZonewrightView.h"
#include "resources/StringTable.h"
#include "shell/ZonewrightApp.h"
#include "tests/support/CartographyFixture.h"
#include "tests/support/ChainChecks.h"
#include "tests/support/JournalMapFixture.h"

namespace {

using zw::test::ChainsConsistent;
using zw::test::ChildItems;
using zw::test::FixtureLayer;
using zw::test::JournalEntry;
using zw::test::MakeFixtureLayer;
using zw::test::MemberUnits;

// Both flags are needed for a layer whose units follow the unit that contains them; Roads gets
// only the first, to show that its unit stays put.
constexpr uint32_t kBoth = LAYER_CONTAINMENT | LAYER_ALIGNMENT_CANDIDATE;

// Units in load order:
//  Counties (both flags, the alignment layer): 1..4 squares C1..C4 side by
//   side from x = 0, 5 M1 a marker without parts inside C1;
//  Towns (both flags): 6 T1 and 7 T2 inside C1, 8 T3 inside C2;
//  Roads (containment only, never aligned): 9 R1 inside C1.
class AlignmentOperations : public zw::test::JournalMapTest {
 protected:
  // Items 1, 2 and 3 exist from the start as the fixed region, district and territory, each the
  // parent of the next. Item 3 holds the units not assigned elsewhere, and R1 belongs to no item,
  // which reads as 0. The tests below use these numbers directly.
  void SetUp() override {
    JournalMapTest::SetUp();
    FixtureLayer counties = MakeFixtureLayer(1001, "Counties", SHAPE_POLYGON, kBoth);
    for (int i = 0; i < 4; ++i)
      counties.units.push_back(zw::test::SquareUnit("C" + std::to_string(i + 1), "County", static_cast<float>(i), 0));
    zw::cart::UnitSpec marker;
    marker.code = "M1";
    marker.geometry.ShapeType = SHAPE_POLYGON;
    marker.geometry.LabelX = marker.geometry.MinX = marker.geometry.MaxX = 0.5f;
    marker.geometry.LabelY = marker.geometry.MinY = marker.geometry.MaxY = 0.2f;
    // The marker has no outline to take bounds from, so its box was set by hand to the single
    // point (0.5, 0.2), which lies inside C1.
    marker.fillBounds = false;
    counties.units.push_back(marker);
    FixtureLayer towns = MakeFixtureLayer(1002, "Towns", SHAPE_POINT, kBoth);
    towns.units.push_back(zw::test::PointUnit("T1", "Town", 0.3f, 0.3f));
    towns.units.push_back(zw::test::PointUnit("T2", "Town", 0.6f, 0.6f));
    towns.units.push_back(zw::test::PointUnit("T3", "Town", 1.5f, 0.5f));
    FixtureLayer roads = MakeFixtureLayer(1003, "Roads", SHAPE_POINT, LAYER_CONTAINMENT);
    roads.units.push_back(zw::test::PointUnit("R1", "Road", 0.4f, 0.4f));
    ASSERT_TRUE(zw::test::WriteCartography(ProgramDir(), {counties, towns, roads}));
    ResetMapUnitCount();
    ASSERT_TRUE(Load());
    // The tests address units by number, so a change in the number or order of the units above
    // would make them check the wrong ones.
    ASSERT_EQ(doc->UnitCount, 9);
    // The marker tests rely on this: outside C1 it would stay behind for the wrong reason.
    ASSERT_TRUE(doc->IsContainedIn(5, 1));
    view->CurrentLevel = LEVEL_TERRITORY;
    view->SetTool(TOOL_ALIGNMENT);
  }

  // Reads the whole journal from disk on each call, so tests take its size before an action and
  // look only at what was added.
  std::vector<JournalEntry> Journal() const { return zw::test::ReadJournalEntries(doc->JournalFile->Path()); }

  // Journal records written since `from` entries.
  std::vector<JournalEntry> JournalSince(size_t from) const {
    // The start is limited to the number of entries, so a journal shorter than expected gives an
    // empty list and not an invalid range.
    std::vector<JournalEntry> all = Journal();
    return std::vector<JournalEntry>(all.begin() + static_cast<long>(std::min(from, all.size())), all.end());
  }

  // AssignUnit takes its target from CurrentItem at the current level, so the target has to be set
  // first. This helper fills in the territory only and expects CurrentLevel to be LEVEL_TERRITORY.
  void Assign(int unit, int territory) {
    doc->CurrentItem[LEVEL_TERRITORY] = territory;
    view->AssignUnit(unit, false);
  }

  int ItemOf(int unit) const { return doc->Units[unit].Item; }
};

TEST_F(AlignmentOperations, AssignMovesContainedUnitsUnderThePointRule) {
  // The order matters. The first round takes the marker along to Alpha; in the second the county
  // goes to Beta and the marker must stay in Alpha, which is why its item is noted before each
  // move.
  for (int points : {1, 0}) {
    SCOPED_TRACE(points);
    theApp.AutoPointGeoAlign = points;
    const int a = AddItem(LEVEL_TERRITORY, points ? "Alpha" : "Beta", 2);
    const size_t before = Journal().size();
    const int markerBefore = ItemOf(5);
    Assign(1, a);
    EXPECT_EQ(ItemOf(1), a);
    EXPECT_EQ(ItemOf(6), a);  // towns follow their county
    EXPECT_EQ(ItemOf(7), a);
    EXPECT_EQ(ItemOf(8), 3);  // T3 lies in C2
    EXPECT_EQ(ItemOf(5), points ? a : markerBefore);  // the marker only with the option
    EXPECT_EQ(ItemOf(9), 0);  // a layer without the candidate flag never moves
    EXPECT_TRUE(ChainsConsistent(*doc));
    // One record, for the unit itself; the linked moves write none.
    const std::vector<JournalEntry> written = JournalSince(before);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].record.Type, JOURNAL_MOVED);
    EXPECT_STREQ(written[0].record.Code, "C1");
    EXPECT_EQ(written[0].record.Parent, a);
    // Bit 0 records whether the point option was on and bit 1 is set for a move made directly,
    // giving 3 in the first round and 2 in the second.
    EXPECT_EQ(written[0].record.Flags, 2u | static_cast<uint32_t>(points));
  }
  // theApp is shared by all tests, so the option is put back to 1, the value the other tests
  // expect.
  theApp.AutoPointGeoAlign = 1;
}

TEST_F(AlignmentOperations, WithoutThePointOptionTheMarkerStays) {
  theApp.AutoPointGeoAlign = 0;
  const int a = AddItem(LEVEL_TERRITORY, "Alpha", 2);
  Assign(1, a);
  // Here the marker has never been moved, so it must still be in the fixed territory 3.
  EXPECT_EQ(ItemOf(5), 3);
  EXPECT_EQ(ItemOf(6), a);
  theApp.AutoPointGeoAlign = 1;
}

TEST_F(AlignmentOperations, AssignToOwnTerritoryWritesNothingButStillMovesContainedUnits) {
  const int a = AddItem(LEVEL_TERRITORY, "Alpha", 2);
  Assign(1, a);
  // Takes T1 alone out of Alpha while its county stays there. The second Assign then finds C1
  // already in place but must still bring T1 back.
  MoveUnit(6, 3);
  const size_t before = Journal().size();
  Assign(1, a);
  EXPECT_EQ(ItemOf(6), a);
  // The journal records moves of the assigned unit only. It did not move, and T1 came along as a
  // linked move, so nothing is written.
  EXPECT_TRUE(JournalSince(before).empty());
  EXPECT_TRUE(ChainsConsistent(*doc));
}

TEST_F(AlignmentOperations, HiddenUnitsChangeOnlyDuringReplaysAndAutoAlign) {
  struct Case {
    uint32_t tool;
    bool autoAligning;
    bool moved;
  };
  // Undo and redo reach hidden units without the AutoAligning flag; the auto-align case sets both
  // the tool and the flag.
  const Case cases[] = {
      {TOOL_ALIGNMENT, false, false},
      {TOOL_UNDO, false, true},
      {TOOL_REDO, false, true},
      {TOOL_AUTO_ALIGN_REGION, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool);
    const int t = AddItem(LEVEL_TERRITORY, "T" + std::to_string(c.tool), 2);
    // Puts C2 back into territory 3 before each case, since the case before may have moved it out.
    MoveUnit(2, 3);
    // The unit becomes hidden because the territory it leaves is no longer displayed; the target
    // stays visible. The flag is restored at the end of each case.
    doc->Items[3].Flags &= ~ITEM_DISPLAYED;
    view->SetTool(c.tool);
    view->AutoAligning = c.autoAligning;
    Assign(2, t);
    EXPECT_EQ(ItemOf(2) == t, c.moved);
    view->AutoAligning = 0;
    doc->Items[3].Flags |= ITEM_DISPLAYED;
  }
  EXPECT_TRUE(ChainsConsistent(*doc));
}

TEST_F(AlignmentOperations, AtDistrictLevelTheTerritoryMovesAndTheUnitStays) {
  const int d1 = AddItem(LEVEL_DISTRICT, "D1", 1);
  const int d2 = AddItem(LEVEL_DISTRICT, "D2", 1);
  const int a = AddItem(LEVEL_TERRITORY, "Alpha", d1);
  Assign(1, a);
  // The neighbours in the member chain are compared too, because a unit taken out and put back
  // into the same territory would keep its item but could change its place.
  const uint32_t prev = doc->Units[1].PrevMember, next = doc->Units[1].NextMember;
  const size_t before = Journal().size();
  view->CurrentLevel = LEVEL_DISTRICT;
  doc->CurrentItem[LEVEL_DISTRICT] = d2;
  // At district level the unit only points to its territory: Alpha moves from D1 to D2 and carries
  // its members along.
  view->AssignUnit(1, false);
  EXPECT_EQ(doc->Items[a].Parent, d2);
  EXPECT_EQ(ItemOf(1), a);
  EXPECT_EQ(doc->Units[1].PrevMember, prev);
  EXPECT_EQ(doc->Units[1].NextMember, next);
  const std::vector<JournalEntry> written = JournalSince(before);
  ASSERT_EQ(written.size(), 1u);
  // The one record describes the territory, not the unit that was clicked, so its level is
  // LEVEL_TERRITORY and its parent the new district.
  EXPECT_EQ(written[0].record.Level, LEVEL_TERRITORY);
  EXPECT_EQ(written[0].record.Parent, d2);
  EXPECT_TRUE(ChainsConsistent(*doc));
}

TEST_F(AlignmentOperations, ReservedItemStaysLastAndIsNeverMovedUnderUserItems) {
  const int b = AddItem(LEVEL_TERRITORY, "Bravo", 2);
  const int a = AddItem(LEVEL_TERRITORY, "Alpha", 2);
  // Bravo was added before Alpha, yet the chain runs Alpha, Bravo, 3: user items are ordered by
  // name and the fixed item comes last whatever its name.
  EXPECT_EQ(ChildItems(*doc, 2), (std::vector<int>{a, b, 3}));
  const int d = AddItem(LEVEL_DISTRICT, "D1", 1);
  const int r = AddItem(LEVEL_REGION, "R1", 0);
  for (int reserved : {1, 2, 3}) {
    SCOPED_TRACE(reserved);
    const int level = doc->Items[reserved].Level;
    // A parent lies one level above its child, so the target is set at level + 1: district D1 for
    // territory 3, region R1 for district 2 and the root for region 1.
    doc->CurrentItem[level + 1] = level == LEVEL_TERRITORY ? d : level == LEVEL_DISTRICT ? r : 0;
    const int parent = doc->Items[reserved].Parent;
    view->ReparentItem(reserved, false);
    EXPECT_EQ(doc->Items[reserved].Parent, parent);
  }
  EXPECT_TRUE(ChainsConsistent(*doc));
}

TEST_F(AlignmentOperations, ItemOutsideItsParentsChainLeavesThatChainAlone) {
  const int d1 = AddItem(LEVEL_DISTRICT, "D1", 1);
  const int d2 = AddItem(LEVEL_DISTRICT, "D2", 1);
  const int a = AddItem(LEVEL_TERRITORY, "Alpha", d1);
  // An item that names d1 as parent without being in its chain.
  const int n = doc->ItemCount + 1;
  // The arrays have to grow before ItemCount is raised and the new slot is filled, as Items[n]
  // does not exist until then.
  ASSERT_TRUE(doc->GrowItemArrays(n));
  doc->ItemCount = n;
  doc->Items[n] = zw::test::MakeItemImage(n, "Stray", LEVEL_TERRITORY);
  doc->Items[n].Parent = static_cast<int16_t>(d1);
  doc->CurrentItem[LEVEL_DISTRICT] = d2;
  view->ReparentItem(n, false);
  // Taking the stray item out of D1 blindly would damage a chain it was never linked into. Alpha
  // must remain the only child of D1, and the stray item must be linked properly under D2.
  EXPECT_EQ(ChildItems(*doc, d1), std::vector<int>{a});
  EXPECT_EQ(ChildItems(*doc, d2), std::vector<int>{n});
  EXPECT_TRUE(ChainsConsistent(*doc));
}

TEST_F(AlignmentOperations, ClearingTheAlignmentKeepsTheRootsChain) {
  const int a = AddItem(LEVEL_TERRITORY, "Alpha", 2);
  Assign(1, a);
  doc->ClearAlignment();
  EXPECT_EQ(ChildItems(*doc, 0), std::vector<int>{1});
  // All units of the two candidate layers return to territory 3, in order of their numbers. R1,
  // unit 9, is not among them because its layer never takes part.
  EXPECT_EQ(MemberUnits(*doc, 3), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_TRUE(ChainsConsistent(*doc));
}

TEST_F(AlignmentOperations, DeleteHandsMembersToUnassignedAsOneBlock) {
  const int a = AddItem(LEVEL_TERRITORY, "Alpha", 2);
  theApp.AutoPointGeoAlign = 0;
  for (int u : {2, 3, 4}) Assign(u, a);
  theApp.AutoPointGeoAlign = 1;
  const size_t before = Journal().size();
  EXPECT_TRUE(view->DeleteItem(a));
  // The deletion runs as a batch, which has to be closed again even though its steps were written
  // one by one.
  EXPECT_EQ(doc->InBatch, 0);
  // A deleted item keeps its slot and has its level negated, so the numbers of the other items
  // remain valid.
  EXPECT_EQ(doc->Items[a].Level, -LEVEL_TERRITORY);
  EXPECT_EQ(doc->Items[a].Flags & ITEM_DISPLAYED, 0u);
  EXPECT_EQ(ChildItems(*doc, 2), std::vector<int>{3});
  for (int u : {2, 3, 4, 8}) EXPECT_EQ(ItemOf(u), 3);
  const std::vector<JournalEntry> written = JournalSince(before);
  // C2's town T3 followed C2 into Alpha; it goes back as a member too.
  ASSERT_EQ(written.size(), 5u);
  // The bound leaves out the last record, which is the deletion and is checked after the loop.
  for (size_t i = 0; i + 1 < written.size(); ++i) {
    EXPECT_EQ(written[i].record.Type, JOURNAL_MOVED);
    EXPECT_EQ(written[i].record.Parent, 3);
    EXPECT_EQ(written[i].record.Flags & 2u, 0u);  // steps of a deletion
  }
  EXPECT_EQ(written.back().record.Type, JOURNAL_DELETED_ITEM);
  EXPECT_EQ(written.back().record.Flags & 2u, 0u);
  EXPECT_TRUE(ChainsConsistent(*doc));

  // Refused: the root, the fixed items, a deleted item, a district with children.
  const int d = AddItem(LEVEL_DISTRICT, "D1", 1);
  AddItem(LEVEL_TERRITORY, "Bravo", d);
  const size_t after = Journal().size();
  // D1 is refused because it still has Bravo as a child, while Alpha is refused because its level
  // is already negative.
  for (int refused : {0, 1, 2, 3, a, d}) {
    SCOPED_TRACE(refused);
    EXPECT_FALSE(view->DeleteItem(refused));
  }
  // A refusal must not leave a trace in the journal, otherwise a replay would meet a deletion that
  // never took place.
  EXPECT_EQ(Journal().size(), after);
  EXPECT_GT(doc->Items[d].Level, 0);
  EXPECT_TRUE(ChainsConsistent(*doc));
}

TEST_F(AlignmentOperations, DropsChooseTheNewOwnerFromTheLevels) {
  const int d1 = AddItem(LEVEL_DISTRICT, "D1", 1);
  const int d2 = AddItem(LEVEL_DISTRICT, "D2", 1);
  const int a = AddItem(LEVEL_TERRITORY, "Alpha", d1);
  const int b = AddItem(LEVEL_TERRITORY, "Bravo", d2);
  const int r = AddItem(LEVEL_REGION, "R1", 0);
  Assign(1, a);
  Assign(2, b);

  // A unit onto a unit: into that unit's territory.
  view->DragItem = 3, view->DragLevel = LEVEL_UNIT, view->DropItem = 2, view->DropLevel = LEVEL_UNIT;
  EXPECT_TRUE(view->DropDraggedItem());
  EXPECT_EQ(ItemOf(3), b);
  // The drag is over once it has been handled, whether it was carried out or refused, so DragItem
  // is 0 again in both cases.
  EXPECT_EQ(view->DragItem, 0);

  // A territory onto a district.
  view->DragItem = a, view->DragLevel = LEVEL_TERRITORY, view->DropItem = d2, view->DropLevel = LEVEL_DISTRICT;
  EXPECT_TRUE(view->DropDraggedItem());
  EXPECT_EQ(doc->Items[a].Parent, d2);

  // A territory onto a territory: under that one's parent.
  view->DragItem = a, view->DragLevel = LEVEL_TERRITORY, view->DropItem = 3, view->DropLevel = LEVEL_TERRITORY;
  EXPECT_TRUE(view->DropDraggedItem());
  EXPECT_EQ(doc->Items[a].Parent, 2);

  // A territory onto a region, two levels up: refused with the message.
  view->DragItem = b, view->DragLevel = LEVEL_TERRITORY, view->DropItem = r, view->DropLevel = LEVEL_REGION;
  EXPECT_FALSE(view->DropDraggedItem());
  EXPECT_EQ(doc->Items[b].Parent, d2);
  EXPECT_EQ(view->DragItem, 0);
  ASSERT_FALSE(ui.Messages().empty());
  EXPECT_EQ(ui.Messages().back().text, zw::LoadString(10006));

  // Nothing to drop.
  view->DragItem = 0, view->DropItem = b;
  EXPECT_FALSE(view->DropDraggedItem());
  EXPECT_TRUE(ChainsConsistent(*doc));
}

TEST_F(AlignmentOperations, UsersChangeOnlyWhatTheyMayAccess) {
  const int mine = AddItem(LEVEL_DISTRICT, "Mine", 1);
  const int other = AddItem(LEVEL_DISTRICT, "Other", 1);
  const int a = AddItem(LEVEL_TERRITORY, "Alpha", mine);
  const int b = AddItem(LEVEL_TERRITORY, "Bravo", other);
  const int a2 = AddItem(LEVEL_TERRITORY, "Alpha2", mine);
  Assign(1, a);
  Assign(2, b);
  // Ownership is set on the districts alone. The territories below carry no slot here, yet access
  // to them follows the district they belong to.
  doc->Items[mine].PasswordSlot = 1;
  doc->Items[other].PasswordSlot = 2;
  doc->CurrentUser = 1;
  const size_t before = Journal().size();

  Assign(1, b);  // into a territory of another user
  EXPECT_EQ(ItemOf(1), a);
  view->SetTool(TOOL_UNDO);  // not even while a replay shows hidden units
  Assign(2, a);
  EXPECT_EQ(ItemOf(2), b);
  view->SetTool(TOOL_ALIGNMENT);
  // Both directions are tried: giving his own territory to the district of another user, and
  // taking a territory from that district into his own.
  doc->CurrentItem[LEVEL_DISTRICT] = other;
  view->ReparentItem(a, false);
  EXPECT_EQ(doc->Items[a].Parent, mine);
  doc->CurrentItem[LEVEL_DISTRICT] = mine;
  view->ReparentItem(b, false);
  EXPECT_EQ(doc->Items[b].Parent, other);
  EXPECT_FALSE(view->DeleteItem(b));
  view->DragItem = a, view->DragLevel = LEVEL_TERRITORY, view->DropItem = other, view->DropLevel = LEVEL_DISTRICT;
  EXPECT_FALSE(view->DropDraggedItem());
  // None of the refused changes above may have written a record.
  EXPECT_EQ(Journal().size(), before);

  // Shows that the refusals come from ownership and not from a user being signed in at all.
  Assign(1, a2);  // within his own district
  EXPECT_EQ(ItemOf(1), a2);
  doc->CurrentUser = 0;
  EXPECT_TRUE(ChainsConsistent(*doc));
}

TEST_F(AlignmentOperations, RandomSequencesKeepEveryChainConsistent) {
  std::mt19937 rng(20260314);
  // Both ends are included, which the index ranges below take into account.
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  // Index 0 holds the fixed district, and territories likewise starts with the fixed territory 3.
  // Picks that add, move or delete start at index 1 and so spare them, while units may be assigned
  // to any entry, including 3.
  std::vector<int> districts = {2, AddItem(LEVEL_DISTRICT, "D1", 1), AddItem(LEVEL_DISTRICT, "D2", 1)};
  std::vector<int> territories = {3};
  for (int i = 0; i < 4; ++i)
    territories.push_back(AddItem(LEVEL_TERRITORY, "T" + std::to_string(i), districts[1 + i % 2]));
  for (int step = 0; step < 400; ++step) {
    SCOPED_TRACE(step);
    // 0 and 1 assign a unit, 2 moves the territory of a unit to another district, 3 deletes, 4
    // adds and 5 drops. When only two territories are left, 3 falls through to the drop, so one
    // user territory remains.
    const int op = pick(0, 5);
    view->CurrentLevel = LEVEL_TERRITORY;
    if (op <= 1) {
      Assign(pick(1, doc->UnitCount), territories[static_cast<size_t>(pick(0, static_cast<int>(territories.size()) - 1))]);
    } else if (op == 2) {
      view->CurrentLevel = LEVEL_DISTRICT;
      doc->CurrentItem[LEVEL_DISTRICT] = districts[static_cast<size_t>(pick(1, 2))];
      view->AssignUnit(pick(1, doc->UnitCount), false);
    } else if (op == 3 && territories.size() > 2) {
      const size_t i = static_cast<size_t>(pick(1, static_cast<int>(territories.size()) - 1));
      view->DeleteItem(territories[i]);
      // The number must leave the list with the item, or a later step would assign units to a
      // deleted territory.
      territories.erase(territories.begin() + static_cast<long>(i));
    } else if (op == 4) {
      territories.push_back(AddItem(LEVEL_TERRITORY, "N" + std::to_string(step), districts[static_cast<size_t>(pick(1, 2))]));
    } else {
      // The picks may name the same unit twice, or unit 9, which belongs to no territory. Such
      // drops must also leave the chains intact, whatever they return.
      view->DragItem = pick(1, doc->UnitCount), view->DragLevel = LEVEL_UNIT;
      view->DropItem = pick(1, doc->UnitCount), view->DropLevel = LEVEL_UNIT;
      view->DropDraggedItem();
    }
    // Checked after each step, so a broken chain is reported with the step that broke it and not
    // at the end of the sequence.
    ASSERT_TRUE(ChainsConsistent(*doc));
  }
}

}  // namespace
