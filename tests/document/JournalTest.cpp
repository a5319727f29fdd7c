// Appending journal records and rebuilding a document from its journal:
// record bytes, the chain of previous records, the date rule, deletion
// blocks, old-form and hostile records, and the round trip through the
// alignment operations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "document/Globals.h"
#include "document/JournalState.h"
#include "document/ZonewrightDoc.h"
#include "document/UndoLog.h"
#include "document/ViewTypes.h"
#include "document/ViewCore.h"
#include "platform/Clock.h"
#include "platform/File.h"
#include "platform/Text.h"
#include "document/ProgramContext.h"
#include "tests/support/ChainChecks.h"
#include "tests/support/JournalFixture.h"

namespace {

using zw::File;
using zw::test::ItemCode;
using zw::test::JournalBuilder;
using zw::test::JournalEntry;
using zw::test::MakeItemImage;
using zw::test::MakeJournalRecord;
using zw::test::ReadJournalEntries;

// Taken from the fixture's test time, so a record with this date counts as already due in a
// replay, and one dated kTomorrow, 86400 seconds later, does not.
constexpr Time32 kToday = static_cast<Time32>(zw::test::kTestNow);
constexpr Time32 kTomorrow = kToday + 86400;

// Two kinds of test share this fixture. Some call LoadFresh and let the document append to its
// journal; others build the bytes with JournalBuilder and hand them to LoadAndReplay. In both
// kinds the units start in territory 3, the unassigned one, so finding a unit in item 3 afterwards
// means that it was not moved or that it was sent back.
class Journal : public zw::test::JournalDocumentTest {
 protected:

  // Opens "plan" on a journal written beforehand (saved as a whole) and replays it.
  void LoadAndReplay(const JournalBuilder& journal) {
    // The saved length is set in a copy, so the caller's builder keeps its bytes and can still be
    // compared with the file after the replay.
    JournalBuilder saved = journal;
    saved.SavedLengthIsEnd();
    ASSERT_TRUE(saved.WriteTo(JournalPath()));
    // The journal has to be on disk and the path set before the document is made and loaded, since
    // Load works with the journal that is there.
    Program().DocPath = WorkDir() + "plan.atr";
    MakeDocument();
    ASSERT_TRUE(Load());
    // Unit records are matched against the loaded units. Without any units the replay would pass
    // over them, and checks that a unit stayed in place would prove nothing.
    ASSERT_GT(doc->UnitCount, 0);
    doc->ReplayJournal();
  }

  // The common start of the hand-made journals: territory 4 "North" under
  // the unassigned district 2.
  static JournalBuilder WithTerritory4() {
    // A new item takes two records: type -1 carries the image with its name and level, and type 0
    // then puts it under its parent, here 2. Number 4 is the first one free, because a fresh
    // document already holds items 1 to 3.
    JournalBuilder b;
    const HierarchyItem north = MakeItemImage(4, "North", 3);
    b.Add(MakeJournalRecord(-1, ItemCode(4), 3, 0, kToday), &north);
    b.Add(MakeJournalRecord(0, ItemCode(4), 3, 2, kToday));
    return b;
  }
  // The defaults describe an ordinary move of a county: flags 3 has bit 1 set, which lets units
  // contained in the moved one follow it, and layer 1001 holds the C units. The towns, T1 and so
  // on, need layer code 1002.
  static JournalRecord UnitMove(const std::string& code, int parent, uint32_t flags = 3, int layerCode = 1001,
                                Time32 date = kToday) {
    return MakeJournalRecord(0, code, 2, parent, date, flags, layerCode);
  }

