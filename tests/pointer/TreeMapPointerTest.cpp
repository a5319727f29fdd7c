// Drags between the map and the hierarchy tree made with the display's own
// pointer and keyboard, so that the window system decides which window sees
// each move and the release (GTK leaves the pointer with the window where
// the button went down). These tests move the real pointer: they run alone.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "document/ZonewrightDoc.h"
#include "mapview/ZonewrightView.h"
#include "sidepanel/HierarchyPage.h"
#include "tests/support/TreeAndMapFixture.h"

namespace {

class TreeMapPointer : public zw::test::TreeAndMapTest {
 protected:
  static void Settle() {
    for (int i = 0; i < 20; ++i) {
      wxTheApp->Yield(true);
      wxMilliSleep(5);
    }
  }
  // Holds Ctrl and the left button from one screen point to another.
  void CtrlDrag(wxPoint from, wxPoint to) {
    wxUIActionSimulator input;
    input.MouseMove(from);
    Settle();
    input.KeyDown(WXK_CONTROL);
    Settle();
    input.MouseDown();
    Settle();
    for (int step = 1; step <= 10; ++step) {
      input.MouseMove(from + (to - from) * step / 10);
      Settle();
    }
    input.MouseUp();
    Settle();
    input.KeyUp(WXK_CONTROL);
    Settle();
  }
  wxPoint OnScreenMap(float x, float y) { return view->ClientToScreen(MapPixel(x, y)); }
  wxPoint OnScreenLabel(int item) { return page->Tree()->ClientToScreen(LabelCentre(item)); }
};

TEST_F(TreeMapPointer, AUnitDraggedFromTheMapOntoATreeNodeJoinsIt) {
  const int c6 = Unit("C6");
  CtrlDrag(OnScreenMap(5.5f, 0.5f), OnScreenLabel(north));
  EXPECT_EQ(doc->Units[c6].Item, north);
  EXPECT_EQ(view->DragItem, 0);
  EXPECT_FALSE(view->Flags & VF_BUTTON_DOWN);
}

TEST_F(TreeMapPointer, ATerritoryDraggedFromTheTreeOntoTheMapJoinsTheDistrictThere) {
  view->CurrentLevel = LEVEL_DISTRICT;
  view->RedrawImmediately(nullptr, true);
  CtrlDrag(OnScreenLabel(south), OnScreenMap(5.5f, 0.5f));
  EXPECT_EQ(doc->Items[south].Parent, hills);
  EXPECT_EQ(page->Tree()->GetItemParent(page->NodeOf(south)), page->NodeOf(hills));
  EXPECT_FALSE(view->Flags & VF_BUTTON_DOWN);
}

}  // namespace
