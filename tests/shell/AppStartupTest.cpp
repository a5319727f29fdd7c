// The application object's start-up in a real main frame, its settings and
// their bounds, the cartography table check, the command line, the
// recent-file list, the side-file finder and the links of the Help menu.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/config.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/filehistory.h>
#include <wx/menu.h>

#include <sys/stat.h>

#include <deque>
#include <string>
#include <vector>

#include "document/Globals.h"
#include "mapview/ViewGlobals.h"
#include "document/ZonewrightDoc.h"
#include "mapview/ZonewrightView.h"
#include "platform/File.h"
#include "platform/Settings.h"
#include "resources/CommandIds.h"
#include "platform/gui/ImageObject.h"
#include "shell/MainFrame.h"
#include "shell/ZonewrightApp.h"
#include "tests/support/StartupWizardAnswers.h"
#include "tests/support/CartographyFixture.h"
#include "tests/support/TestEnvironment.h"
#include "tests/shell/WindowCapture.h"

namespace {

using zw::test::FixtureLayer;

// Handling one event can queue another, so a single pass could leave work behind. Five rounds of
// pending events, idle work and a yield let a new frame settle before it is checked or captured.
void Pump() {
  for (int i = 0; i < 5; ++i) {
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
    wxTheApp->Yield(true);
  }
}

// --- pure rules ------------------------------------------------------------------

struct CommandLineCase {
  std::vector<std::string> args;
  std::string file;
  bool embedding, automation;
};

// Switches match as whole words in any letter case, after either a slash or a dash. "/Embeddings"
// is therefore a file name, since an absolute path also starts with a slash, while the unknown
// "-p" is dropped. Of two paths the first wins: {"-p", "a.atr", "b.atr"} gives "a.atr".
TEST(CommandLine, PathAndSwitches) {
  const CommandLineCase cases[] = {
      {{}, "", false, false},
      {{"/home/u/Plan.atr"}, "/home/u/Plan.atr", false, false},
      {{"/Embedding"}, "", true, false},
      {{"/embedding"}, "", true, false},
      {{"-Automation"}, "", false, true},
      {{"/AUTOMATION", "/tmp/a.atr"}, "/tmp/a.atr", false, true},
      {{"-p", "a.atr", "b.atr"}, "a.atr", false, false},
      {{"/Embeddings"}, "/Embeddings", false, false},
      {{"Plan with blanks.atr"}, "Plan with blanks.atr", false, false},
  };
  for (const CommandLineCase& c : cases) {
    zw::CommandLineInfo info = zw::ParseCommandLine(c.args);
    std::string label = c.args.empty() ? "(none)" : c.args[0];
    EXPECT_EQ(info.FileName, c.file) << label;
    EXPECT_EQ(info.Embedding, c.embedding) << label;
    EXPECT_EQ(info.Automation, c.automation) << label;
  }
}

// The result stays within 0 to 16: -5 becomes 0, 16 passes unchanged and 17 becomes 16. The upper
// bound keeps a stored count from asking for more entries than there are menu ids.
TEST(RecentFileCount, ClampedToTheListIds) {
  const std::pair<int, int> cases[] = {{-5, 0}, {0, 0}, {1, 1}, {4, 4}, {16, 16}, {17, 16}, {99999, 16}};
  for (auto [in, out] : cases) EXPECT_EQ(zw::ClampRecentFileCount(in), out) << in;
}

TEST(HelpLinks, OnlyWebAndMailLinksAndTheMailEncoded) {
  const std::pair<const char*, const char*> web[] = {
      {"https://www.halvorn.example/zonewright/", "https://www.halvorn.example/zonewright/"},
      {"HTTP://halvorn.example", "HTTP://halvorn.example"},
      {"file:///etc/passwd", ""},
      {"javascript:alert(1)", ""},
      {"/usr/bin/xterm", ""},
      {"https://", ""},
      {"https:///path", ""},
      {"https://a.example/ x", ""},
      {"https://a.example/\"; rm", ""},
      {"", ""},
  };
  for (auto [in, out] : web) EXPECT_EQ(zw::WebsiteLink(in), out) << in;

  // An address needs one "@" with text on both sides. "?" and "&" are refused because they would
  // add fields to the mailto link, such as a cc. A "+" is legal in an address but is written as
  // %2B.
  const std::pair<const char*, const char*> mail[] = {
      {"support@halvorn.example", "mailto:support@halvorn.example?subject=Zonewright%20Support"},
      {"first.last+z@halvorn.example",
       "mailto:first.last%2Bz@halvorn.example?subject=Zonewright%20Support"},
      {"a@b.example?cc=all@x.example", ""},
      {"a@b.example&body=x", ""},
      {"no-at-sign", ""},
      {"@halvorn.example", ""},
      {"a@", ""},
      {"a@b@c", ""},
      {"a b@c.example", ""},
      {"", ""},
  };
  for (auto [in, out] : mail) EXPECT_EQ(zw::SupportMailLink(in, "Zonewright"), out) << in;
  // The product name is encoded as UTF-8 from its stored bytes.
  EXPECT_EQ(zw::SupportMailLink("s@h.example", "Zone&right \xE9"),
            "mailto:s@h.example?subject=Zone%26right%20%C3%A9%20Support");
}

// --- with the program's folders and settings ---------------------------------------

class AppTest : public zw::test::ProgramTest {
 protected:
  // The base class prepares the program folder first, and the settings below must stand before a
  // test calls InitInstance, which reads them during start-up.
  void SetUp() override {
    ProgramTest::SetUp();
    // Away from the corner where other tests on the display open windows.
    CMainFrame::SetInitialRect(wxRect(790, 560, 800, 620));
    theApp.SplashSeconds = -1;
    // These tests are not about the wizard: it makes a new, empty document.
    zw::test::AnswerStartupWizardWithEmptyDocument();
    // The launcher records the link in place of opening it and reports success. It captures this
    // fixture, so TearDown has to remove it before the fixture is destroyed.
    zw::SetLinkLauncher([this](const std::string& url) {
      launched.push_back(url);
      return true;
    });
  }
  // The order matters: the view goes while its document still exists, then the document, then the
  // frame, and ExitInstance comes last. Tests that never call InitInstance pass through here too,
  // hence the null checks.
  void TearDown() override {
    zw::test::StopAnsweringStartupWizard();
    CMainFrame::SetInitialRect(wxRect());
    if (g_pDoc) {
      // Tests may leave the document modified. Clearing the flag first means that nothing during
      // the teardown finds unsaved changes to ask about.
      g_pDoc->SetModifiedFlag(false);
      if (theApp.MainFrame) theApp.MainFrame->DestroyView();
      delete g_pDoc;
    }
    g_pDoc = nullptr;
    g_pView = nullptr;
    // Deleting a null pointer does nothing, so a test that made no frame needs no check here.
    delete theApp.MainFrame;
    theApp.ExitInstance();
    zw::SetLinkLauncher(nullptr);
    ProgramTest::TearDown();
  }
  // Replaces mapcart.tbl with exactly these bytes. Truncation matters when a longer table stood
  // there before, and an empty vector still creates the file, with length zero. A failed ASSERT
  // leaves this helper but does not stop the test that called it.
  void WriteTable(const std::vector<uint8_t>& bytes) {
    zw::File f;
    ASSERT_TRUE(f.Open(ProgramDir() + "mapcart.tbl", zw::File::kWrite | zw::File::kCreate | zw::File::kTruncate));
    ASSERT_TRUE(f.Write(bytes.data(), bytes.size()));
  }
  // One polygon layer with two units is enough for InitInstance to get past the table check and
  // build a document. The start-up test's UnitCount of 2 comes from these two squares.
  void WriteFixtureCartography() {
    FixtureLayer states = zw::test::MakeFixtureLayer(1, "States", SHAPE_POLYGON);
    states.units = {zw::test::SquareUnit("01", "North", 0, 0, 10),
                    zw::test::SquareUnit("02", "South", 0, 10, 10)};
    ASSERT_TRUE(zw::test::WriteCartography(ProgramDir(), {states}));
  }
  void WriteFile(const std::string& path, const std::string& text = "x") {
    zw::File f;
    ASSERT_TRUE(f.Open(path, zw::File::kWrite | zw::File::kCreate | zw::File::kTruncate));
    ASSERT_TRUE(f.Write(text.data(), text.size()));
  }
  // Without a recent-file list RecentFiles() is null and the result is empty, just as for a list
  // with no entries. Tests that care about the difference check the pointer themselves.
  std::vector<std::string> RecentList() const {
    std::vector<std::string> out;
    if (wxFileHistory* h = theApp.RecentFiles())
      for (size_t i = 0; i < h->GetCount(); ++i) out.push_back(h->GetHistoryFile(i).ToStdString());
    return out;
  }
  bool MessageShown(const std::string& text) const {
    for (const auto& m : ui.Messages())
      if (m.text == text) return true;
    return false;
  }

