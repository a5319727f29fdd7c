// Drawing a dialog picture with one colour left out.
#pragma once

#include <wx/dc.h>

#include "platform/TextStyle.h"

// Draws the dialog picture `bitmapId` with its top left at (x, y); its pixels
// of the colour `transparent` leave what is under them. An id without a
// picture draws nothing.
void DrawTransparentBitmap(wxDC& dc, int bitmapId, int x, int y, COLORREF transparent);
