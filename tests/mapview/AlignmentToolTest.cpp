// The Alignment tool driven through the view's mouse handlers: clicks and
// lassos select by the label points, the Destination dialog (scripted)
// names the target, and every action undoes as one group.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <cstring>
#include <string>
#include <vector>

#include "document/Globals.h"
#include "document/LevelNames.h"
#include "document/ZonewrightDoc.h"
#include <wx/app.h>
#include <wx/frame.h>

#include <wx/dcmemory.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>

#include "mapview/DestinationDlg.h"
#include "mapview/ItemColorCombo.h"
#include "mapview/SelectSourceDlg.h"
#include "mapview/ViewLifecycle.h"
#include "mapview/ZonewrightView.h"
#include "platform/Text.h"
#include "platform/gui/ModalDialog.h"
#include "tests/shell/WindowCapture.h"
#include "tests/support/ChainChecks.h"
#include "tests/support/JournalMapFixture.h"

namespace {

// Counties C1..C6 (units 1..6) are unit squares side by side from x = 0;
// their label points lie at their centres (i + 0.5, 0.5).
class AlignmentTool : public zw::test::JournalMapTest {
 protected:
  void SetUp() override {
    JournalMapTest::SetUp();
    ASSERT_TRUE(Load());
    // The layers are shown, so every redraw after an action marks the units
    // drawn again, as on screen (hit tests only see drawn units).
    ShowMap();
    view->PrepareMapDC(nullptr);
    view->RedrawImmediately(nullptr, true);
    for (int u = 1; u <= 6; ++u) ASSERT_TRUE(doc->Units[u].Flags & UNIT_DRAWN) << u;
    view->SetTool(TOOL_ALIGNMENT);
    alpha = AddItem(LEVEL_TERRITORY, "Alpha", 2);
    CDestinationDlg::Script = [this](CDestinationDlg& dlg) {
      ++dialogs;
      dlg.SelectedEntry = -1;
      dlg.TypedText = typed;
      return answer;
    };
  }
  void TearDown() override {
    CDestinationDlg::Script = nullptr;
    JournalMapTest::TearDown();
  }

  wxPoint Pixel(float x, float y) {
    view->PrepareMapDC(nullptr);
    const PointL d = view->DcMap.ToDevice(view->MapToDevice(x, y));
    return {d.x, d.y};
  }
  void Click(float x, float y, int keys = 0) {
    view->OnLButtonDown(Pixel(x, y), keys);
    view->OnLButtonUp(Pixel(x, y), keys);
  }
  // A closed path through the points, one vertex per corner and enough in
  // between that every leg records vertices.
  void Lasso(const std::vector<std::pair<float, float>>& corners, int keys = 0) {
    view->OnLButtonDown(Pixel(corners[0].first, corners[0].second), keys);
    for (size_t c = 1; c <= corners.size(); ++c) {
      const auto a = corners[c - 1], b = corners[c % corners.size()];
      for (int s = 1; s <= 8; ++s) {
        const float t = s / 8.0f;
        view->OnMouseMove(Pixel(a.first + (b.first - a.first) * t, a.second + (b.second - a.second) * t), keys);
      }
    }
    view->OnLButtonUp(Pixel(corners[0].first, corners[0].second), keys);
  }
  std::vector<int> Items(std::initializer_list<int> units) const {
    std::vector<int> out;
    for (int u : units) out.push_back(doc->Units[u].Item);
    return out;
  }

