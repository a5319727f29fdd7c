// The view object's state and its coordinate mapping, on views whose window
// was never created and on one in a real frame.
#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/frame.h>

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <memory>

#include "document/ViewMapping.h"
#include "mapview/ZonewrightView.h"
#include "shell/ZonewrightApp.h"
#include "tests/support/TestEnvironment.h"

namespace {

namespace vm = zw::viewmap;
// NaN makes every ordered comparison false, so it slips through range checks written the wrong way
// round. The tables below feed it in for that reason.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The view here has no window unless a test creates one. Its client size then comes from
// DetachedClientSize, and the mapping functions accept a null DC and just compute their numbers.
class ViewMapping : public zw::test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    view = std::make_unique<CZonewrightView>();
  }
  void TearDown() override {
    view.reset();
    ProgramTest::TearDown();
  }
  // A client area of w x h pixels showing the extent with its centre in the
  // middle of the window.
  void Show(int w, int h, float x0, float x1, float y0, float y1, float zoom = 0.9f) {
    // This sets inputs only. Scale, the half sizes and DcMap stay as they were until PrepareMapDC
    // or PrepareDeviceDC is called.
    view->DetachedClientSize = wxSize(w, h);
    view->Extent[0] = x0, view->Extent[1] = x1, view->Extent[2] = y0, view->Extent[3] = y1;
    view->Zoom = zoom;
    // A test that wants another centre must set it after this call, which overwrites it.
    view->CenterX = (x0 + x1) * 0.5f;
    view->CenterY = (y0 + y1) * 0.5f;
  }
  std::unique_ptr<CZonewrightView> view;
};

TEST_F(ViewMapping, WindowExtentPutsSixteenThousandOnTheLongerSide) {
  struct Case {
    int w, h;  // client size; the inclusive rectangle is one more
    int32_t cx, cy;
  };
  const Case cases[] = {
      {800, 800, 16000, 16000},   // square: the second branch
      {800, 400, 16000, 8009},    // 16000 * 401 / 801, truncated
      {400, 800, 8009, 16000},    // the same turned round
      {0, 0, 16000, 16000},       // a window never sized
      {1, 2000, 15, 16000},       // 16000 * 2 / 2001 = 15.99...
  };
  for (const Case& c : cases) {
    view->DetachedClientSize = wxSize(c.w, c.h);
    RectL r{};
    // The function returns the pointer it was given, so a caller can use it inside an expression.
    EXPECT_EQ(view->GetClientRectInclusive(&r), &r);
    EXPECT_EQ(r.right, c.w + 1);
    EXPECT_EQ(r.bottom, c.h + 1);
    // The longer side of the inclusive rectangle gets 16000 logical units and the other its share.
    // Sizing by the inclusive rectangle also keeps a 0 x 0 window from dividing by zero, as its
    // sides count as 1.
    view->PrepareMapDC(nullptr);
    EXPECT_EQ(view->DcMap.windowExtent.cx, c.cx) << c.w << " x " << c.h;
    EXPECT_EQ(view->DcMap.windowExtent.cy, c.cy) << c.w << " x " << c.h;
  }
}

