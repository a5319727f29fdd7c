// dBase files built in code, byte by byte, so each test states exactly
// what the reader meets.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zw::test {

struct DBaseColumn {
  std::string name;
  char type;
  uint8_t length;
};

class DBaseBytes {
 public:
  explicit DBaseBytes(std::vector<DBaseColumn> columns) : columns_(std::move(columns)) {}
  // A record: the deletion flag, then each value blank-padded to its field.
  DBaseBytes& Row(const std::vector<std::string>& values, char flag = ' ');
  // A record given as its raw bytes after the flag.
  DBaseBytes& RawRow(const std::string& bytes, char flag = ' ');
  DBaseBytes& HeaderRecordCount(uint32_t count) { recordCount_ = count; countSet_ = true; return *this; }
  DBaseBytes& ExtraHeaderBytes(int count) { extraHeader_ = count; return *this; }
  DBaseBytes& FoxProBacklink() { foxPro_ = true; return *this; }
  DBaseBytes& WithoutEndMark() { endMark_ = false; return *this; }
  DBaseBytes& HeaderLength(uint16_t length) { headerLength_ = length; return *this; }
  DBaseBytes& RecordLength(uint16_t length) { recordLength_ = length; return *this; }

  std::string Bytes() const;
  // Writes the bytes to path; false when the file cannot be written.
  bool WriteTo(const std::string& path) const;
  int RecordLengthOfFields() const;

 private:
  std::vector<DBaseColumn> columns_;
  std::vector<std::string> records_;
  uint32_t recordCount_ = 0;
  bool countSet_ = false;
  int extraHeader_ = 0;
  bool foxPro_ = false;
  bool endMark_ = true;
  int headerLength_ = -1;
  int recordLength_ = -1;
};

// Writes bytes to a file as they are.
bool WriteBytes(const std::string& path, const std::string& bytes);

}  // namespace zw::test
