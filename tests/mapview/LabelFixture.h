// A small map for the label tests, written in code: six counties side by
// side (layer 1, code 1001), three towns (layer 2, points, 1002) and roads
// (layer 3, 1003): two consecutive pieces of "I-95", "Us Hwy 1",
// "State Hwy 9" and "Main St", shown in a 600 x 300 window.
#pragma once

#include <wx/image.h>

#include <string>
#include <vector>

#include "tests/support/JournalMapFixture.h"

namespace zw::test {

class LabelMapTest : public JournalMapTest {
 protected:
  void SetUp() override;
  void Render() { view->RedrawImmediately(nullptr, true); }
  wxImage Picture() const { return view->FrontBuffer.ConvertToImage(); }
  void SavePicture(const std::string& name) const;
  std::vector<RectL> Placed() const;
  // The device pixel of a map point in the map mapping.
  wxPoint Pixel(float x, float y);
  // Every unit's labels off; then the labels asked for on.
  void LabelsOff();
  void SetFont(int layer, int label, int height, const char* face = "Arial");
  // The size of a text in a layer's label font, as the labels measure it.
  wxSize Measure(int layer, int label, const std::string& text);

  int county[7] = {};
  int town[4] = {};
  int road[6] = {};  // I-95, I-95, Us Hwy 1, State Hwy 9, Main St
};

}  // namespace zw::test
