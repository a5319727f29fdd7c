// The Alignment tool driven through the view's mouse handlers: clicks and
// lassos select by the label points, the Destination dialog (scripted)
// names the target, and every action undoes as one group.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "document/Globals.h"
#include "document/ZonewrightDoc.h"
#include <wx/app.h>
#include <wx/frame.h>

#include "mapview/DestinationDlg.h"
#include "mapview/ZonewrightView.h"
#include "tests/support/ChainChecks.h"
#include "tests/support/JournalFixture.h"

namespace {

// Counties C1..C6 (units 1..6) are unit squares side by side from x = 0;
// their label points lie at their centres (i + 0.5, 0.5).
class AlignmentTool : public zw::test::JournalDocumentTest {
 protected:
  void SetUp() override {
    JournalDocumentTest::SetUp();
    ASSERT_TRUE(Load());
    view->AlignmentLayer = 1;
    view->CurrentLevel = LEVEL_TERRITORY;
    view->DetachedClientSize = wxSize(600, 300);
    view->Zoom = 1.0f;
    view->CenterX = 3.0f;
    view->CenterY = 0.5f;
    view->MapReady = 1;
    view->PrepareMapDC(nullptr);
    // The layers are shown, so every redraw after an action marks the units
    // drawn again, as on screen (hit tests only see drawn units).
    for (int L : {1, 2}) {
      doc->Layers[L].Flags |= LAYER_DISPLAYED;
      doc->DrawOrder[L - 1] = L;
    }
    const float extent[4] = {-0.5f, 6.5f, -1.0f, 2.0f};
    std::memcpy(view->Extent, extent, sizeof extent);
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
    JournalDocumentTest::TearDown();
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
  // Label points of items come from the label pass; set the territory's here.
  doc->Items[west].Geometry.LabelX = 1.0f;
  doc->Items[west].Geometry.LabelY = 0.5f;
  view->CurrentLevel = LEVEL_DISTRICT;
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

}  // namespace