  // Asks the file system for the size and not the document, so bytes that were only held in memory
  // would not be counted.
  uint64_t JournalLength() const { return File::SizeOf(JournalPath()); }
};

// Each case appends one record and reads it back from the file. The sizes come from a marker of 4
// bytes and a record of 48, together 52; types -1 and -3 add an item image of 260 bytes, which
// makes 312. Bit 0 of the expected flags follows autoPoint, and bit 1 is set when the append is
// not part of a batch: inBatch 1 with autoPoint 1 gives 1, inBatch 0 with autoPoint 0 gives 2.
TEST_F(Journal, AppendWritesOneWholeRecordPerCall) {
  LoadFresh();
  const int c1 = Unit("C1");
  const int t = AddItem(3, "North", 2);
  MoveUnit(c1, t);
  struct Case {
    int type;
    uint16_t kind;
    uint8_t inBatch;
    int32_t autoPoint;
    uint32_t size;
    uint32_t flags;
    bool parentKept;
  } cases[] = {
      {0, JOURNAL_UNIT, 0, 1, 52, 3, true},   {0, JOURNAL_UNIT, 1, 0, 52, 0, true},
      {0, JOURNAL_ITEM, 0, 0, 52, 2, true},   {-1, JOURNAL_ITEM, 0, 1, 312, 3, false},
      {-3, JOURNAL_ITEM, 1, 1, 312, 1, false}, {-2, JOURNAL_ITEM, 1, 0, 52, 0, false},
      {-5, JOURNAL_ITEM, 0, 0, 52, 2, true},  {-6, JOURNAL_UNIT, 0, 0, 52, 2, true},
  };
  doc->CurrentUser = 7;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " kind " << c.kind);
    const int n = c.kind == JOURNAL_UNIT ? c1 : t;
    // The object's last position before the append must turn up as PrevPos in the new record, and
    // the new record's own position must replace it in the object. This is how the records of one
    // object are chained backwards through the file.
    const uint32_t before = c.kind == JOURNAL_UNIT ? doc->Units[n].LastJournalPos : doc->Items[n].LastJournalPos;
    const uint64_t at = JournalLength();
    doc->InBatch = c.inBatch;
    Program().AutoPointGeoAlign = c.autoPoint;
    // Cleared before the append, so that the check below can only pass if the append itself marks
    // the document as modified.
    doc->SetModifiedFlag(false);
    doc->AppendJournalRecord(c.type, n, c.kind);
    doc->InBatch = 0;
    ASSERT_EQ(JournalLength(), at + c.size);
    EXPECT_TRUE(doc->IsModified());
    const std::vector<JournalEntry> entries = ReadJournalEntries(JournalPath());
    ASSERT_FALSE(entries.empty());
    const JournalEntry& e = entries.back();
    EXPECT_EQ(e.pos, at);
    EXPECT_EQ(e.marker, 161u);
    EXPECT_EQ(e.record.Type, c.type);
    EXPECT_EQ(e.record.Flags, c.flags);
    EXPECT_EQ(e.record.Date, doc->AlignmentDate);
    EXPECT_EQ(e.record.User, 7);
    EXPECT_EQ(e.record.PrevPos, before);
    const uint32_t after = c.kind == JOURNAL_UNIT ? doc->Units[n].LastJournalPos : doc->Items[n].LastJournalPos;
    EXPECT_EQ(after, at);
    if (c.kind == JOURNAL_UNIT) {
      EXPECT_STREQ(e.record.Code, "C1");
      EXPECT_EQ(e.record.LayerCode, 1001);
      EXPECT_EQ(e.record.Level, 2);
      // Types 0, -5 and -6 store the parent, because it is the target of the move, merge or link.
      // Types -1, -2 and -3 store 0 even though the object has a parent at the time.
      EXPECT_EQ(e.record.Parent, c.parentKept ? t : 0);
    } else {
      EXPECT_EQ(e.record.Code, ItemCode(t));
      EXPECT_EQ(e.record.LayerCode, 0);
      EXPECT_EQ(e.record.Level, 3);
      EXPECT_EQ(e.record.Parent, c.parentKept ? 2 : 0);
      // The image is a copy of the item as it stands at the moment of the append, so its name and
      // colour must match the live item.
      if (e.hasImage) {
        EXPECT_STREQ(e.image.Name, "North");
        EXPECT_EQ(e.image.Colour, doc->Items[t].Colour);
      }
    }
  }
  // The rest of the record is zero.
  const JournalEntry last = ReadJournalEntries(JournalPath()).back();
  // The last case is a unit record for "C1". Its code field has 20 bytes, so 18 zeros must follow
  // the two letters; leftover memory in the field would show up here.
  EXPECT_EQ(std::string(last.record.Code, sizeof last.record.Code), std::string("C1") + std::string(18, '\0'));
}

TEST_F(Journal, TypeZeroStampsTheLastChangeOthersDoNot) {
  LoadFresh();
  const int c1 = Unit("C1");
  // A date three days back shows that the stamp is taken from RecordDate and not from the clock.
  // The type -3 record on item 3 leaves LastChange at 0, while the type 0 record on the unit sets
  // it.
  doc->RecordDate = kToday - 86400 * 3;
  doc->AppendJournalRecord(-3, 3, JOURNAL_ITEM);
  EXPECT_EQ(doc->Items[3].LastChange, 0u);
  doc->AppendJournalRecord(0, c1, JOURNAL_UNIT);
  EXPECT_EQ(doc->Units[c1].LastChange, kToday - 86400 * 3);
}

TEST_F(Journal, NothingIsAppendedWhileReplayingOrOutsideTheLiveHierarchy) {
  LoadFresh();
  const int c1 = Unit("C1");
  // Any one of these states is enough to suppress an append. They are switched on one at a time
  // and off again before the checks, so a condition that had stopped working could not hide behind
  // another.
  const std::function<void(bool)> states[] = {
      [&](bool on) { view->Replaying = on; },
      [&](bool on) { doc->Journal.Replaying = on; },
      [&](bool on) { view->HierarchySlot = on ? 2 : 0; },
  };
  for (const auto& state : states) {
    const uint64_t length = JournalLength();
    // A date other than 0 is needed here: if the refused append stamped the unit after all,
    // LastChange would no longer be 0.
    doc->RecordDate = kToday - 86400;
    doc->SetModifiedFlag(false);
    state(true);
    doc->AppendJournalRecord(0, c1, JOURNAL_UNIT);
    state(false);
    // A refused append must leave no trace: the file keeps its length, the unit keeps its change
    // date and the document does not become modified.
    EXPECT_EQ(JournalLength(), length);
    EXPECT_EQ(doc->Units[c1].LastChange, 0u);
    EXPECT_FALSE(doc->IsModified());
  }
}

