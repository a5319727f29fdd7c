// The status text in the first pane of the main frame's status bar, the
// progress bar in its second pane, and their host. The main frame implements
// IStatusBarHost; until one exists (tests, tools) the texts go to a recorder.
#pragma once

#include <string>
#include <vector>

class IStatusBarHost {
 public:
  virtual ~IStatusBarHost() = default;
  virtual void ShowStatusText(const std::string& text) = 0;  // pane 0, repainted at once
  virtual void CreateProgressControl() = 0;                  // id 1005 over pane 1
  virtual void SetProgressPosition(int position) = 0;        // 0..1000
  virtual void DestroyProgressControl() = 0;
};

// Installs the host (not owned); null goes back to the recorder.
void SetStatusBarHost(IStatusBarHost* host);

void SetStatusText(const std::string& text);
bool BeginProgress(const std::string& text, int total);
// (The forms that take a string-table id: resources/StatusTexts.h.)
void StepProgress(int i);
void EndProgress();

// What the progress services hold (the main frame's members in the original).
struct ProgressState {
  bool active = false;
  int total = 0;
  int position = 0;
};
const ProgressState& CurrentProgress();

// A host that records what it was asked to show; the default host.
class RecordingStatusHost : public IStatusBarHost {
 public:
  void ShowStatusText(const std::string& text) override { texts.push_back(text); }
  void CreateProgressControl() override { ++created; barExists = true; }
  void SetProgressPosition(int p) override { positions.push_back(p); }
  void DestroyProgressControl() override { ++destroyed; barExists = false; }

  std::vector<std::string> texts;
  std::vector<int> positions;
  int created = 0;
  int destroyed = 0;
  bool barExists = false;
};
