// The toolkit's message boxes and busy cursor behind IUiServices.
#include <wx/app.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "platform/Text.h"
#include "platform/UiServices.h"

namespace zw {

// Turns the program's button and icon choices into toolkit styles and the toolkit's answer back
// into the program's ids.
int WxUiServices::MessageBox(const std::string& text, const std::string& caption,
                             MsgButtons buttons, MsgIcon icon) {
  long style = 0;
  switch (buttons) {
    case MsgButtons::Ok: style = wxOK; break;
    case MsgButtons::OkCancel: style = wxOK | wxCANCEL; break;
    case MsgButtons::YesNo: style = wxYES_NO; break;
    case MsgButtons::YesNoCancel: style = wxYES_NO | wxCANCEL; break;
    // Retry borrows the OK button, which is relabelled before the dialog is shown.
    case MsgButtons::RetryCancel: style = wxOK | wxCANCEL; break;
  }
  switch (icon) {
    case MsgIcon::Information: style |= wxICON_INFORMATION; break;
    case MsgIcon::Exclamation: style |= wxICON_EXCLAMATION; break;
    case MsgIcon::Question: style |= wxICON_QUESTION; break;
    case MsgIcon::Error: style |= wxICON_ERROR; break;
    case MsgIcon::None: break;
  }
  wxMessageDialog dlg(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, FromCp1252(text),
                      FromCp1252(caption), style);
  if (buttons == MsgButtons::RetryCancel) dlg.SetOKCancelLabels("&Retry", wxID_CANCEL);
  switch (dlg.ShowModal()) {
    case wxID_YES: return ID_MSG_YES;
    case wxID_NO: return ID_MSG_NO;
    case wxID_CANCEL: return ID_MSG_CANCEL;
    // The OK button lands here, and under RetryCancel it means retry.
    default: return buttons == MsgButtons::RetryCancel ? ID_MSG_RETRY : ID_MSG_OK;
  }
}

void WxUiServices::BeginWaitCursor() { wxBeginBusyCursor(); }
void WxUiServices::EndWaitCursor() {
  // Ending a busy cursor that was never begun is an error in the toolkit, so a surplus call does
  // nothing.
  if (wxIsBusy()) wxEndBusyCursor();
}

// The static object is built at the first call and lasts until program exit, so the pointer handed
// over stays valid; later calls pass the same one.
void UseToolkitUi() {
  static WxUiServices real;
  SetToolkitUi(&real);
}

}  // namespace zw
