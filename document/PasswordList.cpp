// The password list a journal names. Locked documents need the Password
// dialog, which this build does not have yet: such a document is refused
// before anything of the map is loaded.
#include <strings.h>

#include "document/Globals.h"
#include "document/ZonewrightDoc.h"
#include "platform/Text.h"
#include "document/ProgramContext.h"

void CZonewrightDoc::LoadPasswordList() {
  // Opening the journal may have loaded the list already.
  if (Locked) return;
  if (!JournalFile || !JournalFile->IsOpen()) return;
  const uint64_t position = JournalFile->Position();
  JournalHeader header{};
  const bool read = ReadJournalHeader(header);
  JournalFile->Seek(position);
  if (!read) return;
  if (zw::FieldText(header.PasswordListPath, sizeof header.PasswordListPath).empty()) return;

  // Nothing was changed, so closing asks nothing.
  SetModifiedFlag(false);
  Program().ShowError(10082);
  Program().NoDocument = true;
  if (g_pDoc == this) g_pDoc = nullptr;
}

// Keeps the list file named after the journal (a saved document's list is its
// base name followed by ".alk"): after a Save As the list is moved (untitled)
// or copied (named) beside the new journal. The entries themselves are not
// changed by anything in this build, so the file keeps them as they are.
void CZonewrightDoc::SavePasswordList() {
  if (!JournalFile || !JournalFile->IsOpen()) return;
  JournalHeader header{};
  if (!ReadJournalHeader(header)) return;
  const std::string current = zw::FieldText(header.PasswordListPath, sizeof header.PasswordListPath);
  if (current.empty()) return;
  std::string expected = zw::FieldText(header.OwnPath, sizeof header.OwnPath);
  const size_t cut = expected.find_last_of("/\\:");
  const size_t dot = expected.find('.', cut == std::string::npos ? 0 : cut + 1);
  if (dot != std::string::npos) expected.resize(dot);
  expected += ".alk";
  if (::strcasecmp(current.c_str(), expected.c_str()) != 0) {
    PasswordFile.reset();
    bool placed;
    if (!TempBase.empty()) {
      zw::File::Remove(expected);
      placed = zw::File::Rename(current, expected) || zw::File::Copy(current, expected);
    } else {
      placed = zw::File::Copy(current, expected);
    }
    if (!placed) return;
    zw::CopyToField(header.PasswordListPath, sizeof header.PasswordListPath, expected);
    WriteJournalHeader(header);
  }
  JournalFile->Seek(JournalFile->Length());
  auto file = std::make_unique<zw::File>();
  if (file->Open(expected, zw::File::kReadWrite)) PasswordFile = std::move(file);
}
