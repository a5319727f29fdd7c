// The default cartography of the build folder, loaded into a document and a
// view (without a window) the way the program loads it, with every layer
// shown. Tests skip when the build has no default cartography.
#pragma once

#include <memory>
#include <string>

#include "document/ZonewrightDoc.h"
#include "mapview/ZonewrightView.h"
#include "platform/UiServices.h"
#include "tests/support/TestEnvironment.h"

namespace zw::test {

class DefaultMap {
 public:
  DefaultMap();
  ~DefaultMap();
  DefaultMap(const DefaultMap&) = delete;
  DefaultMap& operator=(const DefaultMap&) = delete;

  // False when the build folder holds no "mapcart.tbl".
  bool Available() const { return available_; }
  bool Loaded() const { return loaded_; }

  std::unique_ptr<CZonewrightDoc> doc;
  std::unique_ptr<CZonewrightView> view;
  ScriptedUi ui;

 private:
  TempDir user_;
  bool available_ = false;
  bool loaded_ = false;
};

}  // namespace zw::test
