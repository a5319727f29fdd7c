// The program end to end in a real main frame: start-up on a small
// cartography, the file commands through the frame's routing with their
// update rules, closing and reopening a document, the save prompt when the
// window closes, and a screenshot of the whole window.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/dir.h>
#include <wx/notebook.h>
#include <wx/statusbr.h>
#include <wx/stopwatch.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include <string>

#include "document/Globals.h"
#include "mapview/ViewGlobals.h"
#include "document/ZonewrightDoc.h"
#include "mapview/ViewLifecycle.h"
#include "mapview/ZonewrightView.h"
#include "platform/File.h"
#include "platform/Settings.h"
#include "resources/CommandIds.h"
#include "platform/gui/ImageObject.h"
#include "shell/MainFrame.h"
#include "shell/SplashWnd.h"
#include "shell/ZonewrightApp.h"
#include "document/HierarchyItems.h"
#include "sidepanel/SidePane.h"
#include "tests/support/CartographyFixture.h"
#include "tests/support/TestEnvironment.h"
#include "tests/shell/WindowCapture.h"
#include "tests/support/ScreenInput.h"
#include "tests/support/StartupWizardAnswers.h"

namespace {

constexpr int kFileNew = 57600, kFileOpen = 57601, kFileClose = 57602, kFileSave = 57603,
              kFileSaveAs = 57604, kAppExit = 57665;

void Pump() {
  for (int i = 0; i < 5; ++i) {
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
    wxTheApp->Yield(true);
  }
}

template <class F>
bool WaitFor(F condition) {
  wxStopWatch watch;
  while (!condition() && watch.Time() < 10000) {
    wxTheApp->Yield(true);
    wxTheApp->ProcessIdle();
    wxMilliSleep(5);
  }
  return condition();
}

class ProgramRun : public zw::test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // Away from the corner where other tests on the display open windows.
    CMainFrame::SetInitialRect(wxRect(790, 560, 800, 620));
    theApp.SplashSeconds = -1;
    FixtureLayerSet();
  }
  void TearDown() override {
    CMainFrame::SetInitialRect(wxRect());
    if (g_pDoc) {
      g_pDoc->SetModifiedFlag(false);
      g_pDoc->CloseDocument();
    }
    g_pDoc = nullptr;
    g_pView = nullptr;
    delete theApp.MainFrame;
    theApp.ExitInstance();
    Pump();
    ProgramTest::TearDown();
  }
  void FixtureLayerSet() {
    auto states = zw::test::MakeFixtureLayer(1, "States", SHAPE_POLYGON);
    states.units = {zw::test::SquareUnit("01", "North", 0, 0, 4), zw::test::SquareUnit("02", "South", 0, -4, 4)};
    auto counties = zw::test::MakeFixtureLayer(2, "Counties", SHAPE_POLYGON, LAYER_ALIGNMENT_CANDIDATE);
    counties.units = {zw::test::SquareUnit("01001", "Adams", 0, 0, 2), zw::test::SquareUnit("01002", "Brown", 2, 0, 2),
                      zw::test::SquareUnit("02001", "Clark", 0, -2, 2), zw::test::SquareUnit("02002", "Dane", 2, -2, 2)};
    ASSERT_TRUE(zw::test::WriteCartography(ProgramDir(), {states, counties}));
  }
  // Starts the program as the user does and waits for the map.
  void Start(std::vector<std::string> args = {}) {
    zw::test::AnswerStartupWizardWithEmptyDocument();
    const bool initialised = theApp.InitInstance(args);
    zw::test::StopAnsweringStartupWizard();
    ASSERT_TRUE(initialised);
    ASSERT_NE(theApp.MainFrame, nullptr);
    ASSERT_TRUE(WaitFor([] { return g_pView && g_pView->MapReady; }));
    Pump();
  }
  CMainFrame* Frame() const { return theApp.MainFrame; }
  // A command as the menu or toolbar sends it, through the frame's routing.
  void Command(int id) {
    wxCommandEvent event(wxEVT_MENU, zw::WxId(id));
    event.SetEventObject(Frame());
    Frame()->ProcessWindowEvent(event);
  }
  bool Enabled(int id) {
    wxUpdateUIEvent event(zw::WxId(id));
    event.SetEventObject(Frame());
    Frame()->ProcessWindowEvent(event);
    return !event.GetSetEnabled() || event.GetEnabled();
  }
  // A new territory with a unit of the alignment layer in it.
  int AlignUnit(int32_t unit) {
    EXPECT_EQ(AddHierarchyItem(LEVEL_TERRITORY, "North Team"), AddItemResult::Added);
    const int territory = g_pDoc->ItemCount;
    g_pDoc->CurrentItem[LEVEL_TERRITORY] = territory;
    g_pView->AssignUnit(unit, false);
    EXPECT_EQ(g_pDoc->Units[unit].Item, territory);
    return territory;
  }
  int32_t AlignmentUnit(const char* code) const {
    for (int32_t u = 1; u <= g_pDoc->UnitCount; ++u)
      if (g_pDoc->Units[u].Layer == g_pView->AlignmentLayer && std::string(g_pDoc->Units[u].Code) == code) return u;
    return 0;
  }
  int TempJournals() const {
    wxArrayString found;
    wxDir::GetAllFiles(UserDir(), &found, "TempAlign*", wxDIR_FILES);
    return static_cast<int>(found.size());
  }
};

