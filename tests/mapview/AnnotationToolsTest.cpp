// The annotation tools through the view's mouse dispatch on the journal's
// small map: shapes drawn in any direction, notes placed through the Text
// dialog, an annotation selected, moved and resized with the Query tool, a
// pushpin dragged, Delete with its Undo, the Clear All commands, and a
// shape's style taken over by the next one of its kind.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <cstdio>
#include <functional>

#include "document/ZonewrightDoc.h"
#include "mapview/MouseInput.h"
#include "mapview/SymbolStyleDlg.h"
#include "mapview/TextDlg.h"
#include "mapview/ZonewrightView.h"
#include "platform/gui/ModalDialog.h"
#include "shell/ZonewrightApp.h"
#include "tests/support/DialogButtons.h"
#include "tests/mapview/SmallMapView.h"

namespace {

class AnnotationTools : public zw::test::SmallMapTest {
 protected:
  void TearDown() override {
    SetModalDialogHook({});
    SmallMapTest::TearDown();
  }
  void Press(int x, int y, int keys = 0) { view->OnLButtonDown(wxPoint(x, y), keys); }
  void Move(int x, int y, int keys = 0) { view->OnMouseMove(wxPoint(x, y), keys); }
  void Release(int x, int y, int keys = 0) { view->OnLButtonUp(wxPoint(x, y), keys); }
  void Drag(wxPoint from, wxPoint to, int keys = 0) {
    Press(from.x, from.y, keys);
    Move((from.x + to.x) / 2, (from.y + to.y) / 2, keys);
    Move(to.x, to.y, keys);
    Release(to.x, to.y, keys);
  }
  PointL Logical(int x, int y) const { return view->DcMap.ToLogical({x, y}); }
  float MapX(int x) const { return static_cast<float>(view->DeviceToMapX(Logical(x, 0).x)); }
  float MapY(int y) const { return static_cast<float>(view->DeviceToMapY(Logical(0, y).y)); }
  RectL Frame(int l, int t, int r, int b) const {
    const PointL a = Logical(l, t), c = Logical(r, b);
    return {a.x, a.y, c.x, c.y};
  }
  int ShapesInUse() const {
    int n = 0;
    for (const MapSymbol& s : doc->Symbols) n += s.Kind != 0 ? 1 : 0;
    return n;
  }
  // Runs `act` inside the next modal dialog's loop; it must end it.
  void OnNextDialog(std::function<void(wxDialog&)> act) {
    SetModalDialogHook([act](wxDialog& dialog) { dialog.CallAfter([&dialog, act] { act(dialog); }); });
  }
  int HandleCount() const {
    int n = 0;
    for (const RectL& r : view->HandleRects) n += r.left < r.right ? 1 : 0;
    return n;
  }
  // A note in slot `slot` whose frame covers the device rectangle.
  void PutText(int slot, int l, int t, int r, int b) {
    MapText& text = doc->Texts[slot];
    text.Flags = 1;
    text.X = MapX(l);
    text.Y = MapY(t);
    text.Bounds = Frame(l, t, r, b);
    doc->TextStrings[slot] = "Note";
  }
};

TEST_F(AnnotationTools, ShapesAreStoredAsDrawnOrNormalised) {
  struct Case {
    uint32_t tool;
    wxPoint from, to;
    int keys;
    wxPoint first, second;  // the stored corners, as device points
  };
  const Case cases[] = {
      // Right to left and bottom to top: a rectangle is normalised.
      {TOOL_RECTANGLE, {300, 250}, {100, 50}, 0, {100, 50}, {300, 250}},
      // A line keeps its end points in the order drawn.
      {TOOL_LINE, {300, 250}, {100, 50}, 0, {300, 250}, {100, 50}},
      // Ctrl: a circle whose diameter is the larger side.
      {TOOL_ELLIPSE, {100, 100}, {180, 140}, wxMOD_CONTROL, {100, 100}, {180, 180}},
      {TOOL_ELLIPSE, {100, 100}, {130, 40}, wxMOD_CONTROL, {100, 40}, {160, 100}},
  };
  int slot = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(slot);
    view->SetTool(c.tool);
    doc->SetModifiedFlag(false);
    Drag(c.from, c.to, c.keys);
    const MapSymbol& s = doc->Symbols[slot];
    ASSERT_EQ(s.Kind, c.tool);
    EXPECT_NEAR(s.X1, MapX(c.first.x), 1e-4);
    EXPECT_NEAR(s.Y1, MapY(c.first.y), 1e-4);
    EXPECT_NEAR(s.X2, MapX(c.second.x), 1e-4);
    EXPECT_NEAR(s.Y2, MapY(c.second.y), 1e-4);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(view->TrackKind, 0) << "a new shape is not being edited";
    ++slot;
  }
  // A click without a drag makes nothing.
  view->SetTool(TOOL_RECTANGLE);
  Press(50, 60);
  Release(50, 60);
  EXPECT_EQ(ShapesInUse(), slot);
  EXPECT_EQ(view->SelectedShape, -1);
  // With all 100 slots taken the tool draws nothing.
  for (MapSymbol& s : doc->Symbols) s.Kind = s.Kind ? s.Kind : TOOL_LINE;
  const MapSymbol last = doc->Symbols[99];
  Drag({10, 10}, {90, 90});
  EXPECT_EQ(doc->Symbols[99].X2, last.X2);
  EXPECT_EQ(view->SelectedShape, -1);
}

