/*
 * Shows a dialog with facts about the system, the program's folder, the screen, the printer and
 * the network. The constructor builds the rows with empty values; DoModal then collects the facts,
 * writes them in and sizes the window before running it. The order of the labels, the index into
 * Lines and the ids counted up from ID_SYSTEM must stay in step.
 */
#include "shell/SystemInfoDlg.h"

#include <wx/button.h>
#include <wx/display.h>
#include <wx/gdicmn.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <cstdio>

#include "platform/SystemFacts.h"
#include "platform/Text.h"
#include "platform/gui/ModalDialog.h"
#include "shell/ZonewrightApp.h"

std::string VideoText(int width, int height, int depth, const std::string& vendor) {
  // A size of zero or less gives an empty text. Otherwise 1920, 1080 and 24 give "1920 x 1080, 24
  // bits", followed by the vendor in brackets if there is one.
  if (width <= 0 || height <= 0) return {};
  char text[96];
  std::snprintf(text, sizeof text, "%d x %d, %d bits", width, height, depth);
  return vendor.empty() ? std::string(text) : std::string(text) + " (" + vendor + ")";
}

CSystemInfoDlg::CSystemInfoDlg(wxWindow* parent, const std::string& printerName)
    : wxDialog(parent, 370, "System Information"), printerName_(printerName) {
  static const char* const kLabels[kLines] = {"System:", "CPU:",     "Memory:", "Directory:",
                                              "Video:",  "Printer:", "Network:"};
  auto* grid = new wxFlexGridSizer(2, wxSize(12, 6));
  for (int i = 0; i < kLines; ++i) {
    grid->Add(new wxStaticText(this, wxID_ANY, kLabels[i]));
    grid->Add(new wxStaticText(this, ID_SYSTEM + i, wxString()));
  }
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(grid, 0, wxALL, 10);
  auto* ok = new wxButton(this, wxID_OK, "OK");
  ok->SetDefault();
  column->Add(ok, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, 10);
  SetSizer(column);
}

void CSystemInfoDlg::OnInitDialog() {
  Lines[0] = zw::SystemText();
  Lines[1] = zw::CpuText();
  Lines[2] = zw::MemoryText();
  Lines[3] = theApp.AppDir;
  const wxRect screen = wxDisplay(0u).GetGeometry();
  Lines[4] = VideoText(screen.width, screen.height, wxDisplayDepth(), zw::XServerVendorText());
  Lines[5] = printerName_;
  Lines[6] = zw::NetworkText();
  // SetLabelText shows an "&" as it stands, where SetLabel would take it for a mnemonic.
  for (int i = 0; i < kLines; ++i) static_cast<wxControl*>(FindWindow(ID_SYSTEM + i))->SetLabelText(zw::FromCp1252(Lines[i]));
  // The window can be fitted only now that the values have their real widths.
  GetSizer()->SetSizeHints(this);
  CentreOnParent();
}

int CSystemInfoDlg::DoModal() {
  OnInitDialog();
  return ShowModalDialog(*this);
}
