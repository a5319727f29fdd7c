// Locked documents: the password list file, its transform, the slot a typed
// password opens, and what opening, cancelling and saving do with the list.
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>
#include <wx/app.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

#include "document/BaseName.h"
#include "document/DocumentListener.h"
#include "document/PasswordEntries.h"
#include "document/ProgramContext.h"
#include "platform/MasterPassword.h"
#include "platform/Settings.h"
#include "platform/Text.h"
#include "resources/StringTable.h"
#include "tests/support/JournalFixture.h"

namespace zw::test {
namespace {

// Copies at most 16 bytes and adds no NUL: shorter text is ended by the zeros of the empty entry,
// while 16 characters fill the field and leave no terminator.
PasswordEntry Entry(const char* text) {
  PasswordEntry e{};
  std::memcpy(e.Text, text, std::min(std::strlen(text), sizeof e.Text));
  return e;
}

// The entries a locked fixture document carries.
struct Slots {
  PasswordEntry at[kPasswordSlots] = {};
};

// Slots not set here keep a zero first byte, which marks them free. Slot 9 holds "?" so that a
// typed character lost in the conversion to Windows-1252 can be told from a real question mark.
Slots SampleSlots() {
  Slots s;
  s.at[0] = Entry("Keeper");
  s.at[1] = Entry("north");
  s.at[2] = Entry("South2");
  s.at[7] = Entry("north");  // the same as slot 1: slot 1 wins
  s.at[9] = Entry("?");
  return s;
}

bool WriteList(const std::string& path, const Slots& s) {
  File f;
  return f.Open(path, File::kReadWrite | File::kCreate | File::kTruncate) && WritePasswordEntries(f, s.at);
}

Slots ReadList(const std::string& path) {
  Slots s;
  File f;
  EXPECT_TRUE(f.Open(path, File::kRead)) << path;
  ReadPasswordEntries(f, s.at);
  return s;
}

// Makes a file that cannot be opened for writing, also by root (immutable
// where the file system allows it); false when neither works here.
bool MakeUnwritable(const std::string& path) {
  ::chmod(path.c_str(), 0444);
  // Permission bits do not hold back root, so the immutable flag is tried as well, added to the
  // flags the file already has. Failures are ignored here because the probe at the end decides.
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd >= 0) {
    int flags = 0;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
      flags |= FS_IMMUTABLE_FL;
      ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
    }
    ::close(fd);
  }
  File probe;
  return !probe.Open(path, File::kReadWrite);
}

// Undoes MakeUnwritable in reverse order: the kernel refuses chmod on an immutable file, so the
// flag has to go first. Such a file cannot be deleted either, so a test that called MakeUnwritable
// has to get here.
void MakeWritable(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd >= 0) {
    int flags = 0;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_IMMUTABLE_FL)) {
      flags &= ~FS_IMMUTABLE_FL;
      ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
    }
    ::close(fd);
  }
  ::chmod(path.c_str(), 0644);
}

// The second argument gives the direction: 1 turns plain text into the stored form, 0 turns it
// back. The first byte must not become zero in between, since a zero there means a free slot and
// the password would vanish from the list.
TEST(PasswordEntryTransform, IsUndoneExactlyAndNeverLooksFreeOrPlain) {
  const char* texts[] = {"a", "north", "ABCDEFGHIJKLMNO", "\x01", "\xFF\xFE\x80 x", "k"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    const PasswordEntry plain = Entry(text);
    PasswordEntry stored = plain;
    ScramblePasswordEntry(stored, 1);
    EXPECT_NE(stored.Text[0], 0) << "a used entry stays used";
    EXPECT_NE(std::memcmp(stored.Text, plain.Text, sizeof plain.Text), 0);
    // One or two characters could turn up among 16 scrambled bytes by chance, so only longer texts
    // are searched for.
    if (std::strlen(text) >= 3) {
      EXPECT_EQ(std::string(stored.Text, sizeof stored.Text).find(text), std::string::npos) << "not readable as stored";
    }
    ScramblePasswordEntry(stored, 0);
    EXPECT_EQ(std::memcmp(stored.Text, plain.Text, sizeof plain.Text), 0);
  }
  // The first byte alone makes an entry free; the 0x55 bytes behind it would change if the
  // transform ran over them.
  PasswordEntry free{};
  std::memset(free.Text + 1, 0x55, sizeof free.Text - 1);
  const PasswordEntry before = free;
  ScramblePasswordEntry(free, 1);
  EXPECT_EQ(std::memcmp(free.Text, before.Text, sizeof free.Text), 0) << "free entries are left alone";
}

