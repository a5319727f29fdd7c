#include "mapview/PrintJob.h"

#include <wx/dc.h>
#include <wx/printdlg.h>
#include <wx/toplevel.h>

#include "mapview/ZonewrightView.h"
#include "platform/UiServices.h"

namespace zw::print {

int BatchPageWaitSeconds = 3;

wxPrintData& ProgramPrintData() {
  static wxPrintData data;
  return data;
}

void RunPageSetup(wxWindow* parent) {
  wxPageSetupDialogData setup(ProgramPrintData());
  wxPageSetupDialog dialog(parent, &setup);
  if (dialog.ShowModal() == wxID_OK) ProgramPrintData() = dialog.GetPageSetupDialogData().GetPrintData();
}

PrintResult RunFrameworkPrint(wxWindow* parent, wxPrintout& printout, bool dialog, int copies) {
  wxPrintDialogData data(ProgramPrintData());
  // One job of all the copies: the dialog shows the count.
  data.SetNoCopies(copies);
  data.GetPrintData().SetNoCopies(copies);  // what GTK's settings are made from
  data.SetFromPage(1);
  data.SetToPage(1);
  wxPrinter printer(&data);
  const bool printed = printer.Print(parent, &printout, dialog);
  if (printed) {
    ProgramPrintData() = printer.GetPrintDialogData().GetPrintData();
    return PrintResult::Printed;
  }
  return wxPrinter::GetLastError() == wxPRINTER_ERROR ? PrintResult::Failed : PrintResult::Cancelled;
}

PrintCommandFn& PrintCommand() {
  static PrintCommandFn command = RunFrameworkPrint;
  return command;
}

CMapPrintout::CMapPrintout(CZonewrightView& view) : wxPrintout("Zonewright"), view_(view) {}

void CMapPrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) {
  *minPage = *maxPage = *pageFrom = *pageTo = 1;
}

void CMapPrintout::OnBeginPrinting() {
  // The preview hides the side pane for as long as its window is open.
  if (!IsPreview()) view_.OnBeginPrinting(false);
}

void CMapPrintout::OnEndPrinting() {
  if (!IsPreview()) view_.OnEndPrinting();
}

bool CMapPrintout::OnPrintPage(int page) {
  wxDC* dc = GetDC();
  if (page != 1 || !dc || !dc->IsOk()) return false;
  CZonewrightView::PrintSurface surface;
  surface.active = true;
  surface.preview = IsPreview();
  if (surface.preview) {
    // The preview's DC is the preview picture; the page is laid out in
    // printer pixels and scaled onto it.
    GetPageSizePixels(&surface.pw, &surface.ph);
    GetPPIPrinter(&surface.dx, &surface.dy);
    const wxSize size = dc->GetSize();
    if (surface.pw > 0 && surface.ph > 0)
      dc->SetUserScale(static_cast<double>(size.x) / surface.pw, static_cast<double>(size.y) / surface.ph);
  } else {
    // The GTK printer DC has no printable-area offset: its size is the paper.
    const wxSize size = dc->GetSize();
    const wxSize ppi = dc->GetPPI();
    surface.pw = size.x;
    surface.ph = size.y;
    surface.dx = ppi.x;
    surface.dy = ppi.y;
  }
  if (surface.pw <= 0 || surface.ph <= 0 || surface.dx <= 0 || surface.dy <= 0) return false;
  view_.PrintPage = surface;
  view_.OnPrint(*dc);
  view_.PrintPage = CZonewrightView::PrintSurface{};
  return true;
}

}  // namespace zw::print

bool CZonewrightView::PrintView(int copies, bool* failed) {
  if (failed) *failed = false;
  OnPreparePrinting();
  zw::print::CMapPrintout printout(*this);
  const zw::print::PrintResult result =
      zw::print::PrintCommand()(wxGetTopLevelParent(this), printout, PrintDirect == 0, copies);
  // The end hook does not run when the job never started.
  PrintPrepared = 0;
  Printing = 0;
  PrintPage = PrintSurface{};
  // Without the dialog the toolkit refuses (as a cancel) a printer it cannot
  // print to directly: that is a failure the user must hear of.
  const bool bad = result == zw::print::PrintResult::Failed ||
                   (PrintDirect && result == zw::print::PrintResult::Cancelled);
  if (bad) {
    zw::Ui().MessageBox(PrintDirect ? "The map could not be printed: no printer took the job without the print dialog."
                                    : "The map could not be printed.",
                        "Print", zw::MsgButtons::Ok, zw::MsgIcon::Exclamation);
    if (failed) *failed = true;
  }
  return result == zw::print::PrintResult::Printed;
}
