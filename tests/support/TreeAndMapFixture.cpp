/*
 * Builds a real window with the hierarchy tree beside the map, fills it with a small hierarchy and
 * converts points between the two panes. SetUp first shows the window, then adds items and moves
 * units, and rebuilds the tree after that so that it shows them. TearDown unhooks the page and
 * destroys the view before the frame.
 */
#include "tests/support/TreeAndMapFixture.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/sizer.h>

#include <cstring>

#include "document/Globals.h"
#include "document/ZonewrightDoc.h"
#include "mapview/ZonewrightView.h"
#include "shell/ProgramWiring.h"
#include "sidepanel/HierarchyPage.h"

namespace zw::test {

void TreeAndMapTest::SetUp() {
  JournalMapTest::SetUp();
  ShowTreeBesideMap();
  // A failed ASSERT leaves only the function it stands in, so SetUp must ask before it uses page.
  if (HasFatalFailure()) return;
  // Parents come first, since later calls pass the numbers that earlier ones returned.
  east = AddItem(LEVEL_REGION, "East", 0);
  coast = AddItem(LEVEL_DISTRICT, "Coast", east);
  hills = AddItem(LEVEL_DISTRICT, "Hills", east);
  north = AddItem(LEVEL_TERRITORY, "North", coast);
  south = AddItem(LEVEL_TERRITORY, "South", coast);
  west = AddItem(LEVEL_TERRITORY, "West", hills);
  MoveUnit(Unit("C4"), north);
  MoveUnit(Unit("C5"), south);
  MoveUnit(Unit("C6"), west);
  page->RebuildTree();
  page->Tree()->ExpandAll();
  SettleWindow();
}

void TreeAndMapTest::ShowTreeBesideMap() {
  ASSERT_TRUE(Load());
  view->Flags |= VF_SHOW_UNASSIGNED;
  ShowMap();
  view->MapReady = 0;  // ready once its window is on the screen

  frame = new wxFrame(nullptr, wxID_ANY, "drag", wxPoint(0, 0), wxDefaultSize);
  page = new CHierarchyPage(frame);
  SetHierarchyPage(page);
  // As the program wires it: the tree hears the document, the view asks the
  // windows around it.
  page->ListenTo(doc.get());
  view->Host = &ProgramViewHost();
  ASSERT_TRUE(view->Create(frame));
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(page, 0, wxEXPAND);
  row->Add(view.get(), 1, wxEXPAND);
  page->SetMinSize(wxSize(240, 300));
  frame->SetSizer(row);
  frame->SetClientSize(840, 300);
  frame->Show();
  for (int i = 0; i < 20; ++i) wxTheApp->Yield(true);
  view->MapReady = 1;
  view->HierarchyTabActive = 1;
  view->RedrawImmediately(nullptr, true);
  view->SetTool(TOOL_ALIGNMENT);
}

void TreeAndMapTest::TearDown() {
  SetHierarchyPage(nullptr);
  if (page) page->ListenTo(nullptr);
  // The view is a child of the frame but owned by the fixture; deleting the frame first would
  // destroy it and leave reset() a dangling pointer.
  view.reset();
  delete frame;
  JournalMapTest::TearDown();
}

wxPoint TreeAndMapTest::MapPixel(float x, float y) {
  view->PrepareMapDC(nullptr);
  const PointL d = view->DcMap.ToDevice(view->MapToDevice(x, y));
  return {d.x, d.y};
}

wxPoint TreeAndMapTest::LabelCentre(int item) {
  wxRect r;
  // The last argument asks for the text alone, not the whole row.
  EXPECT_TRUE(page->Tree()->GetBoundingRect(page->NodeOf(item), r, true));
  return {r.x + r.width / 2, r.y + r.height / 2};
}

wxPoint TreeAndMapTest::TreeToView(wxPoint p) { return view->ScreenToClient(page->Tree()->ClientToScreen(p)); }
wxPoint TreeAndMapTest::ViewToTree(wxPoint p) { return page->Tree()->ScreenToClient(view->ClientToScreen(p)); }

}  // namespace zw::test
