// Turns public boundary and point files into the program's cartography: the
// table "mapcart.tbl" and the layer files "Maps/<name>.zwc". Polygon layers
// are read through OGR (any vector format GDAL opens, TopoJSON included); the
// ZIP points come from a JSON list of {"latitude", "longitude", "zipCode"}
// objects, optionally behind a "module.exports =" prefix.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zw::cartbuild {

inline constexpr int32_t kStatesLayerCode = 600101;
inline constexpr int32_t kCountiesLayerCode = 600102;
inline constexpr int32_t kZipLayerCode = 600104;  // the unit lookup's ZIP layer
inline constexpr const char* kStatesLayerName = "States";
inline constexpr const char* kCountiesLayerName = "Counties";
inline constexpr const char* kZipLayerName = "ZIP Codes";

// Point units have no extent; this class shows them once the view is zoomed
// in to a few degrees across.
inline constexpr int kZipSizeClass = 3;

struct Options {
  std::string statesPath;     // empty: no state layer
  std::string statesLayer;    // empty: "states" when the file has it, else its first layer
  std::string countiesPath;   // empty: no county layer
  std::string countiesLayer;  // empty: "counties" when the file has it, else its first layer
  std::string zipsPath;       // empty: no ZIP layer
  std::string outDir;         // receives mapcart.tbl and Maps/
  std::string idField = "id";
  std::string nameField = "name";
  // State numbers whose units are left out (with the ZIPs inside them): the
  // default map keeps the states, DC and the Caribbean, not the Pacific islands.
  std::vector<int> excludeStates;
};

struct LayerSummary {
  std::string name;
  uint32_t units = 0;    // units written
  uint32_t skipped = 0;  // input features or entries left out (no code, no geometry, bad values)
};

struct Result {
  bool ok = false;
  std::string error;
  std::vector<LayerSummary> layers;
};

// Writes every layer given, then the table; the table is written only when
// every layer was written.
Result BuildCartography(const Options& options);

struct ZipPoint {
  std::string code;
  double longitude = 0;
  double latitude = 0;
};

// Parses the ZIP list. Entries without a code or with coordinates outside
// the globe are counted in skipped and left out. False, with error set, when
// the text holds no list at all or breaks off inside one.
bool ParseZipList(const std::string& text, std::vector<ZipPoint>& points, size_t& skipped,
                  std::string& error);

// The size class (0..4) for a unit whose larger side measures extent degrees:
// the deepest class whose point limit is still 20 times the extent, so a
// polygon's marker or a line shows once it spans about a twentieth of the
// visible half-width.
int SizeClassForExtent(double extent);

}  // namespace zw::cartbuild
