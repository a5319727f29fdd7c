// File > Print and Save As Graphic in the program as it starts, on the
// default map, driven through the display: Ctrl+P opens Print Select, whose
// radios, tree check boxes, fields and OK are clicked and typed as a user
// does; the GTK print dialog prints to PDF ("Print to File", confirmed from
// a GLib timeout) and the pages are read back with poppler.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/print.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "document/ZonewrightDoc.h"
#include "mapview/PrintJob.h"
#include "mapview/PrintOutputPathDlg.h"
#include "mapview/ZonewrightView.h"
#include "platform/gui/ImageObject.h"
#include "shell/MainFrame.h"
#include "sidepanel/HierarchyPage.h"
#include "sidepanel/SidePane.h"
#include "sidepanel/PrintSelectDlg.h"
#include "tests/support/GtkPrintDriver.h"
#include "tests/support/PdfPage.h"
#include "tests/support/MapOnScreenFixture.h"
#include "tests/support/RunningProgram.h"

namespace {

using zw::test::OpenDialog;

// Drives File > Print, Save As Graphic and Print Preview in the running program and checks what
// comes out: PDF pages, picture files or the preview on the screen. SetUp adds three coloured
// territories, so a printed or saved map can be recognised by counting pixels of a known colour. A
// test that opens a dialog registers its answer as a callback first, then sends the key that opens
// it and waits for the result. Most settings touched here are globals of the print code, so
// TearDown puts them back for the next test. Now() taken before and after a job shows whether the
// job left the view, the items and the tree as they were.
class PrintStory : public zw::test::RunningProgramTest {
 protected:
  // Returns early when the program did not start, because the lines below use its document, view
  // and tree. The tests that call Started() then skip themselves.
  void SetUp() override {
    RunningProgramTest::SetUp();
    if (!Started() || HasFatalFailure()) return;
    // No pause between the pages of a batch, so the waits in the tests cover only the printing
    // itself. TearDown sets 3 again.
    zw::print::BatchPageWaitSeconds = 0;
    // The paper is fixed because the first test checks the page size, which would otherwise follow
    // the default of the machine.
    zw::print::ProgramPrintData().SetPaperId(wxPAPER_LETTER);
    // Pictures are written and read back (PNG, JPEG).
    zw::EnsureImageHandlers();
    // Three territories of California's counties, shaded in clear colours.
    CHierarchyPage* page = TreePage();
    // A COLORREF holds red in its lowest byte, so 0x0000FF is pure red and 0xFF0000 pure blue. The
    // pixel counts in the tests rely on these colours staying far apart.
    const struct {
      const char* name;
      COLORREF colour;
      std::vector<const char*> counties;
    } made[] = {{"Alpha", 0x0000FF, {"06037", "06059"}},
                {"Bravo", 0x00FF00, {"06073", "06065"}},
                {"Charlie", 0xFF0000, {"06071", "06029"}}};
    for (const auto& m : made) {
      ASSERT_EQ(page->AddHierarchyItem(LEVEL_TERRITORY, m.name), AddItemResult::Added) << m.name;
      // Items are numbered from 1 and a new one goes to the end, so the count right after adding
      // is the new item's number.
      const int item = Doc()->ItemCount;
      Doc()->Items[item].Colour = m.colour;
      // AssignUnit is passed a county but no territory, so the new item has to be the current one
      // before the counties are assigned.
      Doc()->CurrentItem[LEVEL_TERRITORY] = item;
      for (const char* c : m.counties) View()->AssignUnit(County(c), false);
      territories.push_back(item);
    }
    // The items were changed directly in the document, so the map is drawn anew before a test
    // looks at it.
    View()->RedrawImmediately(nullptr, true);
    ASSERT_TRUE(MapSettled());
  }
  void TearDown() override {
    // A test may have installed a lambda that refers to its own local variables. It must be
    // replaced before anything else prints, since those variables are gone by now.
    zw::print::PrintCommand() = zw::print::RunFrameworkPrint;
    zw::print::BatchPageWaitSeconds = 3;
    zw::print::ProgramPrintData() = wxPrintData();
    RunningProgramTest::TearDown();
  }

