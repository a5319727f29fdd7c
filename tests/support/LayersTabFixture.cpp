/*
 * Builds a window holding the layer tree, the hierarchy tree and the map over one four-layer
 * document, and gives tests ways to read and drag the layer nodes. SetUp loads the document first,
 * then creates the pages and the view's window, and only after that adds items and assigns units,
 * so the trees are filled from finished data. The pointer helpers work in tree client pixels and
 * call the tree's handlers directly, so no real pointer moves.
 */
#include "tests/support/LayersTabFixture.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/sizer.h>

#include "document/Globals.h"
#include "document/ZonewrightDoc.h"
#include "mapview/ZonewrightView.h"
#include "shell/ProgramWiring.h"
#include "sidepanel/HierarchyPage.h"
#include "sidepanel/LayersPage.h"
#include "tests/support/CartographyFixture.h"

namespace zw::test {

namespace {

void WriteFourLayers(const std::string& programDir) {
  std::vector<FixtureLayer> layers = JournalCartographyLayers();
  FixtureLayer lakes = MakeFixtureLayer(1003, "Lakes", SHAPE_POLYGON, LAYER_NO_LABELS);
  lakes.units.push_back(SquareUnit("L1", "Lake 1", 1.5f, 0.25f, 1.0f));
  FixtureLayer roads = MakeFixtureLayer(1004, "Roads", SHAPE_ROAD);
  roads.units.push_back(PolygonUnit("R1", {{{0.0f, 1.5f}, {6.0f, 1.5f}}}, SHAPE_ROAD));
  layers.push_back(lakes);
  layers.push_back(roads);
  ASSERT_TRUE(WriteCartography(programDir, layers));
}

}  // namespace

void LayersTabTest::SetUp() {
  JournalMapTest::SetUp();
  // The base SetUp has already written the two-layer cartography; the four layers have to be in
  // place before Load reads the folder.
  WriteFourLayers(ProgramDir());
  PrepareFreshJournal();
  MakeDocument();
  ASSERT_TRUE(Load());
  view->Flags |= VF_SHOW_UNASSIGNED;
  ShowMap();
  doc->Layers[kLakes].Flags |= LAYER_DISPLAYED;
  doc->Layers[kRoads].Flags &= ~LAYER_DISPLAYED;
  view->MapReady = 0;  // ready once its window is on the screen

  frame = new wxFrame(nullptr, wxID_ANY, "layers", wxPoint(0, 0), wxDefaultSize);
  layers = new CLayersPage(frame);
  hierarchy = new CHierarchyPage(frame);
  SetHierarchyPage(hierarchy);
  hierarchy->ListenTo(doc.get());
  view->Host = &ProgramViewHost();
  ASSERT_TRUE(view->Create(frame));
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(layers, 0, wxEXPAND);
  row->Add(hierarchy, 0, wxEXPAND);
  row->Add(view.get(), 1, wxEXPAND);
  layers->SetMinSize(wxSize(200, 300));
  hierarchy->SetMinSize(wxSize(200, 300));
  frame->SetSizer(row);
  frame->SetClientSize(1000, 320);
  frame->Show();
  for (int i = 0; i < 20; ++i) wxTheApp->Yield(true);
  view->MapReady = 1;

  // Created from the top level down, because each call needs the number its parent got from the
  // call before; the region has no parent and passes 0.
  east = AddItem(LEVEL_REGION, "East", 0);
  coast = AddItem(LEVEL_DISTRICT, "Coast", east);
  north = AddItem(LEVEL_TERRITORY, "North", coast);
  south = AddItem(LEVEL_TERRITORY, "South", coast);
  // Moving C1 takes the towns inside it, T1 and T2, along to North.
  MoveUnit(Unit("C1"), north);
  MoveUnit(Unit("C4"), south);
  hierarchy->RebuildTree();
  hierarchy->Tree()->ExpandAll();
  layers->FillLayerTree();
  // The additions and moves above are set-up, so a test starts from an unmodified document.
  doc->SetModifiedFlag(false);
  SettleWindow();
}

void LayersTabTest::TearDown() {
  SetHierarchyPage(nullptr);
  if (hierarchy) hierarchy->ListenTo(nullptr);
  // The view is a child window of the frame but is owned by the fixture's unique_ptr. Destroying
  // it first takes it off the frame's list of children, so deleting the frame does not delete it a
  // second time.
  view.reset();
  delete frame;
  JournalMapTest::TearDown();
}

std::vector<int> LayersTabTest::TreeOrder() const {
  std::vector<int> order;
  const wxTreeItemId root = layers->Tree()->GetRootItem();
  wxTreeItemIdValue cookie;
  for (wxTreeItemId c = layers->Tree()->GetFirstChild(root, cookie); c.IsOk();
       c = layers->Tree()->GetNextChild(root, cookie))
    order.push_back(layers->LayerOfNode(c));
  return order;
}

std::vector<int> LayersTabTest::DrawOrder() const {
  std::vector<int> order;
  // A slot of -1 ends the order, so slots behind it are not read; a full table ends at
  // kLayerSlots.
  for (int k = 0; k < kLayerSlots && doc->DrawOrder[k] != -1; ++k) order.push_back(doc->DrawOrder[k]);
  return order;
}

wxPoint LayersTabTest::LabelOf(int layer) const {
  wxRect r;
  // The last argument asks for the label's text alone, without the rest of the row, so the centre
  // falls on the name.
  EXPECT_TRUE(layers->Tree()->GetBoundingRect(layers->FindLayerNode(layer), r, true)) << layer;
  return {r.x + r.width / 2, r.y + r.height / 2};
}

wxPoint LayersTabTest::RootLabel() const {
  wxRect r;
  EXPECT_TRUE(layers->Tree()->GetBoundingRect(layers->Tree()->GetRootItem(), r, true));
  return {r.x + r.width / 2, r.y + r.height / 2};
}

// Scans from the left edge at the label's height, one pixel at a time, until the hit test names
// both this node and its state icon. The first hit is the icon's edge, so the point returned lies
// 3 pixels further in. If nothing is hit, the test fails and the label's centre is returned.
wxPoint LayersTabTest::StateImageOf(int layer) const {
  const wxPoint label = LabelOf(layer);
  for (int x = 0; x < label.x; ++x) {
    int flags = 0;
    const wxPoint p(x, label.y);
    if (layers->Tree()->HitTest(p, flags) == layers->FindLayerNode(layer) && (flags & wxTREE_HITTEST_ONITEMSTATEICON))
      return p + wxPoint(3, 0);
  }
  ADD_FAILURE() << "no state image for layer " << layer;
  return label;
}

void LayersTabTest::DragLayer(int layer, wxPoint onto) {
  CDragTreeCtrl* tree = layers->Tree();
  const wxPoint from = LabelOf(layer);
  bool skip = false;
  tree->HandleLeftDown(from, skip);
  tree->DragNode = layers->FindLayerNode(layer);  // as the tree's begin-drag leaves it
  tree->HandleMotion(from + wxPoint(0, 3), true);
  tree->HandleMotion(onto, true);
  tree->HandleLeftUp(onto);
  Pump();
}

// Scale is read only after PrepareMapDC has run for the view's present state.
float LayersTabTest::MapScale() {
  view->PrepareMapDC(nullptr);
  return view->Scale;
}

void LayersTabTest::Pump() {
  // Several rounds, because handling one event can queue another.
  for (int i = 0; i < 5; ++i) {
    wxTheApp->ProcessPendingEvents();
    wxTheApp->Yield(true);
  }
}

}  // namespace zw::test