  // Links passed to the launcher, in the order they were opened.
  std::vector<std::string> launched;
  const std::vector<zw::FileRequest>& requests() const { return ui.FileRequests(); }
};

// The write flag separates a file that is absent from one that exists but holds no bytes, since
// both have an empty vector.
struct TableCase {
  const char* what;
  std::vector<uint8_t> bytes;
  bool write;
  bool ok;
};

// The first four bytes must be the number 1 with its lowest byte first. {0, 0, 0, 1} reads as
// 16777216 in that order and fails, and three bytes are too short to hold the number, even though
// they begin with 1.
TEST_F(AppTest, CartographyTableMustStartWithVersionOne) {
  const TableCase cases[] = {
      {"missing", {}, false, false},
      {"empty", {}, true, false},
      {"three bytes", {1, 0, 0}, true, false},
      {"version 2", {2, 0, 0, 0, 9, 9}, true, false},
      {"big-endian 1", {0, 0, 0, 1}, true, false},
      {"version 1", {1, 0, 0, 0}, true, true},
  };
  for (const TableCase& c : cases) {
    // The cases share one folder, so the table of the previous case is removed; a case that writes
    // nothing then really meets a missing file.
    zw::File::Remove(ProgramDir() + "mapcart.tbl");
    if (c.write) WriteTable(c.bytes);
    // The message list is emptied for each case, otherwise the count of one below would include
    // the messages of earlier cases.
    ui.Clear();
    EXPECT_EQ(theApp.CheckCartographyTable(), c.ok) << c.what;
    if (c.ok) {
      EXPECT_TRUE(ui.Messages().empty()) << c.what;
    } else {
      // This is an ASSERT because the next lines index the first message, which must exist.
      ASSERT_EQ(ui.Messages().size(), 1u) << c.what;
      EXPECT_EQ(ui.Messages()[0].text, "The cartography table is invalid.\nTry reinstalling the software.");
      EXPECT_EQ(ui.Messages()[0].caption, "Zonewright Error #10023");
    }
  }
}

// The failed check has to stop InitInstance before it makes a document: one message, a false
// result, Started still false and no document.
TEST_F(AppTest, BadCartographyTableEndsTheStartUp) {
  WriteTable({7, 0, 0, 0});
  EXPECT_FALSE(theApp.InitInstance({}));
  ASSERT_EQ(ui.Messages().size(), 1u);
  EXPECT_EQ(ui.Messages()[0].caption, "Zonewright Error #10023");
  EXPECT_FALSE(theApp.Started);
  EXPECT_EQ(g_pDoc, nullptr) << "no document before the table is sound";
}

// With nothing stored, the values checked here are the built-in defaults. The order of events also
// counts: the frame exists, the wizard's answer makes the document, and Started is true by the
// time InitInstance returns.
TEST_F(AppTest, StartUpWithAnEmptyConfigShowsTheMainFrameAndAnEmptyDocument) {
  WriteFixtureCartography();
  ASSERT_TRUE(theApp.InitInstance({}));
  Pump();
  ASSERT_NE(theApp.MainFrame, nullptr);
  EXPECT_EQ(theApp.MainFrame, g_pMainFrame);
  EXPECT_TRUE(theApp.MainFrame->IsShown());
  EXPECT_EQ(wxTheApp->GetTopWindow(), theApp.MainFrame);
  EXPECT_TRUE(theApp.Started);
  EXPECT_FALSE(theApp.Hidden);
  EXPECT_TRUE(ui.Messages().empty());
  // Settings at their defaults.
  EXPECT_EQ(theApp.SymbolDrawOrder, 1234);
  EXPECT_EQ(theApp.AutoPointGeoAlign, 1);
  EXPECT_EQ(theApp.AutoAccountAlign, 1);
  EXPECT_EQ(theApp.Section, "Corvane Edition");
  EXPECT_EQ(theApp.ProductName, "Zonewright");
  EXPECT_EQ(theApp.VersionText, "Version 2.1");
  EXPECT_EQ(theApp.ProductWord, "zonewright");
  EXPECT_EQ(theApp.AppDir, ProgramDir());
  // In these members -1 stands for no value set; 0 would be a valid number. The wizard test below
  // relies on the same value to see that requested counts were cleared.
  EXPECT_EQ(theApp.AlignmentLayer, -1);
  EXPECT_EQ(theApp.LevelCount[3], -1);
  EXPECT_EQ(theApp.LevelCount[5], -1);
  EXPECT_TRUE(theApp.AskHierarchySetup);
  ASSERT_NE(theApp.RecentFiles(), nullptr);
  // Four is the default length of the list when MRUFiles is not stored, well below the bound of
  // 16.
  EXPECT_EQ(theApp.RecentFiles()->GetMaxFiles(), 4u);
  // The wizard made a new, empty, untitled document on the map.
  ASSERT_NE(g_pDoc, nullptr);
  ASSERT_NE(g_pView, nullptr);
  EXPECT_FALSE(theApp.NoDocument);
  EXPECT_TRUE(theApp.DocPath.empty());
  EXPECT_TRUE(theApp.NewDocument);
  // The wizard's new document has its map ready. With WizardStart off, the document made at
  // start-up leaves this at 0, which is how the tests tell the two apart.
  EXPECT_EQ(g_pView->MapReady, 1);
  EXPECT_EQ(g_pDoc->UnitCount, 2);
  EXPECT_EQ(theApp.MainFrame->AttachedView(), g_pView);

  // New and Open wait for the end of start-up; now they may run.
  wxUpdateUIEvent update(zw::WxId(appcmd::FileOpen));
  theApp.Commands().ProcessEvent(update);
  EXPECT_TRUE(update.GetEnabled());

  // What the user sees.
  theApp.MainFrame->SetSize(wxRect(690, 560, 900, 640));
  Pump();
  wxBitmap shot = zw::test::CaptureWindow(theApp.MainFrame);
  // Saving a PNG fails unless its image handler is registered, so this must come before SaveFile.
  zw::EnsureImageHandlers();
  ASSERT_TRUE(shot.ConvertToImage().SaveFile(zw::test::ArtifactFolder() + "app-startup.png", wxBITMAP_TYPE_PNG));
}

// The settings are written before InitInstance because it reads them once while starting. The
// stored MRUFiles of 40 goes through the clamp and gives a list of 16.
TEST_F(AppTest, StoredSettingsAreReadAndMRUFilesIsBounded) {
  WriteFixtureCartography();
  zw::WriteSetting("SymbolDrawOrder", 43210);
  zw::WriteSetting("AutoPointGeoAlign", 0);
  zw::WriteSetting("AutoAccountAlign", 0);
  zw::WriteSetting("MRUFiles", 40);
  ASSERT_TRUE(theApp.InitInstance({}));
  EXPECT_EQ(theApp.SymbolDrawOrder, 43210);
  EXPECT_EQ(theApp.AutoPointGeoAlign, 0);
  EXPECT_EQ(theApp.AutoAccountAlign, 0);
  ASSERT_NE(theApp.RecentFiles(), nullptr);
  EXPECT_EQ(theApp.RecentFiles()->GetMaxFiles(), 16u);
}

// The draw order is read digit by digit. The accepted 43210 and the default 1234, taken as 01234,
// each hold the digits 0 to 4 once; 99999 holds none of them, so the default replaces it.
TEST_F(AppTest, AStoredDrawOrderThatLeavesAClassOutIsReadAsTheDefault) {
  WriteFixtureCartography();
  zw::WriteSetting("SymbolDrawOrder", 99999);
  ASSERT_TRUE(theApp.InitInstance({}));
  EXPECT_EQ(theApp.SymbolDrawOrder, 1234);
}

// Nothing here creates Plan.atr, so the test looks at the path, the flags and the title, which is
// the file name without folder and extension. OpenPath must end up empty, or a later Open would
// use the same path again.
TEST_F(AppTest, CommandLinePathIsOpenedOnceStartUpHasFinished) {
  WriteFixtureCartography();
  std::string path = WorkDir() + "Plan.atr";
  ASSERT_TRUE(theApp.InitInstance({path}));
  EXPECT_TRUE(theApp.Started);
  ASSERT_NE(g_pDoc, nullptr);
  EXPECT_EQ(theApp.DocPath, path);
  EXPECT_FALSE(theApp.NewDocument);
  EXPECT_TRUE(theApp.OpenPath.empty());
  EXPECT_EQ(g_pDoc->Title, "Plan");
}

// InitInstance succeeds in this mode, and the caller learns from ExitAfterStartup that the program
// should end. The frame is made but never shown, there is no document, and Started stays false.
TEST_F(AppTest, AutomationStartStaysHiddenAndAsksToEnd) {
  for (const char* flag : {"/Embedding", "/Automation"}) {
    WriteFixtureCartography();
    ASSERT_TRUE(theApp.InitInstance({flag})) << flag;
    EXPECT_TRUE(theApp.ExitAfterStartup()) << flag;
    ASSERT_NE(theApp.MainFrame, nullptr);
    EXPECT_FALSE(theApp.MainFrame->IsShown()) << flag;
    EXPECT_FALSE(theApp.Started) << flag;
    EXPECT_EQ(g_pDoc, nullptr) << flag;
    // Both passes use the same application object, so the frame and the Hidden flag of the first
    // are cleared before the second starts. After the last pass, the null pointer also makes the
    // delete in TearDown harmless.
    delete theApp.MainFrame;
    theApp.MainFrame = nullptr;
    theApp.Hidden = false;
  }
}

// A document and a view still exist without the wizard, but the map is not ready and the document
// has no path. No message may appear either.
TEST_F(AppTest, WizardStartOffLeavesTheEmptyDocumentAlone) {
  WriteFixtureCartography();
  zw::WriteSetting("WizardStart", 0);
  ASSERT_TRUE(theApp.InitInstance({}));
  ASSERT_NE(g_pDoc, nullptr);
  EXPECT_EQ(g_pView->MapReady, 0);
  EXPECT_TRUE(theApp.DocPath.empty());
  EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(AppTest, FileWizardAsksToSaveFirstAndCancelKeepsTheDocument) {
  WriteFixtureCartography();
  zw::WriteSetting("WizardStart", 0);
  ASSERT_TRUE(theApp.InitInstance({}));
  CZonewrightDoc* first = g_pDoc;
  ASSERT_NE(first, nullptr);
  first->MarkModified();
  // The 7 is a marker. A wizard run sets this count to -1, so finding 7 after Cancel proves that
  // the wizard did not start.
  theApp.LevelCount[LEVEL_TERRITORY] = 7;
  ui.QueueAnswer(zw::ID_MSG_CANCEL);
  wxCommandEvent wizard(wxEVT_MENU, zw::WxId(appcmd::Wizard));
  theApp.Commands().ProcessEvent(wizard);
  EXPECT_EQ(ui.Messages().size(), 1u) << "the save question";
  EXPECT_EQ(g_pDoc, first) << "Cancel keeps the document";
  EXPECT_EQ(theApp.LevelCount[LEVEL_TERRITORY], 7) << "and the wizard did not run";

  // No: the changes go and the wizard runs, its requested counts cleared.
  ui.QueueAnswer(zw::ID_MSG_NO);
  theApp.Commands().ProcessEvent(wizard);
  // The messages add up over both commands: one question for Cancel and one for No. A second
  // question from the new document would make three.
  EXPECT_EQ(ui.Messages().size(), 2u) << "asked once, not again by the new document";
  // The new document is not compared with the first, because memory of the deleted one may be
  // reused and give the same address.
  EXPECT_NE(g_pDoc, nullptr);
  EXPECT_FALSE(g_pDoc->IsModified());
  EXPECT_EQ(theApp.LevelCount[LEVEL_TERRITORY], -1);
}

TEST_F(AppTest, RecentFilesAreStoredAtOnceAndFollowMRUFiles) {
  WriteFixtureCartography();
  wxConfigBase& config = zw::SettingsStore();
  // The list is stored as File1 to File4, newest first, and has to be in the settings before
  // InitInstance loads it.
  for (int k = 1; k <= 4; ++k)
    config.Write(wxString::Format("/Recent File List/File%d", k), wxString::Format("/maps/p%d.atr", k));
  config.Flush();
  ASSERT_TRUE(theApp.InitInstance({}));
  EXPECT_EQ(RecentList(),
            (std::vector<std::string>{"/maps/p1.atr", "/maps/p2.atr", "/maps/p3.atr", "/maps/p4.atr"}));
  wxMenu* menu = theApp.MainFrame->FileMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_NE(menu->FindItem(zw::WxId(appcmd::RecentFirst + 3)), nullptr);
  // The entries stand above Exit, between two separators; Exit stays last.
  auto layout = [menu] {
    std::string out;
    for (wxMenuItem* item : menu->GetMenuItems())
      out += item->IsSeparator() ? "-"
             : item->GetId() == zw::WxId(appcmd::Exit) ? "X"
             : item->GetId() >= zw::WxId(appcmd::RecentFirst) && item->GetId() <= zw::WxId(appcmd::RecentLast) ? "r"
                                                                                                             : "c";
    return out;
  };
  EXPECT_EQ(layout(), "c-ccccc-cc-ccc-rrrr-X");
  EXPECT_EQ(menu->GetLabelText(zw::WxId(appcmd::RecentFirst)), "1 /maps/p1.atr");

  // The new path goes to the front and the list keeps its length of four, so p1 to p3 move down
  // and p4 drops out. File4 then holds p3, and no File5 is written.
  theApp.AddToRecentFiles("/maps/new.atr");
  EXPECT_EQ(menu->GetLabelText(zw::WxId(appcmd::RecentFirst)), "1 /maps/new.atr");
  EXPECT_EQ(zw::GetProfileString("Recent File List", "File1"), "/maps/new.atr");
  EXPECT_EQ(zw::GetProfileString("Recent File List", "File4"), "/maps/p3.atr");
  EXPECT_EQ(zw::GetProfileString("Recent File List", "File5", "none"), "none");

  // Preferences set two entries: the menu update reads the list again.
  zw::WriteSetting("MRUFiles", 2);
  wxUpdateUIEvent update(zw::WxId(appcmd::RecentFirst));
  theApp.Commands().ProcessEvent(update);
  EXPECT_EQ(RecentList(), (std::vector<std::string>{"/maps/new.atr", "/maps/p1.atr"}));
  EXPECT_EQ(menu->FindItem(zw::WxId(appcmd::RecentFirst + 2)), nullptr);
  EXPECT_NE(menu->FindItem(zw::WxId(appcmd::RecentFirst + 1)), nullptr);

  zw::WriteSetting("MRUFiles", 0);
  // A fresh event is used because an event keeps the enabled state set by the previous handler.
  wxUpdateUIEvent again(zw::WxId(appcmd::RecentFirst));
  theApp.Commands().ProcessEvent(again);
  EXPECT_EQ(theApp.RecentFiles(), nullptr);
  EXPECT_FALSE(again.GetEnabled());
  EXPECT_EQ(menu->FindItem(zw::WxId(appcmd::RecentFirst)), nullptr);
  // The separator that closed the recent block goes with the entries, so two separators never
  // stand side by side above Exit.
  EXPECT_EQ(layout(), "c-ccccc-cc-ccc-X");
  theApp.AddToRecentFiles("/maps/ignored.atr");  // no list, nothing breaks
}

TEST_F(AppTest, CancelledSavePromptDuringOpenKeepsTheDocument) {
  WriteFixtureCartography();
  ASSERT_TRUE(theApp.InitInstance({}));
  CZonewrightDoc* doc = g_pDoc;
  ASSERT_NE(doc, nullptr);
  doc->SetModifiedFlag(true);
  std::string title = doc->Title;
  ui.QueueAnswer(zw::ID_MSG_CANCEL);
  // Setting OpenPath beforehand gives the Open command its file. Cancel at the save question must
  // clear it along with the open, or the abandoned path would be left for the next one.
  theApp.OpenPath = WorkDir() + "Other.atr";
  wxCommandEvent open(wxEVT_MENU, zw::WxId(appcmd::FileOpen));
  theApp.Commands().ProcessEvent(open);
  EXPECT_EQ(g_pDoc, doc);
  EXPECT_TRUE(theApp.DocPath.empty());
  EXPECT_EQ(doc->Title, title);
  EXPECT_TRUE(theApp.OpenPath.empty());
  EXPECT_FALSE(ui.Messages().empty()) << "the save prompt was asked";
}

TEST_F(AppTest, OpenWithoutAPathAsksForOneWithTheDocumentFilter) {
  WriteFixtureCartography();
  ASSERT_TRUE(theApp.InitInstance({}));
  // No file is queued yet, so the file dialog counts as cancelled: the request is recorded but the
  // result is false. With a file queued, the second call stores the choice in OpenPath and opens
  // nothing itself.
  EXPECT_FALSE(theApp.PromptOpenPath());
  ASSERT_EQ(requests().size(), 1u);
  EXPECT_EQ(requests()[0].fileName, "*.atr");
  EXPECT_EQ(requests()[0].defaultExtension, "atr");
  EXPECT_EQ(requests()[0].filter, "Zonewright Files (*.atr)|*.atr|Zonewright v1.1 Files (*.zws)|*.zws||");
  EXPECT_TRUE(requests()[0].mustExist);
  ui.QueueFile(WorkDir() + "Chosen.atr");
  EXPECT_TRUE(theApp.PromptOpenPath());
  EXPECT_EQ(theApp.OpenPath, WorkDir() + "Chosen.atr");
}

TEST_F(AppTest, HelpCommandsOpenOnlyTheirLinks) {
  WriteFixtureCartography();
  ASSERT_TRUE(theApp.InitInstance({}));
  for (int id : {appcmd::Website, appcmd::Email}) {
    wxCommandEvent e(wxEVT_MENU, zw::WxId(id));
    theApp.Commands().ProcessEvent(e);
  }
  EXPECT_EQ(launched, (std::vector<std::string>{zw::kDefaultWebAddress,
                                                "mailto:support@halvorn.example?subject=Zonewright%20Support"}));
  EXPECT_EQ(ui.WaitDepth(), 0);

  launched.clear();
  // The addresses are changed after start-up and still take effect, so they are read when the
  // command runs. Both are refused by the link rules, and a refused link must not reach the
  // launcher.
  zw::WriteProfileString("Corvane Edition", "WebAddress", "file:///etc/passwd");
  zw::WriteProfileString("Corvane Edition", "SupportAddress", "x@y.example?bcc=z@w.example");
  for (int id : {appcmd::Website, appcmd::Email}) {
    wxCommandEvent e(wxEVT_MENU, zw::WxId(id));
    theApp.Commands().ProcessEvent(e);
  }
  EXPECT_TRUE(launched.empty());
}

// Only the file name of the lost path is used for the search. The folder of the document comes
// before the program folder, and the user is asked when both fail.
TEST_F(AppTest, LocatingFileLooksBesideTheDocumentThenInTheProgramFolderThenAsks) {
  std::string docFolder = WorkDir() + "docs/";
  ASSERT_EQ(::mkdir(docFolder.c_str(), 0755), 0);
  theApp.DocPath = docFolder + "Plan.atr";
  WriteFile(docFolder + "beside.pwl", "doc");
  WriteFile(ProgramDir() + "installed.pwl", "prog");
  zw::File f;
  ASSERT_TRUE(theApp.OpenLocatingFile(f, "/gone/away/beside.pwl", zw::File::kRead));
  EXPECT_EQ(f.Path(), docFolder + "beside.pwl");
  f.Close();
  ASSERT_TRUE(theApp.OpenLocatingFile(f, "/gone/away/installed.pwl", zw::File::kRead));
  EXPECT_EQ(f.Path(), ProgramDir() + "installed.pwl");
  f.Close();
  EXPECT_TRUE(ui.Messages().empty());
  EXPECT_TRUE(requests().empty());

  // Not found anywhere: the user is told and asked; cancelling fails.
  EXPECT_FALSE(theApp.OpenLocatingFile(f, "/gone/away/lost.pwl", zw::File::kRead));
  ASSERT_EQ(ui.Messages().size(), 1u);
  EXPECT_EQ(ui.Messages()[0].text, "The file 'lost.pwl' cannot be located.");
  ASSERT_EQ(requests().size(), 1u);
  EXPECT_EQ(requests()[0].title, "Locate Data Source");
  EXPECT_EQ(requests()[0].fileName, "lost.pwl");

  // A file of another name is refused.
  WriteFile(WorkDir() + "other.pwl");
  ui.QueueFile(WorkDir() + "other.pwl");
  // Clearing the messages after queueing makes the count below start at zero: first the notice
  // that the file cannot be located, then the refusal of the chosen file. The file object must
  // stay closed.
  ui.Clear();
  EXPECT_FALSE(theApp.OpenLocatingFile(f, "/gone/away/lost.pwl", zw::File::kRead));
  ASSERT_EQ(ui.Messages().size(), 2u);
  EXPECT_EQ(ui.Messages()[1].caption, "Zonewright Error #10065");
  EXPECT_FALSE(f.IsOpen());

  // The same name in another letter case is taken.
  WriteFile(WorkDir() + "LOST.PWL");
  // Names are compared without regard to letter case, but the file is opened under the path the
  // user chose, not the spelling that was asked for.
  ui.QueueFile(WorkDir() + "LOST.PWL");
  EXPECT_TRUE(theApp.OpenLocatingFile(f, "/gone/away/lost.pwl", zw::File::kRead));
  EXPECT_EQ(f.Path(), WorkDir() + "LOST.PWL");
}

}  // namespace
