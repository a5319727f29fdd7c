// The render pass drawing a small map into its back buffer: colours of
// territories and unassigned units, hatching that stays inside its rings,
// partial redraws that leave other units alone, the selection pattern, the
// redraw queue, Esc, and damaged layer data that must draw without harm.
#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "document/Cartography.h"
#include "document/Globals.h"
#include "document/ZonewrightDoc.h"
#include "mapview/ZonewrightView.h"
#include "platform/AppFolders.h"
#include "platform/Settings.h"
#include "shell/ZonewrightApp.h"
#include "tests/mapview/RenderFixture.h"
#include "tests/support/CartographyFixture.h"
#include "tests/support/DefaultMapFixture.h"
#include "tests/support/JournalMapFixture.h"

namespace {

using zw::test::FixtureLayer;
using zw::test::MakeFixtureLayer;

constexpr COLORREF kHatchColour = 0x0000FF;   // red
constexpr COLORREF kRingColour = 0x00C000;    // green
constexpr COLORREF kAlphaColour = 0xFF0000;   // blue
constexpr COLORREF kBetaColour = 0x00FFFF;    // yellow

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};
Rgb FromRef(COLORREF c) { return {static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF)}; }
std::ostream& operator<<(std::ostream& os, const Rgb& c) { return os << "(" << c.r << "," << c.g << "," << c.b << ")"; }

void SavePng(const wxImage& image, const std::string& name) {
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  image.SaveFile(zw::test::ArtifactFolder() + name, wxBITMAP_TYPE_PNG);
}

// Units in load order:
//  Counties (alignment layer): 1..4 squares C1..C4 of side 1 from x = 0, y = 0;
//  Hatch (hatched, vertical lines): 5 H1, the ring (0,2)-(4,4) with the hole
//   (1.5,2.5)-(2.5,3.5), stored as one part joined through its first point;
//  Rings (outlines only): 6 R1, the same shape moved to y = -3 .. -1.
class RenderTest : public zw::test::JournalMapTest {
 protected:
  static std::vector<MapPointF> JoinedRings(float dy) {
    return {{0, 2 + dy}, {4, 2 + dy}, {4, 4 + dy}, {0, 4 + dy}, {0, 2 + dy},
            {1.5f, 2.5f + dy}, {2.5f, 2.5f + dy}, {2.5f, 3.5f + dy}, {1.5f, 3.5f + dy}, {1.5f, 2.5f + dy},
            {0, 2 + dy}};
  }

  void SetUp() override {
    JournalMapTest::SetUp();
    FixtureLayer counties = MakeFixtureLayer(1001, "Counties", SHAPE_POLYGON,
                                             LAYER_ALIGNMENT_CANDIDATE | LAYER_CONTAINMENT);
    for (int i = 0; i < 4; ++i)
      counties.units.push_back(zw::test::SquareUnit("C" + std::to_string(i + 1), "County", static_cast<float>(i), 0));
    FixtureLayer hatch = MakeFixtureLayer(1002, "Hatch", SHAPE_POLYGON, LAYER_HATCHED);
    hatch.header.HatchPattern = 1;
    hatch.header.LineColour = kHatchColour;
    zw::cart::UnitSpec h1 = zw::test::PolygonUnit("H1", {JoinedRings(0)});
    h1.recordFlags = RECORD_JOINED_RINGS | RECORD_SINGLE_PART;
    hatch.units.push_back(h1);
    FixtureLayer rings = MakeFixtureLayer(1003, "Rings", SHAPE_POLYGON, 0);
    rings.header.LineColour = kRingColour;
    zw::cart::UnitSpec r1 = zw::test::PolygonUnit("R1", {JoinedRings(-5)});
    r1.recordFlags = RECORD_JOINED_RINGS | RECORD_SINGLE_PART;
    rings.units.push_back(r1);
    ASSERT_TRUE(zw::test::WriteCartography(ProgramDir(), {counties, hatch, rings}));
    ResetMapUnitCount();
    ASSERT_TRUE(Load());
    ASSERT_EQ(doc->UnitCount, 6);
    zw::test::ShowLayersInOrder(*doc, *view, 3);
    zw::test::LookAt(*view, wxSize(400, 400), {-0.5f, 4.5f, -3.5f, 4.5f}, 1.0f, 2.0f, 0.5f);
  }

