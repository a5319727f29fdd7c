// On the default map with every county's code and name label on, the
// labels a drawing places are exactly those a plain scan of every earlier
// label places, at the full view and three zooms.
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <cctype>
#include <cstring>

#include "document/ZonewrightDoc.h"
#include "mapview/LabelPlacement.h"
#include "platform/Text.h"
#include "platform/gui/FontConversion.h"
#include "tests/support/DefaultMapFixture.h"

namespace {

// Layers count from 1, so 0 is free to mean that no layer has this name; SetUp relies on that when
// it asks for numbers above 0. The first match wins.
int LayerNamed(const CZonewrightDoc& doc, const std::string& name) {
  for (int l = 1; l <= doc.LayerCount; ++l)
    if (zw::FieldText(doc.Layers[l].Name, sizeof doc.Layers[l].Name) == name) return l;
  return 0;
}

// The county labels in drawing order, each kept when no label kept before
// it overlaps it.
std::vector<RectL> ScanPlacement(CZonewrightView& view, CZonewrightDoc& doc, int layer) {
  // Rebuilds the expected result without the grid: each candidate is tested against the whole list
  // kept so far. Call it after a redraw, because it reads the UNIT_DRAWN flags and the view window
  // that the drawing used.
  wxBitmap scratch(1, 1);
  wxMemoryDC dc(scratch);
  // Only text extents are needed, so a one-pixel bitmap is enough to carry the DC. Label 0 is the
  // code style and label 1 the name style, each with its own font.
  auto size = [&](int label, const std::string& text) {
    dc.SetFont(zw::FontFromLogFontClamped(doc.Layers[layer].LabelStyles[label].Font));
    return dc.GetTextExtent(zw::FromCp1252(text));
  };
  view.PrepareMapDC(nullptr);
  std::vector<RectL> placed;
  auto place = [&](const RectL& r) {
    // Only kept rectangles block later ones. If A keeps B out and C overlaps B alone, C is still
    // placed.
    if (!zw::labels::OverlapsAny(placed, static_cast<int32_t>(placed.size()), r)) placed.push_back(r);
  };
  // A layer's units stand in one run, so the walk ends at the first unit of another layer. A first
  // unit of 0 gives no labels. The order matters, since an earlier label wins its place.
  for (int u = view.FirstUnit[layer]; u >= 1 && u <= doc.UnitCount && doc.Units[u].Layer == layer; ++u) {
    if (!(doc.Units[u].Flags & UNIT_DRAWN)) continue;
    view.ReadUnitRecord(u);
    const UnitGeometry& g = doc.Geometry[u];
    const PointL p = view.DcMap.ToDevice(view.MapToDevice(g.LabelX, g.LabelY));
    const wxSize c = size(0, " " + zw::FieldText(view.CurUnitRec.Code, sizeof view.CurUnitRec.Code) + " ");
    // The code label ends at the anchor's y and the name label starts there, so a unit's own two
    // labels touch without overlapping. Halves are whole pixels: a text 41 wide gives 20 on each
    // side, a rectangle 40 wide. The test compares exact rectangles, so this rounding must match
    // the drawing's.
    place(RectL{p.x - c.x / 2, p.y - c.y, p.x + c.x / 2, p.y});
    std::string name = zw::FieldText(view.CurUnitRec.Name, sizeof view.CurUnitRec.Name);
    while (!name.empty() && std::isspace(static_cast<unsigned char>(name.front()))) name.erase(0, 1);
    // Only the name depends on the anchor being inside the window, borders included. The code
    // label has been offered already, so a drawn county with its anchor just outside can still
    // have one.
    const bool inView = g.LabelX >= view.CenterX - view.HalfWidth && g.LabelX <= view.CenterX + view.HalfWidth &&
                        g.LabelY >= view.CenterY - view.HalfHeight && g.LabelY <= view.CenterY + view.HalfHeight;
    if (name.empty() || !inView) continue;
    const wxSize n = size(1, " " + name + " ");
    place(RectL{p.x - n.x / 2, p.y, p.x + n.x / 2, p.y + n.y});
  }
  return placed;
}

class LabelDefaultMap : public testing::Test {
 protected:
  void SetUp() override {
    // A missing cartography skips the tests, while one that is there but does not load fails them.
    if (!map.Available()) GTEST_SKIP() << "no default cartography in the build folder";
    ASSERT_TRUE(map.Loaded());
    counties = LayerNamed(*map.doc, "Counties");
    zips = LayerNamed(*map.doc, "ZIP Codes");
    ASSERT_TRUE(counties > 0 && zips > 0);
  }
  // Only these layers shown, drawn in this order.
  void ShowOnly(std::initializer_list<int> layers) {
    CZonewrightDoc& doc = *map.doc;
    // All layers are hidden first, so what was displayed before has no influence. With {counties,
    // zips} slot 0 gets the counties and slot 1 the ZIP codes; later slots keep their old entries.
    for (int l = 1; l <= doc.LayerCount; ++l) doc.Layers[l].Flags &= ~LAYER_DISPLAYED;
    int slot = 0;
    for (int l : layers) {
      doc.Layers[l].Flags |= LAYER_DISPLAYED;
      doc.DrawOrder[slot++] = l;
    }
  }
  zw::test::DefaultMap map;
  int counties = 0, zips = 0;
};

TEST_F(LabelDefaultMap, TheGridPlacesWhatAScanOfEveryPlacedLabelPlaces) {
  CZonewrightDoc& doc = *map.doc;
  CZonewrightView& view = *map.view;
  ShowOnly({counties});
  // Unit labels are on for the counties alone, because the scan walks just that one layer and the
  // two lists must have equal length.
  for (int u = 1; u <= doc.UnitCount; ++u)
    doc.Units[u].CodeLabelShown = doc.Units[u].NameLabelShown = doc.Units[u].Layer == counties ? 1 : 0;
  view.DetachedClientSize = wxSize(1600, 1000);
  view.MapReady = 1;
  view.ZoomToFullExtent(true);
  const float fullZoom = view.Zoom;
  struct Zoom {
    const char* name;
    float times, x, y;
  };
  // The first entry keeps the centre found by the full extent. The others multiply the stored full
  // zoom, so the factors do not build on each other: 3 means three times the full view, not three
  // times the 6 before it.
  const Zoom zooms[] = {{"full", 1, view.CenterX, view.CenterY},
                        {"north-east", 6, -73.5f, 41.5f},
                        {"plains", 3, -98.0f, 39.0f},
                        {"a county's width", 40, -84.4f, 33.75f}};
  for (const Zoom& z : zooms) {
    SCOPED_TRACE(z.name);
    view.Zoom = fullZoom * z.times;
    view.CenterX = z.x;
    view.CenterY = z.y;
    view.RedrawImmediately(nullptr, true);
    ASSERT_TRUE(view.SnapshotsValid);
    const std::vector<RectL> scanned = ScanPlacement(view, doc, counties);
    // Guards against a hollow pass, in which two empty or nearly empty lists agree.
    ASSERT_GT(scanned.size(), 10u);
    ASSERT_EQ(static_cast<size_t>(view.PlacedLabelCount), scanned.size());
    // Comparing index by index checks the order of placement as well as the set of rectangles.
    for (size_t i = 0; i < scanned.size(); ++i)
      ASSERT_EQ(std::memcmp(&scanned[i], &view.PlacedLabelRects[i], sizeof(RectL)), 0) << i;
  }
}

TEST_F(LabelDefaultMap, ZoomedZipPointsShowTheirSymbolsBesideTheirCodes) {
  CZonewrightDoc& doc = *map.doc;
  CZonewrightView& view = *map.view;
  ShowOnly({counties, zips});
  for (int u = 1; u <= doc.UnitCount; ++u) {
    doc.Units[u].CodeLabelShown = doc.Units[u].Layer == zips ? 1 : 0;
    doc.Units[u].NameLabelShown = doc.Units[u].Layer == counties ? 1 : 0;
  }
  // The two lowest bits choose the background and 1 is the halo: a style with 3, a box, becomes 1
  // while its other bits stay.
  doc.Layers[counties].LabelStyles[1].Flags = (doc.Layers[counties].LabelStyles[1].Flags & ~3u) | 1u;
  view.DetachedClientSize = wxSize(1200, 800);
  view.MapReady = 1;
  view.ZoomToFullExtent(true);
  // Around Boston, where the ZIP points stand close together.
  view.Zoom *= 60;
  view.CenterX = -71.1f;
  view.CenterY = 42.35f;
  view.RedrawImmediately(nullptr, true);
  ASSERT_TRUE(view.SnapshotsValid);
  int zipLabels = 0;
  view.PrepareMapDC(nullptr);
  for (int u = view.FirstUnit[zips]; u >= 1 && u <= doc.UnitCount && doc.Units[u].Layer == zips; ++u) {
    const UnitGeometry& g = doc.Geometry[u];
    const PointL p = view.DcMap.ToDevice(view.MapToDevice(g.LabelX, g.LabelY));
    for (int i = 0; i < view.PlacedLabelCount; ++i) {
      // The point must lie strictly between top and bottom, which rules out a label standing
      // wholly above or below it. One pixel of play sideways absorbs the whole-number halving of
      // widths.
      const RectL& r = view.PlacedLabelRects[static_cast<size_t>(i)];
      // A code label alone is centred on its point.
      if (r.top < p.y && r.bottom > p.y && std::abs((r.left + r.right) / 2 - p.x) <= 1) ++zipLabels;
    }
  }
  EXPECT_GT(zipLabels, 20);
  wxImage::AddHandler(new wxPNGHandler);
  view.FrontBuffer.ConvertToImage().SaveFile(zw::test::ArtifactFolder() + "labels-zip-points.png", wxBITMAP_TYPE_PNG);
}

}  // namespace
