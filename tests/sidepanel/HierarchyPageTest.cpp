// The Hierarchy tab in a real window: what the tree shows, the editing
// commands and what they leave in the items and the journal, and a drag
// inside the tree.
#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/app.h>
#include <wx/menu.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "document/Globals.h"
#include "document/ZonewrightDoc.h"
#include "mapview/ZonewrightView.h"
#include "platform/File.h"
#include "platform/Text.h"
#include "resources/CommandIds.h"
#include "shell/ZonewrightApp.h"
#include "shell/ProgramWiring.h"
#include "sidepanel/HierarchyPage.h"
#include "tests/support/JournalMapFixture.h"

namespace {

using zw::File;

// Items are numbers into doc->Items, with 0 the root and 1, 2 and 3 the reserved region, district
// and territory. Levels run upward: 3 is a territory, 4 a district, 5 a region. The tests drive
// the page's commands, which work on CurItem or on the item passed, and then compare the items,
// the tree's nodes and the journal file.
class HierarchyTab : public zw::test::JournalMapTest {
 protected:
  void SetUp() override {
    JournalMapTest::SetUp();
    OpenFresh();
  }
  void TearDown() override {
    ClosePage();
    JournalMapTest::TearDown();
  }

  void OpenFresh() {
    PrepareFreshJournal();
    MakeDocument();
    ASSERT_TRUE(Load());
    view->Flags |= VF_SHOW_UNASSIGNED;
    OpenPage();
  }
  void OpenPage() {
    frame = new wxFrame(nullptr, wxID_ANY, "Hierarchy", wxDefaultPosition, wxSize(260, 420));
    page = new CHierarchyPage(frame);
    // Makes this the page that the program's free functions, such as AddHierarchyItem, go through;
    // a test below takes it away again.
    SetHierarchyPage(page);
    // As the program wires it: the tree hears the document, the view asks
    // the windows around it.
    page->ListenTo(doc.get());
    view->Host = &ProgramViewHost();
    frame->Show();
    frame->SendSizeEvent();
    wxYield();
    page->RebuildTree();
  }
  void ClosePage() {
    if (!frame) return;
    // The page is unregistered and stops listening to the document before its window goes, so that
    // no later change of the document calls into a deleted page.
    SetHierarchyPage(nullptr);
    page->ListenTo(nullptr);
    frame->Destroy();
    wxYield();
    frame = nullptr;
    page = nullptr;
  }
  // A region "East" with districts "Coast" (territories "North" with C1 and
  // "South" with C2) and "Hills" (no territories).
  void BuildFixture() {
    // A new item is placed under the current item of the level above, so the selection before each
    // addition decides the parent. The new item has the highest number, which is why ItemCount
    // right after an addition names it: East is 4, Coast 5, North 6, South 7 and Hills 8.
    doc->CurrentItem[6] = 0;
    page->SelectItem(0);
    ASSERT_EQ(page->AddHierarchyItem(5, "East"), AddItemResult::Added);
    east = doc->ItemCount;
    ASSERT_EQ(page->AddHierarchyItem(4, "Coast"), AddItemResult::Added);
    coast = doc->ItemCount;
    ASSERT_EQ(page->AddHierarchyItem(3, "North"), AddItemResult::Added);
    north = doc->ItemCount;
    page->SelectItem(coast);
    ASSERT_EQ(page->AddHierarchyItem(3, "South"), AddItemResult::Added);
    south = doc->ItemCount;
    // Selecting the region again places Hills beside Coast.
    page->SelectItem(east);
    ASSERT_EQ(page->AddHierarchyItem(4, "Hills"), AddItemResult::Added);
    hills = doc->ItemCount;
    MoveUnit(Unit("C1"), north);
    MoveUnit(Unit("C2"), south);
    page->RebuildTree();
  }
  // Names are kept in Windows-1252 in the items, so the tree's text is converted back before it is
  // compared.
  std::string Text(int item) const { return zw::ToCp1252(page->Tree()->GetItemText(page->NodeOf(item))); }
  int Image(int item) const { return page->Tree()->GetItemImage(page->NodeOf(item)); }
  int Check(int item) const { return page->Tree()->GetItemState(page->NodeOf(item)); }
  // Reads the journal file anew on each call, so the difference of two calls counts the records
  // written between them. In these tests -1 is a new item, -2 a deletion, -3 a changed item and -5
  // a merge.
  size_t JournalRecordsOfType(int type) const {
    size_t n = 0;
    for (const auto& e : zw::test::ReadJournalEntries(JournalPath()))
      if (e.record.Type == type) ++n;
    return n;
  }
  // The tree as text: each node's depth and name, in order.
  std::string TreeShape() const {
    std::string out;
    CDragTreeCtrl* t = page->Tree();
    std::function<void(const wxTreeItemId&, int)> walk = [&](const wxTreeItemId& n, int depth) {
      out += std::string(static_cast<size_t>(depth), '.') + zw::ToCp1252(t->GetItemText(n)) + "\n";
      // Each level of the recursion needs its own cookie, since it holds the place among that
      // node's children.
      wxTreeItemIdValue cookie;
      for (wxTreeItemId c = t->GetFirstChild(n, cookie); c.IsOk(); c = t->GetNextChild(n, cookie)) walk(c, depth + 1);
    };
    if (t->GetRootItem().IsOk()) walk(t->GetRootItem(), 0);
    return out;
  }
  wxPoint LabelCentre(int item) const {
    wxRect r;
    // The last argument asks for the rectangle of the text alone, without icon and check box. It
    // can be had only for a node that is visible in the window.
    EXPECT_TRUE(page->Tree()->GetBoundingRect(page->NodeOf(item), r, true));
    return wxPoint(r.x + r.width / 2, r.y + r.height / 2);
  }

