// zonewright-master-password as an administrator runs it: the password on
// standard input, only its hash in the settings file.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/MasterPassword.h"
#include "platform/Settings.h"
#include "tests/support/JournalFixture.h"
#include "tests/support/TestEnvironment.h"

namespace zw::test {
namespace {

// Each test starts the built tool through the shell with XDG_CONFIG_HOME set to its own temporary
// folder, so no real settings are touched. Run feeds the password and returns the exit status;
// Stored then reads the hash back from the settings file for MatchesMasterPassword to judge.
class MasterPasswordTool : public testing::Test {
 protected:
  // Runs the tool with `input` on its standard input; its exit status.
  int Run(const std::string& input) {
    const std::string command = "XDG_CONFIG_HOME='" + config_.Path() + "' '" ZW_BINARY_DIR
                                "/zonewright-master-password' >/dev/null 2>&1";
    FILE* tool = ::popen(command.c_str(), "w");
    if (!tool) return -1;
    std::fwrite(input.data(), 1, input.size(), tool);
    // Closing the pipe gives the tool its end of input and waits for it to exit, so the settings
    // file can be read once Run returns. An end by signal gives -1, which no exit status can
    // equal.
    const int status = ::pclose(tool);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string SettingsFile() const { return config_.Path() + "Halvorn/Zonewright.conf"; }
  std::string Stored() {
    UseSettingsFile(SettingsFile());
    const std::string hash = GetProfileString(kSettingsSection, kMasterPasswordSetting);
    UseSettingsFile("");
    return hash;
  }
  TempDir config_;
};

TEST_F(MasterPasswordTool, StoresAHashThatMatchesInAnyCaseAndNeverTheText) {
  ASSERT_EQ(Run("Open Sesame\n"), 0);
  const std::vector<uint8_t> bytes = ReadBytes(SettingsFile());
  const std::string file(bytes.begin(), bytes.end());
  EXPECT_EQ(file.find("Sesame"), std::string::npos);
  // Matching ignores case, so an upper-cased copy of the password would give it away just as well.
  EXPECT_EQ(file.find("SESAME"), std::string::npos);
  const std::string hash = Stored();
  EXPECT_TRUE(MatchesMasterPassword(hash, "open sesame"));
  EXPECT_TRUE(MatchesMasterPassword(hash, "OPEN SESAME"));
  EXPECT_FALSE(MatchesMasterPassword(hash, "Open Sesame!"));
}

TEST_F(MasterPasswordTool, RefusesWhatIsNoPasswordAndKeepsTheOneSet) {
  // The match below shows that the carriage return is not part of the password.
  ASSERT_EQ(Run("first\r\n"), 0);
  const std::string before = Stored();
  ASSERT_TRUE(MatchesMasterPassword(before, "first"));
  // No input, an empty line, 16 characters, two Chinese characters in UTF-8, and bytes that are
  // not valid UTF-8.
  for (const char* input : {"", "\n", "sixteen-letters!\n", "\xE4\xB8\xAD\xE6\x96\x87\n", "\xFF\xFE\n"}) {
    EXPECT_EQ(Run(input), 1) << input;
    EXPECT_EQ(Stored(), before) << input;
  }
}

}  // namespace
}  // namespace zw::test