class PasswordListFile : public ProgramTest {};

TEST_F(PasswordListFile, WrittenAndReadBackIsUnchangedWithFreeSlotsAsZeros) {
  Slots s = SampleSlots();
  // Bytes after the NUL are whatever memory held: they are not written.
  std::memcpy(s.at[1].Text + 6, "leftover!", 9);
  const std::string path = WorkDir() + "plan.alk";
  ASSERT_TRUE(WriteList(path, s));
  const std::vector<uint8_t> bytes = ReadBytes(path);
  // 256 slots of 16 bytes make 4096 bytes; slot 255 begins at 255 * 16 = 4080 and ends with the
  // file.
  ASSERT_EQ(bytes.size(), kPasswordListBytes);
  for (int slot : {3, 100, 255})
    for (int i = 0; i < 16; ++i) EXPECT_EQ(bytes[slot * 16 + i], 0) << slot;
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()).find("north"), std::string::npos);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()).find("leftover"), std::string::npos);

  const Slots back = ReadList(path);
  const Slots expected = SampleSlots();
  for (int slot = 0; slot < kPasswordSlots; ++slot)
    EXPECT_EQ(std::memcmp(back.at[slot].Text, expected.at[slot].Text, 16), 0) << slot;
}

TEST_F(PasswordListFile, ShortLongAndDamagedFilesReadSafely) {
  Slots s;
  for (int slot = 0; slot < kPasswordSlots; ++slot) s.at[slot] = Entry(("p" + std::to_string(slot)).c_str());
  const std::string path = WorkDir() + "list.alk";
  ASSERT_TRUE(WriteList(path, s));
  const std::vector<uint8_t> whole = ReadBytes(path);

  // Only whole entries count: 40 bytes hold two of 16 and half of a third, which reads as free,
  // and 4095 bytes lose slot 255. What lies past 4096 bytes reaches no slot.
  struct Case {
    size_t length;
    int usedSlots;
  } cases[] = {{0, 0}, {16, 1}, {40, 2}, {4095, 255}, {4096, 256}, {6000, 256}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    std::vector<uint8_t> bytes(whole.begin(), whole.begin() + std::min(c.length, whole.size()));
    bytes.resize(c.length, 0x77);  // a longer file: garbage past the list
    ASSERT_TRUE(WriteBytes(path, bytes));
    const Slots back = ReadList(path);
    for (int slot = 0; slot < kPasswordSlots; ++slot) {
      if (slot < c.usedSlots) EXPECT_EQ(FieldText(back.at[slot].Text, 16), "p" + std::to_string(slot)) << slot;
      else EXPECT_EQ(back.at[slot].Text[0], 0) << slot;
    }
  }

  // An entry that fills all 16 bytes reads as its first 15 characters.
  std::vector<uint8_t> bytes(kPasswordListBytes, 0);
  // Slot 1 gets sixteen letters and no NUL. Reading has to cut them, so the last byte becomes zero
  // and the "P" is lost.
  PasswordEntry full{};
  std::memcpy(full.Text, "ABCDEFGHIJKLMNOP", 16);
  ScramblePasswordEntry(full, 1);
  std::memcpy(bytes.data() + 16, full.Text, 16);
  // Garbage: it undoes to something, which matches nothing typed.
  std::memset(bytes.data() + 32, 0xA7, 16);
  ASSERT_TRUE(WriteBytes(path, bytes));
  const Slots back = ReadList(path);
  EXPECT_EQ(FieldText(back.at[1].Text, 16), "ABCDEFGHIJKLMNO");
  EXPECT_EQ(back.at[2].Text[15], 0);
  // The sixteen letters match neither the shortened slot 1 nor the garbage in slot 2, and the
  // empty setting leaves no master password to match.
  EXPECT_EQ(PasswordSlotFor(back.at, std::string(), wxString("ABCDEFGHIJKLMNOP")), -1);
}

