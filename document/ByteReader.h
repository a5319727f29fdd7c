// Reads the fields of a file held in memory. A read past the end, or a stored
// length beyond what the caller allows, marks the bytes as damaged, and every
// read after that delivers nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace zw {

class ByteReader {
 public:
  ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool Get(void* out, size_t n) {
    if (!ok_ || n > size_ - pos_) return ok_ = false;
    std::memcpy(out, data_ + pos_, n);
    pos_ += n;
    return true;
  }
  template <typename T>
  T Value() {
    T v{};
    Get(&v, sizeof v);
    return v;
  }
  bool Skip(size_t n) {
    if (!ok_ || n > size_ - pos_) return ok_ = false;
    pos_ += n;
    return true;
  }
  // A text after its i32 length; a length of 0 or less holds no text.
  std::string Text(uint32_t maxLength) {
    const int32_t n = Value<int32_t>();
    if (!ok_ || n <= 0) return std::string();
    return Bytes(static_cast<uint32_t>(n), maxLength);
  }
  // A text after its u32 length.
  std::string UnsignedText(uint32_t maxLength) { return Bytes(Value<uint32_t>(), maxLength); }
  void Rewind() { pos_ = 0; }
  bool AtEnd() const { return pos_ >= size_; }
  size_t Remaining() const { return size_ - pos_; }
  bool Ok() const { return ok_; }
  void Fail() { ok_ = false; }

 private:
  std::string Bytes(uint32_t n, uint32_t maxLength) {
    if (!ok_ || n > maxLength || n > size_ - pos_) {
      ok_ = false;
      return std::string();
    }
    std::string text(reinterpret_cast<const char*>(data_ + pos_), n);
    pos_ += n;
    return text;
  }

  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
  bool ok_ = true;
};

}  // namespace zw
