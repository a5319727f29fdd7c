// Route shields: the road class and route number read from a name, the
// three shields' colours and widths for short and long routes, one shield
// for consecutive pieces of a route, and names and fonts that must not harm.
#include <gtest/gtest.h>
#include <wx/dcmemory.h>

#include <cstring>

#include "document/ZonewrightDoc.h"
#include "mapview/LabelState.h"
#include "platform/gui/FontConversion.h"
#include "tests/mapview/LabelFixture.h"

namespace {

struct Rgb {
  int r, g, b;
};

// The expected class is 1 to 3 for the three shields and 4 for a name without a known prefix,
// whose route is then the whole name.
struct RouteCase {
  std::string name;
  int roadClass;
  std::string route;
};

class Shields : public zw::test::LabelMapTest {
 protected:
  void SetName(const std::string& name) {
    // The whole field is cleared first, so a short name leaves no tail of a longer one. A name
    // that fills the field is stored without a NUL, so the readers must stop at the field's size.
    std::memset(view->CurUnitRec.Name, 0, sizeof view->CurUnitRec.Name);
    std::memcpy(view->CurUnitRec.Name, name.data(), std::min(name.size(), sizeof view->CurUnitRec.Name));
  }

  // One shield drawn on white at the centre of the window, as the label
  // code calls it: device units, the label font selected.
  wxImage DrawShield(int roadClass, const std::string& route, int height = -16) {
    wxBitmap bitmap(600, 300);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    // The anchor is put at the map's centre because a route whose label point is off the map gets
    // no shield.
    view->CurUnitRec.Geometry.LabelX = view->CenterX;
    view->CurUnitRec.Geometry.LabelY = view->CenterY;
    // The view draws no second shield for the route it drew last, so the remembered text is
    // cleared to make each call draw.
    view->LastShieldText.clear();
    view->PrepareDeviceDC(&dc);
    dc.SetFont(zw::FontFromLogFontClamped(zw::MakeLogFont("Arial", height)));
    const PointL p{300, 150};
    switch (roadClass) {
      case 1: view->DrawInterstateShield(&dc, p, route); break;
      case 2: view->DrawUsHighwayShield(&dc, p, route); break;
      default: view->DrawStateHighwayShield(&dc, p, route); break;
    }
    dc.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
  }

