// The default map after a handful of counties went to two territories, drawn
// by the render pass: the counties take their territories' colours, the rest
// keep the unassigned grey. The picture is kept as a test artifact.
#include <gtest/gtest.h>
#include <wx/image.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "document/Globals.h"
#include "document/ZonewrightDoc.h"
#include "mapview/ZonewrightView.h"
#include "platform/UiServices.h"
#include "shell/ZonewrightApp.h"
#include "document/HierarchyItems.h"
#include "tests/support/DefaultMapFixture.h"
#include "tests/support/TestEnvironment.h"

namespace {

wxColour PixelAtUnit(CZonewrightView& view, CZonewrightDoc& doc, int unit) {
  const UnitGeometry& g = doc.Geometry[unit];
  const PointL logical = view.MapToDevice(g.LabelX, g.LabelY);
  const PointL p = view.DcMap.ToDevice(logical);
  const wxImage image = view.FrontBuffer.ConvertToImage();
  return wxColour(image.GetRed(p.x, p.y), image.GetGreen(p.x, p.y), image.GetBlue(p.x, p.y));
}

wxColour FromColorref(COLORREF c) { return wxColour(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

TEST(AssignedMapPicture, CountiesTakeTheirTerritoriesColours) {
  zw::test::DefaultMap map;
  if (!map.Available()) GTEST_SKIP() << "no default cartography in the build folder";
  ASSERT_TRUE(map.Loaded());
  CZonewrightDoc* doc = map.doc.get();
  CZonewrightView* view = map.view.get();

  // Two territories under one district, and a handful of counties each:
  // the Colorado Front Range and the Chicago area.
  ASSERT_EQ(AddHierarchyItem(LEVEL_REGION, "West"), AddItemResult::Added);
  ASSERT_EQ(AddHierarchyItem(LEVEL_DISTRICT, "Central"), AddItemResult::Added);
  struct Territory {
    const char* name;
    std::vector<const char*> counties;
    int item = 0;
  };
  Territory territories[2] = {
      {"Front Range", {"08031", "08005", "08059", "08001", "08013", "08035", "08041"}},
      {"Chicagoland", {"17031", "17043", "17089", "17097", "17197", "18089"}},
  };
  view->CurrentLevel = LEVEL_TERRITORY;
  view->SetTool(TOOL_ALIGNMENT);
  for (Territory& t : territories) {
    ASSERT_EQ(AddHierarchyItem(LEVEL_TERRITORY, t.name), AddItemResult::Added);
    t.item = doc->CurrentItem[LEVEL_TERRITORY];
    for (const char* code : t.counties) {
      const int unit = doc->FindUnit(code, 600102);
      ASSERT_GT(unit, 0) << code;
      view->AssignUnit(unit, false);
      EXPECT_EQ(doc->Units[unit].Item, t.item) << code;
    }
  }
  ASSERT_NE(doc->Items[territories[0].item].Colour, doc->Items[territories[1].item].Colour);

  // The middle of the country, as a user working on it would see it.
  const float extent[4] = {-110.0f, -84.0f, 35.0f, 46.0f};
  std::memcpy(view->Extent, extent, sizeof extent);
  view->CenterX = -97.0f;
  view->CenterY = 40.5f;
  view->DetachedClientSize = wxSize(1400, 800);
  view->MapReady = 1;
  view->RedrawImmediately(nullptr, true);
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  view->FrontBuffer.ConvertToImage().SaveFile(zw::test::ArtifactFolder() + "assigned-counties.png",
                                              wxBITMAP_TYPE_PNG);

  for (const Territory& t : territories)
    for (const char* code : t.counties) {
      const int unit = doc->FindUnit(code, 600102);
      EXPECT_EQ(PixelAtUnit(*view, *doc, unit), FromColorref(doc->Items[t.item].Colour)) << code;
    }
  // A county nobody took keeps the unassigned grey (Kansas, Sedgwick).
  const int other = doc->FindUnit("20173", 600102);
  ASSERT_GT(other, 0);
  EXPECT_EQ(PixelAtUnit(*view, *doc, other), FromColorref(doc->Items[3].Colour));
}

}  // namespace
