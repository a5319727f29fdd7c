// Save, Save As, the save prompt and closing the document.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "document/BaseName.h"
#include "document/Globals.h"
#include "document/ZonewrightDoc.h"
#include "document/ViewCore.h"
#include "platform/File.h"
#include "platform/Settings.h"
#include "document/ProgramContext.h"
#include "tests/support/JournalFixture.h"

namespace zw::test {
namespace {

// Replaces whatever the file held. A path that cannot be opened leaves the stream in a failed
// state, which comes back as false.
bool WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

// A file that cannot be opened reads as an empty string, so a match with non-empty text also
// proves that the file exists.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The user's home and configuration folders for one test.
class ScopedHome {
 public:
  // The folder must be given with a trailing slash, because ".config" is appended directly. The
  // old values are read in the initializer list, before the body overwrites them. For HOME the
  // slash is cut off again: "/w/home/" becomes "/w/home".
  explicit ScopedHome(const std::string& home) : oldHome_(Get("HOME")), oldConfig_(Get("XDG_CONFIG_HOME")) {
    std::filesystem::create_directories(home + ".config");
    const std::string bare = home.substr(0, home.find_last_not_of('/') + 1);  // as a shell sets it
    ::setenv("HOME", bare.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home + ".config").c_str(), 1);
  }
  ~ScopedHome() {
    Put("HOME", oldHome_);
    Put("XDG_CONFIG_HOME", oldConfig_);
  }
  // A copy would restore the environment a second time, possibly while another scope still relies
  // on its own values.
  ScopedHome(const ScopedHome&) = delete;
  ScopedHome& operator=(const ScopedHome&) = delete;

