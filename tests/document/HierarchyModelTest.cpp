/*
 * Tests the item hierarchy of a document: depth-first walks, user access, repair and sorting of
 * sibling chains, clearing the alignment and applying pending assignments. Items and units are
 * linked by array index, with 0 for no link, and the child links of a territory lead to units
 * instead of items. The fixture writes two small layers to disk, connects a document with a view
 * and links the units through that view. A test that needs more than the fixed items calls
 * BuildHierarchy first, then changes fields directly and calls the document. ChainsConsistent
 * judges the links that result.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "document/Globals.h"
#include "document/LayerFileWriter.h"
#include "document/VirtualArrays.h"
#include "document/ZonewrightDoc.h"
#include "document/ViewCore.h"
#include "resources/StatusTexts.h"
#include "tests/support/ChainChecks.h"
#include "tests/support/TestEnvironment.h"

namespace {

using zw::test::ChainsConsistent;
using zw::test::ChildItems;
using zw::test::MemberUnits;

// Item numbers of the fixture hierarchy:
//   root > North (region) > Alpha (district, slot 2) > Ta1, Ta2
//                         > Beta (district)          > Tb1, [Tdead: deleted]
//        > South (region, slot 3, hidden) > Gamma (district) > Tg1
//        > Unassigned > Unassigned > Unassigned
enum : int {
  // Starts at 4 because items 0 to 3 are the fixed ones, and runs up to kTg1 at 13. The order has
  // to match the order of the AddItem calls in BuildHierarchy, which checks each number.
  kNorth = 4, kAlpha, kBeta, kTa1, kTa2, kTb1, kTdead, kSouth, kGamma, kTg1,
};
// Used both as an item's PasswordSlot and as CurrentUser: a user is tied to the items that carry
// the same number.
constexpr int kAlphaUser = 2;
constexpr int kSouthUser = 3;

// Units 1..5 lie on the polygon layer that is aligned, 6 and 7 on a road
// layer that is not.
constexpr int kAlignedUnits = 5;
constexpr int kAllUnits = 7;

class HierarchyModel : public zw::test::ProgramTest {
 protected:
  // The view needs its document before AddUnits, which links the units through the view.
  void SetUp() override {
    ProgramTest::SetUp();
    WriteCartography();
    doc = std::make_unique<CZonewrightDoc>();
    view = std::make_unique<CViewCore>();
    view->SetDocument(doc.get());
    // Layer 1 holds units 1 to 5, so these are the units that belong in territories.
    view->AlignmentLayer = 1;
    g_pDoc = doc.get();
    AddUnits();
    // Forgets what the setup itself reported, so that a test can look at the first text and count
    // the windows of its own call.
    status.texts.clear();
    status.created = status.destroyed = 0;
  }
  // Takes down in reverse: the global pointer goes first so that it never names a destroyed
  // document, and the view goes before the document it points at.
  void TearDown() override {
    g_pDoc = nullptr;
    view.reset();
    doc.reset();
    ProgramTest::TearDown();
  }

  void WriteCartography() {
    using zw::cart::LayerFileWriter;
    using zw::cart::UnitSpec;
    ::mkdir((ProgramDir() + "Maps").c_str(), 0755);
    ASSERT_TRUE(zw::cart::WriteCartographyTable(ProgramDir() + "mapcart.tbl", {{10, "Zips"}, {20, "Roads"}}));
    auto write = [&](const std::string& name, int shape, int count) {
      LayerFileWriter w;
      ASSERT_TRUE(w.Open(ProgramDir() + "Maps/" + name + ".zwc", zw::cart::MakeLayerHeader(name, name, shape, 0)));
      for (int i = 0; i < count; ++i) {
        UnitSpec u;
        u.code = name.substr(0, 1) + std::to_string(i + 1);
        u.name = u.code;
        u.geometry.ShapeType = static_cast<int16_t>(shape);
        const float x = static_cast<float>(i);
        // Unit squares side by side: unit 0 spans x from 0 to 1, unit 1 from 1 to 2. The ring
        // repeats its first point to close. A line unit is one diagonal segment.
        if (shape == SHAPE_POLYGON) u.parts = {{{x, 0}, {x + 1, 0}, {x + 1, 1}, {x, 1}, {x, 0}}};
        else u.parts = {{{x, 0}, {x + 1, 1}}};
        ASSERT_TRUE(w.AddUnit(u));
      }
      ASSERT_TRUE(w.Close());
    };
    // The number of units in each file matches the split that AddUnits makes: five in Zips, two in
    // Roads.
    write("Zips", SHAPE_POLYGON, kAlignedUnits);
    write("Roads", SHAPE_LINE, kAllUnits - kAlignedUnits);
  }

  void AddUnits() {
    doc->LayerCount = 2;
    doc->Layers[1].Flags = uint32_t{SHAPE_POLYGON} | LAYER_ALIGNMENT_CANDIDATE;
    doc->Layers[2].Flags = SHAPE_LINE;
    for (int u = 1; u <= kAllUnits; ++u) {
      // The count goes up first, since CommitUnitSlot is given no index, and the slot has to be
      // committed before Units[u] is written.
      doc->UnitCount = u;
      ASSERT_TRUE(doc->CommitUnitSlot());
      MapUnit& unit = doc->Units[u];
      unit = MapUnit{};
      unit.Layer = u <= kAlignedUnits ? 1 : 2;
      unit.Level = LEVEL_UNIT;
      // A loaded unit of an aligned layer starts in the Unassigned territory.
      if (u <= kAlignedUnits) view->RelinkUnit(static_cast<uint32_t>(u), 3);
    }
  }

  // Appends a new item to its parent's chain, as the editing commands leave it.
  int AddItem(int level, int parent, const char* name, int slot = 0) {
    // The count is the highest index in use, so raising it gives the new item's number. The array
    // has to grow before that slot is touched.
    const int i = ++doc->ItemCount;
    EXPECT_TRUE(doc->GrowItemArrays(i));
    HierarchyItem& item = doc->Items[i];
    // Clears whatever the slot held before, so that links not set below are 0.
    item = HierarchyItem{};
    // The remainder keeps the number to five digits at most; item 4 becomes H0004.
    std::snprintf(item.Code, sizeof item.Code, "H%04d", i % 100000);
    std::snprintf(item.Name, sizeof item.Name, "%s", name);
    item.Level = static_cast<int16_t>(level);
    item.Parent = static_cast<int16_t>(parent);
    item.PasswordSlot = slot;
    item.Flags = ITEM_DISPLAYED;
    HierarchyItem& p = doc->Items[parent];
    // The old last child becomes the neighbour in front. Adding Beta (6) under North, whose last
    // child is Alpha (5), sets Beta's back link to 5, Alpha's next link to 6 and North's last
    // child to 6. Without a last child the item is the first one too.
    item.PrevSibling = p.LastChild;
    if (p.LastChild) doc->Items[p.LastChild].NextSibling = static_cast<uint32_t>(i);
    else p.FirstChild = static_cast<uint32_t>(i);
    p.LastChild = static_cast<uint32_t>(i);
    return i;
  }

  // Unlinks an item from its parent's chain, as a deletion does.
  void Unlink(int i) {
    HierarchyItem& item = doc->Items[i];
    HierarchyItem& p = doc->Items[item.Parent];
    // Where a neighbour is missing, the parent's end link takes the change instead. The item keeps
    // its own links and its parent, so a caller that puts it back has to set them again.
    if (item.PrevSibling) doc->Items[item.PrevSibling].NextSibling = item.NextSibling;
    else p.FirstChild = item.NextSibling;
    if (item.NextSibling) doc->Items[item.NextSibling].PrevSibling = item.PrevSibling;
    else p.LastChild = item.PrevSibling;
  }

  // The fixture hierarchy, its root chain in name order with the fixed
  // region last, and units 1..4 assigned.
  void BuildHierarchy() {
    // Taken out first so that North and South come ahead of it; otherwise the new regions would be
    // appended behind item 1.
    Unlink(1);
    EXPECT_EQ(AddItem(LEVEL_REGION, 0, "North"), kNorth);
    EXPECT_EQ(AddItem(LEVEL_DISTRICT, kNorth, "Alpha", kAlphaUser), kAlpha);
    EXPECT_EQ(AddItem(LEVEL_DISTRICT, kNorth, "Beta"), kBeta);
    EXPECT_EQ(AddItem(LEVEL_TERRITORY, kAlpha, "Ta1"), kTa1);
    EXPECT_EQ(AddItem(LEVEL_TERRITORY, kAlpha, "Ta2"), kTa2);
    EXPECT_EQ(AddItem(LEVEL_TERRITORY, kBeta, "Tb1"), kTb1);
    EXPECT_EQ(AddItem(LEVEL_TERRITORY, kBeta, "Tdead"), kTdead);
    EXPECT_EQ(AddItem(LEVEL_REGION, 0, "South", kSouthUser), kSouth);
    EXPECT_EQ(AddItem(LEVEL_DISTRICT, kSouth, "Gamma"), kGamma);
    EXPECT_EQ(AddItem(LEVEL_TERRITORY, kGamma, "Tg1"), kTg1);
    // Item 1 goes back to the end of the root's chain.
    HierarchyItem& root = doc->Items[0];
    doc->Items[1].PrevSibling = root.LastChild;
    doc->Items[1].NextSibling = 0;
    doc->Items[root.LastChild].NextSibling = 1;
    root.LastChild = 1;
    // Deleted items keep their slot, out of every chain.
    Unlink(kTdead);
    // A negative level marks a deleted item. It still counts in ItemCount, so the numbers of the
    // later items do not move.
    doc->Items[kTdead].Level = -LEVEL_TERRITORY;
    doc->Items[kSouth].Flags &= ~ITEM_DISPLAYED;

    // Moves these units out of item 3, where AddUnits put them. Unit 5 stays there, and units 6
    // and 7 belong to no item.
    view->RelinkUnit(1, kTa1);
    view->RelinkUnit(2, kTa1);
    view->RelinkUnit(3, kTb1);
    view->RelinkUnit(4, kTg1);
    // The damage tests mean something only if they start from sound chains.
    ASSERT_TRUE(ChainsConsistent(*doc));
  }

  // Feeds each result back into NextItem until it returns 0. The limit of 100 turns an endless
  // walk into a failed comparison instead of a hang.
  std::vector<int> WalkFrom(int start, int top = 0) {
    std::vector<int> out;
    for (int i = doc->NextItem(start, top); i != 0 && out.size() < 100; i = doc->NextItem(i, top)) out.push_back(i);
    return out;
  }

  std::unique_ptr<CZonewrightDoc> doc;
  std::unique_ptr<CViewCore> view;
};

// --- walks -------------------------------------------------------------------

TEST_F(HierarchyModel, FreshDocumentWalksTheFixedItemsOnly) {
  EXPECT_EQ(WalkFrom(0), (std::vector<int>{1, 2, 3}));
  // Item 3 holds the units, but the walk never enters a territory.
  ASSERT_FALSE(MemberUnits(*doc, 3).empty());
  // The child link of item 3 holds a unit number. A walk that followed it would take that number
  // for an item.
  EXPECT_EQ(doc->NextItem(3), 0);
}

TEST_F(HierarchyModel, NextItemWalksDepthFirst) {
  BuildHierarchy();
  // After Ta2, which has no next sibling, the walk climbs to Alpha and goes on to Beta. Tdead is
  // in no chain and does not appear, while South appears although it is hidden: the walk does not
  // go by ITEM_DISPLAYED.
  EXPECT_EQ(WalkFrom(0), (std::vector<int>{kNorth, kAlpha, kTa1, kTa2, kBeta, kTb1, kSouth, kGamma, kTg1, 1, 2, 3}));
}

TEST_F(HierarchyModel, NextItemWithTopStaysInsideTheSubtree) {
  BuildHierarchy();
  struct Case {
    int top;
    std::vector<int> walk;
  };
  const Case cases[] = {
      {kNorth, {kAlpha, kTa1, kTa2, kBeta, kTb1}},
      {kAlpha, {kTa1, kTa2}},
      {kBeta, {kTb1}},
      {kTb1, {}},
      {kSouth, {kGamma, kTg1}},
      {1, {2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.top);
    // The item is both start and limit. Without the limit a walk from Alpha would climb past it
    // and go on to Beta.
    EXPECT_EQ(WalkFrom(c.top, c.top), c.walk);
  }
}

TEST_F(HierarchyModel, NextItemEndsOnAParentCycle) {
  BuildHierarchy();
  // Gamma and Tg1 name each other as parent; neither has a next sibling.
  doc->Items[kGamma].Parent = kTg1;
  // Tg1 has no sibling, so the walk climbs to Gamma, then to Gamma's parent Tg1, and so on. It has
  // to give up and return 0.
  EXPECT_EQ(doc->NextItem(kTg1), 0);
}

TEST_F(HierarchyModel, IsDescendantFollowsParents) {
  BuildHierarchy();
  struct Case {
    int item, ancestor;
    bool expected;
  };
  // The relation is strict: North is not below itself. The root does not count as an ancestor
  // either, so Ta1 below 0 is false. Item 3 is below 1 by way of item 2.
  const Case cases[] = {
      {kTa1, kAlpha, true}, {kTa1, kNorth, true}, {kTa1, 0, false},    {kTa1, kBeta, false},
      {kAlpha, kTa1, false}, {kNorth, kNorth, false}, {3, 1, true},     {kTg1, kNorth, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.item << " below " << c.ancestor);
    EXPECT_EQ(doc->IsDescendant(c.item, c.ancestor), c.expected);
  }
}

TEST_F(HierarchyModel, IsDescendantEndsOnAParentCycle) {
  BuildHierarchy();
  doc->Items[kAlpha].Parent = kTa1;  // Alpha > Ta1 > Alpha > ...
  // The climb from Ta1 only meets Alpha and Ta1 again, so the answer has to come from a limit on
  // the steps.
  EXPECT_FALSE(doc->IsDescendant(kTa1, kSouth));
  // Ta2's parent is Alpha, whose parent is now Ta1, so the second step finds it despite the cycle.
  EXPECT_TRUE(doc->IsDescendant(kTa2, kTa1));
}

// --- access --------------------------------------------------------------------

TEST_F(HierarchyModel, AdministratorSeesEverything) {
  BuildHierarchy();
  doc->Locked = true;
  doc->CurrentUser = 0;
  // The loop takes in the deleted item Tdead as well, whose number lies inside the count.
  for (int i = 0; i <= doc->ItemCount; ++i) EXPECT_TRUE(doc->CanUserAccessItem(i)) << i;
  for (int u = 1; u <= kAllUnits; ++u) EXPECT_TRUE(doc->CanUserAccessUnit(u)) << u;
}

TEST_F(HierarchyModel, UserConfinedToADistrictSeesItsBranch) {
  BuildHierarchy();
  doc->Locked = true;
  // Matches Alpha's slot. An item is open to the user when it or an item above it carries that
  // slot, so Ta1 passes by way of Alpha while North, above Alpha, does not.
  doc->CurrentUser = kAlphaUser;
  struct Case {
    int item;
    bool expected;
  };
  const Case items[] = {
      {0, true},      {1, true},      {2, true},      {3, true},       // fixed items
      {kNorth, false},                                               // above
      {kAlpha, true}, {kTa1, true},   {kTa2, true},                  // its own and below
      {kBeta, false}, {kTb1, false},                                 // beside
      {kSouth, false}, {kGamma, false}, {kTg1, false},               // elsewhere
      {-1, false},    {doc->ItemCount + 1, false},                   // no item
  };
  for (const Case& c : items) EXPECT_EQ(doc->CanUserAccessItem(c.item), c.expected) << "item " << c.item;

  // Here the item field holds a unit number. A unit goes by the territory it is in: unit 1 passes
  // through Ta1, and unit 6, which is in none, is open.
  const Case units[] = {
      {1, true},   // in Ta1
      {3, false},  // in Tb1
      {4, false},  // in Tg1
      {5, true},   // unassigned
      {6, true},   // another layer
      {kAllUnits + 1, false},
      {kAccountBase + 1, false},  // no account exists
  };
  for (const Case& c : units) EXPECT_EQ(doc->CanUserAccessUnit(c.item), c.expected) << "unit " << c.item;
}

TEST_F(HierarchyModel, AccessEndsOnAParentCycle) {
  BuildHierarchy();
  doc->CurrentUser = kAlphaUser;
  doc->Items[kGamma].Parent = kTg1;
  // The climb goes round between Tg1 and Gamma without meeting the user's slot, so it has to end
  // with a refusal.
  EXPECT_FALSE(doc->CanUserAccessItem(kTg1));
}

TEST_F(HierarchyModel, HighestLevelOfTheUsersItems) {
  BuildHierarchy();
  doc->Items[kTb1].PasswordSlot = 4;
  // Tdead has a negative level, so owning it gives user 5 no level at all.
  doc->Items[kTdead].PasswordSlot = 5;
  struct Case {
    int user, level;
  };
  const Case cases[] = {
      {0, LEVEL_REGION},   {kAlphaUser, LEVEL_DISTRICT}, {kSouthUser, LEVEL_REGION},
      {4, LEVEL_TERRITORY}, {5, 0} /* only a deleted item */, {9, 0} /* nothing */,
  };
  for (const Case& c : cases) {
    doc->CurrentUser = c.user;
    EXPECT_EQ(doc->GetHighestLevel(), c.level) << "user " << c.user;
  }
}

