// What the drawing tests set up alike: the layers of a small cartography
// shown in the order written, and the view looking at a part of the map.
#pragma once

#include <wx/gdicmn.h>

#include <array>

class CZonewrightDoc;
class CZonewrightView;

namespace zw::test {

// Layers 1..count displayed and drawn in that order; layer 1 is the
// alignment layer, shaded by territory.
void ShowLayersInOrder(CZonewrightDoc& doc, CZonewrightView& view, int count);

// The view shows the extent at the zoom around (x, y), in a window of the
// size when it has none of its own, and has a map to draw.
void LookAt(CZonewrightView& view, wxSize client, const std::array<float, 4>& extent, float zoom, float x, float y);

// The contiguous states of the default map, as a user zoomed in sees them.
void LookAtContiguousStates(CZonewrightView& view, wxSize client);

}  // namespace zw::test
