// File > Print Preview: the page in the framework's preview window, the
// side pane hidden while it is open.
#include <wx/msgdlg.h>
#include <wx/print.h>
#include <wx/toplevel.h>

#include "mapview/PrintJob.h"
#include "mapview/ZonewrightView.h"
#include "platform/UiServices.h"

void CZonewrightView::OnFilePrintPreview() {
  wxPrintDialogData data(zw::print::ProgramPrintData());
  // The preview prints nothing itself: File > Print is the one way to the printer.
  auto* preview = new wxPrintPreview(new zw::print::CMapPrintout(*this), nullptr, &data);
  if (!preview->IsOk()) {
    delete preview;
    zw::Ui().MessageBox("The print preview could not be shown: there is no printer to lay the page out for.",
                        "Print Preview", zw::MsgButtons::Ok, zw::MsgIcon::Exclamation);
    return;
  }
  OnBeginPrinting(true);
  auto* frame = new wxPreviewFrame(preview, wxGetTopLevelParent(this), "Print Preview", wxDefaultPosition,
                                   wxSize(900, 700));
  frame->Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
    OnEndPrinting();
    event.Skip();
  });
  frame->Initialize();
  frame->Show();
}
