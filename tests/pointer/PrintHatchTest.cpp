// A hatched triangle printed to a PDF page through the real GTK print
// dialog: its hatch lines stay inside the triangle. GTK's printer DC clips
// to a region's bounding box only, which would fill the whole box.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

#include "document/ZonewrightDoc.h"
#include "mapview/PrintJob.h"
#include "tests/support/CartographyFixture.h"
#include "tests/support/GtkPrintDriver.h"
#include "tests/support/JournalFixture.h"
#include "tests/support/MapOnScreenFixture.h"
#include "tests/support/PdfPage.h"

namespace {

constexpr int kDpi = 150;
constexpr COLORREF kRed = 0x0000FF;

bool IsRed(const wxImage& image, int x, int y) {
  return image.GetRed(x, y) > 200 && image.GetGreen(x, y) < 80 && image.GetBlue(x, y) < 80;
}

class PrintHatch : public zw::test::MapOnScreenTest {
 protected:
  void WriteMap() override {
    std::vector<zw::test::FixtureLayer> layers = zw::test::JournalCartographyLayers();
    // Vertical hatch lines in red; the right angle at the bottom left, so the
    // box's upper right half lies outside the triangle.
    zw::test::FixtureLayer hatch = zw::test::MakeFixtureLayer(1003, "Hatch", SHAPE_POLYGON, LAYER_HATCHED);
    hatch.header.LineColour = kRed;
    hatch.header.PenWidth = 1;
    hatch.header.HatchPattern = 1;
    hatch.units.push_back(zw::test::PolygonUnit("H1", {{{3.5f, -0.8f}, {6.2f, -0.8f}, {3.5f, 1.8f}, {3.5f, -0.8f}}}));
    layers.push_back(hatch);
    ASSERT_TRUE(zw::test::WriteCartography(ProgramDir(), layers));
  }
  void SetUp() override {
    MapOnScreenTest::SetUp();
    if (HasFatalFailure()) return;
    doc->Layers[3].Flags |= LAYER_DISPLAYED;
    doc->DrawOrder[2] = 3;
    view->RedrawImmediately(nullptr, true);
  }
  void TearDown() override {
    zw::print::ProgramPrintData() = wxPrintData();
    MapOnScreenTest::TearDown();
  }
};

TEST_F(PrintHatch, TheHatchLinesOfAPrintedTriangleStayInsideIt) {
  ASSERT_EQ(doc->LayerCount, 3);
  zw::test::GtkPrintDriver driver;
  const std::string pdf = WorkDir() + "hatch.pdf";
  zw::print::ProgramPrintData().SetPaperId(wxPAPER_LETTER);
  zw::test::GtkPrintDriver::OutputTo(zw::print::ProgramPrintData(), pdf);
  ASSERT_TRUE(view->PrintView(1));
  const wxImage page = zw::test::RenderPdfPage(pdf, kDpi);
  ASSERT_TRUE(page.IsOk());
  page.SaveFile(zw::test::ArtifactFolder() + "printed-hatch.png", wxBITMAP_TYPE_PNG);

  // The hatch's box on the page, from its red pixels.
  int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
  for (int y = 0; y < page.GetHeight(); ++y)
    for (int x = 0; x < page.GetWidth(); ++x)
      if (IsRed(page, x, y)) {
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  ASSERT_GT(x1 - x0, 50) << "the hatch printed";
  ASSERT_GT(y1 - y0, 30);
  // In the box's own units (v downwards) the triangle is v >= u.
  int inside = 0, outside = 0;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      if (!IsRed(page, x, y)) continue;
      const double u = double(x - x0) / (x1 - x0), v = double(y - y0) / (y1 - y0);
      ++(u > v + 0.04 ? outside : inside);
    }
  EXPECT_GT(inside, 200);
  EXPECT_EQ(outside, 0) << "hatch outside the triangle";
}

}  // namespace
