// The settings and information windows of the running program, reached as a
// user reaches them: through the menu bar's keys, answered with the pointer
// on the screen, the program's state read back afterwards.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/html/helpfrm.h>
#include <wx/html/helpwnd.h>
#include <wx/notebook.h>
#include <wx/uiaction.h>

#include <string>

#include "document/ViewTypes.h"
#include "mapview/ZonewrightView.h"
#include "platform/File.h"
#include "platform/Settings.h"
#include "platform/gui/ImageObject.h"
#include "shell/AboutDlg.h"
#include "shell/DocumentPrefsPage.h"
#include "shell/DocumentStatisticsDlg.h"
#include "shell/MainFrame.h"
#include "shell/PreferencesDlg.h"
#include "shell/ZonewrightApp.h"
#include "tests/support/RunningProgram.h"

namespace {

using zw::test::WaitFor;

// Returns the first visible top-level window whose dynamic type is T. Hidden windows are skipped,
// so null means "closed" as well as "never opened", and the tests wait for null to see that a
// dialog has gone.
template <class T>
T* Shown() {
  for (wxWindow* w : wxTopLevelWindows)
    if (auto* t = dynamic_cast<T*>(w); t && t->IsShown()) return t;
  return nullptr;
}

wxPoint CentreOf(wxWindow* w) {
  const wxRect r = w->GetScreenRect();
  return wxPoint(r.x + r.width / 2, r.y + r.height / 2);
}

class SettingsStories : public zw::test::RunningProgramTest {
 protected:
  // Opens a menu of the bar by its key and chooses an entry by its key;
  // `answer` runs once the window the entry opens is on the screen.
  void Choose(char menu, char entry, std::function<void(const wxRect&)> answer) {
    // Set before the entry's key is sent, so the two waits below tell a menu that never opened
    // from an entry that opened no window.
    bool chosen = false;
    // The handlers are nested: the one for the window is armed once the menu is up and before the
    // key that opens the window, so `answer` is already waiting when the window appears.
    input.WhenMenuOpens([this, entry, answer, &chosen](const wxRect&) {
      input.WhenWindowOpens(answer);
      chosen = true;
      input.Key(entry);
    });
    zw::test::Settle();
    wxTheApp->ProcessIdle();
    input.MoveTo(ViewOnScreen().GetPosition() + wxPoint(60, 60));
    wxUIActionSimulator keys;
    // Alt with the letter opens the menu from the bar; inside the open menu the entry's letter is
    // sent without a modifier.
    keys.Char(menu, wxMOD_ALT);
    ASSERT_TRUE(WaitFor([&chosen] { return chosen; })) << "the menu " << menu << " opened";
    ASSERT_TRUE(WaitFor([this] { return input.Answered(); })) << "the entry " << entry << " opened its window";
  }
  void Picture(const wxRect& area, const std::string& name) {
    zw::test::Settle();
    zw::EnsureImageHandlers();
    input.Capture(area).SaveFile(zw::test::ArtifactFolder() + name + ".png", wxBITMAP_TYPE_PNG);
  }
};

TEST_F(SettingsStories, PreferencesFromTheEditMenuTurnsTheTextOffAndStoresTheSettings) {
  if (!Started()) GTEST_SKIP() << "no default cartography";
  // The test clicks the check box once, so the text must be on at the start; otherwise the click
  // would turn it on.
  ASSERT_TRUE(View()->Flags & VF_SHOW_TEXT);
  bool answered = false;
  Choose('e', 'f', [this, &answered](const wxRect& window) {
    CPreferencesDlg* dialog = Shown<CPreferencesDlg>();
    ASSERT_NE(dialog, nullptr);
    Picture(window, "preferences-general");
    // The Document tab, found along the row of tabs.
    wxNotebook* tabs = dialog->Tabs();
    // Stays at wxPoint(), that is (0, 0), until a tab is found, which both ends the loop and
    // serves as the "not found" value. The loop probes every 4 pixels at height 10 for page index
    // 1, the second tab. A first hit at x = 80 gives a click at x = 86, a little inside the tab's
    // edge, converted to screen coordinates.
    wxPoint tab;
    for (int x = 4; x < tabs->GetSize().x && tab == wxPoint(); x += 4)
      if (tabs->HitTest(wxPoint(x, 10)) == 1) tab = tabs->ClientToScreen(wxPoint(x + 6, 10));
    ASSERT_NE(tab, wxPoint()) << "no Document tab";
    input.Click(tab);
    // The page has to be the selected one before its check box is looked up and its screen
    // rectangle used for a click.
    ASSERT_TRUE(WaitFor([tabs] { return tabs->GetSelection() == 1; }));
    Picture(window, "preferences-document");
    auto* showText = dynamic_cast<wxCheckBox*>(dialog->DocumentPage()->FindWindow(CDocumentPrefsPage::ID_SHOW_TEXT));
    ASSERT_NE(showText, nullptr);
    const wxRect box = showText->GetScreenRect();
    // Aims 8 pixels in from the left edge, at the box itself and not at the middle of its label.
    input.Click(wxPoint(box.x + 8, box.y + box.height / 2));
    ASSERT_TRUE(WaitFor([showText] { return !showText->GetValue(); })) << "the box was clicked off";
    input.Click(CentreOf(dialog->FindWindow(wxID_OK)));
    // The assertions above return from this lambda alone, so the flag stays false if one of them
    // fails and the check after Choose stops the test.
    answered = true;
  });
  ASSERT_TRUE(answered);
  ASSERT_TRUE(WaitFor([] { return Shown<CPreferencesDlg>() == nullptr; })) << "OK closed the dialog";
  EXPECT_FALSE(View()->Flags & VF_SHOW_TEXT);
  EXPECT_TRUE(MapSettled());
  // The fallback of -1 differs from the expected values, so a setting that was never stored fails
  // here.
  EXPECT_EQ(zw::GetSetting("MRUFiles", -1), 4) << "OK stored the settings";
  EXPECT_EQ(zw::GetSetting("SymbolDrawOrder", -1), 1234);
  Screenshot("preferences-after");
}

TEST_F(SettingsStories, DocumentStatisticsAndAboutOpenFromTheirMenus) {
  if (!Started()) GTEST_SKIP() << "no default cartography";
  Choose('v', 'd', [this](const wxRect& window) {
    CDocumentStatisticsDlg* dialog = Shown<CDocumentStatisticsDlg>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->CreationDate, "The document has not been saved.");
    Picture(window, "document-statistics");
    input.Click(CentreOf(dialog->FindWindow(wxID_OK)));
  });
  // The dialog must be gone before the next menu is opened, since a modal dialog keeps input from
  // the main window.
  ASSERT_TRUE(WaitFor([] { return Shown<CDocumentStatisticsDlg>() == nullptr; }));
  Choose('h', 'a', [this](const wxRect& window) {
    CAboutDlg* dialog = Shown<CAboutDlg>();
    ASSERT_NE(dialog, nullptr);
    Picture(window, "about");
    // The pointer over the link turns it into the hand.
    const wxRect link = dialog->LinkRect();
    // LinkRect is in the dialog's client coordinates, so each target is converted to the screen.
    // The pointer goes first to the middle of the link, then 8 pixels below its last row, to see
    // the hover state both set and cleared.
    input.MoveTo(dialog->ClientToScreen(wxPoint(link.x + link.width / 2, link.y + link.height / 2)));
    EXPECT_TRUE(WaitFor([dialog] { return dialog->Hovering(); }));
    input.MoveTo(dialog->ClientToScreen(wxPoint(link.x + link.width / 2, link.GetBottom() + 8)));
    EXPECT_TRUE(WaitFor([dialog] { return !dialog->Hovering(); }));
    input.Click(CentreOf(dialog->FindWindow(wxID_OK)));
  });
  ASSERT_TRUE(WaitFor([] { return Shown<CAboutDlg>() == nullptr; }));
}

