// The password list a journal names: loaded before any layer, with the
// Password dialog asked until a password opens a slot, and written beside
// the journal when the administrator saves.
#include <cstring>
#include <memory>

#include "document/BaseName.h"
#include "document/DocumentFiles.h"
#include "document/Globals.h"
#include "document/PasswordEntries.h"
#include "document/ProgramContext.h"
#include "document/ZonewrightDoc.h"
#include "platform/MasterPassword.h"
#include "platform/Settings.h"
#include "platform/Text.h"
#include "platform/UiServices.h"

namespace {

constexpr unsigned kDamagedListPath = 10135;
constexpr unsigned kListNotWritten = 10136;
constexpr const char* kListExtension = ".alk";

// A journal that names anything else as its list is damaged: nothing is
// opened, moved or replaced on its word.
bool IsPasswordListPath(const std::string& path) {
  const size_t n = std::strlen(kListExtension);
  return path.size() > n && path.compare(path.size() - n, n, kListExtension) == 0 &&
         zw::FileNameOf(path) != kListExtension;
}

// The path with its folder resolved; letter case counts.
std::string CanonicalPath(const std::string& path) {
  return zw::CanonicalBaseName(path) + path.substr(zw::BaseName(path).size());
}

// Opens a list for writing when it may be written, else for reading.
std::unique_ptr<zw::File> OpenListAt(const std::string& path) {
  auto file = std::make_unique<zw::File>();
  if (file->Open(path, zw::File::kReadWrite) || file->Open(path, zw::File::kRead)) return file;
  return nullptr;
}

// The document is given up before anything of its map was loaded. It
// closes once the load timer's handler has returned, as the view that runs
// the load goes with it.
void GiveUpDocument(CZonewrightDoc& doc) {
  doc.SetModifiedFlag(false);
  Program().NoDocument = true;
  if (g_pDoc == &doc) g_pDoc = nullptr;
  doc.CallAfter([&doc] { doc.CloseDocument(); });
}

}  // namespace

void CZonewrightDoc::LoadPasswordList() {
  // Opening the journal may have loaded the list already.
  if (Locked) return;
  if (!JournalFile || !JournalFile->IsOpen()) return;
  const uint64_t position = JournalFile->Position();
  JournalHeader header{};
  const bool read = ReadJournalHeader(header);
  JournalFile->Seek(position);
  if (!read) return;
  const std::string named = zw::FieldText(header.PasswordListPath, sizeof header.PasswordListPath);
  if (named.empty()) return;

  if (!IsPasswordListPath(named)) {
    zw::docfile::ShowFileMessage(kDamagedListPath, JournalFile->Path());
    JournalFile.reset();
    GiveUpDocument(*this);
    return;
  }
  // Loading only reads: a list the user may not write still opens.
  auto file = std::make_unique<zw::File>();
  if (Program().OpenLocatingFile(*file, named, zw::File::kRead)) {
    if (auto writable = OpenListAt(file->Path())) file = std::move(writable);
    PasswordFile = std::move(file);
    ReadPasswordEntries(*PasswordFile, Passwords);
    Locked = true;
    if (AskPassword()) return;
  }
  PasswordFile.reset();
  Locked = false;
  CurrentUser = 0;
  std::memset(Passwords, 0, sizeof Passwords);
  // Nothing was read from the journal yet, and nothing of it is cut.
  JournalFile.reset();
  GiveUpDocument(*this);
}

bool CZonewrightDoc::AskPassword() {
  const std::string master = zw::GetProfileString(Program().Section, zw::kMasterPasswordSetting);
  // The same text goes back into the dialog after a wrong entry.
  wxString typed;
  int slot = -1;
  while (slot < 0) {
    if (!zw::Ui().EnterPassword(typed)) return false;
    slot = PasswordSlotFor(Passwords, master, typed);
  }
  typed.clear();
  CurrentUser = slot;
  return true;
}

// Keeps the list named after the journal (a saved document's list is its
// base name followed by ".alk"). After a Save As an untitled document's list
// is moved beside the new journal and a named document's written there anew,
// the old one staying with the old document. The journal names the new list
// only once it is written, so it never names a list that is not there.
void CZonewrightDoc::SavePasswordList() {
  if (!JournalFile || !JournalFile->IsOpen()) return;
  JournalHeader header{};
  if (!ReadJournalHeader(header)) return;
  const std::string named = zw::FieldText(header.PasswordListPath, sizeof header.PasswordListPath);
  // Where the list is: where it was found when loaded, else where the journal names it.
  const std::string current = PasswordFile ? PasswordFile->Path() : named;
  if (!current.empty() && !IsPasswordListPath(current)) {
    zw::docfile::ShowFileMessage(kDamagedListPath, JournalFile->Path());
    return;
  }
  const std::string expected = zw::BaseName(JournalFile->Path()) + kListExtension;
  const bool elsewhere = !current.empty() && CanonicalPath(current) != CanonicalPath(expected);
  const bool move = elsewhere && !TempBase.empty() && zw::File::Exists(current);

  PasswordFile.reset();
  auto fail = [&] {
    zw::docfile::ShowFileMessage(kListNotWritten, expected);
    if (!current.empty()) PasswordFile = OpenListAt(current);
  };
  // A path the header cannot hold whole would name another file.
  if (expected.size() >= sizeof header.PasswordListPath || (move && !zw::File::Rename(current, expected))) {
    fail();
    return;
  }
  auto file = std::make_unique<zw::File>();
  if (!file->Open(expected, zw::File::kReadWrite | zw::File::kCreate) || !WritePasswordEntries(*file, Passwords)) {
    file.reset();
    // The journal still names the old place: the list goes back there.
    if (move) zw::File::Rename(expected, current);
    fail();
    return;
  }
  PasswordFile = std::move(file);
  if (named != expected) {
    zw::CopyToField(header.PasswordListPath, sizeof header.PasswordListPath, expected);
    WriteJournalHeader(header);
  }
  JournalFile->Seek(JournalFile->Length());
}