  void RenderAll() { view->RedrawImmediately(nullptr, true); }

  wxImage Picture() const { return view->FrontBuffer.ConvertToImage(); }

  // The pixel of a map point, in the map mapping of the last drawing.
  wxPoint Pixel(float x, float y) {
    view->PrepareMapDC(nullptr);
    const PointL d = view->DcMap.ToDevice(view->MapToDevice(x, y));
    return {d.x, d.y};
  }

  static Rgb At(const wxImage& image, wxPoint p) {
    return {image.GetRed(p.x, p.y), image.GetGreen(p.x, p.y), image.GetBlue(p.x, p.y)};
  }

  // Pixels of the colour in the device rectangle between two map points.
  int CountColour(const wxImage& image, Rgb colour, float x1, float y1, float x2, float y2, int inset) {
    const wxPoint a = Pixel(x1, y2), b = Pixel(x2, y1);  // top-left, bottom-right
    int n = 0;
    for (int y = a.y + inset; y <= b.y - inset; ++y)
      for (int x = a.x + inset; x <= b.x - inset; ++x)
        if (x >= 0 && y >= 0 && x < image.GetWidth() && y < image.GetHeight() && At(image, {x, y}) == colour) ++n;
    return n;
  }

  void SavePicture(const std::string& name) { SavePng(Picture(), name); }
};

TEST_F(RenderTest, TerritoryUnitsTakeItsColourAndUnassignedUnitsTheirs) {
  const int alpha = AddItem(LEVEL_TERRITORY, "Alpha", 2, kAlphaColour);
  MoveUnit(1, alpha);
  MoveUnit(2, alpha);
  RenderAll();
  SavePicture("render-territories.png");
  const wxImage image = Picture();
  EXPECT_EQ(At(image, Pixel(0.5f, 0.5f)), FromRef(kAlphaColour));
  EXPECT_EQ(At(image, Pixel(1.5f, 0.5f)), FromRef(kAlphaColour));
  EXPECT_EQ(At(image, Pixel(2.5f, 0.5f)), FromRef(doc->Items[3].Colour));
  EXPECT_TRUE(view->SnapshotsValid);
  EXPECT_TRUE(doc->Units[1].Flags & UNIT_DRAWN);
  // With no shading level every unit shows the default fill.
  view->CurrentLevel = 0;
  view->DefaultFill = 0x808080;
  RenderAll();
  const wxImage plain = Picture();
  for (float x : {0.5f, 1.5f, 2.5f, 3.5f}) EXPECT_EQ(At(plain, Pixel(x, 0.5f)), FromRef(0x808080)) << x;
}

TEST_F(RenderTest, HigherShadingLevelsShowTheColourAbove) {
  // Item 2 is the district above the unassigned territory; a territory
  // directly under the root takes the root's colour at the higher levels.
  const int alpha = AddItem(LEVEL_TERRITORY, "Alpha", 2, kAlphaColour);
  const int orphan = AddItem(LEVEL_TERRITORY, "Orphan", 0, kBetaColour);
  MoveUnit(1, alpha);
  MoveUnit(2, orphan);
  doc->Items[orphan].Parent = 0;
  struct Case {
    int level;
    COLORREF c1, c2;
  };
  const Case cases[] = {
      {LEVEL_TERRITORY, kAlphaColour, kBetaColour},
      {LEVEL_DISTRICT, doc->Items[2].Colour, doc->Items[0].Colour},
      {LEVEL_REGION, doc->Items[doc->Items[2].Parent].Colour, doc->Items[0].Colour},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    view->CurrentLevel = c.level;
    RenderAll();
    const wxImage image = Picture();
    EXPECT_EQ(At(image, Pixel(0.5f, 0.5f)), FromRef(c.c1));
    EXPECT_EQ(At(image, Pixel(1.5f, 0.5f)), FromRef(c.c2));
  }
}

