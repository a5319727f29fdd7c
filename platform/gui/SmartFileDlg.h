// The program's file dialog: the toolkit's, given the filter texts the
// program writes ("description|pattern|...||"), opened over the map view,
// and swapping the name's extension when the user picks another file type.
#pragma once

#include <wx/filedlg.h>
#include <wx/timer.h>

#include <string>
#include <vector>

#include "platform/FileFilter.h"

// Whether a name the user chose in a file dialog is to be used, asking
// through the user-interface services: a name the documents cannot store
// (outside Windows-1252) is refused with a message, and an existing file to
// be saved over is replaced only when the user says so.
// `typed` is the path as the dialog gave it, `path` the one to be used.
bool AcceptChosenFileName(const wxString& typed, const std::string& path, bool save, bool overwritePrompt,
                          const std::string& caption);

class CSmartFileDlg : public wxFileDialog {
 public:
  // `flags` are the toolkit's file-dialog styles besides open or save; the
  // overwrite question is asked by the caller for the final name.
  CSmartFileDlg(bool open, const std::string& defaultExtension, const std::string& fileName, long flags,
                const std::string& filter, wxWindow* parent);
  int ShowModal() override;

  // The chosen path as it is to be used (Windows-1252): the file type's
  // extension applied, the default extension added to a name without one.
  std::string ChosenPath() const;
  // 1 for the first file type.
  int ChosenFilterIndex() const { return GetFilterIndex() + 1; }

  // What the file-type change does to the name field's text.
  void FileTypeChanged();

 private:
  std::vector<zw::FileFilterEntry> filters_;
  std::string defaultExtension_;
  wxTimer watch_;
  int shownFilter_ = -1;
};
