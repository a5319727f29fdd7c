// Choosing, creating and opening the alignment journal of a document, its
// header, and cutting it back when the document goes away.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "document/BaseName.h"
#include "document/DocumentFiles.h"
#include "document/LegacyFormat.h"
#include "document/ZonewrightDoc.h"
#include "platform/AppFolders.h"
#include "platform/Text.h"
#include "platform/UiServices.h"
#include "resources/StringTable.h"
#include "document/ProgramContext.h"

namespace {

// Untitled journals are looked for among this many TempAlign names.
constexpr int kMaxTempJournals = 9999;

std::string ReplaceToken(std::string text, const char* token, const std::string& value) {
  const size_t at = text.find(token);
  if (at != std::string::npos) text.replace(at, std::strlen(token), value);
  return text;
}

std::string Caption() {
  return Program().ProductName.empty() ? zw::LoadString(101) : Program().ProductName;
}

void ShowNotFound(const std::string& path) {
  zw::Ui().MessageBox(ReplaceToken(zw::LoadString(61858), "%1", path), Caption(), zw::MsgButtons::Ok,
                      zw::MsgIcon::Exclamation);
}

// Reads forward through the records from the header on and returns where the
// last whole one ends: a torn append leaves a partial record after it.
uint64_t EndOfWholeRecords(zw::File& file, uint64_t length) {
  constexpr size_t kChunk = 1 << 20;
  std::vector<uint8_t> buffer(kChunk);
  uint64_t bufferStart = 0;
  size_t bufferLength = 0;
  auto bytesAt = [&](uint64_t pos, size_t n) -> const uint8_t* {
    if (pos < bufferStart || pos + n > bufferStart + bufferLength) {
      if (!file.Seek(pos)) return nullptr;
      bufferStart = pos;
      bufferLength = file.Read(buffer.data(), buffer.size());
      if (n > bufferLength) return nullptr;
    }
    return buffer.data() + (pos - bufferStart);
  };
  uint64_t pos = sizeof(JournalHeader);
  while (pos + 8 <= length) {
    const uint8_t* head = bytesAt(pos, 8);
    if (!head) break;
    uint32_t marker;
    int32_t type;
    std::memcpy(&marker, head, 4);
    std::memcpy(&type, head + 4, 4);
    const uint64_t size = JournalRecordSize(marker, type);
    if (pos + size > length) break;
    pos += size;
  }
  return std::min(pos, length);
}

}  // namespace

std::string JournalPathOf(const std::string& documentPath) { return zw::BaseName(documentPath) + ".aln"; }

bool CZonewrightDoc::ReadJournalHeader(JournalHeader& header) {
  if (!JournalFile || !JournalFile->IsOpen()) return false;
  if (!JournalFile->Seek(0)) return false;
  return JournalFile->Read(&header, sizeof header) == sizeof header;
}

bool CZonewrightDoc::WriteJournalHeader(const JournalHeader& header) {
  if (!JournalFile || !JournalFile->IsOpen()) return false;
  return JournalFile->Seek(0) && JournalFile->Write(&header, sizeof header);
}

void CZonewrightDoc::InitJournalHeader(JournalHeader& header, const std::string& ownPath) {
  header = JournalHeader{};
  header.Version = kJournalVersion;
  header.Word4 = 1;
  header.Word8 = 1;
  zw::CopyToField(header.OwnPath, sizeof header.OwnPath, ownPath);
  header.SavedLength = 0;
}

uint64_t CZonewrightDoc::SavedJournalLength(const JournalHeader& header) {
  const uint64_t stamped = header.Version >= kJournalOldestRecoverable ? header.SavedLength : 0;
  // The document file is written first: when a save ended before it
  // stamped the journal, the document file knows the saved length.
  const uint64_t filed =
      JournalFile ? zw::docfile::SavedJournalLengthIn(zw::BaseName(JournalFile->Path()) + ".atr") : 0;
  return std::max(stamped, filed);
}