TEST_F(RenderTest, HatchStaysInsideItsRingAndOutOfTheHole) {
  RenderAll();
  SavePicture("render-hatch.png");
  const wxImage image = Picture();
  const Rgb red = FromRef(kHatchColour);
  // Lines inside the ring, none in the hole (its outline aside).
  EXPECT_GT(CountColour(image, red, 0, 2, 1.5f, 4, 2), 20);
  EXPECT_EQ(CountColour(image, red, 1.5f, 2.5f, 2.5f, 3.5f, 2), 0);
  // Nothing of the hatch colour outside the ring's box.
  const wxPoint tl = Pixel(0, 4), br = Pixel(4, 2);
  int outside = 0;
  for (int y = 0; y < image.GetHeight(); ++y)
    for (int x = 0; x < image.GetWidth(); ++x) {
      const bool nearRing = x >= tl.x - 1 && x <= br.x + 1 && y >= tl.y - 1 && y <= br.y + 1;
      if (!nearRing && At(image, {x, y}) == red) ++outside;
    }
  EXPECT_EQ(outside, 0);
  // A hatched polygon is not filled: the hole and the ring stay white between lines.
  EXPECT_EQ(At(image, Pixel(2, 3)), (Rgb{255, 255, 255}));
}

TEST_F(RenderTest, HatchedLayerWithoutAPatternIsOnlyOutlined) {
  // As the alignment layer its units would be shaded, were it not hatched.
  view->AlignmentLayer = 2;
  for (int32_t pattern : {0, 7}) {
    SCOPED_TRACE(pattern);
    doc->Layers[2].HatchPattern = pattern;
    RenderAll();
    const wxImage image = Picture();
    EXPECT_EQ(At(image, Pixel(0.7f, 3.0f)), (Rgb{255, 255, 255})) << "not filled";
    EXPECT_EQ(CountColour(image, FromRef(kHatchColour), 0.2f, 2.2f, 1.3f, 3.8f, 0), 0) << "no lines inside";
    EXPECT_EQ(At(image, Pixel(1.0f, 4.0f)), FromRef(kHatchColour)) << "the outline";
  }
}

TEST_F(RenderTest, JoinedRingsShowBothRingsButNoJoiningLine) {
  RenderAll();
  const wxImage image = Picture();
  const Rgb green = FromRef(kRingColour);
  // Both rings are outlined ...
  EXPECT_EQ(At(image, Pixel(2.0f, -1.0f)), green);  // outer top edge
  EXPECT_EQ(At(image, Pixel(2.0f, -1.5f)), green);  // inner top edge
  // ... and the line from the first point to the inner ring is left out.
  const wxPoint a = Pixel(0, -3), b = Pixel(1.5f, -2.5f);
  for (int k = 2; k <= 8; ++k) {
    const wxPoint m{a.x + (b.x - a.x) * k / 10, a.y + (b.y - a.y) * k / 10};
    EXPECT_NE(At(image, m), green) << k;
  }
}

TEST_F(RenderTest, PartialRedrawLeavesUnitsOutsideItsAreaAlone) {
  RenderAll();
  ASSERT_TRUE(view->SnapshotsValid);
  const int alpha = AddItem(LEVEL_TERRITORY, "Alpha", 2, kAlphaColour);
  MoveUnit(1, alpha);
  MoveUnit(3, alpha);
  // Only C3's rectangle is asked for.
  const wxPoint tl = Pixel(2.1f, 0.9f), br = Pixel(2.9f, 0.1f);
  const RectL area{tl.x, tl.y, br.x, br.y};
  RectL asked = area;
  view->RequestRedraw(&asked, false);
  EXPECT_EQ(std::memcmp(&asked, &area, sizeof area), 0) << "the caller's rectangle is not written";
  const wxImage image = Picture();
  EXPECT_EQ(At(image, Pixel(2.5f, 0.5f)), FromRef(kAlphaColour));
  EXPECT_EQ(At(image, Pixel(0.5f, 0.5f)), FromRef(doc->Items[3].Colour));
  EXPECT_TRUE(view->SnapshotsValid);
}

