// A plan holding a pushpin, a note and a rectangle, opened the way a user
// opens it (on the program's command line): all three are on the map the
// screen shows, the pin's point where the pushpin was set.
#include <gtest/gtest.h>

#include <string>

#include "document/Globals.h"
#include "document/ProgramContext.h"
#include "document/ViewCore.h"
#include "document/ZonewrightDoc.h"
#include "mapview/ZonewrightView.h"
#include "platform/Text.h"
#include "platform/gui/FontConversion.h"
#include "tests/platform/PixelProbe.h"
#include "tests/support/JournalFixture.h"
#include "tests/support/RunningProgram.h"

namespace {

const wxColour kPin(0, 0, 255), kShape(0, 160, 0), kNoteBox(255, 255, 0);
constexpr float kPinX = -98.5f, kPinY = 39.0f;
constexpr float kNoteX = -117.0f, kNoteY = 46.0f;
constexpr float kBoxX1 = -88.0f, kBoxY1 = 35.0f, kBoxX2 = -82.0f, kBoxY2 = 31.0f;

COLORREF Ref(const wxColour& c) { return c.Red() | c.Green() << 8 | c.Blue() << 16; }

class AnnotationDrawingStory : public zw::test::RunningProgramTest {
 protected:
  // The test starts the program itself, on the plan.
  AnnotationDrawingStory() { startInSetUp = false; }
  // "marks.atr" over the default map with one of each annotation.
  void MakePlan() {
    zw::test::PrepareFreshJournalAt(work_.Path());
    CZonewrightDoc doc;
    CViewCore mapOnly;
    mapOnly.SetDocument(&doc);
    g_pDoc = &doc;
    ASSERT_TRUE(mapOnly.InitMapDocument());
    MapPushpin& pin = doc.Pushpins[0];
    pin.X = kPinX;
    pin.Y = kPinY;
    pin.Font = zw::MakeLogFont("Arial", -20, 700);
    pin.SymbolColour = Ref(kPin);
    pin.BackColour = 0xFFFFFF;
    pin.Style = kTextHalo;
    pin.Flags = PUSHPIN_IN_USE | PUSHPIN_LABEL_SHOWN | 120;
    zw::CopyToField(pin.Label, sizeof pin.Label, "Head office");
    MapText& note = doc.Texts[0];
    note.X = kNoteX;
    note.Y = kNoteY;
    note.Font = zw::MakeLogFont("Arial", -16);
    note.BackColour = Ref(kNoteBox);
    note.Style = kTextBox;
    note.Flags = 1;
    doc.TextStrings[0] = "Review the north-west\r\nin spring";
    MapSymbol& box = doc.Symbols[0];
    box.Kind = 32790;
    box.X1 = kBoxX1;
    box.Y1 = kBoxY1;
    box.X2 = kBoxX2;
    box.Y2 = kBoxY2;
    box.PenWidth = 3;
    box.LineColour = Ref(kShape);
    ASSERT_TRUE(doc.WriteDocumentFile(Plan()));
    g_pDoc = nullptr;
    Program().DocPath.clear();
  }
  std::string Plan() const { return work_.Path() + "marks.atr"; }
  zw::test::TempDir work_;
};

TEST_F(AnnotationDrawingStory, APlanOpensWithItsPushpinNoteAndRectangleOnTheMap) {
  ASSERT_NO_FATAL_FAILURE(MakePlan());
  ASSERT_NO_FATAL_FAILURE(Start({Plan()}));
  if (!Started()) GTEST_SKIP() << "no default cartography in the build folder";
  ASSERT_TRUE(MapSettled());
  // The first drawings may still change the window's scroll bars and so
  // its size: the picture read is one drawn at the size it keeps.
  View()->RequestRedraw(static_cast<const RectL*>(nullptr), true);
  ASSERT_TRUE(MapSettled());
  Screenshot("annotation-story");
  const wxRect view = ViewOnScreen();
  const wxImage screen = input.Capture(view);
  const auto local = [&](wxPoint p) { return p - view.GetTopLeft(); };

  // The pin stands on its point: its ink ends there.
  const wxPoint pinAt = local(MapPoint(kPinX, kPinY));
  const zw::test::Ink pin = zw::test::FindInk(screen, wxRect(pinAt - wxPoint(15, 30), wxSize(30, 34)),
                                              [](const wxColour& c) { return c.Blue() > 128 && c.Red() < 160; });
  ASSERT_GT(pin.count, 10);
  EXPECT_NEAR(pin.box.GetBottom(), pinAt.y, 2);
  // Its label to the right: dark ink in the halo.
  const zw::test::Ink label = zw::test::FindInk(screen, wxRect(pinAt + wxPoint(8, -20), wxSize(120, 24)),
                                                [](const wxColour& c) { return c.Red() < 80 && c.Blue() < 80; });
  EXPECT_GT(label.count, 30);
  EXPECT_GT(Doc()->Pushpins[0].Bounds.right, Doc()->Pushpins[0].Bounds.left);

  // The note's lines on their yellow boxes, from its point down and right.
  const wxPoint noteAt = local(MapPoint(kNoteX, kNoteY));
  const zw::test::Ink note = zw::test::FindColour(screen, wxRect(noteAt, wxSize(220, 60)), kNoteBox, 10);
  EXPECT_GT(note.count, 500);
  EXPECT_NEAR(note.box.x, noteAt.x, 1);
  EXPECT_NEAR(note.box.y, noteAt.y, 1);

  // The rectangle's outline through both of its corners, hollow inside.
  for (const wxPoint corner : {local(MapPoint(kBoxX1, kBoxY1)), local(MapPoint(kBoxX2, kBoxY2))})
    EXPECT_GT(zw::test::FindColour(screen, wxRect(corner - wxPoint(3, 3), wxSize(7, 7)), kShape, 50).count, 4);
  const wxPoint middle = local(MapPoint((kBoxX1 + kBoxX2) / 2, (kBoxY1 + kBoxY2) / 2));
  EXPECT_FALSE(zw::test::Near(zw::test::PixelOf(screen, middle.x, middle.y), kShape, 50));
}

}  // namespace