 private:
  // The value is copied into a string because later setenv calls may invalidate the pointer from
  // getenv. An empty optional means the variable was unset, which differs from set but empty; Put
  // then unsets it again.
  static std::optional<std::string> Get(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
  }
  static void Put(const char* name, const std::optional<std::string>& value) {
    if (value) ::setenv(name, value->c_str(), 1);
    else ::unsetenv(name);
  }
  std::optional<std::string> oldHome_, oldConfig_;
};

// Works with real files in the fixture's work folder and scripts the user's replies through ui.
// Replies are queued before the call that asks for them, and the recorded requests and messages
// are checked afterwards.
class DocumentSave : public JournalDocumentTest {
 protected:
  // The path is cleared before the document is made, so that loading starts an untitled document;
  // a non-empty TempBase is the sign of one. A failing ASSERT in here leaves only this helper, not
  // the test that called it.
  void LoadUntitled() {
    Program().DocPath.clear();
    MakeDocument();
    ASSERT_TRUE(Load());
    ASSERT_FALSE(doc->TempBase.empty());
  }
  // A saved document "plan" with one territory holding C1.
  void MakeSavedPlan() {
    LoadUntitled();
    territory = AddItem(LEVEL_TERRITORY, "North", 2);
    MoveUnit(Unit("C1"), territory);
    // Writing directly avoids the chooser and the prompt, so nothing needs to be queued. Success
    // also clears the modified flag, which gives tests a known starting point.
    ASSERT_TRUE(doc->WriteDocumentFile(Plan()));
    ASSERT_FALSE(doc->IsModified());
  }
  // Replaces doc with a new object, so whatever is checked afterwards comes from disk and not from
  // memory. DocPath must be set before Load, and the document file is read only if Load succeeded.
  // Pointers into the old document are invalid after this.
  bool Reopen(const std::string& path) {
    CloseDocument();
    Program().DocPath = path;
    MakeDocument();
    return Load() && doc->ReadDocumentFile(path);
  }
  std::string Plan() const { return WorkDir() + "plan.atr"; }
  // Item number set by MakeSavedPlan; it stays valid as a number across Reopen, since saved items
  // keep their numbers.
  int territory = 0;
};

TEST_F(DocumentSave, SaveAsOfUntitledMovesItsTemporaryFiles) {
  LoadUntitled();
  // Copied now because a successful save empties TempBase, and the old name is needed to check
  // that the temporary files are gone.
  const std::string temp = doc->TempBase;
  const std::string tempStore = BaseName(temp) + ".vbm";
  ASSERT_TRUE(WriteText(tempStore, "pictures"));
  const int t = AddItem(LEVEL_TERRITORY, "North", 2);
  MoveUnit(Unit("C3"), t);

  // This home has no documents folder setting, so the chooser is expected to start in the home
  // folder itself.
  ScopedHome home(WorkDir() + "home/");
  ui.QueueSaveFile(WorkDir() + "X.atr");
  EXPECT_TRUE(doc->DoFileSaveAs());

  ASSERT_EQ(ui.SaveFileRequests().size(), 1u);
  const SaveFileRequest& r = ui.SaveFileRequests()[0];
  EXPECT_EQ(r.folder, WorkDir() + "home/");
  EXPECT_EQ(r.filterDescription, "Zonewright Files (*.atr)");
  EXPECT_EQ(r.pattern, "*.atr");
  EXPECT_EQ(r.fileName, "*.atr");
  EXPECT_EQ(r.defaultExtension, "atr");

  const std::string journal = WorkDir() + "X.aln";
  EXPECT_FALSE(File::Exists(temp));
  EXPECT_FALSE(File::Exists(tempStore));
  EXPECT_EQ(ReadText(WorkDir() + "X.vbm"), "pictures");
  EXPECT_EQ(Program().DocPath, WorkDir() + "X.atr");
  EXPECT_EQ(doc->Title, "X");
  EXPECT_TRUE(doc->TempBase.empty());
  EXPECT_EQ(doc->JournalFile->Path(), journal);
  // Moving the journal is not enough: its header has to name the new path, and its saved length
  // has to cover the whole file.
  const JournalHeader header = ReadJournalHeaderOf(journal);
  EXPECT_STREQ(header.OwnPath, journal.c_str());
  EXPECT_EQ(header.SavedLength, File::SizeOf(journal));
  EXPECT_TRUE(ui.Messages().empty());

  // Reading the document back under its new name shows that the moved journal still carries the
  // unit's assignment.
  ASSERT_TRUE(Reopen(WorkDir() + "X.atr"));
  EXPECT_EQ(doc->Units[Unit("C3")].Item, t);
}

TEST_F(DocumentSave, SaveAsStartsInTheUsersDocumentsFolder) {
  struct Case {
    const char* documentsDir;  // the user's documents folder setting, null for none
    bool exists;
    const char* defaultPath;
    const char* expected;  // under the home folder, or the DefaultPath itself
  } cases[] = {
      {"Papers", true, nullptr, "Papers/"},
      {"Papers", false, nullptr, ""},  // a setting naming no folder: the home folder
      {nullptr, false, nullptr, ""},
      {"Papers", true, "/srv/plans/", "/srv/plans/"},
  };
  LoadUntitled();
  // The element must be taken by reference, since its distance from the start of the array serves
  // as the index. It gives each case its own home folder, so folders made for "home0" cannot
  // affect "home1".
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.documentsDir ? c.documentsDir : "-") << c.exists);
    const std::string homeDir = WorkDir() + "home" + std::to_string(&c - cases) + "/";
    ScopedHome home(homeDir);
    if (c.documentsDir) {
      ASSERT_TRUE(WriteText(homeDir + ".config/user-dirs.dirs",
                            std::string("XDG_DOCUMENTS_DIR=\"$HOME/") + c.documentsDir + "\"\n"));
      if (c.exists) std::filesystem::create_directories(homeDir + c.documentsDir);
    }
    // Nothing in the loop removes this setting again, so the row that uses it has to stay last; a
    // row after it would start from "/srv/plans/" too.
    if (c.defaultPath) WriteProfileString(Program().Section, "DefaultPath", c.defaultPath);
    ui.Clear();
    EXPECT_FALSE(doc->DoFileSaveAs());  // cancelled
    // Requests pile up over the passes despite the Clear above, so the third case, with index 2,
    // expects 3 of them and looks at the last.
    ASSERT_EQ(ui.SaveFileRequests().size(), static_cast<size_t>(&c - cases) + 1);
    const std::string folder = ui.SaveFileRequests().back().folder;
    EXPECT_EQ(folder, c.defaultPath ? std::string(c.expected) : homeDir + c.expected);
    EXPECT_NE(folder, ProgramDir());
  }
}