// The help book carries the executable's name: this test program's.
class HelpMenuStory : public SettingsStories {
 protected:
  void SetUp() override {
    SettingsStories::SetUp();
    // Leaves book_ empty when the program did not start, and TearDown then removes nothing.
    if (!Started()) return;
    book_ = theApp.HelpFilePath;
    // When the program looks for its help under another path, the supplied book is copied there
    // for the length of the test.
    if (book_ != theApp.AppDir + "Help/zonewright.htb") {
      ASSERT_TRUE(zw::File::Copy(theApp.AppDir + "Help/zonewright.htb", book_));
    }
  }
  void TearDown() override {
    // Removes the copy made in SetUp; the comparison keeps the supplied book itself from being
    // deleted when the two paths are the same.
    if (!book_.empty() && book_ != theApp.AppDir + "Help/zonewright.htb") zw::File::Remove(book_);
    SettingsStories::TearDown();
  }
  // The help frame that shows a book of that title.
  static wxHtmlHelpFrame* FrameOf(const wxString& title) {
    for (wxWindow* w : wxTopLevelWindows) {
      auto* frame = dynamic_cast<wxHtmlHelpFrame*>(w);
      if (!frame || !frame->IsShown()) continue;
      const wxHtmlBookRecArray& books = frame->GetHelpWindow()->GetData()->GetBookRecArray();
      // Requires exactly one book, so a frame holding two, even the same book twice, does not
      // match.
      if (books.size() == 1 && books[0].GetTitle() == title) return frame;
    }
    return nullptr;
  }