// The fixed items have levels of their own, yet the result is 0, so they do not count towards it.
TEST_F(HierarchyModel, HighestLevelOfAFreshDocumentIsZero) { EXPECT_EQ(doc->GetHighestLevel(), 0); }

// --- repairing the chains ---------------------------------------------------------

TEST_F(HierarchyModel, RebuildLeavesSoundChainsAlone) {
  BuildHierarchy();
  // Takes the root and all items as raw bytes, so a repair that rewrites any field of a sound
  // hierarchy with another value fails the test.
  std::vector<uint8_t> before(reinterpret_cast<uint8_t*>(doc->Items),
                              reinterpret_cast<uint8_t*>(doc->Items + doc->ItemCount + 1));
  doc->RebuildSiblingChains();
  EXPECT_EQ(std::memcmp(before.data(), doc->Items, before.size()), 0);
}

TEST_F(HierarchyModel, LostRegionIsAppendedAfterTheUnassignedRegion) {
  BuildHierarchy();
  // South drops out of the root's chain but keeps its stale links.
  doc->Items[kNorth].NextSibling = 1;
  doc->Items[1].PrevSibling = kNorth;
  doc->RebuildSiblingChains();
  // A lost child goes to the end of the chain. The repair does not sort, so South ends up behind
  // the fixed region.
  EXPECT_EQ(ChildItems(*doc, 0), (std::vector<int>{kNorth, 1, kSouth}));
  EXPECT_EQ(doc->Items[0].LastChild, static_cast<uint32_t>(kSouth));
  // South's own child chain was never cut, so its branch comes back with it.
  EXPECT_EQ(WalkFrom(kSouth, kSouth), (std::vector<int>{kGamma, kTg1}));
  EXPECT_TRUE(ChainsConsistent(*doc));
}