TEST_F(RenderTest, SelectedUnitShowsThePatternInItsOwnersColour) {
  const int alpha = AddItem(LEVEL_TERRITORY, "Alpha", 2, kAlphaColour);
  MoveUnit(2, alpha);
  for (int level : {static_cast<int>(LEVEL_TERRITORY), 0}) {
    SCOPED_TRACE(level);
    view->CurrentLevel = level;
    doc->Units[2].Flags |= UNIT_SELECTED;
    RenderAll();
    SavePicture("render-selected-" + std::to_string(level) + ".png");
    wxImage image = Picture();
    const wxPoint c = Pixel(1.5f, 0.5f);
    static constexpr uint8_t kRows[8] = {0xCC, 0xCC, 0x00, 0x00, 0x33, 0x33, 0x00, 0x00};
    // The 8 x 8 pattern repeats in device pixels at one phase or another.
    int best = INT_MAX;
    for (int oy = 0; oy < 8; ++oy)
      for (int ox = 0; ox < 8; ++ox) {
        int mismatches = 0;
        for (int y = c.y - 8; y < c.y + 8; ++y)
          for (int x = c.x - 8; x < c.x + 8; ++x) {
            const bool item = (kRows[(y + oy) % 8] >> (7 - (x + ox) % 8)) & 1;
            if (At(image, {x, y}) != (item ? FromRef(kAlphaColour) : Rgb{255, 255, 255})) ++mismatches;
          }
        best = std::min(best, mismatches);
      }
    EXPECT_EQ(best, 0) << At(image, c) << At(image, {c.x + 1, c.y}) << At(image, {c.x + 2, c.y}) << At(image, {c.x, c.y + 2});
    doc->Units[2].Flags &= ~UNIT_SELECTED;
    RenderAll();
    image = Picture();
    EXPECT_EQ(At(image, c), FromRef(level == 0 ? view->DefaultFill : kAlphaColour));
  }
}

TEST_F(RenderTest, PartTouchingTheViewOnlyAtItsEdgeIsNotDrawn) {
  // C1 spans x 0..1; with the left edge of the view at exactly 1 it is out.
  struct Case {
    float halfWidth;
    bool visible;
  };
  for (const Case c : {Case{2.0f, false}, Case{2.01f, true}}) {
    view->CenterX = 3.0f;
    view->HalfWidth = c.halfWidth;
    view->CenterY = 0.5f;
    view->HalfHeight = 2.0f;
    view->ReadUnitRecord(1);
    int32_t n = view->CurUnitRec.Geometry.FirstPartCount;
    EXPECT_EQ(view->LoadUnitPart(1, &n), c.visible) << c.halfWidth;
  }
}

TEST_F(RenderTest, PartCountsOutsideTheBuffersAreRefusedBeforeReading) {
  for (int32_t count : {-1, kMaxPartPoints + 1, 1 << 30}) {
    view->ReadUnitRecord(1);
    view->MapPoints[0] = MapPointF{123, 456};
    int32_t n = count;
    EXPECT_FALSE(view->LoadUnitPart(1, &n)) << count;
    EXPECT_EQ(view->MapPoints[0].x, 123) << "nothing was read";
  }
}

TEST_F(RenderTest, DamagedUnitOffsetsDrawWithoutHarm) {
  const uint64_t size = view->LayerFiles[1]->map.Size();
  const uint32_t good = doc->Units[2].FileOffset;
  // Records cut short by the end of the file, records read from the middle
  // of point data (hostile counts), and the very end.
  const uint64_t offsets[] = {size, size - 1, size - 67, size - 68, size - 40, good + 68, good + 70, good + 5, 0, 7};
  for (uint64_t off : offsets) {
    SCOPED_TRACE(off);
    doc->Units[2].FileOffset = static_cast<uint32_t>(off);
    RenderAll();
    view->ReadUnitRecord(2);
  }
  doc->Units[2].FileOffset = good;
  RenderAll();
  EXPECT_EQ(At(Picture(), Pixel(1.5f, 0.5f)), FromRef(doc->Items[3].Colour));
}

