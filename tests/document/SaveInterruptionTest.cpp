// A save cut off at any step, by a kill or a failing write: the document
// file and its journal reopen to the state before the save or to the saved
// one, each as a whole, and what a killed save left behind goes away with
// the next save.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "document/Globals.h"
#include "document/LevelNames.h"
#include "document/ZonewrightDoc.h"
#include "document/ViewCore.h"
#include "platform/File.h"
#include "document/ProgramContext.h"
#include "tests/support/JournalFixture.h"

namespace zw::test {
namespace {

// The names in the folder of path that start with its file name and ".tmp".
std::vector<std::string> TemporariesOf(const std::string& path) {
  std::vector<std::string> names;
  const std::string prefix = FileNameOf(path) + ".tmp";
  for (const auto& entry : std::filesystem::directory_iterator(FolderOf(path))) {
    const std::string name = entry.path().filename().string();
    if (name.compare(0, prefix.size(), prefix) == 0) names.push_back(name);
  }
  return names;
}

class SaveInterruption : public JournalDocumentTest {
 protected:
  std::string Plan() const { return WorkDir() + "plan.atr"; }

  // The saved state "before": territory North holding C1, level name "Before".
  void SaveStateBefore() {
    PrepareFreshJournal();
    MakeDocument();
    ASSERT_TRUE(Load());
    territory = AddItem(LEVEL_TERRITORY, "North", 2);
    MoveUnit(Unit("C1"), territory);
    g_LevelNames.Names[3] = "Before";
    ASSERT_TRUE(doc->WriteDocumentFile(Plan()));
  }
  // The changes the interrupted save was to keep.
  void ChangeToAfter() {
    MoveUnit(Unit("C2"), territory);
    g_LevelNames.Names[3] = "After";
  }
  bool Open() {
    Program().DocPath = Plan();
    MakeDocument();
    return Load() && doc->ReadDocumentFile(Plan());
  }
  // Opens plan as after a crash; a recovery question is answered No.
  void ReopenRefusingRecovery() {
    CloseDocument();
    ui.Clear();
    ui.QueueAnswer(ID_MSG_NO);
    ASSERT_TRUE(Open());
  }
  // True for the saved state after, false for the one before; fails the
  // test for any mixture of the two.
  bool ReopenedAfter() {
    EXPECT_EQ(doc->Units[Unit("C1")].Item, territory);
    const bool after = doc->Units[Unit("C2")].Item == territory;
    EXPECT_EQ(g_LevelNames.Names[3], after ? "After" : "Before");
    return after;
  }
  int territory = 0;
};

TEST_F(SaveInterruption, AKillAtAnyStepOfSaveReopensTheOldOrTheNewStateWhole) {
  SaveStateBefore();
  CloseDocument();
  const std::vector<uint8_t> atr = ReadBytes(Plan());
  const std::vector<uint8_t> aln = ReadBytes(JournalPath());
  int before = 0, after = 0;
  for (int step = 1;; ++step) {
    SCOPED_TRACE(testing::Message() << "killed before file step " << step);
    ASSERT_LT(step, 100) << "the save never completed";
    WriteBytes(Plan(), atr);
    WriteBytes(JournalPath(), aln);
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      // The program that is killed: opens the saved state, changes it and
      // saves, dying before its step-th change of a file.
      if (!Open()) ::_exit(2);
      ChangeToAfter();
      int steps = 0;
      SetFileStepHook([&steps, step](FileStep, const std::string&) {
        if (++steps == step) ::kill(::getpid(), SIGKILL);
        return true;
      });
      ::_exit(doc->WriteDocumentFile(Plan()) ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    ASSERT_TRUE(killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << "child status " << status;

    ReopenRefusingRecovery();
    (ReopenedAfter() ? after : before) += 1;
    // The next save clears what the killed one left.
    ASSERT_TRUE(doc->WriteDocumentFile(Plan()));
    EXPECT_TRUE(TemporariesOf(Plan()).empty());
    CloseDocument();
    if (!killed) break;
  }
  // Kills fell on both sides of the moment the save takes effect.
  EXPECT_GT(before, 0);
  EXPECT_GT(after, 1);
}

TEST_F(SaveInterruption, ASaveWhoseJournalStampFailedCountsAsSavedAndIsFinishedOnOpening) {
  SaveStateBefore();
  ChangeToAfter();
  // Every write to the journal fails from here: its header cannot be stamped.
  SetFileStepHook([this](FileStep step, const std::string& path) {
    return !(step == FileStep::Write && path == JournalPath());
  });
  EXPECT_TRUE(doc->WriteDocumentFile(Plan()));
  SetFileStepHook(nullptr);
  const uint64_t length = File::SizeOf(JournalPath());
  EXPECT_LT(ReadJournalHeaderOf(JournalPath()).SavedLength, length);
  CloseDocument();
  EXPECT_EQ(File::SizeOf(JournalPath()), length);  // the close cut nothing saved

  ui.Clear();
  ASSERT_TRUE(Open());
  EXPECT_TRUE(ui.Messages().empty());  // no recovery question
  EXPECT_TRUE(ReopenedAfter());
  EXPECT_EQ(ReadJournalHeaderOf(JournalPath()).SavedLength, length);
}

TEST_F(SaveInterruption, TheDocumentFileRecordsTheJournalLengthItWasSavedWith) {
  SaveStateBefore();
  ChangeToAfter();
  ASSERT_TRUE(doc->WriteDocumentFile(Plan()));
  const std::vector<uint8_t> file = ReadBytes(Plan());
  uint32_t recorded = 0;
  std::memcpy(&recorded, file.data() + 384, 4);
  EXPECT_EQ(recorded, File::SizeOf(JournalPath()));
  EXPECT_EQ(recorded, ReadJournalHeaderOf(JournalPath()).SavedLength);
  // The journal path before it stays a NUL-terminated path.
  EXPECT_STREQ(reinterpret_cast<const char*>(file.data() + 132), JournalPath().c_str());
}

TEST_F(SaveInterruption, TheNextSaveRemovesWhatAKilledSaveLeftAndNothingElse) {
  SaveStateBefore();
  const pid_t dead = ::fork();
  ASSERT_NE(dead, -1);
  if (dead == 0) ::_exit(0);
  ASSERT_EQ(::waitpid(dead, nullptr, 0), dead);
  const std::string d = std::to_string(dead);
  const std::string alive = std::to_string(::getppid());  // a writer still running
  struct Case {
    std::string name;
    bool removed;
  } cases[] = {
      {"plan.atr.tmp" + d + "_0", true},
      {"plan.atr.tmp" + d + "_12", true},
      {"plan.atr.tmp" + alive + "_0", false},
      {"plan.atr.tmpnotes", false},
      {"plan.atr.tmp" + d + "_", false},
      {"other.atr.tmp" + d + "_0", false},
  };
  for (const Case& c : cases) WriteBytes(WorkDir() + c.name, {1, 2, 3});
  ASSERT_TRUE(doc->WriteDocumentFile(Plan()));
  for (const Case& c : cases) EXPECT_EQ(File::Exists(WorkDir() + c.name), !c.removed) << c.name;
}

}  // namespace
}  // namespace zw::test
