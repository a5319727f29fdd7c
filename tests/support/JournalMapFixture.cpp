/*
 * Gives the loaded view a fixed drawable state by setting its fields alone, then, once it has a
 * window, redraws until the scroll pages and client size stop changing.
 */
#include "tests/support/JournalMapFixture.h"

#include <wx/app.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

#include <cstring>

#include "mapview/ViewLifecycle.h"

namespace zw::test {

void JournalMapTest::ShowMap(wxSize detachedSize) {
  view->AlignmentLayer = 1;
  view->CurrentLevel = LEVEL_TERRITORY;
  view->DetachedClientSize = detachedSize;
  view->Zoom = 1.0f;
  view->CenterX = 3.0f;
  view->CenterY = 0.5f;
  view->MapReady = 1;
  // Layer L takes draw slot L - 1, so slot 0 holds layer 1 and slot 1 layer 2.
  for (int L : {1, 2}) {
    doc->Layers[L].Flags |= LAYER_DISPLAYED;
    doc->DrawOrder[L - 1] = L;
  }
  const float extent[4] = {-0.5f, 6.5f, -1.0f, 2.0f};
  std::memcpy(view->Extent, extent, sizeof extent);
}

void JournalMapTest::SettleWindow() {
  for (int i = 0; i < 20; ++i) {
    const int32_t pages[2] = {view->HScrollPage, view->VScrollPage};
    const wxSize size = view->GetClientSize();
    view->RedrawImmediately(nullptr, true);
    const wxStopWatch watch;
    while (watch.Time() < 100) {
      wxYield();
      wxMilliSleep(5);
    }
    const bool idle = !view->Drawing && !view->PaintPending && view->RedrawQueueCount == 0 &&
                      !view->IsTimerRunning(IDT_REDRAW_QUEUE);
    // The sizes must match those taken before this pass's drawing. After 20 passes the loop simply
    // ends, without a test failure.
    if (idle && pages[0] == view->HScrollPage && pages[1] == view->VScrollPage && size == view->GetClientSize())
      return;
  }
}

}  // namespace zw::test