  // Only an exact colour matches. Pixels blended at an edge count for no colour, which is why the
  // colour checks below ask for a least number and not an exact one.
  static bool Is(const wxImage& image, int x, int y, Rgb c) {
    return image.GetRed(x, y) == c.r && image.GetGreen(x, y) == c.g && image.GetBlue(x, y) == c.b;
  }
  static int Count(const wxImage& image, Rgb c) {
    int n = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
      for (int x = 0; x < image.GetWidth(); ++x) n += Is(image, x, y, c);
    return n;
  }
  // The width of what is not white.
  static int InkWidth(const wxImage& image) {
    int left = image.GetWidth(), right = -1;
    for (int y = 0; y < image.GetHeight(); ++y)
      for (int x = 0; x < image.GetWidth(); ++x)
        if (!Is(image, x, y, {255, 255, 255})) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
    return right - left + 1;
  }
};

TEST_F(Shields, TheRoadClassAndRouteComeFromTheNamesPrefix) {
  // The prefix is matched with its case, so "i-95" is a plain name, and a prefix with nothing
  // after it still gives its class with an empty route. Bytes above 0x7F come back unchanged.
  const RouteCase cases[] = {
      {"I-95", 1, "95"},
      {"Us Hwy 1", 2, "1"},
      {"State Hwy 9", 3, "9"},
      {"Main St", 4, "Main St"},
      {"I-", 1, ""},
      {"Us Hwy", 2, ""},
      {"i-95", 4, "i-95"},
      {"State Hwy 1234567890", 3, "1234567890"},  // 20 bytes, no NUL
      {"\x80\x81\x8D\x9F name", 4, "\x80\x81\x8D\x9F name"},
  };
  for (const RouteCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetName(c.name);
    EXPECT_EQ(view->GetRoadClass(), c.roadClass);
    EXPECT_EQ(view->GetRouteNumber(), c.route);
  }
}

TEST_F(Shields, EachClassHasItsColoursAndTheInterstateAndUsShieldsTheWidthOfXXX) {
  // One digit and three digits must come out equally wide, since the body has a least width. The
  // fourth digit is the first to widen it.
  const wxImage i1 = DrawShield(1, "5"), i3 = DrawShield(1, "495"), i4 = DrawShield(1, "1234");
  EXPECT_GT(Count(i3, {0, 0, 255}), 100) << "blue body";
  EXPECT_GT(Count(i3, {255, 0, 0}), 20) << "red band";
  EXPECT_EQ(InkWidth(i1), InkWidth(i3));
  EXPECT_GT(InkWidth(i4), InkWidth(i3));
  const wxImage u1 = DrawShield(2, "1"), u3 = DrawShield(2, "101"), u4 = DrawShield(2, "1010");
  EXPECT_EQ(InkWidth(u1), InkWidth(u3));
  EXPECT_GT(InkWidth(u4), InkWidth(u3));
  EXPECT_EQ(Count(u3, {0, 0, 255}), 0);
  EXPECT_GT(Count(u3, {0, 0, 0}), 40) << "black outline and digits";
  // The state oval has no least width: it grows with the digits.
  const wxImage s1 = DrawShield(3, "9"), s3 = DrawShield(3, "999");
  EXPECT_LT(InkWidth(s1), InkWidth(s3));
  EXPECT_GT(Count(s1, {0, 0, 0}), 20);
  // wxImage can write PNG only after its handler is added. The three pictures are saved for
  // looking at, and no check reads them.
  wxImage::AddHandler(new wxPNGHandler);
  i3.SaveFile(zw::test::ArtifactFolder() + "shield-interstate.png", wxBITMAP_TYPE_PNG);
  u3.SaveFile(zw::test::ArtifactFolder() + "shield-us.png", wxBITMAP_TYPE_PNG);
  s3.SaveFile(zw::test::ArtifactFolder() + "shield-state.png", wxBITMAP_TYPE_PNG);
}

TEST_F(Shields, WideRoutesAndHugeFontsStayInsideTheOutlineBuffer) {
  for (int roadClass : {1, 2, 3}) {
    SCOPED_TRACE(roadClass);
    // A text wider than 3.3 heights leaves the US shield's first curve.
    EXPECT_GT(InkWidth(DrawShield(roadClass, "123456789")), 0);
    EXPECT_GT(InkWidth(DrawShield(roadClass, "95", -1000)), 0);
  }
  // The outline buffer must still have its full fixed size, so no shield has grown or shrunk it.
  EXPECT_EQ(view->PartPoints.size(), static_cast<size_t>(kMaxPartPoints));
}

TEST_F(Shields, TheShieldMarginsWidenTheReservedRectangle) {
  // The margins are signed offsets for a text 40 wide and 20 high; negative left and top values
  // move those edges outward. The Interstate's rectangle becomes 10 + 40 + 10 = 60 wide and 8 + 20
  // + 12 = 40 high, and class 4 reserves nothing extra.
  const RectL i = zw::labels::ShieldMargins(1, 40, 20), u = zw::labels::ShieldMargins(2, 40, 20);
  const RectL s = zw::labels::ShieldMargins(3, 40, 20), o = zw::labels::ShieldMargins(4, 40, 20);
  EXPECT_EQ(std::memcmp(&i, &(const RectL&)RectL{-10, -8, 10, 12}, sizeof i), 0);
  EXPECT_EQ(std::memcmp(&u, &(const RectL&)RectL{-4, -10, 4, 2}, sizeof u), 0);
  EXPECT_EQ(std::memcmp(&s, &(const RectL&)RectL{-10, -2, 10, 2}, sizeof s), 0);
  EXPECT_EQ(std::memcmp(&o, &(const RectL&)RectL{0, 0, 0, 0}, sizeof o), 0);
}

TEST_F(Shields, ConsecutivePiecesOfAnInterstateGetOneShieldAndTwoRectangles) {
  for (int r = 1; r <= 5; ++r) doc->Units[road[r]].NameLabelShown = 1;
  Render();
  SavePicture("labels-shields.png");
  const std::vector<RectL> placed = Placed();
  ASSERT_EQ(placed.size(), 5u);
  const wxImage image = Picture();
  // Counts pure blue in a square of 60 pixels around the unit's label point, leaving out what lies
  // beyond the picture's edges.
  auto blueNear = [&](int unit) {
    const wxPoint p = Pixel(doc->Geometry[unit].LabelX, doc->Geometry[unit].LabelY);
    int n = 0;
    for (int y = p.y - 30; y < p.y + 30; ++y)
      for (int x = p.x - 30; x < p.x + 30; ++x)
        if (x >= 0 && y >= 0 && x < image.GetWidth() && y < image.GetHeight()) n += Is(image, x, y, {0, 0, 255});
    return n;
  };
  EXPECT_GT(blueNear(road[1]), 50);
  EXPECT_EQ(blueNear(road[2]), 0) << "the same route: no second shield";
  // The Interstate's margins: a quarter of the text's width each side.
  const wxSize e = Measure(3, 1, " 95 ");
  // Both halves are cut to whole pixels before they are doubled: a text 31 wide gives 2 * 15 + 2 *
  // 7 = 44.
  EXPECT_EQ(placed[0].right - placed[0].left, 2 * (e.x / 2) + 2 * static_cast<int>(0.25 * e.x));
}

TEST_F(Shields, ARouteWhoseAnchorIsOffTheMapGetsNeitherShieldNorRectangle) {
  doc->Units[road[1]].NameLabelShown = 1;
  // The road reaches into the window; its label point does not.
  view->CenterX = 2.8f;
  view->CenterY = -0.5f;
  view->Zoom = 2.0f;
  Render();
  // These two conditions make sure the view is the intended one: the road is drawn, yet its label
  // point lies left of the window. Without them an empty result could just mean that the road was
  // not in view.
  ASSERT_TRUE(doc->Units[road[1]].Flags & UNIT_DRAWN);
  ASSERT_LT(doc->Geometry[road[1]].LabelX, view->CenterX - view->HalfWidth);
  EXPECT_TRUE(Placed().empty());
  EXPECT_TRUE(view->LastShieldText.empty());
}

}  // namespace
