// The start-up wizard's driver. Its pages are not built yet: until they
// are, the wizard takes its "empty document" choice at once, so that the
// user starts on a new, empty document over the cartography.
#include "shell/ZonewrightApp.h"

void CZonewrightApp::RunStartupWizard() {
  AskHierarchySetup = false;
  OnFileNew();
}
