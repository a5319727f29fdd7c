// Edit > Copy, Paste and Copy View. The annotation formats carry their record
// as the clipboard's data (a text with its string, a pasted picture with its
// BMP), so another copy of the program pastes what was copied; the
// document's staging fields keep the last copy as well. A picture another
// program put on the clipboard becomes a pasted picture: its BMP is appended
// to the document's picture store and a symbol stretches it on the map.
#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "document/DocumentFiles.h"
#include "document/ViewDocument.h"
#include "document/ZonewrightDoc.h"
#include "mapview/CommandBinding.h"
#include "mapview/PastedImageStore.h"
#include "mapview/ShapeTemplate.h"
#include "mapview/ZonewrightView.h"
#include "platform/Dib.h"
#include "platform/gui/ImageObject.h"

namespace {

enum : int { kCmdEditCopyView = 32862, kCmdEditCopy = 57634, kCmdEditPaste = 57637 };
constexpr unsigned kMsgPictureSize = 10180;
constexpr unsigned kMsgStoreWrite = 10181;
// This PenStyle marks a symbol as a pasted picture. Its PenWidth then holds the id of the pixels
// in the picture store, not a width.
constexpr int16_t kPicturePen = 11030;
constexpr size_t kMaxTextBytes = 1000;  // the document reader's bound

const wxDataFormat& SymbolFormat() {
  static const wxDataFormat format("Map Symbol");
  return format;
}
const wxDataFormat& TextFormat() {
  static const wxDataFormat format("Map Text");
  return format;
}
const wxDataFormat& PushpinFormat() {
  static const wxDataFormat format("Map Pushpin");
  return format;
}

// The tools whose objects live in doc->Symbols; texts and pushpins have arrays of their own.
bool IsShapeKind(uint32_t kind) { return kind == TOOL_ELLIPSE || kind == TOOL_RECTANGLE || kind == TOOL_LINE; }

// The slot of the template for new shapes of a kind.
template <typename Record>
std::vector<uint8_t> BytesOf(const Record& record) {
  // Copies the record's memory as it stands, padding included. The paste functions memcpy it back,
  // so the copying and the pasting program must agree on the record's layout.
  const auto* p = reinterpret_cast<const uint8_t*>(&record);
  return std::vector<uint8_t>(p, p + sizeof record);
}

// The clipboard must be open. It takes ownership of the data object, which is why nothing deletes
// it here; the bytes themselves are copied into that object.
void Announce(const wxDataFormat& format, const std::vector<uint8_t>& bytes) {
  auto* data = new wxCustomDataObject(format);
  data->SetData(bytes.size(), bytes.data());
  wxTheClipboard->SetData(data);
}

// The data of a format on the open clipboard; false when it is not there.
bool Fetch(const wxDataFormat& format, std::vector<uint8_t>* bytes) {
  if (!wxTheClipboard->IsSupported(format)) return false;
  wxCustomDataObject data(format);
  if (!wxTheClipboard->GetData(data)) return false;
  const auto* p = static_cast<const uint8_t*>(data.GetData());
  // Copied out because the data object and its buffer end with this function.
  bytes->assign(p, p + data.GetSize());
  return true;
}

// Clipboard coordinates can hold NaN or infinity, which would spread through the shift and the
// conversion to pixels.
bool Finite(float a, float b, float c, float d) {
  return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
}

}  // namespace

void CZonewrightView::BindClipboardCommands() {
  zw::BindCommand(*this, kCmdEditCopy, [this] { OnEditCopy(); });
  zw::BindCommand(*this, kCmdEditPaste, [this] { OnEditPaste(); });
  zw::BindCommand(*this, kCmdEditCopyView, [this] { OnEditCopyView(); });
}

void CZonewrightView::OnEditCopyView() {
  RectL client;
  GetClientRectInclusive(&client);
  CopyViewToClipboard(client);
}

