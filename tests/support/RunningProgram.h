// The program started the way the program starts (CZonewrightApp::
// InitInstance, its own main frame, side pane and view), on the default
// cartography of the build folder, with a fresh user folder and settings.
// Tests drive it through the display's real input (ScreenInput) and read
// back the screen or the program's state. The program's own dialogs and
// message boxes appear and are answered through the display too.
#pragma once

#include <gtest/gtest.h>
#include <wx/gdicmn.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/ScreenInput.h"
#include "tests/support/TestEnvironment.h"

class CMainFrame;
class CZonewrightDoc;
class CZonewrightView;
class CHierarchyPage;

namespace zw::test {

class RunningProgramTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The folders and settings of a new user; SetUp's first half.
  void PrepareNewUser();
  // Starts the program with its command line and waits for its map unless
  // told not to; SetUp's second half. `started` runs once the start-up has
  // returned, before the map loads (for what the load opens on the screen).
  void Start(const std::vector<std::string>& args = {}, const std::function<void()>& started = {},
             bool waitForMap = true);
  // Tests that watch the start itself start the program themselves.
  bool startInSetUp = true;
  // Tests not about the start-up wizard take its way to a new, empty document.
  bool answerWizard = true;

  // False (and the test skipped) when the build has no default cartography.
  bool Started() const { return started_; }

  CMainFrame* Frame() const;
  CZonewrightView* View() const;
  CZonewrightDoc* Doc() const;
  CHierarchyPage* TreePage() const;

  // Where things are on the screen.
  wxPoint ToolButton(int command);
  wxPoint MapPoint(float x, float y) const;
  wxPoint UnitPoint(int unit) const;
  wxPoint TreeLabel(int item) const;
  wxRect ViewOnScreen() const;
  // A county of the default map by its code.
  int County(const char* code) const;

  // Waits until no drawing and no queued redraw remain.
  bool MapSettled();
  // The colour the screen shows at a unit's label point.
  wxColour ShownAt(int unit);
  // Answers the next Destination dialog by typing `name` over its
  // preselected text and pressing Enter.
  void AnswerDestination(const std::string& name);
  // Right-clicks an item's node in the Hierarchy tab and chooses `command`
  // from the menu that opens, with the keyboard. `then` (when given) runs
  // once the command has started, for what the command opens in turn.
  void RunTreeCommand(int item, int command, std::function<void()> then = {});
  // Saves the screen's picture of the main window as a test artifact.
  void Screenshot(const std::string& name);

  ScreenInput input;

 private:
  TempDir user_;
  bool started_ = false;
  std::map<int, std::pair<int, int>> toolSpans_;  // command: first and last x on the toolbar
};

}  // namespace zw::test