TEST_F(RenderTest, LayerFileWithDamagedTailDraws) {
  // A tail whose second part claims more points than the file holds.
  const std::string path = zw::test::FixtureLayerPath(ProgramDir(), "Counties");
  ASSERT_TRUE(zw::test::AppendBytes(path, zw::test::RawUnitBlock("C9", 4, 4, {7000, 0, 0})));
  CloseDocument();
  ResetMapUnitCount();
  ASSERT_TRUE(Load());
  for (int l = 1; l <= 3; ++l) {
    doc->Layers[l].Flags |= LAYER_DISPLAYED;
    doc->DrawOrder[l - 1] = l;
  }
  view->DetachedClientSize = wxSize(300, 200);
  view->MapReady = 1;
  RenderAll();
  EXPECT_TRUE(view->SnapshotsValid);
}

TEST_F(RenderTest, EscStoppedPassShowsNoUninitialisedPixels) {
  RenderAll();
  // A second, larger window: the buffers are made afresh, and the pass is
  // stopped at its first unit.
  view->DetachedClientSize = wxSize(500, 450);
  wxKeyEvent* esc = new wxKeyEvent(wxEVT_KEY_UP);
  esc->m_keyCode = WXK_ESCAPE;
  wxQueueEvent(view.get(), esc);
  RenderAll();
  EXPECT_FALSE(view->SnapshotsValid);
  const wxImage image = Picture();
  ASSERT_EQ(image.GetWidth(), 501);
  // Only the first unit (C1, outlined in black) was drawn; the rest is the
  // erased white, never the fresh buffer's contents.
  const wxPoint tl = Pixel(0, 1), br = Pixel(1, 0);
  int foreign = 0;
  for (int y = 0; y < image.GetHeight(); ++y)
    for (int x = 0; x < image.GetWidth(); ++x) {
      const bool inC1 = x >= tl.x - 1 && x <= br.x + 1 && y >= tl.y - 1 && y <= br.y + 1;
      if (!inC1 && At(image, {x, y}) != (Rgb{255, 255, 255})) ++foreign;
    }
  EXPECT_EQ(foreign, 0);
  // The next whole redraw completes.
  RenderAll();
  EXPECT_TRUE(view->SnapshotsValid);
}

TEST_F(RenderTest, AKeyReleasedDuringAPassLetsItsNextPressThrough) {
  RenderAll();
  int presses = 0;
  view->Bind(wxEVT_KEY_DOWN, [&](wxKeyEvent&) { ++presses; });
  auto key = [&](wxEventType type) {
    wxKeyEvent event(type);
    event.m_keyCode = 'Z';
    event.SetEventObject(view.get());
    view->ProcessWindowEvent(event);
  };
  key(wxEVT_KEY_DOWN);
  ASSERT_EQ(presses, 1);
  // The release arrives while the pass looks at the event queue.
  wxKeyEvent* release = new wxKeyEvent(wxEVT_KEY_UP);
  release->m_keyCode = 'Z';
  release->SetEventObject(view.get());
  wxQueueEvent(view.get(), release);
  RenderAll();
  EXPECT_TRUE(view->SnapshotsValid) << "a release other than Esc does not stop the pass";
  key(wxEVT_KEY_DOWN);
  EXPECT_EQ(presses, 2);
}

TEST_F(RenderTest, AReleaseDuringAPassEndsTheGestureOnceThePassIsDone) {
  RenderAll();
  view->SetTool(TOOL_ALIGNMENT);
  view->OnLButtonDown(wxPoint(30, 30), 0);
  ASSERT_TRUE(view->Flags & VF_TRACKING_POLYLINE);
  // The release arrives while the pass looks at the event queue.
  wxMouseEvent* release = new wxMouseEvent(wxEVT_LEFT_UP);
  release->SetPosition(wxPoint(31, 30));
  release->SetEventObject(view.get());
  wxQueueEvent(view.get(), release);
  RenderAll();
  EXPECT_TRUE(view->Flags & VF_BUTTON_DOWN) << "kept out of the pass";
  for (int i = 0; i < 5 && (view->Flags & VF_BUTTON_DOWN); ++i) wxYield();
  EXPECT_FALSE(view->Flags & VF_BUTTON_DOWN) << "handled once the pass was done";
  EXPECT_FALSE(view->Flags & VF_TRACKING_POLYLINE) << "the lasso ended";
}

