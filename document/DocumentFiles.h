// Shared by the document file's reader, writer and the save commands.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "document/ViewCore.h"

class CViewCore;
class CZonewrightDoc;
struct LayerRecord;

namespace zw::docfile {

inline constexpr uint32_t kVersion = 161;
inline constexpr uint32_t kEdition = 1;
// Stored names, templates and texts longer than this mark a damaged file.
inline constexpr uint32_t kMaxStoredText = 1000;
// The flags of stored text notes and shapes.
inline constexpr uint32_t kTextInUse = 0x1;
inline constexpr uint32_t kTextDeleted = 0x2;
inline constexpr uint32_t kSymbolDeleted = 0x2;

// The fixed start of a document file of version 110 and later.
struct FileHead {
  uint32_t Version;
  uint32_t Edition;
  char Banner[124];
  // The journal's path, NUL-terminated; never read back. The four bytes
  // after it, zero in files of earlier writers, hold the journal's length
  // this file was saved with, so that a save cut off before the journal was
  // stamped is still known as saved.
  char JournalPath[252];
  uint32_t SavedJournalLength;
};
static_assert(sizeof(FileHead) == 388);
static_assert(offsetof(FileHead, Edition) == 4);
static_assert(offsetof(FileHead, Banner) == 8);
static_assert(offsetof(FileHead, JournalPath) == 132);
static_assert(offsetof(FileHead, SavedJournalLength) == 384);

// The journal length a document file records (0 when it records none or
// cannot be read).
uint32_t SavedJournalLengthIn(const std::string& documentFilePath);

// Shows message id with the inserts in place of its "%s", in order.
void ShowFileMessage(unsigned id, const std::string& insert, const std::string& second = std::string());
// Adds a path to the program's recent-file list.
void AddToRecentFiles(const std::string& path);
// Keeps the view's tree refresh off while a reader rebuilds the hierarchy.
class NoTreeRefreshScope {
 public:
  explicit NoTreeRefreshScope(CViewCore* view) : view_(view) {
    if (view_) view_->NoTreeRefresh = 1;
  }
  ~NoTreeRefreshScope() {
    if (view_) view_->NoTreeRefresh = 0;
  }
  NoTreeRefreshScope(const NoTreeRefreshScope&) = delete;
  NoTreeRefreshScope& operator=(const NoTreeRefreshScope&) = delete;

 private:
  CViewCore* view_;
};

// Gives stored layer styles to the loaded layers of the same display name
// and rebuilds the draw order from the stored one (K entries); storedLayers
// is 0 when the file held no layer records, and every loaded layer then takes
// a place of its own. A matched layer takes its style flags, line, pen and
// label styles, and with withLabelOffsets the label offsets too.
// storedToLoaded receives the loaded slot of each stored slot (-1 none).
void MergeStoredLayers(CZonewrightDoc& doc, const int32_t* drawOrder, const LayerRecord* layers, int storedLayers,
                       int K, bool withLabelOffsets, int32_t* storedToLoaded);
// Drops stored selections and indexes of the view that point outside their
// tables.
void CheckViewIndexes(CViewCore& view, const CZonewrightDoc& doc);
// Gives the document's journal and picture store the names of another base
// name before the document is saved there: an untitled document's temporary
// files are moved, a named document's are copied (the old document keeps
// its own). Asks before replacing files of another document. False when the
// user declined or a file could not be moved or copied (reported); the
// document then keeps its old journal.
bool RelocateSideFiles(CZonewrightDoc& doc, const std::string& newDocumentPath);

}  // namespace zw::docfile
