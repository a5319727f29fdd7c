// Writing and reading the records of the alignment journal. The journal is
// outside input: what it names is checked before it is used as an index.
#include <algorithm>
#include <cstring>

#include "document/Globals.h"
#include "document/ZonewrightDoc.h"
#include "document/ViewCore.h"
#include "document/ProgramContext.h"

namespace {

// Item numbers a journal may name: the user items.
bool IsJournalItemNumber(long n) { return n >= kFirstUserItem && n <= kMaxItemNumber; }

// The item a code names: the decimal number after its first character
// (H0012 and H00012 both name item 12); -1 when there is none or it is out of range.
int ItemNumberOfCode(const char* code, size_t size) {
  long n = 0;
  size_t digits = 0;
  for (size_t i = 1; i < size && code[i] >= '0' && code[i] <= '9'; ++i) {
    n = n * 10 + (code[i] - '0');
    ++digits;
    if (n > kMaxItemNumber) return -1;
  }
  if (digits == 0 || !IsJournalItemNumber(n)) return -1;
  return static_cast<int>(n);
}

constexpr size_t kReadAhead = 1 << 20;

// Reads n bytes at the state's cursor through its read-ahead buffer.
size_t ReadAt(zw::File& file, JournalState& s, void* out, size_t n) {
  auto* to = static_cast<uint8_t*>(out);
  size_t done = 0;
  while (done < n) {
    if (s.Cursor >= s.BufferStart && s.Cursor < s.BufferStart + s.BufferLength) {
      const size_t offset = static_cast<size_t>(s.Cursor - s.BufferStart);
      const size_t take = std::min(n - done, s.BufferLength - offset);
      std::memcpy(to + done, s.Buffer.data() + offset, take);
      done += take;
      s.Cursor += take;
      continue;
    }
    if (s.Buffer.size() != kReadAhead) s.Buffer.resize(kReadAhead);
    s.BufferStart = s.Cursor;
    s.BufferLength = file.Seek(s.Cursor) ? file.Read(s.Buffer.data(), s.Buffer.size()) : 0;
    if (s.BufferLength == 0) break;
  }
  return done;
}

// Writes bytes at pos in the file and in the read-ahead copy of them.
void WriteAt(zw::File& file, JournalState& s, uint64_t pos, const void* data, size_t n) {
  if (file.Seek(pos)) file.Write(data, n);
  const uint64_t end = s.BufferStart + s.BufferLength;
  if (pos >= s.BufferStart && pos + n <= end)
    std::memcpy(s.Buffer.data() + (pos - s.BufferStart), data, n);
  else if (pos < end && pos + n > s.BufferStart)
    s.BufferLength = 0;  // partly inside: read it again
}

void CopyCode(char* to, size_t toSize, const char* from, size_t fromSize) {
  std::memset(to, 0, toSize);
  const size_t n = strnlen(from, fromSize);
  std::memcpy(to, from, n < toSize ? n : toSize - 1);
}

}  // namespace

