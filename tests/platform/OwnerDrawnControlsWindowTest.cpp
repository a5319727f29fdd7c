// The owner-drawn controls as real windows: shown, painted, clicked.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include "platform/gui/ColorSampleButton.h"
#include "platform/gui/ColorSwatchButton.h"
#include "platform/gui/FontConversion.h"
#include "platform/gui/FontSampleButton.h"
#include "platform/gui/LineStyleCombo.h"
#include "platform/gui/QueryListBox.h"
#include "platform/gui/ImageObject.h"
#include "tests/platform/PixelProbe.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/ScreenInput.h"

namespace {

using zw::test::FindColour;

// One frame holds all the controls, and the steps build on each other: fill and show them, wait
// until they are on screen, compare captured pixels, then click. Painting is judged from the real
// screen, while mouse and key events are handed directly to the swatch, so the clicks do not
// depend on the pointer or the keyboard focus.
TEST(OwnerDrawnControls, ShownInAFramePaintAndClick) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "controls", wxPoint(40, 40), wxSize(520, 420));
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  auto* combo = new CLineStyleCombo(frame, wxID_ANY);
  for (int data : {40, 13, 5}) combo->AppendStyle(data);
  combo->SetSelection(0);
  // Both sample buttons keep a pointer to this local, so it has to outlive them.
  TextStyle style{zw::MakeLogFont("Arial", -16), 0x0000FF, 0x00FF00, kTextHalo};
  auto* font = new CFontSampleButton(frame, wxID_ANY);
  font->Style = &style;
  font->Text = "Sample";
  auto* colour = new CColorSampleButton(frame, wxID_ANY);
  colour->Style = &style;
  auto* swatch = new CColorSwatchButton(frame, wxID_ANY, wxDefaultPosition, wxSize(200, 40));
  // Red is the low byte of the value, so the screen is searched for wxColour(192, 0, 0).
  swatch->Color = 0x0000C0;
  auto* list = new CQueryListBox(frame, wxID_ANY, wxDefaultPosition, wxSize(300, 120));
  list->Lines[0] = "Name\tValue";
  list->Lines[1] = "Only a label";
  // AppendLine takes an index into Lines, not a text.
  list->AppendLine(0);
  list->AppendLine(1);
  // The pointers have different types, so the list names their common base class.
  for (wxWindow* w : std::initializer_list<wxWindow*>{combo, font, colour, swatch, list}) sizer->Add(w, 0, wxALL, 4);
  frame->SetSizer(sizer);
  frame->Show();
  ASSERT_TRUE(zw::test::WaitFor([&] { return swatch->IsShownOnScreen() && list->IsShownOnScreen(); }, 10000));

  // The swatch's colour and the white below the list's two items reach the screen.
  zw::test::ScreenInput screen;
  const wxRect swatchArea(swatch->GetScreenPosition(), swatch->GetSize());
  // The client area leaves out the list's border, which would spoil the count of white pixels.
  const wxRect listArea(list->ClientToScreen(wxPoint(0, 0)), list->GetClientSize());
  int swatchPixels = 0, whiteBelow = 0;
  // A window can count as shown before its pixels arrive, so the capture is repeated for up to ten
  // seconds. The counts live outside the lambda, so the checks below report the last attempt.
  zw::test::WaitFor([&] {
    frame->Update();
    swatchPixels = FindColour(screen.Capture(swatchArea), wxRect(swatchArea.GetSize()), wxColour(192, 0, 0)).count;
    const wxImage listImage = screen.Capture(listArea);
    const wxRect below(0, listArea.height - 30, listArea.width, 30);
    whiteBelow = FindColour(listImage, below, *wxWHITE).count;
    // The swatch covers 200 by 40, or 8000 pixels; 2000 leaves ample room for its frame and
    // caption. The strip below the items must be white throughout.
    return swatchPixels > 2000 && whiteBelow == below.width * below.height;
  }, 10000);
  EXPECT_GT(swatchPixels, 2000);
  EXPECT_EQ(whiteBelow, listArea.width * 30);
  // Saving as PNG needs the image handler registered first.
  zw::EnsureImageHandlers();
  screen.Capture(frame->GetScreenRect()).SaveFile(zw::test::ArtifactFolder() + "owner-drawn-controls.png", wxBITMAP_TYPE_PNG);

  // Press and release on a button, or Space on it, is a click.
  int clicks = 0;
  swatch->Bind(wxEVT_BUTTON, [&](wxCommandEvent& event) {
    EXPECT_EQ(event.GetEventObject(), swatch);
    ++clicks;
  });
  wxMouseEvent down(wxEVT_LEFT_DOWN), up(wxEVT_LEFT_UP);
  down.SetPosition(wxPoint(10, 10));
  up.SetPosition(wxPoint(10, 10));
  swatch->ProcessWindowEvent(down);
  swatch->ProcessWindowEvent(up);
  EXPECT_EQ(clicks, 1);
  wxMouseEvent away(wxEVT_LEFT_UP);
  // x 500 lies beyond the swatch's width of 200.
  away.SetPosition(wxPoint(500, 10));
  swatch->ProcessWindowEvent(down);
  swatch->ProcessWindowEvent(away);
  EXPECT_EQ(clicks, 1) << "released outside: no click";
  // The key press alone is the click; no key release follows.
  wxKeyEvent space(wxEVT_KEY_DOWN);
  space.m_keyCode = WXK_SPACE;
  swatch->ProcessWindowEvent(space);
  EXPECT_EQ(clicks, 2);
  // The toolkit deletes a top-level window later, while it handles events, not within Destroy
  // itself.
  frame->Destroy();
  zw::test::Settle();
}

}  // namespace