TEST_F(Journal, ObjectsOutsideTheirArraysAreNotJournalled) {
  LoadFresh();
  const uint64_t length = JournalLength();
  // Units are numbered from 1 to UnitCount, so 0 is as wrong as UnitCount + 1. The last two rows
  // have kinds that are neither unit nor item, and these are refused whatever the number is.
  const struct {
    int n;
    uint16_t kind;
  } cases[] = {{0, JOURNAL_UNIT}, {-1, JOURNAL_UNIT}, {doc->UnitCount + 1, JOURNAL_UNIT}, {doc->ItemCount + 1, JOURNAL_ITEM},
               {-4, JOURNAL_ITEM},  {1, JOURNAL_ACCOUNT}, {0, 9}};
  for (const auto& c : cases) doc->AppendJournalRecord(0, c.n, c.kind);
  EXPECT_EQ(JournalLength(), length);
}

// The journal the alignment operations write, replayed into a fresh
// document, rebuilds the same items and the same alignment.
TEST_F(Journal, ReplayRebuildsWhatTheOperationsWrote) {
  LoadFresh();
  // Set in this session and again before the second load, so that the two documents are compared
  // under the same view setting.
  view->Flags |= VF_SHOW_UNASSIGNED;
  // Levels count upwards from the units: 2 is a unit, 3 a territory, 4 a district and 5 a region.
  // West starts under the unassigned district 2 so that it can be reparented later.
  const int region = AddItem(5, "East", 0);
  const int district = AddItem(4, "Coast", region);
  const int north = AddItem(3, "North", district, 0x0000FF);
  const int south = AddItem(3, "South", district, 0x00FF00);
  const int west = AddItem(3, "West", 2, 0xFF0000);
  MoveUnit(Unit("C1"), north);
  MoveUnit(Unit("C2"), north);
  MoveUnit(Unit("T1", 1002), north);
  MoveUnit(Unit("C3"), south);
  MoveUnit(Unit("C4"), west);
  MoveUnit(Unit("T4", 1002), south);
  MoveUnit(Unit("C5"), south);
  // Each type -3 record carries the whole image, so the replay has to apply both in file order.
  // Skipping or swapping them would leave "Southland" as the name.
  std::strcpy(doc->Items[south].Name, "Southland");
  doc->AppendJournalRecord(-3, south, JOURNAL_ITEM);
  std::strcpy(doc->Items[south].Name, "Deep South");
  doc->AppendJournalRecord(-3, south, JOURNAL_ITEM);
  // C2 leaves North before North is deleted. The deletion then has to send the remaining members
  // elsewhere, and those moves are journalled as steps of the deletion.
  MoveUnit(Unit("C2"), south);
  view->DeleteItem(north);
  // ReparentItem is given no parent in its arguments, so the current district is set first.
  doc->CurrentItem[4] = district;
  view->ReparentItem(west, false);
  ASSERT_TRUE(zw::test::ChainsConsistent(*doc));

  const int itemCount = doc->ItemCount;
  // The copies are taken before CloseDocument, because the document's arrays cannot be relied on
  // afterwards. Items are copied from index 0 and units from index 1, so unit u is found at
  // units[u - 1].
  std::vector<HierarchyItem> items(doc->Items, doc->Items + itemCount + 1);
  std::vector<MapUnit> units(doc->Units + 1, doc->Units + doc->UnitCount + 1);
  // Everything written so far has to count as saved before the document is closed. The length
  // check after closing confirms that no record was cut off or added.
  StampJournalSaved();
  const uint64_t length = JournalLength();
  CloseDocument();
  ASSERT_EQ(JournalLength(), length);

  MakeDocument();
  view->Flags |= VF_SHOW_UNASSIGNED;
  ASSERT_TRUE(Load());
  doc->ReplayJournal();
  EXPECT_TRUE(ui.Messages().empty());
  // Replaying goes through the alignment operations, which normally write records of their own. An
  // unchanged length shows that they wrote none this time.
  EXPECT_EQ(JournalLength(), length);
  ASSERT_EQ(doc->ItemCount, itemCount);
  EXPECT_TRUE(zw::test::ChainsConsistent(*doc));
  for (int i = 0; i <= itemCount; ++i) {
    SCOPED_TRACE(testing::Message() << "item " << i);
    HierarchyItem expected = items[static_cast<size_t>(i)];
    HierarchyItem actual = doc->Items[i];
    // The tree's own slot, and the changed marks the tree build clears.
    expected.TreeItem = actual.TreeItem = 0;
    if (i >= kFirstUserItem) {
      expected.Flags &= ~ITEM_CHANGED;
      actual.Flags &= ~ITEM_CHANGED;
    }
    // Comparing all bytes also covers the change dates and the last journal positions, so the
    // replay has to restore these as well as names and parents. The message spells out the likely
    // fields, since memcmp does not say where the difference is.
    EXPECT_EQ(std::memcmp(&expected, &actual, sizeof expected), 0)
        << "name " << actual.Name << " level " << actual.Level << "/" << expected.Level << " parent " << actual.Parent
        << "/" << expected.Parent << " flags " << actual.Flags << "/" << expected.Flags << " last "
        << actual.LastJournalPos << "/" << expected.LastJournalPos << " changed " << actual.Changed << "/"
        << expected.Changed << " lastchange " << actual.LastChange << "/" << expected.LastChange;
  }
  for (int u = 1; u <= doc->UnitCount; ++u) {
    SCOPED_TRACE(testing::Message() << "unit " << doc->Units[u].Code);
    const MapUnit& expected = units[static_cast<size_t>(u - 1)];
    const MapUnit& actual = doc->Units[u];
    EXPECT_EQ(std::memcmp(&expected, &actual, sizeof expected), 0)
        << "item " << actual.Item << "/" << expected.Item << " prev " << actual.PrevMember << "/"
        << expected.PrevMember << " next " << actual.NextMember << "/" << expected.NextMember << " last "
        << actual.LastJournalPos << "/" << expected.LastJournalPos << " change " << actual.LastChange << "/"
        << expected.LastChange << " flags " << actual.Flags << "/" << expected.Flags;
  }
  EXPECT_STREQ(doc->Items[south].Name, "Deep South");
  // A deleted item keeps its place in the array with a negative level. That is why the item count
  // still includes it and why the numbers of later items do not shift.
  EXPECT_LT(doc->Items[north].Level, 0);
  EXPECT_EQ(view->Replaying, 0);
  EXPECT_FALSE(doc->Journal.Replaying);
  // The replay works with the date of each record. Afterwards the document must be back on its
  // alignment date, or new changes would be stamped with an old one, and the replayed moves must
  // not be offered for undo.
  EXPECT_EQ(doc->RecordDate, doc->AlignmentDate);
  EXPECT_EQ(view->UndoPos, 0);
  EXPECT_EQ(view->UndoLimit, 0);
}

