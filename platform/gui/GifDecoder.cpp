/*
 * Turns the first frame of an in-memory GIF into a wxImage. The bytes reach giflib through a read
 * callback over a cursor, the records are walked up to the first image descriptor, and the frame's
 * colour indexes are then read and mapped through a local copy of the colour table. That copy is
 * altered for transparency before any pixel is written. Each failure returns early, and the owning
 * pointer closes the giflib handle on the way out.
 */
#include "platform/gui/GifDecoder.h"

#include <gif_lib.h>
#include <wx/image.h>
#include <wx/palette.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/gui/PictureHeader.h"

namespace zw {
namespace {

struct MemorySource {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
};

// The cursor never passes the size, so the subtraction cannot wrap; at the end of the data the
// short count tells giflib that nothing is left.
int ReadFromMemory(GifFileType* gif, GifByteType* out, int wanted) {
  auto* source = static_cast<MemorySource*>(gif->UserData);
  if (wanted <= 0) return 0;
  size_t count = std::min(static_cast<size_t>(wanted), source->size - source->at);
  std::memcpy(out, source->data + source->at, count);
  source->at += count;
  return static_cast<int>(count);
}

struct GifCloser {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};

// Reads the records before the first frame, keeping the transparent index of
// the last graphic control among them, and then the frame's descriptor.
bool ReadUpToFirstFrame(GifFileType* gif, int* transparent) {
  for (;;) {
    GifRecordType record;
    if (DGifGetRecordType(gif, &record) == GIF_ERROR) return false;
    if (record == IMAGE_DESC_RECORD_TYPE) return DGifGetImageDesc(gif) != GIF_ERROR;
    if (record != EXTENSION_RECORD_TYPE) return false;  // the trailer before any frame
    int code = 0;
    GifByteType* block = nullptr;  // its length, then its bytes
    if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return false;
    GraphicsControlBlock control;
    if (code == GRAPHICS_EXT_FUNC_CODE && block &&
        DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK)
      *transparent = control.TransparentColor;
    // The remaining sub-blocks must be drained, until giflib gives a null block, before the next
    // record type can be read.
    while (block)
      if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return false;
  }
}

// The frame's colour indexes in row order; interlaced frames store every
// eighth row from 0, every eighth from 4, every fourth from 2, then the rest.
bool ReadIndexes(GifFileType* gif, int width, int height, std::vector<GifPixelType>* indexes) {
  indexes->assign(static_cast<size_t>(width) * height, 0);
  auto row = [&](int y) { return indexes->data() + static_cast<size_t>(y) * width; };
  if (!gif->Image.Interlace) return DGifGetLine(gif, row(0), width * height) != GIF_ERROR;
  static const int kFirst[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
  // With 10 rows the passes fill 0 and 8, then 4, then 2 and 6, then 1, 3, 5, 7 and 9.
  for (int pass = 0; pass < 4; ++pass)
    for (int y = kFirst[pass]; y < height; y += kStep[pass])
      if (DGifGetLine(gif, row(y), width) == GIF_ERROR) return false;
  return true;
}

}  // namespace

bool DecodeGifFirstFrame(const uint8_t* data, size_t size, wxImage* image) {
  if (!data || size == 0) return false;
  MemorySource source{data, size};
  int error = 0;
  std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&source, ReadFromMemory, &error));
  if (!gif) return false;
  int transparent = NO_TRANSPARENT_COLOR;
  if (!ReadUpToFirstFrame(gif.get(), &transparent)) return false;

  // giflib's own reading of the descriptor decides what is allocated.
  const GifImageDesc& frame = gif->Image;
  // The product is taken in 64 bits so that it cannot wrap before the comparison.
  if (frame.Width <= 0 || frame.Height <= 0 ||
      uint64_t(frame.Width) * uint64_t(frame.Height) > kMaxPicturePixels)
    return false;
  const ColorMapObject* map = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
  if (!map || map->ColorCount <= 0 || map->ColorCount > 256) return false;
  std::vector<GifPixelType> indexes;
  if (!ReadIndexes(gif.get(), frame.Width, frame.Height, &indexes)) return false;

  const int colours = map->ColorCount;
  unsigned char red[256], green[256], blue[256];
  for (int i = 0; i < colours; ++i) {
    red[i] = map->Colors[i].Red;
    green[i] = map->Colors[i].Green;
    blue[i] = map->Colors[i].Blue;
  }
  // An index outside the table, or none at all (-1), leaves the picture unmasked.
  bool masked = transparent >= 0 && transparent < colours;
  if (masked) {
    // Runs before the transparent entry becomes magenta, or that entry would be nudged too and no
    // longer match the mask colour.
    for (int i = 0; i < colours; ++i)
      if (red[i] == 255 && green[i] == 0 && blue[i] == 255) blue[i] = 254;
    red[transparent] = 255;
    green[transparent] = 0;
    blue[transparent] = 255;
  }

  wxImage decoded(frame.Width, frame.Height, false);
  if (!decoded.IsOk()) return false;
  unsigned char* out = decoded.GetData();
  for (GifPixelType index : indexes) {
    // Only the first `colours` entries of the three arrays are filled.
    if (index >= colours) return false;
    *out++ = red[index];
    *out++ = green[index];
    *out++ = blue[index];
  }
  if (masked) decoded.SetMaskColour(255, 0, 255);
  decoded.SetPalette(wxPalette(colours, red, green, blue));
  *image = decoded;
  return true;
}

}  // namespace zw
