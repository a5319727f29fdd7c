// Layer Properties run from the Layers tab in a real modal loop: the copies
// it edits, what OK writes back and applies, what Cancel leaves, and which
// controls each kind of layer offers.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "document/Globals.h"
#include "document/ZonewrightDoc.h"
#include "mapview/ZonewrightView.h"
#include "platform/gui/LineStyleCombo.h"
#include "platform/gui/ModalDialog.h"
#include "sidepanel/HierarchyPage.h"
#include "sidepanel/LayerPropertiesDlg.h"
#include "sidepanel/LayersPage.h"
#include "tests/support/LayersTabFixture.h"

namespace {

using zw::test::kCounties;
using zw::test::kLakes;
using zw::test::kRoads;
using zw::test::kTowns;
using Drive = std::function<void(CLayerPropertiesDlg&)>;

// The event goes to the control's own handler and, being a command event, travels up to the dialog
// if the control does not handle it. A missing control fails the test and returns from here only;
// the drive carries on.
void Send(CLayerPropertiesDlg& d, wxEventType type, int id) {
  wxWindow* control = d.FindWindow(id);
  ASSERT_NE(control, nullptr) << id;
  wxCommandEvent event(type, id);
  event.SetEventObject(control);
  control->GetEventHandler()->ProcessEvent(event);
}
void Click(CLayerPropertiesDlg& d, int id) { Send(d, wxEVT_BUTTON, id); }
void Radio(CLayerPropertiesDlg& d, int id) {
  // SetValue raises no event in wxWidgets, so the one a user's click would cause is sent by hand.
  dynamic_cast<wxRadioButton*>(d.FindWindow(id))->SetValue(true);
  Send(d, wxEVT_RADIOBUTTON, id);
}
// No event follows the change, so the dialog has to read the box itself when the layer is switched
// or OK is pressed.
void Tick(CLayerPropertiesDlg& d, int id, bool on) { dynamic_cast<wxCheckBox*>(d.FindWindow(id))->SetValue(on); }
bool Ticked(CLayerPropertiesDlg& d, int id) { return dynamic_cast<wxCheckBox*>(d.FindWindow(id))->GetValue(); }
// IsThisEnabled reads the control's own state and ignores whether a parent is disabled.
bool Enabled(CLayerPropertiesDlg& d, int id) { return d.FindWindow(id)->IsThisEnabled(); }
// The choice's rows run parallel to ListedLayers, so a layer's position there is its row: with
// Counties, Towns, Lakes and Roads listed, Lakes is row 2. SetSelection is silent, hence the event
// sent after it.
void ChooseLayer(CLayerPropertiesDlg& d, int layer) {
  const auto& listed = d.ListedLayers();
  const auto at = std::find(listed.begin(), listed.end(), layer);
  ASSERT_NE(at, listed.end()) << layer;
  dynamic_cast<wxChoice*>(d.FindWindow(IDC_LAYER_COMBO))->SetSelection(static_cast<int>(at - listed.begin()));
  Send(d, wxEVT_CHOICE, IDC_LAYER_COMBO);
}
CLineStyleCombo& LineStyles(CLayerPropertiesDlg& d) { return *dynamic_cast<CLineStyleCombo*>(d.FindWindow(IDC_LINE_STYLE)); }

class LayerProperties : public zw::test::LayersTabTest {
 protected:
  void SetUp() override {
    LayersTabTest::SetUp();
    // A byte copy of every layer slot, taken once the base has built the document. Changes a test
    // makes to a layer before Run are therefore not in it.
    std::memcpy(before, doc->Layers, sizeof before);
  }
  void TearDown() override {
    SetModalDialogHook(nullptr);
    LayersTabTest::TearDown();
  }
  // Opens the dialog from the tab for `layer`; `drive` runs inside its
  // modal loop and ends it. Returns whether the dialog ran.
  bool Run(int layer, Drive drive) {
    bool ran = false;
    layers->CurLayer = layer;
    SetModalDialogHook([&ran, drive](wxDialog& d) {
      auto* dialog = dynamic_cast<CLayerPropertiesDlg*>(&d);
      // Some other dialog is left undriven and does not count as a run.
      if (!dialog) return;
      ran = true;
      // The drive is queued here and starts when the modal loop handles pending events, so it has
      // to end with OK or Cancel.
      d.CallAfter([dialog, drive] { drive(*dialog); });
    });
    wxCommandEvent command(wxEVT_MENU, ID_LAYER_PROPERTIES);
    // ProcessEvent returns only after the modal loop has ended, which is why the hook may refer to
    // the local flag. The hook is then removed and waiting events are pumped, so callers check a
    // settled state.
    layers->GetEventHandler()->ProcessEvent(command);
    SetModalDialogHook(nullptr);
    Pump();
    return ran;
  }
  // The whole record is compared, so a change to a field that no test names is also noticed.
  bool SameAsBefore(int layer) const { return std::memcmp(&doc->Layers[layer], &before[layer], sizeof before[layer]) == 0; }

