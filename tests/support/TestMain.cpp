// Test entry of the windowed suites: starts wx (a real GTK display under
// xvfb-run) unless only the list of tests is asked for, then runs the tests.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

#include <cstdio>
#include <cstring>

#include "mapview/ViewGlobals.h"
#include "platform/AppFolders.h"
#include "platform/UiServices.h"
#include "platform/gui/SymbolText.h"
#include "shell/ZonewrightApp.h"
#include "tests/support/FailingAssertions.h"
#include "tests/support/ScreenInput.h"
#include "tests/support/TestEnvironment.h"

int main(int argc, char** argv) {
  bool listing = false;
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--gtest_list_tests") == 0) listing = true;
  testing::InitGoogleTest(&argc, argv);
  if (listing) return RUN_ALL_TESTS();
  if (!zw::test::WaitForDisplay(30000)) return 2;
  wxApp::SetInstance(new wxApp);
  if (!wxEntryStart(argc, argv)) {
    std::fprintf(stderr, "The toolkit did not start on the display.\n");
    return 2;
  }
  zw::test::FailTestsOnWxAssertions();
  wxTheApp->CallOnInit();
  // The symbol font as the program loads it, from the build folder.
  zw::LoadSymbolFont(zw::WithSlash(ZW_BINARY_DIR));
  zw::UseToolkitUi();
  // Each test starts with the application object as the program starts it.
  zw::test::SetProgramReset([] {
    theApp = CZonewrightApp();
    theApp.InitFolders();
    g_pView = nullptr;
  });
  int rc = RUN_ALL_TESTS();
  wxTheApp->OnExit();
  wxEntryCleanup();
  return rc;
}
