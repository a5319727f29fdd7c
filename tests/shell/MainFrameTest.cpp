// The main window in a real frame under the test display: its parts and ids,
// the status text and progress control, command routing, update rules, the
// side panel's tabs and a screenshot of the started frame.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/gauge.h>
#include <wx/image.h>
#include <wx/notebook.h>
#include <wx/splitter.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>

#include <memory>
#include <string>
#include <vector>

#include "document/Globals.h"
#include "mapview/ViewGlobals.h"
#include "document/ZonewrightDoc.h"
#include "document/UndoLog.h"
#include "mapview/ZonewrightView.h"
#include "platform/Text.h"
#include "resources/CommandIds.h"
#include "resources/CommandTable.h"
#include "shell/ZonewrightApp.h"
#include "platform/gui/ImageObject.h"
#include "shell/MainFrame.h"
#include "sidepanel/HierarchyPage.h"
#include "sidepanel/SidePane.h"
#include "tests/support/CartographyFixture.h"
#include "tests/support/TestEnvironment.h"
#include "tests/shell/WindowCapture.h"
#include "tests/support/ScreenInput.h"

namespace {

void Pump() {
  for (int i = 0; i < 5; ++i) {
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
    wxTheApp->Yield(true);
  }
}

class MainFrameTest : public zw::test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // Away from the corner where other tests on the display open windows.
    CMainFrame::SetInitialRect(wxRect(790, 560, 800, 620));
    frame = new CMainFrame;
    frame->Show();
    Pump();
  }
  void TearDown() override {
    CMainFrame::SetInitialRect(wxRect());
    delete frame;
    g_pView = nullptr;
    g_pDoc = nullptr;
    doc.reset();
    ProgramTest::TearDown();
  }
  // A document with its view shown in the frame (the frame owns the view).
  CZonewrightView* AttachNewView() {
    doc = std::make_unique<CZonewrightDoc>();
    auto* view = new CZonewrightView;
    view->SetDocument(doc.get());
    g_pDoc = doc.get();
    g_pView = view;
    frame->AttachView(view);
    Pump();
    return view;
  }
  bool UpdateEnables(int id) {
    wxUpdateUIEvent event(zw::WxId(id));
    event.SetEventObject(frame);
    frame->ProcessWindowEvent(event);
    return !event.GetSetEnabled() || event.GetEnabled();
  }

  CMainFrame* frame = nullptr;
  std::unique_ptr<CZonewrightDoc> doc;
};

TEST_F(MainFrameTest, HasItsPartsWithTheirIds) {
  EXPECT_EQ(g_pMainFrame, frame);
  ASSERT_NE(g_pSidePane, nullptr);
  EXPECT_EQ(g_pSidePane, frame->SidePane());
  EXPECT_EQ(g_pSidePane->GetId(), 109);
  EXPECT_EQ(HierarchyPage(), g_pSidePane->HierarchyPage());

  wxToolBar* bar = frame->GetToolBar();
  ASSERT_NE(bar, nullptr);
  for (int id : {57600, 57601, 57603, 57643, 32799, 57607, 32808, 32798, 32771, 32772, 32774,
                 32773, 32777, 32782, 32783, 32784, 32788, 32787, 32832, 32790, 32775, 32824,
                 32812, 32786})
    EXPECT_NE(bar->FindById(zw::WxId(id)), nullptr) << id;
  EXPECT_EQ(bar->GetToolShortHelp(zw::WxId(32771)), "Zoom In");
  EXPECT_EQ(bar->GetToolLongHelp(zw::WxId(32771)), "Zoom in on the map.");

  wxStatusBar* status = frame->GetStatusBar();
  ASSERT_NE(status, nullptr);
  ASSERT_EQ(status->GetFieldsCount(), 5);
  wxRect pane;
  ASSERT_TRUE(status->GetFieldRect(1, pane));
  EXPECT_NEAR(pane.width, 246, 4);

  auto* tabs = wxDynamicCast(wxWindow::FindWindowById(1007, frame), wxNotebook);
  ASSERT_NE(tabs, nullptr);
  ASSERT_EQ(tabs->GetPageCount(), 3u);
  EXPECT_EQ(tabs->GetPageText(0), "Layers");
  EXPECT_EQ(tabs->GetPageText(1), "Hierarchy");
  EXPECT_EQ(tabs->GetPageText(2), "Find");
  EXPECT_EQ(tabs->GetSelection(), 0);

  auto* splitter = wxDynamicCast(wxWindow::FindWindowById(11031, frame), wxSplitterWindow);
  ASSERT_NE(splitter, nullptr);
  EXPECT_EQ(splitter->GetWindow1(), g_pSidePane);
  EXPECT_GT(g_pSidePane->GetSize().x, 100);
}

