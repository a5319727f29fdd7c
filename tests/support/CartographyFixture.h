// Small cartographies for tests, written with the program's own layer file
// writer into a test's program folder: "mapcart.tbl" and "Maps/<name>.zwc".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "document/LayerFileWriter.h"

namespace zw::test {

struct FixtureLayer {
  int32_t code = 0;
  std::string name;  // table entry and file name
  LayerRecord header{};
  std::vector<cart::UnitSpec> units;
  bool writeFile = true;  // false: listed in the table, file missing
};

// A layer of the given shape type; flags are added to the header's (displayed).
FixtureLayer MakeFixtureLayer(int32_t code, const std::string& name, int shapeType,
                              uint32_t flags = 0);

// A square polygon (shape type 8) with corners (x, y) and (x + size, y + size).
cart::UnitSpec SquareUnit(const std::string& code, const std::string& name, float x, float y,
                          float size = 1.0f, int16_t stateCode = 0);
// A point unit (shape type 1) of one point.
cart::UnitSpec PointUnit(const std::string& code, const std::string& name, float x, float y);
// A polygon of the given rings.
cart::UnitSpec PolygonUnit(const std::string& code, std::vector<std::vector<MapPointF>> rings,
                           int16_t shapeType = SHAPE_POLYGON);

// Writes the table (every layer, in order) and the files of the layers that
// have one. False when anything could not be written.
bool WriteCartography(const std::string& programFolder, const std::vector<FixtureLayer>& layers);
std::string FixtureLayerPath(const std::string& programFolder, const std::string& name);

// Appends raw bytes to a file (damaged tails of layer files).
bool AppendBytes(const std::string& path, const std::vector<uint8_t>& bytes);
// The bytes of one unit block written by hand: a polygon record with the
// given first part count, then `firstPoints` zero points, then the 32-bit
// words of `tail` (further counts, point coordinates as words, the end 0).
std::vector<uint8_t> RawUnitBlock(const std::string& code, int16_t firstPartCount,
                                  int firstPoints, const std::vector<int32_t>& tail);

}  // namespace zw::test
