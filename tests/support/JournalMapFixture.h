// The journal fixture's small document shown by the map view with its window
// (the view is the program's current one, g_pView).
#pragma once

#include <wx/gdicmn.h>

#include "mapview/ViewGlobals.h"
#include "mapview/ZonewrightView.h"
#include "tests/support/JournalFixture.h"

namespace zw::test {

class JournalMapTest : public BasicJournalDocumentTest<CZonewrightView> {
 protected:
  void ViewMade() override { g_pView = view.get(); }
  void ViewClosing() override {
    if (g_pView == view.get()) g_pView = nullptr;
  }
  // The loaded map as a view shows it: both layers displayed, the counties
  // the alignment layer, shaded by territory, all of C1..C6 in sight (the
  // extent -0.5..6.5 by -1..2, centred at (3, 0.5)), the map ready. A view
  // without a window takes `detachedSize` as its window's.
  void ShowMap(wxSize detachedSize = wxSize(600, 300));
  // Draws the view in its window until the window keeps its size: the first
  // drawing shows the scroll bars, the client area shrinks to make room, and
  // the toolkit may give the room back a moment later once it has laid the
  // bars out. Pixels read before that belong to a picture about to go.
  void SettleWindow();
};

}  // namespace zw::test
