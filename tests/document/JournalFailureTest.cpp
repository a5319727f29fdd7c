// A journal that refuses to grow (a full disk, a journal at the end of its
// 32-bit positions): the changes stay in memory and in order, the user is
// told once per failure, Save refuses until the journal has taken them, and
// nothing counts as saved that is not in the file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/Globals.h"
#include "document/ZonewrightDoc.h"
#include "document/ViewCore.h"
#include "platform/File.h"
#include "document/ProgramContext.h"
#include "tests/support/JournalFixture.h"

namespace zw::test {
namespace {

// No file of this process grows past `bytes` while it lives: writes beyond
// fail as on a full disk (the signal that would end the process is ignored).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(uint64_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    Lift();
    ::signal(SIGXFSZ, oldHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  void Lift() { ::setrlimit(RLIMIT_FSIZE, &old_); }

 private:
  rlimit old_{};
  sighandler_t oldHandler_ = SIG_DFL;
};

constexpr uint64_t kMoveRecord = 4 + sizeof(JournalRecord);

class JournalFailure : public JournalDocumentTest {
 protected:
  // The saved document "plan" with territory "North" and nothing unsaved.
  void SetUp() override {
    JournalDocumentTest::SetUp();
    PrepareFreshJournal();
    MakeDocument();
    ASSERT_TRUE(Load());
    territory = AddItem(LEVEL_TERRITORY, "North", 2);
    ASSERT_TRUE(doc->WriteDocumentFile(Plan()));
    saved = File::SizeOf(JournalPath());
    ui.Clear();
  }
  std::string Plan() const { return WorkDir() + "plan.atr"; }
  int Shown(unsigned id) const {
    int n = 0;
    for (const auto& m : ui.Messages()) n += m.caption.find("#" + std::to_string(id)) != std::string::npos;
    return n;
  }
  bool Told(unsigned id, const std::string& path) const {
    for (const auto& m : ui.Messages())
      if (m.caption.find("#" + std::to_string(id)) != std::string::npos && m.text.find(path) != std::string::npos)
        return true;
    return false;
  }
  // The units of the records after the saved part, in file order.
  std::vector<std::string> UnsavedMoves() const {
    std::vector<std::string> codes;
    for (const JournalEntry& e : ReadJournalEntries(JournalPath()))
      if (e.pos >= saved) codes.push_back(e.record.Code);
    return codes;
  }
  int territory = 0;
  uint64_t saved = 0;
};

TEST_F(JournalFailure, RefusedAppendsStayInOrderAreToldOnceAndReachTheFileLater) {
  const std::vector<uint8_t> atr = ReadBytes(Plan());
  {
    FileSizeLimit full(saved);
    for (const char* code : {"C1", "C2", "C3"}) MoveUnit(Unit(code), territory);
    EXPECT_EQ(File::SizeOf(JournalPath()), saved);  // nothing half-written
    EXPECT_EQ(Shown(10124), 1);
    EXPECT_TRUE(Told(10124, JournalPath()));
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->JournalLength(), saved + 3 * kMoveRecord);

    // Save refuses: nothing is stamped and the document file stays as it was.
    EXPECT_FALSE(doc->WriteDocumentFile(Plan()));
    EXPECT_TRUE(Told(10125, JournalPath()));
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(ReadJournalHeaderOf(JournalPath()).SavedLength, saved);
    EXPECT_EQ(ReadBytes(Plan()), atr);

    // The disk has room again: the next append writes everything waiting.
    full.Lift();
    MoveUnit(Unit("C4"), territory);
  }
  EXPECT_EQ(File::SizeOf(JournalPath()), saved + 4 * kMoveRecord);
  EXPECT_EQ(UnsavedMoves(), (std::vector<std::string>{"C1", "C2", "C3", "C4"}));
  EXPECT_TRUE(JournalLinkProblems(JournalPath()).empty());
  EXPECT_EQ(Shown(10124), 1);  // one failure, one message

