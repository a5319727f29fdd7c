// The program started the way a user starts it (CZonewrightApp::InitInstance,
// its own main frame on the display, the start-up splash left out), for
// benchmarks of what the user waits for.
#pragma once

#include <functional>
#include <string>

namespace zw::bench {

// Runs the event loop, as the program's main loop does, until `done` holds
// or `milliseconds` pass; false on the time limit.
bool RunLoopUntil(const std::function<bool()>& done, int milliseconds = 120000);

// The map is loaded, a drawing has completed and the window has painted it.
bool MapOnScreen();

class StartedProgram {
 public:
  // Starts the program over the program folder with the user folder (a new
  // one: a first start; one used before: a warm start) and returns once the
  // map is on the screen or the start failed.
  StartedProgram(const std::string& programDir, const std::string& userDir);
  ~StartedProgram();
  StartedProgram(const StartedProgram&) = delete;
  StartedProgram& operator=(const StartedProgram&) = delete;

  bool Ready() const { return ready_; }

 private:
  bool ready_ = false;
};

}  // namespace zw::bench
