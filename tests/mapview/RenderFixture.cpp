/*
 * Brings a loaded document and its view into a state ready for drawing, setting size, extent, zoom
 * and centre before the mapping is prepared.
 */
#include "tests/mapview/RenderFixture.h"

#include <cstring>

#include "document/ZonewrightDoc.h"
#include "mapview/ZonewrightView.h"

namespace zw::test {

void ShowLayersInOrder(CZonewrightDoc& doc, CZonewrightView& view, int count) {
  for (int l = 1; l <= count; ++l) {
    doc.Layers[l].Flags |= LAYER_DISPLAYED;
    // Layers count from 1 and drawing slots from 0, so layer 1 goes into slot 0.
    doc.DrawOrder[l - 1] = l;
  }
  view.AlignmentLayer = 1;
  view.CurrentLevel = LEVEL_TERRITORY;
}

void LookAt(CZonewrightView& view, wxSize client, const std::array<float, 4>& extent, float zoom, float x, float y) {
  view.DetachedClientSize = client;
  std::memcpy(view.Extent, extent.data(), sizeof view.Extent);
  view.Zoom = zoom;
  view.CenterX = x;
  view.CenterY = y;
  view.MapReady = 1;
  view.PrepareMapDC(nullptr);
}

void LookAtContiguousStates(CZonewrightView& view, wxSize client) {
  LookAt(view, client, {-125.0f, -66.0f, 24.0f, 50.0f}, 0.9f, -95.5f, 37.0f);
}

}  // namespace zw::test