  void Click(wxWindow* window) {
    // A failed assertion leaves only this helper. The calling test carries on, with the failure
    // recorded.
    ASSERT_NE(window, nullptr);
    const wxRect r = window->GetScreenRect();
    input.Click(wxPoint(r.x + r.width / 2, r.y + r.height / 2));
  }
  // Clicks an item's check box in the dialog's tree.
  void Tick(CPrintSelectDlg& dialog, int item) {
    CDragTreeCtrl* tree = dialog.Tree();
    wxRect r;
    ASSERT_TRUE(tree->GetBoundingRect(dialog.TreeNodes[static_cast<size_t>(item)], r, true));
    // The check box stands left of the icon, left of the label.
    wxPoint at(r.x - 16 - 6, r.y + r.height / 2);
    // From 22 pixels left of the label (16 for the icon, 6 for the gap) the point moves left one
    // pixel at a time until the tree reports the check box. If it reaches the edge without a hit,
    // flags still holds the last answer, or 0 if the loop never ran, and the assertion below fails
    // instead of clicking a wrong place.
    int flags = 0;
    for (; at.x > 0; --at.x)
      if (tree->HitTest(at, flags).IsOk() && (flags & wxTREE_HITTEST_ONITEMSTATEICON)) break;
    ASSERT_TRUE(flags & wxTREE_HITTEST_ONITEMSTATEICON) << item;
    input.Click(tree->ClientToScreen(at));
  }
  void Retype(wxWindow* field, const std::string& text) {
    Click(field);
    // Selects the old text first, so that the typed text replaces it rather than being added to
    // it.
    input.Key('A', wxMOD_CONTROL);
    input.Type(text);
  }

  // What the pointer leaves in the flags, whatever prints.
  static constexpr uint32_t kInputFlags = VF_POINTER_MOVED | VF_BUTTON_DOWN;
  // A snapshot of what printing may change for a while but must restore. Comparing two of them
  // also records a failure for each field that differs, so the log names the field and not just
  // "false". The pointer's own flags are masked out on both sides, as clicking through the dialogs
  // changes them.
  struct State {
    float zoom, cx, cy;
    int32_t level;
    uint32_t flags;
    std::vector<uint32_t> displayed;
    std::vector<int> checks;
    bool operator==(const State& o) const {
      EXPECT_EQ(zoom, o.zoom);
      EXPECT_EQ(cx, o.cx);
      EXPECT_EQ(cy, o.cy);
      EXPECT_EQ(level, o.level);
      EXPECT_EQ(flags & ~kInputFlags, o.flags & ~kInputFlags);
      EXPECT_EQ(displayed, o.displayed);
      EXPECT_EQ(checks, o.checks);
      return zoom == o.zoom && cx == o.cx && cy == o.cy && level == o.level &&
             (flags & ~kInputFlags) == (o.flags & ~kInputFlags) &&
             displayed == o.displayed && checks == o.checks;
    }
  };
  State Now() {
    State s{View()->Zoom, View()->CenterX, View()->CenterY, View()->CurrentLevel, View()->Flags, {}, {}};
    // Items count from 1 while the vectors count from 0, so item i is stored at i - 1. An item
    // without a tree node gets -1, which keeps both vectors the same length.
    for (int i = 1; i <= Doc()->ItemCount; ++i) {
      s.displayed.push_back(Doc()->Items[i].Flags & ITEM_DISPLAYED);
      const wxTreeItemId node = TreePage()->NodeOf(i);
      s.checks.push_back(node.IsOk() ? TreePage()->Tree()->GetItemState(node) : -1);
    }
    return s;
  }

