// The journal's small map in a 400 x 400 view without a window, centred on
// its counties at zoom 1, ready for the pointer.
#pragma once

#include "mapview/ZonewrightView.h"

namespace zw::test {

inline void ShowSmallMap(CZonewrightView& view) {
  view.DetachedClientSize = wxSize(400, 400);
  view.Zoom = 1.0f;
  view.CenterX = 3.0f;
  view.CenterY = 0.5f;
  view.MapReady = 1;
  view.PrepareMapDC(nullptr);
}

}  // namespace zw::test