TEST_F(HierarchyModel, LostBranchesArePlacedTopDown) {
  BuildHierarchy();
  // Beta and Ta2 lose their links: nothing in North's or Alpha's chain names
  // them any more, and the last-child links are wrong.
  doc->Items[kAlpha].NextSibling = 0;
  doc->Items[kTa1].NextSibling = 0;
  doc->Items[kBeta].PrevSibling = 0;
  doc->RebuildSiblingChains();
  // Beta is found again through its Parent field, which the damage left alone, and it brings its
  // own child Tb1 along.
  EXPECT_EQ(ChildItems(*doc, kNorth), (std::vector<int>{kAlpha, kBeta}));
  EXPECT_EQ(ChildItems(*doc, kAlpha), (std::vector<int>{kTa1, kTa2}));
  EXPECT_EQ(ChildItems(*doc, kBeta), (std::vector<int>{kTb1}));
  EXPECT_TRUE(ChainsConsistent(*doc));
}

TEST_F(HierarchyModel, ScrambledLinksGiveEveryChildExactlyOnce) {
  BuildHierarchy();
  doc->Items[kBeta].NextSibling = kAlpha;   // North's chain loops
  doc->Items[kTa2].NextSibling = kTb1;      // Alpha's chain runs into Beta's
  doc->Items[kSouth].PrevSibling = kTg1;    // a wrong back link
  doc->Items[kGamma].LastChild = kTa1;      // a wrong last child
  // Only sibling and child links were scrambled. The Parent fields are still right, and the repair
  // takes them as the truth about who belongs where.
  doc->RebuildSiblingChains();
  EXPECT_EQ(ChildItems(*doc, kNorth), (std::vector<int>{kAlpha, kBeta}));
  EXPECT_EQ(ChildItems(*doc, kAlpha), (std::vector<int>{kTa1, kTa2}));
  EXPECT_EQ(ChildItems(*doc, kBeta), (std::vector<int>{kTb1}));
  EXPECT_EQ(ChildItems(*doc, kGamma), (std::vector<int>{kTg1}));
  EXPECT_TRUE(ChainsConsistent(*doc));
}