TEST_F(RenderTest, RedrawQueueHoldsTenAndAWholeEraseCoversTheRest) {
  RenderAll();
  view->PaintPending = 1;  // a paint is on its way: requests wait
  const RectL r{1, 1, 5, 5};
  for (int i = 0; i < 11; ++i) view->RequestRedraw(&r, false);
  EXPECT_EQ(view->RedrawQueueCount, 10);
  view->RedrawQueueCount = 3;
  view->RequestRedraw(nullptr, true);
  EXPECT_EQ(view->RedrawQueueCount, 1);
  EXPECT_EQ(view->RedrawQueue[0].flags, 3u);
  view->RequestRedraw(&r, true);
  view->RequestRedraw(nullptr, false);
  EXPECT_EQ(view->RedrawQueueCount, 1);
  // Drained once the paint is done: the whole view is drawn afresh.
  view->PaintPending = 0;
  view->DrainRedrawQueue();
  EXPECT_EQ(view->RedrawQueueCount, 0);
  EXPECT_TRUE(view->SnapshotsValid);
  // With no paint pending a request is carried out at once.
  view->SnapshotsValid = 0;
  view->RequestRedraw(nullptr, true);
  EXPECT_TRUE(view->SnapshotsValid);
}

TEST_F(RenderTest, ImageFileNamesCannotLeaveTheirFolder) {
  struct Case {
    const char* name;
    const char* expected;
  };
  const Case cases[] = {
      {"Region 1.bmp", "out/Region_1.bmp"},
      {"../../etc/passwd.bmp", "out/______etc_passwd.bmp"},
      {"no extension/..", "out/no_extension__."},
      {"plain", "out/plain"},
      {"a\\b.jpg", "out/a_b.jpg"},
  };
  for (const Case& c : cases) EXPECT_EQ(CZonewrightView::ComposeGraphicPath("out/", c.name), c.expected) << c.name;
}

TEST_F(RenderTest, PendingImageSaveWritesTheCleanedName) {
  const std::string folder = WorkDir();
  view->GraphicPath = folder + "Re gion.bmp";
  view->GraphicFormat = 0;
  RenderAll();
  EXPECT_EQ(view->GraphicFormat, -1);
  EXPECT_TRUE(std::filesystem::exists(folder + "Re_gion.bmp"));
}

// The real window: the paint handler shows what the pass drew.
TEST_F(RenderTest, WindowShowsTheRenderedMap) {
  const int alpha = AddItem(LEVEL_TERRITORY, "Alpha", 2, kAlphaColour);
  MoveUnit(1, alpha);
  auto* frame = new wxFrame(nullptr, wxID_ANY, "Render", wxDefaultPosition, wxSize(420, 440));
  ASSERT_TRUE(view->wxScrolledCanvas::Create(frame, wxID_ANY));
  view->BindRenderEvents();
  frame->Show();
  for (int i = 0; i < 20; ++i) wxYield();
  view->RequestRedraw(nullptr, true);
  for (int i = 0; i < 50 && (view->RedrawQueueCount || view->PaintPending); ++i) {
    wxMilliSleep(10);
    wxYield();
    if (view->RedrawQueueCount) view->DrainRedrawQueue();
  }
  wxYield();
  const wxSize size = view->GetClientSize();
  wxBitmap shot(size.x, size.y, 24);
  {
    wxMemoryDC mem(shot);
    wxClientDC client(view.get());
    mem.Blit(0, 0, size.x, size.y, &client, 0, 0);
  }
  const wxImage image = shot.ConvertToImage();
  SavePng(image, "render-window.png");
  EXPECT_EQ(At(image, Pixel(0.5f, 0.5f)), FromRef(kAlphaColour));
  CloseDocument();  // the view's window goes with it
  frame->Destroy();
  wxYield();
}

