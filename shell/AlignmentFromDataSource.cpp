// Alignment > Alignment from Data Source: the start-up wizard reduced to
// its data-source steps, building an alignment into the open document.
#include "document/ZonewrightDoc.h"
#include "shell/WizardData.h"
#include "shell/ZonewrightApp.h"

void CZonewrightDoc::OnAlignmentFromDataSource() {
  g_DataSourceOnly = true;
  theApp.RunStartupWizard();
  g_DataSourceOnly = false;
}
