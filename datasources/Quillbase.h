// Reads the sibling sales product's database as a table of 31 fields: each
// record of its chain is one row with the unit's or account's code and name,
// its territory, district and region (by parent links), the account's code,
// name and type, and twenty numbers. The object is the record file (.dbc);
// Companion is the .dbb beside it.
#pragma once

#include <cstdint>
#include <string>

#include "datasources/QuillbaseFormat.h"
#include "platform/File.h"

class CQuillbase : public zw::File {
 public:
  enum Image { kPrimary, kSecondary };

  CQuillbase();

  // False when either file cannot be opened; a companion of another version
  // shows message 10037 first.
  bool OpenDatabase(const std::string& path);
  int16_t GetFieldType(int i) const;
  const std::string& GetFieldName(int i);
  int32_t GetFieldWidth(int i) const;
  // The chain's first record, then each next one, RecordCount in all.
  bool MoveFirst();
  bool MoveNext();
  // Field i of the current record as text; empty when it has none.
  const std::string& GetFieldValue(int i);
  // Loads a record into one image; false, with the image cleared, when the
  // number names no whole record of the file.
  bool ReadRecord(uint32_t number, Image image);

  int32_t FieldCount = 0;
  int32_t RecordCount = 0;
  int32_t RecordsRead = 0;  // the data link sets it to 0 to rewind
  uint32_t PrimaryRecNo = 0;
  uint32_t SecondaryRecNo = 0;
  std::string FieldText;  // the last field name or value handed out
  QuillbaseRecord Primary;
  QuillbaseRecord Secondary;
  zw::File Companion;

 private:
  // A link names a record when it is past the header and whole in the file.
  bool IsRecord(uint32_t link) const;
  uint32_t CompanionNumber(uint64_t offset);
  const std::string& CompanionText(uint64_t offset, size_t size);
  // The record `generations` parent links above the current one, in the
  // secondary image; null when a link on the way names none.
  const QuillbaseRecord* Ancestor(int generations);
  const QuillbaseRecord* GeographicUnit();
  const std::string& Text(const char* field, size_t size);
  const std::string& Number(float value);
  bool IsAccount() const { return (Primary.Flags & kQuillbaseAccount) != 0; }

  uint64_t recordsInFile_ = 0;
  // The parent links above the current record as far as they are known:
  // [0] its territory, [1] the district, [2] the region; 0 when not yet read.
  static constexpr int kGenerations = 3;
  uint32_t lineageOf_ = 0;
  uint32_t lineage_[kGenerations] = {};
};
