// The Find tab as a user works it in the running program: the tab picked
// with the pointer, a county's code typed into the search field, Enter, and
// the map zoomed to that county on the screen.
#include <gtest/gtest.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <cstring>

#include "document/ZonewrightDoc.h"
#include "mapview/ZonewrightView.h"
#include "shell/MainFrame.h"
#include "sidepanel/FindPage.h"
#include "sidepanel/SidePane.h"
#include "sidepanel/UnitListBox.h"
#include "tests/support/RunningProgram.h"

namespace {

using zw::test::WaitFor;

constexpr const char* kNye = "32023";  // a large Nevada county

class FindTabStory : public zw::test::RunningProgramTest {
 protected:
  wxNotebook* Tabs() const { return wxDynamicCast(wxWindow::FindWindowById(CSidePane::kTabControlId, Frame()), wxNotebook); }
  // The screen point of a tab's label, found by the notebook's own hit test.
  wxPoint TabPoint(int tab) const {
    wxNotebook* tabs = Tabs();
    for (int y = 4; y < 40; y += 4)
      for (int x = 2; x < tabs->GetClientSize().x; x += 3)
        if (tabs->HitTest(wxPoint(x, y)) == tab) return tabs->ClientToScreen(wxPoint(x + 8, y));
    ADD_FAILURE() << "no tab " << tab;
    return wxPoint();
  }
  static wxPoint Centre(wxWindow* w) { return w->GetScreenRect().GetPosition() + w->GetSize() / 2; }
};

TEST_F(FindTabStory, ACountyCodeTypedInTheFindTabAndEnterZoomTheMapToThatCounty) {
  input.Click(TabPoint(CSidePane::kTabFind));
  ASSERT_TRUE(WaitFor([this] { return Tabs()->GetSelection() == CSidePane::kTabFind; }));
  CFindPage* page = g_pSidePane->FindPage();
  input.Click(Centre(page->FindWindow(CFindPage::ID_CODE_RADIO)));
  ASSERT_TRUE(WaitFor([page] { return page->ByCode == 1; })) << "the Code button switches the order";
  input.Click(Centre(page->SearchEdit()));
  ASSERT_TRUE(WaitFor([page] { return page->SearchEdit()->HasFocus(); }));

  ASSERT_TRUE(MapSettled());
  const float zoom = View()->Zoom, x = View()->CenterX, y = View()->CenterY;
  const wxImage before = View()->FrontBuffer.ConvertToImage();
  const int nye = County(kNye);
  input.Type(kNye);
  ASSERT_TRUE(WaitFor([nye] { return g_nFoundUnit == nye; })) << "the county's row is selected while typing";
  Screenshot("find-tab-typed");
  input.Key(WXK_RETURN);
  ASSERT_TRUE(WaitFor([&] { return View()->Zoom != zoom; }));
  ASSERT_TRUE(MapSettled());
  EXPECT_GT(View()->Zoom, zoom);
  EXPECT_FLOAT_EQ(View()->CenterX, Doc()->Geometry[nye].LabelX);
  EXPECT_FLOAT_EQ(View()->CenterY, Doc()->Geometry[nye].LabelY);
  EXPECT_TRUE(View()->CenterX != x || View()->CenterY != y);
  // The county fills the middle of the window now: the picture changed.
  const wxImage after = View()->FrontBuffer.ConvertToImage();
  ASSERT_EQ(after.GetSize(), before.GetSize());
  EXPECT_NE(std::memcmp(after.GetData(), before.GetData(), static_cast<size_t>(after.GetWidth()) * after.GetHeight() * 3), 0);
  const wxRect view = ViewOnScreen();
  const wxPoint at = UnitPoint(nye), middle = view.GetPosition() + view.GetSize() / 2;
  EXPECT_NEAR(at.x, middle.x, 3);
  EXPECT_NEAR(at.y, middle.y, 3);
  Screenshot("find-tab-zoomed");
}

}  // namespace
