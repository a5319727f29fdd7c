// The start-up wizard's driver. The pages come later; until then the wizard
// finishes at once and leaves the empty document as it is.
#include "shell/ZonewrightApp.h"

void CZonewrightApp::RunStartupWizard() {}
