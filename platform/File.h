// A small POSIX file object in the manner the program's readers and writers
// use files: record by record, reading past the end delivers fewer bytes and
// no error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace zw {

// The steps that change a file, as a test sees them.
enum class FileStep { Create, Write, SetLength, Sync, Rename, Remove };
// A test seam: called before every step that changes a file. Returning false
// makes the step fail as a full disk would (errno ENOSPC), leaving the file
// as it was. The program installs none.
using FileStepHook = std::function<bool(FileStep step, const std::string& path)>;
void SetFileStepHook(FileStepHook hook);

class File {
 public:
  enum Mode : unsigned {
    kRead = 0x1,
    kWrite = 0x2,
    kReadWrite = 0x3,
    kCreate = 0x10,      // create when missing
    kTruncate = 0x20,    // cut to 0 on opening
  };

  File() = default;
  ~File() { Close(); }
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;

  bool Open(const std::string& path, unsigned mode);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  const std::string& Path() const { return path_; }
  int Descriptor() const { return fd_; }

  // Reads up to size bytes at the current position; returns what was read.
  size_t Read(void* buffer, size_t size);
  // Writes all bytes at the current position; false when fewer went out.
  bool Write(const void* buffer, size_t size);
  // Reads up to size bytes at position without moving the current position.
  size_t ReadAt(uint64_t position, void* buffer, size_t size) const;
  // Writes all bytes at position without moving the current position.
  bool WriteAt(uint64_t position, const void* buffer, size_t size);
  bool Seek(uint64_t position);
  uint64_t Position() const;
  uint64_t Length() const;
  bool SetLength(uint64_t length);
  bool Sync();

  // An advisory lock another process sees (flock); never waits.
  bool TryLockExclusive();
  void Unlock();

  static bool Exists(const std::string& path);
  static bool Remove(const std::string& path);
  static bool Rename(const std::string& from, const std::string& to);
  static bool Copy(const std::string& from, const std::string& to);
  static uint64_t SizeOf(const std::string& path);  // 0 when missing

 private:
  int fd_ = -1;
  std::string path_;
};

// Writes a whole file safely: into a temporary file in the same folder,
// flushed to disk, then renamed over the target. Nothing of the old file is
// lost when any step fails.
class SafeFileWriter {
 public:
  explicit SafeFileWriter(std::string target);
  ~SafeFileWriter();  // abandons the temporary file unless committed
  bool Begin();
  bool Write(const void* data, size_t size);
  File& Stream() { return file_; }
  bool Commit();  // fsync, rename, fsync the folder
  const std::string& Target() const { return target_; }
  // Removes the temporary files of the target that writers killed before
  // their commit left behind (those of processes no longer running).
  static void RemoveLeftovers(const std::string& target);

 private:
  std::string target_;
  std::string temp_;
  File file_;
  bool ok_ = true;
  bool committed_ = false;
};

// A read-only memory map of a whole file.
class MappedFile {
 public:
  MappedFile() = default;
  ~MappedFile() { Close(); }
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  bool Open(const std::string& path);
  void Close();
  bool IsOpen() const { return data_ != nullptr || (open_ && size_ == 0); }
  const uint8_t* Data() const { return data_; }
  uint64_t Size() const { return size_; }
  // Copies up to size bytes from offset; returns what was copied.
  size_t ReadAt(uint64_t offset, void* buffer, size_t size) const;

 private:
  const uint8_t* data_ = nullptr;
  uint64_t size_ = 0;
  bool open_ = false;
};

// Path helpers: the folder of a path with its trailing '/', and its file name.
std::string FolderOf(const std::string& path);
std::string FileNameOf(const std::string& path);
// Finds a sibling file whose name differs only in letter case.
std::string FindCaseInsensitive(const std::string& path);

}  // namespace zw
