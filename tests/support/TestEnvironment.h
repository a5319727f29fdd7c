// What every test that touches the document needs: its own program folder,
// user folder and settings file in a fresh temporary folder, scripted answers
// for every question, a fixed clock, and the program's globals back at their
// start-up values.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/UiServices.h"
#include "resources/StatusTexts.h"

namespace zw::test {

// A temporary folder removed with everything in it at the end of its life.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& Path() const { return path_; }  // ends with '/'
  std::string File(const std::string& name) const { return path_ + name; }

 private:
  std::string path_;
};

// 2026-03-14 15:30:00 UTC: the clock every test starts with.
inline constexpr int64_t kTestNow = 1773502200;

class ProgramTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::string ProgramDir() const { return program_.Path(); }
  std::string UserDir() const { return user_.Path(); }
  std::string WorkDir() const { return work_.Path(); }

  ScriptedUi ui;
  RecordingStatusHost status;

 private:
  TempDir program_, user_, work_;
};

// The program's shared state back at its start-up values: the program
// context (the application object, when the test program has one). A test
// program with the application installs how it is reset.
void ResetProgramState();
void SetProgramReset(std::function<void()> reset);

// Where tests put screenshots and other things to look at afterwards.
std::string ArtifactFolder();
// What a shell command writes to its standard output.
std::string CommandOutput(const std::string& command);

}  // namespace zw::test
