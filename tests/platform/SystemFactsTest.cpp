// The System Information readers over small /proc and /etc files made in
// the test: the values they pick, and the empty line a missing or odd file
// leaves.
#include <gtest/gtest.h>
#include <sys/utsname.h>

#include <fstream>
#include <string>

#include "platform/SystemFacts.h"
#include "tests/support/TestEnvironment.h"

namespace {

// The stream is a temporary, destroyed at the end of its statement, so the text is flushed and the
// file closed before the path is handed to a reader.
std::string Write(const zw::test::TempDir& dir, const std::string& name, const std::string& text) {
  std::ofstream(dir.File(name)) << text;
  return dir.File(name);
}

// NAME is both the start of NAME_PRETTY and the end of PRETTY_NAME, yet has no line of its own, so
// asking for it must give nothing. The three values cover double quotes, single quotes and no
// quotes.
TEST(SystemFacts, OsReleaseValuesLoseTheirQuotesAndOnlyWholeKeysMatch) {
  zw::test::TempDir dir;
  const std::string path = Write(dir, "os-release",
                                 "NAME_PRETTY=\"wrong\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"
                                 "ID='debian'\nVERSION_ID=12\n");
  EXPECT_EQ(zw::OsReleaseValue(path, "PRETTY_NAME"), "Debian GNU/Linux 12 (bookworm)");
  EXPECT_EQ(zw::OsReleaseValue(path, "ID"), "debian");
  EXPECT_EQ(zw::OsReleaseValue(path, "VERSION_ID"), "12");
  EXPECT_EQ(zw::OsReleaseValue(path, "NAME"), "");
  EXPECT_EQ(zw::OsReleaseValue(dir.File("missing"), "PRETTY_NAME"), "");
}

TEST(SystemFacts, TheSystemLineIsTheKernelWithTheDistributionWhenKnown) {
  zw::test::TempDir dir;
  utsname names{};
  // The expected text is built from the running kernel's own names, so the test holds on whatever
  // machine runs it.
  ASSERT_EQ(uname(&names), 0);
  const std::string kernel = std::string(names.sysname) + " " + names.release;
  EXPECT_EQ(zw::SystemText(Write(dir, "os", "PRETTY_NAME=\"Test OS 1\"\n")), kernel + " (Test OS 1)");
  EXPECT_EQ(zw::SystemText(dir.File("missing")), kernel);
  // Without an argument the real system is read; its text varies, so no exact value can be
  // expected.
  EXPECT_FALSE(zw::SystemText().empty());
}

TEST(SystemFacts, TheCpuIsItsModelNameElseTheMachine) {
  zw::test::TempDir dir;
  // Two model name lines stand for two processors: the first one wins, without the blank after its
  // colon.
  EXPECT_EQ(zw::CpuText(Write(dir, "cpu", "processor\t: 0\nmodel name\t: Test CPU @ 2.00GHz\nmodel name\t: other\n")),
            "Test CPU @ 2.00GHz");
  utsname names{};
  ASSERT_EQ(uname(&names), 0);
  // With no model name line the answer falls back to the machine field of uname, as it does for a
  // missing file.
  EXPECT_EQ(zw::CpuText(Write(dir, "arm", "processor\t: 0\nBogoMIPS\t: 48.00\n")), names.machine);
  EXPECT_EQ(zw::CpuText(dir.File("missing")), names.machine);
}

TEST(SystemFacts, MemoryIsTheAvailableKilobytesOrNothing) {
  zw::test::TempDir dir;
  EXPECT_EQ(zw::MemoryText(Write(dir, "mem", "MemTotal:  999 kB\nMemFree:  5 kB\nMemAvailable:   123456 kB\n")),
            "123456 KB free");
  // MemFree is no substitute: without a MemAvailable line the result is empty, although 5 kB is
  // listed as free.
  EXPECT_EQ(zw::MemoryText(Write(dir, "old", "MemTotal:  999 kB\nMemFree:  5 kB\n")), "");
  EXPECT_EQ(zw::MemoryText(Write(dir, "odd", "MemAvailable: lots\n")), "");
  EXPECT_EQ(zw::MemoryText(dir.File("missing")), "");
  EXPECT_NE(zw::MemoryText().find(" KB free"), std::string::npos);
}

TEST(SystemFacts, TheNetworkLineNamesThePrivilegeOnlyWhileALanIsUp) {
  // The first argument decides whether there is a line at all; the second picks the word in
  // brackets and is ignored when the first is false.
  EXPECT_EQ(zw::NetworkText(true, false), "LAN Support (User)");
  EXPECT_EQ(zw::NetworkText(true, true), "LAN Support (Administrator)");
  EXPECT_EQ(zw::NetworkText(false, true), "");
  EXPECT_EQ(zw::NetworkText(false, false), "");
}

}  // namespace
