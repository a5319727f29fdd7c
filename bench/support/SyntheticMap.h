// The largest cartography a document can hold, written with the program's own
// layer file writer: 49 + 3,150 + 496,800 = 499,999 small square units in
// three layers, the last one the alignment layer.
#pragma once

#include <string>
#include <vector>

namespace zw::bench {

// Writes "mapcart.tbl" and the layer files into a program folder (which
// holds Maps/); returns the layer files' paths.
std::vector<std::string> WriteLargestMap(const std::string& programDir);

}  // namespace zw::bench
