#include "datasources/DBaseFile.h"

#include <algorithm>
#include <cstring>

CDBaseFile::CDBaseFile() {
  std::memset(&Header, 0, sizeof Header);
  std::memset(Fields, 0, sizeof Fields);
  FieldText[0] = '\0';
}

bool CDBaseFile::ReadHeader() {
  headerRead_ = false;
  recordsRead_ = 0;
  FieldCount = 0;
  Record.clear();
  FieldText[0] = '\0';
  if (!IsOpen() || !Seek(0) || Read(&Header, sizeof Header) != sizeof Header) return false;
  const int headerLength = Header.HeaderLength;
  const int recordLength = Header.RecordLength;
  if (headerLength < kDBaseMinHeaderLength || headerLength > kDBaseMaxLength) return false;
  if (recordLength < 1 || recordLength > kDBaseMaxLength) return false;
  // The descriptors end at the 0x0D mark: what follows it (a FoxPro table's
  // backlink) is no field, although the header length counts it.
  const int room = (headerLength - kDBaseMinHeaderLength) / static_cast<int>(sizeof(DBaseField));
  for (int i = 0; i < room; ++i) {
    DBaseField field;
    const size_t got = Read(&field, sizeof field);
    if (got >= 1 && static_cast<uint8_t>(field.Name[0]) == kDBaseFieldsEnd) break;
    if (got != sizeof field) return false;  // cut off inside the descriptors
    if (i == kDBaseMaxFields) return false;
    Fields[i] = field;
    FieldCount = i + 1;
  }
  if (!Seek(static_cast<uint64_t>(headerLength))) return false;
  buffer_.assign(static_cast<size_t>(recordLength) + 1, '\0');
  headerRead_ = true;
  return true;
}

bool CDBaseFile::ReadRecordAt(uint64_t position) {
  const int64_t length = static_cast<int64_t>(Length());
  // The last byte is the end-of-file mark (or, without one, the last byte of
  // the last record, which is still read).
  if (!headerRead_ || static_cast<int64_t>(position) >= length - 1 || !Seek(position)) return false;
  size_t got = Read(buffer_.data(), buffer_.size() - 1);
  if (got < buffer_.size() - 1 && got > 0 && static_cast<uint8_t>(buffer_[got - 1]) == kDBaseFileEnd) --got;
  buffer_[got] = '\0';
  Record.assign(buffer_.data());  // a NUL cuts the record there
  ++recordsRead_;
  return true;
}

bool CDBaseFile::ReadFirstRecord() {
  recordsRead_ = 0;
  return ReadRecordAt(Header.HeaderLength);
}

bool CDBaseFile::ReadNextRecord() { return ReadRecordAt(Position()); }

void CDBaseFile::GetField(int i) {
  FieldText[0] = '\0';
  if (i < 0 || i >= FieldCount) return;
  size_t start = 1;
  for (int f = 0; f < i; ++f) start += Fields[f].Length;
  if (start >= Record.size()) return;
  const size_t count = std::min<size_t>(Fields[i].Length, Record.size() - start);
  std::memcpy(FieldText, Record.data() + start, count);
  FieldText[count] = '\0';
}
