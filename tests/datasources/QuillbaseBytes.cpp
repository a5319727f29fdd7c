/*
 * Lays out a record file and its companion byte by byte from what a test has set. Record, Chain
 * and the setters only fill maps and numbers; nothing reaches the disk until a Write method turns
 * them into bytes at fixed offsets. Lengths are applied last, so a test can cut a file that was
 * otherwise laid out whole.
 */
#include "tests/datasources/QuillbaseBytes.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>

#include "platform/File.h"

namespace zw::test {

namespace {

constexpr uint64_t kRecordSize = 253;
constexpr uint32_t kFirstRecord = 56;
constexpr uint64_t kCompanionSize = 345966;

// Writes no terminator: a shorter text is ended by the zeros already in the buffer, and one that
// fills its field has none.
void PutText(std::string& bytes, size_t offset, const std::string& text, size_t size) {
  std::memcpy(bytes.data() + offset, text.data(), std::min(text.size(), size));
}

template <typename T>
void Put(std::string& bytes, size_t offset, T value) {
  std::memcpy(bytes.data() + offset, &value, sizeof value);
}

std::string RecordBytes(const QuillbaseEntry& entry) {
  std::string bytes(kRecordSize, '\0');
  PutText(bytes, 0, entry.code, 14);
  PutText(bytes, 14, entry.name, 17);
  // Value 0 lies at 79 and value 19 at 155, so the values end at 159, before the links.
  for (const auto& [v, bits] : entry.valueBits) Put(bytes, 79 + 4 * static_cast<size_t>(v), bits);
  Put(bytes, 169, entry.geographic);
  Put(bytes, 173, entry.parent);
  Put(bytes, 193, entry.next);
  Put(bytes, 201, entry.accountType);
  bytes[251] = static_cast<char>(entry.flags);
  return bytes;
}

bool WriteFile(const std::string& path, const std::map<uint64_t, std::string>& pieces, uint64_t length) {
  File file;
  if (!file.Open(path, File::kWrite | File::kCreate | File::kTruncate)) return false;
  // Each piece goes to its own offset and the gaps are never written, which lets a test place a
  // record past 4 GB without building the bytes between.
  for (const auto& [offset, bytes] : pieces)
    if (!file.WriteAt(offset, bytes.data(), bytes.size())) return false;
  return file.SetLength(length);
}

}  // namespace

uint32_t FloatBits(float value) { return std::bit_cast<uint32_t>(value); }

QuillbaseBytes::QuillbaseBytes() : stamp_(0x470E5E00) {}

QuillbaseEntry& QuillbaseBytes::Record(uint32_t number, const std::string& code, const std::string& name) {
  // A number already present keeps its links, flags and values; just the code and name are
  // replaced. Tests rely on this to alter one field of a finished database.
  QuillbaseEntry& entry = records_[number];
  entry.code = code;
  entry.name = name;
  return entry;
}

QuillbaseBytes& QuillbaseBytes::Chain(const std::vector<uint32_t>& numbers) {
  // The last record's next link is left as it was, so after a shorter second Chain it may still
  // lead on, and the count is what ends the rows.
  for (size_t i = 0; i + 1 < numbers.size(); ++i) records_[numbers[i]].next = numbers[i + 1];
  first_ = numbers.empty() ? 0 : numbers.front();
  count_ = static_cast<uint32_t>(numbers.size());
  return *this;
}

bool QuillbaseBytes::WriteRecordFile(const std::string& path) const {
  // The header's records look like real ones, so a reader that follows a
  // link into them shows it.
  std::map<uint64_t, std::string> pieces;
  for (uint32_t n = 0; n < kFirstRecord; ++n) {
    QuillbaseEntry junk;
    char code[16];
    std::snprintf(code, sizeof code, "HDR%02u", n);
    junk.code = code;
    junk.name = "header";
    junk.next = junk.parent = junk.geographic = kFirstRecord;
    pieces[n * kRecordSize] = RecordBytes(junk);
  }
  // The file reaches at least the end of the header, 56 x 253 = 14168, even with no records.
  uint64_t end = kFirstRecord * kRecordSize;
  for (const auto& [n, entry] : records_) {
    pieces[n * kRecordSize] = RecordBytes(entry);
    end = std::max(end, (n + 1) * kRecordSize);
  }
  return WriteFile(path, pieces, recordFileLength_ >= 0 ? static_cast<uint64_t>(recordFileLength_) : end);
}

bool QuillbaseBytes::WriteCompanion(const std::string& path) const {
  std::string bytes(kCompanionSize, '\0');
  Put(bytes, 256, stamp_);
  Put(bytes, 7311, first_);
  Put(bytes, 7531, count_);
  // The sum is signed, so type -1 lands at 503, just before the first name.
  for (const auto& [t, name] : typeNames_) PutText(bytes, static_cast<size_t>(524 + 21 * t), name, 21);
  // Field 11 lies at 34636 and field 30 at 345932, whose 34 bytes end exactly at the companion's
  // full size.
  for (const auto& [i, name] : fieldNames_) PutText(bytes, static_cast<size_t>(16384 * i - 145588), name, 34);
  // Cutting comes after the fields are placed: 7400 bytes keep the first link at 7311 and lose the
  // count at 7531.
  if (companionLength_ >= 0) bytes.resize(static_cast<size_t>(companionLength_));
  return WriteFile(path, {{0, bytes}}, bytes.size());
}

bool QuillbaseBytes::WriteTo(const std::string& path, const std::string& companionExtension) const {
  const size_t dot = path.rfind('.');
  const size_t slash = path.rfind('/');
  // A dot before the last slash belongs to a directory: "run.1/sales" has no extension and gives
  // "run.1/sales.dbb".
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return WriteRecordFile(path) && WriteCompanion((hasExtension ? path.substr(0, dot) : path) + companionExtension);
}

}  // namespace zw::test