TEST_F(DocumentSave, SaveAsOfSavedDocumentCopiesSoBothOpen) {
  MakeSavedPlan();
  ASSERT_TRUE(WriteText(WorkDir() + "plan.vbm", "store"));
  // Measured before the next move, which adds to plan's journal. After Save As the old journal
  // must be back at this length, without the unsaved move.
  const uint64_t savedLength = File::SizeOf(WorkDir() + "plan.aln");
  MoveUnit(Unit("C2"), territory);  // unsaved in plan, saved in copy

  ui.QueueSaveFile(WorkDir() + "copy.atr");
  ASSERT_TRUE(doc->DoFileSaveAs());
  EXPECT_EQ(ReadText(WorkDir() + "copy.vbm"), "store");
  EXPECT_EQ(ReadText(WorkDir() + "plan.vbm"), "store");
  // The old document stays as it was saved.
  EXPECT_EQ(File::SizeOf(WorkDir() + "plan.aln"), savedLength);
  EXPECT_STREQ(ReadJournalHeaderOf(WorkDir() + "copy.aln").OwnPath, (WorkDir() + "copy.aln").c_str());

  ASSERT_TRUE(Reopen(WorkDir() + "copy.atr"));
  EXPECT_EQ(doc->Units[Unit("C2")].Item, territory);
  EXPECT_TRUE(ui.Messages().empty());
  // The original must show the state of its last save: C1 in the territory, C2 not. The copy,
  // checked before, has both.
  ASSERT_TRUE(Reopen(Plan()));
  EXPECT_EQ(doc->Units[Unit("C1")].Item, territory);
  EXPECT_NE(doc->Units[Unit("C2")].Item, territory);
  EXPECT_TRUE(ui.Messages().empty());  // no recovery question
}

TEST_F(DocumentSave, SaveAsOntoItselfCopiesNothing) {
  MakeSavedPlan();
  MoveUnit(Unit("C2"), territory);
  // Taken after the move, so it includes the unsaved change. Saving onto itself must raise the
  // stamped length to this value without adding to or shortening the file.
  const uint64_t length = File::SizeOf(WorkDir() + "plan.aln");
  // Three ways to name the same document: the plain path, one with an extra extension that reduces
  // to the base name "plan", and one with a "./" in it. A plain string comparison would take the
  // last two for other files.
  for (const std::string& spelling : {Plan(), WorkDir() + "plan.v2.atr", WorkDir() + "./plan.atr"}) {
    SCOPED_TRACE(spelling);
    ui.QueueSaveFile(spelling);
    ASSERT_TRUE(doc->DoFileSaveAs());
    EXPECT_EQ(File::SizeOf(WorkDir() + "plan.aln"), length);
    EXPECT_EQ(ReadJournalHeaderOf(WorkDir() + "plan.aln").SavedLength, length);
    EXPECT_EQ(doc->JournalFile->Path(), WorkDir() + "plan.aln");
    EXPECT_FALSE(File::Exists(WorkDir() + "plan.v2.aln"));
    EXPECT_FALSE(File::Exists(WorkDir() + "plan.v2.atr"));  // saved as plan.atr
    EXPECT_EQ(doc->Title, "plan");
  }
  // DocPath may still hold the "./" spelling from the last pass, so both sides are brought to
  // canonical form before comparing.
  EXPECT_EQ(CanonicalBaseName(Program().DocPath), CanonicalBaseName(Plan()));
  ASSERT_TRUE(Reopen(Plan()));
  EXPECT_EQ(doc->Units[Unit("C2")].Item, territory);
}

TEST_F(DocumentSave, AsksBeforeReplacingAnotherDocumentsFiles) {
  for (int answer : {ID_MSG_NO, ID_MSG_YES}) {
    SCOPED_TRACE(answer);
    // Each pass starts with a fresh untitled document and rewrites the three files, so the second
    // answer does not depend on what the first left behind.
    LoadUntitled();
    ASSERT_TRUE(WriteText(WorkDir() + "other.aln", "other journal"));
    ASSERT_TRUE(WriteText(WorkDir() + "other.vbm", "other pictures"));
    ASSERT_TRUE(WriteText(WorkDir() + "other.atr", "other document"));
    doc->MarkModified();
    ui.QueueSaveFile(WorkDir() + "other.atr");
    ui.QueueAnswer(answer);
    // One question covers both companion files, and its answer decides the result. After No,
    // everything must be as before: the files, the empty path, the modified flag and the temporary
    // journal.
    EXPECT_EQ(doc->DoFileSaveAs(), answer == ID_MSG_YES);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_NE(ui.Messages()[0].text.find(WorkDir() + "other.aln"), std::string::npos);
    EXPECT_NE(ui.Messages()[0].text.find(WorkDir() + "other.vbm"), std::string::npos);
    // The chooser asked about the chosen file itself.
    EXPECT_EQ(ui.Messages()[0].text.find(WorkDir() + "other.atr"), std::string::npos);
    if (answer == ID_MSG_NO) {
      EXPECT_EQ(ReadText(WorkDir() + "other.aln"), "other journal");
      EXPECT_EQ(ReadText(WorkDir() + "other.vbm"), "other pictures");
      EXPECT_EQ(ReadText(WorkDir() + "other.atr"), "other document");
      EXPECT_TRUE(Program().DocPath.empty());
      EXPECT_TRUE(doc->IsModified());
      EXPECT_TRUE(File::Exists(doc->TempBase));
    } else {
      // The file held plain text before, so a readable header with the current version shows that
      // a real journal took its place.
      EXPECT_EQ(ReadJournalHeaderOf(WorkDir() + "other.aln").Version, kJournalVersion);
      EXPECT_EQ(Program().DocPath, WorkDir() + "other.atr");
    }
    ui.Clear();
    CloseDocument();
  }
}