TEST_F(MainFrameTest, StatusTextAndProgressShowInTheBar) {
  wxStatusBar* status = frame->GetStatusBar();
  SetStatusText("Ready to align");
  EXPECT_EQ(status->GetStatusText(0), "Ready to align");
  EXPECT_EQ(wxWindow::FindWindowById(1005, frame), nullptr);

  ASSERT_TRUE(BeginProgress("Loading Cartography:", 3));
  auto* gauge = wxDynamicCast(wxWindow::FindWindowById(1005, frame), wxGauge);
  ASSERT_NE(gauge, nullptr);
  EXPECT_EQ(gauge->GetParent(), status);
  wxRect pane;
  status->GetFieldRect(1, pane);
  EXPECT_TRUE(pane.Contains(gauge->GetRect().GetTopLeft())) << "over pane 1";
  EXPECT_EQ(status->GetStatusText(0), "Loading Cartography:");
  StepProgress(1);
  EXPECT_EQ(gauge->GetValue(), 333);

  // A nested operation gets no bar of its own and changes nothing.
  EXPECT_FALSE(BeginProgress("Sorting", 10));
  EXPECT_EQ(status->GetStatusText(0), "Loading Cartography:");
  StepProgress(3);
  EXPECT_EQ(gauge->GetValue(), 1000);
  EXPECT_EQ(wxWindow::FindWindowById(1005, frame), gauge);

  EndProgress();
  EXPECT_EQ(wxWindow::FindWindowById(1005, frame), nullptr);
  EXPECT_EQ(status->GetStatusText(0), "Loading Cartography:");
}

// Each handler records itself; `stop` names the first one that takes the
// command instead of passing it on.
struct RoutingCase {
  const char* stop;
  std::vector<std::string> expected;
};

class CommandRouting : public MainFrameTest, public testing::WithParamInterface<RoutingCase> {};

TEST_P(CommandRouting, ViewThenDocumentThenFrameThenApplication) {
  const int kCommand = zw::WxId(33100);  // a command nothing else answers
  AttachNewView();
  wxEvtHandler app;
  frame->SetAppHandler(&app);
  std::vector<std::string> seen;
  auto recorder = [&](const std::string& name) {
    return [&, name](wxCommandEvent& event) {
      seen.push_back(name);
      if (name != GetParam().stop) event.Skip();
    };
  };
  g_pView->Bind(wxEVT_MENU, recorder("view"), kCommand);
  g_pDoc->Bind(wxEVT_MENU, recorder("document"), kCommand);
  frame->Bind(wxEVT_MENU, recorder("frame"), kCommand);
  app.Bind(wxEVT_MENU, recorder("app"), kCommand);

  wxCommandEvent command(wxEVT_MENU, kCommand);
  command.SetEventObject(frame->GetToolBar());
  frame->GetToolBar()->ProcessWindowEvent(command);
  EXPECT_EQ(seen, GetParam().expected);
  frame->SetAppHandler(nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Stops, CommandRouting,
    testing::Values(RoutingCase{"none", {"view", "document", "frame", "app"}},
                    RoutingCase{"view", {"view"}}, RoutingCase{"document", {"view", "document"}},
                    RoutingCase{"frame", {"view", "document", "frame"}}));

TEST_F(MainFrameTest, CommandsWithoutHandlersStayDisabled) {
  // The frame alone answers only for its own bars.
  for (const zw::CommandRow& row : zw::CommandTable())
    EXPECT_EQ(UpdateEnables(row.id), row.id == 59392 || row.id == 59393) << row.id;
  // The application's commands; New and Open wait for the end of start-up.
  frame->SetAppHandler(&theApp.Commands());
  const bool started = theApp.Started;
  theApp.Started = false;
  EXPECT_TRUE(UpdateEnables(57665));
  EXPECT_FALSE(UpdateEnables(57601));
  EXPECT_FALSE(UpdateEnables(57600));
  theApp.Started = true;
  EXPECT_TRUE(UpdateEnables(57601));
  EXPECT_TRUE(UpdateEnables(57600));
  EXPECT_TRUE(UpdateEnables(57664)) << "About is the application's";
  EXPECT_TRUE(UpdateEnables(32803)) << "and so is the licence";
  theApp.Started = started;
  frame->SetAppHandler(nullptr);
  // An update rule further down the route decides once it exists.
  AttachNewView();
  g_pView->Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Enable(true); }, zw::WxId(32771));
  EXPECT_TRUE(UpdateEnables(32771));
}