  // Item numbers in the order they were made: 0 is Alpha, 1 Bravo, 2 Charlie.
  std::vector<int> territories;
  zw::test::TempDir work;
};

TEST_F(PrintStory, CtrlPPrintsTheCurrentViewToAPdfPage) {
  if (!Started()) GTEST_SKIP();
  zw::test::GtkPrintDriver driver;
  const std::string pdf = work.Path() + "view.pdf";
  zw::test::GtkPrintDriver::OutputTo(zw::print::ProgramPrintData(), pdf);
  const State before = Now();
  // Set before Ctrl+P is sent, so the answer is ready when the dialog opens. The callback refers
  // to locals of the test, which therefore has to wait for Answered() before it ends.
  input.WhenWindowOpens([&](const wxRect&) {
    CPrintSelectDlg* dialog = OpenDialog<CPrintSelectDlg>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->Radio(CPrintSelectDlg::ID_CURRENT_VIEW)->GetValue());
    Retype(dialog->FindWindow(CPrintSelectDlg::ID_TITLE), "Territories");
    Click(dialog->FindWindow(wxID_OK));
  });
  input.MoveTo(ViewOnScreen().GetPosition() + wxPoint(40, 40));
  input.Key('P', wxMOD_CONTROL);
  ASSERT_TRUE(zw::test::WaitFor([&] { return input.Answered() && driver.Confirmed() == 1 && wxFileExists(pdf); }));
  // The file exists as soon as printing begins to write it. Waiting until it reads as one page
  // keeps the checks below off a half-written PDF.
  ASSERT_TRUE(zw::test::WaitFor([&] { return zw::test::ReadPdfInfo(pdf).pages == 1; }, 5000));
  const zw::test::PdfInfo info = zw::test::ReadPdfInfo(pdf);
  // PDF sizes are in points, 72 to the inch: Letter is 8.5 x 72 = 612 wide and 11 x 72 = 792 high.
  EXPECT_NEAR(info.width, 612, 1);
  EXPECT_NEAR(info.height, 792, 1);
  EXPECT_NE(zw::test::PdfText(pdf).find("Territories"), std::string::npos);
  // Alpha's red inside the page.
  const wxImage page = zw::test::RenderPdfPage(pdf, 100);
  ASSERT_TRUE(page.IsOk());
  // Every second pixel is read in both directions, a quarter of the page, so more than 20 hits
  // stand for roughly 80 red pixels. The limits leave room for blended edges.
  int red = 0;
  for (int y = 0; y < page.GetHeight(); y += 2)
    for (int x = 0; x < page.GetWidth(); x += 2)
      if (page.GetRed(x, y) > 200 && page.GetGreen(x, y) < 60 && page.GetBlue(x, y) < 60) ++red;
  EXPECT_GT(red, 20);
  EXPECT_TRUE(Now() == before);
  page.SaveFile(zw::test::ArtifactFolder() + "print-story-page.png", wxBITMAP_TYPE_PNG);
}

TEST_F(PrintStory, ABatchOfThreeTerritoriesWithTwoCopiesPrintsThreeJobsWithoutTheDialog) {
  if (!Started()) GTEST_SKIP();
  zw::test::GtkPrintDriver driver;
  // Watching the print command: each job asked for no dialog; GTK prints
  // without one to real printers only, so each goes through the dialog
  // driver to its own PDF.
  struct Job {
    // What the program asked for, kept apart from what is passed on: the command below always
    // shows the dialog.
    bool dialog;
    int copies;
    std::string pdf;
  };
  std::vector<Job> jobs;
  zw::print::PrintCommand() = [&](wxWindow* parent, wxPrintout& printout, bool dialog, int copies) {
    // The size is read before the job is added, so the first job gets job1.pdf and the third
    // job3.pdf.
    jobs.push_back({dialog, copies, work.Path() + "job" + std::to_string(jobs.size() + 1) + ".pdf"});
    // The output is set anew for each job, otherwise all three would print to the same file.
    zw::test::GtkPrintDriver::OutputTo(zw::print::ProgramPrintData(), jobs.back().pdf);
    return zw::print::RunFrameworkPrint(parent, printout, true, copies);
  };
  // The dialog starts with the view's title template: the item's name and
  // the year.
  View()->TitleTemplate = "%H %Y";
  const State before = Now();
  input.WhenWindowOpens([&](const wxRect& window) {
    CPrintSelectDlg* dialog = OpenDialog<CPrintSelectDlg>();
    ASSERT_NE(dialog, nullptr);
    Click(dialog->Radio(CPrintSelectDlg::ID_BATCH));
    for (int item : territories) Tick(*dialog, item);
    Retype(dialog->CopiesEdit(), "2");
    // Captured before OK is clicked, since the dialog is gone afterwards.
    input.Capture(window).SaveFile(zw::test::ArtifactFolder() + "print-select-batch.png", wxBITMAP_TYPE_PNG);
    Click(dialog->FindWindow(wxID_OK));
  });
  input.MoveTo(ViewOnScreen().GetPosition() + wxPoint(40, 40));
  input.Key('P', wxMOD_CONTROL);
  ASSERT_TRUE(zw::test::WaitFor([&] { return input.Answered() && jobs.size() == 3 && driver.Confirmed() == 3; }, 30000));
  ASSERT_TRUE(MapSettled());
  const std::time_t now = std::time(nullptr);
  // tm_year counts from 1900, so 1900 is added to get the year that %Y prints.
  const std::string year = std::to_string(std::localtime(&now)->tm_year + 1900);
  const char* names[] = {"Alpha", "Bravo", "Charlie"};
  for (size_t k = 0; k < jobs.size(); ++k) {
    EXPECT_FALSE(jobs[k].dialog) << k;
    EXPECT_EQ(jobs[k].copies, 2) << k;
    // Each job holds one item, and its two copies come out as two pages in the PDF.
    ASSERT_TRUE(zw::test::WaitFor([&] { return zw::test::ReadPdfInfo(jobs[k].pdf).pages == 2; }, 5000)) << k;
    EXPECT_NE(zw::test::PdfText(jobs[k].pdf).find(std::string(names[k]) + " " + year), std::string::npos)
        << k << ": " << zw::test::PdfText(jobs[k].pdf);
  }
  EXPECT_TRUE(Now() == before) << "zoom, centre, level, display flags and check boxes as before";
}