// PasswordSlotFor gives 0 for the master password in any letter case, otherwise the lowest slot
// whose text equals the typed one exactly, otherwise -1. Only a hash of the master password is
// kept, so its case must be evened out before hashing, both when it is set and when it is typed.
TEST(PasswordSlot, IsTheMasterTheLowestExactSlotOrNone) {
  const Slots s = SampleSlots();
  const std::string master = HashMasterPassword("Opensesame");
  ASSERT_EQ(master.rfind("$y$", 0), 0u) << "a yescrypt hash";
  EXPECT_EQ(master.find("Opensesame"), std::string::npos);
  EXPECT_EQ(master.find("OPENSESAME"), std::string::npos);
  struct Case {
    wxString typed;
    int slot;
  } cases[] = {
      {"north", 1},           // a user's password
      {"South2", 2},          //
      {"NORTH", -1},          // a user's password in another case
      {"Opensesame", 0},      // the master password
      {"oPENSESAME", 0},      // in any case
      {"Keeper", 0},          // the administrator's own slot, exactly
      {"keeper", -1},         //
      {"", -1},               // free slots never match
      {"nort", -1},           //
      {"north ", -1},         //
      {wxString::FromUTF8("\xE4\xB8\xAD"), -1},  // becomes "?" in Windows-1252, yet is not "?"
      {"?", 9},               //
      {"north00000000000", -1},  // 16 characters
  };
  for (const Case& c : cases) EXPECT_EQ(PasswordSlotFor(s.at, master, c.typed), c.slot) << c.typed;

  // A setting that is empty, or holds the password itself, matches nothing.
  for (const std::string& setting : {std::string(), std::string("Opensesame"), std::string("$y$")})
    EXPECT_EQ(PasswordSlotFor(s.at, setting, "Opensesame"), -1) << setting;
  // A master password set in lower case opens in upper case too.
  EXPECT_EQ(PasswordSlotFor(s.at, HashMasterPassword("opensesame"), "OPENSESAME"), 0);
  // An empty password and one of 16 characters give no hash, and an empty setting matches nothing,
  // as shown above.
  EXPECT_TRUE(HashMasterPassword("").empty());
  EXPECT_TRUE(HashMasterPassword("sixteen-letters!").empty());
}

// Watches the document close.
class ClosingWatch : public IDocumentListener {
 public:
  void DocumentClosing() override { ++closings; }
  int closings = 0;
};