// A layer file whose parts hold one or two points: a polygon part needs three
// points to be filled and two to be outlined, a line two; nothing shorter
// reaches the drawing calls (wx asserts on them), and the longer parts of the
// same units still draw.
class ShortPartsRenderTest : public zw::test::JournalMapTest {
 protected:
  void SetUp() override {
    JournalMapTest::SetUp();
    FixtureLayer counties = MakeFixtureLayer(1001, "Counties", SHAPE_POLYGON, LAYER_ALIGNMENT_CANDIDATE);
    counties.units.push_back(zw::test::PolygonUnit("ONE", {{{0.5f, 0.5f}}}));
    counties.units.push_back(zw::test::PolygonUnit(
        "MIX", {{{1.5f, 0.5f}}, {{1.2f, 2.5f}, {1.8f, 2.5f}}, {{1, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 1}}}));
    zw::cart::UnitSpec joined = zw::test::PolygonUnit("JOINED", {{{3.2f, 2.5f}, {3.8f, 2.5f}}});
    joined.recordFlags = RECORD_JOINED_RINGS | RECORD_SINGLE_PART;
    counties.units.push_back(joined);
    FixtureLayer hatch = MakeFixtureLayer(1002, "Hatch", SHAPE_POLYGON, LAYER_HATCHED);
    hatch.header.HatchPattern = 1;
    hatch.units.push_back(zw::test::PolygonUnit("H1", {{{3.5f, 0.5f}}}));
    hatch.units.push_back(zw::test::PolygonUnit("H2", {{{3.2f, 1.5f}, {3.8f, 1.5f}}}));
    FixtureLayer lines = MakeFixtureLayer(1003, "Lines", SHAPE_LINE);
    lines.units.push_back(zw::test::PolygonUnit("L1", {{{0.5f, 3.5f}}}, SHAPE_LINE));
    FixtureLayer roads = MakeFixtureLayer(1004, "Roads", SHAPE_ROAD);
    zw::cart::UnitSpec road = zw::test::PolygonUnit("R1", {{{2.5f, 3.5f}}}, SHAPE_ROAD);
    road.name = "I-5";
    roads.units.push_back(road);
    ASSERT_TRUE(zw::test::WriteCartography(ProgramDir(), {counties, hatch, lines, roads}));
    ResetMapUnitCount();
    ASSERT_TRUE(Load());
    zw::test::ShowLayersInOrder(*doc, *view, 4);
    zw::test::LookAt(*view, wxSize(300, 300), {0, 4, 0, 4}, 1.0f, 2, 2);
    previousHandler = wxSetAssertHandler(&RecordAssert);
    asserts().clear();
  }
  void TearDown() override {
    wxSetAssertHandler(previousHandler);
    JournalMapTest::TearDown();
  }
  static std::vector<std::string>& asserts() {
    static std::vector<std::string> messages;
    return messages;
  }
  static void RecordAssert(const wxString& file, int line, const wxString&, const wxString& cond, const wxString&) {
    asserts().push_back(file.ToStdString() + ":" + std::to_string(line) + " " + cond.ToStdString());
  }
  wxPoint Pixel(float x, float y) {
    view->PrepareMapDC(nullptr);
    const PointL d = view->DcMap.ToDevice(view->MapToDevice(x, y));
    return {d.x, d.y};
  }
  Rgb At(float x, float y) {
    const wxImage image = view->FrontBuffer.ConvertToImage();
    const wxPoint p = Pixel(x, y);
    return {image.GetRed(p.x, p.y), image.GetGreen(p.x, p.y), image.GetBlue(p.x, p.y)};
  }
  wxAssertHandler_t previousHandler = nullptr;
};

