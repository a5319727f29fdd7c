// Reads a layer file back for the tools' tests, checking its block
// structure on the way.
#pragma once

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "document/Records.h"

namespace zw::test {

// A file that cannot be opened gives an empty vector, not an error; ReadLayerFile then returns it
// as not well formed, since even the header is missing.
inline std::vector<uint8_t> ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

struct ReadUnit {
  LayerFileUnit record;
  std::vector<std::vector<MapPointF>> parts;
};

struct ReadLayer {
  bool wellFormed = false;  // every block complete, the file ends on a block
  LayerRecord header{};
  std::vector<ReadUnit> units;
};

// After the header, each unit is a record followed by its parts, and each part is followed by the
// count of the next one, with 0 as the end. A unit whose FirstPartCount is 0 has no such closing
// count. On a broken block the units read before it stay in the result and wellFormed stays false.
inline ReadLayer ReadLayerFile(const std::string& path) {
  ReadLayer layer;
  const std::vector<uint8_t> b = ReadFileBytes(path);
  if (b.size() < sizeof(LayerRecord)) return layer;
  std::memcpy(&layer.header, b.data(), sizeof(LayerRecord));
  size_t pos = sizeof(LayerRecord);
  auto take = [&](void* out, size_t n) {
    if (pos + n > b.size()) return false;
    std::memcpy(out, b.data() + pos, n);
    pos += n;
    return true;
  };
  while (pos < b.size()) {
    ReadUnit u;
    if (!take(&u.record, sizeof u.record)) return layer;
    int32_t n = u.record.Geometry.FirstPartCount;
    while (n != 0) {
      // Checked before the cast below, which would turn a negative count into a huge size.
      if (n < 0) return layer;
      std::vector<MapPointF> part(static_cast<size_t>(n));
      if (!take(part.data(), part.size() * sizeof(MapPointF))) return layer;
      u.parts.push_back(std::move(part));
      if (!take(&n, sizeof n)) return layer;
    }
    layer.units.push_back(std::move(u));
  }
  layer.wellFormed = true;
  return layer;
}

// Even-odd rule over all rings, as the map fills polygons.
inline bool InsideRings(const std::vector<std::vector<MapPointF>>& rings, float x, float y) {
  bool inside = false;
  for (const auto& r : rings) {
    for (size_t i = 0, j = r.size() - 1; i < r.size(); j = i++) {
      // Only edges whose ends lie on different sides of y are tested, so the division below is not
      // by zero.
      if ((r[i].y > y) != (r[j].y > y) &&
          x < (r[j].x - r[i].x) * (y - r[i].y) / (r[j].y - r[i].y) + r[i].x)
        inside = !inside;
    }
  }
  return inside;
}

}  // namespace zw::test
