// Undo and redo inside the journal's actions: an action's records go out in
// one write, and undo reads records back by their position.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/JournalState.h"
#include "document/UndoLog.h"
#include "document/ViewTypes.h"
#include "document/ZonewrightDoc.h"
#include "platform/File.h"
#include "platform/Text.h"
#include "tests/support/JournalMapFixture.h"

namespace {

using zw::File;

class UndoJournal : public zw::test::JournalMapTest {
 protected:  uint64_t JournalLength() const { return File::SizeOf(JournalPath()); }
};

// Counts the writes that reach one file while it lives.
class WriteCounter {
 public:
  explicit WriteCounter(const std::string& path) {
    zw::SetFileStepHook([this, path](zw::FileStep step, const std::string& file) {
      if (step == zw::FileStep::Write && file == path) ++writes;
      return true;
    });
  }
  ~WriteCounter() { zw::SetFileStepHook(nullptr); }
  WriteCounter(const WriteCounter&) = delete;
  WriteCounter& operator=(const WriteCounter&) = delete;
  int writes = 0;
};

TEST_F(UndoJournal, AnActionsRecordsGoOutInOneWriteAtItsEndAndUndoReadsThem) {
  LoadFresh();
  const int t = AddItem(3, "North", 2);
  view->SetTool(TOOL_ALIGNMENT);
  ++view->UndoGroup;
  const uint64_t before = JournalLength();
  const std::vector<std::string> codes = {"C1", "C2", "C3", "C4", "C5", "C6"};
  WriteCounter counter(JournalPath());
  {
    CZonewrightDoc::JournalAction action(*doc);
    {
      CZonewrightDoc::JournalAction inner(*doc);  // nested: only the outermost writes
      for (const std::string& code : codes) MoveUnit(Unit(code), t);
    }
    EXPECT_EQ(JournalLength(), before);
    EXPECT_EQ(doc->JournalLength(), before + codes.size() * 52);
    EXPECT_EQ(counter.writes, 0);
  }
  EXPECT_EQ(counter.writes, 1);
  EXPECT_EQ(JournalLength(), before + codes.size() * 52);

  // Undo writes its own records once, and its rename steps read records
  // by position: a rename inside the same action is read back too.
  zw::CopyToField(doc->Items[t].Name, sizeof doc->Items[t].Name, "Renamed");
  {
    CZonewrightDoc::JournalAction action(*doc);
    doc->AppendJournalRecord(JOURNAL_ITEM_CHANGED, t, JOURNAL_ITEM);
    const uint32_t renamed = doc->Items[t].LastJournalPos;
    ++view->UndoGroup;
    view->AddUndoRecord(UNDO_RENAME_ITEM, static_cast<uint32_t>(t), renamed, 0, 0);
    counter.writes = 0;
    view->OnEditUndo();
    EXPECT_STREQ(doc->Items[t].Name, "North");
  }
  for (const std::string& code : codes) EXPECT_EQ(doc->Units[Unit(code)].Item, t) << code;
  counter.writes = 0;
  view->OnEditUndo();
  EXPECT_EQ(counter.writes, 1);
  for (const std::string& code : codes) EXPECT_EQ(doc->Units[Unit(code)].Item, 3) << code;
  EXPECT_EQ(JournalLength(), before + (2 * codes.size()) * 52 + 312);
  EXPECT_TRUE(zw::test::JournalLinkProblems(JournalPath()).empty());

  // The journal replays to the same alignment.
  StampJournalSaved();
  MakeDocument();
  ASSERT_TRUE(Load());
  doc->ReplayJournal();
  for (const std::string& code : codes) EXPECT_EQ(doc->Units[Unit(code)].Item, 3) << code;
}

}  // namespace
