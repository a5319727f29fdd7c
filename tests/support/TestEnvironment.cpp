#include "tests/support/TestEnvironment.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>

#include "document/Cartography.h"
#include "document/Globals.h"
#include "document/LevelNames.h"
#include "platform/AppFolders.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "shell/ZonewrightApp.h"

namespace zw::test {

TempDir::TempDir() {
  char tmpl[] = "/tmp/zwtest.XXXXXX";
  char* p = ::mkdtemp(tmpl);
  path_ = std::string(p ? p : "/tmp") + "/";
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

void ProgramTest::SetUp() {
  SetProgramFolder(program_.Path());
  SetUserFolder(user_.Path());
  UseSettingsFile(user_.Path() + "settings.conf");
  SetClockForTesting([] { return kTestNow; });
  SetUi(&ui);
  SetStatusBarHost(&status);
  ResetMapUnitCount();
  g_LevelNames.Reset();
  theApp = CZonewrightApp();
  theApp.InitFolders();
  g_pDoc = nullptr;
  g_pView = nullptr;
}

void ProgramTest::TearDown() {
  if (CurrentProgress().active) EndProgress();
  SetStatusBarHost(nullptr);
  SetUi(nullptr);
  SetClockForTesting({});
  UseSettingsFile("");
  ResetMapUnitCount();
}

std::string ArtifactFolder() {
  const char* env = std::getenv("ZW_TEST_ARTIFACTS");
  std::string folder = env && *env ? env : "/tmp/zw-test-artifacts";
  std::filesystem::create_directories(folder);
  return WithSlash(folder);
}

}  // namespace zw::test
