// The Layers tab of the running program, used with the display's pointer:
// a click on a layer's state image shows or hides that layer on the map, a
// double click on a layer opens Layer Properties over the map.
#include <gtest/gtest.h>
#include <wx/app.h>

#include <string>

#include "document/Globals.h"
#include "document/ZonewrightDoc.h"
#include "mapview/ZonewrightView.h"
#include "platform/Text.h"
#include "resources/CommandIds.h"
#include "platform/gui/ImageObject.h"
#include "shell/MainFrame.h"
#include "sidepanel/LayerPropertiesDlg.h"
#include "sidepanel/LayersPage.h"
#include "sidepanel/SidePane.h"
#include "tests/support/RunningProgram.h"

namespace {

using zw::test::WaitFor;

// Fixture that turns a layer's name into its slot, the slot into a point on the screen to click,
// and the map into pictures to compare. The tests drive the tab with the pointer and then read the
// result from the document, the tree and the pixels.
class LayersTabStory : public zw::test::RunningProgramTest {
 protected:
  CLayersPage* Page() const { return Frame()->SidePane()->LayersPage(); }
  // Slots are searched from 1 up, so 0 is free to mean that no loaded layer has the name; callers
  // check for it before they index Layers.
  int LayerNamed(const std::string& name) const {
    for (int k = 1; k < kLayerSlots; ++k)
      if (Doc()->LayerLoaded[k] && zw::FieldText(Doc()->Layers[k].Name, sizeof Doc()->Layers[k].Name) == name)
        return k;
    return 0;
  }
  // The last argument limits the rectangle to the label's text, so its middle is a point on the
  // label itself. The rectangle is in the tree's client coordinates and must be converted before
  // the pointer can use it.
  wxPoint LabelOnScreen(int layer) const {
    wxRect r;
    EXPECT_TRUE(Page()->Tree()->GetBoundingRect(Page()->FindLayerNode(layer), r, true));
    return Page()->Tree()->ClientToScreen(wxPoint(r.x + r.width / 2, r.y + r.height / 2));
  }
  wxPoint StateImageOnScreen(int layer) const {
    wxRect r;
    EXPECT_TRUE(Page()->Tree()->GetBoundingRect(Page()->FindLayerNode(layer), r, true));
    const int y = r.y + r.height / 2;
    // The tree control reports no rectangle for a state image, so the row is probed pixel by pixel
    // from the left edge up to the label until a hit test names both this item and its state
    // image. The point returned lies 4 pixels right of the first hit, off the image's edge.
    for (int x = 0; x < r.x; ++x) {
      int flags = 0;
      if (Page()->Tree()->HitTest(wxPoint(x, y), flags) == Page()->FindLayerNode(layer) &&
          (flags & wxTREE_HITTEST_ONITEMSTATEICON))
        return Page()->Tree()->ClientToScreen(wxPoint(x + 4, y));
    }
    ADD_FAILURE() << "no state image";
    return LabelOnScreen(layer);
  }
  // The map's pixels on the screen, without the overlay scroll bars that
  // fade in and out as the pointer moves.
  wxImage MapOnScreen() {
    MapSettled();
    const wxRect view = ViewOnScreen();
    return input.Capture(wxRect(view.x, view.y, view.width - kScrollBarRoom, view.height - kScrollBarRoom));
  }
  static constexpr int kScrollBarRoom = 24;
  // The map once a whole drawing leaves the picture as it was: the first
  // drawings may still change the window's scroll bars and so its size.
  wxImage SettledMap() {
    // Two pictures in a row must agree. A change of window size gives -1 from DifferentPixels,
    // which is not 0 and so counts as still moving. After ten redraws without a match the last
    // picture is returned and no failure is recorded.
    wxImage last = MapOnScreen();
    for (int i = 0; i < 10; ++i) {
      View()->RequestRedraw(static_cast<const RectL*>(nullptr), true);
      wxImage now = MapOnScreen();
      if (DifferentPixels(last, now) == 0) break;
      last = now;
    }
    return last;
  }
  // Counts the pixels in which at least one of the three colour bytes differs. Pictures of
  // different sizes give -1, which fails both a check for 0 and a check for more than 500, so a
  // resized map cannot pass as equal or as changed.
  static int DifferentPixels(const wxImage& a, const wxImage& b) {
    if (a.GetSize() != b.GetSize()) return -1;
    const unsigned char* p = a.GetData();
    const unsigned char* q = b.GetData();
    int n = 0;
    for (int i = 0; i < a.GetWidth() * a.GetHeight(); ++i, p += 3, q += 3)
      if (p[0] != q[0] || p[1] != q[1] || p[2] != q[2]) ++n;
    return n;
  }
};

TEST_F(LayersTabStory, ClickingALayersStateImageShowsAndHidesThatLayerOnTheMap) {
  ASSERT_EQ(Frame()->SidePane()->SelectedTab(), CSidePane::kTabLayers);
  const int states = LayerNamed("States");
  ASSERT_GT(states, 0);
  ASSERT_NE(states, View()->AlignmentLayer);
  // Only the masked bit is kept, so the test works whether the layer starts shown or hidden.
  const uint32_t shownAtFirst = Doc()->Layers[states].Flags & LAYER_DISPLAYED;
  // The picture must be a settled one: the last check allows no differing pixel, and a late change
  // of the scroll bars would break it.
  const wxImage before = SettledMap();

  input.Click(StateImageOnScreen(states));
  ASSERT_TRUE(WaitFor([&] { return (Doc()->Layers[states].Flags & LAYER_DISPLAYED) != shownAtFirst; }));
  const wxImage toggled = MapOnScreen();
  Screenshot("layers-tab-states-toggled");
  EXPECT_GT(DifferentPixels(before, toggled), 500) << "the state outlines came or went";
  // The tree's image has to follow the flag: a layer shown at first must now carry the hidden
  // image, and the other way round.
  EXPECT_EQ(Page()->Tree()->GetItemState(Page()->FindLayerNode(states)),
            shownAtFirst ? LAYER_STATE_HIDDEN : LAYER_STATE_SHOWN);

  // The second click puts the map back as it was, pixel for pixel: what
  // changed was that layer alone.
  input.Click(StateImageOnScreen(states));
  ASSERT_TRUE(WaitFor([&] { return (Doc()->Layers[states].Flags & LAYER_DISPLAYED) == shownAtFirst; }));
  const wxImage after = MapOnScreen();
  EXPECT_EQ(DifferentPixels(before, after), 0);
}

TEST_F(LayersTabStory, DoubleClickingALayerOpensLayerPropertiesOverTheMap) {
  const int counties = LayerNamed("Counties");
  ASSERT_EQ(counties, View()->AlignmentLayer);
  Screenshot("layers-tab");
  wxRect shown;
  int layerShown = 0;
  // The answer is set up before the double click so that it is in place when the dialog appears.
  // It fills the locals by reference, and they are read only after Answered() is true.
  input.WhenWindowOpens([&](const wxRect& window) {
    shown = window;
    zw::EnsureImageHandlers();
    input.Capture(window).SaveFile(zw::test::ArtifactFolder() + "layer-properties.png", wxBITMAP_TYPE_PNG);
    // The dialog is found by its type among the top-level windows. Its layer has to be read here,
    // before Escape closes it.
    for (wxWindow* w : wxTopLevelWindows)
      if (auto* d = dynamic_cast<CLayerPropertiesDlg*>(w)) layerShown = d->Layer;
    input.Key(WXK_ESCAPE);
  });
  input.DoubleClick(LabelOnScreen(counties));
  ASSERT_TRUE(WaitFor([&] { return input.Answered(); }));
  EXPECT_EQ(layerShown, counties);
  const wxRect map = ViewOnScreen();
  // Only the horizontal centre is checked: with the map at x 300 and 900 wide the centre is 750,
  // and a dialog centred from 742 to 758 passes.
  EXPECT_NEAR(shown.x + shown.width / 2, map.x + map.width / 2, 8) << "centred over the map";
  EXPECT_FALSE(Doc()->IsModified()) << "Escape changes nothing";
}

}  // namespace

