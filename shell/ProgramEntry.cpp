/*
 * Installs the application object, then hands control to wxEntry, which uses that object instead
 * of creating one.
 */
#include "shell/ProgramEntry.h"

#include "shell/ZonewrightWxApp.h"

int RunZonewright(int argc, char** argv) {
  wxApp::SetInstance(new CZonewrightWxApp);
  return wxEntry(argc, argv);
}
