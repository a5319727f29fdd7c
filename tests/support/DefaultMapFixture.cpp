/*
 * Sets up the program's global state, a document and a view around the build folder's cartography,
 * and takes it down again. The folders, settings file and global pointers must be in place before
 * InitMapDocument runs. Since these are process-wide, one DefaultMap should live at a time.
 */
#include "tests/support/DefaultMapFixture.h"

#include <filesystem>

#include "document/Cartography.h"
#include "document/Globals.h"
#include "mapview/ViewGlobals.h"
#include "platform/AppFolders.h"
#include "platform/Settings.h"
#include "shell/ZonewrightApp.h"

namespace zw::test {

DefaultMap::DefaultMap() {
  const std::string build = ZW_BINARY_DIR "/";
  available_ = std::filesystem::exists(build + kCartographyTable);
  // Nothing global has been touched yet, which is why the destructor also returns early in this
  // case.
  if (!available_) return;
  SetUi(&ui);
  SetProgramFolder(build);
  SetUserFolder(user_.Path());
  UseSettingsFile(user_.File("settings.conf"));
  theApp.InitFolders();
  ResetMapUnitCount();
  doc = std::make_unique<CZonewrightDoc>();
  view = std::make_unique<CZonewrightView>();
  view->SetDocument(doc.get());
  g_pDoc = doc.get();
  g_pView = view.get();
  loaded_ = view->InitMapDocument();
  // The globals stay set after a failed load; the destructor goes by available_, not loaded_, and
  // still resets them.
  if (!loaded_) return;
  // Every layer shown, the alignment layer drawn first.
  int slot = 0;
  doc->DrawOrder[slot++] = view->AlignmentLayer;
  for (int l = 1; l <= doc->LayerCount; ++l) {
    doc->Layers[l].Flags |= LAYER_DISPLAYED;
    if (l != view->AlignmentLayer) doc->DrawOrder[slot++] = l;
  }
}

DefaultMap::~DefaultMap() {
  if (!available_) return;
  // Global pointers are cleared before their objects go, and the view goes before the document it
  // points to.
  g_pView = nullptr;
  g_pDoc = nullptr;
  view.reset();
  doc.reset();
  SetUi(nullptr);
  UseSettingsFile("");
  ResetMapUnitCount();
}

}  // namespace zw::test
