#include "tests/support/JournalMapFixture.h"

#include <cstring>

namespace zw::test {

void JournalMapTest::ShowMap(wxSize detachedSize) {
  view->AlignmentLayer = 1;
  view->CurrentLevel = LEVEL_TERRITORY;
  view->DetachedClientSize = detachedSize;
  view->Zoom = 1.0f;
  view->CenterX = 3.0f;
  view->CenterY = 0.5f;
  view->MapReady = 1;
  for (int L : {1, 2}) {
    doc->Layers[L].Flags |= LAYER_DISPLAYED;
    doc->DrawOrder[L - 1] = L;
  }
  const float extent[4] = {-0.5f, 6.5f, -1.0f, 2.0f};
  std::memcpy(view->Extent, extent, sizeof extent);
}

}  // namespace zw::test
