#include "tests/support/ScreenInput.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <wx/app.h>
#include <wx/defs.h>
#include <wx/evtloop.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <stdexcept>
#include <vector>

namespace zw::test {

namespace {

// Asking after a window that went away meanwhile is no error here.
int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

Display* TheDisplay() {
  static Display* display = [] {
    Display* d = XOpenDisplay(nullptr);
    if (d) XSetErrorHandler(&IgnoreXErrors);
    return d;
  }();
  return display;
}

void Sync() {
  if (Display* d = TheDisplay()) XSync(d, False);
}

// The toolkit's defaults: presses closer than this make a double click.
constexpr int kDoubleClickDistance = 5;
constexpr long kDoubleClickMs = 450;

// The keyboard goes to the window under the pointer, as the display starts
// out; a window that took the keyboard and went away may have left it with
// no window at all.
void KeyboardFollowsPointer() {
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(TheDisplay(), &focus, &revert);
  if (focus == PointerRoot) return;
  XWindowAttributes a;
  const bool lost = focus == None || focus == DefaultRootWindow(TheDisplay()) ||
                    !XGetWindowAttributes(TheDisplay(), focus, &a) || a.map_state != IsViewable;
  if (lost) XSetInputFocus(TheDisplay(), PointerRoot, RevertToPointerRoot, CurrentTime);
}

KeySym KeySymOf(int key) {
  switch (key) {
    case WXK_CONTROL: return XK_Control_L;
    case WXK_SHIFT: return XK_Shift_L;
    case WXK_ALT: return XK_Alt_L;
    case WXK_RETURN: return XK_Return;
    case WXK_ESCAPE: return XK_Escape;
    case WXK_TAB: return XK_Tab;
    case WXK_DELETE: return XK_Delete;
    case WXK_BACK: return XK_BackSpace;
    case WXK_UP: return XK_Up;
    case WXK_DOWN: return XK_Down;
    case WXK_LEFT: return XK_Left;
    case WXK_RIGHT: return XK_Right;
    case WXK_HOME: return XK_Home;
    case WXK_END: return XK_End;
    case WXK_SPACE: return XK_space;
    case WXK_F2: return XK_F2;
    default: break;
  }
  // Latin-1 characters are their own key symbols (lower case for letters).
  if (key > 0 && key < 256) return static_cast<KeySym>(std::tolower(key));
  return NoSymbol;
}

struct TopWindow {
  Window id;
  wxRect rect;
  bool popup;  // override-redirect: menus and tips
};

std::vector<TopWindow> ViewableTopWindows() {
  std::vector<TopWindow> out;
  Display* d = TheDisplay();
  if (!d) return out;
  Window root = DefaultRootWindow(d), parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(d, root, &root, &parent, &children, &count)) return out;
  for (unsigned i = 0; i < count; ++i) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, children[i], &a) || a.map_state != IsViewable) continue;
    out.push_back({children[i], wxRect(a.x, a.y, a.width, a.height), a.override_redirect != 0});
  }
  if (children) XFree(children);
  return out;
}

}  // namespace

namespace {

// Runs an event loop of its own, as the program's main loop runs, until
// `done` says so when asked between events. Handling inside the loop is the
// program's usual handling: no Yield is in progress, so the program's own
// looks at the queue (a long drawing's) work as they do for a user.
void RunLoop(const std::function<bool(wxEventLoopBase& loop)>& done) {
  wxGUIEventLoop loop;
  wxTimer tick;
  tick.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    // The tick may come inside a loop opened meanwhile (a dialog's): this
    // loop then ends once that one has.
    if (!done(loop)) return;
    tick.Stop();
    loop.ScheduleExit();
  });
  tick.Start(2);
  loop.Run();
}

}  // namespace

void Settle() {
  // Quiet means: the server has answered everything sent and the toolkit
  // has nothing waiting, a few looks in a row.
  int quiet = 0, rounds = 0;
  RunLoop([&](wxEventLoopBase& loop) {
    Sync();
    quiet = loop.Pending() ? 0 : quiet + 1;
    return quiet >= 3 || ++rounds > 2000;
  });
}

bool WaitFor(const std::function<bool()>& condition, int milliseconds) {
  wxStopWatch watch;
  bool held = condition();
  if (held) return true;
  RunLoop([&](wxEventLoopBase&) {
    Sync();
    held = condition();
    return held || watch.Time() > milliseconds;
  });
  return held;
}

struct ScreenInput::Impl {
  wxTimer timer;
  std::set<Window> known;
  Window candidate = 0;
  bool answered = false;
  std::function<void(const wxRect&)> answer;
  bool menu = false;  // a popup menu is awaited, not a dialog
  bool answering = false;  // an answer runs inside a window's own loop
  int lastButton = 0;
  wxPoint lastPress;
  wxStopWatch sinceLastPress;
};