TEST_F(Journal, ReplayRewritesTheChainOfPreviousRecords) {
  JournalBuilder b;
  HierarchyItem image = MakeItemImage(4, "North", 3);
  JournalRecord r = MakeJournalRecord(-1, ItemCode(4), 3, 0, kToday);
  // The false values 999999 and 12 are planted to show that the replay does not follow the stored
  // words but works them out from the order of the records.
  r.PrevPos = 999999;
  b.Add(r, &image);
  b.Add(MakeJournalRecord(0, ItemCode(4), 3, 2, kToday));
  b.Add(UnitMove("C1", 4));
  std::strcpy(image.Name, "Northland");
  r = MakeJournalRecord(-3, ItemCode(4), 3, 0, kToday);
  r.PrevPos = 12;
  b.Add(r, &image);
  b.Add(UnitMove("C1", 3));
  std::strcpy(image.Name, "Far North");
  b.Add(r, &image);
  LoadAndReplay(b);
  const std::vector<JournalEntry> e = ReadJournalEntries(JournalPath());
  ASSERT_EQ(e.size(), 6u);
  // Entries 0, 1, 3 and 5 belong to item 4, and entries 2 and 4 to unit C1. Each object has its
  // own chain, whose first record holds 0, so entry 3 points to entry 1 and skips the unit record
  // between them.
  EXPECT_EQ(e[0].record.PrevPos, 0u);
  EXPECT_EQ(e[1].record.PrevPos, e[0].pos);
  EXPECT_EQ(e[3].record.PrevPos, e[1].pos);
  EXPECT_EQ(e[5].record.PrevPos, e[3].pos);
  EXPECT_EQ(e[2].record.PrevPos, 0u);
  EXPECT_EQ(e[4].record.PrevPos, e[2].pos);
  EXPECT_EQ(doc->Items[4].LastJournalPos, e[5].pos);
  EXPECT_EQ(doc->Units[Unit("C1")].LastJournalPos, e[4].pos);
  EXPECT_STREQ(doc->Items[4].Name, "Far North");
  EXPECT_EQ(doc->Units[Unit("C1")].Item, 3);
}

TEST_F(Journal, RecordsDatedAfterTodayStayButAreNotApplied) {
  JournalBuilder b = WithTerritory4();
  b.Add(UnitMove("C1", 4));
  b.Add(UnitMove("C2", 4, 3, 1001, kTomorrow));
  const HierarchyItem later = MakeItemImage(5, "Later", 3, 0x123456);
  b.Add(MakeJournalRecord(-1, ItemCode(5), 3, 0, kTomorrow), &later);
  b.Add(MakeJournalRecord(0, ItemCode(5), 3, 2, kTomorrow));
  LoadAndReplay(b);
  EXPECT_EQ(doc->Units[Unit("C1")].Item, 4);
  EXPECT_EQ(doc->Units[Unit("C2")].Item, 3);
  // The item dated tomorrow still uses up number 5, with level -3 as for a deleted territory and
  // without the colour of its image. Its number stays taken, so a later item cannot collide with
  // the record that remains in the file.
  ASSERT_EQ(doc->ItemCount, 5);
  EXPECT_EQ(doc->Items[5].Level, -3);
  EXPECT_NE(doc->Items[5].Colour, 0x123456u);
  EXPECT_TRUE(zw::test::ChainsConsistent(*doc));
  EXPECT_EQ(JournalLength(), b.Size());
}

