// Encoders and decoders of the imaging interface; also used by the build's
// picture tool, so this file needs nothing but wx.
#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/palette.h>
#include <wx/quantize.h>

#include <vector>

#include "platform/gui/ImageObject.h"

namespace zw {

void EnsureImageHandlers() {
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PCX) || !wxImage::FindHandler(wxBITMAP_TYPE_GIF))
    wxInitAllImageHandlers();
}

wxBitmapType ImageFormatType(int format) {
  switch (format) {
    case kImageBmp: return wxBITMAP_TYPE_BMP;
    case kImagePcx: return wxBITMAP_TYPE_PCX;
    case kImageJpeg: return wxBITMAP_TYPE_JPEG;
    case kImageTiff: return wxBITMAP_TYPE_TIFF;
    case kImageGif: return wxBITMAP_TYPE_GIF;
    default: return wxBITMAP_TYPE_INVALID;
  }
}

namespace {

// wx's GIF writer asserts on a pixel missing from the palette and copies the
// palette into a table of 256 entries, so a palette the picture came with
// (from a decoder, say) is not trusted: one is made from the pixels.
bool GivePaletteForGif(wxImage& image) {
  image.SetPalette(wxPalette());
  if (image.CountColours(256) > 256) {
    wxImage reduced;
    if (!wxQuantize::Quantize(image, reduced, 256, nullptr, wxQUANTIZE_FILL_DESTINATION_IMAGE))
      return false;
    image = reduced;
    return true;
  }
  // Few colours: a palette of exactly those keeps every pixel as it is.
  wxImageHistogram histogram;
  image.ComputeHistogram(histogram);
  std::vector<unsigned char> r, g, b;
  for (const auto& entry : histogram) {
    unsigned long rgb = entry.first;
    r.push_back(static_cast<unsigned char>(rgb >> 16));
    g.push_back(static_cast<unsigned char>(rgb >> 8));
    b.push_back(static_cast<unsigned char>(rgb));
  }
  image.SetPalette(wxPalette(static_cast<int>(r.size()), r.data(), g.data(), b.data()));
  return true;
}

}  // namespace

bool EncodeImage(const wxImage& source, wxBitmapType type, std::string* bytes) {
  EnsureImageHandlers();
  wxImage image = source;
  if (type == wxBITMAP_TYPE_GIF && !GivePaletteForGif(image)) return false;
  if (type == wxBITMAP_TYPE_JPEG) image.SetOption(wxIMAGE_OPTION_QUALITY, 90);
  wxMemoryOutputStream out;
  {
    wxLogNull quiet;
    if (!image.SaveFile(out, type)) return false;
  }
  size_t size = out.GetSize();
  if (size == 0) return false;
  bytes->assign(size, '\0');
  out.CopyTo(bytes->data(), size);
  return true;
}

}  // namespace zw