TEST_F(DocumentSave, FailedMoveIsReportedAndTheDocumentKeepsItsJournal) {
  LoadUntitled();
  const std::string temp = doc->TempBase;
  doc->MarkModified();
  // The folder "missing" is never created, so the journal cannot be moved there. The document must
  // then go on as untitled with its temporary journal.
  ui.QueueSaveFile(WorkDir() + "missing/X.atr");
  EXPECT_FALSE(doc->DoFileSaveAs());
  ASSERT_EQ(ui.Messages().size(), 1u);
  EXPECT_NE(ui.Messages()[0].caption.find("#10123"), std::string::npos);
  EXPECT_TRUE(Program().DocPath.empty());
  EXPECT_EQ(doc->TempBase, temp);
  ASSERT_TRUE(doc->JournalFile);
  EXPECT_EQ(doc->JournalFile->Path(), temp);
  EXPECT_TRUE(doc->IsModified());
  // The journal still takes the changes.
  const uint64_t before = doc->JournalFile->Length();
  // A path that still looks right would not prove that the journal is open for writing. Real
  // changes must make it longer.
  const int t = AddItem(LEVEL_TERRITORY, "North", 2);
  MoveUnit(Unit("C1"), t);
  EXPECT_GT(doc->JournalFile->Length(), before);
}

TEST_F(DocumentSave, FailedWriteLeavesTheJournalUnstamped) {
  MakeSavedPlan();
  MoveUnit(Unit("C2"), territory);
  const JournalHeader before = ReadJournalHeaderOf(WorkDir() + "plan.aln");
  // A folder where the file should go: the final rename cannot succeed.
  ASSERT_TRUE(File::Remove(Plan()));
  // A file cannot be renamed over a folder, so the save fails at its last step, after the content
  // has been written. Stamping the journal before that step would wrongly mark the changes as
  // saved.
  ASSERT_EQ(::mkdir(Plan().c_str(), 0755), 0);
  ui.Clear();
  EXPECT_FALSE(doc->WriteDocumentFile(Plan()));
  ASSERT_EQ(ui.Messages().size(), 1u);
  EXPECT_NE(ui.Messages()[0].caption.find("#10121"), std::string::npos);
  EXPECT_EQ(ReadJournalHeaderOf(WorkDir() + "plan.aln").SavedLength, before.SavedLength);
  // Shows that there really were records beyond the stamp; otherwise the unchanged saved length
  // above would prove nothing.
  EXPECT_LT(before.SavedLength, File::SizeOf(WorkDir() + "plan.aln"));
  EXPECT_TRUE(doc->IsModified());
  ::rmdir(Plan().c_str());
}

TEST_F(DocumentSave, SavingStampsTheJournalsLength) {
  MakeSavedPlan();
  MoveUnit(Unit("C2"), territory);
  ASSERT_TRUE(doc->IsModified());
  ASSERT_TRUE(doc->WriteDocumentFile(Plan()));
  EXPECT_EQ(ReadJournalHeaderOf(WorkDir() + "plan.aln").SavedLength, File::SizeOf(WorkDir() + "plan.aln"));
  EXPECT_FALSE(doc->IsModified());
}

// One row is a starting state, the user's replies and the outcome. The result tells whether the
// caller may go on, which is separate from whether anything was saved: No gives true without
// saving.
struct PromptCase {
  bool titled;
  int answer;
  bool chooseFile;   // the Save As chooser gives a path (else it is cancelled)
  bool result;
  bool saved;        // the document file exists afterwards
};

class SavePrompt : public DocumentSave, public testing::WithParamInterface<PromptCase> {};