TEST_F(HierarchyModel, AnItemThatCannotBePlacedDoesNotStopTheOthers) {
  BuildHierarchy();
  // Ta1 names a deleted parent, so it cannot be placed; Ta2, cut off
  // behind it, must still find its way back to Alpha.
  doc->Items[kTa1].Parent = kTdead;
  doc->RebuildSiblingChains();
  EXPECT_EQ(ChildItems(*doc, kAlpha), (std::vector<int>{kTa2}));
  EXPECT_EQ(ChildItems(*doc, kTdead).size(), 0u) << "a deleted item must not take children";
  // Ta1 is missing from the walk, since its parent is deleted, but the items behind it in Alpha's
  // chain are reached.
  EXPECT_EQ(WalkFrom(kNorth, kNorth), (std::vector<int>{kAlpha, kTa2, kBeta, kTb1}));
}

TEST_F(HierarchyModel, ALostItemUnderATerritoryLeavesItsMembersAlone) {
  BuildHierarchy();
  // A district that names a territory as parent: linking it there would
  // overwrite the territory's member chain.
  Unlink(kGamma);
  doc->Items[kGamma].Parent = kTa1;
  // Read before the repair to compare with afterwards. The chain holds units 1 and 2, linked
  // through the same fields that an item would use for its children.
  const std::vector<int> members = MemberUnits(*doc, kTa1);
  doc->RebuildSiblingChains();
  EXPECT_EQ(MemberUnits(*doc, kTa1), members);
  // Gamma stays outside every chain instead of going back to South, which its Parent field no
  // longer names.
  EXPECT_EQ(ChildItems(*doc, kSouth).size(), 0u);
}

