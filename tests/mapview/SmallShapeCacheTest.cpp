// The pixels of small shapes kept and written back elsewhere are the pixels
// cairo draws there: random small parts (two to sixteen points, pens of every
// width, filled, outlined or both, even a part that turns back on itself) are
// each drawn at many places, some near the edges of the surface and of a
// clip, once through the kept shapes and once through cairo alone.
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/image.h>

#include <random>
#include <string>
#include <vector>

#include "mapview/CairoPainter.h"
#include "mapview/SmallShapeCache.h"
#include "tests/mapview/PictureCompare.h"

namespace {

using zw::paint::CairoPainter;
using zw::paint::Colour;
using zw::paint::Stroke;

struct Part {
  std::vector<wxPoint> points;
  Colour fill;
  Stroke stroke;
};

std::vector<Part> RandomParts(int count) {
  std::mt19937 random(20261219);
  std::uniform_int_distribution<int> points(2, 16), span(1, 15), width(0, 6), look(1, 3), colour(0, 255);
  std::vector<Part> parts;
  for (int k = 0; k < count; ++k) {
    Part part;
    const int n = points(random), s = span(random);
    std::uniform_int_distribution<int> coordinate(-s / 2, s - s / 2);
    for (int i = 0; i < n; ++i) part.points.emplace_back(coordinate(random), coordinate(random));
    if (k % 2) part.points.push_back(part.points.front());  // closed as stored, or not
    const int l = look(random);
    auto pick = [&] {
      return Colour{true, static_cast<uint8_t>(colour(random)), static_cast<uint8_t>(colour(random)),
                    static_cast<uint8_t>(colour(random))};
    };
    if (l & 1) part.fill = pick();
    if (l & 2) part.stroke = Stroke{pick(), width(random)};
    if (static_cast<int>(part.points.size()) > 16) part.points.pop_back();
    parts.push_back(part);
  }
  return parts;
}

void* CairoOf(wxMemoryDC& dc) { return dc.GetGraphicsContext()->GetNativeContext(); }

TEST(SmallShapeCache, KeptShapesDrawTheSamePixelsAsCairoAnywhere) {
  constexpr int kWidth = 300, kHeight = 200;
  wxBitmap kept(kWidth, kHeight, 24), drawn(kWidth, kHeight, 24);
  wxMemoryDC keptDC(kept), drawnDC(drawn);
  for (wxMemoryDC* dc : {&keptDC, &drawnDC}) dc->GetGraphicsContext()->SetAntialiasMode(wxANTIALIAS_NONE);
  const std::vector<Part> parts = RandomParts(400);
  std::mt19937 random(7);
  std::uniform_int_distribution<int> x(-8, kWidth + 8), y(-8, kHeight + 8);
  int fromKept = 0;
  for (size_t k = 0; k < parts.size(); ++k) {
    SCOPED_TRACE(k);
    const Part& part = parts[k];
    // Each part a dozen times on a blank surface, the second half under a
    // clip, some of them near or across an edge.
    for (wxMemoryDC* dc : {&keptDC, &drawnDC}) {
      dc->DestroyClippingRegion();
      dc->SetBackground(*wxWHITE_BRUSH);
      dc->Clear();
      if (k >= parts.size() / 2) dc->SetClippingRegion(40, 30, 200, 120);
    }
    std::vector<wxPoint> places = {{1, 1}, {kWidth - 2, kHeight - 2}, {41, 60}, {150, 100}};
    for (int i = 0; i < 8; ++i) places.emplace_back(x(random), y(random));
    for (const wxPoint& at : places) {
      std::vector<wxPoint> moved;
      for (const wxPoint& p : part.points) moved.push_back(p + at);
      const int n = static_cast<int>(moved.size());
      if (zw::paint::SmallShapeCache::Polygon(CairoOf(keptDC), moved.data(), n, part.fill, part.stroke)) ++fromKept;
      else CairoPainter::On(CairoOf(keptDC), 1).PolygonWithCairo(moved.data(), n, part.fill, part.stroke);
      CairoPainter::On(CairoOf(drawnDC), 1).PolygonWithCairo(moved.data(), n, part.fill, part.stroke);
    }
    const long differ = zw::test::DifferentPixels(kept.ConvertToImage(), drawn.ConvertToImage());
    ASSERT_EQ(differ, 0) << "part " << k << " of " << part.points.size() << " points, pen " << part.stroke.width;
  }
  // Most of the parts at most places came from the kept shapes.
  EXPECT_GT(fromKept, static_cast<int>(parts.size()) * 4);
}

}  // namespace