  wxFrame* frame = nullptr;
  CHierarchyPage* page = nullptr;
  int east = 0, coast = 0, north = 0, south = 0, hills = 0;
};

TEST_F(HierarchyTab, TreeShowsTheItemsWithTheirIconsAndCheckBoxes) {
  BuildFixture();
  EXPECT_EQ(TreeShape(), std::string(doc->Items[0].Name) + "\n.East\n..Coast\n...North\n...South\n..Hills\n");
  // A district's icon is 12, and 4 is added while it has no territories: Hills shows 16, Coast 12.
  EXPECT_EQ(Image(hills), 12 + 4) << "a district without territories";
  EXPECT_EQ(Check(hills), CHECK_OFF);
  EXPECT_FALSE(doc->Items[hills].Flags & ITEM_DISPLAYED);
  EXPECT_EQ(Image(north), 6);
  EXPECT_EQ(Image(coast), 12);
  EXPECT_EQ(Check(coast), CHECK_ON);
  // A hidden territory: its district and region become partly displayed.
  page->ToggleItemDisplay(south);
  EXPECT_EQ(Check(south), CHECK_OFF);
  // North is still shown, so Coast is neither on nor off; with both territories hidden it would be
  // off.
  EXPECT_EQ(Check(coast), CHECK_PARTLY);
  // The root and the three reserved items share one node.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(page->NodeOf(i), page->Tree()->GetRootItem()) << i;
  page->SelectItem(0);
  // Selecting the root makes the reserved items current: territory 3, district 2, region 1. Items
  // added next are then placed directly below the root in the tree.
  EXPECT_EQ(doc->CurrentItem[3], 3);
  EXPECT_EQ(doc->CurrentItem[4], 2);
  EXPECT_EQ(doc->CurrentItem[5], 1);
}

TEST_F(HierarchyTab, SelectingADistrictWithoutTerritoriesLeavesTheTerritoryEmpty) {
  BuildFixture();
  page->SelectItem(hills);
  EXPECT_EQ(doc->CurrentItem[4], hills);
  EXPECT_EQ(doc->CurrentItem[5], east);
  EXPECT_EQ(doc->CurrentItem[3], 0);
  page->SelectItem(coast);
  // A selected district also makes its first territory current. Hills has none, so there the
  // territory became 0, not the reserved item 3.
  EXPECT_EQ(doc->CurrentItem[3], static_cast<int>(doc->Items[coast].FirstChild));
}

TEST_F(HierarchyTab, ReservedNamesCreateNothing) {
  const char* cases[] = {"Unassigned", "UNASSIGNED", "unassigned", "[ca]", "[Wy]", "[AL]"};
  for (const char* name : cases) {
    const int before = doc->ItemCount;
    // The current items are set to 0 so that the checks below can show that even a refused
    // addition fills them with the reserved items.
    doc->CurrentItem[3] = doc->CurrentItem[4] = doc->CurrentItem[5] = 0;
    EXPECT_EQ(page->AddHierarchyItem(3, name), AddItemResult::Reserved) << name;
    EXPECT_EQ(doc->ItemCount, before) << name;
    EXPECT_EQ(doc->CurrentItem[3], 3);
    EXPECT_EQ(doc->CurrentItem[5], 1);
  }
  // Only a two-letter state code in brackets is reserved, in upper or lower case; three letters
  // make an ordinary name.
  EXPECT_EQ(page->AddHierarchyItem(3, "[CAL]"), AddItemResult::Added);
}

// Four reserved items come first, so the new district is item 4 and its code H0004. Names are cut
// to 19 characters, which ends this one after the "v". A colour holds red in the lowest byte: 154,
// 190 and 105 make 0x69BE9A.
TEST_F(HierarchyTab, NewItemsGetCodeCutNameColourAndJournalRecord) {
  page->SelectItem(0);
  ASSERT_EQ(page->AddHierarchyItem(4, "A district with a very long name"), AddItemResult::Added);
  const int d = doc->ItemCount;
  EXPECT_STREQ(doc->Items[d].Code, "H0004");
  EXPECT_EQ(std::string(doc->Items[d].Name), "A district with a v");
  EXPECT_EQ(doc->Items[d].Colour, 154u + 256u * 190u + 65536u * 105u) << "first district: string 3002";
  ASSERT_EQ(page->AddHierarchyItem(4, "Second"), AddItemResult::Added);
  EXPECT_EQ(doc->Items[doc->ItemCount].Colour, 198u + 256u * 186u + 65536u * 170u);
  EXPECT_EQ(JournalRecordsOfType(-1), 2u);
  EXPECT_TRUE(page->NodeOf(d).IsOk());
  EXPECT_FALSE(doc->Items[d].Flags & ITEM_DISPLAYED) << "no territory below: shown unchecked";
  page->SelectItem(d);
  ASSERT_EQ(page->AddHierarchyItem(3, "T"), AddItemResult::Added);
  EXPECT_TRUE(doc->Items[doc->ItemCount].Flags & ITEM_DISPLAYED);
  // The district was unchecked while it was empty. Its first territory arrives displayed and
  // switches the flag on for the items above it as well.
  EXPECT_TRUE(doc->Items[d].Flags & ITEM_DISPLAYED) << "shown with its ancestors";
}

TEST_F(HierarchyTab, RenameInPlaceKeepsTheRulesForLengthEscapeAndUnchangedText) {
  BuildFixture();
  struct Case {
    const char* typed;
    bool cancelled;
    const char* name;
    size_t records;  // item-change records written
  };
  // The cases build on one another, since they all rename the same item. The first name is cut to
  // 19 characters; typing that cut name again changes nothing, so it writes no record and opens no
  // undo group. An empty name is accepted.
  const Case cases[] = {
      {"Northern Plains and Lakes", false, "Northern Plains and", 1},
      {"Something else", true, "Northern Plains and", 0},
      {"Northern Plains and", false, "Northern Plains and", 0},
      {"", false, "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const size_t before = JournalRecordsOfType(-3);
    const int group = view->UndoGroup;
    page->CurItem = north;
    wxTextCtrl* edit = page->Tree()->EditLabel(page->NodeOf(north));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(page->Tree()->EditMaxLength, 19);
    // The editor is opened only to check its length limit and is closed with its text discarded.
    // The result is passed to FinishLabelEdit by hand, so EditNode is set again first.
    page->Tree()->EndEditLabel(page->NodeOf(north), true);
    wxYield();
    page->EditNode = page->NodeOf(north);
    page->FinishLabelEdit(wxString::FromUTF8(c.typed), c.cancelled);
    EXPECT_EQ(std::string(doc->Items[north].Name), c.name);
    EXPECT_EQ(Text(north), c.name);
    EXPECT_EQ(JournalRecordsOfType(-3) - before, c.records);
    EXPECT_EQ(view->UndoGroup - group, c.records ? 1 : 0);
  }
}

TEST_F(HierarchyTab, DeleteAsksForATerritoryWithUnitsAndNoKeepsEverything) {
  BuildFixture();
  const int c1 = Unit("C1");
  page->SelectItem(north);
  page->CurItem = north;
  // The answer has to be queued before the command, which asks its question while it runs.
  ui.QueueAnswer(zw::ID_MSG_NO);
  page->OnDeleteItem();
  ASSERT_EQ(ui.Messages().size(), 1u);
  EXPECT_EQ(doc->Items[north].Level, 3);
  EXPECT_EQ(doc->Units[c1].Item, north);
  EXPECT_EQ(view->Replaying, 0) << "a refused delete leaves the flag as it was";
  EXPECT_EQ(ui.WaitDepth(), 0);
  EXPECT_EQ(JournalRecordsOfType(-2), 0u);

  ui.QueueAnswer(zw::ID_MSG_YES);
  page->CurItem = north;
  page->OnDeleteItem();
  // A deleted item keeps its place in the array and its number; only the sign of its level
  // changes. Its units go to item 3, the reserved territory, so no unit points to a deleted item.
  EXPECT_EQ(doc->Items[north].Level, -3);
  EXPECT_EQ(doc->Units[c1].Item, 3);
  EXPECT_FALSE(page->NodeOf(north).IsOk());
  EXPECT_EQ(JournalRecordsOfType(-2), 1u);
  EXPECT_EQ(view->Replaying, 0);
}

// Coast cannot go while Hills exists, since its territories would lose their district. Once Hills
// is deleted, Coast is the last district and its territories pass to the reserved district 2. That
// item shares the root's node, so they appear directly below the root.
TEST_F(HierarchyTab, DeletingADistrictWithTerritoriesIsRefusedUnlessItIsTheLast) {
  BuildFixture();
  page->CurItem = coast;
  page->OnDeleteItem();
  ASSERT_EQ(ui.Messages().size(), 1u);
  EXPECT_NE(ui.Messages()[0].text.find("delete all other items"), std::string::npos);
  EXPECT_EQ(doc->Items[coast].Level, 4);
  EXPECT_EQ(view->Replaying, 0);
  // With the other district gone, the last one hands its territories over.
  page->CurItem = hills;
  page->OnDeleteItem();
  EXPECT_EQ(doc->Items[hills].Level, -4);
  page->CurItem = coast;
  page->OnDeleteItem();
  EXPECT_EQ(doc->Items[coast].Level, -4);
  EXPECT_EQ(doc->Items[north].Parent, 2);
  EXPECT_EQ(doc->Items[south].Parent, 2);
  EXPECT_EQ(page->Tree()->GetItemParent(page->NodeOf(north)), page->NodeOf(0));
}

TEST_F(HierarchyTab, MergeMovesTheUnitsAndDeletesTheSource) {
  BuildFixture();
  page->MergeItemInto(north, south);
  EXPECT_EQ(doc->Units[Unit("C1")].Item, south);
  EXPECT_EQ(doc->Items[north].Level, -3);
  EXPECT_FALSE(page->NodeOf(north).IsOk());
  EXPECT_EQ(JournalRecordsOfType(-5), 1u);
  EXPECT_EQ(view->Replaying, 0);
}

// Toggling a district passes the new state down to its territories, and showing a single territory
// makes its district partly displayed again. All Off also clears the view's flag for unassigned
// units, which no check box in the tree stands for.
TEST_F(HierarchyTab, DisplayTogglesAndAllOffAllOn) {
  BuildFixture();
  page->ToggleItemDisplay(coast);
  EXPECT_FALSE(doc->Items[north].Flags & ITEM_DISPLAYED);
  EXPECT_FALSE(doc->Items[south].Flags & ITEM_DISPLAYED);
  EXPECT_EQ(Check(coast), CHECK_OFF);
  page->ToggleItemDisplay(north);
  EXPECT_TRUE(doc->Items[coast].Flags & ITEM_DISPLAYED);
  EXPECT_EQ(Check(coast), CHECK_PARTLY);
  page->OnAllOff();
  for (int i : {east, coast, north, south, hills}) EXPECT_EQ(Check(i), CHECK_OFF) << i;
  EXPECT_FALSE(view->Flags & VF_SHOW_UNASSIGNED);
  page->OnAllOn();
  for (int i : {east, coast, north, south}) EXPECT_EQ(Check(i), CHECK_ON) << i;
  EXPECT_EQ(Check(hills), CHECK_OFF) << "no territories: never displayed";
}

TEST_F(HierarchyTab, WhatIsDisplayedDecidesTheFullExtent) {
  BuildFixture();
  view->AlignmentLayer = 1;
  page->OnAllOff();
  // Extent[0] and Extent[1] are one pair of limits: 0 to 1 around C1 alone, 0 to 6 around all the
  // counties, and an upper limit of 0 when nothing is displayed.
  EXPECT_EQ(view->Extent[1], 0.0f) << "nothing displayed: an empty extent";
  // A click on North's check box shows North alone: the extent of C1.
  const wxPoint label = LabelCentre(north);
  wxPoint box = label;
  int flags = 0;
  // Walks right from the window's edge at the height of North's label until the hit test reports
  // the check box, so the test does not depend on indent or icon widths. If it reaches the label,
  // the check box was not found and the assertion below fails.
  for (box.x = 0; box.x < label.x; ++box.x)
    if (page->Tree()->HitTest(box, flags).IsOk() && (flags & wxTREE_HITTEST_ONITEMSTATEICON)) break;
  ASSERT_LT(box.x, label.x) << "North's check box";
  page->OnTreeClick(box);
  ASSERT_TRUE(doc->Items[north].Flags & ITEM_DISPLAYED);
  EXPECT_FLOAT_EQ(view->Extent[0], 0.0f);
  EXPECT_FLOAT_EQ(view->Extent[1], 1.0f);
  page->OnAllOn();
  // Every county is in some displayed territory now (the unassigned ones in item 3).
  EXPECT_FLOAT_EQ(view->Extent[0], 0.0f);
  EXPECT_FLOAT_EQ(view->Extent[1], 6.0f);
  // Display only North: its county C1 alone.
  page->CurItem = north;
  page->OnDisplayOnlyThisItem();
  EXPECT_FLOAT_EQ(view->Extent[0], 0.0f);
  EXPECT_FLOAT_EQ(view->Extent[1], 1.0f);
}

TEST_F(HierarchyTab, ContextMenuCommandsReachThePageThroughTheProgramsIds) {
  BuildFixture();
  page->SelectItem(north);
  wxMenu* menu = page->BuildContextMenu();
  ASSERT_NE(menu, nullptr);
  std::vector<int> commands;
  for (wxMenuItem* item : menu->GetMenuItems()) {
    EXPECT_LT(item->GetId(), 32767) << "wx takes ids below 32767 only";
    // The menu holds ids moved into the range wx accepts; they are turned back so that they can be
    // compared with the program's own command ids.
    commands.push_back(zw::CommandFromWxId(item->GetId()));
  }
  EXPECT_EQ(commands, (std::vector<int>{ID_DISPLAY_ONLY_ITEM, ID_ITEM_PROPERTIES, ID_CHANGE_COLOR, ID_ZOOM_IN_ITEM,
                                        ID_ADD_FOLDER_ABOVE, ID_DELETE_ITEM, ID_RENAME_ITEM}));
  // Zoom In, chosen from the menu, zooms the map to North.
  view->Zoom = 0.5f;
  wxCommandEvent zoom(wxEVT_MENU, zw::WxId(ID_ZOOM_IN_ITEM));
  // The command goes to the page directly, as if chosen from the menu, without opening a popup
  // that would wait for the user.
  page->ProcessWindowEvent(zoom);
  EXPECT_NE(view->Zoom, 0.5f);
  // Change Color asks the colour chooser, starting at the item's colour.
  ui.QueueColour(0x0000FF);
  const uint32_t before = doc->Items[north].Colour;
  wxCommandEvent colour(wxEVT_MENU, zw::WxId(ID_CHANGE_COLOR));
  page->ProcessWindowEvent(colour);
  EXPECT_EQ(ui.ColourRequests(), std::vector<uint32_t>{before});
  EXPECT_EQ(doc->Items[north].Colour, 0x0000FFu);
}

// The name moves up: the new district becomes "North", and the territory, now below it, is called
// "New Item".
TEST_F(HierarchyTab, AddFolderBelowATerritoryMakesADistrictWithItsName) {
  BuildFixture();
  page->SelectItem(north);
  page->CurItem = north;
  page->OnAddFolderBelow();
  const int d = doc->ItemCount;
  EXPECT_EQ(doc->Items[d].Level, 4);
  EXPECT_EQ(std::string(doc->Items[d].Name), "North");
  EXPECT_EQ(std::string(doc->Items[north].Name), "New Item");
  EXPECT_EQ(doc->Items[north].Parent, d);
  EXPECT_EQ(page->Tree()->GetItemParent(page->NodeOf(north)), page->NodeOf(d));
  // The command leaves the new folder's label open for editing. The edit is discarded here so that
  // no editor is left when the window closes.
  page->Tree()->EndEditLabel(page->NodeOf(d), true);
}

TEST_F(HierarchyTab, DragATerritoryOntoAnotherDistrictMovesIt) {
  BuildFixture();
  // The drag works with label positions, so the tree is rebuilt and laid out before they are read.
  page->RebuildTree();
  wxYield();
  CDragTreeCtrl* tree = page->Tree();
  // A territory onto a region is refused, onto a district or the root allowed.
  EXPECT_FALSE(page->IsValidDropTarget(page->NodeOf(north), page->NodeOf(east)));
  EXPECT_TRUE(page->IsValidDropTarget(page->NodeOf(north), page->NodeOf(hills)));
  EXPECT_TRUE(page->IsValidDropTarget(page->NodeOf(north), page->NodeOf(0)));
  bool skip = false;
  // Pressing, moving with the button down and releasing are handed to the tree one by one. NoDrop
  // is set anew by each move according to the node under the pointer, and the release drops only
  // when it is 0. Afterwards the dragged node, the dragging flag and the scroll timer must all be
  // cleared, or the next mouse move would carry on the drag.
  tree->HandleLeftDown(LabelCentre(north), skip);
  tree->SelectItem(page->NodeOf(north));
  tree->DragNode = page->NodeOf(north);  // as the tree's begin-drag leaves it
  tree->HandleMotion(LabelCentre(north) + wxPoint(0, 3), true);
  tree->HandleMotion(LabelCentre(hills), true);
  EXPECT_EQ(tree->NoDrop, 0);
  tree->HandleLeftUp(LabelCentre(hills));
  EXPECT_EQ(doc->Items[north].Parent, hills);
  EXPECT_EQ(tree->GetItemParent(page->NodeOf(north)), page->NodeOf(hills));
  EXPECT_FALSE(tree->DragNode.IsOk());
  EXPECT_EQ(tree->Dragging, 0);
  EXPECT_EQ(tree->ScrollTimerOn, 0);
}

TEST_F(HierarchyTab, ReplayingTheJournalGivesTheSameTree) {
  BuildFixture();
  page->CurItem = north;
  page->EditNode = page->NodeOf(north);
  page->FinishLabelEdit("Northland", false);
  page->CurItem = hills;
  page->OnDeleteItem();
  const std::string shape = TreeShape();
  // The page closes before the document it listens to. The journal is not prepared afresh this
  // time, so the records written above, including the rename and the deletion, are what the replay
  // reads.
  ClosePage();
  CloseDocument();
  MakeDocument();
  view->Flags |= VF_SHOW_UNASSIGNED;
  ASSERT_TRUE(Load());
  OpenPage();
  doc->ReplayJournal();
  page->RebuildTree();
  EXPECT_EQ(TreeShape(), shape);
}

TEST_F(HierarchyTab, DraggingOverARegionIsRefusedAndTheReleaseClearsTheDrag) {
  BuildFixture();
  wxYield();
  CDragTreeCtrl* tree = page->Tree();
  tree->DragNode = page->NodeOf(north);
  // Stands in for the press of the button, which the test does not send.
  tree->ClickPoint = LabelCentre(north);
  tree->HandleMotion(LabelCentre(north), true);
  tree->HandleMotion(LabelCentre(east), true);
  EXPECT_EQ(tree->NoDrop, 1);
  EXPECT_EQ(tree->ScrollTimerOn, 1);
  tree->HandleMotion(LabelCentre(south), true);
  EXPECT_EQ(tree->NoDrop, 0);
  // Released outside the window: the next move without the button ends it.
  tree->HandleMotion(wxPoint(5, 5), false);
  EXPECT_FALSE(tree->DragNode.IsOk());
  EXPECT_EQ(tree->ScrollTimerOn, 0);
  EXPECT_EQ(doc->Items[north].Parent, coast) << "no drop on the territory itself";
}

// Within one row height of the top or bottom edge the period is the distance to the edge times
// 100, divided by the row height. With rows of 20 pixels, y = 10 gives 50, y = 19 gives 95, and a
// quarter row above the bottom gives 25. Period 0 still means scrolling; -1 means none and stops
// the timer.
TEST_F(HierarchyTab, AutoScrollPeriodShortensNearTheEdges) {
  BuildFixture();
  CDragTreeCtrl* tree = page->Tree();
  wxRect r;
  ASSERT_TRUE(tree->GetBoundingRect(tree->GetFirstVisibleItem(), r));
  const int h = r.height;
  const int bottom = tree->GetClientSize().y;
  struct Case {
    int y;
    int period;
  };
  const Case cases[] = {{0, 0}, {h / 2, (h / 2) * 100 / h}, {h - 1, (h - 1) * 100 / h}, {bottom / 2, -1},
                        {bottom - h / 4, (h / 4) * 100 / h}, {bottom - 1, 100 / h}};
  for (const Case& c : cases) {
    tree->LastMovePoint = wxPoint(20, c.y);
    EXPECT_EQ(tree->AutoScrollStep(), c.period) << "y " << c.y;
    EXPECT_EQ(tree->ScrollTimerOn, c.period >= 0 ? 1 : 0);
  }
}

TEST_F(HierarchyTab, CollapsingByKeyboardOrMouseIsKeptInTheItem) {
  BuildFixture();
  // Building the fixture changed the document, so the flag is cleared to let the check below see
  // the effect of the collapse alone.
  doc->SetModifiedFlag(false);
  page->Tree()->Collapse(page->NodeOf(coast));  // as the tree's own key and button handling do
  EXPECT_TRUE(doc->Items[coast].Flags & ITEM_COLLAPSED);
  EXPECT_FALSE(doc->IsModified()) << "browsing the tree asks for no save";
  page->RebuildTree();
  EXPECT_FALSE(page->Tree()->IsExpanded(page->NodeOf(coast)));
  page->Tree()->Expand(page->NodeOf(coast));
  EXPECT_FALSE(doc->Items[coast].Flags & ITEM_COLLAPSED);
  // The page's own expanding leaves the flag alone.
  doc->Items[east].Flags |= ITEM_COLLAPSED;
  page->RebuildTree();
  EXPECT_TRUE(doc->Items[east].Flags & ITEM_COLLAPSED);
}

TEST_F(HierarchyTab, EnterZoomsOnlyToAnItemWithUnitsOnTheAlignmentLayer) {
  BuildFixture();
  view->Zoom = 0.5f;
  // Puts the view far from the map, so that a zoom to North is sure to change the centre. Both key
  // presses return the same value, so only the view can tell whether a zoom took place.
  view->CenterX = view->CenterY = 100.0f;
  page->CurItem = hills;
  EXPECT_FALSE(page->Tree()->HandleKeyDown(WXK_RETURN, false));
  EXPECT_EQ(view->Zoom, 0.5f) << "no zoom to an item without units";
  page->CurItem = north;
  EXPECT_FALSE(page->Tree()->HandleKeyDown(WXK_RETURN, false));
  // The map now shows North's unit C1 in the middle.
  const UnitGeometry& c1 = doc->Geometry[Unit("C1")];
  EXPECT_FLOAT_EQ(view->CenterX, (c1.MinX + c1.MaxX) / 2);
  EXPECT_FLOAT_EQ(view->CenterY, (c1.MinY + c1.MaxY) / 2);
  EXPECT_NE(view->Zoom, 0.5f);
}

TEST_F(HierarchyTab, WithoutThePageNewItemsStillJoinTheHierarchy) {
  SetHierarchyPage(nullptr);
  page->ListenTo(nullptr);
  // The reserved district is made current, so the new territory gets 2 as its parent without any
  // tree being involved.
  doc->CurrentItem[4] = 2;
  EXPECT_EQ(AddHierarchyItem(3, "Alone"), AddItemResult::Added);
  const int t = doc->ItemCount;
  EXPECT_EQ(doc->Items[t].Parent, 2);
  EXPECT_TRUE(doc->Items[t].Flags & ITEM_DISPLAYED);
  EXPECT_EQ(AddHierarchyItem(3, "[ny]"), AddItemResult::Reserved);
  EXPECT_EQ(doc->ItemCount, t);
  // Brings back the links OpenPage made, so that ClosePage finds the usual state to undo.
  SetHierarchyPage(page);
  page->ListenTo(doc.get());
}

TEST_F(HierarchyTab, ScreenshotOfTheTree) {
  BuildFixture();
  page->ToggleItemDisplay(south);
  frame->Raise();
  // Several yields let the window come up and finish painting; the copy below takes whatever the
  // window shows at that moment.
  for (int i = 0; i < 5; ++i) wxYield();
  wxClientDC client(page);
  const wxSize size = page->GetClientSize();
  wxBitmap shot(size);
  wxMemoryDC mem(shot);
  mem.Blit(0, 0, size.x, size.y, &client, 0, 0);
  // The bitmap is released from the DC before it is saved. The test checks only that the file
  // could be written; the picture is there to be looked at.
  mem.SelectObject(wxNullBitmap);
  EXPECT_TRUE(shot.SaveFile(zw::test::ArtifactFolder() + "hierarchy-tab.png", wxBITMAP_TYPE_PNG));
}

}  // namespace
