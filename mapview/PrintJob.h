// The framework's print machinery behind one function, the program's one
// set of print settings, and the printout that draws the view's page.
#pragma once

#include <wx/cmndata.h>
#include <wx/print.h>

#include <functional>

class CZonewrightView;

namespace zw::print {

enum class PrintResult { Printed, Cancelled, Failed };

// One job of the printout with `copies` copies, through the print dialog or
// straight to the chosen printer. Tests watch what it is asked; on GTK a
// job without the dialog reaches real printers only.
using PrintCommandFn = std::function<PrintResult(wxWindow* parent, wxPrintout& printout, bool dialog, int copies)>;
PrintCommandFn& PrintCommand();
PrintResult RunFrameworkPrint(wxWindow* parent, wxPrintout& printout, bool dialog, int copies);

// The print settings the program keeps for the whole run: the print
// dialog, Print Setup and the Setup button share them.
wxPrintData& ProgramPrintData();
// The page set-up dialog on those settings.
void RunPageSetup(wxWindow* parent);

// Seconds a batch waits after each printed or written page.
extern int BatchPageWaitSeconds;

// The view's one page through its printing hooks.
class CMapPrintout : public wxPrintout {
 public:
  explicit CMapPrintout(CZonewrightView& view);
  void OnBeginPrinting() override;
  void OnEndPrinting() override;
  bool OnPrintPage(int page) override;
  bool HasPage(int page) override { return page == 1; }
  void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;

 private:
  CZonewrightView& view_;
};

}  // namespace zw::print
