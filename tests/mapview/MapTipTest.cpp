// The map tip of the unit under the resting pointer, on a view in a window.
#include <gtest/gtest.h>
#include <wx/frame.h>

#include "document/ZonewrightDoc.h"
#include "mapview/MouseInput.h"
#include "mapview/ZonewrightView.h"
#include "tests/support/MapOnScreenFixture.h"
#include "tests/support/ScreenInput.h"

namespace {

const wxColour kPaleYellow(0xFF, 0xFF, 0xA0);

class MapTip : public zw::test::MapOnScreenTest {
 protected:
  MapTip() { clientSize = wxSize(600, 300); }
  void SetUp() override {
    MapOnScreenTest::SetUp();
    doc->Items[3].Colour = 0x808000;  // unassigned units teal, unlike the tip
    view->RedrawImmediately(nullptr, true);
    view->SetTool(TOOL_QUERY);
    g_ptLastMove = {-100000, -100000};  // no move of an earlier view repeats
  }
  wxPoint MapPixel(float x, float y) {
    view->PrepareMapDC(nullptr);
    const PointL d = view->DcMap.ToDevice(view->MapToDevice(x, y));
    return {d.x, d.y};
  }
  wxColour Shown(wxPoint p) const {
    const wxImage image = view->FrontBuffer.ConvertToImage();
    return wxColour(image.GetRed(p.x, p.y), image.GetGreen(p.x, p.y), image.GetBlue(p.x, p.y));
  }
  // Rests the pointer at a pixel and waits for the tip's timer.
  bool RestAt(wxPoint p) {
    view->OnMouseMove(p, 0);
    return zw::test::WaitFor([&] { return view->MapTipShown != 0; }, 2000);
  }
};

TEST_F(MapTip, TheRestingPointerNamesItsUnitBesideItAndAMoveTakesTheTipAway) {
  const wxPoint at = MapPixel(1.5f, 0.5f);  // inside C2
  const wxPoint inTip = at + wxPoint(20, 20) + wxPoint(-2, 2);  // the margin left of the text
  const wxColour before = Shown(inTip);
  ASSERT_TRUE(RestAt(at)) << "the tip shows after half a second";
  const RectL box = view->PageRect;
  EXPECT_EQ(box.left, at.x + 20 - 4);
  EXPECT_EQ(box.top, at.y + 20 - 2);
  EXPECT_EQ(Shown(inTip), kPaleYellow);
  // Any move hides it and gives back what it covered.
  view->OnMouseMove(at + wxPoint(1, 0), 0);
  EXPECT_FALSE(view->MapTipShown);
  EXPECT_EQ(Shown(inTip), before);
}

TEST_F(MapTip, NearTheRightAndBottomEdgesTheTipGoesToTheOtherSide) {
  // C6 fills the window.
  view->CenterX = 5.5f;
  view->CenterY = 0.5f;
  view->Zoom = 8.0f;
  SettleWindow();
  const wxSize client = view->GetClientSize();
  const wxPoint corner(client.x - 30, client.y - 12);
  ASSERT_TRUE(RestAt(corner));
  const RectL box = view->PageRect;
  EXPECT_LE(box.right, corner.x) << "left of the pointer";
  EXPECT_LE(box.bottom, corner.y) << "above the pointer";
  EXPECT_GE(box.left, 0);
}

TEST_F(MapTip, CodesOrNamesAsTheInstantQuerySays) {
  const wxPoint at = MapPixel(3.5f, 0.5f);
  ASSERT_TRUE(RestAt(at));
  const int nameWidth = view->PageRect.right - view->PageRect.left;
  view->OnMouseMove(at + wxPoint(1, 0), 0);
  view->OnViewQueryCode();
  view->Flags |= VF_INSTANT_QUERY_OPTION;
  ASSERT_TRUE(RestAt(at));
  EXPECT_NE(view->PageRect.right - view->PageRect.left, nameWidth) << "the code, not the name";
  EXPECT_FALSE(view->Flags & VF_INSTANT_QUERY_OPTION);
}

TEST_F(MapTip, NoTipOffTheMapOrOverAUnitTheLastDrawingLeftOut) {
  // Beyond every unit.
  view->OnMouseMove(wxPoint(3, 3), 0);
  EXPECT_FALSE(zw::test::WaitFor([&] { return view->MapTipShown != 0; }, 900));
  // A unit the last drawing did not show.
  const int c2 = Unit("C2");
  ASSERT_GT(c2, 0);
  doc->Units[c2].Flags &= ~UNIT_DRAWN;
  view->OnMouseMove(MapPixel(1.5f, 0.5f), 0);
  EXPECT_FALSE(zw::test::WaitFor([&] { return view->MapTipShown != 0; }, 900));
}

TEST_F(MapTip, ARedrawUnderTheTipLeavesNoStalePicture) {
  const wxPoint at = MapPixel(1.5f, 0.5f);
  ASSERT_TRUE(RestAt(at));
  view->RedrawImmediately(nullptr, true);
  EXPECT_FALSE(view->MapTipShown) << "the tip goes before the map is drawn anew";
  EXPECT_NE(Shown(at + wxPoint(18, 22)), kPaleYellow);
}

}  // namespace