void CZonewrightDoc::AppendJournalRecord(int type, int n, uint16_t kind) {
  if (Journal.Replaying) return;
  if (view_ && (view_->Replaying || view_->HierarchySlot != 0)) return;

  MapUnit* unit = nullptr;
  HierarchyItem* item = nullptr;
  Account* account = nullptr;
  switch (kind) {
    case JOURNAL_UNIT:
      if (Units && n >= 1 && n <= UnitCount) unit = &Units[n];
      break;
    case JOURNAL_ITEM:
      if (Items && n >= 0 && n <= ItemCount && n < ItemCapacity()) item = &Items[n];
      break;
    case JOURNAL_ACCOUNT:
      if (Accounts && n >= 1 && n <= AccountCount) account = &Accounts[n];
      break;
    default:
      break;
  }
  if (!unit && !item && !account) return;

  if (type == JOURNAL_MOVED) {
    if (unit) unit->LastChange = RecordDate;
    if (item) item->LastChange = RecordDate;
    if (account) account->LastChange = RecordDate;
  }
  if (!JournalFile || !JournalFile->IsOpen()) return;

  const bool hasImage = item && (type == JOURNAL_NEW_ITEM || type == JOURNAL_ITEM_CHANGED);
  const uint64_t at = JournalLength();
  const uint32_t size = JournalRecordSize(kJournalMarker, hasImage ? type : JOURNAL_MOVED);
  // Record positions are 32-bit: a journal never grows past them. The
  // change stays in memory, so the document stays modified.
  if (at + size > UINT32_MAX) {
    DropJournalRecord();
    MarkModified();
    return;
  }
  const uint32_t pos = static_cast<uint32_t>(at);

  JournalRecord record{};
  record.Type = type;
  record.Date = AlignmentDate;
  record.User = CurrentUser;
  record.Flags = (static_cast<uint32_t>(Program().AutoPointGeoAlign) & 1u) | (InBatch == 0 ? 2u : 0u);
  const bool parentKept = type == JOURNAL_MOVED || type == JOURNAL_MERGED || type == JOURNAL_LINKED_UNIT;
  uint32_t* lastPos = nullptr;
  if (item) {
    CopyCode(record.Code, sizeof record.Code, item->Code, sizeof item->Code);
    record.Level = item->Level;
    record.PrevPos = item->LastJournalPos;
    if (parentKept) record.Parent = item->Parent;
    lastPos = &item->LastJournalPos;
  } else if (account) {
    CopyCode(record.Code, sizeof record.Code, account->Code, sizeof account->Code);
    record.Level = LEVEL_ACCOUNT;
    record.Parent = account->Item;
    record.PrevPos = account->LastJournalPos;
    lastPos = &account->LastJournalPos;
  } else {
    CopyCode(record.Code, sizeof record.Code, unit->Code, sizeof unit->Code);
    record.LayerCode = unit->LayerCode;
    record.Level = unit->Level;
    record.PrevPos = unit->LastJournalPos;
    if (parentKept) record.Parent = unit->Item;
    lastPos = &unit->LastJournalPos;
  }

  // Whole records only: a crash can leave a torn tail at most, which the
  // next open cuts away.
  uint8_t buffer[4 + sizeof(JournalRecord) + sizeof(HierarchyItem)];
  const uint32_t marker = kJournalMarker;
  std::memcpy(buffer, &marker, 4);
  std::memcpy(buffer + 4, &record, sizeof record);
  if (hasImage) {
    HierarchyItem image = *item;
    image.TreeItem = 0;
    image.LastJournalPos = pos;  // the image shows the item as this record leaves it
    std::memcpy(buffer + 4 + sizeof record, &image, sizeof image);
  }
  // The position is the record's from now on, written or still pending.
  *lastPos = pos;
  QueueJournalBytes(buffer, size);
  MarkModified();
}

bool CZonewrightDoc::ReadJournalRecord() {
  uint32_t marker = 0;
  if (ReadAt(*JournalFile, Journal, &marker, 4) != 4) return false;
  if (marker >= kJournalLongFormMarker) {
    JournalRecord record;
    if (ReadAt(*JournalFile, Journal, &record, sizeof record) != sizeof record) return false;
    Journal.Record = record;
  } else {
    JournalRecordV1 old;
    if (ReadAt(*JournalFile, Journal, &old, sizeof old) != sizeof old) return false;
    JournalRecord record{};
    record.Type = old.Type;
    std::memcpy(record.Code, old.Code, sizeof old.Code);
    record.LayerCode = old.LayerCode;
    record.Level = old.Level;
    record.Parent = old.Parent;
    record.PrevPos = old.PrevPos;
    record.User = old.User;
    record.Date = old.Date;
    // The old form has no flags: point units follow their polygons, and the
    // record is not taken for a step of a deletion.
    record.Flags = 1;
    Journal.Record = record;
  }
  Journal.Marker = marker;
  return true;
}

bool CZonewrightDoc::NextLogObject() {
  Journal.Unit = -1;
  Journal.Item = -1;
  if (!JournalFile || !JournalFile->IsOpen()) return false;
  while (Journal.Unit == -1 && Journal.Item == -1) {
    Journal.Position = Journal.Cursor;
    if (Journal.Position >= Journal.Length) return false;
    if (!ReadJournalRecord()) return false;
    const JournalRecord& r = Journal.Record;
    if (r.Type == JOURNAL_NEW_ITEM || r.Type == JOURNAL_ITEM_CHANGED) {
      // Read also when the object is not found, so the next marker is.
      if (ReadAt(*JournalFile, Journal, &Journal.Image, sizeof Journal.Image) != sizeof Journal.Image) return false;
      Journal.Image.Code[sizeof Journal.Image.Code - 1] = 0;
      Journal.Image.Name[sizeof Journal.Image.Name - 1] = 0;
      Journal.Image.TreeItem = 0;
    }
    if (r.Type == JOURNAL_NOTHING) continue;
    if (!std::memchr(r.Code, 0, sizeof r.Code)) continue;
    if (r.Level == LEVEL_ACCOUNT || r.Level == LEVEL_UNIT) {
      if (!Units || UnitCount <= 0) continue;
      const int u = FindUnit(r.Code, r.LayerCode);
      if (u >= 1 && u <= UnitCount) Journal.Unit = u;
    } else {
      Journal.Item = ItemNumberOfCode(r.Code, sizeof r.Code);
    }
  }
  return true;
}

