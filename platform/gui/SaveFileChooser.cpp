// The real save-file chooser behind IUiServices::ChooseSaveFile.
#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/window.h>

#include "platform/Text.h"
#include "platform/UiServices.h"

namespace zw {

std::string WxUiServices::ChooseSaveFile(const SaveFileRequest& request) {
  wxWindow* owner = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
  const wxString wildcard = FromCp1252(request.filterDescription) + "|" + FromCp1252(request.pattern);
  wxFileDialog dialog(owner, wxFileSelectorPromptStr, FromCp1252(request.folder), FromCp1252(request.fileName),
                      wildcard, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  if (dialog.ShowModal() != wxID_OK) return std::string();
  std::string path = ToCp1252(dialog.GetPath());
  // The chooser adds the default extension when the name has none.
  if (!request.defaultExtension.empty()) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find('.', slash == std::string::npos ? 0 : slash + 1);
    if (dot == std::string::npos) path += "." + request.defaultExtension;
  }
  return path;
}

}  // namespace zw