  int alpha = 0;
  int dialogs = 0;
  bool answer = true;
  std::string typed = "Alpha";
};

TEST_F(AlignmentTool, AClickAssignsTheUnitUnderThePointer) {
  Click(1.5f, 0.5f);
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(Items({1, 2, 3}), (std::vector<int>{3, alpha, 3}));
  EXPECT_FALSE(doc->Units[2].Flags & UNIT_SELECTED);
  EXPECT_EQ(view->PolyCount, 0);
  EXPECT_FALSE(view->Flags & VF_TRACKING_POLYLINE);
}

TEST_F(AlignmentTool, ALassoAssignsExactlyTheUnitsWhoseLabelPointsItEncloses) {
  // Around the centres of C2 and C3 (and half of C4, whose centre stays out).
  Lasso({{1.2f, -0.4f}, {3.3f, -0.4f}, {3.3f, 1.4f}, {1.2f, 1.4f}});
  EXPECT_EQ(Items({1, 2, 3, 4, 5}), (std::vector<int>{3, alpha, alpha, 3, 3}));
  EXPECT_TRUE(zw::test::ChainsConsistent(*doc));
  view->OnEditUndo();  // one group
  EXPECT_EQ(Items({2, 3}), (std::vector<int>{3, 3}));
}

TEST_F(AlignmentTool, ASmallLassoCountsAsAClickAtTheReleasePoint) {
  // Press over C1, two vertices on the way, release over C5: a click on C5.
  view->OnLButtonDown(Pixel(0.5f, 0.5f), 0);
  view->OnMouseMove(Pixel(2.5f, 0.5f), 0);
  view->OnMouseMove(Pixel(4.5f, 0.5f), 0);
  ASSERT_LT(view->PolyCount, 10);
  view->OnLButtonUp(Pixel(4.5f, 0.5f), 0);
  EXPECT_EQ(Items({1, 3, 5}), (std::vector<int>{3, 3, alpha}));
}

TEST_F(AlignmentTool, ShiftSkipsTheDialogAndUsesTheCurrentItem) {
  doc->CurrentItem[LEVEL_TERRITORY] = alpha;
  Click(2.5f, 0.5f, wxMOD_SHIFT);
  EXPECT_EQ(dialogs, 0);
  EXPECT_EQ(doc->Units[3].Item, alpha);
}

TEST_F(AlignmentTool, TheTypedNameChoosesCreatesOrCancels) {
  struct Case {
    const char* typed;
    bool ok;
    bool assigned;
    bool created;
  };
  const Case cases[] = {
      {"aLPHA", true, true, false},  // an existing item in other letter case
      {"Zulu", true, true, true},    // a new name creates the item
      {"", true, false, false},      // an empty text cancels
      {"Alpha", false, false, false},  // Cancel
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    MoveUnit(4, 3);
    const int items = doc->ItemCount;
    typed = c.typed;
    answer = c.ok;
    Click(3.5f, 0.5f);
    EXPECT_EQ(doc->ItemCount, items + (c.created ? 1 : 0));
    EXPECT_EQ(doc->Units[4].Item != 3, c.assigned);
    if (c.assigned) {
      EXPECT_STRCASEEQ(doc->Items[doc->Units[4].Item].Name, c.typed);
    }
    EXPECT_FALSE(doc->Units[4].Flags & UNIT_SELECTED);
    if (c.created) {
      const int zulu = doc->ItemCount;
      view->OnEditUndo();  // the unit and the new item go back together
      EXPECT_EQ(doc->Units[4].Item, 3);
      EXPECT_LT(doc->Items[zulu].Level, 0);
    }
  }
}

TEST_F(AlignmentTool, UnassignedOnlyModeLeavesAssignedUnitsWhereTheyAre) {
  const int bravo = AddItem(LEVEL_TERRITORY, "Bravo", 2);
  MoveUnit(2, bravo);
  CDestinationDlg::Script = [](CDestinationDlg& dlg) {
    dlg.SelectedEntry = -1;
    dlg.TypedText = "Alpha";
    dlg.ChosenMode = DEST_UNASSIGNED_ONLY;
    return true;
  };
  Lasso({{1.2f, -0.4f}, {3.8f, -0.4f}, {3.8f, 1.4f}, {1.2f, 1.4f}});
  EXPECT_EQ(Items({2, 3}), (std::vector<int>{bravo, alpha}));
}

TEST_F(AlignmentTool, AtDistrictLevelALassoMovesWholeTerritories) {
  const int d1 = AddItem(LEVEL_DISTRICT, "D1", 1);
  const int west = AddItem(LEVEL_TERRITORY, "West", 2);
  MoveUnit(1, west);
  MoveUnit(2, west);
  // The drawing at district shading places the territory's label point.
  view->CurrentLevel = LEVEL_DISTRICT;
  view->RedrawImmediately(nullptr, true);
  typed = "D1";
  Lasso({{0.6f, -0.4f}, {1.4f, -0.4f}, {1.4f, 1.4f}, {0.6f, 1.4f}});
  EXPECT_EQ(doc->Items[west].Parent, d1);
  EXPECT_EQ(Items({1, 2}), (std::vector<int>{west, west}));
  view->OnEditUndo();
  EXPECT_EQ(doc->Items[west].Parent, 2);
  EXPECT_TRUE(zw::test::ChainsConsistent(*doc));
}

TEST_F(AlignmentTool, CtrlDragDropsAUnitOntoAnother) {
  MoveUnit(5, alpha);
  Click(5.5f, 0.5f, wxMOD_CONTROL);  // press and release on the same unit: its own territory
  view->OnLButtonDown(Pixel(0.5f, 0.5f), wxMOD_CONTROL);
  view->OnMouseMove(Pixel(3.0f, 0.5f), wxMOD_CONTROL);
  view->OnLButtonUp(Pixel(4.5f, 0.5f), wxMOD_CONTROL);
  EXPECT_EQ(doc->Units[1].Item, alpha);
  EXPECT_EQ(dialogs, 0);
  // A drag released without Ctrl drops nothing, and a later Ctrl release
  // finds no stale dragged object.
  view->OnLButtonDown(Pixel(2.5f, 0.5f), wxMOD_CONTROL);
  view->OnLButtonUp(Pixel(4.5f, 0.5f), 0);
  EXPECT_EQ(view->DragItem, 0);
  EXPECT_EQ(doc->Units[3].Item, 3);
}

// What the map shows at a map point after the last drawing.
wxColour ShownAt(CZonewrightView& view, wxPoint p) {
  const wxImage image = view.FrontBuffer.ConvertToImage();
  return wxColour(image.GetRed(p.x, p.y), image.GetGreen(p.x, p.y), image.GetBlue(p.x, p.y));
}

TEST_F(AlignmentTool, ADroppedUnitAndAnUndoneAlignmentShowTheirNewColours) {
  doc->Items[alpha].Colour = 0xFF0000;  // blue
  MoveUnit(5, alpha);
  view->RedrawImmediately(nullptr, true);
  const wxColour blue(0, 0, 255);
  ASSERT_EQ(ShownAt(*view, Pixel(4.5f, 0.5f)), blue);
  ASSERT_NE(ShownAt(*view, Pixel(0.5f, 0.5f)), blue);
  // C1 dragged onto C5 takes Alpha's colour on the map at once.
  view->OnLButtonDown(Pixel(0.5f, 0.5f), wxMOD_CONTROL);
  view->OnLButtonUp(Pixel(4.5f, 0.5f), wxMOD_CONTROL);
  ASSERT_EQ(doc->Units[1].Item, alpha);
  EXPECT_EQ(ShownAt(*view, Pixel(0.5f, 0.5f)), blue);
  // Undone while C1 was off the map: the whole map is drawn again.
  doc->Units[1].Flags &= ~UNIT_DRAWN;
  view->UnitRects[1] = RectL{};
  view->OnEditUndo();
  EXPECT_EQ(doc->Units[1].Item, 3);
  EXPECT_NE(ShownAt(*view, Pixel(0.5f, 0.5f)), blue);
}

TEST_F(AlignmentTool, CtrlHeldBeforeThePointerTravelsTurnsTheLassoIntoADrag) {
  MoveUnit(5, alpha);
  view->OnLButtonDown(Pixel(0.5f, 0.5f), 0);
  ASSERT_TRUE(view->Flags & VF_TRACKING_POLYLINE);
  view->Flags |= VF_BUTTON_DOWN;  // as the window's press handler leaves it
  view->OnMouseMove(Pixel(0.6f, 0.5f), wxMOD_CONTROL);
  EXPECT_FALSE(view->Flags & VF_TRACKING_POLYLINE);
  EXPECT_EQ(view->PolyCount, 0);
  EXPECT_EQ(view->DragItem, 1);
  view->OnMouseMove(Pixel(3.0f, 0.5f), wxMOD_CONTROL);
  view->OnLButtonUp(Pixel(4.5f, 0.5f), wxMOD_CONTROL);
  EXPECT_EQ(doc->Units[1].Item, alpha);
  EXPECT_EQ(dialogs, 0);
  // Once the lasso has vertices, Ctrl no longer turns it into a drag.
  view->OnLButtonDown(Pixel(0.5f, 0.5f), 0);
  view->Flags |= VF_BUTTON_DOWN;
  view->OnMouseMove(Pixel(2.5f, 0.5f), 0);
  ASSERT_GT(view->PolyCount, 1);
  view->OnMouseMove(Pixel(2.6f, 0.9f), wxMOD_CONTROL);
  EXPECT_TRUE(view->Flags & VF_TRACKING_POLYLINE);
  EXPECT_EQ(view->DragItem, 0);
  view->CancelTracking();
}

TEST_F(AlignmentTool, ALassoSelectsNoUnitOfAHiddenTerritory) {
  MoveUnit(2, alpha);
  MoveUnit(3, alpha);
  doc->Items[alpha].Flags &= ~ITEM_DISPLAYED;
  typed = "Bravo";
  Lasso({{1.2f, -0.4f}, {4.3f, -0.4f}, {4.3f, 1.4f}, {1.2f, 1.4f}});
  const int bravo = doc->Units[4].Item;
  EXPECT_STREQ(doc->Items[bravo].Name, "Bravo");
  EXPECT_EQ(Items({2, 3}), (std::vector<int>{alpha, alpha}));
}

// The same gestures through the mouse events of the created view window.
class AlignmentToolWindow : public AlignmentTool {
 protected:
  void SetUp() override {
    AlignmentTool::SetUp();
    if (HasFatalFailure()) return;
    frame = new wxFrame(nullptr, wxID_ANY, "map", wxDefaultPosition, wxDefaultSize);
    ASSERT_TRUE(view->Create(frame));
    frame->SetClientSize(600, 300);
    frame->Show();
    for (int i = 0; i < 20; ++i) wxTheApp->Yield(true);
    view->MapReady = 1;
    view->RedrawImmediately(nullptr, true);
  }
  void TearDown() override {
    view.reset();  // the window leaves its frame first
    delete frame;
    AlignmentTool::TearDown();
  }
  void Send(wxEventType type, wxPoint at, bool ctrl = false, bool shift = false) {
    wxMouseEvent e(type);
    e.SetPosition(at);
    e.SetControlDown(ctrl);
    e.SetShiftDown(shift);
    e.SetLeftDown(type != wxEVT_LEFT_UP);
    e.SetEventObject(view.get());
    view->ProcessWindowEvent(e);
  }
  wxFrame* frame = nullptr;
};

TEST_F(AlignmentToolWindow, ClickAndLassoThroughTheWindowsMouseEvents) {
  ASSERT_TRUE(view->GetHandle());
  // A click on C2.
  Send(wxEVT_LEFT_DOWN, Pixel(1.5f, 0.5f));
  Send(wxEVT_LEFT_UP, Pixel(1.5f, 0.5f));
  EXPECT_EQ(Items({1, 2, 3}), (std::vector<int>{3, alpha, 3}));
  // A lasso around C4 and C5, dragged with the button held all the way.
  CZonewrightView::LeftButtonHeld = [] { return true; };
  const std::vector<std::pair<float, float>> corners = {{3.2f, -0.4f}, {5.3f, -0.4f}, {5.3f, 1.4f}, {3.2f, 1.4f}};
  Send(wxEVT_LEFT_DOWN, Pixel(corners[0].first, corners[0].second));
  for (size_t c = 1; c <= corners.size(); ++c) {
    const auto a = corners[c - 1], b = corners[c % corners.size()];
    for (int step = 1; step <= 8; ++step) {
      const float t = step / 8.0f;
      Send(wxEVT_MOTION, Pixel(a.first + (b.first - a.first) * t, a.second + (b.second - a.second) * t));
    }
  }
  EXPECT_GE(view->PolyCount, 10);
  Send(wxEVT_LEFT_UP, Pixel(corners[0].first, corners[0].second));
  CZonewrightView::LeftButtonHeld = &CZonewrightView::DisplayLeftButtonHeld;
  EXPECT_EQ(dialogs, 2);
  EXPECT_EQ(Items({3, 4, 5, 6}), (std::vector<int>{3, alpha, alpha, 3}));
  EXPECT_FALSE(view->Flags & VF_TRACKING_POLYLINE);
  // A second territory by a new name, then what the user sees.
  typed = "Bravo";
  Send(wxEVT_LEFT_DOWN, Pixel(0.5f, 0.5f));
  Send(wxEVT_LEFT_UP, Pixel(0.5f, 0.5f));
  const int bravo = doc->Units[1].Item;
  ASSERT_GT(bravo, alpha);
  doc->Items[alpha].Colour = 0xFF0000;  // blue
  doc->Items[bravo].Colour = 0x00C000;  // green
  view->RedrawImmediately(nullptr, true);
  const wxImage picture = view->FrontBuffer.ConvertToImage();
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  picture.SaveFile(zw::test::ArtifactFolder() + "alignment-two-territories.png", wxBITMAP_TYPE_PNG);
  const wxPoint c5 = Pixel(4.5f, 0.5f), c1 = Pixel(0.5f, 0.5f);
  EXPECT_EQ(picture.GetBlue(c5.x, c5.y), 255);
  EXPECT_EQ(picture.GetGreen(c1.x, c1.y), 0xC0);
  view->OnEditUndo();  // the new item and its unit go together
  EXPECT_EQ(doc->Units[1].Item, 3);
  view->OnEditUndo();
  EXPECT_EQ(Items({2, 4, 5}), (std::vector<int>{alpha, 3, 3}));
}

TEST_F(AlignmentToolWindow, ThePointerRestartsTheMapTipTimerAndAPressClosesAnOpenContextMenuOnly) {
  Send(wxEVT_MOTION, Pixel(2.5f, 0.5f));
  EXPECT_TRUE(view->IsTimerRunning(IDT_MAP_TIP));
  Send(wxEVT_LEFT_DOWN, Pixel(2.5f, 0.5f));
  EXPECT_FALSE(view->IsTimerRunning(IDT_MAP_TIP));
  Send(wxEVT_LEFT_UP, Pixel(2.5f, 0.5f));
  EXPECT_EQ(dialogs, 1);
  // With the context menu open the press only closes it, and its release
  // reaches no tool.
  view->ContextMenu = std::make_unique<wxMenu>();
  Send(wxEVT_LEFT_DOWN, Pixel(4.5f, 0.5f));
  EXPECT_EQ(view->ContextMenu, nullptr);
  EXPECT_FALSE(view->Flags & VF_TRACKING_POLYLINE);
  Send(wxEVT_LEFT_UP, Pixel(4.5f, 0.5f));
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(doc->Units[5].Item, 3);
}

// Exposes the entry drawing of the colour combo.
class ComboUnderTest : public CItemColorCombo {
 public:
  using CItemColorCombo::CItemColorCombo;
  wxImage Entry(int entry, int flags) const {
    wxBitmap bitmap(120, 18, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxRED_BRUSH);
    dc.Clear();
    OnDrawItem(dc, wxRect(0, 0, 120, 18), entry, flags);
    dc.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
  }
};

TEST_F(AlignmentToolWindow, TheColourComboDrawsASwatchAndTheFocusedEntryOnNavy) {
  doc->Items[alpha].Colour = 0x00C000;  // green
  auto* combo = new ComboUnderTest(frame, 1247, false);
  combo->AddItem(alpha);
  EXPECT_EQ(combo->ItemAt(0), alpha);
  EXPECT_EQ(combo->ItemAt(1), -1);
  struct Case {
    int flags;
    wxColour background, text;
  };
  for (const Case& c : {Case{0, *wxWHITE, *wxBLACK}, Case{wxODCB_PAINTING_SELECTED, wxColour(0, 0, 128), *wxWHITE}}) {
    const wxImage entry = combo->Entry(0, c.flags);
    // The swatch: inset by 2, as high as the entry less 4, black outline.
    EXPECT_EQ(wxColour(entry.GetRed(8, 9), entry.GetGreen(8, 9), entry.GetBlue(8, 9)), wxColour(0, 0xC0, 0));
    EXPECT_EQ(wxColour(entry.GetRed(2, 9), entry.GetGreen(2, 9), entry.GetBlue(2, 9)), *wxBLACK);
    EXPECT_EQ(wxColour(entry.GetRed(1, 9), entry.GetGreen(1, 9), entry.GetBlue(1, 9)), c.background);
    EXPECT_EQ(wxColour(entry.GetRed(118, 1), entry.GetGreen(118, 1), entry.GetBlue(118, 1)), c.background);
    // The name is drawn right of the swatch in the entry's text colour.
    bool text = false;
    for (int x = 22; x < 80 && !text; ++x)
      for (int y = 2; y < 16 && !text; ++y)
        text = wxColour(entry.GetRed(x, y), entry.GetGreen(x, y), entry.GetBlue(x, y)) == c.text;
    EXPECT_TRUE(text) << c.flags;
  }
  combo->Destroy();
}

// The real dialogs, driven from inside their modal loops.
class DestinationDialogs : public AlignmentToolWindow {
 protected:
  void SetUp() override {
    AlignmentToolWindow::SetUp();
    CDestinationDlg::Script = nullptr;
  }
  void TearDown() override {
    SetModalDialogHook({});
    CSelectSourceDlg::Script = nullptr;
    AlignmentToolWindow::TearDown();
  }
  // What one run of a dialog showed: caption, a label, the list and which
  // radio button was on; then act ends it.
  struct Shown {
    std::string caption, label;
    std::vector<std::string> entries;
    int selection = -2;
    int mode = 0;
  };
  void Drive(std::vector<Shown>& shown, int labelId, std::function<void(wxDialog&)> act) {
    SetModalDialogHook([&shown, labelId, act](wxDialog& dialog) {
      dialog.CallAfter([&shown, labelId, act, &dialog] {
        Shown s;
        s.caption = zw::ToCp1252(dialog.GetTitle());
        if (auto* label = dynamic_cast<wxStaticText*>(dialog.FindWindow(labelId)))
          s.label = zw::ToCp1252(label->GetLabel());
        if (auto* combo = dynamic_cast<CItemColorCombo*>(dialog.FindWindow(1247))) {
          for (unsigned i = 0; i < combo->GetCount(); ++i) s.entries.push_back(zw::ToCp1252(combo->GetString(i)));
          s.selection = combo->GetSelection();
        }
        for (int id = 1249; id <= 1252; ++id)
          if (auto* radio = dynamic_cast<wxRadioButton*>(dialog.FindWindow(id)); radio && radio->GetValue()) s.mode = id;
        shown.push_back(s);
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
        zw::test::CaptureWindow(&dialog).ConvertToImage().SaveFile(
            zw::test::ArtifactFolder() + "dialog-" + std::to_string(dialog.GetId()) + ".png", wxBITMAP_TYPE_PNG);
        act(dialog);
      });
    });
  }
  static CItemColorCombo* Combo(wxDialog& d) { return dynamic_cast<CItemColorCombo*>(d.FindWindow(1247)); }
  static void Choose(wxDialog& d, int radioId) { dynamic_cast<wxRadioButton*>(d.FindWindow(radioId))->SetValue(true); }
};

TEST_F(DestinationDialogs, TheDestinationDialogShowsTheLevelsItemsAndTakesATypedNameAndMode) {
  doc->CurrentItem[LEVEL_TERRITORY] = alpha;
  std::vector<Shown> shown;
  Drive(shown, 1303, [](wxDialog& d) {
    Combo(d)->SetValue("Charlie");
    Choose(d, DEST_UNASSIGNED_ONLY);
    d.EndModal(wxID_OK);
  });
  Click(2.5f, 0.5f);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].caption, "Destination");
  EXPECT_EQ(shown[0].label, "Select or enter the destination name:");
  // Every item of the level in index order, the reserved one included; the
  // current item is picked.
  EXPECT_EQ(shown[0].entries, (std::vector<std::string>{"Unassigned", "Alpha"}));
  EXPECT_EQ(shown[0].selection, 1);
  EXPECT_EQ(shown[0].mode, DEST_ALL);
  const int charlie = doc->Units[3].Item;
  ASSERT_GT(charlie, alpha);
  EXPECT_STREQ(doc->Items[charlie].Name, "Charlie");
  EXPECT_EQ(view->DestinationDlg->Mode, DEST_UNASSIGNED_ONLY);

  // The next run opens on the stored mode; Cancel changes nothing.
  Drive(shown, 1303, [](wxDialog& d) { d.EndModal(wxID_CANCEL); });
  Click(4.5f, 0.5f);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1].mode, DEST_UNASSIGNED_ONLY);
  EXPECT_EQ(shown[1].entries, (std::vector<std::string>{"Unassigned", "Alpha", "Charlie"}));
  EXPECT_EQ(doc->Units[5].Item, 3);
  EXPECT_FALSE(doc->Units[5].Flags & UNIT_SELECTED);
}