  std::string book_;
};

TEST_F(HelpMenuStory, ContentsAndTutorialOpenEachTheirOwnBookOnce) {
  if (!Started()) GTEST_SKIP() << "no default cartography";
  // The answer does nothing: the help frame is left open for the checks below, and Choose needs no
  // more than a window appearing.
  Choose('h', 'c', [](const wxRect&) {});
  wxHtmlHelpFrame* help = nullptr;
  // The assignment inside the condition keeps the frame found by the last poll for use after the
  // wait.
  ASSERT_TRUE(WaitFor([&help] { return (help = FrameOf("Zonewright Help")) != nullptr; }));
  const wxHtmlHelpDataItems& contents = help->GetHelpWindow()->GetData()->GetContentsArray();
  // The book's own entry, then its first page and the eight topics.
  ASSERT_EQ(contents.size(), 10u);
  EXPECT_EQ(contents[1].name, "Zonewright Help");
  EXPECT_EQ(contents[2].name, "The start-up wizard");
  EXPECT_EQ(contents[9].name, "Keys");
  Picture(help->GetScreenRect(), "help-contents");
  // The main window in front again, its map clear of the help, for its keys.
  help->Move(ViewOnScreen().GetPosition() + wxPoint(200, 0));
  Frame()->Raise();
  zw::test::Settle();

  Choose('h', 't', [](const wxRect&) {});
  wxHtmlHelpFrame* tutorial = nullptr;
  ASSERT_TRUE(WaitFor([&tutorial] { return (tutorial = FrameOf("Zonewright Tutorial")) != nullptr; }));
  EXPECT_NE(tutorial, help) << "a frame of its own";
  EXPECT_EQ(tutorial->GetHelpWindow()->GetData()->GetContentsArray().size(), 5u);
  Picture(tutorial->GetScreenRect(), "help-tutorial");

  // F1 shows the same book again in its frame, added once.
  help->Hide();
  // With both frames hidden FrameOf finds nothing, so the wait after F1 can succeed only once a
  // frame is shown again.
  tutorial->Hide();
  Frame()->Raise();
  zw::test::Settle();
  input.MoveTo(ViewOnScreen().GetPosition() + wxPoint(60, 60));
  // A simulated key goes to the window that has the focus, so the view takes it before F1 is sent.
  View()->SetFocus();
  wxUIActionSimulator keys;
  keys.Char(WXK_F1);
  zw::test::Settle();
  ASSERT_TRUE(WaitFor([] { return FrameOf("Zonewright Help") != nullptr; })) << "F1 showed the book";
  // The same pointer as before means that F1 brought back the hidden frame and did not build a
  // second one.
  EXPECT_EQ(FrameOf("Zonewright Help"), help);
  EXPECT_EQ(FrameOf("Zonewright Help")->GetHelpWindow()->GetData()->GetBookRecArray().size(), 1u);
}

}  // namespace
