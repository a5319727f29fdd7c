// The program's first start as a new user sees it: the screen is watched
// from a second connection to the display while the program starts, and
// what it showed is read back afterwards.
#include <gtest/gtest.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>

#include <vector>

#include "mapview/ZonewrightView.h"
#include "platform/gui/ImageObject.h"
#include "shell/MainFrame.h"
#include "tests/support/RunningProgram.h"

namespace {

// The share of a rectangle's pixels that pass a test.
template <class Test>
double Share(const wxImage& picture, const wxRect& r, Test test) {
  int hits = 0, all = 0;
  for (int y = r.y; y < r.GetBottom(); y += 2)
    for (int x = r.x; x < r.GetRight(); x += 2, ++all)
      hits += test(picture.GetRed(x, y), picture.GetGreen(x, y), picture.GetBlue(x, y)) ? 1 : 0;
  return all ? static_cast<double>(hits) / all : 0;
}

class ProgramStart : public zw::test::RunningProgramTest {
 protected:
  void SetUp() override {
    startInSetUp = false;
    RunningProgramTest::SetUp();
  }
};

TEST_F(ProgramStart, AFirstStartShowsThePaintedWindowAndTheLoadingTextsBeforeTheMap) {
  if (IsSkipped()) return;
  // The window opens at the top left at this size (see the fixture).
  // Rows that hold the toolbar, a line across the map and the status bar.
  zw::test::ScreenRecorder watcher(wxRect(0, 0, 1280, 860), {{0, 100}, {400, 409}, {800, 859}});
  Start();
  watcher.Stop();
  ASSERT_FALSE(HasFatalFailure());
  const wxPoint origin = Frame()->GetScreenPosition();
  wxRect toolbar = Frame()->GetToolBar()->GetScreenRect(), map = ViewOnScreen(), status;
  Frame()->GetStatusBar()->GetFieldRect(0, status);
  status.Offset(Frame()->GetStatusBar()->GetScreenPosition());
  for (wxRect* r : {&toolbar, &map, &status}) r->Offset(-origin);
  map = map.Intersect(wxRect(0, 400, 1280, 10));
  ASSERT_FALSE(map.IsEmpty());

  auto painted = [&](const wxImage& p) {
    return Share(p, toolbar, [](int r, int g, int b) { return r > 60 || g > 60 || b > 60; }) > 0.9;
  };
  auto mapShown = [&](const wxImage& p) {
    return Share(p, map, [](int r, int g, int b) { return (r < 245 || g < 245 || b < 245) && (r > 20 || g > 20 || b > 20); }) >
           0.1;
  };
  auto statusText = [&](const wxImage& p) {
    return Share(p, status, [](int r, int g, int b) { return r < 110 && g < 110 && b < 110; }) > 0.002;
  };
  const auto& pictures = watcher.Pictures();
  ASSERT_FALSE(pictures.empty());
  size_t firstMap = pictures.size(), loading = pictures.size();
  for (size_t i = 0; i < pictures.size(); ++i) {
    if (mapShown(pictures[i])) {
      firstMap = i;
      break;
    }
    if (loading == pictures.size() && painted(pictures[i]) && statusText(pictures[i])) loading = i;
  }
  ASSERT_LT(firstMap, pictures.size()) << "the map never showed";
  EXPECT_LT(loading, firstMap) << "before the map, the window was painted and told what it loaded";
  // Once painted, the window never went black again.
  size_t firstPainted = 0;
  while (firstPainted < pictures.size() && !painted(pictures[firstPainted])) ++firstPainted;
  for (size_t i = firstPainted; i < pictures.size(); ++i) EXPECT_TRUE(painted(pictures[i])) << "picture " << i;
  zw::EnsureImageHandlers();
  if (loading < firstMap) pictures[loading].SaveFile(zw::test::ArtifactFolder() + "story-first-start-loading.png", wxBITMAP_TYPE_PNG);
  pictures[firstMap].SaveFile(zw::test::ArtifactFolder() + "story-first-start-map.png", wxBITMAP_TYPE_PNG);
}

}  // namespace