TEST_F(ViewMapping, ZoomShowsTheExtentOnNinetyPercentOfItsLimitingSide) {
  struct Case {
    int w, h;
    float x0, x1, y0, y1;
    bool widthLimits;
  };
  // The limiting side is the one with fewer units per map unit. In the first row 801 / 100 = 8.01
  // across is just below 401 / 50 = 8.02 down, so the width limits.
  const Case cases[] = {
      {800, 400, 0, 100, 0, 50, true},      // window a shade taller than the extent
      {800, 400, -10, 10, 30, 50, false},   // square extent in a wide window
      {300, 900, -120, -70, 25, 50, true},  // tall window
      {800, 800, 5, 6, 0, 100, false},      // tall extent
  };
  for (const Case& c : cases) {
    // Pass 0 uses the map mapping with its 16000 units, pass 1 the pixel mapping. The same
    // fractions must come out of both.
    for (int pixels = 0; pixels < 2; ++pixels) {
      Show(c.w, c.h, c.x0, c.x1, c.y0, c.y1);
      if (pixels)
        view->PrepareDeviceDC(nullptr);
      else
        view->PrepareMapDC(nullptr);
      const vm::Size2 win = pixels ? vm::Size2{c.w + 1, c.h + 1} : view->DcMap.windowExtent;
      // Map mapping: (0, 0) is the centre; pixel mapping: differences only.
      const PointL lo = view->MapToDevice(c.x0, c.y1);
      // North is up, so (x0, y1) is the upper left corner and (x1, y0) the lower right one, which
      // makes both spans positive.
      const PointL hi = view->MapToDevice(c.x1, c.y0);
      const double spanX = hi.x - lo.x, spanY = hi.y - lo.y;
      const double fraction = c.widthLimits ? spanX / win.cx : spanY / win.cy;
      // In the first row the scale is 0.9 * 16000 / 100 = 144, so the span is 14400 of 16000. Each
      // end may lose up to one unit by truncation, hence the 2 in the tolerance.
      EXPECT_NEAR(fraction, 0.9, 2.0 / win.cx) << c.w << " x " << c.h << " pixels " << pixels;
      // The other side fits and is centred.
      if (c.widthLimits)
        EXPECT_LE(spanY, win.cy * 0.9 + 1);
      else
        EXPECT_LE(spanX, win.cx * 0.9 + 1);
      // Coordinates are relative to the centre, so opposite corners cancel out to within the
      // truncation.
      EXPECT_LE(std::abs(lo.x + hi.x), 1) << "centred across";
      EXPECT_LE(std::abs(lo.y + hi.y), 1) << "centred down";
      // The half sizes are those of the whole window in map units.
      EXPECT_NEAR(view->HalfWidth * 2 * view->Scale, win.cx, win.cx * 1e-3);
      // The looser tolerance leaves room for the truncated shorter side of the window extent.
      EXPECT_NEAR(view->HalfHeight * 2 * view->Scale, win.cy, win.cy * 2e-3);
      EXPECT_FLOAT_EQ(view->LogicalPerPixel,
                      pixels ? 1.0f : vm::LogicalPerPixelOf(vm::MakeMapMapping(c.w + 1, c.h + 1, false)));
    }
  }
}

TEST_F(ViewMapping, MapMappingPutsLogicalOriginAtTheCentreWithYDown) {
  Show(800, 400, 0, 100, 0, 50);
  view->PrepareMapDC(nullptr);
  // Two different conversions meet in this test. DcMap.ToDevice turns logical units into window
  // pixels, while the view's own MapToDevice turns map coordinates into units around the centre.
  const PointL centre = view->DcMap.ToDevice({0, 0});
  EXPECT_EQ(centre.x, 400);
  EXPECT_EQ(centre.y, 200);
  // Half the logical extent from the centre is the window's edge: 400 + 8000 * 801 / 16000 is
  // about 801 across, and 4004 of 8009 does the same down.
  const PointL corner = view->DcMap.ToDevice({8000, 4004});
  EXPECT_NEAR(corner.x, 801, 1);
  EXPECT_NEAR(corner.y, 401, 1);
  EXPECT_NEAR(view->LogicalPerPixel, 16000.0 / 801, 0.02);
  // Two corners are converted in place, so the array holds pixels afterwards.
  PointL rect[2] = {{-8000, -4004}, {0, 0}};
  view->LogicalToDevice(rect);
  EXPECT_NEAR(rect[0].x, 0, 1);
  EXPECT_NEAR(rect[0].y, 0, 1);
  EXPECT_EQ(rect[1].x, 400);
  // North is up: a point north of the centre has a smaller logical y.
  EXPECT_LT(view->MapToDevice(50, 40).y, 0);
  EXPECT_GT(view->MapToDevice(60, 25).x, 0);
}

TEST(ViewMappingPure, FarPointsClampAndNeverReachAnIntegerConversion) {
  struct Case {
    float x, y;
    int32_t dx, dy;
  };
  // With centre 0 and scale 1 the result is x and -y, limited to -32766..32765 and truncated
  // towards zero: 32764.9 gives 32764 and -32765.5 gives -32765. NaN lands on the lower limit on
  // both axes. The limits must apply before the conversion, since turning a float that does not
  // fit into an integer is undefined behaviour.
  const Case cases[] = {
      {1e9f, -1e9f, 32765, 32765},       {-1e9f, 1e9f, -32766, -32766},
      {32765.0f, -32765.0f, 32765, 32765}, {32764.9f, -32764.9f, 32764, 32764},
      {-32766.0f, 32766.0f, -32766, -32766}, {-32765.5f, 32765.5f, -32765, -32765},
      {-0.9f, 0.9f, 0, 0},               {FLT_MAX, -FLT_MAX, 32765, 32765},
      {kInf, -kInf, 32765, 32765},       {kNaN, kNaN, -32766, -32766},
  };
  for (const Case& c : cases) {
    const PointL p = vm::MapToDevice(c.x, c.y, 0, 0, 1);
    EXPECT_EQ(p.x, c.dx) << c.x;
    EXPECT_EQ(p.y, c.dy) << c.y;
  }
  // A NaN or infinite scale clamps the same way.
  EXPECT_EQ(vm::MapToDevice(1, 1, 0, 0, kInf).x, 32765);
  EXPECT_EQ(vm::MapToDevice(1, 1, 0, 0, kNaN).x, -32766);
}

