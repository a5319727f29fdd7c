/*
 * Ties two menu commands to handlers that each run a dialog to its end, one for the view and one
 * for the document.
 */
#include "shell/PreferencesCommands.h"

#include "document/ZonewrightDoc.h"
#include "mapview/CommandBinding.h"
#include "mapview/ZonewrightView.h"
#include "shell/DocumentStatisticsDlg.h"
#include "shell/PreferencesDlg.h"
#include "sidepanel/SidePane.h"

namespace {

constexpr int kCmdEditPreferences = 32796, kCmdDocumentStatistics = 32866;

}  // namespace

void CZonewrightView::OnEditPreferences() {
  CPreferencesDlg dialog(nullptr, this, GetDocument(), g_pSidePane ? g_pSidePane->LayersPage() : nullptr);
  dialog.DoModal();
  // OnOK sets Changed only when the picture is affected, so Cancel or a change of plain settings
  // costs no redraw.
  if (dialog.Changed) RequestRedraw(nullptr, true);
}

void CZonewrightDoc::OnViewDocumentStatistics() {
  CDocumentStatisticsDlg dialog(nullptr, *this);
  dialog.DoModal();
}

void BindPreferencesCommands(CZonewrightView& view, CZonewrightDoc& doc) {
  zw::BindCommand(view, kCmdEditPreferences, [&view] { view.OnEditPreferences(); });
  zw::BindCommand(doc, kCmdDocumentStatistics, [&doc] { doc.OnViewDocumentStatistics(); });
}