TEST_F(HierarchyModel, RebuildEndsOnAParentCycle) {
  BuildHierarchy();
  doc->Items[kGamma].Parent = kTg1;
  doc->Items[kTg1].Parent = kGamma;
  doc->RebuildSiblingChains();
  // South's chain still led to Gamma before the repair. Gamma no longer names South as parent, so
  // it is dropped, and neither item of the cycle can be reached from the root.
  EXPECT_EQ(ChildItems(*doc, kSouth).size(), 0u);
}

TEST_F(HierarchyModel, AUserRebuildPlacesOnlyWhatTheUserMaySee) {
  BuildHierarchy();
  doc->CurrentUser = kAlphaUser;
  doc->Items[kNorth].NextSibling = 1;  // South lost
  doc->Items[1].PrevSibling = kNorth;
  doc->Items[kTa1].NextSibling = 0;    // Ta2 lost
  doc->Items[kAlpha].LastChild = kTa1;
  doc->RebuildSiblingChains();
  // User 2 may not see South, so it stays lost; the same damage repaired by the administrator puts
  // it back behind item 1. Ta2 lies below the user's own Alpha and is placed.
  EXPECT_EQ(ChildItems(*doc, 0), (std::vector<int>{kNorth, 1}));
  EXPECT_EQ(ChildItems(*doc, kAlpha), (std::vector<int>{kTa1, kTa2}));
}

