/*
 * Walks a linked chain of fixed-size records and presents each one as a row of text fields. After
 * OpenDatabase succeeds, MoveFirst and MoveNext load the row into Primary, and GetFieldValue
 * follows that row's links by loading other records into Secondary. Names and values are handed
 * out through the one FieldText string, so a returned reference changes with the next name or
 * value asked for.
 */
#include "datasources/Quillbase.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <climits>
#include <cstring>

#include "datasources/LinkRecords.h"
#include "datasources/SiblingFile.h"
#include "document/ProgramContext.h"
#include "platform/Text.h"

namespace {

constexpr int kFieldCount = 31;
constexpr int kFirstValueField = 11;
constexpr int kAccountTypeField = 10;

const char* const kFixedFieldNames[kFirstValueField] = {
    "Geocode", "Geocode Name", "Territory", "Territory Name", "District", "District Name",
    "Region",  "Region Name",  "Account",   "Account Name",   "Account Type"};

}  // namespace

CQuillbase::CQuillbase() {
  std::memset(&Primary, 0, sizeof Primary);
  std::memset(&Secondary, 0, sizeof Secondary);
}

bool CQuillbase::OpenDatabase(const std::string& path) {
  Close();
  Companion.Close();
  FieldCount = RecordCount = RecordsRead = 0;
  // Record number 0 marks an image as empty, so nothing loaded from an earlier file is taken for a
  // record of this one.
  PrimaryRecNo = SecondaryRecNo = lineageOf_ = 0;
  if (!Open(path, zw::File::kRead)) return false;
  if (!Companion.Open(SiblingFile(path, ".dbb"), zw::File::kRead)) {
    Close();
    return false;
  }
  if (CompanionNumber(kQuillbaseStampOffset) != kQuillbaseStamp) {
    Close();
    Companion.Close();
    Program().ShowError(10037);
    return false;
  }
  // The count is unsigned and may claim more than the file holds: a chain
  // never runs past the records that are there.
  recordsInFile_ = Length() / kQuillbaseRecordSize;
  // With 60 whole records in the file, 4 lie past the 56 of the header, so a claimed count of 1000
  // becomes 4.
  const uint64_t present = recordsInFile_ > kQuillbaseFirstRecord ? recordsInFile_ - kQuillbaseFirstRecord : 0;
  RecordCount = static_cast<int32_t>(
      std::min<uint64_t>({CompanionNumber(kQuillbaseCountOffset), present, static_cast<uint64_t>(INT32_MAX)}));
  FieldCount = kFieldCount;
  return true;
}

int16_t CQuillbase::GetFieldType(int i) const { return i < kFirstValueField ? kLinkTypeText : kLinkTypeNumeric; }

const std::string& CQuillbase::GetFieldName(int i) {
  if (i < 0 || i >= kFieldCount) {
    FieldText.clear();
    return FieldText;
  }
  if (i < kFirstValueField) return FieldText = kFixedFieldNames[i];
  return CompanionText(QuillbaseFieldNameOffset(i), kQuillbaseFieldNameSize);
}

int32_t CQuillbase::GetFieldWidth(int i) const {
  if (i >= kFirstValueField) return 32;
  // Tested before the parity rule below, as field 10 is even but holds a type name, not a 14-byte
  // code.
  if (i == kAccountTypeField) return 21;
  return i % 2 == 0 ? 14 : 17;
}

bool CQuillbase::MoveFirst() {
  if (RecordCount <= 0) return false;
  RecordsRead = 0;
  if (!ReadRecord(CompanionNumber(kQuillbaseFirstOffset), kPrimary)) return false;
  RecordsRead = 1;
  return true;
}

bool CQuillbase::MoveNext() {
  // The count also ends a chain that links back to itself.
  if (RecordsRead >= RecordCount) return false;
  if (!ReadRecord(Primary.Next, kPrimary)) return false;
  ++RecordsRead;
  return true;
}

bool CQuillbase::IsRecord(uint32_t link) const { return link >= kQuillbaseFirstRecord && link < recordsInFile_; }