TEST_F(Journal, DatesPast2038AreNotTakenForThePast) {
  // With the clock in 2040, a record of 2039 applies and one of 2041 does not.
  zw::SetClockForTesting([] { return int64_t{2208988800}; });
  JournalBuilder dated;
  const HierarchyItem north = MakeItemImage(4, "North", 3);
  dated.Add(MakeJournalRecord(-1, ItemCode(4), 3, 0, 2177452800u), &north);
  dated.Add(MakeJournalRecord(0, ItemCode(4), 3, 2, 2177452800u));
  dated.Add(UnitMove("C1", 4, 3, 1001, 2177452800u));
  dated.Add(UnitMove("C2", 4, 3, 1001, 2240524800u));
  LoadAndReplay(dated);
  EXPECT_EQ(doc->Units[Unit("C1")].Item, 4);
  EXPECT_EQ(doc->Units[Unit("C2")].Item, 3);
}

TEST_F(Journal, ANewItemBelowTheItemCountStartsTheNumberingAgain) {
  JournalBuilder b = WithTerritory4();
  const HierarchyItem five = MakeItemImage(5, "Five", 3);
  b.Add(MakeJournalRecord(-1, ItemCode(5), 3, 0, kToday), &five);
  b.Add(MakeJournalRecord(0, ItemCode(5), 3, 2, kToday));
  b.Add(UnitMove("C1", 5));
  b.Add(UnitMove("C2", 4));
  const HierarchyItem again = MakeItemImage(4, "Again", 3);
  // Number 4 is used again while the count stands at 5. The replay takes this as a new start: the
  // old items 4 and 5 go, their units C1 and C2 fall back to the unassigned territory 3, and the
  // count ends at 4.
  b.Add(MakeJournalRecord(-1, ItemCode(4), 3, 0, kToday), &again);
  b.Add(MakeJournalRecord(0, ItemCode(4), 3, 2, kToday));
  LoadAndReplay(b);
  EXPECT_EQ(doc->ItemCount, 4);
  EXPECT_STREQ(doc->Items[4].Name, "Again");
  EXPECT_EQ(doc->Units[Unit("C1")].Item, 3);
  EXPECT_EQ(doc->Units[Unit("C2")].Item, 3);
  EXPECT_TRUE(zw::test::ChainsConsistent(*doc));
}

TEST_F(Journal, DeletionStepsDoNotMoveContainedUnitsAgain) {
  // Towns T1 and T2 lie in county C1. They belong to territory 5 when C1's
  // territory 4 is deleted: as steps of the deletion (flags bit 1 clear) the
  // moves of C1 leave them there; as ordinary moves they take them along.
  for (const uint32_t flags : {1u, 3u}) {
    SCOPED_TRACE(flags);
    JournalBuilder b = WithTerritory4();
    const HierarchyItem five = MakeItemImage(5, "Five", 3);
    b.Add(MakeJournalRecord(-1, ItemCode(5), 3, 0, kToday), &five);
    b.Add(MakeJournalRecord(0, ItemCode(5), 3, 2, kToday));
    b.Add(UnitMove("C1", 4));
    b.Add(UnitMove("C2", 4));
    // The towns are moved after C1, because an ordinary move of C1 takes its towns along and would
    // undo a placement made earlier.
    b.Add(UnitMove("T1", 5, 3, 1002));
    b.Add(UnitMove("T2", 5, 3, 1002));
    b.Add(UnitMove("C1", 3, flags));
    b.Add(UnitMove("C2", 3, flags));
    // Only the deletion run ends with the type -2 record that removes territory 4. In the other
    // run the territory is merely emptied, so its level is not checked there.
    if (flags == 1) b.Add(MakeJournalRecord(-2, ItemCode(4), 3, 0, kToday, flags));
    LoadAndReplay(b);
    // Without a containment pair for C1 the towns would stay in territory 5 whatever the flags
    // are, and the run with flags 1 would pass without testing anything.
    ASSERT_GE(doc->FindPairByContainer(static_cast<uint32_t>(Unit("C1"))), 0) << "containment table";
    EXPECT_EQ(doc->Units[Unit("C1")].Item, 3);
    EXPECT_EQ(doc->Units[Unit("C2")].Item, 3);
    const int townItem = flags == 1 ? 5 : 3;
    EXPECT_EQ(doc->Units[Unit("T1", 1002)].Item, townItem);
    EXPECT_EQ(doc->Units[Unit("T2", 1002)].Item, townItem);
    if (flags == 1) {
      EXPECT_EQ(doc->Items[4].Level, -3);
    }
    EXPECT_TRUE(zw::test::ChainsConsistent(*doc));
  }
}

