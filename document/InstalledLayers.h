// The layers installed in a program folder as a new document would load
// them: the entries of "mapcart.tbl" whose layer file opens, numbered 1, 2,
// ... like the layer slots the loader gives them.
#pragma once

#include <string>
#include <vector>

struct InstalledLayer {
  int slot = 0;
  std::string name;  // the layer header's name, Windows-1252
};

// A damaged table entry or a layer file shorter than its header ends the
// list there; a missing table gives an empty one.
std::vector<InstalledLayer> ListInstalledLayers(const std::string& programFolder);
