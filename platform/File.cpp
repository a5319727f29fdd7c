/*
 * Wraps POSIX descriptors, replacement of whole files, read-only mappings and path splitting. File
 * repeats interrupted and partial transfers until the request is done or fails, and its writing,
 * resizing, syncing, renaming and removing steps first ask StepAllowed, so a test hook can make
 * them fail. SafeFileWriter must be used in the order Begin, Write, Commit: data collects in a
 * temporary file beside the target, and only the rename in Commit changes the target. File::Copy
 * is built on that writer.
 */
#include "platform/File.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace zw {

namespace {

FileStepHook& StepHook() {
  static FileStepHook hook;
  return hook;
}

// False when an installed test hook fails the step.
bool StepAllowed(FileStep step, const std::string& path) {
  const FileStepHook& hook = StepHook();
  if (!hook || hook(step, path)) return true;
  // A step failed by the hook looks like a full disk to a caller that reads errno.
  errno = ENOSPC;
  return false;
}

}  // namespace

void SetFileStepHook(FileStepHook hook) { StepHook() = std::move(hook); }

// The source gives up its descriptor, so that two objects never close the same one.
File::File(File&& other) noexcept : fd_(other.fd_), path_(std::move(other.path_)) { other.fd_ = -1; }

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    path_ = std::move(other.path_);
    other.fd_ = -1;
  }
  return *this;
}

