/*
 * Builds layers and units in memory and writes them out as a layer table plus one file per layer.
 * A test fills a layer's units with the unit builders and hands the layers to WriteCartography,
 * which runs each through a LayerFileWriter and writes the table last. AppendBytes and
 * RawUnitBlock bypass that writer and work on bytes, so a test can put a block of its own choosing
 * after a finished file.
 */
#include "tests/support/CartographyFixture.h"

#include <filesystem>

#include "platform/File.h"
#include "platform/Text.h"

namespace zw::test {

FixtureLayer MakeFixtureLayer(int32_t code, const std::string& name, int shapeType, uint32_t flags) {
  FixtureLayer layer;
  layer.code = code;
  layer.name = name;
  // The header's second name is cut to 15 characters; shorter names pass through whole.
  layer.header = cart::MakeLayerHeader(name, name.substr(0, 15), shapeType, flags);
  return layer;
}

cart::UnitSpec SquareUnit(const std::string& code, const std::string& name, float x, float y,
                          float size, int16_t stateCode) {
  cart::UnitSpec unit;
  unit.code = code;
  unit.name = name;
  unit.geometry.ShapeType = SHAPE_POLYGON;
  unit.geometry.StateCode = stateCode;
  // The ring is closed by repeating its first corner, so a square has five points: size 1 at (2,
  // 0) gives (2,0), (3,0), (3,1), (2,1), (2,0).
  unit.parts = {{{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}, {x, y}}};
  return unit;
}

cart::UnitSpec PointUnit(const std::string& code, const std::string& name, float x, float y) {
  cart::UnitSpec unit;
  unit.code = code;
  unit.name = name;
  unit.geometry.ShapeType = SHAPE_POINT;
  unit.parts = {{{x, y}}};
  return unit;
}

cart::UnitSpec PolygonUnit(const std::string& code, std::vector<std::vector<MapPointF>> rings,
                           int16_t shapeType) {
  cart::UnitSpec unit;
  unit.code = code;
  unit.geometry.ShapeType = shapeType;
  // Rings are taken exactly as given. An open ring stays open here, and the unit gets no name.
  unit.parts = std::move(rings);
  return unit;
}

std::string FixtureLayerPath(const std::string& programFolder, const std::string& name) {
  // The folder must end in a slash, since it is joined as plain text: "t/" and "Towns" give
  // "t/Maps/Towns.zwc".
  return programFolder + "Maps/" + name + ".zwc";
}

bool WriteCartography(const std::string& programFolder, const std::vector<FixtureLayer>& layers) {
  std::error_code ec;
  // With an error code the call does not throw; a folder that could not be made shows up when a
  // file in it fails to open.
  std::filesystem::create_directories(programFolder + "Maps", ec);
  std::vector<std::pair<int32_t, std::string>> entries;
  for (const FixtureLayer& layer : layers) {
    entries.emplace_back(layer.code, layer.name);
    // The table entry is already queued at this point, so the layer is listed although no file is
    // written for it.
    if (!layer.writeFile) continue;
    cart::LayerFileWriter writer;
    if (!writer.Open(FixtureLayerPath(programFolder, layer.name), layer.header)) return false;
    for (const cart::UnitSpec& unit : layer.units)
      if (!writer.AddUnit(unit)) return false;
    if (!writer.Close()) return false;
  }
  return cart::WriteCartographyTable(programFolder + "mapcart.tbl", entries);
}

bool AppendBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  File file;
  if (!file.Open(path, File::kReadWrite)) return false;
  return file.Seek(file.Length()) && file.Write(bytes.data(), bytes.size());
}

std::vector<uint8_t> RawUnitBlock(const std::string& code, int16_t firstPartCount, int firstPoints,
                                  const std::vector<int32_t>& tail) {
  LayerFileUnit rec{};
  CopyToField(rec.Code, sizeof rec.Code, code);
  rec.Geometry.ShapeType = SHAPE_POLYGON;
  rec.Geometry.FirstPartCount = firstPartCount;
  std::vector<uint8_t> out(reinterpret_cast<const uint8_t*>(&rec),
                           reinterpret_cast<const uint8_t*>(&rec) + sizeof rec);
  // Eight zero bytes per point. The number of points is independent of firstPartCount, so a block
  // can claim more or fewer points than it carries.
  out.resize(out.size() + 8 * static_cast<size_t>(firstPoints), 0);
  // Each word goes out as its four bytes in the machine's own order, unchecked.
  for (int32_t value : tail) {
    const auto* p = reinterpret_cast<const uint8_t*>(&value);
    out.insert(out.end(), p, p + 4);
  }
  return out;
}

}  // namespace zw::test
