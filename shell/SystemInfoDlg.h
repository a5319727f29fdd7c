// "System Information": one line each for the system, the processor, free
// memory, the program folder, the display, the printer and the network.
// A line whose source cannot be read stays empty.
#pragma once

#include <wx/dialog.h>

#include <string>

class CSystemInfoDlg : public wxDialog {
 public:
  enum : int { ID_SYSTEM = 1396, ID_CPU, ID_MEMORY, ID_DIRECTORY, ID_VIDEO, ID_PRINTER, ID_NETWORK };
  static constexpr int kLines = 7;

  // `printerName` is the printer of the program's print data (may be empty).
  CSystemInfoDlg(wxWindow* parent, const std::string& printerName = std::string());

  void OnInitDialog();
  int DoModal();

  // The lines in the order of their ids.
  std::string Lines[kLines];

 private:
  std::string printerName_;
};

// "1600 x 1200, 24 bits (The X.Org Foundation)": the size and depth of the
// display, then the server's vendor when known.
std::string VideoText(int width, int height, int depth, const std::string& vendor);
