// A window holding the hierarchy tree on the left and the map on the right,
// over the small journal document, for drags between the two.
#pragma once

#include <wx/frame.h>

#include "tests/support/JournalMapFixture.h"

class CHierarchyPage;

namespace zw::test {

// Counties C1..C6 are unit squares side by side from x = 0. Region East has
// districts Coast (territories North with C4, South with C5) and Hills
// (territory West with C6). The Alignment tool is current at the territory
// shading level.
class TreeAndMapTest : public JournalMapTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // SetUp's first half: the loaded map beside the tree, wired as the
  // program wires them, with no items of its own yet.
  void ShowTreeBesideMap();

  // A map point in the view's client pixels.
  wxPoint MapPixel(float x, float y);
  // The centre of an item's label, in tree client pixels.
  wxPoint LabelCentre(int item);
  wxPoint TreeToView(wxPoint p);
  wxPoint ViewToTree(wxPoint p);

  wxFrame* frame = nullptr;
  CHierarchyPage* page = nullptr;
  int east = 0, coast = 0, hills = 0, north = 0, south = 0, west = 0;
};

}  // namespace zw::test
