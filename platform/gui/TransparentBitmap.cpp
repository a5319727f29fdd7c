/*
 * Fetches a dialog picture by id, converts it to an image and draws that at its own size without
 * one colour.
 */
#include "platform/gui/TransparentBitmap.h"

#include "platform/gui/DialogBitmaps.h"
#include "platform/gui/ImageObject.h"

void DrawTransparentBitmap(wxDC& dc, int bitmapId, int x, int y, COLORREF transparent) {
  const wxBitmap& bitmap = zw::DialogBitmap(bitmapId);
  if (!bitmap.IsOk()) return;
  const BTCImageData picture(bitmap.ConvertToImage());
  picture.DrawTransparent(dc, x, y, picture.GetWidth(), picture.GetHeight(), 0, 0, transparent);
}