// --- sorting among siblings ------------------------------------------------------------

struct SortCase {
  std::vector<std::string> chain;  // names of the root's children; "*" is the fixed region
  int sorted;                      // position in chain of the item to sort
  std::vector<std::string> expected;
};

class SortAmongSiblings : public HierarchyModel, public testing::WithParamInterface<SortCase> {};

TEST_P(SortAmongSiblings, MovesTheItemToItsPlace) {
  const SortCase& c = GetParam();
  // Empties the root's chain so that it can be built in exactly the order the case gives.
  Unlink(1);
  // Turns a position in the case into an item number: North, South, *, East become 4, 5, 1, 6, so
  // position 3 means item 6.
  std::vector<int> numbers;
  for (const std::string& name : c.chain) {
    if (name == "*") {
      HierarchyItem& root = doc->Items[0];
      doc->Items[1].PrevSibling = root.LastChild;
      doc->Items[1].NextSibling = 0;
      // Unlike in BuildHierarchy the fixed region may come first here, and then it has to become
      // the first child as well.
      if (root.LastChild) doc->Items[root.LastChild].NextSibling = 1;
      else root.FirstChild = 1;
      root.LastChild = 1;
      numbers.push_back(1);
    } else {
      numbers.push_back(AddItem(LEVEL_REGION, 0, name.c_str()));
    }
  }
  doc->SortItemAmongSiblings(numbers[c.sorted]);
  std::vector<std::string> names;
  // Item 1 is called Unassigned, so it is turned back into the mark that the cases use.
  for (int i : ChildItems(*doc, 0)) names.push_back(i == 1 ? "*" : doc->Items[i].Name);
  EXPECT_EQ(names, c.expected);
  EXPECT_TRUE(ChainsConsistent(*doc));
}

// Only the item being sorted moves; the others keep their order, even where that order is wrong,
// as with apple in front of the fixed region. A user item is compared with the fixed region by its
// name, so Western goes behind it. When the fixed region itself is sorted it goes last, even
// behind Western.
INSTANTIATE_TEST_SUITE_P(
    Cases, SortAmongSiblings,
    testing::Values(
        // a new item, appended at the end
        SortCase{{"North", "South", "*", "East"}, 3, {"East", "North", "South", "*"}},
        SortCase{{"North", "South", "*", "Western"}, 3, {"North", "South", "*", "Western"}},
        // a renamed item
        SortCase{{"North", "South", "*"}, 1, {"North", "South", "*"}},
        SortCase{{"North", "South", "*"}, 0, {"North", "South", "*"}},
        SortCase{{"Zulu", "South", "*"}, 0, {"South", "*", "Zulu"}},
        SortCase{{"North", "Aaron", "*"}, 1, {"Aaron", "North", "*"}},
        // case counts: lower case sorts after every capital, so after "Unassigned"
        SortCase{{"north", "South", "*"}, 0, {"South", "*", "north"}},
        SortCase{{"apple", "Banana", "*"}, 1, {"Banana", "apple", "*"}},
        // bytes above 127 sort after ASCII
        SortCase{{"\xC4gypten", "Zulu", "*"}, 0, {"Zulu", "*", "\xC4gypten"}},
        // the fixed item goes behind user items
        SortCase{{"*", "North"}, 0, {"North", "*"}},
        SortCase{{"North", "*", "South"}, 1, {"North", "South", "*"}},
        SortCase{{"North", "*", "Western"}, 1, {"North", "Western", "*"}}));

