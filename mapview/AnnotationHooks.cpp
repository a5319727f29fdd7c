// The passes the render pass calls after the layers: pushpins, texts, shapes
// and pasted images, and the label pass. Until their own drawing exists they
// draw nothing, except that the label pass already puts the symbols of the
// visible point units on the map.
#include <wx/dc.h>

#include <cstring>

#include "document/ZonewrightDoc.h"
#include "mapview/ZonewrightView.h"

void CZonewrightView::DrawLabel(wxDC* dc, int32_t index, bool isItem) {
  if (isItem) return;
  ReadUnitRecord(index);
  if (CurUnitRec.Geometry.ShapeType == SHAPE_POINT) DrawPointUnit(dc, index, true);
}

int CZonewrightView::GetRoadClass() const {
  const char* name = CurUnitRec.Name;
  const size_t length = strnlen(name, sizeof CurUnitRec.Name);
  auto starts = [&](const char* prefix) {
    const size_t n = std::strlen(prefix);
    return length >= n && std::memcmp(name, prefix, n) == 0;
  };
  if (starts("I-")) return 1;
  if (starts("Us Hwy")) return 2;
  if (starts("State Hwy")) return 3;
  return 4;
}