// The active tool decides which kind of record is copied, and that kind's selected index decides
// which one. The locker closes the clipboard on every return. Clearing comes before the selection
// is checked, so a copy with nothing selected leaves the clipboard empty.
void CZonewrightView::OnEditCopy() {
  CZonewrightDoc* doc = GetDocument();
  if (!doc) return;
  wxClipboardLocker locker;
  if (!locker) return;
  wxTheClipboard->Clear();
  if (IsShapeKind(static_cast<uint32_t>(TrackKind))) {
    if (SelectedShape < 0 || SelectedShape >= 100) return;
    const MapSymbol& shape = doc->Symbols[SelectedShape];
    std::vector<uint8_t> bytes = BytesOf(shape);
    if (shape.PenStyle == kPicturePen) {
      const uint8_t* bmp = nullptr;
      size_t size = 0;
      // A picture whose pixels are lost is not copied.
      const std::string store = zw::PastedImageStorePath(*doc);
      if (store.empty() || shape.PenWidth < 0 ||
          !zw::PastedImagesAt(store).Find(static_cast<uint32_t>(shape.PenWidth), &bmp, &size))
        return;
      // The BMP follows the record directly, with no length field; PasteSymbol takes everything
      // after sizeof(MapSymbol) as the picture.
      bytes.insert(bytes.end(), bmp, bmp + size);
    }
    // Staged only once the pixels are found, so a picture that cannot be copied leaves the
    // previous staged symbol alone.
    doc->ClipSymbol = shape;
    Announce(SymbolFormat(), bytes);
  } else if (TrackKind == TOOL_TEXT) {
    if (SelectedText < 0 || SelectedText >= 500) return;
    doc->ClipText = doc->Texts[SelectedText];
    doc->ClipTextString = doc->TextStrings[SelectedText];
    std::vector<uint8_t> bytes = BytesOf(doc->ClipText);
    // The string goes without a terminator, since its length is whatever follows the record.
    // PasteText refuses data that contains a zero byte.
    bytes.insert(bytes.end(), doc->ClipTextString.begin(), doc->ClipTextString.end());
    Announce(TextFormat(), bytes);
  } else if (TrackKind == TOOL_PUSHPIN) {
    if (SelectedPushpin < 0 || SelectedPushpin >= 500) return;
    doc->ClipPushpin = doc->Pushpins[SelectedPushpin];
    Announce(PushpinFormat(), BytesOf(doc->ClipPushpin));
  }
}

