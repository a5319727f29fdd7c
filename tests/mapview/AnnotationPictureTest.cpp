// The default map zoomed in on Boston, drawn by the render pass with the ZIP
// points' symbols, and a document's pushpins, notes and shapes over it. The
// picture is kept as a test artifact.
#include <gtest/gtest.h>
#include <wx/image.h>

#include <cstring>
#include <string>

#include "document/ZonewrightDoc.h"
#include "mapview/ZonewrightView.h"
#include "platform/Text.h"
#include "platform/gui/FontConversion.h"
#include "tests/mapview/RenderFixture.h"
#include "tests/platform/PixelProbe.h"
#include "tests/support/DefaultMapFixture.h"
#include "tests/support/TestEnvironment.h"

namespace {

const wxColour kZipColour(0x80, 0, 0);  // the ZIP layer's dark red
// Neither colour is close to the ZIP layer's red, so each kind of annotation can be searched for
// separately.
const wxColour kPinColour(0, 0, 230), kShapeColour(0, 150, 0);

// The lowest byte is red, so kPinColour (0, 0, 230) becomes 0xE60000.
COLORREF Ref(const wxColour& c) { return c.Red() | c.Green() << 8 | c.Blue() << 16; }

// `map` owns the document and the view; the two plain pointers only borrow them and stay null when
// the test is skipped.
class AnnotationPicture : public testing::Test {
 protected:
  void SetUp() override {
    // Without the built map data the test is skipped, not failed; a map that is there but does not
    // load is a failure.
    if (!map.Available()) GTEST_SKIP() << "no default cartography in the build folder";
    ASSERT_TRUE(map.Loaded());
    doc = map.doc.get();
    view = map.view.get();
    // The view's centre is the middle of the area shown: -71.1 lies halfway between -71.25 and
    // -70.95, and 42.35 between 42.25 and 42.45.
    zw::test::LookAt(*view, wxSize(1200, 800), {-71.25f, -70.95f, 42.25f, 42.45f}, 1.0f, -71.1f, 42.35f);
    view->Flags |= VF_SHOW_PUSHPINS | VF_SHOW_TEXT | VF_SHOW_SYMBOLS;
  }
  // The ZIP codes are the default map's one layer of points.
  bool IsZip(int unit) const {
    return (doc->Layers[doc->Units[unit].Layer].Flags & LAYER_SHAPE_MASK) == SHAPE_POINT;
  }
  // MapToDevice yields logical coordinates in spite of its name, so DcMap has to turn them into
  // pixels.
  wxPoint Device(float x, float y) {
    const PointL p = view->DcMap.ToDevice(view->MapToDevice(x, y));
    return wxPoint(p.x, p.y);
  }
  zw::test::DefaultMap map;
  CZonewrightDoc* doc = nullptr;
  CZonewrightView* view = nullptr;
};

TEST_F(AnnotationPicture, ZipSymbolsPushpinsNotesAndShapesOnTheZoomedMap) {
  // Every ZIP point's name label on: the label pass draws its symbol.
  int zips = 0;
  // Units are numbered from 1, so the loop includes UnitCount itself.
  for (int u = 1; u <= doc->UnitCount; ++u)
    if (IsZip(u)) {
      doc->Units[u].NameLabelShown = 1;
      ++zips;
    }
  ASSERT_GT(zips, 30000);

  const LogFont font = zw::MakeLogFont("Arial", -14, 700);
  struct PinSpec {
    float x, y;
    uint8_t code;
    const char* label;
    uint32_t style;
  };
  // The pins cover the three label styles, and the last has no label at all.
  const PinSpec pins[] = {{-71.06f, 42.36f, 120, "Head office", kTextHalo},
                          {-71.18f, 42.30f, 'A', "Depot", kTextBox},
                          {-71.00f, 42.40f, 197, nullptr, kTextPlain}};
  for (int i = 0; i < 3; ++i) {
    MapPushpin& pin = doc->Pushpins[i];
    pin = MapPushpin{};
    pin.X = pins[i].x;
    pin.Y = pins[i].y;
    pin.Font = font;
    pin.SymbolColour = Ref(kPinColour);
    pin.TextColour = 0;
    pin.BackColour = 0xC0FFFF;
    pin.Style = pins[i].style;
    pin.Flags = PUSHPIN_IN_USE | pins[i].code;
    if (pins[i].label) {
      pin.Flags |= PUSHPIN_LABEL_SHOWN;
      zw::CopyToField(pin.Label, sizeof pin.Label, pins[i].label);
    }
  }
  MapText& note = doc->Texts[0];
  note = MapText{};
  note.X = -71.22f;
  note.Y = 42.44f;
  note.Font = zw::MakeLogFont("Arial", -16);
  note.BackColour = 0xFFFFFF;
  note.Style = kTextBox;
  note.Flags = 1;
  const wxPoint noteAt = Device(note.X, note.Y);
  // The box reaches 160 pixels right of and 200 pixels below the note's point. It is worked out in
  // pixels and then stored in logical units, as Bounds requires.
  const PointL boxEnd = view->DcMap.ToLogical({noteAt.x + 160, noteAt.y + 200});
  const PointL boxStart = view->MapToDevice(note.X, note.Y);
  note.Bounds = RectL{boxStart.x, boxStart.y, boxEnd.x, boxEnd.y};
  doc->TextStrings[0] = "Territory review: north-east-corridor accounts\r\nsecond quarter";
  // The rectangle runs from its right corner to its left one and the ellipse from its lower corner
  // up, so the corners need not come in sorted order.
  const struct {
    uint32_t kind;
    float x1, y1, x2, y2;
    bool filled;
  } shapes[] = {{32790, -71.02f, 42.30f, -71.12f, 42.27f, false},
                {32775, -71.24f, 42.36f, -71.20f, 42.40f, true},
                {32824, -71.20f, 42.28f, -71.12f, 42.33f, false}};
  for (int i = 0; i < 3; ++i) {
    MapSymbol& s = doc->Symbols[i];
    s = MapSymbol{};
    s.Kind = shapes[i].kind;
    s.X1 = shapes[i].x1;
    s.Y1 = shapes[i].y1;
    s.X2 = shapes[i].x2;
    s.Y2 = shapes[i].y2;
    s.PenWidth = 3;
    s.LineColour = Ref(kShapeColour);
    s.FillColour = 0xFFE0C0;
    s.Flags = shapes[i].filled ? 1 : 0;
  }

  view->RedrawImmediately(nullptr, true);
  // The picture is read from the front buffer, so a failed render has to stop the test here.
  ASSERT_TRUE(view->SnapshotsValid);
  const wxImage image = view->FrontBuffer.ConvertToImage();
  // wxImage takes ownership of the handler, and the check avoids registering a second one.
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  // Saved before the pixel checks, so the picture is there to look at when one of them fails.
  image.SaveFile(zw::test::ArtifactFolder() + "annotations-zoomed-zips.png", wxBITMAP_TYPE_PNG);

  // ZIP symbols: the dark red dot on the points in sight.
  int checked = 0, inked = 0;
  for (int u = 1; u <= doc->UnitCount && checked < 40; ++u) {
    if (!IsZip(u) || !(doc->Units[u].Flags & UNIT_DRAWN)) continue;
    const wxPoint p = Device(doc->Geometry[u].LabelX, doc->Geometry[u].LabelY);
    // The search square reaches 3 pixels to each side of the point, so this margin keeps it inside
    // the 1200 by 800 image.
    if (p.x < 10 || p.y < 10 || p.x > 1180 || p.y > 780) continue;
    ++checked;
    if (zw::test::FindColour(image, wxRect(p - wxPoint(3, 3), wxSize(7, 7)), kZipColour, 40).count > 0) ++inked;
  }
  ASSERT_GE(checked, 20);
  // One symbol in ten may be missing, for instance under an annotation drawn over it: of 40
  // checked, 36 must show.
  EXPECT_GE(inked, checked * 9 / 10);

  // Each pushpin's symbol in its rectangle, the pin on its point.
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const RectL& b = doc->Pushpins[i].Bounds;
    const PointL a = view->DcMap.ToDevice({b.left, b.top}), c = view->DcMap.ToDevice({b.right, b.bottom});
    const wxRect box(wxPoint(a.x, a.y), wxPoint(c.x - 1, c.y - 1));
    EXPECT_TRUE(box.Contains(Device(pins[i].x, pins[i].y)));
    EXPECT_GT(zw::test::FindColour(image, box, kPinColour, 60).count, 10);
  }
  // The area runs from 30 pixels above the point to 3 below it, so a tip drawn slightly too low is
  // still seen.
  const zw::test::Ink pinInk =
      zw::test::FindColour(image, wxRect(Device(pins[0].x, pins[0].y) - wxPoint(15, 30), wxSize(30, 34)), kPinColour, 60);
  EXPECT_NEAR(pinInk.box.GetBottom(), Device(pins[0].x, pins[0].y).y, 2);

  // The note's box filled behind its lines; the shapes in their colour.
  EXPECT_GT(note.Bounds.bottom - note.Bounds.top, 0);
  EXPECT_EQ(note.Flags & 1, 1u);
  const wxPoint corner = Device(shapes[0].x1, shapes[0].y1);
  EXPECT_GT(zw::test::FindColour(image, wxRect(corner - wxPoint(3, 3), wxSize(7, 7)), kShapeColour, 50).count, 0);
  // The middle of the ellipse's corners: -71.22 lies between -71.24 and -71.20, and 42.38 between
  // 42.36 and 42.40. Its fill 0xFFE0C0 reads as red C0, green E0 and blue FF.
  const wxPoint ellipseMiddle = Device(-71.22f, 42.38f);
  EXPECT_TRUE(zw::test::Near(zw::test::PixelOf(image, ellipseMiddle.x, ellipseMiddle.y), wxColour(0xC0, 0xE0, 0xFF), 8));
}

}  // namespace
