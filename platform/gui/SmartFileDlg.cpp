#include "platform/gui/SmartFileDlg.h"

#include "platform/File.h"
#include "platform/Text.h"
#include "platform/gui/DialogPlacement.h"

namespace {

long StyleFor(bool open, long flags) {
  // Our own overwrite question comes after the extension rule.
  return (open ? wxFD_OPEN : wxFD_SAVE) | (flags & ~(wxFD_OPEN | wxFD_SAVE | wxFD_OVERWRITE_PROMPT));
}

}  // namespace

CSmartFileDlg::CSmartFileDlg(bool open, const std::string& defaultExtension, const std::string& fileName, long flags,
                             const std::string& filter, wxWindow* parent)
    : wxFileDialog(parent, wxFileSelectorPromptStr, wxEmptyString, zw::FromCp1252(fileName),
                   zw::FromCp1252(zw::WildcardOf(zw::ParseFileFilter(filter))), StyleFor(open, flags)),
      filters_(zw::ParseFileFilter(filter)),
      defaultExtension_(defaultExtension),
      watch_(this) {
  // The toolkit does not say when the user picks another file type; the
  // dialog looks while it is open.
  Bind(wxEVT_TIMER, [this](wxTimerEvent&) { FileTypeChanged(); });
}

int CSmartFileDlg::ShowModal() {
  const zw::NativeDialogPlacer placer(*this);
  shownFilter_ = GetFilterIndex();
  watch_.Start(200);
  const int result = wxFileDialog::ShowModal();
  watch_.Stop();
  return result;
}

void CSmartFileDlg::FileTypeChanged() {
  const int index = GetFilterIndex();
  if (index == shownFilter_ || index < 0 || index >= static_cast<int>(filters_.size())) return;
  shownFilter_ = index;
  if (!HasFdFlag(wxFD_SAVE)) return;  // an open dialog's name field lists, it does not name
  const std::string typed = zw::FileNameOf(zw::ToCp1252(GetFilename()));
  SetFilename(zw::FromCp1252(zw::NameForFilter(typed, filters_[index].pattern)));
}

std::string CSmartFileDlg::ChosenPath() const {
  std::string path = zw::ToCp1252(GetPath());
  const int index = GetFilterIndex();
  if (HasFdFlag(wxFD_SAVE) && index >= 0 && index < static_cast<int>(filters_.size()))
    path = zw::FinalNameForFilter(path, filters_[index].pattern);
  // An existing file opened is taken as it is named.
  const bool existingOpened = !HasFdFlag(wxFD_SAVE) && zw::File::Exists(path);
  if (!defaultExtension_.empty() && !existingOpened && zw::FileNameOf(path).find('.') == std::string::npos)
    path += "." + defaultExtension_;
  return path;
}
