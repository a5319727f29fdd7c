// The Loaded Modules readers: how a file is classed, the numbers of the
// Version Info column, and the modules of this very test program.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "platform/FileDates.h"
#include "platform/LoadedModules.h"
#include "tests/support/TestEnvironment.h"

namespace {

// The text functions are checked on fixed names, numbers and an excerpt of a process map; the last
// two tests read a real file in a temporary folder and the running process. ReadModuleFileInfo
// brings the pieces together: grouped size, short date and four-part version. A name counts as a
// shared object when .so follows a non-empty stem and either ends the name or is followed by
// dotted groups of digits, so "libx.so.6a" and "libx.so..1" are turned down.
TEST(LoadedModules, SharedObjectsAreTheSoNamesWithOrWithoutVersionDigits) {
  struct Case {
    const char* name;
    const char* kind;
  } cases[] = {
      {"libc.so.6", "DLL"},          {"libwx_gtk3u_core-3.2.so.0.2.0", "DLL"}, {"libzw.so", "DLL"},
      {"ld-linux-x86-64.so.2", "DLL"}, {"zonewright", ""},                     {"libx.so.6a", ""},
      {"notes.socks", ""},           {".so", ""},                              {"libx.so..1", ""},
      {"archive.so.tar", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(zw::SharedObjectKind(c.name), c.kind) << c.name;
}

TEST(LoadedModules, SizesAreGroupedByThousands) {
  EXPECT_EQ(zw::GroupedNumber(1234567), "1,234,567");
  EXPECT_EQ(zw::GroupedNumber(0), "0");
  EXPECT_EQ(zw::GroupedNumber(999), "999");
  EXPECT_EQ(zw::GroupedNumber(1000), "1,000");
  EXPECT_EQ(zw::GroupedNumber(123456), "123,456");
}

TEST(LoadedModules, TheVersionIsTheNumbersAfterSoPaddedToFour) {
  EXPECT_EQ(zw::SharedObjectVersion("libgtk-3.so.0.2406.32"), "0.2406.32.0");
  EXPECT_EQ(zw::SharedObjectVersion("libc.so.6"), "6.0.0.0");
  EXPECT_EQ(zw::SharedObjectVersion("libx.so.1.2.3.4.5"), "1.2.3.4");
  EXPECT_EQ(zw::SharedObjectVersion("libx.so"), "");
  EXPECT_EQ(zw::SharedObjectVersion("zonewright"), "");
}

TEST(LoadedModules, FontsAreTheMappedFontFilesEachOnce) {
  // The Liberation file is mapped twice but expected once, in the order of first appearance.
  // ".PCF.GZ" needs a match that ignores case, and the last two lines name no file.
  const std::string maps =
      "7f00-7f10 r--p 00000000 08:01 11 /usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf\n"
      "7f10-7f20 r-xp 00000000 08:01 12 /usr/lib/x86_64-linux-gnu/libc.so.6\n"
      "7f20-7f30 r--p 00000000 08:01 11 /usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf\n"
      "7f30-7f40 r--p 00000000 08:01 13 /usr/share/fonts/X11/misc/6x13.PCF.GZ\n"
      "7f40-7f50 rw-p 00000000 00:00 0 \n"
      "7f50-7f60 rw-p 00000000 00:00 0 [heap]\n";
  EXPECT_EQ(zw::FontFilesInMaps(maps),
            (std::vector<std::string>{"/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
                                      "/usr/share/fonts/X11/misc/6x13.PCF.GZ"}));
}

TEST(LoadedModules, VersionInfoOfARealFileAndOfOneThatIsGone) {
  zw::test::TempDir dir;
  const std::string real = dir.File("libsample.so.3.1");
  { std::ofstream(real) << ""; }
  // Gives the empty file its length without writing that many bytes.
  ASSERT_EQ(truncate(real.c_str(), 1234567), 0);
  ASSERT_EQ(symlink(real.c_str(), dir.File("libsample.so.3").c_str()), 0);
  const zw::ModuleFileInfo info = zw::ReadModuleFileInfo(dir.File("libsample.so.3"));
  EXPECT_EQ(info.size, "1,234,567");
  EXPECT_EQ(info.date, zw::ShortDateText(zw::FileModificationTime(real)));
  EXPECT_EQ(info.version, "3.1.0.0") << "from the real name behind the link";

  // Never created: the version stays empty as well, although the name alone would give 1.0.0.0.
  const zw::ModuleFileInfo gone = zw::ReadModuleFileInfo(dir.File("libgone.so.1"));
  EXPECT_EQ(gone.size, "");
  EXPECT_EQ(gone.date, "");
  EXPECT_EQ(gone.version, "");
}

TEST(LoadedModules, TheOwnProcessListsItsExecutableOnceAndItsLibraries) {
  const std::vector<zw::LoadedModule> modules = zw::ListLoadedModules();
  char exe[4096];
  // readlink adds no terminating null and returns the length, so the path is built from exactly n
  // bytes. A failure returns -1 and must stop the test before the cast to size_t.
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  ASSERT_GT(n, 0);
  const std::string exePath(exe, static_cast<size_t>(n));
  const auto executables = std::count_if(modules.begin(), modules.end(), [](const zw::LoadedModule& m) { return m.kind == "EXE"; });
  EXPECT_EQ(executables, 1);
  // front() on an empty vector is undefined, so this has to end the test first.
  ASSERT_FALSE(modules.empty());
  EXPECT_EQ(modules.front().path, exePath);
  EXPECT_EQ(modules.front().kind, "EXE");
  EXPECT_TRUE(std::any_of(modules.begin(), modules.end(), [](const zw::LoadedModule& m) {
    // rfind with position 0 tests for a prefix, which leaves the version digits after LIBC.SO
    // open.
    return m.kind == "DLL" && m.name.rfind("LIBC.SO", 0) == 0 && m.path.find("libc.so") != std::string::npos;
  })) << "names upper-cased, paths as they are";
}

}  // namespace
