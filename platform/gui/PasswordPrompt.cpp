// The toolkit's Password dialog behind IUiServices.
#include <wx/app.h>

#include "platform/UiServices.h"
#include "platform/gui/ModalDialog.h"
#include "platform/gui/PasswordDlg.h"

namespace zw {

bool WxUiServices::EnterPassword(wxString& text) {
  CPasswordDlg dlg(wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
  dlg.SetEntry(text);
  // Any other result, closing the dialog included, leaves the caller's text untouched; the entry
  // is copied out only after OK.
  if (ShowModalDialog(dlg) != CPasswordDlg::ID_OK) return false;
  text = dlg.Entry();
  return true;
}

}  // namespace zw
