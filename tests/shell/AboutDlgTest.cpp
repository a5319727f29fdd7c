// The About box with its link, Loaded Modules over this very test program,
// System Information and the licence viewer, each in a real window.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "platform/File.h"
#include "platform/Text.h"
#include "shell/AboutDlg.h"
#include "shell/LicenseAgreementDlg.h"
#include "shell/LoadedModulesDlg.h"
#include "shell/SystemInfoDlg.h"
#include "shell/ZonewrightApp.h"
#include "tests/support/TestEnvironment.h"

namespace {

// Drives the program's information dialogs by calling OnInitDialog directly, without a modal loop,
// and reads the results from their labels, rows and text. Mouse moves, presses and radio clicks
// are events built by hand and given to the window's own handling, so the real pointer is not
// involved. Only the link test replaces the program-wide launcher, and TearDown resets it after
// each test of the fixture.
class AboutBox : public zw::test::ProgramTest {
 protected:
  // The link test's launcher holds a reference to a vector on that test's stack, so it must be
  // gone before anything later could call it.
  void TearDown() override {
    zw::SetLinkLauncher(nullptr);
    ProgramTest::TearDown();
  }
  // Yield(true) returns quietly when a yield is already under way, where a plain Yield would
  // assert.
  static void Pump() {
    for (int i = 0; i < 10; ++i) wxTheApp->Yield(true);
  }
  static void Move(CAboutDlg& d, wxPoint p) {
    wxMouseEvent move(wxEVT_MOTION);
    move.SetPosition(p);
    move.SetEventObject(&d);
    d.ProcessWindowEvent(move);
  }
  // The move comes first, as with a real mouse, so the hover state matches the point when the
  // button goes down.
  static void Press(CAboutDlg& d, wxPoint p) {
    Move(d, p);
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    down.SetPosition(p);
    down.SetEventObject(&d);
    d.ProcessWindowEvent(down);
  }
};

TEST_F(AboutBox, CaptionAndFieldsNameTheProductEditionVersionAndNotices) {
  CAboutDlg d(nullptr);
  d.OnInitDialog();
  EXPECT_EQ(zw::ToCp1252(d.GetTitle()), "About " + theApp.Product() + " " + theApp.Section);
  // Long notices are folded at blanks.
  auto shown = [&d](int id) {
    // The line breaks put in by folding become blanks again, so a notice compares the same
    // wherever it was broken.
    wxString label = d.FindWindow(id)->GetLabel();
    label.Replace("\n", " ");
    return zw::ToCp1252(label);
  };
  EXPECT_EQ(shown(CAboutDlg::ID_PRODUCT), theApp.Product() + " " + theApp.Section);
  EXPECT_EQ(shown(CAboutDlg::ID_VERSION), theApp.VersionText);
  EXPECT_EQ(shown(CAboutDlg::ID_COPYRIGHT), "Copyright \xA9 2026 Halvorn.  All rights reserved.");
  EXPECT_EQ(shown(CAboutDlg::ID_WARNING).substr(0, 10), "Warning: t");
  EXPECT_NE(shown(CAboutDlg::ID_WARNING).find(".  Unauthorised"), std::string::npos);
}

TEST_F(AboutBox, TheHandShowsOnlyStrictlyInsideTheLinkAndAClickThereOpensIt) {
  std::vector<std::string> opened;
  zw::SetLinkLauncher([&opened](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  CAboutDlg d(nullptr);
  d.OnInitDialog();
  d.Show();
  Pump();
  // The repaint is forced and its events handled before LinkRect is read, so the points below come
  // from a dialog already laid out and drawn.
  d.Refresh();
  d.Update();
  Pump();
  const wxRect link = d.LinkRect();
  ASSERT_GT(link.width, 20);
  ASSERT_GT(link.height, 5);
  const wxRect label = d.FindWindow(CAboutDlg::ID_ONLINE_LABEL)->GetRect();
  // GetRight is the last pixel inside a wxRect. A label ending at pixel 59 puts the link at 63,
  // with 60, 61 and 62 free between them.
  EXPECT_EQ(link.x, label.GetRight() + 4) << "3 pixels right of the label";
  EXPECT_EQ(link.y, label.y - 1);

  const wxPoint centre(link.x + link.width / 2, link.y + link.height / 2);
  // The left and top edges themselves are outside. A link at x 100 with width 50 has GetRight 149:
  // 101 to 149 show the hand, while 100 and 150 do not.
  struct Case {
    wxPoint at;
    bool hand;
  } cases[] = {
      {centre, true},
      {wxPoint(link.x, centre.y), false},                   // on the left edge
      {wxPoint(link.x + 1, centre.y), true},
      {wxPoint(link.GetRight(), centre.y), true},
      {wxPoint(link.GetRight() + 1, centre.y), false},     // just past it
      {wxPoint(centre.x, link.y), false},                   // on the top edge
      {wxPoint(centre.x, link.GetBottom() + 1), false},
      {wxPoint(2, 2), false},
  };
  for (const Case& c : cases) {
    Move(d, c.at);
    EXPECT_EQ(d.Hovering(), c.hand) << c.at.x << "," << c.at.y;
    // Hovering is only the dialog's own state; this event asks, as the toolkit would, which cursor
    // to show. HasCursor is asserted first because GetCursor means nothing until a handler has set
    // one.
    wxSetCursorEvent ask(c.at.x, c.at.y);
    d.ProcessWindowEvent(ask);
    ASSERT_TRUE(ask.HasCursor());
    EXPECT_TRUE(ask.GetCursor().IsSameAs(c.hand ? d.HandCursor() : d.ArrowCursor())) << c.at.x << "," << c.at.y;
  }

  // The miss is tried before the hit, so the single entry counted afterwards can only come from
  // the press on the link.
  Press(d, wxPoint(2, 2));
  EXPECT_TRUE(opened.empty()) << "a click elsewhere does nothing";
  Press(d, centre);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], zw::kDefaultWebAddress);
  d.Hide();
}

// The lines of one kind in one column.
std::vector<std::string> ListOf(CLoadedModulesDlg& d, int kindButton, int columnButton = CLoadedModulesDlg::ID_COLUMN_PATH) {
  // Kind first, then column. ProcessWindowEvent runs the handlers before it returns, so Lines
  // already reflects both choices when the loop ends.
  for (int id : {kindButton, columnButton}) {
    wxCommandEvent click(wxEVT_RADIOBUTTON, id);
    click.SetEventObject(d.FindWindow(id));
    d.FindWindow(id)->ProcessWindowEvent(click);
  }
  return d.Lines;
}

// Searching backwards from position 0 can match only at the start of a line. An empty list gives
// false, so a check that something is absent also passes when there are no rows.
bool AnyStartsWith(const std::vector<std::string>& lines, const std::string& start) {
  return std::any_of(lines.begin(), lines.end(), [&start](const std::string& l) { return l.rfind(start, 0) == 0; });
}

TEST_F(AboutBox, LoadedModulesSortsThisProgramsFilesByKind) {
  {
    // The fonts are mapped once text has been drawn in them.
    wxBitmap bitmap(200, 40);
    wxMemoryDC dc(bitmap);
    dc.SetFont(wxFont(wxFontInfo(12).FaceName("Liberation Sans")));
    dc.DrawText("Zonewright", 0, 0);
  }
  CLoadedModulesDlg d(nullptr);
  d.OnInitDialog();
  EXPECT_EQ(d.Kind, "DLL") << "the libraries first";
  // A copy is taken because the later choices of kind replace the dialog's rows.
  const std::vector<std::string> dlls = d.Lines;
  EXPECT_TRUE(AnyStartsWith(dlls, "LIBWX_")) << "wx";
  EXPECT_TRUE(AnyStartsWith(dlls, "LIBGTK-3")) << "GTK";
  const std::vector<std::string> exes = ListOf(d, CLoadedModulesDlg::ID_KIND_EXE);
  ASSERT_EQ(exes.size(), 1u);
  // A row is the upper-case name, a tab and the path. The expected folder is cut from the row
  // itself, so the test does not depend on where the program was built.
  EXPECT_EQ(exes[0], "ZW_TESTS_SHELL\t" + zw::FolderOf(exes[0].substr(exes[0].find('\t') + 1)) + "zw_tests_shell");
  const std::vector<std::string> fonts = ListOf(d, CLoadedModulesDlg::ID_KIND_FON);
  EXPECT_TRUE(AnyStartsWith(fonts, "LIBERATION")) << "Liberation fonts";
  EXPECT_TRUE(ListOf(d, CLoadedModulesDlg::ID_KIND_DRV).empty());
  const std::vector<std::string> others = ListOf(d, CLoadedModulesDlg::ID_KIND_OTHERS);
  for (const char* start : {"LIBWX_", "LIBGTK-3", "ZW_TESTS_SHELL", "LIBERATION"})
    EXPECT_FALSE(AnyStartsWith(others, start)) << start;

  const std::vector<std::string> versions = ListOf(d, CLoadedModulesDlg::ID_KIND_DLL, CLoadedModulesDlg::ID_COLUMN_VERSION);
  const auto gtk = std::find_if(versions.begin(), versions.end(), [](const std::string& l) { return l.rfind("LIBGTK-3", 0) == 0; });
  // The iterator is dereferenced below, so a missing GTK row must end the test here.
  ASSERT_NE(gtk, versions.end());
  // Name, size, date, version.
  EXPECT_EQ(std::count(gtk->begin(), gtk->end(), '\t'), 3);
  EXPECT_NE(gtk->find(','), std::string::npos) << "a size of thousands is grouped: " << *gtk;
  EXPECT_TRUE(gtk->size() > 4 && gtk->substr(gtk->size() - 4) != "\t") << *gtk;
  const std::vector<std::string> descriptions = ListOf(d, CLoadedModulesDlg::ID_KIND_DLL, CLoadedModulesDlg::ID_COLUMN_DESCRIPTION);
  // The description is the last field of a row, so a row ending in a tab has none.
  for (const std::string& line : descriptions) EXPECT_EQ(line.back(), '\t') << "no description: " << line;
}

// ListedUnderKind depends only on its two arguments, so this needs neither fixture nor dialog.
// Each pair tried is listed exactly when both kinds are equal.
TEST(ModuleKinds, OthersAreWhatNoNamedKindTakes) {
  for (const char* kind : {"DLL", "DRV", "EXE", "FON"}) {
    EXPECT_TRUE(ListedUnderKind(kind, kind));
    EXPECT_FALSE(ListedUnderKind(kind, ""));
  }
  EXPECT_TRUE(ListedUnderKind("", ""));
  EXPECT_FALSE(ListedUnderKind("", "DLL"));
  EXPECT_FALSE(ListedUnderKind("DLL", "EXE"));
}

TEST_F(AboutBox, SystemInformationShowsTheProgramFolderAndTheSystemAndMemory) {
  CSystemInfoDlg d(nullptr);
  d.OnInitDialog();
  // Rows are checked by position, so reordering them in the dialog means changing these indexes as
  // well.
  EXPECT_EQ(d.Lines[3], theApp.AppDir);
  EXPECT_EQ(zw::ToCp1252(d.FindWindow(CSystemInfoDlg::ID_DIRECTORY)->GetLabel()), theApp.AppDir);
  EXPECT_FALSE(d.Lines[0].empty());
  EXPECT_NE(d.Lines[2].find(" KB free"), std::string::npos);
  EXPECT_FALSE(d.Lines[1].empty());
  EXPECT_EQ(d.Lines[5], "") << "no print data has a printer yet";
  EXPECT_EQ(VideoText(1600, 1200, 24, "The X.Org Foundation"), "1600 x 1200, 24 bits (The X.Org Foundation)");
  EXPECT_EQ(VideoText(1600, 1200, 24, ""), "1600 x 1200, 24 bits");
  // Only the beginning is compared, since the vendor part depends on the display server. The
  // display the tests run on must be 1600 by 1200 with 24 bits.
  EXPECT_EQ(d.Lines[4].rfind("1600 x 1200, 24 bits", 0), 0u) << d.Lines[4];
}

TEST_F(AboutBox, TheLicenceViewerShowsTheInstalledTextOrNothing) {
  {
    // This dialog is closed before the file is copied in; a second one is then created, so the
    // text is loaded by its own OnInitDialog.
    CLicenseAgreementDlg d(nullptr);
    d.OnInitDialog();
    EXPECT_TRUE(d.TextBox()->GetValue().empty()) << "no file, an empty viewer";
  }
  ASSERT_TRUE(zw::File::Copy(std::string(ZW_BINARY_DIR) + "/ZwrtLicense.txt", ProgramDir() + "ZwrtLicense.txt"));
  CLicenseAgreementDlg d(nullptr);
  d.OnInitDialog();
  const wxString text = d.TextBox()->GetValue();
  EXPECT_TRUE(text.StartsWith("ZONEWRIGHT LICENSE AGREEMENT"));
  // A lone A9 byte is not valid UTF-8, so the sign would not survive if the file were decoded that
  // way.
  EXPECT_NE(text.Find(wxString::FromUTF8("Copyright \xC2\xA9 2026 Halvorn")), wxNOT_FOUND) << "read as Windows-1252";
  EXPECT_FALSE(d.TextBox()->IsEditable());
}

}  // namespace
