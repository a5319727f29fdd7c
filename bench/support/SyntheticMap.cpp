/*
 * Writes three polygon layers of square units and then the table that lists them. Each layer
 * starts its grid at the same corner, so the layers overlap and the larger ones reach further. The
 * returned files and the table entries both follow the order of kLayers.
 */
#include "bench/support/SyntheticMap.h"

#include <cstdint>
#include <utility>

#include "document/Cartography.h"
#include "document/LayerFileWriter.h"

namespace zw::bench {

namespace {

struct SyntheticLayer {
  int32_t code;
  const char* name;
  uint32_t flags;
  int units;
};

constexpr SyntheticLayer kLayers[] = {
    {1, "BenchStates", 0, 49},
    {2, "BenchCounties", LAYER_CONTAINMENT, 3150},
    {600104, "BenchZips", LAYER_ALIGNMENT_CANDIDATE | LAYER_CONTAINMENT, 496800},
};

}  // namespace

std::vector<SyntheticLayerFile> WriteLargestMap(const std::string& programDir) {
  std::vector<SyntheticLayerFile> files;
  std::vector<std::pair<int32_t, std::string>> entries;
  for (const SyntheticLayer& layer : kLayers) {
    entries.emplace_back(layer.code, layer.name);
    const std::string path = programDir + "Maps/" + layer.name + ".zwc";
    files.push_back({layer.code, path});
    cart::LayerFileWriter writer;
    writer.Open(path, cart::MakeLayerHeader(layer.name, layer.name, SHAPE_POLYGON, layer.flags));
    const int side = 1000;
    for (int i = 0; i < layer.units; ++i) {
      // Units fill rows of 1,000 from west to east, then northwards: i = 1000 starts the second
      // row at x = -120, y = 25.05.
      const float x = -120.0f + 0.05f * static_cast<float>(i % side);
      const float y = 25.0f + 0.05f * static_cast<float>(i / side);
      cart::UnitSpec unit;
      unit.code = std::to_string(i + 1);
      unit.name = "U" + std::to_string(i + 1);
      unit.geometry.ShapeType = SHAPE_POLYGON;
      // Cycles through 1 to 50: i = 49 gives 50 and i = 50 gives 1 again.
      unit.geometry.StateCode = static_cast<int16_t>(i % 50 + 1);
      // The first corner is repeated to close the ring.
      unit.parts = {{{x, y}, {x + 0.05f, y}, {x + 0.05f, y + 0.05f}, {x, y + 0.05f}, {x, y}}};
      writer.AddUnit(unit);
    }
    writer.Close();
  }
  cart::WriteCartographyTable(programDir + kCartographyTable, entries);
  return files;
}

}  // namespace zw::bench
