// The Zoom In, Zoom Out, Pan, Clipboard and Distance tools, Previous Zoom and
// the instant-query choice, driven by mouse messages on a view in a window.
#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/frame.h>

#include <cmath>

#include "document/ZonewrightDoc.h"
#include "mapview/MouseInput.h"
#include "mapview/ZonewrightView.h"
#include "tests/support/MapOnScreenFixture.h"

namespace {

class NavigationTools : public zw::test::MapOnScreenTest {
 protected:
  NavigationTools() { clientSize = wxSize(600, 300); }
  void SetUp() override {
    MapOnScreenTest::SetUp();
    doc->SetModifiedFlag(false);
  }
  wxSize Client() const { return view->GetClientSize(); }
  // The map point under a pixel of the window.
  wxRealPoint MapAt(wxPoint p) {
    view->PrepareMapDC(nullptr);
    const PointL l = view->DcMap.ToLogical({p.x, p.y});
    return {view->DeviceToMapX(l.x), view->DeviceToMapY(l.y)};
  }
  void Drag(int tool, wxPoint from, wxPoint to) {
    view->SetTool(tool);
    view->OnLButtonDown(from, 0);
    view->OnMouseMove((from + to) / 2, 0);
    view->OnMouseMove(to, 0);
    view->OnLButtonUp(to, 0);
  }
};

TEST_F(NavigationTools, AZoomInClickCentresThePointAndPreviousZoomGoesBackAndForth) {
  const float zoom = view->Zoom;
  const wxPoint at(150, 100);
  const wxRealPoint point = MapAt(at);
  Drag(TOOL_ZOOM_IN, at, at + wxPoint(3, 2));  // under 10 pixels: a click
  EXPECT_FLOAT_EQ(view->Zoom, zoom * 2);
  EXPECT_NEAR(view->CenterX, point.x, 1e-4);
  EXPECT_NEAR(view->CenterY, point.y, 1e-4);
  EXPECT_TRUE(doc->IsModified());
  const float zoomedX = view->CenterX;
  view->OnEditPreviousZoom();
  EXPECT_FLOAT_EQ(view->Zoom, zoom);
  EXPECT_FLOAT_EQ(view->CenterX, 3.0f);
  view->OnEditPreviousZoom();
  EXPECT_FLOAT_EQ(view->Zoom, zoom * 2);
  EXPECT_FLOAT_EQ(view->CenterX, zoomedX);
}

TEST_F(NavigationTools, AZoomInRectangleFitsItsWholeSize) {
  struct Case {
    const char* what;
    wxPoint from, to;
    double factor;  // of the client's width or height over the rectangle's
  };
  const wxSize c = Client();
  const Case cases[] = {
      {"twice as wide as high, relative to the window", {100, 100}, {100 + c.x / 2, 100 + c.y / 8}, 2.0},
      {"9 by 40 is not a click", {300, 100}, {309, 140}, std::min(c.x / 9.0, c.y / 40.0)},
      {"dragged up and left", {400, 200}, {250, 150}, std::min(c.x / 150.0, c.y / 50.0)},
      {"12 by 0 takes the width's ratio", {200, 120}, {212, 120}, c.x / 12.0},
  };
  for (const Case& k : cases) {
    view->Zoom = 1.0f;
    view->CenterX = 3.0f;
    view->CenterY = 0.5f;
    const wxRealPoint a = MapAt(k.from), b = MapAt(k.to);
    Drag(TOOL_ZOOM_IN, k.from, k.to);
    // Within the pixel the logical units round to.
    EXPECT_NEAR(view->Zoom, k.factor, k.factor * 0.04) << k.what;
    EXPECT_NEAR(view->CenterX, (a.x + b.x) / 2, 1e-3) << k.what;
    EXPECT_NEAR(view->CenterY, (a.y + b.y) / 2, 1e-3) << k.what;
  }
}

TEST_F(NavigationTools, ZoomOutActsOnlyOnTheRelease) {
  const float zoom = view->Zoom;
  view->SetTool(TOOL_ZOOM_OUT);
  const wxPoint at(420, 80);
  const wxRealPoint point = MapAt(at);
  view->OnLButtonDown(at, 0);
  EXPECT_FLOAT_EQ(view->Zoom, zoom) << "held: nothing yet";
  view->OnLButtonUp(at, 0);
  EXPECT_FLOAT_EQ(view->Zoom, zoom / 2);
  EXPECT_NEAR(view->CenterX, point.x, 1e-4);
  EXPECT_NEAR(view->CenterY, point.y, 1e-4);
  EXPECT_TRUE(doc->IsModified());
}

TEST_F(NavigationTools, PanningMovesTheMapWithThePointer) {
  const wxRealPoint press = MapAt({200, 150}), release = MapAt({300, 150});
  const float x = view->CenterX, y = view->CenterY;
  Drag(TOOL_PAN, {200, 150}, {300, 150});
  // Dragged 100 pixels right: the centre goes 100 pixels' worth left.
  EXPECT_NEAR(view->CenterX, x - (release.x - press.x), 1e-4);
  EXPECT_NEAR(view->CenterY, y, 1e-4);
  EXPECT_FALSE(view->PanSnapshot.IsOk()) << "the snapshot goes with the release";
  // A release without a press on the map moves nothing.
  const float after = view->CenterX;
  view->OnLButtonUp({100, 100}, 0);
  EXPECT_FLOAT_EQ(view->CenterX, after);
}

TEST_F(NavigationTools, TheDistanceToolMeasuresWhileTheButtonIsHeld) {
  view->SetTool(TOOL_DISTANCE);
  view->PrepareMapDC(nullptr);
  const wxPoint start(100, 150);
  view->OnLButtonDown(start, 0);
  ASSERT_TRUE(view->Flags & VF_TRACKING_POLYLINE);
  // A short move records no vertex, but the rubber segment is measured.
  view->OnMouseMove(start + wxPoint(2, 0), 0);
  EXPECT_EQ(view->PolyCount, 1);
  EXPECT_GT(view->DistanceLeg, 0);
  EXPECT_EQ(view->DistanceTotal, 0);
  ASSERT_FALSE(status.texts.empty());
  EXPECT_EQ(status.texts.back().rfind("Distance = ", 0), 0u) << status.texts.back();
  // Far moves fix legs; the status shows the path and the rubber segment.
  view->OnMouseMove(start + wxPoint(150, 0), 0);
  view->OnMouseMove(start + wxPoint(300, 0), 0);
  EXPECT_EQ(view->PolyCount, 3);
  const wxRealPoint a = MapAt(start), b = MapAt(start + wxPoint(300, 0));
  const double expected = CZonewrightView::GreatCircleMiles(a.y, a.x, b.y, b.x);
  EXPECT_NEAR(view->DistanceTotal + view->DistanceLeg, expected, expected * 0.01);
  char text[64];
  std::snprintf(text, sizeof text, "Distance = %.1f miles", view->DistanceTotal + view->DistanceLeg);
  EXPECT_EQ(status.texts.back(), text);
  // The release ends the measurement and shows the view's extent again.
  view->OnLButtonUp(start + wxPoint(300, 0), 0);
  EXPECT_FALSE(view->Flags & VF_TRACKING_POLYLINE);
  EXPECT_EQ(view->PolyCount, 0);
  EXPECT_EQ(status.texts.back().rfind("Horizontal Distance = ", 0), 0u) << status.texts.back();
}

TEST_F(NavigationTools, TheClipboardToolCopiesTheAreaAsDragged) {
  Drag(TOOL_CLIPBOARD, {300, 200}, {180, 120});  // up and left
  wxBitmapDataObject data;
  {
    wxClipboardLocker locker;
    ASSERT_TRUE(!!locker);
    ASSERT_TRUE(wxTheClipboard->IsSupported(wxDF_BITMAP));
    ASSERT_TRUE(wxTheClipboard->GetData(data));
  }
  const wxSize copied = data.GetBitmap().GetSize();
  EXPECT_NEAR(copied.x, 120, 2);
  EXPECT_NEAR(copied.y, 80, 2);
  // Past the window's edge only what it shows; an empty area copies nothing.
  EXPECT_TRUE(view->CopyViewToClipboard(RectL{Client().x - 20, 10, Client().x + 50, 40}));
  EXPECT_FALSE(view->CopyViewToClipboard(RectL{50, 50, 50, 90}));
  EXPECT_FALSE(view->CopyViewToClipboard(RectL{Client().x + 5, 10, Client().x + 50, 40}));
}

TEST_F(NavigationTools, TheInstantQueryShowsCodesOrNames) {
  view->Flags |= VF_INSTANT_QUERY_OPTION;
  view->OnViewQueryCode();
  EXPECT_TRUE(view->Flags & VF_QUERY_CODE);
  EXPECT_FALSE(view->Flags & VF_INSTANT_QUERY_OPTION);
  view->Flags |= VF_INSTANT_QUERY_OPTION;
  view->OnViewQueryName();
  EXPECT_FALSE(view->Flags & (VF_QUERY_CODE | VF_INSTANT_QUERY_OPTION));
}

}  // namespace