TEST_F(HierarchyModel, SortingEndsOnASiblingCycle) {
  const int a = AddItem(LEVEL_REGION, 0, "B");
  const int b = AddItem(LEVEL_REGION, 0, "A");
  doc->Items[b].NextSibling = static_cast<uint32_t>(a);  // a and b chase each other
  doc->Items[a].PrevSibling = static_cast<uint32_t>(b);
  // The test asks only that the call returns; with such links no order is expected.
  doc->SortItemAmongSiblings(b);
  SUCCEED();
}

// --- clearing the alignment ---------------------------------------------------------------

TEST_F(HierarchyModel, ClearAlignmentLeavesTheFixedItemsAndAllUnitsUnassigned) {
  BuildHierarchy();
  ASSERT_EQ(doc->ItemCount, 13);  // ten user items
  // Clearing keeps the name and colour of a fixed item, where a reset of the whole document sets
  // them back.
  std::snprintf(doc->Items[2].Name, sizeof doc->Items[2].Name, "Open District");
  doc->Items[2].Colour = 0x123456;
  doc->Units[2].Flags = UNIT_SELECTED;
  doc->Units[2].LastChange = 1234;
  doc->CurrentItem[3] = kTa1;
  // The two flags get opposite values, so the checks at the end show that each one has its own
  // earlier value again and not a common default.
  view->NoTreeRefresh = 1;  // as in a document read
  view->Replaying = 0;

  doc->ClearAlignment();

  EXPECT_EQ(doc->ItemCount, 3);
  EXPECT_EQ(WalkFrom(0), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(doc->CurrentItem[5], 1);
  EXPECT_EQ(doc->CurrentItem[4], 2);
  EXPECT_EQ(doc->CurrentItem[3], 3);
  EXPECT_STREQ(doc->Items[2].Name, "Open District");
  EXPECT_EQ(doc->Items[2].Colour, 0x123456u);
  // The freed slots are wiped too, although they now lie beyond the count.
  EXPECT_EQ(doc->Items[kNorth].Level, 0);
  EXPECT_EQ(doc->Items[kTg1].Name[0], '\0');
  // The units come back in number order, whatever territory they were in before.
  EXPECT_EQ(MemberUnits(*doc, 3), (std::vector<int>{1, 2, 3, 4, 5}));
  for (int u = 1; u <= kAllUnits; ++u) {
    SCOPED_TRACE(u);
    EXPECT_EQ(doc->Units[u].Item, u <= kAlignedUnits ? 3 : 0);
    // The mask looks at two bits at once: drawn has to be set and selected has to be clear.
    EXPECT_EQ(doc->Units[u].Flags & (UNIT_DRAWN | UNIT_SELECTED), UNIT_DRAWN);
    EXPECT_EQ(doc->Units[u].LastChange, 0);
  }
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(doc->Items[i].Flags & (ITEM_DISPLAYED | ITEM_NO_MEMBERS | ITEM_CHANGED), ITEM_DISPLAYED | ITEM_NO_MEMBERS);
  }
  EXPECT_TRUE(ChainsConsistent(*doc));
  EXPECT_EQ(view->NoTreeRefresh, 1);
  EXPECT_EQ(view->Replaying, 0);
  EXPECT_FALSE(CurrentProgress().active);
  ASSERT_FALSE(status.texts.empty());
  EXPECT_EQ(status.texts.front(), "Clearing the Alignment");
  EXPECT_EQ(status.created, 1);
  EXPECT_EQ(status.destroyed, 1);
}

TEST_F(HierarchyModel, ClearAlignmentLeavesAnEnclosingProgressBarRunning) {
  BuildHierarchy();
  // Stands for a caller with a progress bar of its own. The clearing may end only a bar that it
  // started itself.
  ASSERT_TRUE(BeginProgress(std::string("Reading"), 10));
  doc->ClearAlignment();
  EXPECT_TRUE(CurrentProgress().active);
  EXPECT_TRUE(ChainsConsistent(*doc));
}

// --- pending assignments of a legacy file --------------------------------------------------