TEST_F(MainFrameTest, TabsTellTheViewWhichTreeIsShown) {
  CZonewrightView* view = AttachNewView();
  CSidePane* pane = g_pSidePane;
  pane->ShowHierarchyTab();
  EXPECT_EQ(pane->SelectedTab(), 1);
  EXPECT_EQ(view->HierarchyTabActive, 1);
  pane->SelectTab(2);
  EXPECT_EQ(view->HierarchyTabActive, 0);
  pane->ShowHierarchyTab();
  pane->ClearPanes();
  EXPECT_EQ(pane->SelectedTab(), 0);
  EXPECT_EQ(view->HierarchyTabActive, 0);

  // A user's click on a tab goes through the change notification.
  pane->Tabs()->SetSelection(1);
  Pump();
  EXPECT_EQ(view->HierarchyTabActive, 1);
}

TEST_F(MainFrameTest, SidePaneResizesWithItsTabs) {
  wxSplitterWindow* splitter = frame->Splitter();
  splitter->SetSashPosition(300);
  Pump();
  EXPECT_EQ(g_pSidePane->GetSize().x, 300);
  EXPECT_EQ(g_pSidePane->Tabs()->GetSize(), g_pSidePane->GetClientSize());
  // The side pane keeps its width when the frame grows.
  frame->SetSize(900, 600);
  Pump();
  EXPECT_EQ(g_pSidePane->GetSize().x, 300);
}

TEST_F(MainFrameTest, OnlyANewNonEmptySizeInvalidatesTheViewBuffers) {
  CZonewrightView* view = AttachNewView();
  frame->SetStarted(true);
  auto sendSize = [&] {
    view->SnapshotsValid = view->BackBufferValid = 1;
    wxSizeEvent size(frame->GetSize(), frame->GetId());
    size.SetEventObject(frame);
    frame->ProcessWindowEvent(size);
    return view->SnapshotsValid == 0 && view->BackBufferValid == 0;
  };
  frame->LastWidth = frame->GetClientSize().x;
  frame->LastHeight = frame->GetClientSize().y;
  EXPECT_FALSE(sendSize()) << "same size";
  frame->LastWidth = 10;
  EXPECT_TRUE(sendSize()) << "new size";
  EXPECT_EQ(frame->LastWidth, frame->GetClientSize().x);
}

TEST_F(MainFrameTest, SplitterDragEndInvalidatesTheViewBuffers) {
  // With no document the drag only applies the layout.
  wxSplitterEvent noView(wxEVT_SPLITTER_SASH_POS_CHANGED, frame->Splitter());
  noView.SetSashPosition(250);
  frame->Splitter()->ProcessWindowEvent(noView);

  CZonewrightView* view = AttachNewView();
  view->SnapshotsValid = view->BackBufferValid = 1;
  wxSplitterEvent drag(wxEVT_SPLITTER_SASH_POS_CHANGED, frame->Splitter());
  drag.SetSashPosition(260);
  frame->Splitter()->ProcessWindowEvent(drag);
  EXPECT_EQ(view->SnapshotsValid, 0);
  EXPECT_EQ(view->BackBufferValid, 0);
}

TEST_F(MainFrameTest, ViewComesAndGoes) {
  CZonewrightView* view = AttachNewView();
  EXPECT_EQ(frame->Splitter()->GetWindow2(), view);
  EXPECT_TRUE(view->IsShown());
  frame->DestroyView();
  EXPECT_EQ(g_pView, nullptr);
  EXPECT_EQ(frame->AttachedView(), nullptr);
  EXPECT_NE(frame->Splitter()->GetWindow2(), nullptr);
}

