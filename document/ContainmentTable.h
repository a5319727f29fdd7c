// Point-in-polygon tests on layer-file records, shared by the containment
// build and its tests.
#pragma once

#include <cstdint>

#include "document/Records.h"

namespace zw::containment {

// Even-odd test of (x, y) against the ring p[0..n-1]: an edge counts when a
// ray to the right crosses it, with a half-open y range so that a point on
// the lowest edge is outside and one on the highest is inside. The ring is
// closed only when its last point repeats the first.
bool PointInPolygon(float x, float y, const MapPointF* p, int n);

// Whether (x, y) lies inside one of the parts of the unit record at offset
// in the layer file bytes [data, data + size); each part is tested on its
// own. Damaged records answer false instead of reading past the end.
bool RecordContainsPoint(const uint8_t* data, uint64_t size, uint64_t offset, float x, float y);

}  // namespace zw::containment