void CZonewrightDoc::CutJournalBack() {
  if (!JournalFile || !JournalFile->IsOpen()) return;
  // Never cut a journal another copy of the program holds (the lock is ours
  // already when this document opened it; taking it again changes nothing).
  if (!JournalFile->TryLockExclusive()) return;
  JournalHeader header{};
  if (!ReadJournalHeader(header)) return;
  const uint64_t length = JournalFile->Length();
  // Only a sound header may cut the file: a damaged one must not destroy it.
  if (header.Version < kJournalOldestRecoverable || header.Version > kJournalVersion) return;
  // The one exception to the 512-byte floor: an untitled journal that was
  // never saved goes back to empty, so the next untitled document can take it.
  if (header.SavedLength == 0 && !TempBase.empty() && JournalFile->Path() == TempBase) {
    JournalFile->SetLength(0);
    return;
  }
  // A journal found short of its save keeps what it had when opened, until
  // a save of this session stamps it anew.
  const uint64_t saved = JournalShortOpenLength != 0 ? JournalShortOpenLength : SavedJournalLength(header);
  if (saved < sizeof(JournalHeader) || saved > length) return;
  if (saved < length) JournalFile->SetLength(saved);
}

namespace {

// Opens an existing file for reading and writing and takes its lock. Tells
// the user and gives null when it cannot be opened or is in use.
std::unique_ptr<zw::File> OpenLockedJournal(const std::string& path) {
  auto file = std::make_unique<zw::File>();
  if (!file->Open(path, zw::File::kReadWrite)) {
    ShowNotFound(path);
    return nullptr;
  }
  if (!file->TryLockExclusive()) {
    Program().ShowError(10075);
    return nullptr;
  }
  return file;
}

}  // namespace

bool CZonewrightDoc::CreateJournalAt(const std::string& path) {
  JournalHeader header;
  InitJournalHeader(header, path);
  if (!WriteJournalHeader(header)) {
    // Nothing half-written may stay behind to be read as a journal.
    JournalFile->SetLength(0);
    JournalFile.reset();
    return false;
  }
  return true;
}

bool CZonewrightDoc::OpenUntitledJournal() {
  TempBase.clear();
  const std::string folder = zw::UserFolder();
  for (int i = 1; i <= kMaxTempJournals; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "TempAlign%d.aln", i);
    const std::string path = folder + name;
    auto file = std::make_unique<zw::File>();
    if (!file->Open(path, zw::File::kReadWrite | zw::File::kCreate)) continue;
    // A file another copy of the program holds, or one left with records by
    // an earlier run, is not ours to reuse.
    if (!file->TryLockExclusive()) continue;
    if (file->Length() != 0) continue;
    JournalFile = std::move(file);
    if (!CreateJournalAt(path)) break;
    TempBase = path;
    return true;
  }
  Program().ShowError(10076);
  return false;
}

bool CZonewrightDoc::PasswordListAllowsChanges() {
  JournalHeader header{};
  if (!ReadJournalHeader(header)) return false;
  if (header.PasswordListPath[0] == 0) return true;
  LoadPasswordList();
  return Locked;
}

