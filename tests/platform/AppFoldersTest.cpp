/*
 * Checks how the program's folder paths are set and read back. A folder set without a trailing
 * slash comes back with one, and asking for the user folder also makes it on disk, parents
 * included.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/AppFolders.h"
#include "tests/support/TestEnvironment.h"

namespace {

class AppFolders : public zw::test::ProgramTest {};

TEST_F(AppFolders, FoldersEndWithASlashAndTheUserFolderIsMadeWhenMissing) {
  const std::string nested = WorkDir() + "a/b/Zonewright";
  zw::SetUserFolder(nested);
  EXPECT_EQ(zw::UserFolder(), nested + "/");
  EXPECT_TRUE(std::filesystem::is_directory(nested));

  // Removes the top of the nested path, so the next UserFolder() call has to make all three levels
  // again.
  std::filesystem::remove_all(WorkDir() + "a");
  EXPECT_EQ(zw::UserFolder(), nested + "/");
  EXPECT_TRUE(std::filesystem::is_directory(nested)) << "made again after it went missing";

  zw::SetProgramFolder(WorkDir() + "program");
  EXPECT_EQ(zw::ProgramFolder(), WorkDir() + "program/");
  EXPECT_EQ(zw::WithSlash(""), "");
  EXPECT_EQ(zw::WithSlash("/x/"), "/x/");
}

TEST_F(AppFolders, TheExecutableFolderHoldsThisProgram) {
  const std::string folder = zw::ExecutableFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '/');
  EXPECT_TRUE(std::filesystem::exists(folder + "zw_tests_platform"));
}

}  // namespace
