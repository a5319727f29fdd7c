// Getting appended journal records into the file: at once outside a user
// action, together at its end inside one, and again after a write the file
// refused. Nothing appended is dropped while the document is open.
#include <cstring>

#include "document/DocumentFiles.h"
#include "document/ZonewrightDoc.h"

namespace {

// Inside an action, pending records go out at least every this many bytes.
constexpr size_t kFlushChunk = 1 << 20;

// Takes the journal's length once per open journal; the appends keep it.
void FollowOpenJournal(CZonewrightDoc& doc) {
  JournalAppendState& a = doc.JournalAppend;
  const zw::File* file = doc.JournalFile.get();
  if (a.File == file) return;
  // Records positioned in another file cannot go to this one; the journal
  // is only replaced once they are written (or the document is reset).
  const int depth = a.ActionDepth;
  a = JournalAppendState{};
  a.ActionDepth = depth;
  a.File = file;
  a.FileEnd = file && file->IsOpen() ? file->Length() : 0;
}

// Once per failure streak: the changes are safe in memory but not on disk.
void TellAppendFailure(CZonewrightDoc& doc) {
  if (doc.JournalAppend.Failing) return;
  doc.JournalAppend.Failing = true;
  zw::docfile::ShowFileMessage(10124, doc.JournalFile ? doc.JournalFile->Path() : std::string());
}

}  // namespace

uint64_t CZonewrightDoc::JournalLength() {
  FollowOpenJournal(*this);
  return JournalAppend.FileEnd + JournalAppend.Pending.size();
}

bool CZonewrightDoc::FlushJournal() {
  FollowOpenJournal(*this);
  JournalAppendState& a = JournalAppend;
  if (!a.Pending.empty()) {
    if (!JournalFile || !JournalFile->IsOpen()) return false;
    if (!JournalFile->WriteAt(a.FileEnd, a.Pending.data(), a.Pending.size())) {
      // A partial write is taken back, so the file ends on a whole record;
      // the next attempt writes all of them again.
      JournalFile->SetLength(a.FileEnd);
      a.NextFlushAt = a.Pending.size() + kFlushChunk;
      TellAppendFailure(*this);
      return false;
    }
    a.FileEnd += a.Pending.size();
    a.Pending.clear();
    if (a.Pending.capacity() > 4 * kFlushChunk) std::vector<uint8_t>().swap(a.Pending);
    a.NextFlushAt = kFlushChunk;
  }
  if (a.Overflowed) return false;
  a.Failing = false;
  return true;
}

void CZonewrightDoc::QueueJournalBytes(const void* bytes, size_t size) {
  JournalAppendState& a = JournalAppend;
  const auto* p = static_cast<const uint8_t*>(bytes);
  a.Pending.insert(a.Pending.end(), p, p + size);
  if (a.ActionDepth == 0 || a.Pending.size() >= a.NextFlushAt) FlushJournal();
}

void CZonewrightDoc::DropJournalRecord() {
  JournalAppend.Overflowed = true;
  TellAppendFailure(*this);
}

CZonewrightDoc::JournalAction::JournalAction(CZonewrightDoc& doc) : doc_(doc) { ++doc_.JournalAppend.ActionDepth; }

CZonewrightDoc::JournalAction::~JournalAction() {
  if (--doc_.JournalAppend.ActionDepth == 0) doc_.FlushJournal();
}