TEST_F(MainFrameTest, ScreenshotOfTheStartedFrame) {
  ASSERT_TRUE(zw::test::WriteCartography(
      ProgramDir(), {zw::test::MakeFixtureLayer(1, "Counties", 8)}));
  AttachNewView();
  doc->Title = "East";
  frame->SetStarted(true);
  SetStatusText("Ready");
  ASSERT_TRUE(BeginProgress("Loading Cartography:", 4));
  StepProgress(2);
  frame->PaintNow();
  // What the display shows, toolbar and status bar (with the gauge)
  // included; a busy display may take a while to show all of it.
  zw::EnsureImageHandlers();
  wxImage image;
  bool toolbarDrawn = false, statusDrawn = false;
  // The toolbar's and the status bar's rows hold more than one colour: they
  // were captured, not left as an empty band.
  auto rowHasDetail = [&](int y) {
    for (int x = 1; x < image.GetWidth(); ++x)
      if (image.GetRed(x, y) != image.GetRed(0, y) || image.GetGreen(x, y) != image.GetGreen(0, y)) return true;
    return false;
  };
  zw::test::WaitFor([&] {
    wxBitmap shot = zw::test::CaptureWindow(frame);
    if (!shot.IsOk()) return false;
    image = shot.ConvertToImage();
    const wxPoint toolbarAt = frame->GetToolBar()->GetScreenPosition() - frame->GetScreenPosition();
    const wxPoint statusAt = frame->GetStatusBar()->GetScreenPosition() - frame->GetScreenPosition();
    toolbarDrawn = statusDrawn = false;
    for (int y = toolbarAt.y; y < toolbarAt.y + frame->GetToolBar()->GetSize().y; ++y) toolbarDrawn |= rowHasDetail(y);
    for (int y = statusAt.y; y < statusAt.y + frame->GetStatusBar()->GetSize().y; ++y) statusDrawn |= rowHasDetail(y);
    return toolbarDrawn && statusDrawn;
  });
  EXPECT_TRUE(toolbarDrawn);
  EXPECT_TRUE(statusDrawn);
  EndProgress();
  std::string path = zw::test::ArtifactFolder() + "main-frame.png";
  ASSERT_TRUE(image.SaveFile(path, wxBITMAP_TYPE_PNG));
  EXPECT_EQ(frame->GetTitle(), "Zonewright - East");
}

// The Edit menu's Undo and Redo follow the view's undo log.
TEST_F(MainFrameTest, EditMenuTextsFollowTheUndoLog) {
  CZonewrightView* view = AttachNewView();
  wxMenuBar* bar = frame->GetMenuBar();
  ASSERT_NE(bar->FindMenu("Edit"), wxNOT_FOUND);
  auto shown = [&](int id) {
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    bar->GetMenu(static_cast<size_t>(bar->FindMenu("Edit")))->UpdateUI(frame);
    wxMenuItem* item = bar->FindItem(zw::WxId(id));
    return std::make_pair(zw::ToCp1252(item->GetItemLabelText()), item->IsEnabled());
  };
  EXPECT_EQ(shown(57643), std::make_pair(std::string("Nothing to Undo"), false));
  EXPECT_EQ(shown(57644), std::make_pair(std::string("Nothing to Redo"), false));
  view->AddUndoRecord(UNDO_ASSIGN_UNIT, 1, 3, 4, 0);
  EXPECT_EQ(shown(57643), std::make_pair(std::string("Undo Alignment"), true));
  EXPECT_FALSE(shown(57644).second);
  view->UndoPos = 0;
  EXPECT_EQ(shown(57644), std::make_pair(std::string("Redo Alignment"), true));
  EXPECT_FALSE(shown(57643).second);
}

// GTK sizes a menu before the update handlers run as it opens, so the texts
// must already be current when it opens: the frame keeps them so when idle.
TEST_F(MainFrameTest, EditMenuTextsAreCurrentBeforeTheMenuOpens) {
  CZonewrightView* view = AttachNewView();
  wxMenuItem* undo = frame->GetMenuBar()->FindItem(zw::WxId(57643));
  Pump();
  EXPECT_EQ(zw::ToCp1252(undo->GetItemLabel()), "Nothing to Undo\tCtrl+Z");
  EXPECT_FALSE(undo->IsEnabled());
  view->AddUndoRecord(UNDO_AUTO_ALIGN, 1, 3, 4, 0);
  Pump();
  EXPECT_EQ(zw::ToCp1252(undo->GetItemLabel()), "Undo Auto Align\tCtrl+Z");
  EXPECT_TRUE(undo->IsEnabled());
  const std::unique_ptr<wxAcceleratorEntry> key(undo->GetAccel());
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->GetKeyCode(), 'Z');
  EXPECT_EQ(key->GetFlags(), wxACCEL_CTRL);
}

// Any command ends a polyline being drawn before it runs.
TEST_F(MainFrameTest, ACommandEndsAPolylineBeingDrawn) {
  CZonewrightView* view = AttachNewView();
  view->Flags |= VF_TRACKING_POLYLINE;
  view->PolyCount = 3;
  view->LassoPoints.resize(5001);
  wxCommandEvent command(wxEVT_MENU, zw::WxId(57643));
  command.SetEventObject(frame);
  frame->ProcessWindowEvent(command);
  EXPECT_FALSE(view->Flags & VF_TRACKING_POLYLINE);
  EXPECT_EQ(view->PolyCount, 0);
  EXPECT_TRUE(view->LassoPoints.empty());
}

}  // namespace