TEST_P(SavePrompt, AnswersDecideWhetherTheCallerGoesOn) {
  const PromptCase& c = GetParam();
  if (c.titled) {
    MakeSavedPlan();
    // The file from the setup is removed, so that its presence at the end can only come from the
    // save under test. DocPath still names it, so the document counts as titled.
    ASSERT_TRUE(File::Remove(Plan()));
    MoveUnit(Unit("C2"), territory);
  } else {
    LoadUntitled();
    doc->MarkModified();
  }
  ASSERT_TRUE(doc->IsModified());
  ui.Clear();
  ui.QueueAnswer(c.answer);
  // Without a queued file the chooser acts as cancelled. Only an untitled document needs it; a
  // titled one is saved to its own path.
  if (c.chooseFile) ui.QueueSaveFile(Plan());

  EXPECT_EQ(doc->SaveModified(), c.result);
  ASSERT_EQ(ui.Messages().size(), 1u);
  const auto& box = ui.Messages()[0];
  EXPECT_EQ(box.caption, "Save Document Changes");
  EXPECT_EQ(box.text, c.titled ? "Save changes to " + WorkDir() + "plan?" : "Do you want to save the document?");
  EXPECT_EQ(box.buttons, MsgButtons::YesNoCancel);
  EXPECT_EQ(box.icon, MsgIcon::Question);
  EXPECT_EQ(File::Exists(Plan()), c.saved);
  // The modified flag goes away only with a real save. After No the caller may go on, yet the
  // document still counts as changed.
  EXPECT_EQ(doc->IsModified(), !c.saved);
}

INSTANTIATE_TEST_SUITE_P(Answers, SavePrompt,
                         testing::Values(PromptCase{true, ID_MSG_CANCEL, false, false, false},
                                         PromptCase{true, ID_MSG_NO, false, true, false},
                                         PromptCase{true, ID_MSG_YES, false, true, true},
                                         PromptCase{false, ID_MSG_CANCEL, false, false, false},
                                         PromptCase{false, ID_MSG_NO, false, true, false},
                                         PromptCase{false, ID_MSG_YES, true, true, true},
                                         // Save As cancelled after Yes: the changes are kept.
                                         PromptCase{false, ID_MSG_YES, false, false, false}));

// No answer is queued, because neither call may ask anything: both return true at once when there
// is nothing to save.
TEST_F(DocumentSave, UnmodifiedDocumentIsNotAsked) {
  MakeSavedPlan();
  ui.Clear();
  EXPECT_TRUE(doc->SaveModified());
  EXPECT_TRUE(doc->ConfirmSave());
  EXPECT_TRUE(ui.Messages().empty());
}

// Created, changed through the alignment operations, saved, closed, reopened.
TEST_F(DocumentSave, AlignmentComesBackAfterSaveCloseAndOpen) {
  LoadUntitled();
  // Parents are added before their children, because each AddItem takes the number of an existing
  // parent.
  const int region = AddItem(LEVEL_REGION, "East", 0);
  const int district = AddItem(LEVEL_DISTRICT, "Coast", region);
  const int north = AddItem(LEVEL_TERRITORY, "North", district);
  const int south = AddItem(LEVEL_TERRITORY, "South", district);
  for (const char* code : {"C1", "C2"}) MoveUnit(Unit(code), north);
  for (const char* code : {"C3", "C4", "C5"}) MoveUnit(Unit(code), south);
  // C2 changes territory a second time, so the journal holds two moves for it and the later one
  // has to win on reopening.
  MoveUnit(Unit("C2"), south);

  std::vector<int> expected;
  // Units are numbered from 1, so the loop includes UnitCount. Every unit is compared, not just
  // the moved ones, which would also reveal a change to a unit that should have stayed put.
  for (int u = 1; u <= doc->UnitCount; ++u) expected.push_back(doc->Units[u].Item);
  ui.QueueSaveFile(WorkDir() + "coast.atr");
  ui.QueueAnswer(ID_MSG_YES);
  // Saving through the prompt takes the whole route: Yes leads to the chooser, as the document is
  // untitled, and the chosen path then becomes the file to reopen.
  ASSERT_TRUE(doc->SaveModified());
  ASSERT_EQ(ui.Messages().size(), 1u);  // the prompt
  ui.Clear();
  ASSERT_TRUE(Reopen(WorkDir() + "coast.atr"));

  std::vector<int> items;
  for (int u = 1; u <= doc->UnitCount; ++u) items.push_back(doc->Units[u].Item);
  EXPECT_EQ(items, expected);
  EXPECT_EQ(doc->Units[Unit("T1", 1002)].Item, north);  // followed C1
  EXPECT_STREQ(doc->Items[south].Name, "South");
  EXPECT_EQ(doc->Items[south].Parent, district);
  EXPECT_FALSE(doc->IsModified());
  EXPECT_TRUE(ui.Messages().empty());
}

}  // namespace
}  // namespace zw::test