// A saved document "plan" whose journal names the list "plan.alk": East
// (bound to slot 0) holds C1, North (slot 1) holds C2, South (slot 2) C3.
class LockedDocument : public JournalDocumentTest {
 protected:
  // Builds the document, then closes it, so that each test opens it from disk. Territories must
  // exist before units move into them, and the journal must be open while the list is named.
  // ui.Clear comes last, so that prompts and messages counted later belong to the test alone.
  void SetUp() override {
    JournalDocumentTest::SetUp();
    LoadFresh();
    east = AddBound("East", 0);
    north = AddBound("North", 1);
    south = AddBound("South", 2);
    MoveUnit(Unit("C1"), east);
    MoveUnit(Unit("C2"), north);
    MoveUnit(Unit("C3"), south);
    ASSERT_TRUE(WriteList(List(), SampleSlots()));
    NameList(List());
    ASSERT_TRUE(doc->WriteDocumentFile(Plan()));
    CloseDocument();
    WriteProfileString(Program().Section, kMasterPasswordSetting, HashMasterPassword("Opensesame"));
    ui.Clear();
  }
  // The slot is set in memory first and then recorded: the journal record is what brings the
  // binding back when the document is opened again.
  int AddBound(const char* name, int slot) {
    const int n = AddItem(LEVEL_TERRITORY, name, 2);
    doc->Items[n].PasswordSlot = slot;
    doc->AppendJournalRecord(JOURNAL_ITEM_CHANGED, n, JOURNAL_ITEM);
    return n;
  }
  // Needs an open journal. The header is read, changed in one field and written back whole, so its
  // other fields keep their values.
  void NameList(const std::string& path) {
    JournalHeader header{};
    ASSERT_TRUE(doc->ReadJournalHeader(header));
    CopyToField(header.PasswordListPath, sizeof header.PasswordListPath, path);
    ASSERT_TRUE(doc->WriteJournalHeader(header));
  }
  // Opens "plan" with the entries queued; false when the document was given up.
  bool Open(std::initializer_list<const char*> entries) {
    // Entries are queued before the load because the dialogs are answered while the document
    // opens; once the queue is empty, the next dialog counts as cancelled.
    for (const char* e : entries) ui.QueuePassword(wxString::FromUTF8(e));
    Program().DocPath = Plan();
    MakeDocument();
    watch.ListenTo(doc.get());
    return Load() && doc->ReadDocumentFile(Plan());
  }
  std::vector<std::string> Prompts() const {
    std::vector<std::string> texts;
    for (const wxString& t : ui.PasswordPrompts()) texts.push_back(t.ToStdString());
    return texts;
  }
  std::string Plan() const { return WorkDir() + "plan.atr"; }
  std::string List() const { return WorkDir() + "plan.alk"; }
  int Shown(unsigned id) const {
    int n = 0;
    for (const auto& m : ui.Messages()) n += m.caption.find("#" + std::to_string(id)) != std::string::npos;
    return n;
  }
  // Giving up takes two steps: g_pDoc is cleared during the load, but the closing waits as a
  // pending event, because the load is still running on that document. Processing the events
  // delivers it. The count must start at zero, so a test that comes here repeatedly resets it.
  void ExpectGivenUp() {
    EXPECT_EQ(doc->LayerCount, 0) << "no layer was read";
    EXPECT_FALSE(doc->Locked);
    EXPECT_TRUE(Program().NoDocument);
    EXPECT_EQ(g_pDoc, nullptr);
    EXPECT_EQ(watch.closings, 0) << "not while the load runs";
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(watch.closings, 1) << "closed once the load has returned";
  }

  int east = 0, north = 0, south = 0;
  ClosingWatch watch;
};

