/*
 * Runs modal dialogs through one function that first calls an optional hook, and positions
 * dialogs.
 */
#include "platform/gui/ModalDialog.h"

#include "platform/gui/DialogPlacement.h"

namespace {
// An empty function means no hook; the local static is built on first use.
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
  dialog.SetPosition(zw::CentredOverWindow(over, dialog.GetSize()));
}