ScreenInput::ScreenInput() : impl_(std::make_unique<Impl>()) {
  if (!TheDisplay()) throw std::runtime_error("no display");
  impl_->timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
    for (const TopWindow& w : ViewableTopWindows()) {
      if (impl_->known.count(w.id)) continue;
      // The toolkit keeps small helper windows off the screen, and tool tips
      // come and go on their own: neither is answered.
      if (w.rect.GetRight() < 0 || w.rect.GetBottom() < 0 || w.rect.width < 40 || w.rect.height < 40) continue;
      if (w.popup != impl_->menu) continue;
      // Viewable on two ticks in a row: mapped and painted by now.
      if (impl_->candidate != w.id) {
        impl_->candidate = w.id;
        return;
      }
      impl_->timer.Stop();
      impl_->known.insert(w.id);
      if (!w.popup) MoveTo(w.rect.GetPosition() + w.rect.GetSize() / 2);
      impl_->answered = true;
      // The answer's input is only sent: the loop that shows the window
      // handles it once this returns, as it handles a user's.
      auto answer = std::move(impl_->answer);
      // Answers nest (a file dialog opened from a page being answered): the
      // outer answer's input must still only be sent once the inner returns,
      // or a nested loop would take the end of the outer window's loop.
      const bool outer = impl_->answering;
      impl_->answering = true;
      answer(w.rect);
      impl_->answering = outer;
      return;
    }
  });
}

ScreenInput::~ScreenInput() = default;

void ScreenInput::Done() {
  if (impl_->answering) Sync();
  else Settle();
}

void ScreenInput::MoveTo(wxPoint screen) {
  KeyboardFollowsPointer();
  XTestFakeMotionEvent(TheDisplay(), -1, screen.x, screen.y, CurrentTime);
  Done();
}

void ScreenInput::Press(int button) {
  // Two presses of a button close together in place and time are a double
  // click to the toolkit; separate presses are kept apart in time.
  Window root, child;
  int x = 0, y = 0, wx = 0, wy = 0;
  unsigned mask = 0;
  XQueryPointer(TheDisplay(), DefaultRootWindow(TheDisplay()), &root, &child, &x, &y, &wx, &wy, &mask);
  const wxPoint at(x, y);
  if (button == impl_->lastButton && std::abs(at.x - impl_->lastPress.x) <= kDoubleClickDistance &&
      std::abs(at.y - impl_->lastPress.y) <= kDoubleClickDistance) {
    const long since = impl_->sinceLastPress.Time();
    if (since < kDoubleClickMs) WaitFor([] { return false; }, static_cast<int>(kDoubleClickMs - since));
  }
  XTestFakeButtonEvent(TheDisplay(), static_cast<unsigned>(button), True, CurrentTime);
  impl_->lastButton = button;
  impl_->lastPress = at;
  impl_->sinceLastPress.Start();
  Done();
}

void ScreenInput::Release(int button) {
  XTestFakeButtonEvent(TheDisplay(), static_cast<unsigned>(button), False, CurrentTime);
  Done();
}

void ScreenInput::Click(wxPoint screen, int button) {
  MoveTo(screen);
  Press(button);
  Release(button);
}

void ScreenInput::DoubleClick(wxPoint screen, int button) {
  Click(screen, button);
  // Straight on, without the pause that keeps separate presses apart.
  XTestFakeButtonEvent(TheDisplay(), static_cast<unsigned>(button), True, CurrentTime);
  XTestFakeButtonEvent(TheDisplay(), static_cast<unsigned>(button), False, CurrentTime);
  impl_->sinceLastPress.Start();
  Done();
}

void ScreenInput::Drag(wxPoint from, wxPoint to, int steps) {
  MoveTo(from);
  Press(1);
  for (int i = 1; i <= steps; ++i) MoveTo(from + (to - from) * i / steps);
  Release(1);
}

void ScreenInput::Wheel(int notches) {
  const unsigned button = notches > 0 ? 4 : 5;
  for (int i = 0; i < std::abs(notches); ++i) {
    XTestFakeButtonEvent(TheDisplay(), button, True, CurrentTime);
    XTestFakeButtonEvent(TheDisplay(), button, False, CurrentTime);
    Done();
  }
}


void ScreenInput::KeyDown(int key) {
  KeyboardFollowsPointer();
  const KeyCode code = XKeysymToKeycode(TheDisplay(), KeySymOf(key));
  XTestFakeKeyEvent(TheDisplay(), code, True, CurrentTime);
  Done();
}

void ScreenInput::KeyUp(int key) {
  const KeyCode code = XKeysymToKeycode(TheDisplay(), KeySymOf(key));
  XTestFakeKeyEvent(TheDisplay(), code, False, CurrentTime);
  Done();
}

