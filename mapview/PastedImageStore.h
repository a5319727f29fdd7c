// The store of pictures pasted onto the map: records {u32 image id, u32
// length n, n bytes of a BMP file} one after the other, beside the document
// with the extension ".vbm". It is only ever appended to; the last record of
// an id wins, since ids come free again when the shapes are cleared.
#pragma once

#include <wx/bitmap.h>
#include <wx/image.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/File.h"

class CZonewrightDoc;

namespace zw {

class PastedImageStore {
 public:
  explicit PastedImageStore(std::string path) : path_(std::move(path)) {}
  const std::string& Path() const { return path_; }

  // The BMP file of the last record of id; false when there is none or it
  // does not fit in the store.
  bool Find(uint32_t id, const uint8_t** bmp, size_t* size);
  // The picture of id, decoded once while the file stays the same; null
  // when it has no record or the record does not hold a picture.
  const wxImage* Picture(uint32_t id);
  // The stretched copy of a picture last drawn for an id, when it was for
  // the same destination and visible part.
  struct Stretched {
    wxRect destination, visible;
    wxBitmap bitmap;
  };
  Stretched& StretchedFor(uint32_t id) { return stretched_[id]; }
  // Appends a record: the old store and the record go to a new file beside
  // it, which then replaces it; false (the store unchanged) when any step
  // fails.
  bool Append(uint32_t id, const uint8_t* bmp, size_t size);

 private:
  // Maps the file anew and forgets what was read when it changed since.
  void Refresh();
  struct Record {
    uint64_t offset;
    uint32_t length;
    bool usable;
  };
  std::string path_;
  MappedFile map_;
  bool mapped_ = false;
  uint64_t stamp_[4] = {};  // device, inode, size, change time
  std::map<uint32_t, Record> records_;
  std::map<uint32_t, wxImage> pictures_;
  std::map<uint32_t, Stretched> stretched_;
};

// The store of a path; one object a path while the program runs, so what
// was decoded stays.
PastedImageStore& PastedImagesAt(const std::string& path);
// The store of a document: its temporary base while untitled, else the base
// of its path, followed by ".vbm"; empty when it has neither.
std::string PastedImageStorePath(const CZonewrightDoc& doc);

}  // namespace zw
