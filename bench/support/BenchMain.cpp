// Entry of every benchmark program: starts wx (the benchmarks draw and load
// through the real view, so they run under xvfb-run), then the benchmarks.
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/init.h>

#include "platform/UiServices.h"

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  wxApp::SetInstance(new wxApp);
  if (!wxEntryStart(argc, argv)) return 2;
  wxTheApp->CallOnInit();
  zw::UseToolkitUi();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  wxTheApp->OnExit();
  wxEntryCleanup();
  return 0;
}
