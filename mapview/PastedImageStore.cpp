/*
 * Reads a file of id-tagged pictures through a mapping and answers lookups from an index and two
 * caches, decoded images and stretched bitmaps. Find and Picture first call Refresh, which drops
 * index, caches and mapping together once the file's stat data differ. Pointers they return are
 * therefore good only until a later call notices a change. Append leaves index and caches alone:
 * it rewrites the file and clears mapped_, so the next lookup rebuilds them.
 */
#include "mapview/PastedImageStore.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include "document/BaseName.h"
#include "document/ProgramContext.h"
#include "document/ZonewrightDoc.h"
#include "platform/Dib.h"

namespace zw {

namespace {

constexpr uint32_t kRecordHead = 8;
constexpr uint32_t kSmallestBmp = 54;  // file header and info header

// Record lengths are arbitrary, so a head may start at an odd address; memcpy reads it there, in
// the byte order Append wrote.
uint32_t U32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

}  // namespace

void PastedImageStore::Refresh() {
  struct stat st {};
  // Stays all zero for a missing or non-regular file, which the size test below then treats like
  // an empty one.
  uint64_t stamp[4] = {};
  if (::stat(path_.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    stamp[0] = st.st_dev;
    stamp[1] = st.st_ino;
    stamp[2] = static_cast<uint64_t>(st.st_size);
    stamp[3] = static_cast<uint64_t>(st.st_ctim.tv_sec) * 1000000000u + static_cast<uint64_t>(st.st_ctim.tv_nsec);
  }
  if (mapped_ && std::memcmp(stamp, stamp_, sizeof stamp) == 0) return;
  std::memcpy(stamp_, stamp, sizeof stamp);
  records_.clear();
  pictures_.clear();
  stretched_.clear();
  map_.Close();
  // Set before opening, so a missing or unreadable file is not tried again until its stamp
  // changes.
  mapped_ = true;
  if (stamp[2] == 0 || !map_.Open(path_)) return;
  const uint8_t* data = map_.Data();
  const uint64_t size = map_.Size();
  uint64_t at = 0;
  // The length check keeps at within size, so the subtraction cannot wrap. In a 100-byte file, a
  // first length of 60 moves at to 68; a second length of 24 ends exactly at 100, while 25 would
  // stop the scan.
  while (size - at >= kRecordHead) {
    const uint32_t id = U32(data + at);
    const uint32_t length = U32(data + at + 4);
    // A length past the end leaves nothing after it to find.
    if (length > size - at - kRecordHead) {
      // Replaces an earlier good record of the same id, so Find fails rather than returning the
      // older picture.
      records_[id] = {0, 0, false};
      break;
    }
    records_[id] = {at + kRecordHead, length, length >= kSmallestBmp};
    at += kRecordHead + length;
  }
}

bool PastedImageStore::Find(uint32_t id, const uint8_t** bmp, size_t* size) {
  Refresh();
  const auto it = records_.find(id);
  if (it == records_.end() || !it->second.usable) return false;
  *bmp = map_.Data() + it->second.offset;
  *size = it->second.length;
  return true;
}

const wxImage* PastedImageStore::Picture(uint32_t id) {
  Refresh();
  if (const auto it = pictures_.find(id); it != pictures_.end()) return it->second.IsOk() ? &it->second : nullptr;
  // The empty image stays in the map when a step below fails, so later calls return null without
  // decoding again.
  wxImage& picture = pictures_[id];
  const uint8_t* bmp = nullptr;
  size_t size = 0;
  if (!Find(id, &bmp, &size)) return nullptr;
  std::optional<DecodedDib> decoded = DecodeDib(bmp, size);
  if (!decoded) return nullptr;
  // wxImage takes its pixels from malloc.
  auto* pixels = static_cast<unsigned char*>(std::malloc(decoded->Rgb.size()));
  if (!pixels) return nullptr;
  std::memcpy(pixels, decoded->Rgb.data(), decoded->Rgb.size());
  picture = wxImage(decoded->Width, decoded->Height, pixels);
  return picture.IsOk() ? &picture : nullptr;
}

bool PastedImageStore::Append(uint32_t id, const uint8_t* bmp, size_t size) {
  if (size > UINT32_MAX - kRecordHead) return false;
  struct stat st {};
  const bool exists = ::stat(path_.c_str(), &st) == 0;
  if (exists && !S_ISREG(st.st_mode)) return false;
  MappedFile old;
  // Going on without the old contents would commit a file holding just the new record.
  if (exists && !old.Open(path_)) return false;
  SafeFileWriter writer(path_);
  uint32_t head[2] = {id, static_cast<uint32_t>(size)};
  if (!writer.Begin()) return false;
  if (old.Size() != 0 && !writer.Write(old.Data(), old.Size())) return false;
  if (!writer.Write(head, sizeof head) || !writer.Write(bmp, size) || !writer.Commit()) return false;
  mapped_ = false;  // read afresh at the next look
  return true;
}

PastedImageStore& PastedImagesAt(const std::string& path) {
  // Never destroyed: its bitmaps must not outlive the toolkit at exit.
  static auto* stores = new std::map<std::string, std::unique_ptr<PastedImageStore>>;
  std::unique_ptr<PastedImageStore>& store = (*stores)[path];
  if (!store) store = std::make_unique<PastedImageStore>(path);
  return *store;
}

std::string PastedImageStorePath(const CZonewrightDoc& doc) {
  const std::string& named = doc.TempBase.empty() ? Program().DocPath : doc.TempBase;
  if (named.empty()) return {};
  return BaseName(named) + ".vbm";
}

}  // namespace zw