bool CQuillbase::ReadRecord(uint32_t number, Image image) {
  QuillbaseRecord& record = image == kPrimary ? Primary : Secondary;
  uint32_t& held = image == kPrimary ? PrimaryRecNo : SecondaryRecNo;
  // A link of 0 must not match an empty image, whose number is 0 too.
  if (number == held && held != 0) return true;
  // Cleared before the read, so that a failed one cannot leave the old number on a zeroed image.
  held = 0;
  // A record that cannot be read whole leaves nothing of the one before.
  if (!IsRecord(number) || ReadAt(number * kQuillbaseRecordSize, &record, sizeof record) != sizeof record) {
    std::memset(&record, 0, sizeof record);
    return false;
  }
  held = number;
  // The marker is compared by its bits; a missing number then reads as 0.000000.
  for (int v = 0; v < kQuillbaseValueCount; ++v)
    if (std::bit_cast<uint32_t>(record.Values[v]) == kQuillbaseNoValue) record.Values[v] = 0.0f;
  return true;
}

// A short read gives 0, which fails the stamp test, counts no records and, as a link, names none.
uint32_t CQuillbase::CompanionNumber(uint64_t offset) {
  uint32_t value = 0;
  return Companion.ReadAt(offset, &value, sizeof value) == sizeof value ? value : 0;
}

const std::string& CQuillbase::CompanionText(uint64_t offset, size_t size) {
  char buffer[kQuillbaseFieldNameSize];
  return Text(buffer, Companion.ReadAt(offset, buffer, std::min(size, sizeof buffer)));
}

const std::string& CQuillbase::Text(const char* field, size_t size) { return FieldText = zw::FieldText(field, size); }

const std::string& CQuillbase::Number(float value) {
  // "%f" as in the C locale, whatever locale the program runs in.
  char buffer[64];
  // The largest float takes 39 digits, a sign, a point and six decimals, 47 characters, so the
  // buffer cannot run out.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                    std::chars_format::fixed, 6);
  return FieldText.assign(buffer, result.ptr);
}

const QuillbaseRecord* CQuillbase::Ancestor(int generations) {
  // Each row asks for its territory, district and region by code and by
  // name: the links learnt on the way spare reading the same records again.
  if (lineageOf_ != PrimaryRecNo) {
    lineageOf_ = PrimaryRecNo;
    lineage_[0] = Primary.Parent;
    lineage_[1] = lineage_[2] = 0;
  }
  for (int g = 1; g <= generations; ++g) {
    // A known link needs no read on the way up: once the district has been read, the region is one
    // read away through lineage_[2]. The last generation still goes through ReadRecord, because
    // Secondary must hold it.
    if (g < generations && lineage_[g] != 0) continue;
    if (!ReadRecord(lineage_[g - 1], kSecondary)) return nullptr;
    // The third generation's own parent has no slot in the array.
    if (g < kGenerations) lineage_[g] = Secondary.Parent;
  }
  return &Secondary;
}

const QuillbaseRecord* CQuillbase::GeographicUnit() {
  return ReadRecord(Primary.GeographicLink, kSecondary) ? &Secondary : nullptr;
}

const std::string& CQuillbase::GetFieldValue(int i) {
  FieldText.clear();
  if (PrimaryRecNo == 0 || i < 0 || i >= kFieldCount) return FieldText;
  // Field 11 is Values[0] and field 30 is Values[19].
  if (i >= kFirstValueField) return Number(Primary.Values[i - kFirstValueField]);
  const QuillbaseRecord* record = nullptr;
  switch (i) {
    case 0:
    case 1:
      record = IsAccount() ? GeographicUnit() : &Primary;
      break;
    case 2:
    case 3:
      // The climb starts at the row's own parent link, for an account too, not at the parent of
      // its linked unit.
      record = Ancestor(1);
      break;
    case 4:
    case 5:
      record = Ancestor(2);
      break;
    case 6:
    case 7:
      record = Ancestor(3);
      break;
    case 8:
    case 9:
      record = IsAccount() ? &Primary : nullptr;
      break;
    // Names lie 21 bytes apart from 524 on, so type 2 is read at 566.
    case kAccountTypeField:
      // A type outside the companion names nothing.
      if (IsAccount() && Primary.AccountType >= 0)
        return CompanionText(kQuillbaseTypeNamesOffset + kQuillbaseTypeNameSize * static_cast<uint64_t>(Primary.AccountType),
                             kQuillbaseTypeNameSize);
      return FieldText;
  }
  if (!record) return FieldText;
  // Fields come in pairs, the code at the even number and the name at the odd one after it.
  return i % 2 == 0 ? Text(record->Code, sizeof record->Code) : Text(record->Name, sizeof record->Name);
}