TEST_F(PrintStory, AJpegBatchWritesOneFilePerTickedItemIntoANewNestedFolder) {
  if (!Started()) GTEST_SKIP();
  zw::EnsureImageHandlers();
  // Neither "out" nor "maps" is created by the test, so both levels are left to the program.
  const std::string folder = work.Path() + "out/maps";
  const State before = Now();
  input.WhenWindowOpens([&](const wxRect&) {
    CPrintSelectDlg* dialog = OpenDialog<CPrintSelectDlg>();
    ASSERT_NE(dialog, nullptr);
    Click(dialog->Radio(CPrintSelectDlg::ID_BATCH));
    Tick(*dialog, territories[0]);
    Tick(*dialog, territories[2]);
    // The output list is the toolkit's popup: chosen as its selection event.
    dialog->OutputChoice()->SetSelection(3);
    // SetSelection changes a wxChoice without sending an event, so the dialog would not notice the
    // new output. The event is built by hand with the same index, 3, and handled before
    // ProcessWindowEvent returns, which is why the checks can follow at once.
    wxCommandEvent chosen(wxEVT_CHOICE, CPrintSelectDlg::ID_OUTPUT);
    chosen.SetEventObject(dialog->OutputChoice());
    chosen.SetInt(3);
    dialog->OutputChoice()->ProcessWindowEvent(chosen);
    EXPECT_FALSE(dialog->LegendCheck()->IsEnabled());
    EXPECT_EQ(dialog->CopiesEdit()->GetValue(), "1");
    // OK opens a second dialog for the folder, so its answer is registered before OK is clicked.
    input.WhenWindowOpens([&](const wxRect&) {
      COutputPathDlg* output = OpenDialog<COutputPathDlg>();
      ASSERT_NE(output, nullptr);
      Retype(output->FindWindow(COutputPathDlg::kPathEditId), folder);
      Click(output->FindWindow(wxID_OK));
    });
    Click(dialog->FindWindow(wxID_OK));
  });
  input.MoveTo(ViewOnScreen().GetPosition() + wxPoint(40, 40));
  input.Key('P', wxMOD_CONTROL);
  const std::string alpha = folder + "/Alpha.jpg", charlie = folder + "/Charlie.jpg";
  ASSERT_TRUE(zw::test::WaitFor([&] { return input.Answered() && wxFileExists(alpha) && wxFileExists(charlie); }, 30000));
  ASSERT_TRUE(MapSettled());
  // Bravo was not ticked. This is checked only after both expected files exist and the map has
  // settled, when a wrongly written third file would have had time to appear.
  EXPECT_FALSE(wxFileExists(folder + "/Bravo.jpg"));
  // JPEG is lossy, so each channel may be off by up to 39. One pixel in nine is read, which makes
  // 50 hits about 450 pixels of the territory's colour.
  const struct {
    std::string path;
    int r, g, b;
  } pictures[] = {{alpha, 255, 0, 0}, {charlie, 0, 0, 255}};
  for (const auto& p : pictures) {
    wxImage image;
    ASSERT_TRUE(image.LoadFile(p.path, wxBITMAP_TYPE_JPEG)) << p.path;
    int hits = 0;
    for (int y = 0; y < image.GetHeight(); y += 3)
      for (int x = 0; x < image.GetWidth(); x += 3)
        if (std::abs(image.GetRed(x, y) - p.r) < 40 && std::abs(image.GetGreen(x, y) - p.g) < 40 &&
            std::abs(image.GetBlue(x, y) - p.b) < 40)
          ++hits;
    EXPECT_GT(hits, 50) << p.path;
  }
  EXPECT_TRUE(Now() == before);
}