TEST_F(ViewMapping, DeviceZeroIsTheCentreInBothMappings) {
  Show(640, 480, -120, -70, 25, 50);
  // The centre is moved off the middle of the extent, which is -95 across, so a mapping that used
  // the extent's middle would be caught. Both values are exact in a float, which allows the exact
  // comparisons below.
  view->CenterX = -101.25f;
  view->CenterY = 37.5f;
  view->PrepareMapDC(nullptr);
  EXPECT_DOUBLE_EQ(view->DeviceToMapX(0), -101.25);
  EXPECT_DOUBLE_EQ(view->DeviceToMapY(0), 37.5);
  // Must be taken before PrepareDeviceDC, which replaces the scale that DeviceToMapX uses.
  const double perLogical = view->DeviceToMapX(1000) - view->DeviceToMapX(0);
  view->PrepareDeviceDC(nullptr);
  EXPECT_DOUBLE_EQ(view->DeviceToMapX(0), -101.25);
  EXPECT_DOUBLE_EQ(view->DeviceToMapY(0), 37.5);
  // A pixel spans LogicalPerPixel logical units of the map mapping.
  const double perPixel = view->DeviceToMapX(1000) - view->DeviceToMapX(0);
  // The longer side is 641 pixels or 16000 logical units, so one pixel covers about 24.96 of them.
  EXPECT_NEAR(perPixel / perLogical, 16000.0 / 641, 0.01);
  EXPECT_GT(view->DeviceToMapY(10), view->DeviceToMapY(20)) << "device y grows southwards";
}

TEST_F(ViewMapping, DegenerateExtentsAndZoomsAreLikeNoMap) {
  struct Case {
    const char* what;
    float e[4];
    float zoom;
  };
  // Each row leaves no usable scale. In "overflowing" the width FLT_MAX - -FLT_MAX is infinite. In
  // "zoom underflow" the scale is about 1.2e-35, still a valid float, but half the window divided
  // by it is about 6.7e38 and exceeds FLT_MAX.
  const Case cases[] = {
      {"empty", {FLT_MAX, -FLT_MAX, FLT_MAX, -FLT_MAX}, 0.9f},
      {"zero width", {5, 5, 0, 10}, 0.9f},
      {"zero height", {0, 10, 3, 3}, 0.9f},
      {"inverted", {10, 0, 0, 10}, 0.9f},
      {"NaN corner", {kNaN, 10, 0, 10}, 0.9f},
      {"infinite", {-kInf, kInf, 0, 10}, 0.9f},
      {"overflowing", {-FLT_MAX, FLT_MAX, -FLT_MAX, FLT_MAX}, 0.9f},
      {"zoom zero", {0, 10, 0, 10}, 0.0f},
      {"zoom negative", {0, 10, 0, 10}, -1.0f},
      {"zoom NaN", {0, 10, 0, 10}, kNaN},
      {"zoom underflow", {0, 10, 0, 10}, 1e-38f},
  };
  for (const Case& c : cases) {
    for (int pixels = 0; pixels < 2; ++pixels) {
      view->DetachedClientSize = wxSize(800, 600);
      std::memcpy(view->Extent, c.e, sizeof c.e);
      view->Zoom = c.zoom;
      // A centre other than 0 shows that the inverse mapping returns the centre itself when the
      // scale is 0, instead of dividing by it.
      view->CenterX = view->CenterY = 7;
      if (pixels)
        view->PrepareDeviceDC(nullptr);
      else
        view->PrepareMapDC(nullptr);
      EXPECT_EQ(view->Scale, 0.0f) << c.what;
      EXPECT_EQ(view->HalfWidth, 0.0f) << c.what;
      EXPECT_EQ(view->HalfHeight, 0.0f) << c.what;
      EXPECT_EQ(view->DeviceToMapX(123), 7.0) << c.what;
      EXPECT_EQ(view->DeviceToMapY(-5), 7.0) << c.what;
      // Even without a scale an extreme point must stay within the device range.
      const PointL p = view->MapToDevice(1e30f, kNaN);
      EXPECT_TRUE(p.x >= vm::kDeviceMin && p.x <= vm::kDeviceMax) << c.what;
      // A value that cannot be the answer, so the check proves that UpdateScrollBars wrote the
      // page.
      view->HScrollPage = 1;
      view->UpdateScrollBars();
      EXPECT_EQ(view->HScrollPage, vm::kScrollTotal) << c.what << ": the no-map bars";
    }
  }
}