TEST_F(Journal, UnitsOfLayersNotLoadedArePassedOver) {
  JournalBuilder b;
  // This record also names parent 4 before item 4 exists, so it has to be passed over without
  // upsetting the records that follow.
  b.Add(UnitMove("Z9", 4, 3, 7777));  // first record of the journal
  const HierarchyItem north = MakeItemImage(4, "North", 3);
  b.Add(MakeJournalRecord(-1, ItemCode(4), 3, 0, kToday), &north);
  b.Add(MakeJournalRecord(0, ItemCode(4), 3, 2, kToday));
  // C1 does exist, but in layer 1001. It stays in territory 3, which shows that a unit is looked
  // up by layer code and code together.
  b.Add(UnitMove("C1", 4, 3, 7777));
  b.Add(UnitMove("C2", 4));
  LoadAndReplay(b);
  EXPECT_EQ(doc->ItemCount, 4);
  EXPECT_EQ(doc->Units[Unit("C1")].Item, 3);
  EXPECT_EQ(doc->Units[Unit("C2")].Item, 4);
}

TEST_F(Journal, OldFormRecordsAreReplayedAndRewrittenInTheirOwnForm) {
  JournalBuilder b;
  auto old = [](int type, const char* code, int level, int parent, int layerCode) {
    JournalRecordV1 r{};
    r.Type = type;
    // At most one byte less than the field is copied into the zeroed record, so the code keeps its
    // closing NUL.
    std::memcpy(r.Code, code, std::min(std::strlen(code), sizeof r.Code - 1));
    r.LayerCode = layerCode;
    r.Level = static_cast<int16_t>(level);
    r.Parent = static_cast<int16_t>(parent);
    // A wrong previous position in every old record, so that the ones the replay rewrites can be
    // told from the one it leaves alone.
    r.PrevPos = 4242;
    r.Date = kToday;
    return r;
  };
  const HierarchyItem north = MakeItemImage(4, "North", 3);
  b.AddOld(old(-1, "H0004", 3, 0, 0), &north);
  b.AddOld(old(0, "H0004", 3, 2, 0));
  b.AddOld(old(0, "C1", 2, 4, 1001));
  b.AddOld(old(0, "C1234567890", 2, 4, 1001));  // eleven characters, no such unit
  b.AddOld(old(0, "C2", 2, 4, 1001));
  LoadAndReplay(b);
  EXPECT_EQ(doc->Units[Unit("C1")].Item, 4);
  EXPECT_EQ(doc->Units[Unit("C2")].Item, 4);
  // An equal size shows that the old records were updated in place and not replaced by the longer
  // new form.
  ASSERT_EQ(JournalLength(), b.Size());
  File f;
  ASSERT_TRUE(f.Open(JournalPath(), File::kRead));
  std::vector<uint8_t> bytes(b.Size());
  ASSERT_EQ(f.Read(bytes.data(), bytes.size()), bytes.size());
  // Only the previous-record words changed; they now follow the file.
  std::vector<uint8_t> expected = b.Bytes();
  // The header takes 512 bytes. An old record takes 4 for its marker and 36 for itself, and the
  // first one has an image of 260 after it. That puts the second at 812, the third at 852 and the
  // fifth at 932, past the unknown unit's record at 892.
  const uint32_t first = 512, second = first + 4 + 36 + 260, third = second + 40, fifth = third + 80;
  // The previous-record word lies 24 bytes into an old record, after the 4 bytes of the marker.
  auto setPrev = [&](uint32_t at, uint32_t value) { std::memcpy(&expected[at + 4 + 24], &value, 4); };
  setPrev(first, 0);
  setPrev(second, first);
  setPrev(third, 0);
  setPrev(fifth, 0);  // the first record of C2; the unknown unit's record keeps its word
  // LoadAndReplay set the saved length in its own copy of the builder, so the header in the file
  // may differ from the one in b. It is taken over here to keep the comparison to the records.
  std::memcpy(&expected[0], &bytes[0], sizeof(JournalHeader));
  for (size_t i = 0; i < bytes.size(); ++i) ASSERT_EQ(bytes[i], expected[i]) << "byte " << i;
}

