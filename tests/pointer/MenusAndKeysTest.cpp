// The started program's menu bar, toolbar and keys, read back from the
// windows the program built and driven through the display: every entry
// with its text, key, status text and tool tip and whether it is enabled on
// the freshly loaded default map; keys sent with the toolkit's input
// simulator reaching their commands with the map focused, doing nothing
// while disabled, and leaving a text being edited its own keys.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/menu.h>
#include <wx/toolbar.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include <string>

#include "document/Globals.h"
#include "document/ZonewrightDoc.h"
#include "mapview/ZonewrightView.h"
#include "platform/Text.h"
#include "platform/gui/ImageObject.h"
#include "resources/CommandIds.h"
#include "shell/MainFrame.h"
#include "sidepanel/HierarchyPage.h"
#include "tests/support/RunningProgram.h"

namespace {

using zw::test::WaitFor;

struct Entry {
  int id;
  const char* menu;    // the menu's title without its mnemonic
  const char* text;    // with its mnemonic; null where the update rule sets it
  const char* key;     // as the entry shows it, or ""
  const char* status;  // the status-bar text, or ""
  bool enabled;        // on the default map just after the start, nothing selected but the root
};

// Every entry of the seven menus, in order.
const Entry kEntries[] = {
    {32794, "File", "&Wizard...", "Ctrl+W", "Start the document Wizard.", true},
    {57600, "File", "&New", "Ctrl+N", "Create a new document.", true},
    {57601, "File", "&Open...", "Ctrl+O", "Open an existing document.", true},
    {57602, "File", "&Close", "", "Close the active document", true},
    {57603, "File", "&Save", "Ctrl+S", "Save the active document.", false},  // untitled
    {57604, "File", "Save &As...", "", "Save the active document with a new name", true},
    {32776, "File", "Save As &Graphic...", "", "Save the current map view as a graphic file", true},
    {32792, "File", "&Export...", "", "Export the current alignment information", true},
    {57607, "File", "&Print...", "Ctrl+P", "Print the current view.", true},
    {57609, "File", "Print Pre&view", "", "Display full pages", true},
    {57606, "File", "P&rint Setup...", "", "Change the printer and printing options", true},
    {57665, "File", "E&xit", "", "Quit the application; prompts to save documents", true},
    {57643, "Edit", nullptr, "Ctrl+Z", "Undo the most recent action", false},
    {57644, "Edit", nullptr, "Ctrl+A", "Redo the previously undone action", false},
    {32798, "Edit", "Previous &Zoom", "", "Restore the previous zoom setting.", true},
    {32862, "Edit", "&Copy View", "Ctrl+M", "Copy the map view and put it on the Clipboard", true},
    {57634, "Edit", "&Copy", "Ctrl+C", "Copy the highlighted object and put it on the Clipboard", true},
    {57637, "Edit", "&Paste", "Ctrl+V", "Insert Clipboard contents", true},
    {32868, "Edit", "Clear All Pushpins", "", "", true},
    {32869, "Edit", "Clear All Text", "", "", true},
    {32870, "Edit", "Clear All Symbols", "", "", true},
    {32796, "Edit", "Pre&ferences...", "", "Edit the default preferences.", true},
    {59392, "View", "&Toolbar", "", "Show or hide the toolbar", true},
    {59393, "View", "&Status Bar", "", "Show or hide the status bar", true},
    {32866, "View", "&Document Statistics", "", "View the current document statistics.", true},
    // No user item yet: no level to shade.
    {32782, "View", nullptr, "", "", false},
    {32783, "View", nullptr, "", "", false},
    {32784, "View", nullptr, "", "", false},
    {32834, "View", "Instant Query &Code", "", "Set the instant query to display the map object code.", true},
    {32833, "View", "Instant Query &Name", "", "Set the instant query to display the map object name.", true},
    {32793, "View", "Equal-Area &Projection", "", "Display the map using an equal-area projection.", true},
    {32808, "View", "&Restore Full View", "", "Restore the view to its full size.", true},
    {32891, "View", "Show Unassigned Units", "", "", true},
    // The Layers tab selects the alignment layer at the start: it has labels
    // and stays first.
    {32828, "Layers", "&Properties...", "", "Edit the properties for the currently selected layer", true},
    {32786, "Layers", "&Labels...", "", "Turn labels on or off.", true},
    {11020, "Layers", "Allow Label &Overlap", "", "Allow labels for this layer to overlap", true},
    {11013, "Layers", "Make &Alignment Layer", "", "Make the current layer the alignment layer", false},
    {11006, "Layers", "Bring Layer &Forward", "", "Bring the current layer forward in the display order", false},
    {11007, "Layers", "Bring Layer to &Top", "", "Send the current layer to the top of the display order", false},
    {32826, "Hierarchy", "&Properties...", "", "Edit the properties for the current hierarchy item.", false},
    {11052, "Hierarchy", "Add Folder &Above", "", "", false},
    {11051, "Hierarchy", "Add Folder &Below", "", "", true},
    {11023, "Hierarchy", "&Delete Item", "", "Delete the current hierarchy item", false},
    {11024, "Hierarchy", "&Rename Item", "", "Rename the current hierarchy item", false},
    {32820, "Alignment", "Alignment from &Data Source...", "", "Choose the data fields for your alignment.", true},
    {32840, "Alignment", "&Auto Align...", "", "Automatically assign open map objects.", false},
    {57667, "Help", "&Contents and Index...", "", "List Help topics", true},
    {32884, "Help", "&Tutorial...", "", "", true},
    {57664, "Help", "&About Zonewright...", "", "Display program information, version number and copyright.", true},
    {32803, "Help", "Zonewright License Agreement...", "", "", true},
    {32806, "Help", "&Email Halvorn...", "", "Send an e-mail message to Halvorn, Inc.", true},
    {32804, "Help", "Zonewright &Website...", "", "Connect to the Website.", true},
};

// The toolbar, left to right (0 a separator), with the tool tips and
// status texts of its buttons.
struct Button {
  int id;
  const char* tip;
  const char* status;
  bool enabled;
};
const Button kButtons[] = {
    {57600, "New", "Create a new document.", true},
    {57601, "Open", "Open an existing document.", true},
    {57603, "Save", "Save the active document.", false},
    {0, "", "", false},
    {57643, "Undo", "Undo the most recent action", false},
    {32799, "Clipboard", "Select an area to copy to the clipboard.", true},
    {57607, "Print", "Print the current view.", true},
    {0, "", "", false},
    {32808, "Restore Full View", "Restore the view to its full size.", true},
    {32798, "Previous Zoom", "Restore the previous zoom setting.", true},
    {32771, "Zoom In", "Zoom in on the map.", true},
    {32772, "Zoom Out", "Zoom out on the map.", true},
    {32774, "Pan", "Pan the map.", true},
    {32773, "Query", "Query units on the map.", true},
    {0, "", "", false},
    {32777, "Alignment", "Select items for realignment.", true},
    {32782, "Lowest Display Level", "", false},
    {32783, "Middle Display Level", "", false},
    {32784, "Highest Display Level", "", false},
    {0, "", "", false},
    {32788, "Distance", "Measure cumulative distance.", true},
    {32787, "Alignment Legend", "Place an alignment legend on the map.", true},
    {0, "", "", false},
    {32832, "Pushpin", "Place a pushpin on the map.", true},
    {32790, "Rectangle/Bitmap", "Draw a rectangle.", true},
    {32775, "Ellipse", "Draw an Ellipse.", true},
    {32824, "Line", "Draw a Line.", true},
    {32812, "Text", "Type a text string on the view.", true},
    {32786, "Labels", "Turn labels on or off.", true},
};

class MenusAndKeys : public zw::test::RunningProgramTest {
 protected:
  wxMenuBar* Bar() const { return Frame()->GetMenuBar(); }
  // The entries' states as the frame keeps them while idle.
  void LetMenusFollow() {
    zw::test::Settle();
    wxTheApp->ProcessIdle();
  }
  // A key as the toolkit's simulator sends it, over the map.
  void KeyOverMap(int key, int modifiers = 0) {
    input.MoveTo(ViewOnScreen().GetPosition() + wxPoint(60, 60));
    View()->SetFocus();
    wxUIActionSimulator keys;
    keys.Char(key, modifiers);
    zw::test::Settle();
  }
  wxString LabelOf(int id) const { return Bar()->FindItem(zw::WxId(id))->GetItemLabel(); }
};

TEST_F(MenusAndKeys, EveryEntryHasItsTextKeyPromptAndRule) {
  LetMenusFollow();
  ASSERT_EQ(Bar()->GetMenuCount(), 7u);
  const char* titles[] = {"File", "Edit", "View", "Layers", "Hierarchy", "Alignment", "Help"};
  for (size_t m = 0; m < 7; ++m) EXPECT_EQ(Bar()->GetMenuLabelText(m), titles[m]);

  size_t index[7] = {};
  for (const Entry& e : kEntries) {
    SCOPED_TRACE(e.id);
    const int m = Bar()->FindMenu(e.menu);
    ASSERT_NE(m, wxNOT_FOUND) << e.menu;
    wxMenu* menu = Bar()->GetMenu(static_cast<size_t>(m));
    // The entries stand in the table's order, separators between groups.
    const wxMenuItemList& items = menu->GetMenuItems();
    while (index[m] < items.GetCount() && items[index[m]]->IsSeparator()) ++index[m];
    ASSERT_LT(index[m], items.GetCount());
    wxMenuItem* item = items[index[m]++];
    ASSERT_EQ(zw::CommandFromWxId(item->GetId()), e.id);
    if (e.text) {
      EXPECT_EQ(item->GetItemLabel().BeforeFirst('\t'), wxString::FromUTF8(e.text));
    }
    std::unique_ptr<wxAcceleratorEntry> key(item->GetAccel());
    EXPECT_EQ(key ? key->ToRawString() : wxString(), e.key) << "key";
    EXPECT_EQ(item->GetHelp(), e.status);
    EXPECT_EQ(item->IsEnabled(), e.enabled);
  }
  for (size_t m = 0; m < 7; ++m) {
    const wxMenuItemList& items = Bar()->GetMenu(m)->GetMenuItems();
    EXPECT_EQ(index[m], items.GetCount()) << titles[m] << ": no entry beyond the table's";
  }

  wxToolBar* tools = Frame()->GetToolBar();
  ASSERT_EQ(tools->GetToolsCount(), std::size(kButtons));
  for (size_t i = 0; i < std::size(kButtons); ++i) {
    const Button& b = kButtons[i];
    const wxToolBarToolBase* tool = tools->GetToolByPos(static_cast<int>(i));
    SCOPED_TRACE(b.id);
    if (b.id == 0) {
      EXPECT_TRUE(tool->IsSeparator());
      continue;
    }
    EXPECT_EQ(zw::CommandFromWxId(tool->GetId()), b.id);
    EXPECT_EQ(tool->GetShortHelp(), b.tip);
    EXPECT_EQ(tool->GetLongHelp(), b.status);
    EXPECT_EQ(tool->IsEnabled(), b.enabled);
  }
}

TEST_F(MenusAndKeys, KeysReachTheirCommandsWithTheMapFocusedAndNotWhileDisabled) {
  CHierarchyPage* page = TreePage();
  ASSERT_NE(page, nullptr);
  // Hierarchy > Add Folder Below on the root, from the menu bar's keys: a new
  // territory named in place.
  page->SelectItem(0);
  LetMenusFollow();
  const int before = Doc()->ItemCount;
  input.WhenMenuOpens([this](const wxRect&) {
    // Past Properties and Add Folder Above, both disabled for the root.
    input.Key(WXK_DOWN);
    input.Key(WXK_RETURN);
  });
  {
    input.MoveTo(ViewOnScreen().GetPosition() + wxPoint(60, 60));
    wxUIActionSimulator keys;
    keys.Char('i', wxMOD_ALT);
  }
  ASSERT_TRUE(WaitFor([&] { return Doc()->ItemCount == before + 1; })) << "Add Folder Below ran";
  const int fresh = Doc()->ItemCount;
  ASSERT_TRUE(WaitFor([&] { return page->Tree()->GetEditControl() != nullptr; })) << "named in place";

  // Ctrl+C and Ctrl+V belong to the text being edited. (The map takes the
  // focus when the pointer comes over it: the pointer goes to the tree.)
  wxTextCtrl* edit = page->Tree()->GetEditControl();
  input.MoveTo(edit->GetScreenRect().GetPosition() + wxPoint(4, 4));
  wxUIActionSimulator keys;
  input.Type("Tahoe");
  keys.Char(WXK_HOME, wxMOD_SHIFT);
  keys.Char('c', wxMOD_CONTROL);
  keys.Char(WXK_END);
  keys.Char('v', wxMOD_CONTROL);
  keys.Char(WXK_RETURN);
  ASSERT_TRUE(WaitFor([&] { return std::string(Doc()->Items[fresh].Name) == "TahoeTahoe"; }))
      << Doc()->Items[fresh].Name;

  // With the map focused Ctrl+Z takes the name back, then the new
  // territory; Ctrl+A brings it back, and Alt+Backspace undoes too.
  KeyOverMap('z', wxMOD_CONTROL);
  ASSERT_TRUE(WaitFor([&] { return std::string(Doc()->Items[fresh].Name) == "New Item"; })) << "Ctrl+Z undid the name";
  KeyOverMap('z', wxMOD_CONTROL);
  ASSERT_TRUE(WaitFor([&] { return Doc()->Items[fresh].Level < 0; })) << "Ctrl+Z undid the addition";
  KeyOverMap('a', wxMOD_CONTROL);
  ASSERT_TRUE(WaitFor([&] { return Doc()->Items[fresh].Level == LEVEL_TERRITORY; })) << "Ctrl+A redid it";
  KeyOverMap(WXK_BACK, wxMOD_ALT);
  ASSERT_TRUE(WaitFor([&] { return Doc()->Items[fresh].Level < 0; })) << "Alt+Backspace undid it";

  // Disabled commands do nothing from their keys: nothing left to undo and
  // an untitled document is not saved.
  LetMenusFollow();
  EXPECT_FALSE(Bar()->FindItem(zw::WxId(57643))->IsEnabled());
  const bool modified = Doc()->IsModified();
  const int level = Doc()->Items[fresh].Level;
  KeyOverMap('z', wxMOD_CONTROL);
  KeyOverMap('s', wxMOD_CONTROL);
  zw::test::Settle();
  EXPECT_EQ(Doc()->Items[fresh].Level, level);
  EXPECT_EQ(Doc()->IsModified(), modified);
  int shown = 0;
  for (wxWindow* window : wxTopLevelWindows) shown += window->IsShown() ? 1 : 0;
  EXPECT_EQ(shown, 1) << "no dialog opened";
}

TEST_F(MenusAndKeys, TheToolbarAndStatusBarToggleAndProgressSurvivesAHiddenStatusBar) {
  // One toggle at a time, the program idle between them, as a user gives them.
  const wxRect map = ViewOnScreen();
  auto where = [this] {
    const wxRect r = ViewOnScreen();
    return wxString::Format("%d,%d %dx%d", r.x, r.y, r.width, r.height);
  };
  Frame()->ProcessCommand(zw::WxId(59392));
  EXPECT_FALSE(Frame()->GetToolBar()->IsShown());
  ASSERT_TRUE(WaitFor([&] { return ViewOnScreen().y < map.y; }, 5000)) << "the map moves up: " << where();
  const wxRect noToolbar = ViewOnScreen();
  Frame()->ProcessCommand(zw::WxId(59393));
  EXPECT_FALSE(Frame()->GetStatusBar()->IsShown());
  ASSERT_TRUE(WaitFor([&] { return ViewOnScreen().GetBottom() > noToolbar.GetBottom(); }, 5000))
      << "the map reaches down into the status bar's place: " << where();
  // A long operation's progress while the bar is hidden.
  Frame()->CreateProgressControl();
  Frame()->SetProgressPosition(500);
  Frame()->DestroyProgressControl();
  Frame()->ProcessCommand(zw::WxId(59392));
  EXPECT_TRUE(Frame()->GetToolBar()->IsShown());
  ASSERT_TRUE(WaitFor([&] { return ViewOnScreen().y == map.y; }, 5000)) << "the toolbar's place again: " << where();
  Frame()->ProcessCommand(zw::WxId(59393));
  EXPECT_TRUE(Frame()->GetStatusBar()->IsShown());
  EXPECT_TRUE(WaitFor([&] { return ViewOnScreen() == map; }, 5000))
      << "the map's place again: " << where() << " against " << map.x << "," << map.y << " " << map.width << "x"
      << map.height;
}

TEST_F(MenusAndKeys, TheEqualAreaProjectionFromTheViewMenuRedrawsTheMapAndGoesBack) {
  const wxRect map = ViewOnScreen();
  const wxImage before = input.Capture(map);
  auto chooseProjection = [this] {
    input.WhenMenuOpens([this](const wxRect&) { input.Key('p'); });
    input.MoveTo(ViewOnScreen().GetPosition() + wxPoint(60, 60));
    wxUIActionSimulator keys;
    keys.Char('v', wxMOD_ALT);
  };
  chooseProjection();
  ASSERT_TRUE(WaitFor([this] { return (View()->Flags & VF_EQUAL_AREA) != 0; })) << "the projection is on";
  ASSERT_TRUE(MapSettled());
  EXPECT_TRUE(Doc()->IsModified());
  const wxImage projected = input.Capture(map);
  size_t changed = 0;
  for (int y = 0; y < map.height; y += 4)
    for (int x = 0; x < map.width; x += 4)
      if (wxColour(projected.GetRed(x, y), projected.GetGreen(x, y), projected.GetBlue(x, y)) !=
          wxColour(before.GetRed(x, y), before.GetGreen(x, y), before.GetBlue(x, y)))
        ++changed;
  EXPECT_GT(changed, static_cast<size_t>(map.width / 4 * map.height / 4 / 20)) << "the map is drawn anew";
  Screenshot("story-equal-area");
  chooseProjection();
  ASSERT_TRUE(WaitFor([this] { return (View()->Flags & VF_EQUAL_AREA) == 0; })) << "and off again";
}

TEST_F(MenusAndKeys, ScreenshotsOfEveryMenu) {
  LetMenusFollow();
  zw::EnsureImageHandlers();
  const char* mnemonics = "fevliah";
  const char* names[] = {"file", "edit", "view", "layers", "hierarchy", "alignment", "help"};
  for (int m = 0; m < 7; ++m) {
    bool shown = false;
    input.WhenMenuOpens([&](const wxRect& menu) {
      shown = true;
      // The menu with the frame's top left beside it.
      const wxRect frame = Frame()->GetScreenRect();
      wxRect area = menu.Union(wxRect(frame.GetPosition(), wxSize(menu.GetRight() - frame.x + 8, 60)));
      input.Capture(area).SaveFile(zw::test::ArtifactFolder() + "menu-" + names[m] + ".png", wxBITMAP_TYPE_PNG);
      input.Key(WXK_ESCAPE);
    });
    input.MoveTo(ViewOnScreen().GetPosition() + wxPoint(60, 60));
    wxUIActionSimulator keys;
    keys.Char(mnemonics[m], wxMOD_ALT);
    ASSERT_TRUE(WaitFor([&] { return shown; })) << names[m];
    zw::test::Settle();
  }
}

}  // namespace
