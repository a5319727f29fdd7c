// File > Export: the Export Options dialog over the document's map view.
#include "datasources/ExportOptionsDlg.h"
#include "document/ZonewrightDoc.h"
#include "mapview/ZonewrightView.h"

void CZonewrightDoc::OnFileExport() {
  auto* view = dynamic_cast<CZonewrightView*>(View());
  if (!view) return;
  CExportOptionsDlg dialog(*this, *view);
  dialog.Run();
}