TEST_F(Journal, HostileRecordsAreSkipped) {
  // Fills the whole code field, "H" and then only fours, so that code which read it as a C string
  // would run on into the next field.
  auto noNul = [] {
    JournalRecord r = MakeJournalRecord(0, ItemCode(4), 3, 0, kToday);
    std::memset(r.Code, '4', sizeof r.Code);
    r.Code[0] = 'H';
    return r;
  };
  auto imageOfLevel = [](int n, int level) { return MakeItemImage(n, "Bad", level); };
  struct Case {
    const char* what;
    std::function<void(JournalBuilder&)> add;
  } cases[] = {
      {"fixed item moved", [](JournalBuilder& b) { b.Add(MakeJournalRecord(0, "H0003", 3, 0, kToday)); }},
      {"item above the limit",
       [&](JournalBuilder& b) {
         // Image and record agree on level 3 here, so the item number is the only thing wrong with
         // this record.
         const HierarchyItem i = imageOfLevel(25003, 3);
         b.Add(MakeJournalRecord(-1, "H25003", 3, 0, kToday), &i);
       }},
      {"huge item number", [](JournalBuilder& b) { b.Add(MakeJournalRecord(0, "H99999999999", 3, 2, kToday)); }},
      {"code without digits", [](JournalBuilder& b) { b.Add(MakeJournalRecord(0, "Hxyz", 3, 2, kToday)); }},
      {"code without NUL", [&](JournalBuilder& b) { b.Add(noNul()); }},
      {"new item of root level",
       [&](JournalBuilder& b) {
         const HierarchyItem i = imageOfLevel(5, 6);
         b.Add(MakeJournalRecord(-1, ItemCode(5), 6, 0, kToday), &i);
       }},
      {"new item of level -3",
       [&](JournalBuilder& b) {
         // The record itself says level 3 and only the image says -3, so the replay has to check
         // the level in the image as well.
         const HierarchyItem i = imageOfLevel(5, -3);
         b.Add(MakeJournalRecord(-1, ItemCode(5), 3, 0, kToday), &i);
       }},
      {"parent two levels up", [](JournalBuilder& b) { b.Add(MakeJournalRecord(0, ItemCode(4), 3, 1, kToday)); }},
      {"parent the root", [](JournalBuilder& b) { b.Add(MakeJournalRecord(0, ItemCode(4), 3, 0, kToday)); }},
      {"parent past the items", [](JournalBuilder& b) { b.Add(MakeJournalRecord(0, ItemCode(4), 3, 30000, kToday)); }},
      {"negative parent", [](JournalBuilder& b) { b.Add(MakeJournalRecord(0, ItemCode(4), 3, -5, kToday)); }},
      {"item of another level", [](JournalBuilder& b) { b.Add(MakeJournalRecord(0, ItemCode(4), 4, 1, kToday)); }},
      {"item level out of range", [](JournalBuilder& b) { b.Add(MakeJournalRecord(0, ItemCode(4), -300, 2, kToday)); }},
      {"item not created yet", [](JournalBuilder& b) { b.Add(MakeJournalRecord(0, ItemCode(900), 3, 2, kToday)); }},
      {"unit into a district", [](JournalBuilder& b) { b.Add(UnitMove("C2", 2)); }},
      {"unit into the root", [](JournalBuilder& b) { b.Add(UnitMove("C2", 0)); }},
      {"unit past the items", [](JournalBuilder& b) { b.Add(UnitMove("C2", 31000)); }},
      {"unit negative parent", [](JournalBuilder& b) { b.Add(UnitMove("C2", -1)); }},
      {"unknown type", [](JournalBuilder& b) { b.Add(MakeJournalRecord(77777, ItemCode(4), 3, 2, kToday)); }},
      {"merge into itself", [](JournalBuilder& b) { b.Add(MakeJournalRecord(-5, ItemCode(4), 3, 4, kToday)); }},
      {"merge into nothing", [](JournalBuilder& b) { b.Add(MakeJournalRecord(-5, ItemCode(4), 3, 32000, kToday)); }},
      {"merge into a district", [](JournalBuilder& b) { b.Add(MakeJournalRecord(-5, ItemCode(4), 3, 2, kToday)); }},
      {"link to no item", [](JournalBuilder& b) { b.Add(MakeJournalRecord(-6, "C2", 2, -9, kToday, 3, 1001)); }},
      {"delete a fixed item", [](JournalBuilder& b) { b.Add(MakeJournalRecord(-2, "H0002", 4, 0, kToday)); }},
      {"delete an item not created",
       [](JournalBuilder& b) { b.Add(MakeJournalRecord(-2, ItemCode(25000), 3, 0, kToday)); }},
      {"change of an item not created",
       [&](JournalBuilder& b) {
         // The image is well formed, so the record can only be turned down because item 25000 was
         // never created.
         const HierarchyItem i = imageOfLevel(25000, 3);
         b.Add(MakeJournalRecord(-3, ItemCode(25000), 3, 0, kToday), &i);
       }},
      {"date at the end of time", [](JournalBuilder& b) { b.Add(UnitMove("C2", 4, 3, 1001, 0xFFFFFFFFu)); }},
      {"marker of nothing", [](JournalBuilder& b) { b.Add(MakeJournalRecord(-4, ItemCode(4), 3, 2, kToday)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each bad record stands between good ones: territory 4 is created before it and C1 is moved
    // after it. C1 arriving in territory 4 proves that the replay skipped the bad record and went
    // on. The bad unit records use C2, so finding it still in territory 3 proves that they had no
    // effect.
    JournalBuilder b = WithTerritory4();
    c.add(b);
    b.Add(UnitMove("C1", 4));
    LoadAndReplay(b);
    EXPECT_EQ(doc->ItemCount, 4);
    EXPECT_EQ(doc->Items[4].Level, 3);
    EXPECT_EQ(doc->Items[4].Parent, 2);
    EXPECT_EQ(doc->Units[Unit("C1")].Item, 4);
    EXPECT_EQ(doc->Units[Unit("C2")].Item, 3);
    EXPECT_EQ(doc->Items[2].Level, 4);
    EXPECT_TRUE(zw::test::ChainsConsistent(*doc));
    EXPECT_EQ(view->Replaying, 0);
  }
}

TEST_F(Journal, TruncatedRecordsAtTheEndStopTheReplayCleanly) {
  struct Case {
    uint32_t tornBytes;
  } cases[] = {{1}, {4}, {20}, {52}, {200}};
  // The uncut record has 312 bytes, and each length breaks it at another place: 1 inside the
  // marker, 4 right after it, 20 inside the record, 52 where the image should start and 200 inside
  // the image.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tornBytes);
    JournalBuilder b = WithTerritory4();
    b.Add(UnitMove("C1", 4));
    JournalBuilder tail;
    const HierarchyItem image = MakeItemImage(5, "Cut", 3);
    tail.Add(MakeJournalRecord(-1, ItemCode(5), 3, 0, kToday), &image);
    // The tail was built in a journal of its own, so its header is skipped and only the first
    // bytes of the record are taken.
    b.Raw(tail.Bytes().data() + sizeof(JournalHeader), c.tornBytes);
    // Written as if opened without the cut, so the replay meets the tail.
    ASSERT_TRUE(b.WriteTo(JournalPath()));
    Program().DocPath = WorkDir() + "plan.atr";
    MakeDocument();
    ASSERT_TRUE(Load());
    // Load has had its chance to cut the tail by now, so the torn bytes are appended once more to
    // the open file, just before the replay.
    doc->JournalFile->Seek(doc->JournalFile->Length());
    doc->JournalFile->Write(tail.Bytes().data() + sizeof(JournalHeader), c.tornBytes);
    doc->ReplayJournal();
    // The complete records ahead of the tail are applied, and the torn one creates no item 5.
    EXPECT_EQ(doc->ItemCount, 4);
    EXPECT_EQ(doc->Units[Unit("C1")].Item, 4);
    EXPECT_EQ(view->Replaying, 0);
  }
}

TEST_F(Journal, EmptyOrNewerJournalsReplayNothing) {
  LoadFresh();
  // A fresh journal holds no records, so this replay must leave the three initial items alone and
  // show no message.
  doc->ReplayJournal();
  EXPECT_TRUE(ui.Messages().empty());
  EXPECT_EQ(doc->ItemCount, 3);

  // A journal that became newer while open is not read.
  JournalHeader header{};
  ASSERT_TRUE(doc->ReadJournalHeader(header));
  // Only the version in the header is raised above 161. The record appended below has an ordinary
  // marker and would be readable, so it is the header that makes the replay refuse.
  header.Version = 162;
  ASSERT_TRUE(doc->WriteJournalHeader(header));
  const JournalRecord r = MakeJournalRecord(0, "C1", 2, 3, kToday, 3, 1001);
  const uint32_t marker = 161;
  doc->JournalFile->Seek(doc->JournalFile->Length());
  doc->JournalFile->Write(&marker, 4);
  doc->JournalFile->Write(&r, sizeof r);
  doc->ReplayJournal();
  ASSERT_EQ(ui.Messages().size(), 1u);
  EXPECT_EQ(ui.Messages()[0].text, Program().FormatError(10069));
  // The record would move C1 to territory 3, where it already is, so its item could not reveal a
  // replay. The last journal position can: it would no longer be 0.
  EXPECT_EQ(doc->Units[Unit("C1")].LastJournalPos, 0u);
  EXPECT_EQ(view->Replaying, 0);
}

// A box that never returns: the replay must put its flags back anyway.
class ThrowingUi : public zw::ScriptedUi {
 public:
  // The replay reports a journal of a newer version through a message box, so throwing here leaves
  // the replay while its flags are set.
  int MessageBox(const std::string&, const std::string&, zw::MsgButtons, zw::MsgIcon) override {
    throw std::runtime_error("no answer");
  }
};

TEST_F(Journal, ReplayingFlagsAreRestoredWhenTheReplayIsLeftByAnException) {
  LoadFresh();
  JournalHeader header{};
  ASSERT_TRUE(doc->ReadJournalHeader(header));
  header.Version = 170;
  ASSERT_TRUE(doc->WriteJournalHeader(header));
  const JournalRecord r = MakeJournalRecord(0, "C1", 2, 3, kToday, 3, 1001);
  const uint32_t marker = 161;
  doc->JournalFile->Seek(doc->JournalFile->Length());
  doc->JournalFile->Write(&marker, 4);
  doc->JournalFile->Write(&r, sizeof r);
  ThrowingUi throwing;
  zw::SetUi(&throwing);
  // Moved away from the alignment date on purpose. If the replay did not put the date back when
  // left by the exception, the check below would find yesterday.
  doc->RecordDate = kToday - 86400;
  EXPECT_THROW(doc->ReplayJournal(), std::runtime_error);
  // The scripted UI goes back in before the checks, so that nothing later in the test can reach
  // the throwing one, which lives only as long as this function.
  zw::SetUi(&ui);
  EXPECT_EQ(view->Replaying, 0);
  EXPECT_FALSE(doc->Journal.Replaying);
  EXPECT_EQ(doc->RecordDate, doc->AlignmentDate);
  // A wait state begun by the replay must also be ended when the exception passes through, which
  // brings the depth back to 0.
  EXPECT_EQ(throwing.WaitDepth(), 0);
  // Appends work again afterwards.
  const uint64_t length = JournalLength();
  // A replaying flag left set would make this append do nothing. Growth by 52 bytes, a marker and
  // a unit record, shows that the journal accepts records again.
  doc->AppendJournalRecord(0, Unit("C1"), JOURNAL_UNIT);
  EXPECT_EQ(JournalLength(), length + 52);
}

}  // namespace
