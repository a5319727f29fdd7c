/*
 * Exercises reading, writing, locking, copying and mapping of files in temporary folders, and the
 * path helpers. Most tests prepare a file with WriteAll, act on it through the class under test,
 * and compare the contents through ReadAll. The writer tests follow the order Begin, Write,
 * Commit, and check that the target keeps its old contents until the last step.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/File.h"
#include "tests/support/TestEnvironment.h"

namespace {

using zw::File;
using zw::test::TempDir;

// Returns a marker text when the file does not open, so that a missing file is not mistaken for an
// empty one.
std::string ReadAll(const std::string& path) {
  File f;
  if (!f.Open(path, File::kRead)) return "<missing>";
  std::string text(static_cast<size_t>(f.Length()), '\0');
  f.Read(text.data(), text.size());
  return text;
}

// A failed ASSERT leaves only this helper, and the calling test goes on.
void WriteAll(const std::string& path, const std::string& text) {
  File f;
  ASSERT_TRUE(f.Open(path, File::kWrite | File::kCreate | File::kTruncate));
  ASSERT_TRUE(f.Write(text.data(), text.size()));
}

TEST(PosixFile, ReadingPastTheEndDeliversWhatIsThere) {
  TempDir dir;
  WriteAll(dir.File("ten"), "0123456789");
  File f;
  ASSERT_TRUE(f.Open(dir.File("ten"), File::kRead));
  struct Step {
    uint64_t seek;
    size_t ask;
    size_t got;
  };
  // The file has 10 bytes: asking for 4 at position 8 gives 2. Seeking beyond the end succeeds,
  // and the read then delivers nothing.
  const Step steps[] = {{0, 4, 4}, {8, 4, 2}, {10, 4, 0}, {500, 4, 0}, {0, 0, 0}};
  for (const Step& s : steps) {
    char buf[8] = {};
    ASSERT_TRUE(f.Seek(s.seek));
    EXPECT_EQ(f.Read(buf, s.ask), s.got) << "at " << s.seek;
  }
}

TEST(PosixFile, OpenModes) {
  TempDir dir;
  File f;
  EXPECT_FALSE(f.Open(dir.File("missing"), File::kRead));
  EXPECT_FALSE(f.Open(dir.File("missing"), File::kReadWrite));
  EXPECT_FALSE(f.Open(dir.Path(), File::kRead)) << "a folder is no file";
  ASSERT_TRUE(f.Open(dir.File("new"), File::kReadWrite | File::kCreate));
  ASSERT_TRUE(f.Write("abcdef", 6));
  EXPECT_EQ(f.Length(), 6u);
  EXPECT_TRUE(f.SetLength(3));
  f.Close();
  EXPECT_EQ(ReadAll(dir.File("new")), "abc");

  File ro;
  ASSERT_TRUE(ro.Open(dir.File("new"), File::kRead));
  EXPECT_FALSE(ro.Write("x", 1)) << "a read-only file takes no bytes";
  EXPECT_EQ(ReadAll(dir.File("new")), "abc");
}

// Both locks are asked for within one process, so the lock has to belong to the opened file and
// not to the process. Closing the first file frees it for the second.
TEST(PosixFile, ASecondLockOnTheSameFileIsRefused) {
  TempDir dir;
  WriteAll(dir.File("journal"), "x");
  File first, second;
  ASSERT_TRUE(first.Open(dir.File("journal"), File::kReadWrite));
  ASSERT_TRUE(second.Open(dir.File("journal"), File::kReadWrite));
  EXPECT_TRUE(first.TryLockExclusive());
  EXPECT_FALSE(second.TryLockExclusive());
  first.Close();
  EXPECT_TRUE(second.TryLockExclusive());
}

TEST(SafeWriter, AnUncommittedWriteLeavesTheOldFileAndNoLeftovers) {
  TempDir dir;
  const std::string target = dir.File("doc.atr");
  WriteAll(target, "old contents");
  {
    // The writer goes out of scope without Commit, so its destruction must discard what was
    // written. The folder listing below would show any temporary file left behind.
    zw::SafeFileWriter w(target);
    ASSERT_TRUE(w.Begin());
    ASSERT_TRUE(w.Write("new", 3));
    EXPECT_EQ(ReadAll(target), "old contents") << "nothing reaches the target before Commit";
  }
  EXPECT_EQ(ReadAll(target), "old contents");
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
    names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"doc.atr"});
}

TEST(SafeWriter, CommitReplacesTheFileWhole) {
  TempDir dir;
  const std::string target = dir.File("doc.atr");
  // The old text is longer than the new one, so a tail left over from writing in place would show.
  WriteAll(target, "a much longer old contents");
  zw::SafeFileWriter w(target);
  ASSERT_TRUE(w.Begin());
  ASSERT_TRUE(w.Write("new", 3));
  ASSERT_TRUE(w.Commit());
  EXPECT_EQ(ReadAll(target), "new");
}

TEST(SafeWriter, ATargetInAMissingFolderFailsWithoutHarm) {
  TempDir dir;
  zw::SafeFileWriter w(dir.File("no/such/folder/doc.atr"));
  // After a failed Begin, the later calls must report failure too.
  EXPECT_FALSE(w.Begin());
  EXPECT_FALSE(w.Write("x", 1));
  EXPECT_FALSE(w.Commit());
}

TEST(SafeWriter, CopyLeavesTheSourceAndMakesAnEqualFile) {
  TempDir dir;
  std::string big(200000, '\0');
  // Since 7 is odd, the pattern runs through all 256 byte values, zero included, before it
  // repeats.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
  WriteAll(dir.File("a"), big);
  ASSERT_TRUE(File::Copy(dir.File("a"), dir.File("b")));
  EXPECT_EQ(ReadAll(dir.File("b")), big);
  EXPECT_EQ(ReadAll(dir.File("a")), big);
  EXPECT_FALSE(File::Copy(dir.File("missing"), dir.File("c")));
  EXPECT_FALSE(File::Exists(dir.File("c")));
}

TEST(Mapped, ReadAtStopsAtTheEnd) {
  TempDir dir;
  WriteAll(dir.File("map"), "0123456789");
  zw::MappedFile m;
  ASSERT_TRUE(m.Open(dir.File("map")));
  EXPECT_EQ(m.Size(), 10u);
  EXPECT_EQ(std::memcmp(m.Data(), "0123456789", 10), 0);
  char buf[8] = {};
  EXPECT_EQ(m.ReadAt(7, buf, 8), 3u);
  EXPECT_EQ(std::string(buf, 3), "789");
  EXPECT_EQ(m.ReadAt(10, buf, 1), 0u);
  // Adding the length to this offset would wrap round to 0, so a plain check of the sum against
  // the size would let it through.
  EXPECT_EQ(m.ReadAt(UINT64_MAX, buf, 1), 0u);
}

TEST(Mapped, EmptyMissingAndFolder) {
  TempDir dir;
  WriteAll(dir.File("empty"), "");
  zw::MappedFile m;
  // An empty file counts as open with size 0, which keeps it apart from a missing one.
  ASSERT_TRUE(m.Open(dir.File("empty")));
  EXPECT_TRUE(m.IsOpen());
  EXPECT_EQ(m.Size(), 0u);
  char c;
  EXPECT_EQ(m.ReadAt(0, &c, 1), 0u);
  // The object still holds the empty file here. A failed Open must leave it closed, not on the
  // former file.
  EXPECT_FALSE(m.Open(dir.File("missing")));
  EXPECT_FALSE(m.IsOpen());
  EXPECT_FALSE(m.Open(dir.Path()));
}

TEST(Paths, FolderNameAndCaseInsensitiveLookup) {
  EXPECT_EQ(zw::FolderOf("/a/b/c.atr"), "/a/b/");
  EXPECT_EQ(zw::FileNameOf("/a/b/c.atr"), "c.atr");
  EXPECT_EQ(zw::FolderOf("c.atr"), "");
  TempDir dir;
  WriteAll(dir.File("Counties.ZWC"), "x");
  // The result carries the spelling found on disk. When nothing matches, the path comes back as it
  // was asked for.
  EXPECT_EQ(zw::FindCaseInsensitive(dir.File("counties.zwc")), dir.File("Counties.ZWC"));
  EXPECT_EQ(zw::FindCaseInsensitive(dir.File("none.zwc")), dir.File("none.zwc"));
}

}  // namespace