namespace {

// The map point of the window's top-left pixel.
void TopLeftMapPoint(CZonewrightView& view, float* x, float* y) {
  view.PrepareMapDC(nullptr);
  const PointL l = view.DcMap.ToLogical({0, 0});
  *x = static_cast<float>(view.DeviceToMapX(l.x));
  *y = static_cast<float>(view.DeviceToMapY(l.y));
}

// Kind 0 marks a free slot. With all 100 taken the result is -1, and the callers drop the paste
// before changing anything.
int FreeShapeSlot(const CZonewrightDoc& doc) {
  for (int i = 0; i < 100; ++i)
    if (doc.Symbols[i].Kind == 0) return i;
  return -1;
}

// Appends a picture's BMP under an id; a message when it cannot be written.
bool StorePicture(CZonewrightDoc& doc, uint32_t id, const std::vector<uint8_t>& bmp) {
  const std::string path = zw::PastedImageStorePath(doc);
  if (!path.empty() && zw::PastedImagesAt(path).Append(id, bmp.data(), bmp.size())) return true;
  zw::docfile::ShowFileMessage(kMsgStoreWrite, path);
  return false;
}

// The slot number also serves as the picture's id in the store. The BMP is written before the
// symbol is filled in, so a failed write leaves no symbol pointing at absent pixels.
void PasteBitmap(CZonewrightView& view, CZonewrightDoc& doc, const wxBitmap& bitmap) {
  const wxImage image = bitmap.IsOk() ? bitmap.ConvertToImage() : wxImage();
  const int w = image.IsOk() ? image.GetWidth() : 0, h = image.IsOk() ? image.GetHeight() : 0;
  // A bitmap that cannot be read counts as 0 by 0 and gets the same message as one that is too
  // large.
  if (w <= 0 || h <= 0 || w > zw::kMaxDibSide || h > zw::kMaxDibSide) {
    zw::docfile::ShowFileMessage(kMsgPictureSize, "");
    return;
  }
  const int slot = FreeShapeSlot(doc);
  if (slot < 0) return;
  const std::vector<uint8_t> bmp = zw::WriteDIB(zw::DibFromBitmap(image.GetData(), w, h));
  if (!StorePicture(doc, static_cast<uint32_t>(slot), bmp)) return;

  // The picture's own pixels at the window's top-left corner.
  view.PrepareMapDC(nullptr);
  // Both corners are inclusive pixels: a 200 by 100 picture runs from (0, 0) to (199, 99).
  const PointL a = view.DcMap.ToLogical({0, 0}), b = view.DcMap.ToLogical({w - 1, h - 1});
  MapSymbol& s = doc.Symbols[slot];
  s = MapSymbol{};
  s.Kind = TOOL_RECTANGLE;
  s.PenWidth = static_cast<int16_t>(slot);
  s.PenStyle = kPicturePen;
  s.Flags = 1;
  s.X1 = static_cast<float>(view.DeviceToMapX(a.x));
  s.Y1 = static_cast<float>(view.DeviceToMapY(a.y));
  s.X2 = static_cast<float>(view.DeviceToMapX(b.x));
  s.Y2 = static_cast<float>(view.DeviceToMapY(b.y));
  view.SelectedShape = slot;
  doc.MarkModified();
  view.BackBufferValid = 0;
  view.RequestRedraw(RectL{0, 0, w - 1, h - 1}, true);
}

// The bytes may come from another program, so size, kind, coordinates and picture data are all
// checked before the document or the store is touched.
void PasteSymbol(CZonewrightView& view, CZonewrightDoc& doc, const std::vector<uint8_t>& bytes) {
  if (bytes.size() < sizeof(MapSymbol)) return;
  MapSymbol s;
  std::memcpy(&s, bytes.data(), sizeof s);
  const bool picture = s.PenStyle == kPicturePen;
  if (!IsShapeKind(s.Kind) || (picture && s.Kind != TOOL_RECTANGLE) || !Finite(s.X1, s.Y1, s.X2, s.Y2)) return;
  const std::vector<uint8_t> bmp(bytes.begin() + sizeof s, bytes.end());
  // A shape is its record alone; a picture brings pixels that must read.
  if (picture ? !zw::ReadDibBitmapInfo(bmp.data(), bmp.size()) : !bmp.empty()) return;
  const int slot = FreeShapeSlot(doc);
  if (slot < 0) return;
  if (picture && !StorePicture(doc, static_cast<uint32_t>(slot), bmp)) return;
  s.Flags &= ~2u;
  // The picture was just stored under the new slot's number, so the symbol must follow: one copied
  // with id 3 and pasted into slot 7 gets PenWidth 7. A plain shape instead becomes the template
  // for its kind, still at its copied position.
  if (picture) s.PenWidth = static_cast<int16_t>(slot);
  else doc.DefaultSymbols[zw::ShapeTemplateIndex(s.Kind)] = s;
  float x = 0, y = 0;
  TopLeftMapPoint(view, &x, &y);
  // Both ends move by the same amount, which keeps the size: with x = 10, X1 = 4 and X2 = 9, dx is
  // 6 and the ends become 10 and 15.
  const float dx = x - s.X1, dy = y - s.Y1;
  s.X1 += dx, s.X2 += dx, s.Y1 += dy, s.Y2 += dy;
  doc.Symbols[slot] = s;
  view.SelectedShape = slot;
  const PointL p1 = view.MapToDevice(s.X1, s.Y1), p2 = view.MapToDevice(s.X2, s.Y2);
  if (view.PolyPoints.size() >= 2) view.PolyPoints[0] = p1, view.PolyPoints[1] = p2;
  // A shape's ends may lie in either order, so the rectangle is sorted here, while PolyPoints
  // keeps the direction from first to second.
  view.TrackRect = {std::min(p1.x, p2.x), std::min(p1.y, p2.y), std::max(p1.x, p2.x), std::max(p1.y, p2.y)};
  doc.MarkModified();
  view.RequestRedraw(view.LogicalRectToDevice(view.TrackRect), true);
}

void PasteText(CZonewrightView& view, CZonewrightDoc& doc, const std::vector<uint8_t>& bytes) {
  // The text is what follows the record: 1000 bytes are accepted, 1001 are not, and an empty text
  // passes.
  if (bytes.size() < sizeof(MapText) || bytes.size() - sizeof(MapText) > kMaxTextBytes) return;
  int slot = -1;
  for (int i = 0; i < 500 && slot < 0; ++i)
    if (!(doc.Texts[i].Flags & 1)) slot = i;
  if (slot < 0) return;
  // The stored text is a C string.
  if (std::find(bytes.begin() + sizeof(MapText), bytes.end(), '\0') != bytes.end()) return;
  MapText t;
  std::memcpy(&t, bytes.data(), sizeof t);
  // The face name comes from outside and may fill its array, so its last byte is forced to zero
  // before anything reads it as a string.
  t.Font.FaceName[sizeof t.Font.FaceName - 1] = '\0';
  // Sets the bit the slot search tests, so the next paste does not take this slot again.
  t.Flags = (t.Flags | 1u) & ~2u;
  doc.DefaultText = t;
  TopLeftMapPoint(view, &t.X, &t.Y);
  doc.Texts[slot] = t;
  doc.TextStrings[slot].assign(bytes.begin() + sizeof t, bytes.end());
  view.SelectedText = slot;
  // The layout works on the stored text and its string, so both are in place first; the redraw
  // below uses the bounds passed to it.
  view.LayoutTextObject(&doc.Texts[slot].Bounds, nullptr, slot, false);
  doc.MarkModified();
  view.RequestRedraw(view.LogicalRectToDevice(doc.Texts[slot].Bounds), true);
}

void PastePushpin(CZonewrightView& view, CZonewrightDoc& doc, const std::vector<uint8_t>& bytes) {
  // A pushpin carries no trailing data, so the size must match exactly.
  if (bytes.size() != sizeof(MapPushpin)) return;
  int slot = -1;
  for (int i = 0; i < 500 && slot < 0; ++i)
    if (!(doc.Pushpins[i].Flags & PUSHPIN_IN_USE)) slot = i;
  if (slot < 0) return;
  MapPushpin p;
  std::memcpy(&p, bytes.data(), sizeof p);
  p.Flags = (p.Flags | PUSHPIN_IN_USE) & ~static_cast<uint32_t>(PUSHPIN_DELETED);
  p.Label[sizeof p.Label - 1] = '\0';
  p.Font.FaceName[sizeof p.Font.FaceName - 1] = '\0';
  doc.DefaultPushpin = p;
  view.PrepareMapDC(nullptr);
  const PointL l = view.DcMap.ToLogical({0, 0});
  // The anchor goes one pushpin height below the window's top edge: bounds from 20 to 52 give 32,
  // so a top of 100 puts it at 132. Extreme bounds could overflow 32 bits, hence the 64-bit
  // arithmetic and the clamp before narrowing.
  const int64_t height = static_cast<int64_t>(p.Bounds.bottom) - p.Bounds.top;
  const int64_t below = std::clamp<int64_t>(l.y + height, INT32_MIN, INT32_MAX);
  p.X = static_cast<float>(view.DeviceToMapX(l.x));
  p.Y = static_cast<float>(view.DeviceToMapY(static_cast<int32_t>(below)));
  doc.Pushpins[slot] = p;
  view.SelectedPushpin = slot;
  doc.MarkModified();
  view.BackBufferValid = 0;
  view.RequestRedraw(nullptr, true);
}

}  // namespace

void CZonewrightView::OnEditPaste() {
  CZonewrightDoc* doc = GetDocument();
  if (!doc) return;
  zw::EnsureImageHandlers();
  wxClipboardLocker locker;
  if (!locker) return;
  // A picture wins over the program's own formats.
  if (wxTheClipboard->IsSupported(wxDF_BITMAP)) {
    wxBitmapDataObject data;
    if (wxTheClipboard->GetData(data)) PasteBitmap(*this, *doc, data.GetBitmap());
    return;
  }
  std::vector<uint8_t> bytes;
  // Each format is tried only when the one before could not be fetched. A picture copied by
  // OnEditCopy arrives here as a symbol, because Announce offers no bitmap.
  if (Fetch(SymbolFormat(), &bytes)) PasteSymbol(*this, *doc, bytes);
  else if (Fetch(TextFormat(), &bytes)) PasteText(*this, *doc, bytes);
  else if (Fetch(PushpinFormat(), &bytes)) PastePushpin(*this, *doc, bytes);
}
