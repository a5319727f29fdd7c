// Printing to PDF files through the real GTK print dialog, as a user who
// picks "Print to File" and presses Print: the dialog is confirmed from a
// GLib timeout once that printer is selected. GTK prints without its dialog
// only to real printers, so this is how tests reach a page.
#pragma once

#include <wx/cmndata.h>

#include <string>

namespace zw::test {

class GtkPrintDriver {
 public:
  // Limits GTK's print backends to "file" (the CUPS backend waits long
  // for a server that is not there) and starts answering print dialogs.
  GtkPrintDriver();
  ~GtkPrintDriver();
  GtkPrintDriver(const GtkPrintDriver&) = delete;
  GtkPrintDriver& operator=(const GtkPrintDriver&) = delete;

  // The next jobs printed with `data` go to the PDF file `path`.
  static void OutputTo(wxPrintData& data, const std::string& path);
  // Print dialogs confirmed so far, and the copies the last one showed.
  int Confirmed() const { return confirmed_; }
  int LastCopies() const { return lastCopies_; }

 private:
  static int Tick(void* self);
  unsigned source_ = 0;
  int confirmed_ = 0;
  int lastCopies_ = 0;
};

}  // namespace zw::test
