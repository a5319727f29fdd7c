// The square constraint of the shape tools moves the display's own pointer
// onto the square's corner, so this test runs with the pointer tests, alone.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/utils.h>

#include "document/ZonewrightDoc.h"
#include "mapview/ZonewrightView.h"
#include "tests/support/JournalMapFixture.h"
#include "tests/support/ScreenInput.h"

namespace {

// Puts a map view in a real 400-pixel frame, gives it a wide tracking rectangle, and checks that
// SnapCursorToHandle turns it into a square and brings the display's pointer to its corner.
class SquareConstraint : public zw::test::JournalMapTest {};

TEST_F(SquareConstraint, MovesThePointerToTheCornerOfTheSquare) {
  ASSERT_TRUE(Load());
  view->Zoom = 1.0f;
  view->CenterX = 3.0f;
  view->CenterY = 0.5f;
  view->MapReady = 1;
  auto* frame = new wxFrame(nullptr, wxID_ANY, "snap", wxPoint(0, 0), wxDefaultSize);
  ASSERT_TRUE(view->Create(frame));
  frame->SetClientSize(400, 400);
  frame->Show();
  ASSERT_TRUE(zw::test::WaitFor([&] { return view->IsShownOnScreen() && view->GetClientSize().x >= 390; }));
  view->PrepareMapDC(nullptr);
  const PointL origin = view->DcMap.ToLogical({10, 10});
  // In device pixels the rectangle starts 190 wide and 70 high, so the square check below can pass
  // only if the call changes its right or bottom.
  const PointL far = view->DcMap.ToLogical({200, 80});
  view->TrackRect = {origin.x, origin.y, far.x, far.y};
  view->SnapCursorToHandle(nullptr);
  const PointL snapped = view->DcMap.ToDevice({view->TrackRect.right, view->TrackRect.bottom});
  EXPECT_NEAR(snapped.x - 10, snapped.y - 10, 1) << "a square";
  const wxPoint corner = view->ClientToScreen(wxPoint(snapped.x, snapped.y));
  EXPECT_TRUE(zw::test::WaitFor([&] {
    const wxPoint p = wxGetMousePosition();
    return std::abs(p.x - corner.x) <= 1 && std::abs(p.y - corner.y) <= 1;
  })) << "the pointer is at " << wxGetMousePosition().x << "," << wxGetMousePosition().y << ", the corner at "
      << corner.x << "," << corner.y;
  // The view is a child window of the frame, and a wxWidgets parent deletes its children, so the
  // view has to go first or it would be deleted twice.
  view.reset();
  delete frame;
}

}  // namespace