TEST_F(ProgramRun, StartsOnANewEmptyDocumentOverTheCartography) {
  Start();
  CMainFrame* frame = Frame();
  EXPECT_TRUE(frame->IsShown());
  EXPECT_EQ(frame->AttachedView(), g_pView);
  ASSERT_NE(g_pDoc, nullptr);
  EXPECT_EQ(g_pDoc->UnitCount, 6);
  EXPECT_TRUE(theApp.NewDocument);
  EXPECT_TRUE(theApp.DocPath.empty());
  EXPECT_EQ(g_pDoc->Title, "Untitled");
  EXPECT_EQ(g_pView->CurrentTool, 32773u);
  EXPECT_TRUE(ui.Messages().empty()) << "the empty document asks nothing";
  // The side panel shows the Layers tab, the toolbar and status bar exist.
  auto* tabs = wxDynamicCast(wxWindow::FindWindowById(1007, frame), wxNotebook);
  ASSERT_NE(tabs, nullptr);
  EXPECT_EQ(tabs->GetSelection(), 0);
  ASSERT_NE(frame->GetToolBar(), nullptr);
  ASSERT_NE(frame->GetStatusBar(), nullptr);
  EXPECT_EQ(frame->GetTitle(), "Zonewright - Untitled");
}

TEST_F(ProgramRun, WithoutTheWizardTheStartUpDocumentStaysEmpty) {
  zw::WriteSetting("WizardStart", 0);
  ASSERT_TRUE(theApp.InitInstance({}));
  Pump();
  ASSERT_NE(g_pDoc, nullptr);
  EXPECT_EQ(g_pDoc->UnitCount, 0);
  EXPECT_EQ(g_pView->MapReady, 0);
  EXPECT_FALSE(theApp.NewDocument);
}

