#include "shell/WizardPageSupport.h"

#include "platform/Text.h"
#include "platform/gui/ModalDialog.h"
#include "resources/StringTable.h"
#include "shell/ZonewrightApp.h"

namespace zw {

BTCImageData LoadWizardPicture(const std::string& name) {
  if (theApp.LoadDialogImage(name) && g_pDialogImage) return *g_pDialogImage;
  return BTCImageData();
}

void DrawWizardPicture(wxDC& dc, const BTCImageData& picture, int x, int y, uint32_t transparent) {
  if (!picture.IsValid()) return;
  picture.DrawTransparent(dc, x, y, picture.GetWidth(), picture.GetHeight(), 0, 0, transparent);
}

wxString PageText(unsigned id, const std::string& value) {
  std::string text = LoadString(id);
  const size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, value);
  return FromCp1252(text);
}

wxString PageText(unsigned id) { return PageText(id, theApp.ProductName); }

int RunWizardPage(wxDialog& page) {
  const int result = ShowModalDialog(page);
  return result == wxID_CANCEL ? kPageCancel : result;
}

void EndWizardPage(wxDialog& page, int result) {
  if (page.IsModal()) {
    page.EndModal(result);
  } else {
    page.SetReturnCode(result);
    page.Hide();
  }
}

}  // namespace zw
