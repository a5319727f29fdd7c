// Drags between the map and the hierarchy tree, in one window that holds
// both: a map unit dropped on a tree node joins that territory, a territory
// dragged from the tree onto the map joins the district of the territory
// under the pointer, and on the way the tree scrolls near its edges.
#include <gtest/gtest.h>
#include <wx/app.h>

#include "document/Globals.h"
#include "document/ZonewrightDoc.h"
#include "mapview/DestinationDlg.h"
#include "mapview/ZonewrightView.h"
#include "sidepanel/HierarchyPage.h"
#include "tests/support/ScreenInput.h"
#include "tests/support/TreeAndMapFixture.h"

namespace {

using TreeMapDrag = zw::test::TreeAndMapTest;

TEST_F(TreeMapDrag, AMapUnitDroppedOnATreeNodeJoinsThatTerritory) {
  const int c6 = Unit("C6");
  ASSERT_LT(TreeToView(LabelCentre(north)).x, 0) << "the tree lies left of the map";
  view->OnLButtonDown(MapPixel(5.5f, 0.5f), wxMOD_CONTROL);
  ASSERT_EQ(view->DragItem, c6);
  view->OnMouseMove(MapPixel(3.0f, 0.5f), wxMOD_CONTROL);
  view->OnMouseMove(TreeToView(LabelCentre(north)), wxMOD_CONTROL);
  view->OnLButtonUp(TreeToView(LabelCentre(north)), wxMOD_CONTROL);
  EXPECT_EQ(doc->Units[c6].Item, north);
  EXPECT_EQ(view->DragItem, 0);
  EXPECT_FALSE(view->Flags & VF_BUTTON_DOWN);
  EXPECT_EQ(page->CurItem, north);
  view->OnEditUndo();
  EXPECT_EQ(doc->Units[c6].Item, west);
}

TEST_F(TreeMapDrag, ATerritoryDroppedOnAnotherInTheTreeIsMergedAndTheMapShowsIt) {
  doc->Items[north].Colour = 0xFF0000;  // blue
  doc->Items[south].Colour = 0x00C000;  // green
  view->RedrawImmediately(nullptr, true);
  const wxPoint c4 = MapPixel(3.5f, 0.5f);
  auto shown = [&](wxPoint p) {
    const wxImage image = view->FrontBuffer.ConvertToImage();
    return wxColour(image.GetRed(p.x, p.y), image.GetGreen(p.x, p.y), image.GetBlue(p.x, p.y));
  };
  ASSERT_EQ(shown(c4), wxColour(0, 0, 255));
  // North's node dropped on South's, as the tree's own drag ends; Yes to
  // the merge question.
  ui.QueueAnswer(zw::ID_MSG_YES);
  page->Tree()->DragNode = page->NodeOf(north);
  page->Tree()->Dragging = 1;
  page->Tree()->SelectItem(page->NodeOf(south));
  ASSERT_LT(doc->Items[north].Level, 0) << "merged";
  EXPECT_EQ(doc->Units[Unit("C4")].Item, south);
  // The redraw may wait for the window's paint first.
  EXPECT_TRUE(zw::test::WaitFor([&] { return shown(c4) == wxColour(0, 0xC0, 0); }))
      << "the merged county shows its new territory";
}

TEST_F(TreeMapDrag, ReleasingOverNoNodeOrWithoutADraggedUnitChangesNothing) {
  const int c6 = Unit("C6");
  // Below the last node of the tree.
  const wxPoint empty = TreeToView(wxPoint(20, page->Tree()->GetClientSize().y - 4));
  view->OnLButtonDown(MapPixel(5.5f, 0.5f), wxMOD_CONTROL);
  view->OnMouseMove(empty, wxMOD_CONTROL);
  view->OnLButtonUp(empty, wxMOD_CONTROL);
  EXPECT_EQ(doc->Units[c6].Item, west);
  // A lasso that wanders over the tree is still a lasso of the map.
  int dialogs = 0;
  CDestinationDlg::Script = [&](CDestinationDlg&) { return ++dialogs, false; };
  view->OnLButtonDown(MapPixel(5.5f, 0.5f), 0);
  view->OnMouseMove(TreeToView(LabelCentre(north)), 0);
  view->OnLButtonUp(TreeToView(LabelCentre(north)), 0);
  CDestinationDlg::Script = nullptr;
  EXPECT_EQ(doc->Units[c6].Item, west);
  EXPECT_FALSE(view->Flags & VF_TRACKING_POLYLINE);
}

TEST_F(TreeMapDrag, TheTreeScrollsWhileAMapDragPassesNearItsEdgeAndStopsOnTheDrop) {
  CDragTreeCtrl* tree = page->Tree();
  const int bottom = tree->GetClientSize().y;
  view->OnLButtonDown(MapPixel(5.5f, 0.5f), wxMOD_CONTROL);
  view->OnMouseMove(TreeToView(wxPoint(30, bottom - 3)), wxMOD_CONTROL);
  EXPECT_EQ(tree->ScrollTimerOn, 1);
  EXPECT_EQ(tree->LastMovePoint, wxPoint(30, bottom - 3));
  // Back over the map: the tree stops following.
  view->OnMouseMove(MapPixel(3.0f, 0.5f), wxMOD_CONTROL);
  EXPECT_EQ(tree->ScrollTimerOn, 0);
  view->OnMouseMove(TreeToView(wxPoint(30, bottom - 3)), wxMOD_CONTROL);
  view->OnLButtonUp(TreeToView(LabelCentre(north)), wxMOD_CONTROL);
  EXPECT_EQ(tree->ScrollTimerOn, 0);
}

TEST_F(TreeMapDrag, ATerritoryDraggedFromTheTreeOntoTheMapJoinsTheDistrictUnderThePointer) {
  view->CurrentLevel = LEVEL_DISTRICT;
  view->RedrawImmediately(nullptr, true);
  CDragTreeCtrl* tree = page->Tree();
  bool skip = false;
  tree->HandleLeftDown(LabelCentre(south), skip);
  wxTreeEvent begin(wxEVT_TREE_BEGIN_DRAG, tree, page->NodeOf(south));
  tree->ProcessWindowEvent(begin);
  EXPECT_EQ(view->DragItem, south);
  EXPECT_EQ(view->DragState, kHierarchyTreeState);
  EXPECT_TRUE(view->Flags & VF_BUTTON_DOWN);
  tree->HandleMotion(LabelCentre(south) + wxPoint(0, 4), true);
  const wxPoint overWest = ViewToTree(MapPixel(5.5f, 0.5f));
  tree->HandleMotion(overWest, true);
  // Without Ctrl the map drops nothing, as for a drag on the map.
  tree->HandleLeftUp(overWest, 0);
  EXPECT_EQ(doc->Items[south].Parent, coast);
  EXPECT_FALSE(view->Flags & VF_BUTTON_DOWN);

  tree->HandleLeftDown(LabelCentre(south), skip);
  tree->ProcessWindowEvent(begin);
  tree->HandleMotion(LabelCentre(south) + wxPoint(0, 4), true);
  tree->HandleMotion(overWest, true);
  tree->HandleLeftUp(overWest, wxMOD_CONTROL);
  EXPECT_EQ(doc->Items[south].Parent, hills);
  EXPECT_EQ(tree->GetItemParent(page->NodeOf(south)), page->NodeOf(hills));
  EXPECT_EQ(view->DragItem, 0);
  EXPECT_FALSE(view->Flags & VF_BUTTON_DOWN);
  EXPECT_FALSE(tree->DragNode.IsOk());
  view->OnEditUndo();
  EXPECT_EQ(doc->Items[south].Parent, coast);
}

TEST_F(TreeMapDrag, AReleaseInsideTheTreeLeavesNoMapDragBehind) {
  CDragTreeCtrl* tree = page->Tree();
  bool skip = false;
  tree->HandleLeftDown(LabelCentre(west), skip);
  wxTreeEvent begin(wxEVT_TREE_BEGIN_DRAG, tree, page->NodeOf(west));
  tree->ProcessWindowEvent(begin);
  tree->HandleMotion(LabelCentre(west) + wxPoint(0, 4), true);
  tree->HandleMotion(LabelCentre(coast), true);
  tree->HandleLeftUp(LabelCentre(coast), 0);
  EXPECT_EQ(doc->Items[west].Parent, coast);
  EXPECT_FALSE(view->Flags & VF_BUTTON_DOWN);
  // A later plain move over the tree starts no scrolling.
  tree->HandleMotion(wxPoint(30, tree->GetClientSize().y - 3), false);
  EXPECT_EQ(tree->ScrollTimerOn, 0);
}

// The tree forwards the program's Ctrl shortcuts: Ctrl+Z and Ctrl+A undo and
// redo the map's last action.
TEST_F(TreeMapDrag, CtrlZAndCtrlAInTheTreeUndoAndRedo) {
  const int c6 = Unit("C6");
  view->OnLButtonDown(MapPixel(5.5f, 0.5f), wxMOD_CONTROL);
  view->OnLButtonUp(TreeToView(LabelCentre(north)), wxMOD_CONTROL);
  ASSERT_EQ(doc->Units[c6].Item, north);
  EXPECT_FALSE(page->Tree()->HandleKeyDown('Z', true)) << "the key is the shortcut's";
  EXPECT_EQ(doc->Units[c6].Item, west);
  page->Tree()->HandleKeyDown('A', true);
  EXPECT_EQ(doc->Units[c6].Item, north);
}

}  // namespace
