#include "shell/ZonewrightWxApp.h"

#include <string>
#include <vector>

#include "document/Globals.h"
#include "platform/Text.h"
#include "shell/MainFrame.h"
#include "shell/ZonewrightApp.h"

bool CZonewrightWxApp::OnInit() {
  // wx's own command-line parser would refuse the program's switches.
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(zw::ToCp1252(argv[i]));
  if (theApp.InitInstance(args)) return true;
  if (theApp.MainFrame) theApp.MainFrame->Destroy();
  theApp.MainFrame = nullptr;
  return false;
}

int CZonewrightWxApp::OnRun() {
  // No automation server exists here: a start for one ends after start-up.
  if (theApp.ExitAfterStartup()) {
    if (theApp.MainFrame) theApp.MainFrame->Destroy();
    theApp.MainFrame = nullptr;
    return 0;
  }
  return wxApp::OnRun();
}

int CZonewrightWxApp::OnExit() {
  theApp.ExitInstance();
  return wxApp::OnExit();
}
