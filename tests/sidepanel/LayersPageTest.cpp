// The Layers tab in a real window: the tree it fills, the drops and commands
// that change the draw order, the state images that show and hide layers,
// and the change of the alignment layer.
#include <gtest/gtest.h>
#include <wx/menu.h>

#include <cstring>
#include <string>
#include <vector>

#include "document/Globals.h"
#include "document/ZonewrightDoc.h"
#include "mapview/ZonewrightView.h"
#include "platform/UiServices.h"
#include "resources/CommandIds.h"
#include "resources/StringTable.h"
#include "sidepanel/HierarchyPage.h"
#include "sidepanel/LayersPage.h"
#include "tests/support/LayersTabFixture.h"

namespace {

using Order = std::vector<int>;
using zw::test::kCounties;
using zw::test::kLakes;
using zw::test::kRoads;
using zw::test::kTowns;

// Checks that the Layers tree, the document's draw order and the view's alignment layer stay in
// step, whichever way the order is changed. A test acts through the tree's mouse handlers, through
// a menu command sent to the page, or through a direct call, and then compares the tree's order
// with the stored one. The alignment layer has to come out first and shown. The starting order is
// Counties, Towns, Lakes, Roads, with Counties as alignment layer and Roads hidden; the drop and
// command tables use that order as their sign that nothing moved. Value-parameterized suites cover
// the cases that differ just in their input.
class LayersTab : public zw::test::LayersTabTest {
 protected:
  // The node is looked up anew on each call, because a refill or a move may replace it; a node id
  // kept from before could be stale.
  int StateOf(int layer) const { return layers->Tree()->GetItemState(layers->FindLayerNode(layer)); }
  void Select(int layer) { layers->Tree()->SelectItem(layers->FindLayerNode(layer)); }
  // Counts the messages that contain string 10009 and ignores other ones. It searches inside the
  // text, so words around the refusal do not matter.
  size_t RefusalsShown() const {
    size_t n = 0;
    for (const auto& m : ui.Messages())
      if (m.text.find(zw::LoadString(10009)) != std::string::npos) ++n;
    return n;
  }
};

// Pins down the state the other tests start from. If the starting order changes here, the expected
// orders in the drop and command tables must change with it.
TEST_F(LayersTab, FillingPutsTheAlignmentLayerFirstAndSelectedUnderTheRoot) {
  CDragTreeCtrl* tree = layers->Tree();
  EXPECT_EQ(tree->GetItemText(tree->GetRootItem()), "USA");
  EXPECT_EQ(TreeOrder(), (Order{kCounties, kTowns, kLakes, kRoads}));
  EXPECT_EQ(DrawOrder(), TreeOrder());
  EXPECT_EQ(tree->GetSelection(), layers->FindLayerNode(kCounties));
  EXPECT_EQ(layers->CurLayer, kCounties);
  EXPECT_EQ(tree->GetItemText(layers->FindLayerNode(kLakes)), "Lakes");
  EXPECT_EQ(tree->GetItemImage(tree->GetRootItem()), layers->RootImage);
  EXPECT_EQ(tree->GetItemImage(layers->FindLayerNode(kTowns)), layers->LayerImage);
  EXPECT_EQ(StateOf(kCounties), LAYER_STATE_ALIGNMENT);
  EXPECT_EQ(StateOf(kTowns), LAYER_STATE_SHOWN);
  EXPECT_EQ(StateOf(kRoads), LAYER_STATE_HIDDEN);
  EXPECT_FALSE(doc->IsModified()) << "filling is no edit";
}

// One refill: the stored order and alignment layer before it, and both after it. An
// alignmentBefore of -1 means that none is chosen yet.
struct FillCase {
  const char* name;
  Order drawOrder;
  int alignmentBefore;
  Order expected;
  int alignmentAfter;
};

class LayersTabFill : public LayersTab, public testing::WithParamInterface<FillCase> {};

TEST_P(LayersTabFill, TheTreeFollowsTheStoredOrderWithTheAlignmentLayerFirst) {
  const FillCase& c = GetParam();
  // The whole array is set to -1 first, so slots beyond the case's list count as empty. The copy
  // below has no bound check: a case must not list more layers than DrawOrder has slots.
  std::fill(std::begin(doc->DrawOrder), std::end(doc->DrawOrder), -1);
  std::copy(c.drawOrder.begin(), c.drawOrder.end(), doc->DrawOrder);
  view->AlignmentLayer = c.alignmentBefore;
  // Towns starts hidden, so the case "none", which ends with Towns as alignment layer, proves that
  // the refill sets the flag itself.
  doc->Layers[kTowns].Flags &= ~LAYER_DISPLAYED;
  layers->FillLayerTree();
  EXPECT_EQ(TreeOrder(), c.expected);
  EXPECT_EQ(DrawOrder(), c.expected);
  EXPECT_EQ(view->AlignmentLayer, c.alignmentAfter);
  EXPECT_EQ(layers->Tree()->GetSelection(), layers->FindLayerNode(c.alignmentAfter));
  EXPECT_TRUE(doc->Layers[c.alignmentAfter].Flags & LAYER_DISPLAYED) << "the alignment layer is shown";
}

// In "stored", Lakes, Counties, Roads, Towns becomes Counties, Lakes, Roads, Towns: the alignment
// layer is pulled to the front and the others keep their relative order. The same happens in
// "none" once Towns is picked, which puts Towns ahead of Lakes.
INSTANTIATE_TEST_SUITE_P(
    Orders, LayersTabFill,
    testing::Values(
        FillCase{"stored", {kLakes, kCounties, kRoads, kTowns}, kCounties, {kCounties, kLakes, kRoads, kTowns}, kCounties},
        // Empty slots stand for their own layer.
        FillCase{"empty", {}, kCounties, {kCounties, kTowns, kLakes, kRoads}, kCounties},
        // None chosen: the first candidate in draw order (Lakes may not be one).
        FillCase{"none", {kLakes, kTowns, kCounties, kRoads}, -1, {kTowns, kLakes, kCounties, kRoads}, kTowns}),
    [](const testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

// One drag within the tree. An expected order equal to the starting one says that the drop must
// change nothing, and refusals says whether the user is told so.
struct DropCase {
  const char* name;
  int dragged;
  int onto;  // 0: the root
  Order expected;
  size_t refusals;
};

class LayersTabDrop : public LayersTab, public testing::WithParamInterface<DropCase> {};

TEST_P(LayersTabDrop, ADropMovesTheNodeAndRewritesTheDrawOrder) {
  const DropCase& c = GetParam();
  // Zero selects the root's label, which works because the layers used as targets have ids other
  // than zero.
  DragLayer(c.dragged, c.onto ? LabelOf(c.onto) : RootLabel());
  EXPECT_EQ(TreeOrder(), c.expected);
  EXPECT_EQ(DrawOrder(), c.expected);
  EXPECT_EQ(RefusalsShown(), c.refusals);
  // The drag must be over after a refused drop as well, not just after a successful one.
  EXPECT_FALSE(layers->Tree()->Dragging);
  // Every layer's node is the one in the tree: nothing stale after the move.
  for (int layer : c.expected) {
    EXPECT_TRUE(layers->FindLayerNode(layer).IsOk()) << layer;
    // Goes from layer to node and back, so a moved node that lost or mixed up its layer id is
    // caught.
    EXPECT_EQ(layers->LayerOfNode(layers->FindLayerNode(layer)), layer);
  }
  // The modified flag and the selection are checked just for drops that moved something; the
  // starting order marks the refused and ignored ones.
  if (c.expected != Order{kCounties, kTowns, kLakes, kRoads}) {
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(layers->Tree()->GetSelection(), layers->FindLayerNode(c.dragged));
  }
}

// Worked through: in "down", Towns lands on Lakes, which lies below it, and goes after it, giving
// Counties, Lakes, Towns, Roads. In "up", Roads lands on Towns, which lies above it, and goes
// before it, giving Counties, Roads, Towns, Lakes.
INSTANTIATE_TEST_SUITE_P(
    Drops, LayersTabDrop,
    testing::Values(
        // Onto a node above: before it; onto one below: after it.
        DropCase{"up", kRoads, kTowns, {kCounties, kRoads, kTowns, kLakes}, 0},
        DropCase{"down", kTowns, kLakes, {kCounties, kLakes, kTowns, kRoads}, 0},
        DropCase{"downToTheEnd", kTowns, kRoads, {kCounties, kLakes, kRoads, kTowns}, 0},
        // The first node is the alignment layer's: refused with a message.
        DropCase{"ontoTheFirst", kLakes, kCounties, {kCounties, kTowns, kLakes, kRoads}, 1},
        DropCase{"theAlignmentLayer", kCounties, kLakes, {kCounties, kTowns, kLakes, kRoads}, 1},
        // The root is no place in the order.
        DropCase{"ontoTheRoot", kLakes, 0, {kCounties, kTowns, kLakes, kRoads}, 0}),
    [](const testing::TestParamInfo<DropCase>& info) { return std::string(info.param.name); });

// Calls the move directly, without the drop that leads to it, so the move itself has to keep the
// first place and cope with a target at the wrong depth.
TEST_F(LayersTab, ADropOntoTheFirstNodeWhenItIsNoAlignmentLayerMovesNothing) {
  // MoveLayerNode alone: the first place is the first node's.
  layers->MoveLayerNode(layers->FindLayerNode(kLakes), CLayersPage::Place::Beside, layers->FindLayerNode(kCounties),
                        false);
  EXPECT_EQ(TreeOrder(), (Order{kCounties, kTowns, kLakes, kRoads}));
  // A target that is not one of the root's children leaves nothing to do.
  layers->MoveLayerNode(layers->FindLayerNode(kLakes), CLayersPage::Place::Beside, layers->Tree()->GetRootItem(),
                        false);
  EXPECT_EQ(TreeOrder(), (Order{kCounties, kTowns, kLakes, kRoads}));
}

// One menu command sent while the given layer is selected, with the order and the number of
// refusals expected afterwards.
struct ArrangeCase {
  const char* name;
  int layer;
  int command;
  Order expected;
  size_t refusals;
};

class LayersTabArrange : public LayersTab, public testing::WithParamInterface<ArrangeCase> {};

TEST_P(LayersTabArrange, BringForwardAndToTopMoveTheSelectedLayer) {
  const ArrangeCase& c = GetParam();
  Select(c.layer);
  // The command takes its layer from the selection. If the selection did not reach CurLayer, the
  // rest would test the wrong layer, so the test stops here.
  ASSERT_EQ(layers->CurLayer, c.layer);
  wxCommandEvent command(wxEVT_MENU, c.command);
  layers->GetEventHandler()->ProcessEvent(command);
  Pump();
  EXPECT_EQ(TreeOrder(), c.expected);
  EXPECT_EQ(DrawOrder(), c.expected);
  EXPECT_EQ(RefusalsShown(), c.refusals);
}

// Forward means one place later in the draw order: Towns changes places with Lakes. To top means
// the last place, so Towns goes behind Roads. A layer already last stays there without a message,
// while the alignment layer is refused with one.
INSTANTIATE_TEST_SUITE_P(
    Commands, LayersTabArrange,
    testing::Values(ArrangeCase{"forward", kTowns, ID_BRING_FORWARD, {kCounties, kLakes, kTowns, kRoads}, 0},
                    ArrangeCase{"forwardOnTheLast", kRoads, ID_BRING_FORWARD, {kCounties, kTowns, kLakes, kRoads}, 0},
                    ArrangeCase{"toTop", kTowns, ID_BRING_TO_TOP, {kCounties, kLakes, kRoads, kTowns}, 0},
                    ArrangeCase{"alignmentForward", kCounties, ID_BRING_FORWARD, {kCounties, kTowns, kLakes, kRoads}, 1},
                    ArrangeCase{"alignmentToTop", kCounties, ID_BRING_TO_TOP, {kCounties, kTowns, kLakes, kRoads}, 1}),
    [](const testing::TestParamInfo<ArrangeCase>& info) { return std::string(info.param.name); });

TEST_F(LayersTab, TheRulesOfTheLayersMenuFollowTheSelectedLayer) {
  struct Case {
    int layer;
    bool selected, arrange, overlap;
  } cases[] = {
      {kCounties, true, false, true},  // the alignment layer is not arranged
      {kTowns, true, true, true},
      {kLakes, true, false, false},  // no candidate, no labels
  };
  for (const Case& c : cases) {
    // The three rules take no layer argument and answer for the current selection, so it must be
    // set before they are asked.
    Select(c.layer);
    EXPECT_EQ(layers->HasSelectedLayer(), c.selected) << c.layer;
    EXPECT_EQ(layers->CanArrangeSelectedLayer(), c.arrange) << c.layer;
    EXPECT_EQ(layers->CanToggleOverlap(), c.overlap) << c.layer;
  }
  layers->Tree()->SelectItem(layers->Tree()->GetRootItem());
  EXPECT_FALSE(layers->HasSelectedLayer()) << "the root is no layer";
}

// Entries that do not apply to a layer are left out of the menu rather than greyed, so the test
// looks for a null item. It deletes no menu itself: a later build replaces the pointer, and
// CloseContextMenu follows the last one.
TEST_F(LayersTab, TheContextMenuOffersWhatTheLayerAllows) {
  Select(kTowns);
  wxMenu* menu = layers->BuildContextMenu();
  ASSERT_NE(menu, nullptr);
  for (int id : {ID_LAYER_PROPERTIES, ID_LAYER_LABELS, ID_ALLOW_LABEL_OVERLAP, ID_MAKE_ALIGNMENT_LAYER,
                 ID_BRING_FORWARD, ID_BRING_TO_TOP})
    EXPECT_NE(menu->FindItem(zw::WxId(id)), nullptr) << id;
  Select(kLakes);
  menu = layers->BuildContextMenu();
  EXPECT_NE(menu->FindItem(zw::WxId(ID_LAYER_PROPERTIES)), nullptr);
  for (int id : {ID_LAYER_LABELS, ID_ALLOW_LABEL_OVERLAP, ID_MAKE_ALIGNMENT_LAYER})
    EXPECT_EQ(menu->FindItem(zw::WxId(id)), nullptr) << id;
  // Labels opens Label Selection.
  Select(kCounties);
  menu = layers->BuildContextMenu();
  // A fresh update event reports disabled, so it can come back enabled just when a handler has
  // answered it.
  wxUpdateUIEvent update(zw::WxId(ID_LAYER_LABELS));
  layers->GetEventHandler()->ProcessEvent(update);
  EXPECT_TRUE(update.GetEnabled());
  layers->CloseContextMenu();
}

TEST_F(LayersTab, AllowLabelOverlapTogglesTheLayersFlag) {
  Select(kTowns);
  wxCommandEvent command(wxEVT_MENU, ID_ALLOW_LABEL_OVERLAP);
  layers->GetEventHandler()->ProcessEvent(command);
  EXPECT_TRUE(doc->Layers[kTowns].Flags & LAYER_LABELS_OVERLAP);
  EXPECT_TRUE(layers->OverlapTicked());
  EXPECT_TRUE(doc->IsModified());
  // The same command sent again must clear the flag, which shows that it toggles and does not
  // merely set.
  layers->GetEventHandler()->ProcessEvent(command);
  EXPECT_FALSE(doc->Layers[kTowns].Flags & LAYER_LABELS_OVERLAP);
}

TEST_F(LayersTab, AStateImageClickShowsOrHidesALayerAndNothingElse) {
  CDragTreeCtrl* tree = layers->Tree();
  // The point is computed once and used for both clicks, since hiding a layer changes its image
  // but not its row.
  const wxPoint state = StateImageOf(kLakes);
  bool skip = false;
  tree->HandleLeftDown(state, skip);
  tree->HandleLeftUp(state);
  EXPECT_FALSE(doc->Layers[kLakes].Flags & LAYER_DISPLAYED);
  EXPECT_EQ(StateOf(kLakes), LAYER_STATE_HIDDEN);
  EXPECT_TRUE(doc->IsModified());
  tree->HandleLeftDown(state, skip);
  tree->HandleLeftUp(state);
  EXPECT_TRUE(doc->Layers[kLakes].Flags & LAYER_DISPLAYED);
  EXPECT_EQ(StateOf(kLakes), LAYER_STATE_SHOWN);
  // A click on the label selects; it shows or hides nothing.
  tree->HandleLeftDown(LabelOf(kLakes), skip);
  tree->HandleLeftUp(LabelOf(kLakes));
  EXPECT_TRUE(doc->Layers[kLakes].Flags & LAYER_DISPLAYED);
  EXPECT_TRUE(ui.Messages().empty());
}

// The answer given to the question, and the pen and state image expected right after it.
struct TransparentCase {
  const char* name;
  int answer;
  int32_t penStyle, penWidth;
  int state;
};

class LayersTabTransparent : public LayersTab, public testing::WithParamInterface<TransparentCase> {};

TEST_P(LayersTabTransparent, TheAlignmentLayersStateImageAsksAndNeverHidesIt) {
  const TransparentCase& c = GetParam();
  doc->Layers[kCounties].PenStyle = 0;
  // Width 2 tells two results apart: "no" must leave it at 2, while an outline given back after
  // "yes" gets 1.
  doc->Layers[kCounties].PenWidth = 2;
  // Queued before the click, because the question is asked while the click is being handled.
  ui.QueueAnswer(c.answer);
  CDragTreeCtrl* tree = layers->Tree();
  const wxPoint state = StateImageOf(kCounties);
  bool skip = false;
  tree->HandleLeftDown(state, skip);
  tree->HandleLeftUp(state);
  // Stops the test if there is no message, as the next lines read the first one.
  ASSERT_EQ(ui.Messages().size(), 1u);
  EXPECT_EQ(ui.Messages()[0].text, zw::LoadString(361));
  EXPECT_EQ(ui.Messages()[0].buttons, zw::MsgButtons::YesNo);
  EXPECT_EQ(doc->Layers[kCounties].PenStyle, c.penStyle);
  EXPECT_EQ(doc->Layers[kCounties].PenWidth, c.penWidth);
  EXPECT_EQ(StateOf(kCounties), c.state);
  EXPECT_TRUE(doc->Layers[kCounties].Flags & LAYER_DISPLAYED) << "never hidden";
  if (c.answer == zw::ID_MSG_YES) {
    // Transparent: a second click gives the outline back without a question.
    tree->HandleLeftDown(state, skip);
    tree->HandleLeftUp(state);
    EXPECT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(doc->Layers[kCounties].PenStyle, 0);
    // The former width of 2 is not remembered; the outline returns with width 1.
    EXPECT_EQ(doc->Layers[kCounties].PenWidth, 1);
    EXPECT_EQ(StateOf(kCounties), LAYER_STATE_ALIGNMENT);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, LayersTabTransparent,
    testing::Values(TransparentCase{"yes", zw::ID_MSG_YES, kTransparentPen, 0, LAYER_STATE_TRANSPARENT},
                    TransparentCase{"no", zw::ID_MSG_NO, 0, 2, LAYER_STATE_ALIGNMENT}),
    [](const testing::TestParamInfo<TransparentCase>& info) { return std::string(info.param.name); });

TEST_F(LayersTab, MakeAlignmentLayerKeepsCentreAndScaleAndRefreshesTheHierarchy) {
  // Read before the command. The scale is compared instead of the zoom, because a new alignment
  // layer brings a new extent and the zoom may have to change to keep the scale.
  const float scale = MapScale(), cx = view->CenterX, cy = view->CenterY;
  // Items are numbered from 1 up to and including ItemCount. A nonzero link is planted in each so
  // that the zeros found later prove a reset.
  for (int i = 1; i <= doc->ItemCount; ++i) doc->Items[i].LinkedUnit = 7;
  const int southImage = hierarchy->Tree()->GetItemImage(hierarchy->NodeOf(south));
  Select(kTowns);
  wxCommandEvent command(wxEVT_MENU, ID_MAKE_ALIGNMENT_LAYER);
  layers->GetEventHandler()->ProcessEvent(command);

  EXPECT_EQ(view->AlignmentLayer, kTowns);
  EXPECT_EQ(TreeOrder(), (Order{kTowns, kCounties, kLakes, kRoads}));
  EXPECT_EQ(DrawOrder(), TreeOrder());
  EXPECT_EQ(StateOf(kTowns), LAYER_STATE_ALIGNMENT);
  EXPECT_EQ(StateOf(kCounties), LAYER_STATE_SHOWN);
  EXPECT_FLOAT_EQ(view->CenterX, cx);
  EXPECT_FLOAT_EQ(view->CenterY, cy);
  // The tolerance is relative, one part in ten thousand: a scale of 50 may be off by 0.005. The
  // scale is worked out again in floating point from another extent.
  EXPECT_NEAR(MapScale(), scale, scale * 1e-4) << "the map keeps its scale";
  for (int i = 1; i <= doc->ItemCount; ++i) EXPECT_EQ(doc->Items[i].LinkedUnit, 0u) << i;
  // South has a county but no town: on the towns it has no members.
  EXPECT_TRUE(doc->Items[south].Flags & ITEM_NO_MEMBERS);
  EXPECT_FALSE(doc->Items[north].Flags & ITEM_NO_MEMBERS) << "North's towns followed its county";
  // The image for an item without members lies two places after the one it had before.
  EXPECT_EQ(hierarchy->Tree()->GetItemImage(hierarchy->NodeOf(south)), southImage + 2);
  EXPECT_TRUE(doc->IsModified());
}

TEST_F(LayersTab, MakeAlignmentLayerKeepsTheZoomWhenTheNewExtentIsFlat) {
  // No shown territory: the new extent has no width and no height.
  for (int i = 1; i <= doc->ItemCount; ++i) doc->Items[i].Flags &= ~ITEM_DISPLAYED;
  view->Zoom = 1.5f;
  layers->ChangeAlignmentLayer(kTowns);
  EXPECT_EQ(view->AlignmentLayer, kTowns);
  // The flat extent is what this test depends on. With any width left, an unchanged zoom would
  // prove nothing about the case where no ratio can be formed.
  ASSERT_EQ(view->Extent[1] - view->Extent[0], 0.0f);
  EXPECT_FLOAT_EQ(view->Zoom, 1.5f);
  EXPECT_FLOAT_EQ(view->CenterX, 3.0f);
}

TEST_F(LayersTab, SelectAlignmentLayerByCodeFindsTheLayerOfThatCode) {
  // The unknown code goes first, while Counties is still the alignment layer, so a wrong fallback
  // to another layer would show.
  layers->SelectAlignmentLayerByCode(9999);
  EXPECT_EQ(view->AlignmentLayer, kCounties) << "no layer of that code";
  layers->SelectAlignmentLayerByCode(1002);
  EXPECT_EQ(view->AlignmentLayer, kTowns);
  EXPECT_EQ(layers->CurLayer, kTowns);
  EXPECT_EQ(TreeOrder().front(), kTowns);
}

TEST_F(LayersTab, TheRootNeitherCollapsesNorOpensADialog) {
  CDragTreeCtrl* tree = layers->Tree();
  tree->Collapse(tree->GetRootItem());
  EXPECT_TRUE(tree->IsExpanded(tree->GetRootItem()));
  // Starts as true, so finding it false shows that the handler cleared it.
  bool skip = true;
  tree->ClickPoint = RootLabel();
  tree->HandleDoubleClick(RootLabel(), skip);
  EXPECT_FALSE(skip) << "the tree's own double click would collapse it";
  Pump();
  EXPECT_TRUE(tree->IsExpanded(tree->GetRootItem()));
}

TEST_F(LayersTab, ALayerNameThatFillsItsFieldIsReadInsideIt) {
  LayerRecord& lakes = doc->Layers[kLakes];
  // The name takes up the whole array, so a reader that looks for a terminator would run on into
  // the fields behind it. The length must come from the field's size, and no character may be
  // lost.
  std::memset(lakes.Name, 'W', sizeof lakes.Name);  // no terminating zero
  layers->FillLayerTree();
  EXPECT_EQ(layers->Tree()->GetItemText(layers->FindLayerNode(kLakes)), wxString(sizeof lakes.Name, 'W'));
}

}  // namespace
