/*
 * Writes a small cartography to the program folder, loads it and leaves a view looking at it with
 * every unit label off. The order in SetUp matters: the base fixture comes first, the layers are
 * written before they are loaded, and unit numbers can be looked up only after that. The helpers
 * then read the same document and view that the drawing uses, so tests can work out expected
 * rectangles from the real fonts and mapping.
 */
#include "tests/mapview/LabelFixture.h"

#include <wx/dcmemory.h>

#include "document/Cartography.h"
#include "document/ZonewrightDoc.h"
#include "platform/gui/FontConversion.h"
#include "tests/mapview/RenderFixture.h"
#include "tests/support/CartographyFixture.h"

namespace zw::test {

void LabelMapTest::SetUp() {
  JournalMapTest::SetUp();
  FixtureLayer counties = MakeFixtureLayer(1001, "Counties", SHAPE_POLYGON, LAYER_ALIGNMENT_CANDIDATE | LAYER_CONTAINMENT);
  // Each square is one map unit wide: i = 2 makes C3, which starts at x = 2 and has its anchor at
  // (2.5, 0.5).
  for (int i = 0; i < 6; ++i)
    counties.units.push_back(SquareUnit("C" + std::to_string(i + 1), "County " + std::to_string(i + 1),
                                        static_cast<float>(i), 0.0f, 1.0f, static_cast<int16_t>(6)));
  FixtureLayer towns = MakeFixtureLayer(1002, "Towns", SHAPE_POINT, 0);
  towns.header.PenStyle = 'o';
  towns.units.push_back(PointUnit("T1", "Town 1", 0.5f, 1.5f));
  towns.units.push_back(PointUnit("T2", "Town 2", 3.0f, 1.5f));
  towns.units.push_back(PointUnit("T3", "Town 3", 5.5f, 1.5f));
  FixtureLayer roads = MakeFixtureLayer(1003, "Roads", SHAPE_ROAD, 0);
  auto line = [&](const std::string& code, const std::string& name, float x0, float y0, float x1, float y1) {
    cart::UnitSpec unit = PolygonUnit(code, {{{x0, y0}, {x1, y1}}}, SHAPE_ROAD);
    unit.name = name;
    roads.units.push_back(unit);
  };
  // R1 ends at x = 1.4 exactly where R2 begins, so the two pieces of the same name join; R3 starts
  // after a gap.
  line("R1", "I-95", -0.4f, -0.8f, 1.4f, -0.8f);
  line("R2", "I-95", 1.4f, -0.8f, 3.2f, -0.8f);
  line("R3", "Us Hwy 1", 3.3f, -0.8f, 4.9f, -0.8f);
  line("R4", "State Hwy 9", 5.0f, -0.8f, 6.4f, -0.8f);
  line("R5", "Main St", 0.0f, 1.9f, 6.0f, 1.9f);
  ASSERT_TRUE(WriteCartography(ProgramDir(), {counties, towns, roads}));
  ResetMapUnitCount();
  ASSERT_TRUE(Load());
  ShowLayersInOrder(*doc, *view, 3);
  LookAt(*view, wxSize(600, 300), {-0.5f, 6.5f, -1.0f, 2.0f}, 1.0f, 3.0f, 0.5f);
  // Index 0 stays unused, so county[1] is C1 and road[5] is R5.
  for (int i = 1; i <= 6; ++i) county[i] = Unit("C" + std::to_string(i), 1001);
  for (int i = 1; i <= 3; ++i) town[i] = Unit("T" + std::to_string(i), 1002);
  for (int i = 1; i <= 5; ++i) road[i] = Unit("R" + std::to_string(i), 1003);
  LabelsOff();
}

void LabelMapTest::SavePicture(const std::string& name) const {
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  Picture().SaveFile(ArtifactFolder() + name, wxBITMAP_TYPE_PNG);
}

std::vector<RectL> LabelMapTest::Placed() const {
  // The vector can be longer than the count; entries past PlacedLabelCount do not belong to the
  // last drawing.
  return std::vector<RectL>(view->PlacedLabelRects.begin(), view->PlacedLabelRects.begin() + view->PlacedLabelCount);
}

wxPoint LabelMapTest::Pixel(float x, float y) {
  view->PrepareMapDC(nullptr);
  const PointL d = view->DcMap.ToDevice(view->MapToDevice(x, y));
  return {d.x, d.y};
}

void LabelMapTest::LabelsOff() {
  // Only units are cleared; label switches of items keep their values.
  for (int u = 1; u <= doc->UnitCount; ++u) doc->Units[u].CodeLabelShown = doc->Units[u].NameLabelShown = 0;
}

void LabelMapTest::SetFont(int layer, int label, int height, const char* face) {
  doc->Layers[layer].LabelStyles[label].Font = MakeLogFont(face, height);
}

wxSize LabelMapTest::Measure(int layer, int label, const std::string& text) {
  wxBitmap scratch(1, 1);
  wxMemoryDC dc(scratch);
  dc.SetFont(FontFromLogFontClamped(doc->Layers[layer].LabelStyles[label].Font));
  // The text is measured as given, so callers add the blanks that a label is drawn with.
  return dc.GetTextExtent(wxString(text));
}

}  // namespace zw::test
