// The target of a text or dBase export: written through a temporary file
// beside it and renamed over it at the end, in blocks rather than a write
// per record, so that a failure keeps an existing file whole.
#pragma once

#include <string>
#include <string_view>

#include "platform/File.h"

class CExportTarget {
 public:
  explicit CExportTarget(const std::string& path) : writer_(path) {}
  bool Begin() { return writer_.Begin(); }
  void Put(std::string_view bytes) {
    buffer_.append(bytes);
    if (buffer_.size() >= kBlock) Flush();
  }
  bool Flush() {
    if (!buffer_.empty() && !writer_.Write(buffer_.data(), buffer_.size())) ok_ = false;
    buffer_.clear();
    return ok_;
  }
  // Writes bytes at a position of what was flushed (a header field).
  bool Patch(uint64_t position, const void* bytes, size_t size) {
    if (Flush() && !writer_.Stream().WriteAt(position, bytes, size)) ok_ = false;
    return ok_;
  }
  // Everything on the disk and renamed over the target; false leaves the
  // target as it was (the temporary file goes with this object).
  bool Commit() { return Flush() && writer_.Commit(); }

 private:
  static constexpr size_t kBlock = 1 << 16;
  zw::SafeFileWriter writer_;
  std::string buffer_;
  bool ok_ = true;
};
