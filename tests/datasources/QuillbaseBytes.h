// Quillbase databases built in code from the format's byte offsets (not
// from the reader's structs), so each test states exactly what the reader
// meets: the record file's records at n x 253 and the companion zero-filled
// to its full size.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zw::test {

// One record of the record file; links of 0 name nothing.
struct QuillbaseEntry {
  std::string code;  // up to 14 bytes, NUL-terminated when shorter
  std::string name;  // up to 17 bytes
  uint32_t parent = 0;
  uint32_t next = 0;
  uint32_t geographic = 0;
  int16_t accountType = 0;
  uint8_t flags = 0;  // bit 0: an account
  std::map<int, uint32_t> valueBits;  // value number (0-19) -> its f32 bits
};

class QuillbaseBytes {
 public:
  QuillbaseBytes();
  // A record; returns it for its links and values to be set.
  QuillbaseEntry& Record(uint32_t number, const std::string& code, const std::string& name);
  // Links the records in this order, the first one the chain's start, and
  // sets the chain's count to their number.
  QuillbaseBytes& Chain(const std::vector<uint32_t>& numbers);
  QuillbaseBytes& First(uint32_t number) { first_ = number; return *this; }
  QuillbaseBytes& Count(uint32_t count) { count_ = count; return *this; }
  QuillbaseBytes& Stamp(uint32_t stamp) { stamp_ = stamp; return *this; }
  QuillbaseBytes& TypeName(int type, const std::string& name) { typeNames_[type] = name; return *this; }
  // The name of presented field i (11 to 30).
  QuillbaseBytes& FieldName(int i, const std::string& name) { fieldNames_[i] = name; return *this; }
  // The record file cut to this many bytes (default: its last record whole).
  QuillbaseBytes& RecordFileLength(uint64_t length) { recordFileLength_ = length; return *this; }
  QuillbaseBytes& CompanionLength(uint64_t length) { companionLength_ = length; return *this; }

  // Writes the record file to path and the companion beside it with
  // `companionExtension` in place of the path's; false when writing fails.
  bool WriteTo(const std::string& path, const std::string& companionExtension = ".dbb") const;
  bool WriteRecordFile(const std::string& path) const;
  bool WriteCompanion(const std::string& path) const;

 private:
  std::map<uint32_t, QuillbaseEntry> records_;
  std::map<int, std::string> typeNames_;
  std::map<int, std::string> fieldNames_;
  uint32_t first_ = 0;
  uint32_t count_ = 0;
  uint32_t stamp_;
  int64_t recordFileLength_ = -1;
  int64_t companionLength_ = -1;
};

inline constexpr uint32_t kNoValueBits = 0xFF7FFFFF;
uint32_t FloatBits(float value);

}  // namespace zw::test
