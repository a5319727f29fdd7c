// Shared by the document file's reader, writer and the save commands.
#pragma once

#include <cstdint>
#include <string>

class CZonewrightDoc;

namespace zw::docfile {

inline constexpr uint32_t kVersion = 161;
inline constexpr uint32_t kEdition = 1;
// Stored names, templates and texts longer than this mark a damaged file.
inline constexpr uint32_t kMaxStoredText = 1000;

// Shows message id with `insert` in place of its "%s".
void ShowFileMessage(unsigned id, const std::string& insert);
// Adds a path to the program's recent-file list.
void AddToRecentFiles(const std::string& path);
// Gives the document's journal and picture store the names of another base
// name before the document is saved there: an untitled document's temporary
// files are moved, a named document's are copied (the old document keeps
// its own). Asks before replacing files of another document. False when the
// user declined or a file could not be moved or copied (reported); the
// document then keeps its old journal.
bool RelocateSideFiles(CZonewrightDoc& doc, const std::string& newDocumentPath);

}  // namespace zw::docfile
