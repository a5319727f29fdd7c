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

// Sets the bounding box of g from the parts and, when the label point is
// (0, 0), a label point on the unit (inside a polygon, holes left out).
// False when the parts hold no point; g is then unchanged.
bool FillBounds(UnitGeometry& g, const std::vector<std::vector<MapPointF>>& parts);
// A point inside the polygon formed by the rings (even-odd rule), found on a
// horizontal scan line through the middle of the bounding box; the first
// point for a point unit, the box centre when nothing better is found.
MapPointF InteriorPoint(const std::vector<std::vector<MapPointF>>& parts, int shapeType);

class LayerFileWriter {
 public:
  // Creates (replaces) the file and writes the header.
  bool Open(const std::string& path, const LayerRecord& header);
  // False, writing nothing, for a unit with an empty part or a part of more
  // than kMaxPartPoints points: such a unit could not be read back.
  bool AddUnit(const UnitSpec& unit);
  // Flushes and closes; false when any write failed.
  bool Close();
  uint32_t UnitsWritten() const { return units_; }
  // After AddUnit failed: true when the writer can go on (the unit was
  // refused), false when writing itself failed.
  bool Good() const { return ok_; }

 private:
  bool Flush(bool always);

  SafeFileWriter* out_ = nullptr;
  std::unique_ptr<SafeFileWriter> holder_;
  std::vector<uint8_t> buffer_;  // whole units not yet written
  uint32_t units_ = 0;
  bool ok_ = false;
};

// Writes "mapcart.tbl" (version 1) with the entries in order.
bool WriteCartographyTable(const std::string& path,
                           const std::vector<std::pair<int32_t, std::string>>& entries,
                           uint32_t version = 1);

}  // namespace zw::cart
