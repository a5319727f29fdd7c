#include "platform/StatusServices.h"


namespace {
RecordingStatusHost g_recorder;
IStatusBarHost* g_host = nullptr;
ProgressState g_progress;

IStatusBarHost& Host() { return g_host ? *g_host : g_recorder; }
}  // namespace

void SetStatusBarHost(IStatusBarHost* host) { g_host = host; }

const ProgressState& CurrentProgress() { return g_progress; }

void SetStatusText(const std::string& text) { Host().ShowStatusText(text); }

bool BeginProgress(const std::string& text, int total) {
  // A bar that already runs belongs to an enclosing operation: leave it alone.
  if (g_progress.active) return false;
  g_progress.total = total;
  g_progress.position = 0;
  Host().CreateProgressControl();
  SetStatusText(text);
  Host().SetProgressPosition(0);
  g_progress.active = true;
  return true;
}

void StepProgress(int i) {
  if (!g_progress.active) return;
  int position = 0;
  if (g_progress.total > 0) {
    double p = static_cast<double>(i) / g_progress.total * 1000.0;
    if (p < 0) p = 0;
    if (p > 1000) p = 1000;
    position = static_cast<int>(p);
  }
  // Loops step once per unit; the bar has only a thousand positions.
  if (position == g_progress.position) return;
  g_progress.position = position;
  Host().SetProgressPosition(position);
}

void EndProgress() {
  if (!g_progress.active) return;
  Host().DestroyProgressControl();
  g_progress.active = false;
}
