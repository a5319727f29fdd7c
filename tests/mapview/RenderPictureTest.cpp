// The whole picture of a small map that uses every way a unit is drawn
// (shaded, selected, hatched and dotted polygons, joined rings, several
// parts, wide, dotted and null pens, filled and hollow layers, roads of every
// class with their end boxes, lines, point symbols, the diamond of a polygon
// without points, parts far outside the window), compared with the checksum
// of the picture as the program has always drawn it. Drawing may get faster;
// it may not change a pixel.
#include <gtest/gtest.h>
#include <wx/image.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "document/Cartography.h"
#include "document/ZonewrightDoc.h"
#include "mapview/ZonewrightView.h"
#include "tests/mapview/RenderFixture.h"
#include "tests/support/CartographyFixture.h"
#include "tests/support/JournalMapFixture.h"

namespace {

using zw::test::FixtureLayer;
using zw::test::MakeFixtureLayer;
using zw::test::PolygonUnit;
using zw::test::SquareUnit;

// Walks round the centre in 2 * tips equal steps, outer and inner radius in turn, and repeats the
// first point to close the ring. Four tips give 8 corners 45 degrees apart and 9 points; with
// equal radii, as for P1, that is a regular octagon.
std::vector<MapPointF> Star(float cx, float cy, float outer, float inner, int tips) {
  std::vector<MapPointF> ring;
  for (int k = 0; k < 2 * tips; ++k) {
    const double a = 3.14159265358979 * k / tips;
    const float r = k % 2 ? inner : outer;
    ring.push_back({cx + r * static_cast<float>(std::cos(a)), cy + r * static_cast<float>(std::sin(a))});
  }
  ring.push_back(ring.front());
  return ring;
}

// A line is built as a one-part polygon unit with another shape type; its points stay open, with
// no closing point added here.
zw::cart::UnitSpec LineUnit(const std::string& code, const std::string& name, std::vector<MapPointF> points) {
  zw::cart::UnitSpec unit = PolygonUnit(code, {std::move(points)}, SHAPE_LINE);
  unit.name = name;
  return unit;
}

// The style argument serves two purposes: a pen style for polygons and lines, and the symbol
// number for the Towns layer.
FixtureLayer Layer(int32_t code, const std::string& name, int shape, uint32_t flags, COLORREF colour,
                   int32_t width, int32_t style = 0, int32_t hatch = 0) {
  FixtureLayer layer = MakeFixtureLayer(code, name, shape, flags);
  layer.header.LineColour = colour;
  layer.header.PenWidth = width;
  layer.header.PenStyle = style;
  layer.header.HatchPattern = hatch;
  return layer;
}

// Each byte is mixed in before the multiplication, so the order of the pixels counts as well as
// their values. The product wraps modulo 2^64, as unsigned arithmetic does. The stored checksums
// depend on both constants, so changing either one makes them all useless.
uint64_t Checksum(const wxImage& image) {
  uint64_t h = 1469598103934665603ull;
  const unsigned char* p = image.GetData();
  // Three bytes per pixel, red, green and blue: a picture of 400 by 300 gives 360000 bytes.
  const size_t n = static_cast<size_t>(image.GetWidth()) * image.GetHeight() * 3;
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

class RenderPictureTest : public zw::test::JournalMapTest {
 protected:
  // The layers are written to files first and then loaded. Selection, territories and label flags
  // follow, because the units they change exist in the document only after Load.
  void SetUp() override {
    JournalMapTest::SetUp();
    FixtureLayer counties =
        Layer(2001, "Counties", SHAPE_POLYGON, LAYER_ALIGNMENT_CANDIDATE | LAYER_CONTAINMENT, 0x000000, 1);
    // Three columns and two rows of unit squares: i = 4 gives column 1 and row 1, which is C5.
    for (int i = 0; i < 6; ++i)
      counties.units.push_back(SquareUnit("C" + std::to_string(i + 1), "County", static_cast<float>(i % 3),
                                          static_cast<float>(i / 3)));
    counties.units.push_back(PolygonUnit("STAR", {Star(5, 1, 1, 0.45f, 20)}));
    zw::cart::UnitSpec ring = PolygonUnit(
        "RING", {{{0, 3}, {3, 3}, {3, 5}, {0, 5}, {0, 3}, {1, 3.5f}, {2, 3.5f}, {2, 4.5f}, {1, 4.5f}, {1, 3.5f}, {0, 3}}});
    // The outer ring, the inner ring and the way back to the first point form one list of 11
    // points; the flags tell the drawing that it holds two rings in a single part.
    ring.recordFlags = RECORD_JOINED_RINGS | RECORD_SINGLE_PART;
    counties.units.push_back(ring);
    counties.units.push_back(PolygonUnit("TWO", {{{4, 3}, {4.8f, 3}, {4.8f, 3.8f}, {4, 3.8f}, {4, 3}},
                                                 {{5.5f, 3.5f}, {6.3f, 3.5f}, {6.3f, 4.3f}, {5.5f, 4.3f}, {5.5f, 3.5f}}}));
    // Only 0.03 wide in an extent of 10.5, so in the smallest picture its long sides fall on the
    // same or neighbouring pixels.
    counties.units.push_back(PolygonUnit("SLIVER", {{{6.5f, 0}, {6.53f, 0}, {6.53f, 2}, {6.5f, 2}, {6.5f, 0}}}));
    // Starts at 9, inside the extent, and runs to 900, so the drawing meets coordinates far beyond
    // the window's edge.
    counties.units.push_back(PolygonUnit("FAR", {{{9, 0}, {900, 0}, {900, 1}, {9, 1}, {9, 0}}}));
    zw::cart::UnitSpec marker = PolygonUnit("MARK", {});
    // Without points there are no bounds to work out, so the label position and the bounds are set
    // by hand to the one spot (7.5, 1.5).
    marker.fillBounds = false;
    marker.geometry.LabelX = marker.geometry.MinX = marker.geometry.MaxX = 7.5f;
    marker.geometry.LabelY = marker.geometry.MinY = marker.geometry.MaxY = 1.5f;
    counties.units.push_back(marker);

    FixtureLayer hatch = Layer(2002, "Hatch", SHAPE_POLYGON, LAYER_HATCHED, 0x0000FF, 1, 0, 3);
    hatch.units.push_back(PolygonUnit("H1", {{{0, 5.5f}, {3, 5.5f}, {3, 7.5f}, {0, 7.5f}, {0, 5.5f}}}));
    FixtureLayer dots = Layer(2003, "Dots", SHAPE_POLYGON, LAYER_HATCHED, 0x008000, 2, 0, 5);
    dots.units.push_back(PolygonUnit("D1", {{{3.5f, 5.5f}, {6, 5.5f}, {4.75f, 7.5f}, {3.5f, 5.5f}}}));
    FixtureLayer falling = Layer(2004, "Falling", SHAPE_POLYGON, LAYER_HATCHED, 0x800080, 1, 0, 4);
    falling.units.push_back(PolygonUnit("F1", {Star(7.5f, 6.5f, 1, 0.6f, 5)}));
    // Has neither the hatch nor the alignment flag, so it is outlined only, across counties that
    // are already drawn.
    FixtureLayer outlines = Layer(2005, "Outlines", SHAPE_POLYGON, 0, 0xFF00FF, 3, 2);
    outlines.units.push_back(PolygonUnit("O1", {{{2.5f, 0.5f}, {4.5f, 0.5f}, {4.5f, 2.5f}, {2.5f, 2.5f}, {2.5f, 0.5f}}}));
    FixtureLayer filled = Layer(2006, "Filled", SHAPE_POLYGON4, 0, 0x404040, 2);
    filled.units.push_back(PolygonUnit("P1", {Star(8, 4, 0.9f, 0.9f, 4)}, SHAPE_POLYGON4));
    FixtureLayer hidden = Layer(2007, "NullPen", SHAPE_POLYGON4, 0, 0x000000, 1, 5);
    hidden.units.push_back(PolygonUnit("N1", {{{6.7f, 2.2f}, {7.3f, 2.2f}, {7, 2.8f}, {6.7f, 2.2f}}}, SHAPE_POLYGON4));
    FixtureLayer roads = Layer(2008, "Roads", SHAPE_ROAD, 0, 0x000000, 1);
    const char* names[] = {"I-80", "Us Hwy 6", "State Hwy 9", "Main St"};
    for (int i = 0; i < 4; ++i) {
      // The roads lie at y = 8, 8.45, 8.9 and 9.35. Apart from code and height they differ only in
      // name, so the name has to decide the road class.
      const float y = 8.0f + 0.45f * static_cast<float>(i);
      roads.units.push_back(
          LineUnit("R" + std::to_string(i), names[i], {{0.2f, y}, {3, y + 0.3f}, {6, y - 0.2f}, {9.3f, y + 0.1f}}));
      // LineUnit built it as a plain line; the geometry must agree with the road layer it goes
      // into.
      roads.units.back().geometry.ShapeType = SHAPE_ROAD;
    }
    FixtureLayer rivers = Layer(2009, "Rivers", SHAPE_LINE, 0, 0xFF0000, 2);
    rivers.units.push_back(LineUnit("W1", "River", {{9.5f, 0}, {8.7f, 2.5f}, {9.6f, 5}, {8.2f, 9.8f}}));
    // Symbol 194 (a square) for the layer; the second town's variant 5 (a star).
    FixtureLayer towns = Layer(2010, "Towns", SHAPE_POINT, 0, 0x0080FF, 1, 194);
    towns.units.push_back(zw::test::PointUnit("T1", "Town", 0.5f, 0.5f));
    towns.units.push_back(zw::test::PointUnit("T2", "Town", 5, 1));
    towns.units.back().geometry.SymbolVariant = 5;
    towns.units.push_back(zw::test::PointUnit("T3", "Town", 8.5f, 7));
    ASSERT_TRUE(zw::test::WriteCartography(
        ProgramDir(), {counties, hatch, dots, falling, outlines, filled, hidden, roads, rivers, towns}));
    ResetMapUnitCount();
    ASSERT_TRUE(Load());
    // Layer numbers follow the order of the list written above, so Counties is layer 1 and shaded,
    // and Towns is layer 10 and drawn last.
    zw::test::ShowLayersInOrder(*doc, *view, 10);
    for (int u = 1; u <= doc->UnitCount; ++u)
      if (doc->Units[u].Layer == 10) doc->Units[u].CodeLabelShown = 1;
    view->Flags |= VF_SHOW_POINT_POLYGONS;
    const int alpha = AddItem(LEVEL_TERRITORY, "Alpha", 2, 0xC08040);
    const int beta = AddItem(LEVEL_TERRITORY, "Beta", 2, 0x40C0F0);
    // C1, C2 and STAR get owners here; the other counties keep the unassigned colour, so both
    // cases are in the picture.
    MoveUnit(Unit("C1", 2001), alpha);
    MoveUnit(Unit("C2", 2001), alpha);
    MoveUnit(Unit("STAR", 2001), beta);
    doc->Units[Unit("C5", 2001)].Flags |= UNIT_SELECTED;
  }
};

TEST_F(RenderPictureTest, EveryKindOfUnitDrawsAsItAlwaysHas) {
  struct Case {
    const char* name;
    int width, height;
    float zoom, centerX, centerY;
    uint64_t checksum;
  };
  const Case cases[] = {
      {"whole", 400, 300, 0.9f, 4.75f, 4.75f, 0xef309c3d87e75724ull},
      {"tall", 251, 420, 1.0f, 4.0f, 5.0f, 0x9cdf23821b0c6823ull},
      {"close", 600, 400, 3.0f, 2.2f, 1.3f, 0x3c1354a598cda778ull},
      {"tiny", 96, 72, 0.9f, 4.75f, 4.75f, 0xfa1c963172b37d6dull},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zw::test::LookAt(*view, wxSize(c.width, c.height), {-0.5f, 10, -0.5f, 10}, c.zoom, c.centerX, c.centerY);
    view->RedrawImmediately(nullptr, true);
    // A pass that was stopped early would leave a partial picture, and its checksum would say
    // nothing about the drawing.
    ASSERT_TRUE(view->SnapshotsValid);
    const wxImage image = view->FrontBuffer.ConvertToImage();
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    // Saved before the comparison, so the picture is there to look at when the checksum differs.
    image.SaveFile(zw::test::ArtifactFolder() + "render-picture-" + c.name + ".png", wxBITMAP_TYPE_PNG);
    // The message gives the new checksum in hex, the form used in the table.
    EXPECT_EQ(Checksum(image), c.checksum) << std::hex << Checksum(image);
  }
}

}  // namespace
