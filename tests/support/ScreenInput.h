// Input through the display itself, as a user gives it: the pointer, the
// buttons, the wheel and the keys go to the X server (XTest), which decides
// which window sees them. Windows that open inside a modal loop (dialogs,
// message boxes, popup menus) are answered from a timer that runs inside
// that loop once the window is on the screen.
#pragma once

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/image.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace zw::test {

// Handles pending events until `condition` holds or `milliseconds` pass.
bool WaitFor(const std::function<bool()>& condition, int milliseconds = 15000);
// Handles what is pending now, including what the display sends back.
void Settle();

class ScreenInput {
 public:
  ScreenInput();
  ~ScreenInput();
  ScreenInput(const ScreenInput&) = delete;
  ScreenInput& operator=(const ScreenInput&) = delete;

  // Each returns once the display has the event and the program has handled
  // what was pending; inside an answer (below) each only sends its event.
  void MoveTo(wxPoint screen);
  void Press(int button = 1);
  void Release(int button = 1);
  void Click(wxPoint screen, int button = 1);
  // Two clicks in quick succession, which the toolkit takes for a double click.
  void DoubleClick(wxPoint screen, int button = 1);
  // Drags with the left button, in steps, from one point to another.
  void Drag(wxPoint from, wxPoint to, int steps = 10);
  // Wheel notches: up when positive (away from the user), down when negative.
  void Wheel(int notches);
  // A key by its wx code (WXK_* or a character), with modifiers held.
  void Key(int key, int modifiers = 0);
  void KeyDown(int key);
  void KeyUp(int key);
  void Type(const std::string& text);

  // The screen's pixels.
  wxImage Capture(const wxRect& screen) const;
  wxColour PixelAt(wxPoint screen) const;

  // Runs `answer` once a new top-level window (a dialog or a message box)
  // is viewable on the screen, from inside the modal loop that shows it;
  // the pointer is moved over the window first, so its keys reach it.
  void WhenWindowOpens(std::function<void(const wxRect& window)> answer);
  // The same for a popup menu; the pointer stays where it is.
  void WhenMenuOpens(std::function<void(const wxRect& menu)> answer);
  // Whether the last awaited window has been answered.
  bool Answered() const;

 private:
  void Await(std::function<void(const wxRect&)> answer, bool menu);
  // After each input: handles it, or only sends it inside an answer.
  void Done();

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Pictures of a screen rectangle taken every few milliseconds by a thread of
// its own, with its own connection to the display, from construction to Stop.
// Only the given bands of rows are taken (the rest stays black), so that
// pictures follow each other closely.
class ScreenRecorder {
 public:
  ScreenRecorder(const wxRect& area, std::vector<std::pair<int, int>> rowBands);
  ~ScreenRecorder();
  ScreenRecorder(const ScreenRecorder&) = delete;
  ScreenRecorder& operator=(const ScreenRecorder&) = delete;
  void Stop();
  const std::vector<wxImage>& Pictures() const { return pictures_; }

 private:
  void Record();
  wxRect area_;
  std::vector<std::pair<int, int>> bands_;  // first and last row, relative to the area
  std::atomic<bool> stop_{false};
  std::vector<wxImage> pictures_;
  std::thread thread_;
};

}  // namespace zw::test

namespace zw::test {

// Waits until the display named by DISPLAY takes connections; false with a
// message on stderr when it never does within `milliseconds`.
bool WaitForDisplay(int milliseconds);

}  // namespace zw::test
