// The Layers tab beside the Hierarchy tab and the map, in a window of their
// own, over a small document of four layers:
//  1 "Counties" (code 1001, alignment candidate): squares C1..C6 side by side;
//  2 "Towns" (code 1002, points, alignment candidate): T1, T2 inside C1, T3
//    inside C2, T4 far off;
//  3 "Lakes" (code 1003, polygons, no labels): one square over C2 and C3;
//  4 "Roads" (code 1004, roads, hidden): one road across the counties.
// Counties is the alignment layer; region East has district Coast with
// territories North (C1 with T1 and T2) and South (C4).
#pragma once

#include <wx/frame.h>

#include <string>
#include <vector>

#include "tests/support/JournalMapFixture.h"

class CHierarchyPage;
class CLayersPage;

namespace zw::test {

// The fixture's layer numbers.
enum : int { kCounties = 1, kTowns = 2, kLakes = 3, kRoads = 4 };

class LayersTabTest : public JournalMapTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The layers of the root's children, in tree order.
  std::vector<int> TreeOrder() const;
  // The document's draw order up to its first empty slot.
  std::vector<int> DrawOrder() const;
  // Points of a layer's node in tree client pixels: its label's centre and
  // its state image.
  wxPoint LabelOf(int layer) const;
  wxPoint RootLabel() const;
  wxPoint StateImageOf(int layer) const;
  // Drags a layer's node onto the node at `onto` (tree pixels) as the
  // pointer does, then lets the tree's notifications finish.
  void DragLayer(int layer, wxPoint onto);
  // The map scale along x (logical units per map unit) and the centre.
  float MapScale();
  // Handles what the page left for later.
  void Pump();

  wxFrame* frame = nullptr;
  CLayersPage* layers = nullptr;
  CHierarchyPage* hierarchy = nullptr;
  int east = 0, coast = 0, north = 0, south = 0;
};

}  // namespace zw::test