bool CZonewrightDoc::OpenTitledJournal(const std::string& path) {
  JournalFile = OpenLockedJournal(path);
  if (!JournalFile) return false;
  uint64_t length = JournalFile->Length();
  // Record positions are 32-bit: past them every link would be wrong.
  if (length > UINT32_MAX) {
    zw::docfile::ShowFileMessage(10129, path);
    JournalFile.reset();
    return false;
  }
  const std::string atr = zw::BaseName(path) + ".atr";
  if (length == 0) {
    // A saved document's journal holds at least its header: this one lost
    // everything, which the user must know before working on.
    const bool lost = zw::File::Exists(atr);
    if (lost) zw::docfile::ShowFileMessage(10128, path);
    // An empty journal holds nothing yet: give it its header.
    if (!CreateJournalAt(path)) {
      ShowNotFound(path);
      return false;
    }
    if (lost) JournalShortOpenLength = sizeof(JournalHeader);
    return true;
  }
  JournalHeader header{};
  if (length < sizeof(JournalHeader) || !ReadJournalHeader(header) || header.Version > kJournalVersion) {
    // Not a journal this program can read or write to: leave it untouched.
    Program().ShowError(10069);
    JournalFile.reset();
    return false;
  }
  const uint64_t whole = EndOfWholeRecords(*JournalFile, length);
  if (whole < length) {
    JournalFile->SetLength(whole);
    length = whole;
  }
  const uint64_t saved = SavedJournalLength(header);
  if (saved > length) {
    // Cut below its last save: what is left is all there is. Nothing is
    // written over, and closing cuts back no further than this.
    zw::docfile::ShowFileMessage(10128, path);
    JournalShortOpenLength = length;
    return true;
  }
  if (saved > header.SavedLength && header.Version >= kJournalOldestRecoverable) {
    // A save ended between writing the document file and stamping the
    // journal: finish it.
    header.SavedLength = static_cast<uint32_t>(saved);
    WriteJournalHeader(header);
  }
  if (header.Version < kJournalOldestRecoverable || saved >= length) return true;

  // Unsaved changes. Whether they are kept or dropped is a change the
  // password list must allow first.
  if (!PasswordListAllowsChanges()) {
    JournalFile.reset();
    return false;
  }
  if (zw::Ui().MessageBox(zw::LoadString(357), Caption(), zw::MsgButtons::YesNo, zw::MsgIcon::Question) ==
      zw::ID_MSG_YES) {
    header.SavedLength = static_cast<uint32_t>(length);
    WriteJournalHeader(header);
  } else {
    // The header itself is never cut away.
    JournalFile->SetLength(std::max<uint64_t>(saved, sizeof(JournalHeader)));
  }
  return true;
}

bool CZonewrightDoc::OpenLegacyJournal(const std::string& path) {
  LegacyContents.reset();
  LegacyJournalPath.clear();
  // Nothing is deleted for a file that will not convert.
  auto contents = zw::legacy::ReadCheckedLegacyFile(Program().DocPath);
  if (!contents) return false;

  const std::string base = zw::BaseName(path);
  const std::string atr = base + ".atr";
  const std::string store = base + ".vbm";
  const bool hasJournal = zw::File::Exists(path);
  std::string replaced;
  if (hasJournal) replaced += path + "\n";
  if (zw::File::Exists(atr)) replaced += atr + "\n";
  // The pictures are written into a new store in place of the old one.
  if (zw::File::Exists(store) && !zw::legacy::SlotsWithPictures(*contents, base).empty()) replaced += store + "\n";
  if (!replaced.empty()) {
    if (hasJournal) {
      JournalFile = OpenLockedJournal(path);
      if (!JournalFile) return false;
      // A list the user cannot open also protects the files it belongs to.
      if (JournalFile->Length() >= sizeof(JournalHeader) && !PasswordListAllowsChanges()) {
        JournalFile.reset();
        return false;
      }
    }
    replaced.pop_back();
    const std::string question = ReplaceToken(zw::LoadString(10077), "%s", replaced);
    if (zw::Ui().MessageBox(question, Caption(), zw::MsgButtons::YesNo, zw::MsgIcon::Question) != zw::ID_MSG_YES) {
      JournalFile.reset();
      return false;
    }
    zw::File::Remove(path);
    zw::File::Remove(atr);
    JournalFile.reset();
    // The new journal names no list: the old one's passwords do not carry over.
    PasswordFile.reset();
    Locked = false;
    CurrentUser = 0;
  }
  auto file = std::make_unique<zw::File>();
  if (!file->Open(path, zw::File::kReadWrite | zw::File::kCreate | zw::File::kTruncate)) {
    ShowNotFound(path);
    return false;
  }
  if (!file->TryLockExclusive()) {
    Program().ShowError(10075);
    return false;
  }
  JournalFile = std::move(file);
  if (!CreateJournalAt(path)) {
    ShowNotFound(path);
    return false;
  }
  LegacyContents = std::move(contents);
  LegacyJournalPath = path;
  return true;
}

bool CZonewrightDoc::OpenDocumentJournal() {
  JournalFile.reset();
  JournalAppend.File = nullptr;  // what waited for the old journal goes with it
  JournalShortOpenLength = 0;
  if (Program().DocPath.empty()) return OpenUntitledJournal();
  TempBase.clear();
  if (zw::IsLegacyDocumentPath(Program().DocPath)) return OpenLegacyJournal(JournalPathOf(Program().DocPath));
  return OpenTitledJournal(JournalPathOf(Program().DocPath));
}
