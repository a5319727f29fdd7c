// A map view shown in a frame of its own on the screen and drawn, for the
// tools that act on it and the dialogs that open over it.
#pragma once

#include <wx/frame.h>

#include <string>

#include "tests/support/JournalMapFixture.h"
#include "tests/support/ScreenInput.h"

namespace zw::test {

class MapOnScreenTest : public JournalMapTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // A dialog's screen rectangle is centred over the map view.
  void ExpectOverTheMap(const wxRect& dialog);
  // Saves the screen's pixels of `window` as <name>.png among the artifacts.
  void Picture(const wxRect& window, const std::string& name);
  // Clicks the button `id` of an open dialog, as the user does.
  void ClickButtonOf(wxWindow* dialog, int id);

  // Runs before the map loads: a test may write a cartography of its own.
  virtual void WriteMap() {}

  // The frame's client size; a test may set another in its constructor.
  wxSize clientSize{900, 700};
  wxFrame* frame = nullptr;
  ScreenInput input;
};

// The open top-level window of a dialog class, if any.
template <typename Dialog>
Dialog* OpenDialog() {
  for (wxWindow* w : wxTopLevelWindows)
    if (auto* d = dynamic_cast<Dialog*>(w)) return d;
  return nullptr;
}

}  // namespace zw::test