TEST_F(ViewMapping, HugeAndTinyExtentsStillMap) {
  // Both sizes fit in a float, but their squares do not: 1e60 overflows and 1e-40 loses precision.
  // The mapping has to work without such products.
  const float sizes[] = {1e30f, 1e-20f};
  for (float size : sizes) {
    Show(800, 600, -size, size, -size, size);
    view->PrepareMapDC(nullptr);
    ASSERT_GT(view->Scale, 0.0f) << size;
    EXPECT_TRUE(std::isfinite(view->HalfWidth)) << size;
    // The lower right corner. The window extent is 16000 x 12004, so y comes to about 12004 * 0.45
    // = 5401.
    const PointL corner = view->MapToDevice(size, -size);
    // The height limits (800 x 600): 90 percent of it, half below the centre.
    EXPECT_NEAR(corner.y, view->DcMap.windowExtent.cy * 0.45, 2) << size;
    view->UpdateScrollBars();
    // Position and page together must not run past the end of the bar, however large or small the
    // map is.
    EXPECT_GE(view->HScrollPos, 0);
    EXPECT_LE(view->HScrollPos + view->HScrollPage, vm::kScrollTotal);
  }
}

TEST_F(ViewMapping, ScrollBarsShowTheViewInThreeTimesTheExtent) {
  struct Case {
    float zoom, centerX;
    int32_t page, pos;  // horizontal
  };
  // Extent 0..100 in a square window: the window spans 100 / zoom map units
  // of the 300 the bars cover, starting 100 + 50 - 50 / zoom from the left.
  const Case cases[] = {
      {0.9f, 50, 3703, 3148},   // 111.1 of 300
      {3.0f, 50, 1111, 4444},   // zoomed in
      {0.1f, 50, 9999, 0},      // zoomed far out: the page is capped
      {0.9f, -500, 3703, 0},    // panned far west: raised to 0
      {0.9f, 600, 3703, 6297},  // panned far east: lowered to 10,000 - page
      {8.0f, 50, 416, 4791},    // the area lies far beyond the drawing range
      {8.0f, 140, 416, 7791},
  };
  for (const Case& c : cases) {
    Show(800, 800, 0, 100, 0, 100, c.zoom);
    // Moves the view after Show has centred it. With zoom 8 and centre 140 the window spans 12.5
    // units from 100 + 140 - 6.25 = 233.75, and 233.75 of 300 is position 7791.
    view->CenterX = c.centerX;
    view->PrepareMapDC(nullptr);  // the drawing that calls it has prepared the mapping
    view->UpdateScrollBars();
    EXPECT_NEAR(view->HScrollPage, c.page, 2) << c.zoom << " " << c.centerX;
    EXPECT_NEAR(view->HScrollPos, c.pos, 2) << c.zoom << " " << c.centerX;
    EXPECT_LE(view->HScrollPos + view->HScrollPage, vm::kScrollTotal);
    // The page depends on the zoom and not on the centre, so it is equal both ways even in the
    // rows that pan sideways.
    EXPECT_NEAR(view->VScrollPage, view->HScrollPage, 2) << "square window, square extent";
  }
  // A flat scroll area gives a full page instead of a division by zero.
  const vm::ScrollBars flat = vm::ComputeScrollBars({5, 5}, {5, 5}, RectL{0, 0, 10, 10});
  // The same cap as for a view zoomed far out, one below the full total that stands for no map.
  EXPECT_EQ(flat.pageX, 9999);
  EXPECT_EQ(flat.posX, 0);
}

