// Writes cartography in the program's own formats: the table "mapcart.tbl"
// and layer files "Maps/<name>.zwc". Used by the cartography builder, by the
// tests' fixtures and by the benchmarks, so all of them write the same bytes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/Records.h"
#include "platform/File.h"

namespace zw::cart {

// One unit as the writer takes it. The parts are rings or lines of map points
// (longitude, latitude). Geometry.FirstPartCount is filled from parts; when
// fillBounds is set the writer computes the bounding box (and the label point
// when it is (0, 0)).
struct UnitSpec {
  std::string code;   // at most 11 bytes are kept
  std::string name;   // at most 19 bytes are kept
  UnitGeometry geometry{};
  uint32_t recordFlags = 0;
  std::vector<std::vector<MapPointF>> parts;
  bool fillBounds = true;
};

// A layer header with the usual defaults for its shape type: black 1-pixel
// outlines, Arial labels, displayed.
LayerRecord MakeLayerHeader(const std::string& name, const std::string& displayName,
                            int shapeType, uint32_t extraFlags);

class LayerFileWriter {
 public:
  // Creates (replaces) the file and writes the header.
  bool Open(const std::string& path, const LayerRecord& header);
  bool AddUnit(const UnitSpec& unit);
  // Flushes and closes; false when any write failed.
  bool Close();
  uint32_t UnitsWritten() const { return units_; }

 private:
  SafeFileWriter* out_ = nullptr;
  std::unique_ptr<SafeFileWriter> holder_;
  uint32_t units_ = 0;
  bool ok_ = false;
};

// Writes "mapcart.tbl" (version 1) with the entries in order.
bool WriteCartographyTable(const std::string& path,
                           const std::vector<std::pair<int32_t, std::string>>& entries,
                           uint32_t version = 1);

}  // namespace zw::cart
