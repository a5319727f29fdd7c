// A user turns every county name on in Label Selection, then hides one name
// with the Labels tool; a right click off the map opens no menu. The program
// starts as it always does and is driven through the display.
#include <gtest/gtest.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <algorithm>

#include "document/ZonewrightDoc.h"
#include "mapview/LabelSelectionDlg.h"
#include "mapview/ZonewrightView.h"
#include "platform/Text.h"
#include "resources/CommandIds.h"
#include "tests/support/RunningProgram.h"

namespace {

using zw::test::WaitFor;

constexpr int kToolLabels = 32786;
// Large western counties whose names stand well inside them.
constexpr const char* kCandidates[] = {"32023", "04015", "56037", "30071", "41025", "06071"};

class LabelsStory : public zw::test::RunningProgramTest {
 protected:
  int CountiesLayer() const {
    for (int l = 1; l <= Doc()->LayerCount; ++l)
      if (zw::FieldText(Doc()->Layers[l].Name, sizeof Doc()->Layers[l].Name) == "Counties") return l;
    return 0;
  }
  static wxPoint Centre(wxWindow* w) {
    const wxRect r = w->GetScreenRect();
    return wxPoint(r.x + r.width / 2, r.y + r.height / 2);
  }
  // The first row of a list box, on the screen.
  static wxPoint FirstRow(wxWindow* w) {
    const wxRect r = w->GetScreenRect();
    return wxPoint(r.x + r.width / 3, r.y + 8);
  }
  // Whether the drawing placed a name label centred under the unit's anchor.
  bool NamePlaced(int unit) {
    View()->PrepareMapDC(nullptr);
    const UnitGeometry& g = Doc()->Geometry[unit];
    const PointL p = View()->DcMap.ToDevice(View()->MapToDevice(g.LabelX, g.LabelY));
    for (int i = 0; i < View()->PlacedLabelCount; ++i) {
      const RectL& r = View()->PlacedLabelRects[static_cast<size_t>(i)];
      if (std::abs((r.left + r.right) / 2 - p.x) <= 1 && r.top < p.y && r.bottom > p.y) return true;
    }
    return false;
  }
};

TEST_F(LabelsStory, AllCountyNamesOnThenTheLabelsToolHidesOneAndARightClickOffTheMapShowsNoMenu) {
  if (!Started()) GTEST_SKIP() << "no default cartography";
  const int counties = CountiesLayer();
  ASSERT_GT(counties, 0);
  input.WhenWindowOpens([this](const wxRect&) {
    CLabelSelectionDlg* dialog = nullptr;
    for (wxWindow* w : wxTopLevelWindows)
      if (auto* d = dynamic_cast<CLabelSelectionDlg*>(w)) dialog = d;
    ASSERT_NE(dialog, nullptr);
    wxListBox* owners = dialog->Owners();
    wxListBox* fields = dialog->Fields();
    const int entry = owners->FindString("Counties");
    ASSERT_NE(entry, wxNOT_FOUND);
    input.Click(FirstRow(owners));
    for (int i = 0; i < entry; ++i) input.Key(WXK_DOWN);
    input.Click(FirstRow(fields));
    input.Key(WXK_END);
    // The dialog's own controls: the ids recur in other windows.
    input.Click(Centre(dialog->FindWindow(IDC_LABELS_ALL_ON)));
    input.Click(Centre(dialog->FindWindow(IDC_LABEL_BACK_HALO)));
    input.Click(Centre(dialog->FindWindow(wxID_OK)));
  });
  input.Click(ToolButton(kToolLabels));
  ASSERT_TRUE(WaitFor([this] { return View()->CurrentTool == static_cast<uint32_t>(kToolLabels); }));
  EXPECT_TRUE(input.Answered());
  ASSERT_TRUE(MapSettled());
  EXPECT_EQ(View()->LabelTarget, 10 + counties);
  EXPECT_EQ(View()->LabelStyleIndex, 1);
  EXPECT_EQ(Doc()->Layers[counties].Flags & LAYER_NAME_LABELS_MASK, LAYER_NAME_LABELS_ALL) << std::hex << Doc()->Layers[counties].Flags;
  EXPECT_EQ(Doc()->Layers[counties].LabelStyles[1].Flags & 3, 1u) << "halo";
  int named = 0;
  for (const char* code : kCandidates)
    if (NamePlaced(County(code))) {
      named = County(code);
      break;
    }
  ASSERT_GT(named, 0) << "a western county's name is on the map";
  EXPECT_EQ(Doc()->Units[named].NameLabelShown, 1);
  Screenshot("labels-county-names-halo");

  input.Click(UnitPoint(named));
  ASSERT_TRUE(WaitFor([&] { return Doc()->Units[named].NameLabelShown == 0; }));
  ASSERT_TRUE(MapSettled());
  EXPECT_EQ(Doc()->Layers[counties].Flags & LAYER_NAME_LABELS_MASK, LAYER_NAME_LABELS_SOME);
  EXPECT_FALSE(NamePlaced(named));
  EXPECT_TRUE(Doc()->IsModified());
  Screenshot("labels-county-name-hidden");

  // A right click on the county offers Labels and Change Font.
  bool offered = false;
  input.WhenMenuOpens([&](const wxRect&) {
    offered = View()->ContextMenu && View()->ContextMenu->FindItem(zw::WxId(32786)) && View()->ContextMenu->FindItem(zw::WxId(11035));
    input.Key(WXK_ESCAPE);
  });
  input.Click(UnitPoint(named), 3);
  EXPECT_TRUE(WaitFor([this] { return input.Answered(); }));
  EXPECT_TRUE(offered);
  ASSERT_TRUE(WaitFor([this] { return !View()->ContextMenu; }));

  // Off the map, in the Gulf of Mexico: no unit, so no menu.
  bool menuOpened = false;
  input.WhenMenuOpens([&](const wxRect&) {
    menuOpened = true;
    input.Key(WXK_ESCAPE);
  });
  input.Click(MapPoint(-90.0f, 25.0f), 3);
  const wxLongLong until = wxGetLocalTimeMillis() + 600;
  while (wxGetLocalTimeMillis() < until) zw::test::Settle();
  EXPECT_FALSE(menuOpened);
  EXPECT_EQ(View()->CurrentTool, static_cast<uint32_t>(kToolLabels));
}

}  // namespace
