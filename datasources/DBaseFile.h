// Reads a dBase table (.dbf, and MapInfo's .dat) straight from the file:
// header, field descriptors, then the records strictly forwards. Every
// field of the current record is handed out as text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/DBaseFormat.h"
#include "platform/File.h"

class CDBaseFile : public zw::File {
 public:
  CDBaseFile();

  // Reads the header and the descriptors and puts the reader before the
  // first record. False for a file this reader cannot take: too short, a
  // header length outside 33..32,767, a record length outside 1..32,767 or
  // more than 1,000 descriptors.
  bool ReadHeader();
  bool ReadFirstRecord();
  bool ReadNextRecord();
  // FieldText := field i of the current record (0-based, below FieldCount).
  void GetField(int i);
  // Records read since the header was read.
  int GetRecordNumber() const { return recordsRead_; }

  DBaseHeader Header;
  DBaseField Fields[kDBaseMaxFields];
  std::string Record;  // the current record, up to its first NUL
  char FieldText[512];
  int32_t FieldCount = 0;

 private:
  bool ReadRecordAt(uint64_t position);

  bool headerRead_ = false;
  int recordsRead_ = 0;
  std::vector<char> buffer_;
};
