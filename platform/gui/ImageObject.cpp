#include "platform/gui/ImageObject.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <cstdio>

#include "platform/File.h"
#include "platform/UiServices.h"
#include "platform/gui/GifDecoder.h"
#include "platform/gui/PictureHeader.h"

BTCImageObject g_imageObject;
BTCImageData* g_pDialogImage = nullptr;


namespace {

// The part of the picture that a draw call names, clipped to the picture.
wxImage SourceArea(const wxImage& image, int width, int height, int srcX, int srcY) {
  wxRect want(srcX, srcY, width, height);
  wxRect area = want.Intersect(wxRect(0, 0, image.GetWidth(), image.GetHeight()));
  if (area.IsEmpty()) return wxImage();
  if (area == wxRect(0, 0, image.GetWidth(), image.GetHeight())) return image;
  return image.GetSubImage(area);
}

}  // namespace

void BTCImageData::Draw(wxDC& dc, int left, int top, int width, int height, int srcX,
                        int srcY) const {
  if (!image_.IsOk()) return;
  wxImage area = SourceArea(image_, width, height, srcX, srcY);
  if (!area.IsOk()) return;
  // An opaque copy: alpha and mask of a decoded GIF do not leak through.
  if (area.HasAlpha()) area.ClearAlpha();
  area.SetMask(false);
  dc.DrawBitmap(wxBitmap(area), left, top, false);
}

void BTCImageData::DrawTransparent(wxDC& dc, int left, int top, int width, int height, int srcX,
                                   int srcY, uint32_t keyColour) const {
  if (!image_.IsOk()) return;
  wxImage area = SourceArea(image_, width, height, srcX, srcY);
  if (!area.IsOk()) return;
  if (area.HasAlpha()) area.ClearAlpha();
  area.SetMaskColour(keyColour & 0xFF, (keyColour >> 8) & 0xFF, (keyColour >> 16) & 0xFF);
  dc.DrawBitmap(wxBitmap(area), left, top, true);
}

bool BTCImageData::FromDC(wxDC& dc, int width, int height, int left, int top) {
  if (width <= 0 || height <= 0 || !dc.IsOk()) return false;
  wxBitmap bitmap(width, height, 24);
  if (!bitmap.IsOk()) return false;
  {
    wxMemoryDC mem(bitmap);
    if (!mem.Blit(0, 0, width, height, &dc, left, top, wxCOPY)) return false;
  }
  wxImage image = bitmap.ConvertToImage();
  if (!image.IsOk()) return false;
  if (image.HasAlpha()) image.ClearAlpha();
  image_ = image;
  return true;
}

bool BTCImageObject::Load(const std::string& path) {
  zw::File file;
  if (!file.Open(path, zw::File::kRead)) return false;
  uint64_t length = file.Length();
  // Pictures of the dialogs are small; anything near this is not one.
  if (length == 0 || length > (256u << 20)) return false;
  std::string bytes(length, '\0');
  if (file.Read(bytes.data(), bytes.size()) != bytes.size()) return false;
  return LoadFromMemory(bytes.data(), bytes.size());
}

namespace {

// The wx decoder trusted with a format; GIF has none here.
wxBitmapType WxDecoderOf(zw::PictureFormat format) {
  switch (format) {
    case zw::PictureFormat::Bmp: return wxBITMAP_TYPE_BMP;
    case zw::PictureFormat::Pcx: return wxBITMAP_TYPE_PCX;
    case zw::PictureFormat::Jpeg: return wxBITMAP_TYPE_JPEG;
    case zw::PictureFormat::Tiff: return wxBITMAP_TYPE_TIFF;
    default: return wxBITMAP_TYPE_INVALID;
  }
}

}  // namespace

bool BTCImageObject::LoadFromMemory(const void* data, size_t size) {
  if (!data || size == 0) return false;
  // For GIF too: code that loads a picture and then saves one counts on it.
  zw::EnsureImageHandlers();
  const auto* bytes = static_cast<const uint8_t*>(data);
  // The size comes from the header before any decoder allocates for it.
  zw::PictureFormat format;
  zw::PictureSize declared;
  if (!zw::ReadPictureSize(bytes, size, &format, &declared) ||
      declared.Pixels() > zw::kMaxPicturePixels)
    return false;
  wxImage image;
  if (format == zw::PictureFormat::Gif) {
    if (!zw::DecodeGifFirstFrame(bytes, size, &image)) return false;
  } else {
    wxLogNull quiet;  // a picture that does not decode is the caller's matter
    wxMemoryInputStream in(data, size);
    if (!image.LoadFile(in, WxDecoderOf(format))) return false;
  }
  if (!image.IsOk()) return false;
  data_ = BTCImageData(image);
  return true;
}

bool BTCImageObject::Save(const std::string& path, int format) {
  wxBitmapType type = zw::ImageFormatType(format);
  if (type == wxBITMAP_TYPE_INVALID || !data_.IsValid() || path.empty()) return false;
  std::string bytes;
  if (!zw::EncodeImage(data_.Image(), type, &bytes)) return false;
  zw::SafeFileWriter writer(path);
  return writer.Begin() && writer.Write(bytes.data(), bytes.size()) && writer.Commit();
}

