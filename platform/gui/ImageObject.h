// The imaging interface: dialog pictures are decoded and map graphics encoded
// through one program-wide image object over wxImage (BMP, PCX, JPEG, TIFF
// and GIF; GIF pictures are decoded with giflib). Colours passed in are
// COLORREF values, 0x00BBGGRR.
#pragma once

#include <wx/image.h>

#include <cstddef>
#include <cstdint>
#include <string>

class wxDC;

// Output formats by their numbers.
enum ImageFormat : int {
  kImageBmp = 0,
  kImagePcx = 1,
  kImageJpeg = 6,
  kImageTiff = 8,
  kImageGif = 9,
};

// One picture.
class BTCImageData {
 public:
  BTCImageData() = default;
  explicit BTCImageData(wxImage image) : image_(std::move(image)) {}

  bool IsValid() const { return image_.IsOk(); }
  int GetWidth() const { return image_.IsOk() ? image_.GetWidth() : 0; }
  int GetHeight() const { return image_.IsOk() ? image_.GetHeight() : 0; }

  // Copies the area (srcX, srcY, width, height) of the picture unscaled to
  // (left, top) of the context.
  void Draw(wxDC& dc, int left, int top, int width, int height, int srcX = 0,
            int srcY = 0) const;
  // The same, leaving out every pixel of the key colour.
  void DrawTransparent(wxDC& dc, int left, int top, int width, int height, int srcX, int srcY,
                       uint32_t keyColour) const;
  // Copies the context's area (left, top, width, height) into the picture.
  bool FromDC(wxDC& dc, int width, int height, int left, int top);
  void DeleteObject() { image_ = wxImage(); }

  const wxImage& Image() const { return image_; }

 private:
  wxImage image_;
};

class BTCImageObject {
 public:
  // Decodes a picture file as LoadFromMemory does (the type is found from
  // its contents).
  bool Load(const std::string& path);
  // Decodes a BMP, PCX, JPEG, TIFF or GIF picture held in memory; no
  // file is touched. A picture whose header declares more than
  // zw::kMaxPicturePixels is refused before it is decoded. False, with the
  // earlier picture kept, for anything that does not decode.
  bool LoadFromMemory(const void* data, size_t size);
  // The picture last loaded or attached; valid until the next load or attach.
  BTCImageData* GetObjectDataPtr() { return &data_; }
  void Attach(const BTCImageData& data) { data_ = data; }
  // Writes the picture in format `format` (ImageFormat). False when the
  // format is unknown, there is no picture, or the file cannot be written;
  // an existing file of that name is then left as it was.
  bool Save(const std::string& path, int format);

 private:
  BTCImageData data_;
};

extern BTCImageObject g_imageObject;
// The picture of the last successful LoadDialogImage, or null.
extern BTCImageData* g_pDialogImage;

namespace zw {
// Makes sure the decoders and encoders are registered with wxImage.
void EnsureImageHandlers();
// The wx bitmap type of an output format, or wxBITMAP_TYPE_INVALID.
wxBitmapType ImageFormatType(int format);
// Encodes a picture in a format; a GIF picture first gets a palette of at
// most 256 colours made from its pixels. False when the encoder refused it.
bool EncodeImage(const wxImage& image, wxBitmapType type, std::string* bytes);
}  // namespace zw