  LayerRecord before[kLayerSlots];
};

// Two layers are edited in one session, with a return to the first to show that its copy survived
// the switch. Cancel must then drop both edits, and the document must not count as modified.
TEST_F(LayerProperties, SwitchingLayersKeepsEachEditAndCancelDiscardsThemAll) {
  ASSERT_TRUE(Run(kCounties, [](CLayerPropertiesDlg& d) {
    EXPECT_EQ(d.Layer, kCounties);
    Tick(d, IDC_LABEL_OVERLAP, true);
    ChooseLayer(d, kLakes);
    EXPECT_FALSE(Ticked(d, IDC_LABEL_OVERLAP)) << "Lakes' own box";
    Tick(d, IDC_DISPLAY_LAYER, false);
    ChooseLayer(d, kCounties);
    EXPECT_TRUE(Ticked(d, IDC_LABEL_OVERLAP)) << "the edit of Counties is kept";
    Click(d, wxID_CANCEL);
  }));
  // Slot 0 is passed over; the layers are compared from 1.
  for (int k = 1; k < kLayerSlots; ++k) EXPECT_TRUE(SameAsBefore(k)) << k;
  EXPECT_FALSE(doc->IsModified());
}

TEST_F(LayerProperties, OkWritesEveryEditedCopyAndLeavesTheRestByteForByte) {
  // The node ids are copied first, so that a rebuilt or reordered tree would show as a difference
  // at the end.
  const std::vector<wxTreeItemId> nodes(std::begin(layers->LayerNode), std::end(layers->LayerNode));
  ASSERT_TRUE(Run(kCounties, [](CLayerPropertiesDlg& d) {
    Tick(d, IDC_LABEL_OVERLAP, true);
    // Counties is no longer the layer on show when OK is pressed, so its edit must come from the
    // kept copy, while that of Lakes is still in the controls.
    ChooseLayer(d, kLakes);
    Tick(d, IDC_DISPLAY_LAYER, false);
    Click(d, wxID_OK);
  }));
  EXPECT_TRUE(doc->Layers[kCounties].Flags & LAYER_LABELS_OVERLAP);
  EXPECT_FALSE(doc->Layers[kLakes].Flags & LAYER_DISPLAYED);
  // The tree's state image has to follow the display flag just cleared.
  EXPECT_EQ(layers->Tree()->GetItemState(layers->FindLayerNode(kLakes)), LAYER_STATE_HIDDEN);
  EXPECT_TRUE(doc->IsModified());
  // What was not edited goes back as it was.
  for (int k : {kTowns, kRoads}) EXPECT_TRUE(SameAsBefore(k)) << k;
  // Counties was edited, but only in its flags, so its label styles must come back with the same
  // bytes.
  EXPECT_EQ(std::memcmp(doc->Layers[kCounties].LabelStyles, before[kCounties].LabelStyles,
                        sizeof before[kCounties].LabelStyles), 0);
  // The alignment layer did not change: no node moved.
  EXPECT_EQ(std::vector<wxTreeItemId>(std::begin(layers->LayerNode), std::end(layers->LayerNode)), nodes);
}

// A case gives the stored pen, what the combo should show on opening, the item to choose, and the
// pen expected after OK.
struct LineStyleCase {
  const char* name;
  int layer;
  int32_t penStyle, penWidth;
  int choose;  // combo item, -1: none
  bool comboEnabled;
  int shownItem;  // selected on opening, -1: none
  int32_t expectStyle, expectWidth;
};

class LayerPropertiesLineStyle : public LayerProperties, public testing::WithParamInterface<LineStyleCase> {};

// The stored pen is set directly, then the dialog is opened and left with OK. Without a choice in
// the combo the pen must return unchanged, even when no item matches it.
TEST_P(LayerPropertiesLineStyle, TheLineStyleComboStoresOnlyAChosenStyle) {
  const LineStyleCase& c = GetParam();
  doc->Layers[c.layer].PenStyle = c.penStyle;
  doc->Layers[c.layer].PenWidth = c.penWidth;
  ASSERT_TRUE(Run(c.layer, [&c](CLayerPropertiesDlg& d) {
    CLineStyleCombo& combo = LineStyles(d);
    EXPECT_EQ(combo.IsThisEnabled(), c.comboEnabled);
    EXPECT_EQ(Enabled(d, IDC_LINE_COLOR), c.comboEnabled);
    // An enabled combo holds nine items, numbered 0 to 8; a disabled one is left empty.
    EXPECT_EQ(combo.GetCount(), c.comboEnabled ? 9u : 0u);
    EXPECT_EQ(combo.GetSelection(), c.shownItem);
    // With -1 the combo is not touched, so OK is tried with the selection just as it opened.
    if (c.choose >= 0) combo.SetSelection(c.choose);
    Click(d, wxID_OK);
  }));
  EXPECT_EQ(doc->Layers[c.layer].PenStyle, c.expectStyle);
  EXPECT_EQ(doc->Layers[c.layer].PenWidth, c.expectWidth);
}

// Items 0 and 1 show style 0 at widths 1 and 2, and item 3 stores width 4. Item 5 stores style 2
// with width 1, and item 8 stores style 5 with width 0. Style 7 with width 3 matches no item, so
// it opens at -1 and stays 7 and 3.
INSTANTIATE_TEST_SUITE_P(
    Styles, LayerPropertiesLineStyle,
    testing::Values(LineStyleCase{"roadKeepsItsStyle", kRoads, 3, 2, -1, false, -1, 3, 2},
                    LineStyleCase{"unlistedCodeKeepsItsStyle", kCounties, 7, 3, -1, true, -1, 7, 3},
                    LineStyleCase{"dotChosen", kCounties, 0, 1, 5, true, 0, 2, 1},
                    LineStyleCase{"widthFour", kLakes, 0, 1, 3, true, 0, 0, 4},
                    LineStyleCase{"transparentChosen", kLakes, 0, 2, 8, true, 1, 5, 0}),
    [](const testing::TestParamInfo<LineStyleCase>& info) { return std::string(info.param.name); });

// Each flag says whether a group of controls, or a single box, should be enabled for that layer.
struct ControlsCase {
  const char* name;
  int layer;
  bool codeControls, nameControls, display, makeAlignment;
};

class LayerPropertiesControls : public LayerProperties, public testing::WithParamInterface<ControlsCase> {};

TEST_P(LayerPropertiesControls, EachKindOfLayerOffersItsOwnControls) {
  const ControlsCase& c = GetParam();
  ASSERT_TRUE(Run(c.layer, [&c](CLayerPropertiesDlg& d) {
    for (int id : {IDC_CODE_ALL_ON, IDC_CODE_ALL_OFF, IDC_CODE_FONT, IDC_CODE_BACK_NONE, IDC_CODE_BACK_HALO,
                   IDC_CODE_BACK_BOX, IDC_CODE_BACK_COLOR})
      EXPECT_EQ(Enabled(d, id), c.codeControls) << id;
    for (int id : {IDC_NAME_ALL_ON, IDC_NAME_ALL_OFF, IDC_NAME_FONT, IDC_NAME_SAMPLE, IDC_NAME_BACK_NONE,
                   IDC_NAME_BACK_HALO, IDC_NAME_BACK_BOX, IDC_NAME_BACK_COLOR})
      EXPECT_EQ(Enabled(d, id), c.nameControls) << id;
    // These two are disabled for all the layers tried here, so they have no column in the case.
    EXPECT_FALSE(Enabled(d, IDC_CODE_SOME_ON));
    EXPECT_FALSE(Enabled(d, IDC_POINT_SYMBOL));
    EXPECT_EQ(Enabled(d, IDC_DISPLAY_LAYER), c.display);
    EXPECT_EQ(Enabled(d, IDC_MAKE_ALIGNMENT), c.makeAlignment);
    Click(d, wxID_CANCEL);
  }));
}

// Counties is the alignment layer already, so it can be neither hidden nor made the alignment
// layer. Towns has only name labels and can take over the alignment; Lakes has no label controls
// and offers only the display box.
INSTANTIATE_TEST_SUITE_P(
    Layers, LayerPropertiesControls,
    testing::Values(ControlsCase{"alignmentPolygons", kCounties, true, true, false, false},
                    ControlsCase{"pointsWithoutCodes", kTowns, false, true, true, true},
                    ControlsCase{"noLabels", kLakes, false, false, true, false}),
    [](const testing::TestParamInfo<ControlsCase>& info) { return std::string(info.param.name); });

// Numbers outside the list, zero and negative ones included, fall back to row 0, which is
// Counties, instead of leaving the dialog without a layer.
TEST_F(LayerProperties, ALayerThatIsNotListedOpensTheFirstListedOne) {
  for (int layer : {0, 77, -3}) {
    ASSERT_TRUE(Run(layer, [](CLayerPropertiesDlg& d) {
      EXPECT_EQ(d.Layer, kCounties);
      EXPECT_EQ(dynamic_cast<wxChoice*>(d.FindWindow(IDC_LAYER_COMBO))->GetSelection(), 0);
      EXPECT_EQ(d.ListedLayers(), (std::vector<int>{kCounties, kTowns, kLakes, kRoads}));
      Click(d, wxID_CANCEL);
    })) << layer;
  }
}

TEST_F(LayerProperties, TheAlignmentChangeOfOkKeepsCentreAndScaleAndRefreshesTheHierarchy) {
  const float scale = MapScale(), cx = view->CenterX, cy = view->CenterY;
  // Every item gets a non-zero link, so the clearing done by the alignment change is visible
  // below.
  for (int i = 1; i <= doc->ItemCount; ++i) doc->Items[i].LinkedUnit = 5;
  ASSERT_TRUE(Run(kTowns, [](CLayerPropertiesDlg& d) {
    Tick(d, IDC_MAKE_ALIGNMENT, true);
    ChooseLayer(d, kLakes);
    // The tick belongs to Towns' copy. OK is pressed while Lakes is on show, so the alignment
    // change must come from the kept copy.
    EXPECT_FALSE(Ticked(d, IDC_MAKE_ALIGNMENT)) << "another layer's box";
    Click(d, wxID_OK);
  }));
  EXPECT_EQ(view->AlignmentLayer, kTowns);
  // Towns moves to the front and the others keep their relative order; the map draws in the same
  // order as the tree.
  EXPECT_EQ(TreeOrder(), (std::vector<int>{kTowns, kCounties, kLakes, kRoads}));
  EXPECT_EQ(DrawOrder(), TreeOrder());
  EXPECT_EQ(layers->Tree()->GetItemState(layers->FindLayerNode(kTowns)), LAYER_STATE_ALIGNMENT);
  // The former alignment layer stays shown and only loses its alignment mark.
  EXPECT_EQ(layers->Tree()->GetItemState(layers->FindLayerNode(kCounties)), LAYER_STATE_SHOWN);
  EXPECT_FLOAT_EQ(view->CenterX, cx);
  EXPECT_FLOAT_EQ(view->CenterY, cy);
  // The tolerance is relative, one part in ten thousand, as the scale may be recomputed with
  // rounding.
  EXPECT_NEAR(MapScale(), scale, scale * 1e-4);
  for (int i = 1; i <= doc->ItemCount; ++i) EXPECT_EQ(doc->Items[i].LinkedUnit, 0u) << i;
  EXPECT_TRUE(doc->Items[south].Flags & ITEM_NO_MEMBERS) << "the icons count on the towns";
}

TEST_F(LayerProperties, LabelChoicesReachTheUnitsAndAStrayLayerNumberIsSkipped) {
  const int c2 = Unit("C2"), t1 = Unit("T1", 1002);
  // The label starts on, so the 0 expected at the end proves that it was written.
  doc->Units[t1].NameLabelShown = 1;
  // A unit whose layer is out of range is left alone.
  const int32_t strayLayer = doc->Units[c2].Layer;
  doc->Units[c2].Layer = 99;
  // The status choices write 0 or 1, so a 7 that survives shows the unit was not touched.
  doc->Units[c2].CodeLabelShown = 7;
  ASSERT_TRUE(Run(kCounties, [](CLayerPropertiesDlg& d) {
    Radio(d, IDC_CODE_ALL_ON);
    Radio(d, IDC_NAME_ALL_OFF);
    Click(d, wxID_OK);
  }));
  EXPECT_EQ(doc->Units[c2].CodeLabelShown, 7);
  // The real layer is put back once the skipped unit has been checked.
  doc->Units[c2].Layer = strayLayer;
  EXPECT_EQ((doc->Layers[kCounties].Flags & LAYER_CODE_LABELS_MASK), LAYER_CODE_LABELS_ALL);
  // All off is stored as no bits set within the name mask.
  EXPECT_EQ((doc->Layers[kCounties].Flags & LAYER_NAME_LABELS_MASK), 0u);
  // Units of Counties get both choices, codes on and names off, though only the layer was edited.
  for (const char* code : {"C1", "C4", "C6"}) {
    EXPECT_EQ(doc->Units[Unit(code)].CodeLabelShown, 1) << code;
    EXPECT_EQ(doc->Units[Unit(code)].NameLabelShown, 0) << code;
  }
  // Each layer's own status decides for its units: Towns' names are all off.
  EXPECT_EQ(doc->Units[t1].NameLabelShown, 0);
}

TEST_F(LayerProperties, ColoursFontsAndBackgroundsAreEditedInTheCopy) {
  // The chooser's answer is the stored font with another face and weight, so the remaining fields
  // stay as they were.
  LogFont font = doc->Layers[kCounties].LabelStyles[1].Font;
  std::strcpy(font.FaceName, "Liberation Serif");
  font.Weight = 700;
  // Queued colours are handed out in order, so they must match the order of the clicks in the
  // drive: the line first, then the code background.
  ui.QueueColour(0x0000FF);  // the line
  ui.QueueColour(0x00FF00);  // the code labels' background
  ui.QueueFont(font, 0xFF0000);
  ASSERT_TRUE(Run(kCounties, [](CLayerPropertiesDlg& d) {
    Click(d, IDC_LINE_COLOR);
    EXPECT_EQ(LineStyles(d).Color, 0x0000FFu);
    Click(d, IDC_CODE_BACK_COLOR);
    Radio(d, IDC_CODE_BACK_BOX);
    Click(d, IDC_NAME_FONT);
    Radio(d, IDC_NAME_BACK_HALO);
    Click(d, wxID_OK);
  }));
  const LayerRecord& c = doc->Layers[kCounties];
  EXPECT_EQ(c.LineColour, 0x0000FFu);
  // Style 0 belongs to the code labels and style 1 to the name labels.
  EXPECT_EQ(c.LabelStyles[0].BackColour, 0x00FF00u);
  // The low two bits of Flags hold the background kind: 3 for the box here, 1 for the halo below.
  EXPECT_EQ(c.LabelStyles[0].Flags & 3u, 3u);
  EXPECT_STREQ(c.LabelStyles[1].Font.FaceName, "Liberation Serif");
  EXPECT_EQ(c.LabelStyles[1].Font.Weight, 700);
  // The font chooser returns a colour along with the font, and it becomes the label's text colour.
  EXPECT_EQ(c.LabelStyles[1].TextColour, 0xFF0000u);
  EXPECT_EQ(c.LabelStyles[1].Flags & 3u, 1u);
  // The font chooser started from the stored font and colour.
  ASSERT_EQ(ui.FontRequests().size(), 1u);
  // The request is compared with the snapshot because the document's own font has been replaced by
  // now.
  EXPECT_EQ(std::memcmp(&ui.FontRequests()[0].font, &before[kCounties].LabelStyles[1].Font, sizeof(LogFont)), 0);
}

}  // namespace