TEST_F(AnnotationTools, TheTextToolPlacesANoteThroughItsDialogAndTheTemplateFollows) {
  doc->DefaultText.TextColour = 0x00FF00;
  doc->DefaultText.Style = 1;
  view->SetTool(TOOL_TEXT);
  // Cancelled: the slot stays free.
  OnNextDialog([](wxDialog& d) { d.EndModal(wxID_CANCEL); });
  Press(120, 80);
  EXPECT_FALSE(doc->Texts[0].Flags & 1u);
  OnNextDialog([](wxDialog& d) {
    auto& dlg = dynamic_cast<CTextDlg&>(d);
    EXPECT_EQ(dlg.TextStyle.TextColour, 0x00FF00u);
    dlg.Edit()->SetValue("First line\nsecond");
    zw::test::ClickButton(dlg, wxID_OK);
  });
  doc->SetModifiedFlag(false);
  Press(120, 80);
  ASSERT_TRUE(doc->Texts[0].Flags & 1u);
  EXPECT_EQ(doc->TextStrings[0], "First line\r\nsecond");
  EXPECT_NEAR(doc->Texts[0].X, MapX(120), 1e-4);
  EXPECT_NEAR(doc->Texts[0].Y, MapY(80), 1e-4);
  EXPECT_EQ(doc->Texts[0].TextColour, 0x00FF00u);
  EXPECT_EQ(doc->DefaultText.Flags & 1u, 1u) << "the template is the whole record";
  EXPECT_TRUE(doc->IsModified());
}

TEST_F(AnnotationTools, The501stTextIsNotPlaced) {
  for (MapText& t : doc->Texts) t.Flags = 1;
  bool shown = false;
  SetModalDialogHook([&shown](wxDialog& d) {
    shown = true;
    d.CallAfter([&d] { d.EndModal(wxID_CANCEL); });
  });
  view->SetTool(TOOL_TEXT);
  Press(120, 80);
  EXPECT_FALSE(shown);
}

TEST_F(AnnotationTools, AQueriedTextShowsEightHandlesMovesByDragAndResizesByACorner) {
  // Four words laid out in a narrow box, one a line.
  PutText(4, 100, 100, 150, 130);
  doc->TextStrings[4] = "alpha beta gamma delta";
  view->LayoutTextObject(&doc->Texts[4].Bounds, nullptr, 4, true);
  ASSERT_GT(doc->Texts[4].Bounds.bottom - doc->Texts[4].Bounds.top, Logical(0, 30).y - Logical(0, 0).y);
  view->SetTool(TOOL_QUERY);
  Move(140, 115);
  EXPECT_EQ(view->HitKind, 2);
  // Press and release without moving: selected, handles shown.
  Press(140, 115);
  EXPECT_EQ(view->CurrentTool, static_cast<uint32_t>(TOOL_MOVE_RESIZE));
  Release(140, 115);
  EXPECT_EQ(view->CurrentTool, static_cast<uint32_t>(TOOL_QUERY));
  EXPECT_EQ(view->SelectedText, 4);
  EXPECT_EQ(view->TrackKind, TOOL_TEXT);
  EXPECT_EQ(HandleCount(), 8);

  // A drag inside moves it by the pointer's travel.
  doc->SetModifiedFlag(false);
  Move(141, 116);
  Drag({141, 116}, {171, 136});
  EXPECT_NEAR(doc->Texts[4].X, MapX(130), 1e-4);
  EXPECT_NEAR(doc->Texts[4].Y, MapY(120), 1e-4);
  EXPECT_TRUE(doc->IsModified());
  EXPECT_EQ(HandleCount(), 8);

  // The bottom-right handle resizes the frame; the anchor stays.
  const RectL before = view->TrackRect;
  const PointL corner = view->DcMap.ToDevice({before.right, before.bottom});
  Move(corner.x, corner.y);
  EXPECT_EQ(view->HandleIndex, 8);
  Press(corner.x, corner.y);
  Move(corner.x + 100, corner.y + 10);
  Move(corner.x + 200, corner.y + 20);
  Release(corner.x + 200, corner.y + 20);
  EXPECT_EQ(view->CurrentTool, static_cast<uint32_t>(TOOL_QUERY));
  EXPECT_NEAR(doc->Texts[4].X, MapX(130), 1e-4);
  EXPECT_EQ(doc->Texts[4].Bounds.left, before.left);
  // Laid out again in the wider box: wider and on fewer lines.
  EXPECT_GT(doc->Texts[4].Bounds.right, before.right);
  EXPECT_LT(doc->Texts[4].Bounds.bottom, before.bottom);
  EXPECT_EQ(view->TrackRect.right, doc->Texts[4].Bounds.right) << "the handles follow the new frame";
}

