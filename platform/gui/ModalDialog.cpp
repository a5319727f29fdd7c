#include "platform/gui/ModalDialog.h"

namespace {
std::function<void(wxDialog&)>& ModalHook() {
  static std::function<void(wxDialog&)> hook;
  return hook;
}
}  // namespace

void SetModalDialogHook(std::function<void(wxDialog&)> hook) { ModalHook() = std::move(hook); }

int ShowModalDialog(wxDialog& dialog) {
  if (ModalHook()) ModalHook()(dialog);
  return dialog.ShowModal();
}

void CentreDialogOver(wxDialog& dialog, wxWindow* over) {
  if (!over) {
    dialog.CentreOnScreen();
    return;
  }
  const wxRect area = over->GetScreenRect();
  const wxSize size = dialog.GetSize();
  dialog.SetPosition(wxPoint(area.x + (area.width - size.x) / 2, area.y + (area.height - size.y) / 2));
}
