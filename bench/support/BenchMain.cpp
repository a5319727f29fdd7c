// Entry of every benchmark program: starts wx (the benchmarks draw and load
// through the real view, so they run under xvfb-run), then the benchmarks.
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/init.h>

#include "platform/AppFolders.h"
#include "platform/UiServices.h"
#include "platform/gui/SymbolText.h"

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  wxApp::SetInstance(new wxApp);
  if (!wxEntryStart(argc, argv)) return 2;
  wxTheApp->CallOnInit();
  // The symbol font beside the program (the build folder above bench/).
  zw::LoadSymbolFont(zw::WithSlash(zw::ExecutableFolder() + ".."));
  zw::UseToolkitUi();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  wxTheApp->OnExit();
  wxEntryCleanup();
  return 0;
}
