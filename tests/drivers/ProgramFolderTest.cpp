// The odbcinst.ini the build puts in the program folder: the program's four
// driver names, each naming a library that is there, and the driver manager
// reading a table through it (isql, a process of its own with ODBCSYSINI
// pointing at the program folder).
#include <sys/stat.h>

#include <cstdio>
#include <map>
#include <sstream>

#include "tests/support/OdbcSession.h"
#include "tests/support/TestEnvironment.h"

namespace zw::test {
namespace {

std::map<std::string, std::string> DriverSections(const std::string& ini) {
  std::map<std::string, std::string> out;
  std::istringstream in(ini);
  std::string line, section;
  while (std::getline(in, line)) {
    if (line.size() > 2 && line.front() == '[' && line.back() == ']') section = line.substr(1, line.size() - 2);
    else if (line.rfind("Driver=", 0) == 0) out[section] = line.substr(7);
  }
  return out;
}

std::string RunCommand(const std::string& command) { return zw::test::CommandOutput(command); }

TEST(ProgramFolder, OdbcinstIniRegistersTheProgramsDriverNames) {
  std::string ini = ReadFile(std::string(ZW_ODBCINST_DIR) + "/odbcinst.ini");
  auto drivers = DriverSections(ini);
  ASSERT_EQ(drivers.size(), 4u) << ini;
  for (const char* name : {kTextDriver, kExcelDriver, kFoxProDriver}) EXPECT_EQ(drivers[name], ZW_ODBC_DRIVER_PATH) << name;
  std::string access = drivers["Microsoft Access Driver (*.mdb)"];
  EXPECT_EQ(access, ZW_MDBTOOLS_DRIVER);
  struct stat st;
  EXPECT_EQ(stat(access.c_str(), &st), 0) << access;
  EXPECT_NE(ini.find("Pooling=No"), std::string::npos);
}

TEST(ProgramFolder, TheDriverManagerReadsATableThroughIt) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "isql cannot load a driver built with AddressSanitizer";
#endif
  TempDir dir;
  WriteFile(dir.File("units.csv"), "code,name\n01001,Autauga\n");
  std::string out = RunCommand("printf 'SELECT \"code\",\"name\" FROM \"units.csv\"\\n' | ODBCSYSINI='" +
                        std::string(ZW_ODBCINST_DIR) + "' isql -k -b -d, 'DRIVER={" + kTextDriver +
                        "};DefaultDir=" + dir.Path() + "' 2>&1");
  EXPECT_NE(out.find("01001,Autauga"), std::string::npos) << out;
}

}  // namespace
}  // namespace zw::test