TEST_F(AnnotationTools, DeleteRemovesTheSelectedPushpinUndoBringsItBackAndASecondDeleteDoesNothing) {
  MapPushpin& pin = doc->Pushpins[2];
  pin.Flags = PUSHPIN_IN_USE | 'x';
  pin.Bounds = Frame(200, 200, 240, 220);
  view->SetTool(TOOL_QUERY);
  Move(220, 210);
  Press(220, 210);
  Release(220, 210);
  ASSERT_EQ(view->TrackKind, TOOL_PUSHPIN);
  EXPECT_TRUE(view->OnKeyDown(WXK_DELETE));
  EXPECT_TRUE(pin.Flags & PUSHPIN_DELETED);
  EXPECT_EQ(view->TrackKind, 0);
  EXPECT_EQ(view->SelectedPushpin, -1);
  ASSERT_EQ(view->UndoLimit, 1);
  EXPECT_EQ(view->UndoLog[0].Action, UNDO_DELETE_ANNOTATION);
  EXPECT_EQ(view->UndoLog[0].Object, 2u);
  EXPECT_EQ(view->UndoLog[0].Old, static_cast<uint32_t>(TOOL_PUSHPIN));
  view->OnEditUndo();
  EXPECT_FALSE(pin.Flags & PUSHPIN_DELETED);
  EXPECT_TRUE(view->OnKeyDown(WXK_DELETE));
  EXPECT_FALSE(pin.Flags & PUSHPIN_DELETED);
  EXPECT_EQ(view->UndoLimit, 1) << "no record without a selection";
  // Esc makes the Query tool current; other keys are not the view's.
  view->SetTool(TOOL_ZOOM_IN);
  EXPECT_TRUE(view->OnKeyDown(WXK_ESCAPE));
  EXPECT_EQ(view->CurrentTool, static_cast<uint32_t>(TOOL_QUERY));
  EXPECT_FALSE(view->OnKeyDown('A'));
}

TEST_F(AnnotationTools, ADraggedPushpinLandsWhereItsFrameWasDropped) {
  MapPushpin& pin = doc->Pushpins[0];
  pin.Flags = PUSHPIN_IN_USE | PUSHPIN_LABEL_SHOWN | 'x';
  pin.Font.Height = -14;
  pin.Font.Weight = 400;
  std::snprintf(pin.Label, sizeof pin.Label, "Depot");
  pin.X = MapX(150);
  pin.Y = MapY(150);
  wxBitmap picture(400, 400);
  {
    wxMemoryDC dc(picture);
    view->DrawPushpin(&dc, 0);
  }
  const PointL a = view->DcMap.ToDevice({pin.Bounds.left, pin.Bounds.top});
  view->SetTool(TOOL_QUERY);
  Move(a.x + 4, a.y + 4);
  ASSERT_EQ(view->HitKind, 1);
  Drag({a.x + 4, a.y + 4}, {a.x + 34, a.y + 24});
  // The anchor travels with the frame, within a pixel of the drawing's rounding.
  const PointL moved = view->DcMap.ToDevice(view->MapToDevice(pin.X, pin.Y));
  EXPECT_NEAR(moved.x, 180, 1);
  EXPECT_NEAR(moved.y, 170, 1);
  EXPECT_EQ(view->CurrentTool, static_cast<uint32_t>(TOOL_QUERY));
}

