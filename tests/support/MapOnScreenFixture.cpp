/*
 * Shows the loaded map in a real frame and waits until it is on the screen and drawn, so that
 * tests can use screen coordinates and real clicks. The cartography hook runs before the load, and
 * the window is created after it.
 */
#include "tests/support/MapOnScreenFixture.h"

#include "platform/gui/ImageObject.h"

namespace zw::test {

void MapOnScreenTest::SetUp() {
  JournalMapTest::SetUp();
  WriteMap();
  // A fatal assertion inside WriteMap leaves only that method, so SetUp has to stop itself.
  if (HasFatalFailure()) return;
  ASSERT_TRUE(Load());
  ShowMap();
  frame = new wxFrame(nullptr, wxID_ANY, "map", wxPoint(300, 200), wxDefaultSize);
  ASSERT_TRUE(view->Create(frame));
  frame->SetClientSize(clientSize);
  frame->Show();
  // The 20 pixels leave room for a vertical scroll bar.
  ASSERT_TRUE(WaitFor([&] { return view->IsShownOnScreen() && view->GetClientSize().x >= clientSize.x - 20; }));
  // On the screen and drawn before any dialog is awaited: a frame the
  // display maps late would pass for the dialog.
  SettleWindow();
  ASSERT_TRUE(view->FrontBuffer.IsOk());
}

void MapOnScreenTest::TearDown() {
  // Destroyed before its parent frame, which would otherwise delete it too.
  view.reset();
  delete frame;
  frame = nullptr;
  JournalMapTest::TearDown();
}

void MapOnScreenTest::ExpectOverTheMap(const wxRect& dialog) {
  const wxRect map = view->GetScreenRect();
  EXPECT_NEAR(dialog.x + dialog.width / 2, map.x + map.width / 2, 4) << "centred over the map";
  EXPECT_NEAR(dialog.y + dialog.height / 2, map.y + map.height / 2, 4) << "centred over the map";
}

void MapOnScreenTest::Picture(const wxRect& window, const std::string& name) {
  // wxWidgets can write a PNG only once its handler is registered.
  EnsureImageHandlers();
  input.Capture(window).SaveFile(ArtifactFolder() + name + ".png", wxBITMAP_TYPE_PNG);
}

void MapOnScreenTest::ClickButtonOf(wxWindow* dialog, int id) {
  ASSERT_NE(dialog, nullptr);
  wxWindow* button = dialog->FindWindow(id);
  ASSERT_NE(button, nullptr);
  const wxRect r = button->GetScreenRect();
  input.Click(wxPoint(r.x + r.width / 2, r.y + r.height / 2));
}

}  // namespace zw::test
