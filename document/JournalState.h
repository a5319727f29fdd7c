// The alignment journal's working state: the record being read or replayed
// and where it lies in the file. One per document.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "document/Records.h"

namespace zw {
class File;
}

// What kind of object a journal record is appended for.
enum JournalKind : uint16_t {
  JOURNAL_UNIT = 0,
  JOURNAL_ITEM = 1,
  JOURNAL_ACCOUNT = 2,
};

// Record types.
enum JournalType : int32_t {
  JOURNAL_MOVED = 0,
  JOURNAL_NEW_ITEM = -1,
  JOURNAL_DELETED_ITEM = -2,
  JOURNAL_ITEM_CHANGED = -3,
  JOURNAL_NOTHING = -4,
  JOURNAL_MERGED = -5,
  JOURNAL_LINKED_UNIT = -6,
};

// Markers of 160 and up precede the 48-byte record; below, the 36-byte form.
constexpr uint32_t kJournalMarker = 161;
constexpr uint32_t kJournalLongFormMarker = 160;
// Journals of an older version are used as they are, without the recovery question.
constexpr uint32_t kJournalOldestRecoverable = 140;

// Bytes a record with this marker and type takes in the file, marker included.
inline uint32_t JournalRecordSize(uint32_t marker, int32_t type) {
  uint32_t size = 4 + (marker >= kJournalLongFormMarker ? sizeof(JournalRecord) : sizeof(JournalRecordV1));
  if (type == JOURNAL_NEW_ITEM || type == JOURNAL_ITEM_CHANGED) size += sizeof(HierarchyItem);
  return size;
}

struct JournalState {
  uint32_t Marker = 0;
  JournalRecord Record = {};
  HierarchyItem Image = {};
  int32_t Unit = -1;         // unit (or account) the current record names, -1 = none
  int32_t Item = -1;         // item the current record names, -1 = none
  uint64_t Length = 0;       // journal length when the replay started
  uint64_t Position = 0;     // file position of the current record's marker
  uint64_t BlockEnd = 0;     // end of the last deletion block found, 0 = none
  uint64_t NoBlockEnd = 0;   // records before this were found to start no deletion block
  bool Replaying = false;
  // Read-ahead while the journal is read record by record: one system call
  // per block, not per field.
  std::vector<uint8_t> Buffer;
  uint64_t BufferStart = 0;
  size_t BufferLength = 0;
  uint64_t Cursor = 0;  // where the next read starts
};

// Records appended but not yet in the file, in order, with the file position
// each was given: during a user action they wait to go out together, after a
// failed write they wait until the journal takes them again. The journal's
// length is kept here, so an append costs no system call of its own.
struct JournalAppendState {
  const zw::File* File = nullptr;  // the open journal FileEnd belongs to
  uint64_t FileEnd = 0;            // the file's length: where Pending goes
  std::vector<uint8_t> Pending;
  size_t NextFlushAt = 1 << 20;  // inside an action: the pending size that writes next
  int ActionDepth = 0;     // open user actions
  bool Failing = false;    // a write failed and the user has been told
  bool Overflowed = false;  // records were dropped: they lay past 32-bit positions
};
