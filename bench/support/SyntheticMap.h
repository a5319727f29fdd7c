// The largest cartography a document can hold, written with the program's own
// layer file writer: 49 + 3,150 + 496,800 = 499,999 small square units in
// three layers, the last one the alignment layer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zw::bench {

struct SyntheticLayerFile {
  int32_t code;  // the layer code of its table entry
  std::string path;
};

// Writes "mapcart.tbl" and the layer files into a program folder (which
// holds Maps/); returns the layer files in table order.
std::vector<SyntheticLayerFile> WriteLargestMap(const std::string& programDir);

}  // namespace zw::bench