TEST_F(LockedDocument, AUserPasswordOpensOnlyThatUsersBranch) {
  ASSERT_TRUE(Open({"north"}));
  EXPECT_EQ(Prompts(), std::vector<std::string>{""});
  EXPECT_TRUE(doc->Locked);
  EXPECT_EQ(doc->CurrentUser, 1);
  EXPECT_EQ(doc->Items[north].PasswordSlot, 1) << "the binding comes from the journal";
  EXPECT_TRUE(doc->CanUserAccessItem(north));
  EXPECT_FALSE(doc->CanUserAccessItem(south));
  EXPECT_FALSE(doc->CanUserAccessItem(east));
  EXPECT_TRUE(doc->CanUserAccessUnit(Unit("C2")));
  // Access to a unit follows the item that holds it: C2 lies in North, C3 in South, whose slot 2
  // is not this user's.
  EXPECT_FALSE(doc->CanUserAccessUnit(Unit("C3")));
  EXPECT_EQ(doc->Units[Unit("C3")].Item, south) << "the alignment is whole";
  EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(LockedDocument, EntriesOpenTheSlotTheyShouldAndWrongOnesAskAgainWithTheTextAsTyped) {
  struct Case {
    std::vector<const char*> entries;
    int user;  // -1: every entry refused, then Cancel
  } cases[] = {
      {{"south", "South2"}, 2},
      {{"oPeNsEsAmE"}, 0},            // the master password, another case
      {{"NORTH", "", "north"}, 1},   // a user password in another case, then nothing
      {{"Keeper"}, 0},
      {{"nope", "NORTH", ""}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entries.front());
    ui.Clear();
    for (const char* e : c.entries) ui.QueuePassword(e);
    const bool opened = Open({});
    EXPECT_EQ(opened, c.user >= 0);
    // The first dialog opens empty, each next one with the last text typed.
    std::vector<std::string> expected{""};
    // A refused case has one dialog more than it has entries, the cancelled one. "nope", "NORTH"
    // and "" make four, opening with "", "nope", "NORTH" and "" again; "south" and "South2" make
    // two, opening with "" and "south".
    const size_t asked = c.user >= 0 ? c.entries.size() : c.entries.size() + 1;
    for (size_t i = 0; i + 1 < asked; ++i) expected.push_back(c.entries[i]);
    EXPECT_EQ(Prompts(), expected);
    if (opened) {
      EXPECT_EQ(doc->CurrentUser, c.user);
    }
    EXPECT_TRUE(ui.Messages().empty()) << "a wrong entry gives no message";
    CloseDocument();
  }
}

TEST_F(LockedDocument, CancelClosesTheDocumentWithNothingLoadedOrWritten) {
  // The three files are read before opening and compared after CloseDocument, so a write made by
  // closing would show as well.
  const std::vector<uint8_t> journal = ReadBytes(JournalPath()), list = ReadBytes(List()), atr = ReadBytes(Plan());
  EXPECT_FALSE(Open({}));
  EXPECT_EQ(Prompts().size(), 1u);
  ExpectGivenUp();
  // Zero is also the administrator's slot, so it means something only together with Locked, which
  // ExpectGivenUp found false.
  EXPECT_EQ(doc->CurrentUser, 0);
  EXPECT_FALSE(doc->JournalFile) << "the journal is let go, not cut";
  CloseDocument();
  EXPECT_EQ(ReadBytes(JournalPath()), journal);
  EXPECT_EQ(ReadBytes(List()), list);
  EXPECT_EQ(ReadBytes(Plan()), atr);
}

TEST_F(LockedDocument, AMissingListClosesTheDocumentWithoutAsking) {
  ASSERT_TRUE(File::Remove(List()));
  // The queued password must stay unused: the list is looked for before the first dialog.
  EXPECT_FALSE(Open({"north"}));
  EXPECT_TRUE(Prompts().empty());
  ExpectGivenUp();
}

TEST_F(LockedDocument, AJournalNamingSomethingElseAsItsListIsDamagedAndNothingIsTouched) {
  // Four names that are refused: the document itself, an extension in capitals, an extension with
  // no name before it, and ".alk" in the middle. Absent files are created, so the refusal comes
  // from the name and not from a missing file.
  for (const std::string& named : {Plan(), WorkDir() + "plan.ALK", WorkDir() + ".alk", WorkDir() + "plan.alk.old"}) {
    SCOPED_TRACE(named);
    ui.Clear();
    if (!File::Exists(named)) {
      ASSERT_TRUE(WriteBytes(named, {1, 2, 3}));
    }
    const std::vector<uint8_t> before = ReadBytes(named);
    // Only the journal is opened to put the name in; opening the whole document on a later round
    // would be refused for the name left by the round before.
    Program().DocPath = Plan();
    MakeDocument();
    ASSERT_TRUE(doc->OpenDocumentJournal());
    NameList(named);
    CloseDocument();
    const std::vector<uint8_t> journal = ReadBytes(JournalPath());

    EXPECT_FALSE(Open({"north"}));
    EXPECT_TRUE(Prompts().empty());
    EXPECT_EQ(Shown(10135), 1);
    ExpectGivenUp();
    CloseDocument();
    EXPECT_EQ(ReadBytes(named), before);
    EXPECT_EQ(ReadBytes(JournalPath()), journal);
    watch.closings = 0;
  }
}

TEST_F(LockedDocument, AListThatCannotBeWrittenStillOpens) {
  if (!MakeUnwritable(List())) GTEST_SKIP() << "no way to make a file unwritable here";
  const bool opened = Open({"South2"});
  // Comes before the assertion, which on failure would leave the test with the file still
  // immutable.
  MakeWritable(List());
  ASSERT_TRUE(opened);
  EXPECT_EQ(doc->CurrentUser, 2);
  ASSERT_TRUE(doc->PasswordFile);
}

TEST_F(LockedDocument, SaveAsByTheAdministratorWritesTheNewListAndKeepsTheOldOne) {
  ASSERT_TRUE(Open({"Opensesame"}));
  const std::vector<uint8_t> old = ReadBytes(List());
  ui.QueueSaveFile(WorkDir() + "copy.atr");
  ASSERT_TRUE(doc->DoFileSaveAs());
  EXPECT_EQ(ReadBytes(List()), old) << "the old document keeps its list";
  EXPECT_EQ(ReadBytes(WorkDir() + "copy.alk"), old) << "the same entries beside the new journal";
  EXPECT_STREQ(ReadJournalHeaderOf(WorkDir() + "copy.aln").PasswordListPath, (WorkDir() + "copy.alk").c_str());
  EXPECT_STREQ(ReadJournalHeaderOf(JournalPath()).PasswordListPath, List().c_str());
  EXPECT_TRUE(ui.Messages().empty());

  CloseDocument();
  ui.QueuePassword("north");
  Program().DocPath = WorkDir() + "copy.atr";
  MakeDocument();
  ASSERT_TRUE(Load() && doc->ReadDocumentFile(WorkDir() + "copy.atr"));
  EXPECT_EQ(doc->CurrentUser, 1);
}

TEST_F(LockedDocument, SaveAsByAUserWritesNoList) {
  ASSERT_TRUE(Open({"north"}));
  ui.QueueSaveFile(WorkDir() + "mine.atr");
  ASSERT_TRUE(doc->DoFileSaveAs());
  // Unlike the administrator's save, this one makes no list; the full path in the header lets the
  // new journal go on using the old one.
  EXPECT_FALSE(File::Exists(WorkDir() + "mine.alk"));
  EXPECT_STREQ(ReadJournalHeaderOf(WorkDir() + "mine.aln").PasswordListPath, List().c_str())
      << "the new journal names the old document's list";
}

TEST_F(LockedDocument, AListThatCannotBeWrittenLeavesTheJournalNamingTheOldOne) {
  ASSERT_TRUE(Open({"Opensesame"}));
  std::filesystem::create_directory(WorkDir() + "blocked.alk");  // no file can be made there
  ui.QueueSaveFile(WorkDir() + "blocked.atr");
  // The result is not checked: what counts is the message and the header, which must not name a
  // list that was never written.
  doc->DoFileSaveAs();
  EXPECT_EQ(Shown(10136), 1);
  EXPECT_STREQ(ReadJournalHeaderOf(WorkDir() + "blocked.aln").PasswordListPath, List().c_str());
  EXPECT_TRUE(File::Exists(List()));
}

TEST_F(LockedDocument, AListNamedInAnotherLetterCaseIsWrittenUnderTheDocumentsOwnName) {
  // "Plan.alk" is another file than "plan.alk" here.
  const std::string other = WorkDir() + "Plan.alk";
  ASSERT_TRUE(File::Rename(List(), other));
  Program().DocPath = Plan();
  MakeDocument();
  ASSERT_TRUE(doc->OpenDocumentJournal());
  NameList(other);
  CloseDocument();

  // The name before the extension may differ in case, unlike the extension itself, so this list is
  // accepted on opening. Saving then writes plan.alk with the same bytes and changes the name in
  // the journal, while Plan.alk stays on disk.
  ASSERT_TRUE(Open({"Opensesame"}));
  ASSERT_TRUE(doc->WriteDocumentFile(Plan()));
  EXPECT_STREQ(ReadJournalHeaderOf(JournalPath()).PasswordListPath, List().c_str());
  EXPECT_EQ(ReadBytes(List()), ReadBytes(other));
}

TEST_F(LockedDocument, AnUntitledDocumentsListMovesWithItsSaveAs) {
  Program().DocPath.clear();
  MakeDocument();
  ASSERT_TRUE(Load());
  const std::string temp = BaseName(doc->TempBase) + ".alk";
  ASSERT_TRUE(WriteList(temp, SampleSlots()));
  NameList(temp);
  ui.QueuePassword("Keeper");
  // Called by hand because Load ran before the list existed.
  doc->LoadPasswordList();
  ASSERT_TRUE(doc->Locked);
  ASSERT_EQ(doc->CurrentUser, 0);
  // Read before saving, since the save removes the temporary list.
  const std::vector<uint8_t> list = ReadBytes(temp);

  ui.QueueSaveFile(WorkDir() + "fresh.atr");
  ASSERT_TRUE(doc->DoFileSaveAs());
  EXPECT_FALSE(File::Exists(temp));
  EXPECT_EQ(ReadBytes(WorkDir() + "fresh.alk"), list);
  EXPECT_STREQ(ReadJournalHeaderOf(WorkDir() + "fresh.aln").PasswordListPath, (WorkDir() + "fresh.alk").c_str());
}

}  // namespace
}  // namespace zw::test