TEST_F(AnnotationTools, ClearAllTextThenUndoBringsNothingBack) {
  PutText(0, 100, 100, 160, 120);
  PutText(1, 100, 200, 160, 220);
  view->SetTool(TOOL_QUERY);
  Move(130, 110);
  Press(130, 110);
  Release(130, 110);
  ASSERT_TRUE(view->OnKeyDown(WXK_DELETE));
  ASSERT_TRUE(doc->Texts[0].Flags & 2u);
  view->OnEditClearAllText();
  EXPECT_EQ(doc->Texts[0].Flags & 3u, 0u);
  EXPECT_EQ(doc->Texts[1].Flags & 3u, 0u);
  view->OnEditUndo();
  EXPECT_EQ(doc->Texts[0].Flags & 3u, 0u) << "the cleared slot stays free";
  // A new note takes slot 0 again; no later Undo marks it deleted.
  doc->Texts[0].Flags = 1;
  view->OnEditUndo();
  view->OnEditRedo();
  EXPECT_EQ(doc->Texts[0].Flags & 2u, 0u);
}

TEST_F(AnnotationTools, ClearAllPushpinsAndSymbolsFreeEverySlotAndEndTheEditingOfTheirKind) {
  doc->Pushpins[7].Flags = PUSHPIN_IN_USE | PUSHPIN_DELETED | 'x';
  doc->Pushpins[8].Flags = PUSHPIN_IN_USE | 'x';
  doc->Pushpins[8].Bounds = Frame(200, 200, 240, 220);
  doc->Symbols[3].Kind = TOOL_ELLIPSE;
  doc->Symbols[3].Flags = 3;
  view->SetTool(TOOL_QUERY);
  Move(220, 210);
  Press(220, 210);
  Release(220, 210);
  ASSERT_EQ(view->TrackKind, TOOL_PUSHPIN);
  view->OnEditClearAllPushpins();
  // The cleared pushpin is no longer being edited: Delete writes nothing.
  EXPECT_EQ(view->TrackKind, 0);
  view->OnKeyDown(WXK_DELETE);
  EXPECT_EQ(view->UndoLimit, 0);
  EXPECT_EQ(doc->Pushpins[8].Flags & PUSHPIN_IN_USE, 0u);
  view->OnEditClearAllSymbols();
  EXPECT_EQ(doc->Pushpins[7].Flags & (PUSHPIN_IN_USE | PUSHPIN_DELETED), 0u);
  EXPECT_EQ(doc->Symbols[3].Kind, 0u);
  EXPECT_EQ(doc->Symbols[3].Flags & 2u, 0u);
}

TEST_F(AnnotationTools, ARedEllipseMakesTheNextEllipseRed) {
  view->SetTool(TOOL_ELLIPSE);
  Drag({100, 100}, {160, 140});
  ASSERT_EQ(doc->Symbols[0].Kind, static_cast<uint32_t>(TOOL_ELLIPSE));
  ui.QueueColour(0x0000FF);
  OnNextDialog([](wxDialog& d) {
    auto& dlg = dynamic_cast<CSymbolStyleDlg&>(d);
    auto* filled = dynamic_cast<wxRadioButton*>(dlg.FindWindow(CSymbolStyleDlg::ID_FILLED));
    filled->SetValue(true);
    wxCommandEvent chosen(wxEVT_RADIOBUTTON, CSymbolStyleDlg::ID_FILLED);
    chosen.SetEventObject(filled);
    filled->ProcessWindowEvent(chosen);
    wxMouseEvent twice(wxEVT_LEFT_DCLICK);
    twice.SetEventObject(dlg.Swatch());
    dlg.Swatch()->ProcessWindowEvent(twice);
    zw::test::ClickButton(dlg, wxID_OK);
  });
  view->SetTool(TOOL_QUERY);
  // The ellipse's edge at its right middle.
  view->OnRButtonDown(wxPoint(130, 120), 0);
  EXPECT_EQ(doc->Symbols[0].FillColour, 0x0000FFu);
  EXPECT_EQ(doc->Symbols[0].Flags & 1u, 1u);
  view->SetTool(TOOL_ELLIPSE);
  Drag({200, 200}, {260, 240});
  EXPECT_EQ(doc->Symbols[1].FillColour, 0x0000FFu);
  EXPECT_EQ(doc->Symbols[1].Flags & 1u, 1u);
  // A rectangle keeps its own template.
  view->SetTool(TOOL_RECTANGLE);
  Drag({20, 300}, {60, 340});
  EXPECT_EQ(doc->Symbols[2].Flags & 1u, 0u);
}

}  // namespace
