// File dates as Document Statistics and Loaded Modules show them, and the
// licence viewer's reading of a text file's start.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

#include "platform/FileDates.h"
#include "platform/TextFileHead.h"
#include "tests/support/TestEnvironment.h"

namespace {

// Runs each date test in UTC, so that the expected texts do not hinge on the machine's time zone.
// 1767225600 is midnight on January 1, 2026 in UTC, and any zone to the west would still be in
// December. The former zone is put back afterwards.
class FileDates : public testing::Test {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    // The text is copied because the setenv below may invalidate the pointer from getenv.
    savedTz_ = tz ? tz : "";
    // An unset TZ means the system's zone while an empty one does not, so the two must be told
    // apart when restoring.
    hadTz_ = tz != nullptr;
    setenv("TZ", "UTC", 1);
    // Makes the C library read the changed TZ.
    tzset();
  }
  void TearDown() override {
    if (hadTz_) setenv("TZ", savedTz_.c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }

 private:
  std::string savedTz_;
  bool hadTz_ = false;
};

TEST_F(FileDates, DatesAreWrittenInEnglishWithTwoDigitDays) {
  EXPECT_EQ(zw::LongDateText(zw::test::kTestNow), "March 14, 2026");
  EXPECT_EQ(zw::ShortDateText(zw::test::kTestNow), "03-14-2026");
  EXPECT_EQ(zw::LongDateText(int64_t{1767225600}), "January 01, 2026");
  EXPECT_EQ(zw::LongDateText(int64_t{1798675200}), "December 31, 2026");
}

TEST_F(FileDates, AFileThatCannotBeExaminedHasNoDateAtAll) {
  zw::test::TempDir dir;
  EXPECT_FALSE(zw::FileCreationTime(dir.File("missing.aln")));
  EXPECT_FALSE(zw::FileModificationTime(dir.File("missing.atr")));
  // A missing time passes straight into the text functions, which give an empty text instead of a
  // date from 1970.
  EXPECT_EQ(zw::LongDateText(zw::FileCreationTime(dir.File("missing.aln"))), "");
  EXPECT_EQ(zw::ShortDateText(zw::FileModificationTime(dir.File("missing.atr"))), "");
}

TEST_F(FileDates, TheCreationTimeIsTheBirthTimeWhereKeptAndTheSaveTimeTheModification) {
  zw::test::TempDir dir;
  const std::string path = dir.File("doc.aln");
  { std::ofstream(path) << "journal"; }
  // Move the modification time far away from the birth.
  const timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  struct statx info {};
  ASSERT_EQ(statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME | STATX_MTIME, &info), 0);
  // Not every file system records a birth time. The mask tells whether statx delivered one;
  // without it the modification time is expected.
  const int64_t expected = (info.stx_mask & STATX_BTIME) ? info.stx_btime.tv_sec : info.stx_mtime.tv_sec;
  EXPECT_EQ(zw::FileCreationTime(path), expected);
  EXPECT_EQ(zw::FileModificationTime(path), int64_t{1000000000});
}

TEST(TextFileHead, ReadsAtMostTheLimitAndShowsNulBytesAsBlanks) {
  zw::test::TempDir dir;
  {
    std::ofstream out(dir.File("big.txt"), std::ios::binary);
    // The file is 20006 bytes long, well over the limit of 9999. The NUL at position 5 must not
    // end the reading, and shows as the blank in "aaaaa b".
    out << std::string(5, 'a') << '\0' << std::string(20000, 'b');
  }
  const std::string head = zw::ReadTextFileHead(dir.File("big.txt"), 9999);
  ASSERT_EQ(head.size(), 9999u);
  EXPECT_EQ(head.substr(0, 7), "aaaaa b");
  EXPECT_EQ(head.find('\0'), std::string::npos);
  EXPECT_EQ(zw::ReadTextFileHead(dir.File("missing.txt"), 9999), "");
  EXPECT_EQ(zw::ReadTextFileHead(dir.Path(), 9999), "") << "a folder reads as nothing";
}

}  // namespace