TEST_F(HierarchyModel, PendingAssignmentsApplyInKeyOrderAndSkipBadEntries) {
  BuildHierarchy();
  // Each entry is a unit, a territory and a key. Sorted by key, unit 1 goes to Tb1 (2), unit 3 to
  // Ta2 (5) and unit 1 on to Ta2 (7), so Ta2 ends with 3 and then 1, and Tb1 is empty.
  const std::vector<PendingAssignment> entries = {
      {3, kTa2, 5},
      {1, kTb1, 2},
      {1, kTa2, 7},               // a later key wins
      {kAllUnits + 1, kTa2, 1},   // beyond the units
      {0, kTa2, 1},               // no unit
      {2, kTdead, 3},             // a deleted territory
      {2, kAlpha, 4},             // not a territory
      {4, doc->ItemCount + 5, 6}, // beyond the items
      {4, -1, 6},
  };
  const size_t bytes = entries.size() * sizeof(PendingAssignment);
  doc->PendingAssignments = static_cast<PendingAssignment*>(VirtualArrayAlloc(nullptr, bytes, VirtualArrayType::Commit));
  ASSERT_NE(doc->PendingAssignments, nullptr);
  std::memcpy(doc->PendingAssignments, entries.data(), bytes);
  view->NoTreeRefresh = 1;
  view->Replaying = 1;

  doc->ApplyPendingAssignments(static_cast<int>(entries.size()));

  EXPECT_EQ(MemberUnits(*doc, kTa2), (std::vector<int>{3, 1}));
  EXPECT_EQ(MemberUnits(*doc, kTb1), (std::vector<int>{}));
  // Both entries for unit 2 name something other than a living territory, so it stays where the
  // fixture put it. The same holds for unit 4, whose item numbers lie outside the array.
  EXPECT_EQ(doc->Units[2].Item, kTa1);
  EXPECT_EQ(doc->Units[4].Item, kTg1);
  // The territory of the entry with the highest key, the last one applied.
  EXPECT_EQ(doc->CurrentItem[3], kTa2);
  EXPECT_TRUE(ChainsConsistent(*doc));
  EXPECT_FALSE(CurrentProgress().active);
  ASSERT_FALSE(status.texts.empty());
  EXPECT_EQ(status.texts.front(), "Updating Assignments:");
  EXPECT_EQ(status.destroyed, 1);
}

TEST_F(HierarchyModel, NoPendingAssignmentsChangeNothing) {
  BuildHierarchy();
  doc->ApplyPendingAssignments(0);
  // With nothing to apply, not even the status text appears.
  EXPECT_TRUE(status.texts.empty());
  EXPECT_EQ(MemberUnits(*doc, kTa1), (std::vector<int>{1, 2}));
}

// --- the checker itself must see faults ---------------------------------------------------

TEST_F(HierarchyModel, ChainCheckerReportsBrokenLinks) {
  BuildHierarchy();
  struct Damage {
    const char* what;
    // A plain function pointer is enough, because the lambdas below capture nothing and get the
    // document as an argument.
    void (*apply)(CZonewrightDoc&);
  };
  const Damage damages[] = {
      {"wrong back link", [](CZonewrightDoc& d) { d.Items[kBeta].PrevSibling = 0; }},
      {"wrong last child", [](CZonewrightDoc& d) { d.Items[kNorth].LastChild = kAlpha; }},
      {"lost item", [](CZonewrightDoc& d) { d.Items[kAlpha].NextSibling = 0; d.Items[kNorth].LastChild = kAlpha; }},
      {"wrong parent", [](CZonewrightDoc& d) { d.Items[kTb1].Parent = kAlpha; }},
      {"unit in two chains", [](CZonewrightDoc& d) { d.Units[2].NextMember = 3; }},
      {"unit names another item", [](CZonewrightDoc& d) { d.Units[1].Item = kTa2; }},
      {"aligned unit without item", [](CZonewrightDoc& d) {
         // Unit 5 is the only unit in item 3. Emptying that item's chain as well keeps the links
         // in agreement, so the one fault left is an aligned unit without a territory.
         d.Units[5].Item = 0;
         d.Items[3].FirstChild = d.Items[3].LastChild = 0;
       }},
      {"branch hanging on itself", [](CZonewrightDoc& d) {
         // South leaves the root's chain for the chain of its own district:
         // every chain is sound, but the branch cannot be reached.
         d.Items[kNorth].NextSibling = 1;
         // With North and item 1 linked to each other, the root's chain is sound again without
         // South.
         d.Items[1].PrevSibling = kNorth;
         d.Items[kSouth].Parent = kGamma;
         d.Items[kSouth].PrevSibling = kTg1;
         d.Items[kSouth].NextSibling = 0;
         d.Items[kTg1].NextSibling = kSouth;
         d.Items[kGamma].LastChild = kSouth;
       }},
  };
  for (const Damage& damage : damages) {
    // Damage the fixture's arrays and put them back afterwards.
    const std::vector<HierarchyItem> items(doc->Items, doc->Items + doc->ItemCount + 1);
    // One more than the count, because slot 0 is part of the array.
    const std::vector<MapUnit> units(doc->Units, doc->Units + doc->UnitCount + 1);
    damage.apply(*doc);
    EXPECT_FALSE(ChainsConsistent(*doc)) << damage.what;
    std::copy(items.begin(), items.end(), doc->Items);
    std::copy(units.begin(), units.end(), doc->Units);
    // Stops at the first failed restore, since leftover damage would make the later cases pass for
    // the wrong reason.
    ASSERT_TRUE(ChainsConsistent(*doc)) << "after " << damage.what;
  }
}

}  // namespace
