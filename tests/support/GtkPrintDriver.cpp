/*
 * Answers GTK print dialogs from a timer while the program sits in the dialog's own event loop.
 * OutputTo prepares the print data with a target file and printer name; Tick then finds the
 * visible dialog, notes its copies and presses OK. The driver must outlive the printing calls it
 * is meant to answer.
 */
#include "tests/support/GtkPrintDriver.h"

#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>
#include <wx/gtk/print.h>

#include <cstring>

namespace zw::test {

GtkPrintDriver::GtkPrintDriver() {
  g_object_set(gtk_settings_get_default(), "gtk-print-backends", "file", nullptr);
  source_ = g_timeout_add(100, &GtkPrintDriver::Tick, this);
}

GtkPrintDriver::~GtkPrintDriver() {
  // The timer holds a bare pointer to this object, so it must be gone before the object is.
  if (source_) g_source_remove(source_);
}

void GtkPrintDriver::OutputTo(wxPrintData& data, const std::string& path) {
  auto* native = dynamic_cast<wxGtkPrintNativeData*>(data.GetNativeData());
  if (!native) return;
  GtkPrintSettings* settings = native->GetPrintConfig();
  // GLib makes a URI only from an absolute path; a relative one gives null.
  gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
  gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, uri);
  gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
  // wx hands the printer's name to GTK, whose dialog preselects it.
  data.SetPrinterName("Print to File");
  g_free(uri);
}

int GtkPrintDriver::Tick(void* self) {
  auto* driver = static_cast<GtkPrintDriver*>(self);
  GList* windows = gtk_window_list_toplevels();
  
  for (GList* w = windows; w; w = w->next) {
    if (!GTK_IS_PRINT_UNIX_DIALOG(w->data) || !gtk_widget_get_visible(GTK_WIDGET(w->data))) continue;
    auto* dialog = GTK_PRINT_UNIX_DIALOG(w->data);
    GtkPrinter* printer = gtk_print_unix_dialog_get_selected_printer(dialog);
    
    // GTK fills its printer list asynchronously, so the selection may be null or different at
    // first. The dialog is left alone and looked at again 100 ms later.
    if (!printer || std::strcmp(gtk_printer_get_name(printer), "Print to File") != 0) continue;
    GtkPrintSettings* settings = gtk_print_unix_dialog_get_settings(dialog);
    driver->lastCopies_ = gtk_print_settings_get_n_copies(settings);
    // The dialog hands out its settings with a reference that the caller must release.
    g_object_unref(settings);
    ++driver->confirmed_;
    gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
    // The response can destroy windows still in the list, so the walk ends after one dialog;
    // another waits for the next tick.
    break;
  }
  g_list_free(windows);
  // Keeps the timer running for later dialogs and source_ valid for the destructor.
  return G_SOURCE_CONTINUE;
}

}  // namespace zw::test
