#include "document/LegacyFormat.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "document/BaseName.h"
#include "document/ByteReader.h"
#include "document/DocumentFiles.h"
#include "document/ProgramContext.h"
#include "platform/File.h"

namespace zw::legacy {

namespace {

constexpr uint32_t kViewFlagBits =
    VF_SHOW_POINT_POLYGONS | VF_ALIGNMENT_LEGEND | VF_EQUAL_AREA | VF_KILOMETERS | VF_QUERY_CODE;
// Far beyond the largest legacy file (25,002 items, 499,999 units: about
// 34 MB); the rest of a longer file is never read.
constexpr uint64_t kMaxLegacyFileSize = 64ull << 20;
// Picture files larger than a u32 length can name are left behind.
constexpr uint64_t kMaxPictureSize = 64ull << 20;

// The level of record p as a parent: 0 is the root, 1 to 3 the fixed items.
int ParentLevel(const std::vector<ItemRecord>& items, int p) {
  if (p == 0) return LEVEL_ROOT;
  if (p < kFirstUserItem) return LEVEL_ROOT - p;
  return items[static_cast<size_t>(p) - 1].Level;
}

// The records 4 on must form a hierarchy: a level of 3 to 5 and a parent
// that is the root or a record of the level just above (so no cycle).
bool ItemsFormAHierarchy(const std::vector<ItemRecord>& items) {
  const int n = static_cast<int>(items.size());
  for (int i = kFirstUserItem; i <= n; ++i) {
    const ItemRecord& item = items[static_cast<size_t>(i) - 1];
    if (item.Level < LEVEL_TERRITORY || item.Level > LEVEL_REGION) return false;
    const int parent = item.Parent;
    if (parent < 0 || parent > n) return false;
    if (parent != 0 && ParentLevel(items, parent) != item.Level + 1) return false;
  }
  return true;
}

template <typename Record>
bool ReadRecords(ByteReader& in, uint32_t count, std::vector<Record>& out) {
  if (static_cast<uint64_t>(count) * sizeof(Record) > in.Remaining()) return false;
  out.resize(count);
  return count == 0 || in.Get(out.data(), sizeof(Record) * count);
}

}  // namespace

ParseResult ParseLegacyFile(const std::vector<uint8_t>& bytes, LegacyDocument& out) {
  ByteReader in(bytes.data(), bytes.size());
  out.Version = in.Value<uint32_t>();
  const uint32_t edition = in.Value<uint32_t>();
  if (!in.Ok()) return ParseResult::Damaged;
  if (edition != kEdition) return ParseResult::WrongEdition;
  if (out.Version < kFirstBannerVersion) in.Rewind();
  else if (!in.Skip(kBannerSize)) return ParseResult::Damaged;

  for (LevelBlock& level : out.Levels) {
    level.CurrentItem = in.Value<int32_t>();
    in.Skip(8);
    level.Name = in.UnsignedText(zw::docfile::kMaxStoredText);
  }
  const uint32_t n = in.Value<uint32_t>();
  if (!in.Ok() || n > static_cast<uint32_t>(kMaxItemNumber)) return ParseResult::Damaged;
  if (!ReadRecords(in, n, out.Items) || !ItemsFormAHierarchy(out.Items)) return ParseResult::Damaged;
  const uint32_t m = in.Value<uint32_t>();
  if (!in.Ok() || !ReadRecords(in, m, out.Units)) return ParseResult::Damaged;

  in.Get(out.Pushpins, sizeof out.Pushpins);
  out.TextCount = out.Version < kFirstFullTextsVersion ? 100 : 500;
  for (int i = 0; i < out.TextCount; ++i) {
    in.Get(&out.Texts[i], sizeof out.Texts[i]);
    out.TextStrings[i] = in.UnsignedText(zw::docfile::kMaxStoredText);
  }
  in.Get(out.Symbols, sizeof out.Symbols);
  out.LayerSlots = out.Version < kFirstFullLayersVersion ? 21 : kLayerSlots;
  in.Get(out.DrawOrder, sizeof(int32_t) * static_cast<size_t>(out.LayerSlots));
  in.Get(out.Layers, sizeof(LayerRecord) * static_cast<size_t>(out.LayerSlots));
  out.HasLevelStyles = out.Version >= kFirstBannerVersion;
  if (out.HasLevelStyles) in.Get(out.LevelStyles, sizeof out.LevelStyles);
  in.Get(out.View, sizeof out.View);
  return in.Ok() ? ParseResult::Ok : ParseResult::Damaged;
}

std::string PicturePath(const std::string& baseName, int slot) {
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, ".%03d", slot);
  return baseName + suffix;
}

std::vector<int> SlotsWithPictures(const LegacyDocument& doc, const std::string& baseName) {
  std::vector<int> slots;
  for (int i = 0; i < kSymbols; ++i) {
    if (doc.Symbols[i].PenStyle != kPicturePenStyle) continue;
    zw::File file;
    if (file.Open(PicturePath(baseName, i), zw::File::kRead) && file.Length() <= kMaxPictureSize)
      slots.push_back(i);
  }
  return slots;
}

ViewBlock ConvertLegacyViewBlock(const uint8_t* old, const ViewBlock& current) {
  ViewBlock block = current;
  auto* to = reinterpret_cast<uint8_t*>(&block);
  // The selections, the tool, the level and the last text and pushpin.
  std::memcpy(to, old, 48);
  // Extent, centre, half sizes, scale, zoom and the point class limits.
  std::memcpy(to + offsetof(ViewBlock, Extent), old + 184, 60);
  uint32_t stored;
  std::memcpy(&stored, old + 376, 4);
  block.Flags = (current.Flags & ~kViewFlagBits) | (stored & kViewFlagBits);
  return block;
}

std::shared_ptr<const LegacyDocument> ReadCheckedLegacyFile(const std::string& path) {
  zw::File file;
  if (!file.Open(path, zw::File::kRead)) return nullptr;
  std::vector<uint8_t> bytes(static_cast<size_t>(std::min(file.Length(), kMaxLegacyFileSize)));
  if (file.Read(bytes.data(), bytes.size()) != bytes.size()) return nullptr;
  auto doc = std::make_shared<LegacyDocument>();
  switch (ParseLegacyFile(bytes, *doc)) {
    case ParseResult::Ok:
      return doc;
    case ParseResult::WrongEdition:
      Program().ShowError(10022);
      return nullptr;
    case ParseResult::Damaged:
      zw::docfile::ShowFileMessage(10120, path);
      return nullptr;
  }
  return nullptr;
}

}  // namespace zw::legacy
