/*
 * Gives each test fresh temporary folders and puts the program's shared state back before the test
 * body runs. SetUp directs the program to those folders, fixes the clock and installs the
 * fixture's own interface objects, then resets the globals. TearDown detaches the interface
 * objects again, because they die with the fixture.
 */
#include "tests/support/TestEnvironment.h"

#include <cstdio>

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <utility>

#include "document/Cartography.h"
#include "document/Globals.h"
#include "document/LevelNames.h"
#include "platform/AppFolders.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "document/ProgramContext.h"
#include "resources/StringTable.h"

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

namespace {

// The static is built on first use, so it works in whatever order other statics are set up.
std::function<void()>& ProgramReset() {
  static std::function<void()> reset;
  return reset;
}

}  // namespace

void SetProgramReset(std::function<void()> reset) { ProgramReset() = std::move(reset); }

// An installed reset replaces the default wholly; the two never both run.
void ResetProgramState() {
  if (ProgramReset()) {
    ProgramReset()();
    return;
  }
  Program() = CProgramContext();
  Program().ProductName = LoadString(101);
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
  ResetProgramState();
  g_pDoc = nullptr;
}

void ProgramTest::TearDown() {
  // A test may stop with progress still active, so it is ended while ui and status are still
  // installed.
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

std::string CommandOutput(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
    pclose(p);
  }
  return out;
}

}  // namespace zw::test