bool File::Open(const std::string& path, unsigned mode) {
  // The old file is closed before anything else is tried, so a failed Open leaves this object
  // closed.
  Close();
  int flags = O_CLOEXEC;
  if ((mode & kReadWrite) == kReadWrite) flags |= O_RDWR;
  else if (mode & kWrite) flags |= O_WRONLY;
  else flags |= O_RDONLY;
  if (mode & kCreate) flags |= O_CREAT;
  if (mode & kTruncate) flags |= O_TRUNC;
  // The hook is asked only when the call may create or empty a file; a plain open is not a step.
  if ((mode & (kCreate | kTruncate)) && !StepAllowed(FileStep::Create, path)) return false;
  int fd;
  do {
    fd = ::open(path.c_str(), flags, 0644);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
  struct stat st {};
  // Opening a folder for reading succeeds on POSIX systems, so it has to be turned away here.
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  path_ = path;
  return true;
}

void File::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

size_t File::Read(void* buffer, size_t size) {
  if (fd_ < 0) return 0;
  size_t done = 0;
  auto* out = static_cast<uint8_t*>(buffer);
  while (done < size) {
    ssize_t n = ::read(fd_, out + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    // End of file and a read error both end the loop, and the caller gets the count read so far.
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}

size_t File::ReadAt(uint64_t position, void* buffer, size_t size) const {
  if (fd_ < 0) return 0;
  size_t done = 0;
  auto* out = static_cast<uint8_t*>(buffer);
  while (done < size) {
    // pread leaves the file position alone, so ReadAt can be mixed with Read and Seek.
    ssize_t n = ::pread(fd_, out + done, size - done, static_cast<off_t>(position + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}

bool File::Write(const void* buffer, size_t size) {
  // The hook is asked once per call, however many writes the loop needs. A false result can still
  // leave part of the data in the file.
  if (fd_ < 0 || !StepAllowed(FileStep::Write, path_)) return false;
  const auto* in = static_cast<const uint8_t*>(buffer);
  size_t done = 0;
  while (done < size) {
    ssize_t n = ::write(fd_, in + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

bool File::WriteAt(uint64_t position, const void* buffer, size_t size) {
  if (fd_ < 0 || !StepAllowed(FileStep::Write, path_)) return false;
  const auto* in = static_cast<const uint8_t*>(buffer);
  size_t done = 0;
  while (done < size) {
    ssize_t n = ::pwrite(fd_, in + done, size - done, static_cast<off_t>(position + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

bool File::Seek(uint64_t position) {
  return fd_ >= 0 && ::lseek(fd_, static_cast<off_t>(position), SEEK_SET) >= 0;
}

uint64_t File::Position() const {
  if (fd_ < 0) return 0;
  off_t pos = ::lseek(fd_, 0, SEEK_CUR);
  return pos < 0 ? 0 : static_cast<uint64_t>(pos);
}

uint64_t File::Length() const {
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return 0;
  return static_cast<uint64_t>(st.st_size);
}

bool File::SetLength(uint64_t length) {
  return fd_ >= 0 && StepAllowed(FileStep::SetLength, path_) && ::ftruncate(fd_, static_cast<off_t>(length)) == 0;
}

bool File::Sync() { return fd_ >= 0 && StepAllowed(FileStep::Sync, path_) && ::fsync(fd_) == 0; }

// LOCK_NB makes this return at once when the lock is taken. flock ties the lock to the open file,
// so a second File opened on the same path in this process is refused too.
bool File::TryLockExclusive() { return fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0; }

void File::Unlock() {
  if (fd_ >= 0) ::flock(fd_, LOCK_UN);
}

bool File::Exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

bool File::Remove(const std::string& path) {
  return StepAllowed(FileStep::Remove, path) && ::unlink(path.c_str()) == 0;
}

bool File::Rename(const std::string& from, const std::string& to) {
  // The hook is given the destination name, not the temporary or old one.
  return StepAllowed(FileStep::Rename, to) && ::rename(from.c_str(), to.c_str()) == 0;
}

bool File::Copy(const std::string& from, const std::string& to) {
  File in;
  if (!in.Open(from, kRead)) return false;
  // The target is replaced only by Commit, so returning early leaves it as it was and the
  // destructor removes the partial copy.
  SafeFileWriter out(to);
  if (!out.Begin()) return false;
  char buf[65536];
  for (;;) {
    size_t n = in.Read(buf, sizeof buf);
    if (n == 0) break;
    if (!out.Write(buf, n)) return false;
  }
  return out.Commit();
}

uint64_t File::SizeOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return 0;
  return static_cast<uint64_t>(st.st_size);
}

SafeFileWriter::SafeFileWriter(std::string target) : target_(std::move(target)) {}

SafeFileWriter::~SafeFileWriter() {
  // temp_ stays empty until Begin has created a file, so a writer that never began removes
  // nothing. A failed Commit before the rename also ends up here.
  if (!committed_ && !temp_.empty()) {
    file_.Close();
    File::Remove(temp_);
  }
}

namespace {

// The process id in a temporary name made by Begin ("<target>.tmp<pid>_<n>"),
// 0 when the name is not of that form.
pid_t TemporaryOwner(const std::string& name, const std::string& targetName) {
  // For the target "a.map", the name "a.map.tmp4711_0" gives 4711, while "a.map.tmp4711" and
  // "a.map.tmp4711_0x" give 0.
  const std::string prefix = targetName + ".tmp";
  if (name.compare(0, prefix.size(), prefix) != 0) return 0;
  size_t i = prefix.size();
  long pid = 0;
  const size_t pidStart = i;
  while (i < name.size() && name[i] >= '0' && name[i] <= '9' && pid < (1L << 30)) pid = pid * 10 + (name[i++] - '0');
  if (i == pidStart || i >= name.size() || name[i] != '_') return 0;
  const size_t attemptStart = ++i;
  while (i < name.size() && name[i] >= '0' && name[i] <= '9') ++i;
  if (i == attemptStart || i != name.size()) return 0;
  return static_cast<pid_t>(pid);
}

}  // namespace

void SafeFileWriter::RemoveLeftovers(const std::string& target) {
  const std::string folder = FolderOf(target);
  const std::string targetName = FileNameOf(target);
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return;
  // Names are collected first and removed after the folder is closed, so the listing does not
  // change while readdir walks it.
  std::vector<std::string> leftovers;
  while (dirent* entry = ::readdir(dir)) {
    // Signal 0 sends nothing and only asks whether the process exists. ESRCH alone means it is
    // gone; a refusal for lack of rights means it still runs, so its file stays. Files of this
    // process are kept because another writer in it may be using them.
    const pid_t owner = TemporaryOwner(entry->d_name, targetName);
    // A writer still running may be about to commit its file.
    if (owner > 0 && owner != ::getpid() && ::kill(owner, 0) != 0 && errno == ESRCH)
      leftovers.push_back(folder + entry->d_name);
  }
  ::closedir(dir);
  for (const std::string& path : leftovers) File::Remove(path);
}

bool SafeFileWriter::Begin() {
  RemoveLeftovers(target_);
  for (int attempt = 0; attempt < 100; ++attempt) {
    // The temporary name shares the target's folder, and so normally its file system, which rename
    // needs.
    std::string candidate = target_ + ".tmp" + std::to_string(::getpid()) + "_" +
                            std::to_string(attempt);
    if (!StepAllowed(FileStep::Create, candidate)) return false;
    // O_EXCL makes creating the file and claiming its name one step. If the name is taken, EEXIST
    // leads to the next number; any other error ends the attempt.
    int fd = ::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
      ::close(fd);
      // Set before the file is opened again, so that the destructor removes it even if that open
      // fails.
      temp_ = candidate;
      return file_.Open(temp_, File::kReadWrite);
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

bool SafeFileWriter::Write(const void* data, size_t size) {
  if (!ok_) return false;
  // A failure sticks: later writes are refused and Commit returns false, so a file with a gap
  // never replaces the target.
  ok_ = file_.Write(data, size);
  return ok_;
}

bool SafeFileWriter::Commit() {
  if (!ok_ || !file_.IsOpen()) return false;
  // The data must reach the disk before the rename; otherwise a crash could leave the target's
  // name on an incomplete file.
  if (!file_.Sync()) return false;
  file_.Close();
  if (!File::Rename(temp_, target_)) return false;
  // From here the temporary name no longer exists, and the destructor must not try to remove it.
  committed_ = true;
  std::string folder = FolderOf(target_);
  int dfd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    // Syncing the folder makes the rename itself last through a crash. Its result is not reported,
    // since the new file is already in place.
    if (StepAllowed(FileStep::Sync, folder)) ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

bool MappedFile::Open(const std::string& path) {
  Close();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  size_ = static_cast<uint64_t>(st.st_size);
  // mmap refuses a length of 0, so an empty file counts as open with no mapping, and ReadAt
  // returns 0 for it. The mapping stays valid after the descriptor is closed.
  if (size_ > 0) {
    void* p = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0);
    if (p == MAP_FAILED) {
      ::close(fd);
      size_ = 0;
      return false;
    }
    data_ = static_cast<const uint8_t*>(p);
  }
  ::close(fd);
  open_ = true;
  return true;
}

void MappedFile::Close() {
  if (data_) ::munmap(const_cast<uint8_t*>(data_), size_);
  data_ = nullptr;
  size_ = 0;
  open_ = false;
}

size_t MappedFile::ReadAt(uint64_t offset, void* buffer, size_t size) const {
  if (offset >= size_) return 0;
  // Cuts the request at the end of the mapping: with 10 bytes mapped, asking for 4 at offset 8
  // copies 2. The test above keeps the subtraction from wrapping.
  uint64_t n = size_ - offset < size ? size_ - offset : size;
  std::memcpy(buffer, data_ + offset, n);
  return static_cast<size_t>(n);
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  // Keeps the slash, so FolderOf and FileNameOf joined give the path back: "/a/b.map" splits into
  // "/a/" and "b.map". A bare name has an empty folder, which callers here replace with "." before
  // opening it.
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string FileNameOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FindCaseInsensitive(const std::string& path) {
  // An exact match wins. Otherwise only the last part of the path is compared without regard to
  // case; the folder must be spelled as on disk. Of several matches the first one listed is taken,
  // and with none the path comes back unchanged.
  if (File::Exists(path)) return path;
  std::string folder = FolderOf(path);
  std::string name = FileNameOf(path);
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return path;
  std::string found = path;
  while (dirent* entry = ::readdir(dir)) {
    if (::strcasecmp(entry->d_name, name.c_str()) == 0) {
      found = folder + entry->d_name;
      break;
    }
  }
  ::closedir(dir);
  return found;
}

}  // namespace zw