void ScreenInput::Key(int key, int modifiers) {
  KeyboardFollowsPointer();
  auto fake = [](int k, bool down) {
    XTestFakeKeyEvent(TheDisplay(), XKeysymToKeycode(TheDisplay(), KeySymOf(k)), down ? True : False, CurrentTime);
  };
  // The modifiers go down around the key and up again before anything is
  // handled: an answer that runs while the key is handled (the menu Alt+F
  // opens) must not find them still held, or its own key would be Alt+key.
  const int held[] = {modifiers & wxMOD_CONTROL ? WXK_CONTROL : 0, modifiers & wxMOD_SHIFT ? WXK_SHIFT : 0,
                      modifiers & wxMOD_ALT ? WXK_ALT : 0};
  for (int m : held)
    if (m) fake(m, true);
  // A quick tap: the release is on its way while the press is handled.
  fake(key, true);
  fake(key, false);
  for (int i = 2; i >= 0; --i)
    if (held[i]) fake(held[i], false);
  Done();
}

void ScreenInput::Type(const std::string& text) {
  for (char c : text) Key(static_cast<unsigned char>(c), std::isupper(static_cast<unsigned char>(c)) ? wxMOD_SHIFT : 0);
}

wxImage ScreenInput::Capture(const wxRect& screen) const {
  Display* d = TheDisplay();
  wxImage image(screen.width, screen.height);
  XImage* x = XGetImage(d, DefaultRootWindow(d), screen.x, screen.y, static_cast<unsigned>(screen.width),
                        static_cast<unsigned>(screen.height), AllPlanes, ZPixmap);
  if (!x) return image;
  for (int py = 0; py < screen.height; ++py)
    for (int px = 0; px < screen.width; ++px) {
      const unsigned long p = XGetPixel(x, px, py);
      image.SetRGB(px, py, (p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
  XDestroyImage(x);
  return image;
}

wxColour ScreenInput::PixelAt(wxPoint screen) const {
  const wxImage one = Capture(wxRect(screen, wxSize(1, 1)));
  return wxColour(one.GetRed(0, 0), one.GetGreen(0, 0), one.GetBlue(0, 0));
}

void ScreenInput::WhenWindowOpens(std::function<void(const wxRect& window)> answer) { Await(std::move(answer), false); }

void ScreenInput::WhenMenuOpens(std::function<void(const wxRect& menu)> answer) { Await(std::move(answer), true); }

void ScreenInput::Await(std::function<void(const wxRect&)> answer, bool menu) {
  impl_->menu = menu;
  impl_->known.clear();
  for (const TopWindow& w : ViewableTopWindows()) impl_->known.insert(w.id);
  impl_->candidate = 0;
  impl_->answered = false;
  impl_->answer = std::move(answer);
  impl_->timer.Start(20);
}

bool ScreenInput::Answered() const { return impl_->answered; }

ScreenRecorder::ScreenRecorder(const wxRect& area, std::vector<std::pair<int, int>> rowBands)
    : area_(area), bands_(std::move(rowBands)), thread_([this] { Record(); }) {}

ScreenRecorder::~ScreenRecorder() { Stop(); }

void ScreenRecorder::Stop() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

void ScreenRecorder::Record() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return;
  while (!stop_) {
    wxImage picture(area_.width, area_.height);
    for (const auto& [first, last] : bands_) {
      const int rows = std::min(last, area_.height - 1) - first + 1;
      if (first < 0 || rows <= 0) continue;
      XImage* x = XGetImage(display, DefaultRootWindow(display), area_.x, area_.y + first,
                            static_cast<unsigned>(area_.width), static_cast<unsigned>(rows), AllPlanes, ZPixmap);
      if (!x) continue;
      for (int y = 0; y < rows; ++y) {
        unsigned char* rgb = picture.GetData() + 3 * (static_cast<size_t>(first + y) * area_.width);
        for (int px = 0; px < area_.width; ++px, rgb += 3) {
          const unsigned long p = XGetPixel(x, px, y);
          rgb[0] = static_cast<unsigned char>(p >> 16);
          rgb[1] = static_cast<unsigned char>(p >> 8);
          rgb[2] = static_cast<unsigned char>(p);
        }
      }
      XDestroyImage(x);
    }
    pictures_.push_back(std::move(picture));
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  XCloseDisplay(display);
}

}  // namespace zw::test

namespace zw::test {

bool WaitForDisplay(int milliseconds) {
  // A display busy with many clients starting at once may refuse one for a
  // moment; a refusal that lasts is reported.
  // The connection stays open: a display server resets itself when its last
  // client leaves, and a toolkit connecting during the reset fails.
  static Display* held = nullptr;
  wxStopWatch watch;
  do {
    if (held || (held = XOpenDisplay(nullptr))) return true;
    wxMilliSleep(20);
  } while (watch.Time() < milliseconds);
  const char* name = std::getenv("DISPLAY");
  std::fprintf(stderr, "The display \"%s\" takes no connection.\n", name ? name : "");
  return false;
}

}  // namespace zw::test