  ASSERT_TRUE(doc->WriteDocumentFile(Plan()));
  EXPECT_FALSE(doc->IsModified());
  EXPECT_EQ(ReadJournalHeaderOf(JournalPath()).SavedLength, saved + 4 * kMoveRecord);

  // A later failure is a new one, and told again.
  {
    FileSizeLimit full(File::SizeOf(JournalPath()));
    MoveUnit(Unit("C5"), territory);
  }
  EXPECT_EQ(Shown(10124), 2);
  ASSERT_TRUE(doc->WriteDocumentFile(Plan()));

  CloseDocument();
  ui.Clear();
  Program().DocPath = Plan();
  MakeDocument();
  ASSERT_TRUE(Load());
  ASSERT_TRUE(doc->ReadDocumentFile(Plan()));
  EXPECT_TRUE(ui.Messages().empty());
  for (const char* code : {"C1", "C2", "C3", "C4", "C5"}) EXPECT_EQ(doc->Units[Unit(code)].Item, territory) << code;
}

TEST_F(JournalFailure, AnActionsRefusedRecordsAreWrittenBySave) {
  {
    FileSizeLimit full(saved);
    {
      CZonewrightDoc::JournalAction action(*doc);
      for (const char* code : {"C1", "C2", "C3"}) MoveUnit(Unit(code), territory);
      EXPECT_TRUE(ui.Messages().empty());  // nothing written yet
    }
    EXPECT_EQ(Shown(10124), 1);
    EXPECT_EQ(File::SizeOf(JournalPath()), saved);
  }
  ASSERT_TRUE(doc->WriteDocumentFile(Plan()));
  EXPECT_EQ(UnsavedMoves(), (std::vector<std::string>{"C1", "C2", "C3"}));
  EXPECT_EQ(ReadJournalHeaderOf(JournalPath()).SavedLength, File::SizeOf(JournalPath()));
  EXPECT_TRUE(JournalLinkProblems(JournalPath()).empty());
}

TEST_F(JournalFailure, ClosingWithRefusedChangesAsksAndAFailedSaveKeepsTheDocumentOpen) {
  FileSizeLimit full(saved);
  MoveUnit(Unit("C1"), territory);
  ui.Clear();
  ui.QueueAnswer(ID_MSG_YES);
  EXPECT_FALSE(doc->SaveModified());  // the caller does not close
  ASSERT_EQ(ui.Messages().size(), 2u);
  EXPECT_EQ(ui.Messages()[0].caption, "Save Document Changes");
  EXPECT_TRUE(Told(10125, JournalPath()));
  EXPECT_TRUE(doc->IsModified());
}

TEST_F(JournalFailure, ARecordPastThe32BitPositionsIsRefusedAndSaveSaysSo) {
  const uint64_t nearEnd = UINT32_MAX - 30;
  {
    File grow;  // sparse: cheap to make
    ASSERT_TRUE(grow.Open(JournalPath(), File::kReadWrite));
    ASSERT_TRUE(grow.SetLength(nearEnd));
  }
  doc->JournalFile = std::make_unique<File>();  // the length is taken afresh
  ASSERT_TRUE(doc->JournalFile->Open(JournalPath(), File::kReadWrite));
  MoveUnit(Unit("C1"), territory);
  EXPECT_EQ(File::SizeOf(JournalPath()), nearEnd);
  EXPECT_TRUE(Told(10124, JournalPath()));
  EXPECT_TRUE(doc->IsModified());
  EXPECT_EQ(doc->Units[Unit("C1")].LastJournalPos, 0u);  // no position it could not have
  MoveUnit(Unit("C2"), territory);
  EXPECT_EQ(Shown(10124), 1);
  EXPECT_FALSE(doc->WriteDocumentFile(Plan()));
  EXPECT_TRUE(Told(10125, JournalPath()));
  EXPECT_EQ(ReadJournalHeaderOf(JournalPath()).SavedLength, saved);
  EXPECT_TRUE(doc->IsModified());
}

}  // namespace
}  // namespace zw::test