TEST_F(ProgramRun, FileCommandsFollowTheirRulesAndTheDocumentComesBack) {
  Start();
  // Untitled with units: Save As and Close, but no Save.
  EXPECT_FALSE(Enabled(kFileSave));
  EXPECT_TRUE(Enabled(kFileSaveAs));
  EXPECT_TRUE(Enabled(kFileClose));
  EXPECT_TRUE(Enabled(kFileNew));
  EXPECT_TRUE(Enabled(kFileOpen));
  ASSERT_EQ(TempJournals(), 1);

  const int32_t adams = AlignmentUnit("01001");
  const int32_t dane = AlignmentUnit("02002");
  ASSERT_GT(adams, 0);
  ASSERT_GT(dane, 0);
  const int territory = AlignUnit(adams);
  g_pView->Zoom = 2.5f;
  g_pView->CenterX = 1.25f;

  const std::string path = WorkDir() + "East.atr";
  ui.QueueSaveFile(path);
  Command(kFileSaveAs);
  EXPECT_EQ(theApp.DocPath, path);
  EXPECT_EQ(g_pDoc->Title, "East");
  EXPECT_FALSE(g_pDoc->IsModified());
  EXPECT_TRUE(zw::File::Exists(path));
  EXPECT_TRUE(zw::File::Exists(WorkDir() + "East.aln"));
  EXPECT_EQ(TempJournals(), 0) << "the untitled journal moved to the document";
  EXPECT_TRUE(Enabled(kFileSave));

  // A change saved with File Save.
  g_pDoc->CurrentItem[LEVEL_TERRITORY] = territory;
  g_pView->AssignUnit(dane, false);
  g_pDoc->MarkModified();
  Command(kFileSave);
  EXPECT_FALSE(g_pDoc->IsModified());

  // Close: nothing to ask; document and view are gone, the session is kept.
  ui.Clear();
  Command(kFileClose);
  EXPECT_TRUE(ui.Messages().empty());
  EXPECT_EQ(g_pDoc, nullptr);
  EXPECT_EQ(g_pView, nullptr);
  EXPECT_EQ(Frame()->AttachedView(), nullptr);
  EXPECT_TRUE(theApp.NoDocument);
  EXPECT_EQ(zw::GetProfileString("Corvane Edition", "PreviousSession"), path);
  EXPECT_FALSE(Enabled(kFileClose));
  EXPECT_FALSE(Enabled(kFileSave));
  Pump();

  // Reopened through File Open: the alignment and the stored view return.
  theApp.OpenPath = path;
  Command(kFileOpen);
  ASSERT_NE(g_pDoc, nullptr);
  EXPECT_EQ(g_pDoc->Title, "East");
  ASSERT_TRUE(WaitFor([] { return g_pView && g_pView->MapReady; }));
  EXPECT_EQ(theApp.DocPath, path);
  EXPECT_EQ(g_pDoc->Units[AlignmentUnit("01001")].Item, territory);
  EXPECT_EQ(g_pDoc->Units[AlignmentUnit("02002")].Item, territory);
  EXPECT_EQ(g_pDoc->Units[AlignmentUnit("01002")].Item, 3) << "still unassigned";
  EXPECT_FLOAT_EQ(g_pView->Zoom, 2.5f) << "the stored zoom stays";
  EXPECT_FLOAT_EQ(g_pView->CenterX, 1.25f);
  EXPECT_FALSE(g_pDoc->IsModified());
  EXPECT_TRUE(Enabled(kFileSave));
}

TEST_F(ProgramRun, AFileThatCannotBeReadLeavesAnUntitledDocument) {
  const std::string path = WorkDir() + "Broken.atr";
  {
    zw::File f;
    ASSERT_TRUE(f.Open(path, zw::File::kWrite | zw::File::kCreate | zw::File::kTruncate));
    const uint8_t tooNew[8] = {200, 0, 0, 0, 1, 0, 0, 0};
    ASSERT_TRUE(f.Write(tooNew, sizeof tooNew));
  }
  ASSERT_TRUE(theApp.InitInstance({path}));
  ASSERT_TRUE(WaitFor([] { return g_pDoc && g_pDoc->Title == "Untitled"; }));
  EXPECT_TRUE(theApp.DocPath.empty()) << "Save must not overwrite the unreadable file";
  EXPECT_EQ(g_pView->MapReady, 0);
  EXPECT_FALSE(Enabled(kFileSave));
  EXPECT_FALSE(ui.Messages().empty());
}

// Closing the window asks the save prompt; Cancel (or a Save As given up
// after Yes) keeps the program open, and the journal keeps only what was
// saved.
struct CloseCase {
  const char* what;
  bool titled;
  int answer;
  bool closes;
  bool changeKept;
};

class ClosingTheWindow : public ProgramRun, public testing::WithParamInterface<CloseCase> {};

