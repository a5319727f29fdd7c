/*
 * Collects records as raw strings and lays out a whole dBase file in Bytes: header, field
 * descriptors, end-of-fields mark, optional filler, records and end mark. The length and count
 * setters change just the numbers stored in the header, not the data that follows, which lets a
 * test make the two disagree.
 */
#include "tests/datasources/DBaseBytes.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#include "platform/DBaseFormat.h"

namespace zw::test {

int DBaseBytes::RecordLengthOfFields() const {
  // Starts at 1 for the deletion flag: fields of 5 and 4 bytes make a record of 10.
  int length = 1;
  for (const DBaseColumn& c : columns_) length += c.length;
  return length;
}

DBaseBytes& DBaseBytes::Row(const std::vector<std::string>& values, char flag) {
  std::string bytes;
  for (size_t i = 0; i < columns_.size(); ++i) {
    std::string value = i < values.size() ? values[i] : std::string();
    // Pads with blanks, and also cuts a value longer than its field.
    value.resize(columns_[i].length, ' ');
    bytes += value;
  }
  return RawRow(bytes, flag);
}

DBaseBytes& DBaseBytes::RawRow(const std::string& bytes, char flag) {
  records_.push_back(std::string(1, flag) + bytes);
  return *this;
}

std::string DBaseBytes::Bytes() const {
  DBaseHeader header{};
  header.Version = foxPro_ ? kDBaseVersionFoxPro : kDBaseVersionIII;
  header.RecordCount = countSet_ ? recordCount_ : static_cast<uint32_t>(records_.size());
  // Two fields give 32 + 64 + 1 = 97 bytes, before any backlink or extra bytes.
  const int natural = 32 + 32 * static_cast<int>(columns_.size()) + 1 + (foxPro_ ? kFoxProBacklinkSize : 0) + extraHeader_;
  // A negative member means no override was set, so 0 remains usable as a stored length.
  header.HeaderLength = static_cast<uint16_t>(headerLength_ >= 0 ? headerLength_ : natural);
  header.RecordLength = static_cast<uint16_t>(recordLength_ >= 0 ? recordLength_ : RecordLengthOfFields());
  std::string out(reinterpret_cast<const char*>(&header), sizeof header);
  for (const DBaseColumn& c : columns_) {
    DBaseField field{};
    // The field starts zeroed, so short names end in NULs, while a name of full size has no
    // terminator.
    std::memcpy(field.Name, c.name.data(), std::min(c.name.size(), sizeof field.Name));
    field.Type = c.type;
    field.Length = c.length;
    out.append(reinterpret_cast<const char*>(&field), sizeof field);
  }
  out += static_cast<char>(kDBaseFieldsEnd);
  if (foxPro_) out.append(kFoxProBacklinkSize, '\0');
  out.append(static_cast<size_t>(extraHeader_), '\0');
  for (const std::string& r : records_) out += r;
  if (endMark_) out += static_cast<char>(kDBaseFileEnd);
  return out;
}

bool WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file);
}

bool DBaseBytes::WriteTo(const std::string& path) const { return WriteBytes(path, Bytes()); }

}  // namespace zw::test