TEST_F(ShortPartsRenderTest, PartsTooShortToDrawAreLeftOut) {
  view->RedrawImmediately(nullptr, true);
  EXPECT_TRUE(asserts().empty()) << asserts().front();
  EXPECT_TRUE(view->SnapshotsValid);
  const Rgb white{255, 255, 255}, black{0, 0, 0};
  // Single points: neither drawn nor marked drawn.
  struct Single {
    const char* code;
    int layerCode;
    float x, y;
  };
  for (const Single& c : {Single{"ONE", 1001, 0.5f, 0.5f}, Single{"H1", 1002, 3.5f, 0.5f},
                          Single{"L1", 1003, 0.5f, 3.5f}, Single{"R1", 1004, 2.5f, 3.5f}}) {
    EXPECT_FALSE(doc->Units[Unit(c.code, c.layerCode)].Flags & UNIT_DRAWN) << c.code;
    EXPECT_EQ(At(c.x, c.y), white) << c.code;
  }
  // Two points: an outline without a fill, the joined-ring flag notwithstanding.
  EXPECT_EQ(At(1.5f, 2.5f), black);
  EXPECT_EQ(At(3.5f, 1.5f), black);
  EXPECT_EQ(At(3.5f, 2.5f), black);
  EXPECT_TRUE(doc->Units[Unit("JOINED", 1001)].Flags & UNIT_DRAWN);
  // The unit's whole part after them is filled.
  EXPECT_EQ(At(1.5f, 1.5f), FromRef(doc->Items[3].Colour));
  EXPECT_TRUE(doc->Units[Unit("MIX", 1001)].Flags & UNIT_DRAWN);
}

// The default cartography, drawn as the program shows it.
TEST(RenderDefaultMap, CountiesStatesAndZipPoints) {
  zw::test::DefaultMap map;
  if (!map.Available()) GTEST_SKIP() << "no default cartography in the build folder";
  ASSERT_TRUE(map.Loaded());
  CZonewrightDoc* doc = map.doc.get();
  CZonewrightView* view = map.view.get();
  view->DetachedClientSize = wxSize(1600, 1000);
  view->MapReady = 1;
  view->RedrawImmediately(nullptr, true);
  EXPECT_TRUE(view->SnapshotsValid);
  SavePng(view->FrontBuffer.ConvertToImage(), "render-default-map.png");
  // The contiguous states, as a user zoomed in would see them.
  const float contiguous[4] = {-125.0f, -66.0f, 24.0f, 50.0f};
  std::memcpy(view->Extent, contiguous, sizeof contiguous);
  view->CenterX = -95.5f;
  view->CenterY = 37.0f;
  view->RedrawImmediately(nullptr, true);
  SavePng(view->FrontBuffer.ConvertToImage(), "render-default-map-contiguous.png");
  // Closer in (half width below 2, the limit of the ZIP points' size class)
  // the ZIP points appear.
  const float close[4] = {-75.0f, -73.0f, 40.0f, 41.5f};
  std::memcpy(view->Extent, close, sizeof close);
  view->CenterX = -74.0f;
  view->CenterY = 40.75f;
  view->RedrawImmediately(nullptr, true);
  SavePng(view->FrontBuffer.ConvertToImage(), "render-default-map-close.png");
  int points = 0;
  for (int u = 1; u <= doc->UnitCount; ++u)
    if (doc->Geometry[u].ShapeType == SHAPE_POINT && (doc->Units[u].Flags & UNIT_DRAWN)) ++points;
  std::string layers;
  for (int l = 1; l <= doc->LayerCount; ++l) {
    int n = 0, shape = -1, cls = -1;
    for (int u = view->FirstUnit[l]; u >= 1 && u <= doc->UnitCount && doc->Units[u].Layer == l; ++u, ++n)
      if (n == 0) {
        shape = doc->Geometry[u].ShapeType;
        cls = static_cast<int>((doc->Units[u].Flags & UNIT_SIZE_CLASS_MASK) >> UNIT_SIZE_CLASS_SHIFT);
      }
    layers += " " + std::to_string(l) + ":" + std::to_string(doc->Layers[l].Flags & 0xFF) + "/" +
              std::to_string(shape) + "/" + std::to_string(cls) + "/" + std::to_string(n);
  }
  EXPECT_GT(points, 0) << "ZIP points shown when zoomed in;" << layers << " hw " << view->HalfWidth;
}

}  // namespace
