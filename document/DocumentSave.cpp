// Saving under a name, the save prompt and closing the document.
#include <wx/filefn.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

#include <functional>
#include <memory>

#include "document/BaseName.h"
#include "document/DocumentFiles.h"
#include "document/Globals.h"
#include "document/ZonewrightDoc.h"
#include "document/ViewCore.h"
#include "platform/AppFolders.h"
#include "platform/File.h"
#include "platform/Settings.h"
#include "platform/Text.h"
#include "platform/UiServices.h"
#include "resources/StringTable.h"
#include "document/ProgramContext.h"

namespace {

std::function<void(CZonewrightDoc*)>& Destroyer() {
  static std::function<void(CZonewrightDoc*)> destroyer;
  return destroyer;
}

// A rename that also works across file systems (the untitled journal lives
// in the user folder, the document anywhere).
bool MoveFile(const std::string& from, const std::string& to) {
  if (zw::File::Rename(from, to)) return true;
  if (!zw::File::Copy(from, to)) return false;
  zw::File::Remove(from);
  return true;
}

std::unique_ptr<zw::File> OpenJournalAt(const std::string& path) {
  auto file = std::make_unique<zw::File>();
  if (!file->Open(path, zw::File::kReadWrite) || !file->TryLockExclusive()) return nullptr;
  return file;
}

std::string ProductName() { return Program().ProductName.empty() ? zw::LoadString(101) : Program().ProductName; }

// Where Save As starts without a DefaultPath: the user's documents folder,
// else the home folder (the program folder is not writable).
std::string DocumentsFolder() {
  wxString folder = wxStandardPaths::Get().GetDocumentsDir();
  if (folder.empty() || !wxDirExists(folder)) folder = wxGetHomeDir();
  return zw::WithSlash(zw::ToCp1252(folder));
}

}  // namespace

void SetDocumentDestroyer(std::function<void(CZonewrightDoc*)> destroyer) { Destroyer() = std::move(destroyer); }

namespace zw::docfile {

bool RelocateSideFiles(CZonewrightDoc& doc, const std::string& newDocumentPath) {
  if (!doc.JournalFile || !doc.JournalFile->IsOpen()) return true;
  const std::string oldJournal = doc.JournalFile->Path();
  const std::string oldBase = zw::BaseName(oldJournal);
  const std::string newBase = zw::BaseName(newDocumentPath);
  if (zw::CanonicalBaseName(oldJournal) == zw::CanonicalBaseName(newBase)) return true;
  // Only an untitled document's temporary files are moved; a named
  // document keeps its own.
  const bool move = !doc.TempBase.empty();

  std::string existing;
  const bool withList = doc.Locked && doc.CurrentUser == 0;
  for (const char* ext : {".atr", ".aln", ".vbm", ".alk"}) {
    if (std::string(ext) == ".alk" && !withList) continue;
    // The chooser has already asked about the very file chosen.
    if (newBase + ext == newDocumentPath) continue;
    if (zw::File::Exists(newBase + ext)) existing += newBase + ext + "\n";
  }
  if (!existing.empty()) {
    existing.pop_back();
    std::string text = zw::LoadString(10122);
    const size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, existing);
    if (zw::Ui().MessageBox(text, ProductName(), zw::MsgButtons::YesNo, zw::MsgIcon::Question) != zw::ID_MSG_YES)
      return false;
  }

  const std::string oldStore = oldBase + ".vbm";
  const std::string newStore = newBase + ".vbm";
  const bool hasStore = zw::File::Exists(oldStore);
  if (hasStore) {
    const bool done = move ? (zw::File::Remove(newStore), MoveFile(oldStore, newStore)) : zw::File::Copy(oldStore, newStore);
    if (!done) {
      ShowFileMessage(10123, oldStore);
      return false;
    }
  }
  auto undoStore = [&] {
    if (hasStore && move) MoveFile(newStore, oldStore);
  };

  const std::string newJournal = newBase + ".aln";
  std::unique_ptr<zw::File> opened;
  if (move) {
    doc.JournalFile.reset();
    zw::File::Remove(newJournal);
    if (MoveFile(oldJournal, newJournal)) opened = OpenJournalAt(newJournal);
    if (!opened) {
      if (zw::File::Exists(newJournal) && !zw::File::Exists(oldJournal)) MoveFile(newJournal, oldJournal);
      doc.JournalFile = OpenJournalAt(oldJournal);
      doc.JournalAppend.File = nullptr;
      undoStore();
      ShowFileMessage(10123, oldJournal);
      return false;
    }
  } else {
    if (zw::File::Copy(oldJournal, newJournal)) opened = OpenJournalAt(newJournal);
    if (!opened) {
      ShowFileMessage(10123, oldJournal);
      return false;
    }
    // The old document stays as it was saved: its unsaved changes now
    // belong to the new one.
    doc.CutJournalBack();
  }
  doc.JournalFile = std::move(opened);
  doc.JournalAppend.File = nullptr;  // its length is taken afresh

  JournalHeader header{};
  if (doc.ReadJournalHeader(header)) {
    zw::CopyToField(header.OwnPath, sizeof header.OwnPath, newJournal);
    doc.WriteJournalHeader(header);
  }
  return true;
}

}  // namespace zw::docfile

bool CZonewrightDoc::OnSaveDocument(const std::string& path) {
  WriteDocumentFile(path);
  return true;
}

void CZonewrightDoc::OnFileSaveAs() { DoFileSaveAs(); }

bool CZonewrightDoc::DoFileSaveAs() {
  zw::SaveFileRequest request;
  request.folder = zw::GetProfileString(Program().Section, "DefaultPath", "");
  if (request.folder.empty()) request.folder = DocumentsFolder();
  request.filterDescription = ProductName() + " Files (*.atr)";
  request.pattern = "*.atr";
  request.fileName = "*.atr";
  request.defaultExtension = "atr";
  const std::string chosen = zw::Ui().ChooseSaveFile(request);
  if (chosen.empty()) return false;

  if (!WriteDocumentFile(chosen)) return false;
  std::string name = zw::FileNameOf(chosen);
  const size_t dot = name.find('.');
  if (dot != std::string::npos) name.resize(dot);
  Title = name;
  return true;
}

bool CZonewrightDoc::SaveModified() {
  if (!IsModified()) return true;
  std::string text;
  if (!Program().DocPath.empty()) {
    text = zw::LoadString(61699);
    const size_t at = text.find("%1");
    if (at != std::string::npos) text.replace(at, 2, zw::BaseName(Program().DocPath));
  } else {
    text = zw::LoadString(138);
  }
  const int answer = zw::Ui().MessageBox(text, zw::LoadString(137), zw::MsgButtons::YesNoCancel, zw::MsgIcon::Question);
  if (answer == zw::ID_MSG_CANCEL) return false;
  if (answer == zw::ID_MSG_YES) {
    // Changes that could not be saved are not thrown away by the close.
    if (Program().DocPath.empty()) return DoFileSaveAs();
    return WriteDocumentFile(Program().DocPath);
  }
  return true;
}

bool CZonewrightDoc::ConfirmSave() { return SaveModified(); }

void CZonewrightDoc::OnCloseDocument() { CloseDocument(); }

void CZonewrightDoc::CloseDocument() {
  FlushJournal();
  Program().NoDocument = true;
  // The side pane empties its pages; the view stops being the current one.
  Notify(&IDocumentListener::DocumentClosing);
  if (view_ && view_->GetDocument() == this) view_->DocumentClosing();
  if (g_pDoc == this) g_pDoc = nullptr;
  // The destructor cuts the journal back and records the session.
  if (Destroyer()) Destroyer()(this);
}