TEST_F(PrintStory, SaveAsGraphicFromTheFileMenuWritesTheViewAndCancelWritesNothing) {
  if (!Started()) GTEST_SKIP();
  zw::EnsureImageHandlers();
  // Given without an extension: the test expects ".bmp" to be added to the typed name.
  const std::string path = work.Path() + "picture";
  // File > Save As Graphic from the keyboard, then the toolkit's file dialog,
  // whose name field has the focus with "*.bmp" in it.
  auto saveAsGraphic = [&](std::function<void()> answer) {
    // The answer is captured by copy at both levels, because saveAsGraphic may have returned, and
    // its parameter gone, by the time the menu and the file dialog open.
    input.WhenMenuOpens([&, answer](const wxRect&) {
      input.WhenWindowOpens([answer](const wxRect&) { answer(); });
      input.Key('g');
    });
    input.MoveTo(ViewOnScreen().GetPosition() + wxPoint(40, 40));
    wxUIActionSimulator keys;
    keys.Char('f', wxMOD_ALT);
  };
  saveAsGraphic([&] {
    input.Key('A', wxMOD_CONTROL);
    input.Type(path);
    input.Key(WXK_RETURN);
  });
  ASSERT_TRUE(zw::test::WaitFor([&] { return input.Answered() && wxFileExists(path + ".bmp"); }, 20000));
  ASSERT_TRUE(MapSettled());
  wxImage image;
  ASSERT_TRUE(image.LoadFile(path + ".bmp", wxBITMAP_TYPE_BMP));
  // The picture is as wide as the view's client area, one picture pixel for each screen pixel.
  EXPECT_EQ(image.GetWidth(), View()->GetClientSize().x);

  saveAsGraphic([&] { input.Key(WXK_ESCAPE); });
  ASSERT_TRUE(zw::test::WaitFor([&] { return input.Answered(); }, 20000));
  // After a cancel no format may stay set. The map is then drawn once more and the files counted,
  // so that a picture written by a later drawing would be found too.
  EXPECT_EQ(View()->GraphicFormat, -1);
  View()->RedrawImmediately(nullptr, true);
  EXPECT_TRUE(MapSettled());
  wxArrayString files;
  wxDir::GetAllFiles(work.Path(), &files, "*.bmp");
  // The one file is from the first save. GetAllFiles also looks into subfolders, so a picture
  // written to one of those would count as well.
  EXPECT_EQ(files.size(), 1u);
}

}  // namespace

namespace {

// File > Print Preview from the menu's keys: the framework's preview window
// shows the page (the map's grey and a territory's colour on white paper),
// the side pane hides meanwhile and comes back when the preview closes.
TEST_F(PrintStory, PrintPreviewFromTheFileMenuShowsThePageAndClosingItGivesTheSidePaneBack) {
  zw::test::GtkPrintDriver driver;  // GTK's print backends limited to "file"
  wxWindow* pane = Frame()->SidePane();
  input.WhenMenuOpens([&](const wxRect&) { input.Key('v'); });
  input.Key('f', wxMOD_ALT);
  wxPreviewFrame* preview = nullptr;
  ASSERT_TRUE(zw::test::WaitFor([&] {
    // The preview is a top-level window of its own and is searched for by type. It must also be on
    // the screen, since the next step captures its pixels.
    for (wxWindow* w : wxTopLevelWindows)
      if (auto* p = dynamic_cast<wxPreviewFrame*>(w); p && p->IsShownOnScreen()) preview = p;
    return preview != nullptr;
  })) << "the preview opened";
  zw::test::Settle();
  const wxImage shot = input.Capture(preview->GetScreenRect());
  shot.SaveFile(zw::test::ArtifactFolder() + "print-preview.png", wxBITMAP_TYPE_PNG);
  int red = 0, white = 0;
  for (int y = 0; y < shot.GetHeight(); y += 2)
    for (int x = 0; x < shot.GetWidth(); x += 2) {
      const int r = shot.GetRed(x, y), g = shot.GetGreen(x, y), b = shot.GetBlue(x, y);
      // The comparison adds 1 or 0. The limit for red is low, as the page is shown scaled down and
      // a territory covers few pixels.
      red += r > 200 && g < 60 && b < 60;  // Alpha's colour
      white += r > 250 && g > 250 && b > 250;
    }
  EXPECT_GT(red, 5) << "a territory on the previewed page";
  EXPECT_GT(white, 1000) << "the paper";
  ASSERT_NE(pane, nullptr);
  EXPECT_FALSE(pane->IsShown()) << "the side pane hidden behind the preview";
  preview->Close();
  // Closing is finished only when the view has cleared both flags, so the side pane is checked
  // after that. The preview pointer must not be used once Close has been called, as the window
  // destroys itself.
  ASSERT_TRUE(zw::test::WaitFor([&] { return !View()->Printing && !View()->PrintPrepared; }));
  zw::test::Settle();
  EXPECT_TRUE(pane->IsShown());
}

}  // namespace