TEST_F(DestinationDialogs, TheSpecificTerritoryModeAlignsOnlyTheSourceChosenInTheSelectSourceDialog) {
  const int bravo = AddItem(LEVEL_TERRITORY, "Bravo", 2);
  MoveUnit(2, alpha);
  MoveUnit(3, bravo);
  view->RedrawImmediately(nullptr, true);
  std::vector<Shown> destination, source;
  Drive(destination, 1303, [this, &source](wxDialog& d) {
    Combo(d)->SetValue("Delta");
    Choose(d, DEST_SOURCE_ONLY);
    // The Select Source dialog follows once this one has ended.
    Drive(source, 1337, [](wxDialog& s) {
      CItemColorCombo* combo = Combo(s);
      for (unsigned i = 0; i < combo->GetCount(); ++i)
        if (combo->GetString(i) == "Bravo") combo->SetSelection(static_cast<int>(i));
      s.EndModal(wxID_OK);
    });
    d.EndModal(wxID_OK);
  });
  // Around C2 (Alpha), C3 (Bravo) and C4 (unassigned).
  Lasso({{1.2f, -0.4f}, {4.3f, -0.4f}, {4.3f, 1.4f}, {1.2f, 1.4f}});
  ASSERT_EQ(source.size(), 1u);
  EXPECT_EQ(source[0].caption, "Select " + std::string(g_LevelNames.Names[LEVEL_TERRITORY]));
  EXPECT_EQ(source[0].label, "Select the source " + std::string(g_LevelNames.Names[LEVEL_TERRITORY]) + ":");
  // Only territories that hold selected units are offered.
  EXPECT_NE(std::find(source[0].entries.begin(), source[0].entries.end(), "Alpha"), source[0].entries.end());
  EXPECT_NE(std::find(source[0].entries.begin(), source[0].entries.end(), "Bravo"), source[0].entries.end());
  EXPECT_EQ(std::find(source[0].entries.begin(), source[0].entries.end(), "Delta"), source[0].entries.end());
  const int delta = doc->Units[3].Item;
  EXPECT_STREQ(doc->Items[delta].Name, "Delta");
  EXPECT_EQ(Items({2, 4}), (std::vector<int>{alpha, 3}));
  EXPECT_EQ(view->SelectSourceDlg->SourceItem, bravo);
}

}  // namespace
