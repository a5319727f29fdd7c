// The password list a journal names. Locked documents need the Password
// dialog, which this build does not have yet: such a document is refused
// before anything of the map is loaded.
#include "document/Globals.h"
#include "document/ZonewrightDoc.h"
#include "platform/Text.h"
#include "shell/ZonewrightApp.h"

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
  theApp.ShowError(10082);
  theApp.NoDocument = true;
  if (g_pDoc == this) g_pDoc = nullptr;
}
