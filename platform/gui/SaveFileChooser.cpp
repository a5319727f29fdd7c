// The real file dialogs behind IUiServices::ChooseFile and ChooseSaveFile.
#include <wx/app.h>

#include <cstdio>

#include "platform/File.h"
#include "platform/Text.h"
#include "platform/UiServices.h"
#include "platform/gui/DialogPlacement.h"
#include "platform/gui/SmartFileDlg.h"

namespace zw {
namespace {

// Prefers the top-level window around the dialog centre window, then the application's top window;
// null when there is no application object.
wxWindow* DialogOwner() {
  if (wxWindow* view = DialogCentreWindow()) return wxGetTopLevelParent(view);
  return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}

// `format` must hold exactly one %s. A result over 1399 characters is cut to fit the buffer.
std::string WithName(const char* format, const std::string& name) {
  char text[1400];
  std::snprintf(text, sizeof text, format, name.c_str());
  return text;
}

}  // namespace

// Repeats until the user cancels or AcceptChosenFileName agrees, with a new dialog each turn.
// `choice` is written only on success, so a cancel leaves it untouched.
bool WxUiServices::ChooseFile(const FileRequest& request, FileChoice* choice) {
  std::string folder = request.folder, name = request.fileName;
  int filterIndex = request.filterIndex;
  for (;;) {
    CSmartFileDlg dialog(!request.save, request.defaultExtension, name,
                         request.mustExist ? wxFD_FILE_MUST_EXIST : 0, request.filter, DialogOwner());
    if (!request.title.empty()) dialog.SetTitle(FromCp1252(request.title));
    if (!folder.empty()) dialog.SetDirectory(FromCp1252(folder));
    // Requests count file types from 1 and the toolkit from 0: 3 becomes 2, while 0 and 1 both
    // select the first.
    dialog.SetFilterIndex(std::max(0, filterIndex - 1));
    if (dialog.ShowModal() != wxID_OK) return false;
    filterIndex = dialog.ChosenFilterIndex();
    const std::string path = dialog.ChosenPath();
    // Asked again, the dialog starts with this choice.
    folder = FolderOf(path);
    name = FileNameOf(path);
    // The dialog's own path goes along because `path` has already been converted to Windows-1252
    // and can no longer show which characters were lost.
    if (!AcceptChosenFileName(dialog.GetPath(), path, request.save, request.overwritePrompt,
                              ToCp1252(dialog.GetTitle())))
      continue;
    choice->path = path;
    choice->filterIndex = filterIndex;
    return true;
  }
}

// Runs ChooseFile with a single file type; an empty string means the user cancelled.
std::string WxUiServices::ChooseSaveFile(const SaveFileRequest& request) {
  FileRequest file;
  file.save = true;
  file.folder = request.folder;
  file.fileName = request.fileName;
  file.defaultExtension = request.defaultExtension;
  // "Text" and "*.txt" become "Text|*.txt||".
  file.filter = request.filterDescription + "|" + request.pattern + "||";
  FileChoice choice;
  return ChooseFile(file, &choice) ? choice.path : std::string();
}

}  // namespace zw

bool AcceptChosenFileName(const wxString& typed, const std::string& path, bool save, bool overwritePrompt,
                          const std::string& caption) {
  using namespace zw;
  // Names are stored as Windows-1252: one that cannot be is refused before
  // anything is written under it.
  if (!FitsCp1252(typed)) {
    Ui().MessageBox(WithName("The name \"%s\" cannot be used: file names are kept in the Windows-1252 "
                             "character set, which lacks some of its characters. Choose a name of Western "
                             "European letters, digits and signs.",
                             path),
                    caption, MsgButtons::Ok, MsgIcon::Exclamation);
    return false;
  }
  // Tests the final name, so "plan" that became "plan.txt" is asked about when plan.txt exists.
  // Answering no returns false, which makes ChooseFile show its dialog again.
  if (save && overwritePrompt && File::Exists(path))
    return Ui().MessageBox(WithName("%s already exists.\nDo you want to replace it?", path), "Confirm Save As",
                           MsgButtons::YesNo, MsgIcon::Exclamation) == ID_MSG_YES;
  return true;
}
