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
    for (int u = 1; u <= doc->UnitCount; ++u) doc->Units[u].Flags |= UNIT_DRAWN;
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

}  // namespace