TEST_F(ViewMapping, FreshViewAndReset) {
  // The constructor must leave the same flags that ResetViewState gives for a start from 0, as in
  // the first row below.
  EXPECT_EQ(view->Flags, 0x9E001u);
  EXPECT_EQ(view->UndoLog.size(), 100000u);
  EXPECT_EQ(view->PolyPoints.size(), 5001u);
  EXPECT_EQ(view->MapPoints.size() * sizeof(MapPointF), 64000u);
  EXPECT_EQ(view->PartPoints.size() * sizeof(PointL), 64000u);
  EXPECT_GE(view->UnitRects.size(), 1u);

  struct Case {
    uint32_t before, after;
  };
  // The rows follow one rule: after = (before & ~0x6077E) | 0x9E001. In the last row 0x20000 and
  // 0x40000 are cleared, while 0x80 and 0x100000 survive and join the default bits.
  const Case cases[] = {
      {0x0u, 0x9E001u},
      {0xFFFFFFFFu, 0xFFF9F881u},                // only the cleared bits go
      {VF_LABEL_ABBREVIATIONS | VF_KILOMETERS | VF_EQUAL_AREA, 0x9F001u},
      {VF_POINTER_MOVED | 0x20000u | 0x40000u | 0x100000u, 0x19E081u},
  };
  for (const Case& c : cases) {
    view->Flags = c.before;
    // Each field gets a value that differs from its default, so the checks below can tell a field
    // that was reset from one that was left alone.
    view->GeometryProjected = 1;
    view->AlignmentLayer = 4;
    view->CenterX = 12;
    view->SelectedText = 7;
    view->HitUnit[3] = 99;
    view->HierarchyTabActive = view->PrintDirect = view->OutsideRedrawArea = 1;
    view->MapReady = view->Replaying = view->NeverDefer = 1;
    view->Zoom = 3;
    view->Extent[0] = 1;
    view->LineClassLimits[2] = 77;
    view->Title = "x";
    view->GraphicFormat = 2;
    view->LabelTarget = 14;
    view->FirstUnit[5] = 9;
    view->ResetViewState();
    EXPECT_EQ(view->Flags, c.after) << std::hex << c.before;
    EXPECT_EQ((view->Flags & VF_LABEL_ABBREVIATIONS) != 0,
              (c.before & VF_LABEL_ABBREVIATIONS) != 0);
    EXPECT_EQ(view->Flags & (VF_KILOMETERS | VF_EQUAL_AREA), 0u);
    EXPECT_EQ(view->GeometryProjected, 0);
    // Left as they were.
    EXPECT_EQ(view->AlignmentLayer, 4);
    EXPECT_EQ(view->CenterX, 12.0f);
    EXPECT_EQ(view->SelectedText, 7);
    EXPECT_EQ(view->HitUnit[3], 99);
    // Each of the three was set to 1, so a sum of 3 means that none was cleared.
    EXPECT_EQ(view->HierarchyTabActive + view->PrintDirect + view->OutsideRedrawArea, 3);
    // Back to the defaults.
    EXPECT_EQ(view->MapReady + view->Replaying + view->NeverDefer, 0);
    EXPECT_EQ(view->Zoom, 0.9f);
    // A minimum above the maximum marks an empty extent. It is the "empty" row of the degenerate
    // cases, so a reset view maps like one without a map.
    EXPECT_EQ(view->Extent[0], FLT_MAX);
    EXPECT_EQ(view->Extent[1], -FLT_MAX);
    EXPECT_EQ(view->LineClassLimits[2], 10.0f);
    EXPECT_TRUE(view->Title.empty());
    EXPECT_EQ(view->GraphicFormat, -1);
    EXPECT_EQ(view->LabelTarget, -1);
    EXPECT_EQ(view->FirstUnit[5], 0);
    EXPECT_EQ(view->CurrentLevel, 3);
  }
}

// --- the stored view block ----------------------------------------------------

