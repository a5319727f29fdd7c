// A note written on the map the way a user writes one: the Text button, a
// click on the map, the note typed into the Text dialog (Enter starts its
// second line), OK, and the note on the screen; then selected with the
// Query tool, deleted with Delete and brought back with Ctrl+Z. And the
// pictures of the annotations and their dialogs, to look at.
#include <gtest/gtest.h>
#include <wx/dialog.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "document/Globals.h"
#include "document/ZonewrightDoc.h"
#include "mapview/PushpinDlg.h"
#include "mapview/SymbolStyleDlg.h"
#include "mapview/TextDlg.h"
#include "mapview/ZonewrightView.h"
#include "platform/gui/ImageObject.h"
#include "tests/support/RunningProgram.h"

namespace {

using zw::test::WaitFor;

constexpr int kToolText = 32812, kToolQuery = 32773;

class AnnotationStory : public zw::test::RunningProgramTest {
 protected:
  // The note's frame on the screen.
  wxRect NoteOnScreen(int slot) {
    CZonewrightView* view = View();
    view->PrepareMapDC(nullptr);
    const RectL device = view->LogicalRectToDevice(Doc()->Texts[slot].Bounds);
    const wxPoint a = view->ClientToScreen(wxPoint(device.left, device.top));
    return wxRect(a, wxSize(device.right - device.left, device.bottom - device.top));
  }
  // Dark pixels (the note's black letters) inside a screen rectangle.
  int DarkPixels(const wxRect& area) {
    MapSettled();
    const wxImage picture = input.Capture(area);
    int dark = 0;
    for (int y = 0; y < picture.GetHeight(); ++y)
      for (int x = 0; x < picture.GetWidth(); ++x)
        dark += picture.GetRed(x, y) + picture.GetGreen(x, y) + picture.GetBlue(x, y) < 150 ? 1 : 0;
    return dark;
  }
  void SaveWindow(const wxRect& window, const std::string& name) {
    zw::EnsureImageHandlers();
    input.Capture(window).SaveFile(zw::test::ArtifactFolder() + name + ".png", wxBITMAP_TYPE_PNG);
  }
};

TEST_F(AnnotationStory, ANoteTypedIntoTheTextDialogShowsOnTheMapAndDeleteAndUndoTakeItAwayAndBack) {
  if (!Started()) GTEST_SKIP() << "no default cartography";
  input.Click(ToolButton(kToolText));
  ASSERT_TRUE(WaitFor([this] { return View()->CurrentTool == static_cast<uint32_t>(kToolText); }));

  const wxRect map = ViewOnScreen();
  const wxPoint at = map.GetPosition() + wxPoint(map.width / 3, map.height / 3);
  input.WhenWindowOpens([this](const wxRect& window) {
    SaveWindow(window, "annotation-text-dialog-new");
    input.Type("Sales meeting");
    input.Key(WXK_RETURN);  // a new line, not OK
    input.Type("Tuesday");
    // To OK, the next control, and press it.
    input.Key(WXK_TAB);
    input.Key(WXK_SPACE);
  });
  input.Click(at);
  ASSERT_TRUE(WaitFor([this] { return (Doc()->Texts[0].Flags & 1u) != 0; }));
  EXPECT_TRUE(input.Answered());
  EXPECT_EQ(Doc()->TextStrings[0], "Sales meeting\r\nTuesday");
  EXPECT_TRUE(Doc()->IsModified());
  MapSettled();
  const wxRect note = NoteOnScreen(0);
  EXPECT_GT(note.height, 20) << "two lines";
  const int letters = DarkPixels(note);
  EXPECT_GT(letters, 40) << "the note's letters are on the screen";
  Screenshot("annotation-story-note");

  // Selected with the Query tool, then Delete.
  input.Click(ToolButton(kToolQuery));
  ASSERT_TRUE(WaitFor([this] { return View()->CurrentTool == static_cast<uint32_t>(kToolQuery); }));
  const wxPoint inside = note.GetPosition() + wxPoint(note.width / 2, note.height / 2);
  input.MoveTo(inside);
  input.Click(inside);
  ASSERT_TRUE(WaitFor([this] { return View()->TrackKind == TOOL_TEXT && View()->CurrentTool == kToolQuery; }));
  EXPECT_EQ(View()->SelectedText, 0);
  input.Key(WXK_DELETE);
  ASSERT_TRUE(WaitFor([this] { return (Doc()->Texts[0].Flags & 2u) != 0; }));
  EXPECT_LT(DarkPixels(note), letters / 4) << "the note is gone from the screen";

  input.Key('Z', wxMOD_CONTROL);
  ASSERT_TRUE(WaitFor([this] { return (Doc()->Texts[0].Flags & 2u) == 0; }));
  EXPECT_GT(DarkPixels(note), letters * 3 / 4) << "the note is back";
}

TEST_F(AnnotationStory, PicturesOfNotesPushpinsShapesAndTheirDialogs) {
  if (!Started()) GTEST_SKIP() << "no default cartography";
  CZonewrightDoc* doc = Doc();
  CZonewrightView* view = View();
  view->PrepareMapDC(nullptr);
  const wxRect map = ViewOnScreen();
  auto mapAt = [&](int x, int y, float* mx, float* my) {
    const PointL p = view->DcMap.ToLogical({x, y});
    *mx = static_cast<float>(view->DeviceToMapX(p.x));
    *my = static_cast<float>(view->DeviceToMapY(p.y));
  };
  // Notes without background, with a halo and in a box.
  const char* notes[3] = {"Plain note\r\nsecond line", "Halo note", "Boxed note"};
  for (int i = 0; i < 3; ++i) {
    MapText& t = doc->Texts[i];
    t = doc->DefaultText;
    t.Font.Height = -16;
    t.Font.Weight = 700;
    std::strcpy(t.Font.FaceName, "DejaVu Sans");
    t.TextColour = 0x000080;
    t.BackColour = i == 2 ? 0xC0FFFF : 0xFFFFFF;
    t.Style = i == 0 ? 0u : i == 1 ? 1u : 3u;
    t.Flags = 1;
    t.Bounds = RectL{};
    mapAt(40, 40 + 60 * i, &t.X, &t.Y);
    doc->TextStrings[i] = notes[i];
  }
  // Pushpins with and without labels.
  for (int i = 0; i < 3; ++i) {
    MapPushpin& p = doc->Pushpins[i];
    p = doc->DefaultPushpin;
    p.Font = doc->Texts[0].Font;
    p.Font.Height = -14;
    p.Flags = PUSHPIN_IN_USE | (i == 2 ? 0u : PUSHPIN_LABEL_SHOWN) | static_cast<uint32_t>(120 + i);
    p.SymbolColour = i == 0 ? 0x0000FF : 0x008000;
    p.Style = 1;
    p.BackColour = 0xFFFFFF;
    std::snprintf(p.Label, sizeof p.Label, "Pin %d", i + 1);
    mapAt(map.width / 2, 60 + 50 * i, &p.X, &p.Y);
  }
  // A filled rectangle, a hollow ellipse and a dashed line.
  struct ShapeCase {
    uint32_t kind;
    int x1, y1, x2, y2;
    int16_t width, style;
    uint32_t flags;
  };
  const ShapeCase shapes[3] = {{TOOL_RECTANGLE, 300, 220, 420, 300, 2, 0, 1},
                               {TOOL_ELLIPSE, 450, 220, 560, 300, 3, 0, 0},
                               {TOOL_LINE, 300, 330, 560, 380, 1, 1, 0}};
  for (int i = 0; i < 3; ++i) {
    MapSymbol& s = doc->Symbols[i];
    s = MapSymbol{};
    s.Kind = shapes[i].kind;
    s.PenWidth = shapes[i].width;
    s.PenStyle = shapes[i].style;
    s.LineColour = 0x800000;
    s.FillColour = 0x80C0FF;
    s.Flags = shapes[i].flags;
    mapAt(shapes[i].x1, shapes[i].y1, &s.X1, &s.Y1);
    mapAt(shapes[i].x2, shapes[i].y2, &s.X2, &s.Y2);
  }
  view->RequestRedraw(nullptr, true);
  MapSettled();
  Screenshot("annotation-notes-pushpins-shapes");

  // Each dialog, opened by its editing on the map and cancelled.
  auto capture = [this](const std::string& name) {
    input.WhenWindowOpens([this, name](const wxRect& window) {
      SaveWindow(window, name);
      input.Key(WXK_ESCAPE);
    });
  };
  capture("annotation-pushpin-dialog");
  view->SelectedPushpin = 0;
  view->EditPushpin(nullptr, 0, 0);
  EXPECT_TRUE(input.Answered());
  capture("annotation-text-dialog-halo");
  view->SelectedText = 1;
  view->EditTextObject(nullptr, 0, 0);
  EXPECT_TRUE(input.Answered());
  capture("annotation-symbol-style-dialog");
  view->EditShapeStyle(0);
  EXPECT_TRUE(input.Answered());
}

}  // namespace