void CZonewrightDoc::RewriteJournalRecord() {
  if (!JournalFile || !JournalFile->IsOpen()) return;
  const uint64_t resume = Journal.Cursor;
  Journal.Cursor = Journal.Position;
  uint32_t marker = 0;
  if (ReadAt(*JournalFile, Journal, &marker, 4) == 4) {
    const JournalRecord& r = Journal.Record;
    if (marker >= kJournalLongFormMarker) {
      WriteAt(*JournalFile, Journal, Journal.Position + 4, &r, sizeof r);
    } else {
      JournalRecordV1 old{};
      old.Type = r.Type;
      CopyCode(old.Code, sizeof old.Code, r.Code, sizeof r.Code);
      old.LayerCode = r.LayerCode;
      old.Level = r.Level;
      old.Parent = r.Parent;
      old.PrevPos = r.PrevPos;
      old.User = r.User;
      old.Date = r.Date;
      WriteAt(*JournalFile, Journal, Journal.Position + 4, &old, sizeof old);
    }
  }
  Journal.Cursor = resume;
}

bool CZonewrightDoc::ChangedByRecordDate(int n, bool item) {
  Time32 last = 0;
  if (item) {
    if (!Items || n < 0 || n > ItemCount) return true;
    last = Items[n].LastChange;
  } else if (n >= kAccountBase) {
    const int a = n - kAccountBase;
    if (!Accounts || a < 1 || a > AccountCount) return true;
    last = Accounts[a].LastChange;
  } else {
    if (!Units || n < 1 || n > UnitCount) return true;
    last = Units[n].LastChange;
  }
  // Unsigned: the 32-bit times run to 2106.
  return !(RecordDate < last);
}

bool CZonewrightDoc::IsInDeletionBlock() {
  if (Journal.BlockEnd != 0 && Journal.Position < Journal.BlockEnd) return true;
  // Inside a run already seen to end without a deletion: the same answer.
  if (Journal.Position < Journal.NoBlockEnd) return false;
  Journal.BlockEnd = 0;
  if (!JournalFile || !JournalFile->IsOpen()) return false;

  // The look-ahead reads into the working record; the current one is kept.
  const uint32_t marker = Journal.Marker;
  const JournalRecord record = Journal.Record;
  bool result = false;
  Journal.Cursor = Journal.Position;
  uint64_t start = Journal.Position;
  while (start < Journal.Length && ReadJournalRecord()) {
    const JournalRecord& r = Journal.Record;
    if (r.Type == JOURNAL_DELETED_ITEM) {
      Journal.BlockEnd = Journal.Cursor;
      result = true;
      break;
    }
    // Type 0 records carry no image, so the next marker follows at once.
    if (r.Type != JOURNAL_MOVED || r.Parent != 3) break;
    start = Journal.Cursor;
  }
  if (!result) Journal.NoBlockEnd = start;
  Journal.Marker = marker;
  Journal.Record = record;
  // Back behind the current record, where the replay goes on from.
  Journal.Cursor = Journal.Position + JournalRecordSize(marker, record.Type);
  return result;
}

bool CZonewrightDoc::OpenJournalForReplay() {
  if (!JournalFile || !JournalFile->IsOpen()) return false;
  FlushJournal();
  Journal.Length = JournalFile->Length();
  Journal.Position = 0;
  Journal.BlockEnd = 0;
  Journal.NoBlockEnd = 0;
  Journal.BufferLength = 0;
  Journal.Cursor = 0;
  if (Journal.Length == 0) return false;
  JournalHeader header{};
  if (ReadAt(*JournalFile, Journal, &header, sizeof header) != sizeof header) return false;
  if (Journal.Cursor >= Journal.Length) return false;
  if (header.Version > kJournalVersion) {
    Program().ShowError(10069);
    return false;
  }
  return NextLogObject();
}