void FillDistinct(CZonewrightView& v) {
  // The values differ from field to field almost throughout, so two fields swapped in the block
  // show up. The point and line limits are the exception and share theirs.
  v.AlignmentLayer = 3;
  v.LabelStyleIndex = 2;
  v.LabelTarget = 13;
  v.HandleIndex = 5;
  v.SelectedShape = 6;
  v.SelectedText = 7;
  v.SelectedPushpin = 8;
  v.CurrentTool = TOOL_PUSHPIN;
  v.CurrentLevel = 4;
  v.ResumeTool = TOOL_TEXT;
  v.LastText = 11;
  v.LastPushpin = 12;
  for (int i = 0; i < kLayerSlots; ++i) v.HitUnit[i] = 1000 + i;
  v.HierarchySlot = 2;
  v.LogicalPerPixel = 19.5f;
  const float e[4] = {-125, -66, 24, 50};
  std::memcpy(v.Extent, e, sizeof e);
  v.CenterX = -96;
  v.CenterY = 38;
  v.HalfWidth = 33;
  v.HalfHeight = 17;
  v.Scale = 271.25f;
  v.Zoom = 1.75f;
  for (int i = 0; i < 5; ++i) v.PointClassLimits[i] = v.LineClassLimits[i] = 100.0f + i;
  v.DistanceTotal = 1234.5;
  v.DistanceLeg = 67.25;
  // VF_ALIGNMENT_LEGEND is included because reading the block back must drop it, while the other
  // bits must survive.
  v.Flags = 0x9E001u | VF_ALIGNMENT_LEGEND | VF_KILOMETERS | VF_LABEL_ABBREVIATIONS;
}

TEST_F(ViewMapping, ViewBlockHoldsEveryFieldAtItsPlace) {
  FillDistinct(*view);
  const ViewBlock b = vm::MakeViewBlock(*view);
  const auto* bytes = reinterpret_cast<const uint8_t*>(&b);
  // Copying the bytes reads a field at any offset without alignment or aliasing trouble.
  auto i32At = [&](size_t off) {
    int32_t v;
    std::memcpy(&v, bytes + off, 4);
    return v;
  };
  auto f32At = [&](size_t off) {
    float v;
    std::memcpy(&v, bytes + off, 4);
    return v;
  };
  EXPECT_EQ(i32At(0), 3);
  EXPECT_EQ(i32At(8), 13);
  EXPECT_EQ(i32At(28), static_cast<int32_t>(TOOL_PUSHPIN));
  EXPECT_EQ(i32At(36), static_cast<int32_t>(TOOL_TEXT));
  EXPECT_EQ(i32At(48), 1000);
  // Slot 50 sits at 48 + 50 * 4 = 248 and HierarchySlot follows at 252, so the block has room for
  // 51 slots. A change to kLayerSlots would move everything behind it.
  EXPECT_EQ(i32At(248), 1050);
  EXPECT_EQ(i32At(252), 2);
  EXPECT_EQ(f32At(300), 19.5f);
  EXPECT_EQ(f32At(308), -66.0f);
  EXPECT_EQ(f32At(340), 1.75f);
  // The last of the ten class limits, 100 + 4. It ends at 384, where the next gap begins.
  EXPECT_EQ(f32At(380), 104.0f);
  double d;
  std::memcpy(&d, bytes + 424, 8);
  EXPECT_EQ(d, 67.25);
  EXPECT_EQ(static_cast<uint32_t>(i32At(496)), view->Flags);
  struct Gap {
    size_t off, len;
  };
  // Unused bytes must be zero, not leftovers from the stack. The next test also relies on it when
  // it compares whole blocks with memcmp.
  for (const Gap g : {Gap{256, 44}, Gap{384, 32}, Gap{432, 64}, Gap{500, 4}})
    for (size_t i = 0; i < g.len; ++i) EXPECT_EQ(bytes[g.off + i], 0) << g.off + i;
}

