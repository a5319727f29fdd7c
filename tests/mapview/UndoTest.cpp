// Undo and redo: each user action replays as one group, both ways, through
// the ordinary alignment operations; the log never loses part of an action.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>

#include <fstream>
#include <string>
#include <vector>

#include "document/Globals.h"
#include "document/ZonewrightDoc.h"
#include "mapview/ZonewrightView.h"
#include "platform/File.h"
#include "platform/Text.h"
#include "resources/CommandIds.h"
#include "shell/ZonewrightApp.h"
#include "document/HierarchyItems.h"
#include "tests/support/ChainChecks.h"
#include "tests/support/JournalMapFixture.h"

namespace {

using zw::test::ChainsConsistent;

// Counties C1..C6 are units 1..6, towns T1..T4 units 7..10 (T1, T2 in C1).
class Undo : public zw::test::JournalMapTest {
 protected:
  void SetUp() override {
    JournalMapTest::SetUp();
    // A titled document, so that closing and opening it again finds its journal.
    zw::File journal;
    // Creates plan.aln empty, or empties one left behind. The path is set before the document is
    // made again and loaded, so the document under test is the titled one.
    ASSERT_TRUE(journal.Open(WorkDir() + "plan.aln", zw::File::kReadWrite | zw::File::kCreate | zw::File::kTruncate));
    journal.Close();
    theApp.DocPath = WorkDir() + "plan.atr";
    MakeDocument();
    ASSERT_TRUE(Load());
    view->CurrentLevel = LEVEL_TERRITORY;
    view->SetTool(TOOL_ALIGNMENT);
    alpha = AddItem(LEVEL_TERRITORY, "Alpha", 2);
    bravo = AddItem(LEVEL_TERRITORY, "Bravo", 2);
  }

  // One user action of the given tool assigning units to a territory.
  void Action(uint32_t tool, std::vector<int> units, int territory) {
    // Records with the same group number are undone and redone together. Without a new number this
    // action would merge with the one before it.
    ++view->UndoGroup;
    view->SetTool(tool);
    view->AutoAligning = tool == TOOL_AUTO_ALIGN_REGION;
    // AssignUnit is given no destination; it takes the current item of the territory level, so
    // this must be set before the loop.
    doc->CurrentItem[LEVEL_TERRITORY] = territory;
    for (int u : units) view->AssignUnit(u, false);
    view->AutoAligning = 0;
    view->SetTool(TOOL_ALIGNMENT);
  }

  // The item of every unit, towns included, so a linked town left behind shows up in a comparison.
  // Unit u is at index u - 1.
  std::vector<int> UnitItems() const {
    std::vector<int> items;
    for (int u = 1; u <= doc->UnitCount; ++u) items.push_back(doc->Units[u].Item);
    return items;
  }
  // Packs parent and level into one number, so that either change shows: parent 2 at level 1 gives
  // 201. A deleted item has a negative level and so gives a different number.
  std::vector<int> ItemParents() const {
    std::vector<int> parents;
    for (int i = 0; i <= doc->ItemCount; ++i) parents.push_back(doc->Items[i].Parent * 100 + doc->Items[i].Level);
    return parents;
  }
  std::string Text(bool redo) const { return view->UndoMenuText(redo, nullptr); }
  bool Enabled(bool redo) const {
    bool enabled = false;
    view->UndoMenuText(redo, &enabled);
    return enabled;
  }