TEST_P(ClosingTheWindow, AsksTheSavePrompt) {
  const CloseCase& c = GetParam();
  Start();
  const std::string path = WorkDir() + "Plan.atr";
  if (c.titled) {
    ui.QueueSaveFile(path);
    Command(kFileSaveAs);
    ASSERT_EQ(theApp.DocPath, path);
  }
  const int32_t unit = AlignmentUnit("01002");
  AlignUnit(unit);
  ASSERT_TRUE(g_pDoc->IsModified());
  const std::string journal = c.titled ? WorkDir() + "Plan.aln" : g_pDoc->JournalFile->Path();
  const uint64_t changedLength = zw::File::SizeOf(journal);
  CZonewrightDoc* doc = g_pDoc;

  ui.Clear();
  ui.QueueAnswer(c.answer);
  Command(kAppExit);
  Pump();
  ASSERT_EQ(ui.Messages().size(), 1u) << c.what;
  EXPECT_EQ(ui.Messages()[0].caption, "Save Document Changes");
  if (!c.closes) {
    ASSERT_NE(Frame(), nullptr) << c.what;
    EXPECT_TRUE(Frame()->IsShown());
    EXPECT_EQ(g_pDoc, doc);
    EXPECT_EQ(g_pDoc->Units[unit].Item, g_pDoc->ItemCount);
    return;
  }
  EXPECT_EQ(Frame(), nullptr) << c.what << ": the window is gone";
  EXPECT_EQ(g_pDoc, nullptr);
  const uint64_t afterClose = zw::File::SizeOf(journal);
  if (c.changeKept) {
    EXPECT_EQ(afterClose, changedLength) << c.what;
  } else {
    EXPECT_LT(afterClose, changedLength) << c.what << ": the unsaved change is cut back";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ClosingTheWindow,
    testing::Values(CloseCase{"cancel", true, zw::ID_MSG_CANCEL, false, false},
                    CloseCase{"no", true, zw::ID_MSG_NO, true, false},
                    CloseCase{"yes", true, zw::ID_MSG_YES, true, true},
                    CloseCase{"yes, Save As given up", false, zw::ID_MSG_YES, false, false}));

// The whole window as the display shows it: toolbar, side panel, map and
// status bar.
TEST_F(ProgramRun, ScreenshotOfTheWholeWindow) {
  Start();
  CMainFrame* frame = Frame();
  frame->SetSize(wxRect(600, 500, 1000, 700));
  Pump();
  g_pView->ZoomToFullExtent(true);
  g_pView->RequestRedraw(static_cast<const RectL*>(nullptr), true);
  ASSERT_TRUE(WaitFor([] {
    return g_pView->FrontBuffer.IsOk() && !g_pView->Drawing && !g_pView->IsTimerRunning(IDT_REDRAW_QUEUE);
  }));
  Pump();
  wxBitmap shot = zw::test::CaptureWindow(frame);
  ASSERT_TRUE(shot.IsOk());
  zw::EnsureImageHandlers();
  wxImage image = shot.ConvertToImage();
  ASSERT_TRUE(image.SaveFile(zw::test::ArtifactFolder() + "program-window.png", wxBITMAP_TYPE_PNG));
  // The map is drawn: the middle of the picture the view shows is not the
  // empty white. (The buffer, not the screen, which other test windows on
  // the same display may cover.)
  wxImage front = g_pView->FrontBuffer.ConvertToImage();
  const wxPoint mid(front.GetWidth() / 2, front.GetHeight() / 2);
  EXPECT_FALSE(front.GetRed(mid.x, mid.y) == 255 && front.GetGreen(mid.x, mid.y) == 255 &&
               front.GetBlue(mid.x, mid.y) == 255);
}

}  // namespace

namespace {

TEST_F(ProgramRun, SplashShowsItsPictureOnTheScreen) {
  ASSERT_TRUE(zw::File::Copy(std::string(ZW_BINARY_DIR) + "/dlgimage.bin", ProgramDir() + "dlgimage.bin"));
  auto* splash = new CSplashWnd();
  ASSERT_TRUE(splash->HasPicture());
  splash->ShowAndWait(300);
  const wxSize size = splash->GetClientSize();
  wxBitmap drawn(size.x, size.y, 24);
  {
    wxMemoryDC dc(drawn);
    splash->DrawContents(dc);
  }
  zw::EnsureImageHandlers();
  const wxImage want = drawn.ConvertToImage();
  wxImage got;
  // The picture's upper half (the notices below may render a pixel apart);
  // a busy display may show it a little after the wait.
  int differing = 0;
  zw::test::WaitFor([&] {
    got = zw::test::CaptureWindow(splash).ConvertToImage();
    if (got.GetSize() != want.GetSize()) return false;
    differing = 0;
    for (int y = 0; y < size.y / 2; y += 3)
      for (int x = 0; x < size.x; x += 3)
        if (want.GetRed(x, y) != got.GetRed(x, y) || want.GetGreen(x, y) != got.GetGreen(x, y)) ++differing;
    return differing < 10;
  });
  got.SaveFile(zw::test::ArtifactFolder() + "splash-on-screen.png", wxBITMAP_TYPE_PNG);
  ASSERT_EQ(got.GetSize(), want.GetSize());
  EXPECT_LT(differing, 10);
  splash->Destroy();
  g_pSplashWnd = nullptr;
}

}  // namespace