TEST_F(ViewMapping, ViewBlockReadBackTakesTheBlockWithItsOverrides) {
  FillDistinct(*view);
  const ViewBlock stored = vm::MakeViewBlock(*view);
  const int32_t renumber[] = {-1, 1, 2, 7, 4};  // stored slot 3 loaded as 7
  struct Case {
    int32_t storedLayer;
    const int32_t* map;
    int32_t expected;
  };
  // Without a map the stored slot is kept. With one, the slot is an index into it: 3 gives 7 and 0
  // gives -1. Slots outside its five entries, such as -1 and 60, become -1 and must not be looked
  // up.
  const Case cases[] = {
      {3, nullptr, 3}, {3, renumber, 7}, {0, renumber, -1}, {-1, renumber, -1}, {60, renumber, -1},
  };
  for (const Case& c : cases) {
    ViewBlock b = stored;
    b.AlignmentLayer = c.storedLayer;
    CZonewrightView fresh;
    // A value no row expects, so the check below proves that the application's copy is written
    // along with the view's.
    theApp.AlignmentLayer = 42;
    vm::ApplyViewBlock(fresh, b, c.map, c.map ? 5 : 0);
    EXPECT_EQ(fresh.AlignmentLayer, c.expected) << c.storedLayer;
    EXPECT_EQ(theApp.AlignmentLayer, c.expected);
    // The stored tool was TOOL_PUSHPIN, but a view read back starts with TOOL_QUERY. The class
    // limits likewise return to fixed values instead of the stored 100 to 104.
    EXPECT_EQ(fresh.CurrentTool, static_cast<uint32_t>(TOOL_QUERY));
    EXPECT_EQ(fresh.Flags, view->Flags & ~static_cast<uint32_t>(VF_ALIGNMENT_LEGEND));
    EXPECT_EQ(fresh.PointClassLimits[4], 0.4f);
    EXPECT_EQ(fresh.LineClassLimits[3], 1.5f);
    // Everything else is taken as stored: written again it gives the same block.
    ViewBlock again = vm::MakeViewBlock(fresh);
    // The overridden fields are put back to their stored values first, so any difference memcmp
    // still finds is a field that did not survive the round trip.
    again.AlignmentLayer = b.AlignmentLayer;
    again.CurrentTool = b.CurrentTool;
    again.Flags = b.Flags;
    std::memcpy(again.PointClassLimits, b.PointClassLimits, sizeof b.PointClassLimits);
    std::memcpy(again.LineClassLimits, b.LineClassLimits, sizeof b.LineClassLimits);
    EXPECT_EQ(std::memcmp(&again, &b, sizeof b), 0) << c.storedLayer;
  }
}

// --- a view in a real window ------------------------------------------------------

TEST_F(ViewMapping, RealWindowUsesItsClientAreaAndKeepsTheBarsRanges) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "view", wxDefaultPosition, wxSize(700, 500));
  auto* v = new CZonewrightView();
  // The qualified name calls the base class's Create and bypasses the view's own, so this window
  // exists without a document.
  ASSERT_TRUE(v->wxScrolledCanvas::Create(frame, wxID_ANY, wxPoint(0, 0), wxSize(600, 400)));
  frame->Show();
  wxYield();

  int w = 0, h = 0;
  v->GetClientSize(&w, &h);
  RectL r{};
  v->GetClientRectInclusive(&r);
  EXPECT_EQ(r.right, w + 1);
  EXPECT_EQ(r.bottom, h + 1);

  // No map yet: the bars keep the ranges they have.
  v->UpdateScrollBars();
  const int rangeX = v->GetScrollRange(wxHORIZONTAL);
  // A real window takes its own bar range as the page, unlike the detached view, which uses
  // kScrollTotal. The second call must not change that range.
  EXPECT_EQ(v->HScrollPage, rangeX);
  EXPECT_EQ(v->HScrollPos, 0);
  v->UpdateScrollBars();
  EXPECT_EQ(v->GetScrollRange(wxHORIZONTAL), rangeX);

  // A memory DC prepared for drawing is clipped to the client rectangle.
  wxBitmap bitmap(w + 1, h + 1);
  wxMemoryDC dc(bitmap);
  v->Extent[0] = 0, v->Extent[1] = 10, v->Extent[2] = 0, v->Extent[3] = 10;
  v->CenterX = v->CenterY = 5;
  // With a real DC this call also sets the clipping region, besides computing the mapping.
  v->PrepareMapDC(&dc);
  wxCoord cx = 0, cy = 0, cw = 0, ch = 0;
  dc.GetClippingBox(&cx, &cy, &cw, &ch);
  EXPECT_EQ(cw, w + 1);
  EXPECT_EQ(ch, h + 1);
  const vm::Size2 ext = vm::MapWindowExtent(w + 1, h + 1);
  EXPECT_EQ(v->DcMap.windowExtent.cx, ext.cx);
  EXPECT_EQ(v->DcMap.windowExtent.cy, ext.cy);
  dc.SelectObject(wxNullBitmap);
  // Destroying a frame is deferred, so the yield after it lets the pending deletion run, and the
  // view goes with its parent.
  frame->Destroy();
  wxYield();
}

}  // namespace