  int alpha = 0, bravo = 0;
};

TEST_F(Undo, MenuTextsNameTheNewestActionAndTheNextRedo) {
  EXPECT_EQ(Text(false), "Nothing to Undo\tCtrl+Z");
  EXPECT_FALSE(Enabled(false));
  EXPECT_EQ(Text(true), "Nothing to Redo\tCtrl+A");
  EXPECT_FALSE(Enabled(true));
  // Three counties in one action and two in the next: the menu speaks of groups, so a single undo
  // below moves past both records of the auto align.
  Action(TOOL_ALIGNMENT, {1, 2, 3}, alpha);
  Action(TOOL_AUTO_ALIGN_REGION, {4, 5}, bravo);
  EXPECT_EQ(Text(false), "Undo Auto Align\tCtrl+Z");
  EXPECT_TRUE(Enabled(false));
  view->OnEditUndo();
  EXPECT_EQ(Text(false), "Undo Alignment\tCtrl+Z");
  EXPECT_EQ(Text(true), "Redo Auto Align\tCtrl+A");
  EXPECT_TRUE(Enabled(true));
  view->OnEditUndo();
  EXPECT_EQ(Text(false), "Nothing to Undo\tCtrl+Z");
  EXPECT_EQ(Text(true), "Redo Alignment\tCtrl+A");
  // Every hierarchy action reads the same; an unknown action has no name.
  const struct {
    uint16_t action;
    const char* undo;
    const char* redo;
  } names[] = {
      {UNDO_DELETE_ITEM, "Undo Hierarchy Change\tCtrl+Z", "Redo Hierarchy Change\tCtrl+A"},
      {UNDO_REPARENT_ITEM, "Undo Hierarchy Change\tCtrl+Z", "Redo Hierarchy Change\tCtrl+A"},
      {UNDO_DELETE_MEMBER, "Undo Hierarchy Change\tCtrl+Z", "Redo Hierarchy Change\tCtrl+A"},
      {UNDO_ADD_ITEM, "Undo Hierarchy Change\tCtrl+Z", "Redo Hierarchy Change\tCtrl+A"},
      {UNDO_RENAME_ITEM, "Undo Hierarchy Change\tCtrl+Z", "Redo Hierarchy Change\tCtrl+A"},
      {UNDO_DELETE_ANNOTATION, "Undo Delete Object\tCtrl+Z", "Redo Delete Object\tCtrl+A"},
      {4711, "\tCtrl+Z", "\tCtrl+A"},
  };
  for (const auto& n : names) {
    SCOPED_TRACE(n.action);
    // Setting both to 0 empties the log, so the next record lands in slot 0.
    view->UndoPos = view->UndoLimit = 0;
    ++view->UndoGroup;
    view->AddUndoRecord(n.action, 0, 0, 0, 0);
    EXPECT_EQ(Text(false), n.undo);
    // Stepping the position back by hand, with UndoLimit left at 1, makes the record the next redo
    // without replaying it. Its zero arguments name no real object to replay on.
    view->UndoPos = 0;
    EXPECT_EQ(Text(true), n.redo);
  }
}

TEST_F(Undo, UndoThenRedoGivesBackTheSameArraysAndTheJournalAgrees) {
  const std::vector<int> before = UnitItems();
  Action(TOOL_ALIGNMENT, {1, 2}, alpha);
  Action(TOOL_ALIGNMENT, {3}, bravo);
  // County 1 is moved a second time, so undo must bring it back to Alpha and not straight to where
  // it started.
  Action(TOOL_ALIGNMENT, {1}, bravo);
  const std::vector<int> after = UnitItems();
  const std::vector<int> parents = ItemParents();
  EXPECT_EQ(doc->Units[7].Item, bravo);  // T1 followed C1

  // Undo goes from the newest action to the oldest, so the first step takes back only the last
  // move of county 1.
  view->OnEditUndo();
  EXPECT_EQ(doc->Units[1].Item, alpha);
  EXPECT_EQ(doc->Units[7].Item, alpha);  // the linked town follows back, without a record of its own
  view->OnEditUndo();
  view->OnEditUndo();
  EXPECT_EQ(UnitItems(), before);
  EXPECT_FALSE(Enabled(false));
  EXPECT_TRUE(ChainsConsistent(*doc));
  for (int i = 0; i < 3; ++i) view->OnEditRedo();
  EXPECT_EQ(UnitItems(), after);
  EXPECT_EQ(ItemParents(), parents);
  EXPECT_FALSE(Enabled(true));
  EXPECT_TRUE(ChainsConsistent(*doc));
  // A disabled command does nothing, also when it comes from a key.
  view->OnEditRedo();
  EXPECT_EQ(UnitItems(), after);

  // The journal holds the undone and redone moves as changes of their own:
  // replaying it gives the same alignment.
  StampJournalSaved();
  CloseDocument();
  MakeDocument();
  ASSERT_TRUE(Load());
  doc->ReplayJournal();
  EXPECT_TRUE(ui.Messages().empty());
  // Bravo was added right after Alpha and is the last item, so neither undo nor redo has left an
  // extra item in the journal.
  EXPECT_EQ(doc->ItemCount, alpha + 1);
  EXPECT_EQ(UnitItems(), after);
  // Replaying the journal is no user action and must leave the undo log empty.
  EXPECT_EQ(view->UndoPos, 0);
}

TEST_F(Undo, ANewActionAfterUndoEndsTheRedoHistory) {
  Action(TOOL_ALIGNMENT, {1}, alpha);
  view->OnEditUndo();
  EXPECT_TRUE(Enabled(true));
  Action(TOOL_ALIGNMENT, {2}, bravo);
  EXPECT_EQ(Text(true), "Nothing to Redo\tCtrl+A");
  EXPECT_FALSE(Enabled(true));
  // Records below UndoPos can be undone, and those from UndoPos up to UndoLimit can be redone.
  // Equal values mean that the new assignment has cut off the old redo records.
  EXPECT_EQ(view->UndoLimit, view->UndoPos);
}

TEST_F(Undo, ReplayReassignsHiddenUnitsAndWorksAtTheTerritoryLevelWhateverTheMapShows) {
  const int d1 = AddItem(LEVEL_DISTRICT, "D1", 1);
  const int d2 = AddItem(LEVEL_DISTRICT, "D2", 1);
  const int west = AddItem(LEVEL_TERRITORY, "West", d1);
  const int east = AddItem(LEVEL_TERRITORY, "East", d2);
  // The same county goes to West and then to East, so undo has to give it back to West, which is
  // hidden by then.
  Action(TOOL_ALIGNMENT, {2}, west);
  Action(TOOL_ALIGNMENT, {2}, east);
  doc->Items[west].Flags &= ~ITEM_DISPLAYED;  // hidden by the display filters
  // The map now shows districts, while the records hold territories. Undo must work at the
  // territory level for the replay and then put the shown level back.
  view->CurrentLevel = LEVEL_DISTRICT;
  view->OnEditUndo();
  EXPECT_EQ(doc->Units[2].Item, west);
  // The unchanged parents show that the county was moved between territories and that no territory
  // was moved between districts.
  EXPECT_EQ(doc->Items[west].Parent, d1);
  EXPECT_EQ(doc->Items[east].Parent, d2);
  EXPECT_EQ(view->CurrentLevel, LEVEL_DISTRICT);
  EXPECT_EQ(view->CurrentTool, TOOL_ALIGNMENT);
  EXPECT_TRUE(ChainsConsistent(*doc));
}

TEST_F(Undo, ADeletedTerritoryComesBackFirstAndThenItsUnits) {
  Action(TOOL_ALIGNMENT, {1, 2}, alpha);
  // The delete as the hierarchy tab does it: members to item 3, then 11023.
  ++view->UndoGroup;
  // Moving the members to item 3 writes their records into this group, ahead of the record for the
  // delete itself.
  view->DeleteItem(alpha);
  // This record must come last. Undo reads the group backwards, so the territory exists again
  // before its units are assigned to it; redo reads forwards and moves the units out before the
  // item goes.
  view->AddUndoRecord(UNDO_DELETE_ITEM, static_cast<uint32_t>(alpha), LEVEL_TERRITORY, 0, 0);
  // A deleted item keeps its slot and is marked by a negative level, which is why its number stays
  // valid for undo.
  ASSERT_LT(doc->Items[alpha].Level, 0);
  ASSERT_EQ(doc->Units[1].Item, 3);
  view->OnEditUndo();
  EXPECT_EQ(doc->Items[alpha].Level, LEVEL_TERRITORY);
  EXPECT_EQ(doc->Items[alpha].Parent, 2);
  EXPECT_TRUE(doc->Items[alpha].Flags & ITEM_DISPLAYED);
  EXPECT_EQ(doc->Units[1].Item, alpha);
  EXPECT_EQ(doc->Units[2].Item, alpha);
  EXPECT_TRUE(ChainsConsistent(*doc));
  view->OnEditRedo();
  EXPECT_LT(doc->Items[alpha].Level, 0);
  EXPECT_EQ(doc->Units[1].Item, 3);
  EXPECT_TRUE(ChainsConsistent(*doc));
}

TEST_F(Undo, ADestinationCreatedByTheActionGoesAwayWithItsUnits) {
  ++view->UndoGroup;
  // Adding the item writes its own undo record into the group opened above, so the item and the
  // two assignments form one action.
  ASSERT_EQ(AddHierarchyItem(LEVEL_TERRITORY, "Gamma"), AddItemResult::Added);
  // Items count from 0 to ItemCount inclusive, so ItemCount is the number of the item just added.
  const int gamma = doc->ItemCount;
  doc->CurrentItem[LEVEL_TERRITORY] = gamma;
  view->AssignUnit(4, false);
  view->AssignUnit(5, false);
  ASSERT_EQ(doc->Units[4].Item, gamma);
  view->OnEditUndo();  // one group: units back, then the item deleted
  EXPECT_EQ(doc->Units[4].Item, 3);
  EXPECT_EQ(doc->Units[5].Item, 3);
  EXPECT_LT(doc->Items[gamma].Level, 0);
  // A single undo must have emptied the log. Anything left would mean that the new item and its
  // units had been recorded as separate actions.
  EXPECT_FALSE(Enabled(false)) << Text(false);
  EXPECT_TRUE(ChainsConsistent(*doc));
  // Redo runs oldest first: the item returns in the same slot, and then the units can be assigned
  // to it.
  view->OnEditRedo();
  EXPECT_EQ(doc->Items[gamma].Level, LEVEL_TERRITORY);
  EXPECT_EQ(doc->Units[4].Item, gamma);
  EXPECT_EQ(doc->Units[5].Item, gamma);
  EXPECT_TRUE(ChainsConsistent(*doc));
}

TEST_F(Undo, AFullLogDropsEarlierGroupsButNeverPartOfTheCurrentAction) {
  struct Case {
    const char* name;
    std::vector<int> groupSizes;  // earlier groups filling the log, oldest first
    int32_t posAfterAssign;       // UndoPos once the new assignment is written
  };
  // The log makes room by dropping whole groups from the front. One full group leaves only the new
  // record, at position 1; with groups of 10 and kUndoLogRecords - 10, only the 10 go. When the
  // current action alone fills the log there is nothing to drop, so it grows past kUndoLogRecords
  // by one.
  const Case cases[] = {
      {"one earlier group fills the log", {kUndoLogRecords}, 1},
      {"the oldest of two earlier groups goes", {10, kUndoLogRecords - 10}, kUndoLogRecords - 10 + 1},
      {"the current action fills the log", {}, kUndoLogRecords + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view->UndoPos = view->UndoLimit = 0;
    // County 1 starts from item 3, so that assigning it to Alpha is a real change and undo has a
    // known item to return to.
    MoveUnit(1, 3);
    for (int size : c.groupSizes) {
      ++view->UndoGroup;
      // The filler uses an action number that undo does not know, so the records take up room
      // without standing for any change.
      for (int i = 0; i < size; ++i) view->AddUndoRecord(4711, 0, 0, 0, 0);
    }
    ++view->UndoGroup;
    // These fillers carry the group number just opened, so they belong to the same action as the
    // assignment that follows.
    if (c.groupSizes.empty())
      for (int i = 0; i < kUndoLogRecords; ++i) view->AddUndoRecord(4711, 0, 0, 0, 0);
    doc->CurrentItem[LEVEL_TERRITORY] = alpha;
    view->AssignUnit(1, false);
    EXPECT_EQ(view->UndoPos, c.posAfterAssign);
    // With two earlier groups the newer one is now at the front, one number below the current.
    // Otherwise the front record belongs to the current action. The log keeps group numbers in 16
    // bits, hence the cast.
    EXPECT_EQ(view->UndoLog[0].Group, static_cast<uint16_t>(view->UndoGroup - (c.groupSizes.size() > 1 ? 1 : 0)));
    view->OnEditUndo();
    EXPECT_EQ(doc->Units[1].Item, 3);  // the assignment was never dropped
    // Undo takes back the whole current group: all kUndoLogRecords + 1 records in the last case,
    // and just the assignment in the others.
    EXPECT_EQ(view->UndoPos, c.posAfterAssign - (c.groupSizes.empty() ? kUndoLogRecords + 1 : 1));
  }
}

TEST_F(Undo, DroppingTheOldestGroupKeepsWhatRedoCanReplay) {
  // Three groups of two records, marked by Object as 0, 0, 1, 1, 2, 2.
  for (int g = 0; g < 3; ++g) {
    ++view->UndoGroup;
    for (int i = 0; i < 2; ++i) view->AddUndoRecord(4711, static_cast<uint32_t>(g), 0, 0, 0);
  }
  view->UndoPos = 4;  // the newest group undone
  view->DropOldestUndoGroup();
  // The position and the limit both move down by the two dropped records, from 4 to 2 and from 6
  // to 4. The log now reads 1, 1, 2, 2, and the undone group 2 can still be redone.
  EXPECT_EQ(view->UndoPos, 2);
  EXPECT_EQ(view->UndoLimit, 4);
  EXPECT_EQ(view->UndoLog[0].Object, 1u);
  EXPECT_EQ(view->UndoLog[3].Object, 2u);
}

// Overwrites the link to the previous record directly in the journal file, behind the open
// document. The record's fields start 4 bytes after its position, and the stream writes its data
// out when it closes at the end of the function.
void PatchPrevPos(const std::string& path, uint64_t recordPos, uint32_t prevPos) {
  std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(static_cast<std::streamoff>(recordPos + 4 + offsetof(JournalRecord, PrevPos)));
  f.write(reinterpret_cast<const char*>(&prevPos), 4);
}

TEST_F(Undo, RenameUndoTakesTheNameOfTheLastEarlierImage) {
  enum Damage { None, PointsAtItself, PointsForward };
  for (Damage damage : {None, PointsAtItself, PointsForward}) {
    SCOPED_TRACE(damage);
    const int item = AddItem(LEVEL_TERRITORY, "First", 2);
    // ReparentItem moves the item under the current district, so a new one is made current for
    // each round, named D0, D1 and D2.
    doc->CurrentItem[LEVEL_DISTRICT] = AddItem(LEVEL_DISTRICT, "D" + std::to_string(damage), 1);
    view->ReparentItem(item, false);  // a record without an image in the item's chain
    zw::CopyToField(doc->Items[item].Name, sizeof doc->Items[item].Name, "Second");
    doc->AppendJournalRecord(JOURNAL_ITEM_CHANGED, item, JOURNAL_ITEM);
    // The position of the record holding "Second". Undo starts here and follows the links back
    // past the reparent record to the image with "First".
    const uint32_t renamed = doc->Items[item].LastJournalPos;
    // Links must lead to earlier positions. One that points at its own record would otherwise be
    // followed for ever, and one that points forward leads into bytes that are no earlier image.
    if (damage == PointsAtItself) PatchPrevPos(doc->JournalFile->Path(), renamed, renamed);
    if (damage == PointsForward) PatchPrevPos(doc->JournalFile->Path(), renamed, renamed + 10);
    ++view->UndoGroup;
    view->AddUndoRecord(UNDO_RENAME_ITEM, static_cast<uint32_t>(item), renamed, 0, 0);
    view->OnEditUndo();
    // With a damaged link no earlier image can be reached, so undo keeps the present name. Redo
    // needs no link, since it reads the name at the recorded position itself.
    EXPECT_STREQ(doc->Items[item].Name, damage == None ? "First" : "Second");
    view->OnEditRedo();
    EXPECT_STREQ(doc->Items[item].Name, "Second");
  }
}

TEST_F(Undo, DeletedAnnotationsComeBackUnlessClearAllRemovedThem) {
  for (uint32_t kind : {uint32_t{TOOL_TEXT}, uint32_t{TOOL_PUSHPIN}, uint32_t{TOOL_LINE}}) {
    SCOPED_TRACE(kind);
    // Each kind keeps its slots in its own array and has its own deleted bit: 0x400 for pushpins,
    // 0x2 for texts and lines. Slot 5 is used in all three.
    uint32_t* flags = nullptr;
    uint32_t deleted = 0x2;
    if (kind == TOOL_TEXT) {
      doc->Texts[5].Flags = 0x1;
      flags = &doc->Texts[5].Flags;
    } else if (kind == TOOL_PUSHPIN) {
      doc->Pushpins[5].Flags = 0x100;
      flags = &doc->Pushpins[5].Flags;
      deleted = 0x400;
    } else {
      doc->Symbols[5].Kind = TOOL_LINE;
      doc->Symbols[5].Flags = 0;
      flags = &doc->Symbols[5].Flags;
    }
    // Does what a user's delete does: one group with one record of the slot and its kind, and then
    // the deleted bit. The kind tells undo which array the slot number belongs to.
    auto erase = [&] {
      ++view->UndoGroup;
      view->AddUndoRecord(UNDO_DELETE_ANNOTATION, 5, kind, 0, 0);
      *flags |= deleted;
    };
    erase();
    view->OnEditUndo();
    EXPECT_FALSE(*flags & deleted);
    view->OnEditRedo();
    EXPECT_TRUE(*flags & deleted);
    // Delete, then Clear All of the kind: Undo must not revive a cleared slot.
    view->OnEditUndo();
    erase();
    *flags = 0;
    if (kind == TOOL_LINE) doc->Symbols[5].Kind = 0;
    // Lines lie in the same array as rectangles, so clearing by the rectangle tool must drop the
    // records of lines too.
    view->DropAnnotationUndoRecords(kind == TOOL_LINE ? uint32_t{TOOL_RECTANGLE} : kind);
    EXPECT_EQ(Text(false), "Nothing to Undo\tCtrl+Z");
    view->OnEditUndo();
    EXPECT_EQ(*flags, 0u);
  }
}

// The commands reach the view through its window, by their wx ids.
TEST_F(Undo, TheViewWindowAnswersTheEditCommandsAndTheirMenuTexts) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "undo");
  ASSERT_TRUE(view->Create(frame));
  Action(TOOL_ALIGNMENT, {1}, alpha);
  // Asks the view for a command's state as a menu would, by sending it an update event and reading
  // back the enabled state and text. The handlers run at once, without an event loop.
  auto update = [&](int command) {
    wxUpdateUIEvent event(zw::WxId(command));
    event.SetEventObject(view.get());
    view->ProcessWindowEvent(event);
    return std::make_pair(event.GetEnabled(), event.GetText().ToStdString());
  };
  EXPECT_EQ(update(TOOL_UNDO), std::make_pair(true, std::string("Undo Alignment\tCtrl+Z")));
  EXPECT_EQ(update(TOOL_REDO), std::make_pair(false, std::string("Nothing to Redo\tCtrl+A")));
  wxCommandEvent undo(wxEVT_MENU, zw::WxId(TOOL_UNDO));
  view->ProcessWindowEvent(undo);
  EXPECT_EQ(doc->Units[1].Item, 3);
  EXPECT_EQ(update(TOOL_REDO), std::make_pair(true, std::string("Redo Alignment\tCtrl+A")));
  wxCommandEvent redo(wxEVT_MENU, zw::WxId(TOOL_REDO));
  view->ProcessWindowEvent(redo);
  EXPECT_EQ(doc->Units[1].Item, alpha);
  // The document and its view must go before the frame: a wx window deletes its children, so
  // destroying the frame first would delete the view while the test still holds it.
  CloseDocument();  // the view's window goes with it
  frame->Destroy();
  // Destroy only marks a top-level window for deletion, so pending events are run here to let the
  // frame go before the test ends.
  wxYield();
}

}  // namespace
