// Test entry of the document model's suite: wx's base library only (no
// display, no toolkit), the same assertion handling as the windowed suites.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

#include <cstdio>

#include "tests/support/FailingAssertions.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  wxAppConsole::SetInstance(new wxAppConsole);
  if (!wxEntryStart(argc, argv)) {
    std::fprintf(stderr, "wxWidgets' base library did not start.\n");
    return 2;
  }
  zw::test::FailTestsOnWxAssertions();
  wxTheApp->CallOnInit();
  const int rc = RUN_ALL_TESTS();
  wxTheApp->OnExit();
  wxEntryCleanup();
  return rc;
}