namespace {

// Asks the update handlers directly, as the toolkit does before it shows a menu, so no menu has to
// be opened. The answer depends on the layer selected at that moment.
bool MenuEntryEnabled(CZonewrightView* view, int command) {
  wxUpdateUIEvent update(zw::WxId(command));
  view->ProcessWindowEvent(update);
  return update.GetEnabled();
}

TEST_F(LayersTabStory, TheLayersMenuActsOnTheLayerSelectedInTheTab) {
  const int counties = LayerNamed("Counties"), zips = LayerNamed("ZIP Codes");
  ASSERT_GT(zips, 0);
  input.Click(LabelOnScreen(counties));
  // The click has to reach the page before the entries are asked about, because their rules follow
  // the current layer.
  ASSERT_TRUE(WaitFor([&] { return Page()->CurLayer == counties; }));
  EXPECT_TRUE(MenuEntryEnabled(View(), 32828)) << "Properties";
  for (int command : {ID_MAKE_ALIGNMENT_LAYER, ID_BRING_FORWARD, ID_BRING_TO_TOP})
    EXPECT_FALSE(MenuEntryEnabled(View(), command)) << command << ": the alignment layer stays first";

  input.Click(LabelOnScreen(zips));
  ASSERT_TRUE(WaitFor([&] { return Page()->CurLayer == zips; }));
  // The ZIP codes may not be the alignment layer; their labels may overlap.
  ASSERT_FALSE(Doc()->Layers[zips].Flags & LAYER_ALIGNMENT_CANDIDATE);
  for (int command : {ID_MAKE_ALIGNMENT_LAYER, ID_BRING_FORWARD, ID_BRING_TO_TOP})
    EXPECT_FALSE(MenuEntryEnabled(View(), command)) << command;
  ASSERT_TRUE(MenuEntryEnabled(View(), ID_ALLOW_LABEL_OVERLAP));
  const uint32_t overlap = Doc()->Layers[zips].Flags & LAYER_LABELS_OVERLAP;
  wxCommandEvent command(wxEVT_MENU, ID_ALLOW_LABEL_OVERLAP);
  View()->ProcessWindowEvent(command);
  EXPECT_NE(Doc()->Layers[zips].Flags & LAYER_LABELS_OVERLAP, overlap);
  wxUpdateUIEvent update(ID_ALLOW_LABEL_OVERLAP);
  View()->ProcessWindowEvent(update);
  // The update is asked for after the command has flipped the flag: if overlap was 0, the flag is
  // now set and the entry must be ticked.
  EXPECT_EQ(update.GetChecked(), overlap == 0) << "the entry is ticked with the flag";
}

}  // namespace
