/*
 * Reads boundary polygons through OGR and ZIP points from a text list, and writes each input as a
 * layer file, then a table naming the layers. BuildCartography drives it in a fixed order: states,
 * counties, ZIP points, table. The order matters because the state polygons stay in memory to give
 * each ZIP point its state number. A polygon feature becomes a PolygonUnit, with rings thinned and
 * moved as needed, and then a UnitSpec for the writer. The first failure ends the run with an
 * error and no new table, while layers already closed stay on disk.
 */
#include "tools/cartbuild/CartBuild.h"

#include <gdal_priv.h>
#include <ogr_api.h>
#include <ogrsf_frmts.h>

#include <wx/string.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>

#include "document/LayerFileWriter.h"
#include "document/Records.h"
#include "platform/Text.h"

namespace zw::cartbuild {

namespace {

using Ring = std::vector<MapPointF>;

// Lets a unique_ptr own the C handle, which has to be released by OGR's own function and not by
// delete.
struct PreparedDeleter {
  void operator()(OGRPreparedGeometryH h) const { OGRDestroyPreparedGeometry(h); }
};

// One feature on its way from OGR to the layer file. The parts and the label are what gets stored;
// geometry, envelope and prepared are filled only when the caller asks to keep the geometry. The
// owning pointers make the type move-only.
struct PolygonUnit {
  std::string code;
  std::string name;
  int16_t stateCode = 0;
  std::vector<Ring> parts;
  MapPointF label{0, 0};
  // States keep their geometry to place the ZIP points.
  std::unique_ptr<OGRGeometry> geometry;
  OGREnvelope envelope;
  std::unique_ptr<std::remove_pointer_t<OGRPreparedGeometryH>, PreparedDeleter> prepared;
};

// Stored rings are read into fixed buffers of kMaxPartPoints points: a longer
// ring keeps every k-th point (and its closing point).
Ring ThinRing(Ring ring) {
  if (ring.size() <= static_cast<size_t>(kMaxPartPoints)) return ring;
  // The division rounds up, so at most kMaxPartPoints - 1 points are kept before the closing one.
  // With a limit of 8,000, a ring of 8,001 points gives 15,999 / 7,999 = 2: the points 0, 2, ...
  // 7,998 make 4,000, and the closing point makes 4,001.
  const size_t step = (ring.size() + kMaxPartPoints - 2) / (kMaxPartPoints - 1);
  Ring out;
  // Stops before the last point, which is added below whatever the step; otherwise it could be
  // stored twice or be missed, leaving the ring open.
  for (size_t i = 0; i < ring.size() - 1; i += step) out.push_back(ring[i]);
  out.push_back(ring.back());
  return out;
}

void AddRing(const OGRLinearRing* ring, std::vector<Ring>& parts) {
  // An empty polygon has no exterior ring, and an empty part would make the writer refuse the
  // whole unit.
  if (ring == nullptr || ring->getNumPoints() == 0) return;
  Ring r;
  r.reserve(ring->getNumPoints());
  for (int i = 0; i < ring->getNumPoints(); ++i)
    r.push_back(MapPointF{static_cast<float>(ring->getX(i)), static_cast<float>(ring->getY(i))});
  parts.push_back(ThinRing(std::move(r)));
}

// One part per ring, outer rings and holes, in the order OGR gives them.
void AddRings(const OGRGeometry* g, std::vector<Ring>& parts) {
  if (g == nullptr) return;
  // Flattening drops the Z and M variants of the type, so polygons with heights are handled like
  // plain ones.
  switch (wkbFlatten(g->getGeometryType())) {
    case wkbPolygon: {
      const OGRPolygon* poly = g->toPolygon();
      AddRing(poly->getExteriorRing(), parts);
      // Holes are not marked as such: the even-odd fill tells them from outer rings.
      for (int i = 0; i < poly->getNumInteriorRings(); ++i) AddRing(poly->getInteriorRing(i), parts);
      break;
    }
    case wkbMultiPolygon:
    case wkbGeometryCollection: {
      const OGRGeometryCollection* c = g->toGeometryCollection();
      // Collections may be nested, so each member goes through the same choice again.
      for (int i = 0; i < c->getNumGeometries(); ++i) AddRings(c->getGeometryRef(i), parts);
      break;
    }
    default:
      break;  // lines and points have no place in a polygon layer
  }
}

// A unit whose parts lie on both sides of the 180th meridian (the Aleutians)
// would get a box around the whole globe: its eastern parts move one turn
// west, so the unit stays in one piece.
void KeepWestOfAntimeridian(PolygonUnit& unit) {
  float minX = std::numeric_limits<float>::max(), maxX = std::numeric_limits<float>::lowest();
  for (const Ring& r : unit.parts)
    for (const MapPointF& p : r) {
      minX = std::min(minX, p.x);
      maxX = std::max(maxX, p.x);
    }
  // A span of at most 180 degrees does not wrap, and without western points there is nothing to
  // join. Parts at 172 to 180 and at -179 to -130 span 359 degrees, so the first moves to -188 to
  // -180 and the box becomes -188 to -130.
  if (maxX - minX <= 180.0f || minX >= 0.0f) return;
  for (Ring& r : unit.parts) {
    // A ring moves only as a whole. One with points on both sides of 0 stays where it is, because
    // moving some of its points would tear it apart.
    const bool east = std::all_of(r.begin(), r.end(), [](const MapPointF& p) { return p.x > 0; });
    if (east)
      for (MapPointF& p : r) p.x -= 360.0f;
  }
  // The label has to follow the part it lies in, so it must be set before this function is called.
  if (unit.label.x > 0) unit.label.x -= 360.0f;
}

std::string ToStored(const char* utf8) {
  return zw::ToCp1252(wxString::FromUTF8(utf8 ? utf8 : ""));
}

// The number in the first digits of a code; 0 when they are not all digits
// or would not fit a state number.
int16_t LeadingNumber(const std::string& code, size_t digits) {
  // At most four digits keeps the value within 9999, which fits int16_t. "15001" with two digits
  // gives 15, "06" gives 6, and "AK" gives 0.
  if (code.size() < digits || digits == 0 || digits > 4) return 0;
  int value = 0;
  for (size_t i = 0; i < digits; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(code[i]))) return 0;
    value = value * 10 + (code[i] - '0');
  }
  return static_cast<int16_t>(value);
}

// Appends one unit for each usable feature and adds the others to skipped. It returns false, with
// error set, when the file, the layer or the id field is missing; a missing name field only leaves
// the names empty.
bool ReadPolygonLayer(const std::string& path, const std::string& layerName,
                      const char* defaultLayer, const Options& options, bool isStateLayer,
                      bool keepGeometry, std::vector<PolygonUnit>& units, uint32_t& skipped,
                      std::string& error) {
  // The dataset owns the layer and must stay open while features are read; what outlives this
  // function is copied into the units.
  GDALDatasetUniquePtr ds(
      GDALDataset::Open(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, nullptr, nullptr, nullptr));
  if (!ds) {
    error = "cannot open " + path;
    return false;
  }
  OGRLayer* layer = nullptr;
  if (!layerName.empty()) {
    layer = ds->GetLayerByName(layerName.c_str());
  } else {
    layer = ds->GetLayerByName(defaultLayer);
    // Only the default name falls back to the first layer. A layer the caller named must exist, so
    // that a typing error does not pick other data.
    if (layer == nullptr && ds->GetLayerCount() > 0) layer = ds->GetLayer(0);
  }
  if (layer == nullptr) {
    error = path + ": no layer " + (layerName.empty() ? defaultLayer : layerName);
    return false;
  }
  const int idField = layer->GetLayerDefn()->GetFieldIndex(options.idField.c_str());
  const int nameField = layer->GetLayerDefn()->GetFieldIndex(options.nameField.c_str());
  if (idField < 0) {
    error = path + ": layer " + layer->GetName() + " has no field " + options.idField;
    return false;
  }
  layer->ResetReading();
  for (auto& feature : *layer) {
    PolygonUnit unit;
    unit.code = ToStored(feature->IsFieldSetAndNotNull(idField) ? feature->GetFieldAsString(idField)
                                                                 : "");
    if (nameField >= 0 && feature->IsFieldSetAndNotNull(nameField))
      unit.name = ToStored(feature->GetFieldAsString(nameField));
    const OGRGeometry* g = feature->GetGeometryRef();
    AddRings(g, unit.parts);
    // A feature without geometry has no parts and leaves here, which is why g can be used below
    // without a null check.
    if (unit.code.empty() || unit.parts.empty()) {
      ++skipped;
      continue;
    }
    // States are numbered by their code; counties by their code's state digits.
    unit.stateCode = isStateLayer ? LeadingNumber(unit.code, unit.code.size())
                                  : LeadingNumber(unit.code, 2);
    // Returns a new geometry that must be destroyed here, or null on failure; the label then stays
    // at (0, 0).
    if (OGRGeometryH label = OGR_G_PointOnSurface(OGRGeometry::ToHandle(const_cast<OGRGeometry*>(g)))) {
      const OGRGeometry* pt = OGRGeometry::FromHandle(label);
      if (wkbFlatten(pt->getGeometryType()) == wkbPoint && !pt->IsEmpty())
        unit.label = MapPointF{static_cast<float>(pt->toPoint()->getX()),
                               static_cast<float>(pt->toPoint()->getY())};
      OGR_G_DestroyGeometry(label);
    }
    // Runs after the label is known, so that parts and label move together.
    KeepWestOfAntimeridian(unit);
    if (keepGeometry) {
      // The copy keeps the original longitudes even when the parts were moved west, because ZIP
      // points are looked up by their original longitudes too.
      unit.geometry.reset(g->clone());
      unit.geometry->getEnvelope(&unit.envelope);
      // Speeds up the many point tests against the same polygon. The handle can be null, and
      // StateOfPoint then uses the plain geometry.
      unit.prepared.reset(OGRCreatePreparedGeometry(OGRGeometry::ToHandle(unit.geometry.get())));
    }
    units.push_back(std::move(unit));
  }
  return true;
}

uint32_t BoundsClass(const std::vector<Ring>& parts) {
  float minX = std::numeric_limits<float>::max(), minY = minX;
  float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
  for (const Ring& r : parts)
    for (const MapPointF& p : r) {
      minX = std::min(minX, p.x);
      maxX = std::max(maxX, p.x);
      minY = std::min(minY, p.y);
      maxY = std::max(maxY, p.y);
    }
  // The larger side of the box decides. A unit 0.4 degrees across needs a limit of at least 8,
  // which 10 meets and 2 does not, so it gets class 2.
  const double extent = std::max<double>(maxX - minX, maxY - minY);
  return static_cast<uint32_t>(SizeClassForExtent(extent));
}

bool Excluded(const Options& options, int stateCode) {
  return std::find(options.excludeStates.begin(), options.excludeStates.end(), stateCode) !=
         options.excludeStates.end();
}

bool WritePolygonLayer(const std::string& path, const LayerRecord& header,
                       const std::vector<PolygonUnit>& units, const Options& options,
                       LayerSummary& summary, std::string& error) {
  cart::LayerFileWriter writer;
  if (!writer.Open(path, header)) {
    error = "cannot write " + path;
    return false;
  }
  for (const PolygonUnit& u : units) {
    // Left out of the file only: the unit stays in the caller's list. ZIP points in an excluded
    // state are therefore still matched to it and dropped, and do not go to the nearest remaining
    // state.
    if (Excluded(options, u.stateCode)) {
      ++summary.skipped;
      continue;
    }
    cart::UnitSpec spec;
    spec.code = u.code;
    spec.name = u.name;
    spec.geometry.ShapeType = SHAPE_POLYGON;
    spec.geometry.StateCode = u.stateCode;
    spec.geometry.LabelX = u.label.x;
    spec.geometry.LabelY = u.label.y;
    spec.parts = u.parts;
    spec.recordFlags = (BoundsClass(u.parts) << RECORD_SIZE_CLASS_SHIFT) |
                       (u.parts.size() == 1 ? uint32_t{RECORD_SINGLE_PART} : 0u);
    if (!writer.AddUnit(spec)) {
      // AddUnit also returns false for a unit it refuses, such as one with too many points in a
      // part. The file is still good then and the unit counts as skipped; after a failed write the
      // loop ends and Close is left to report it.
      if (!writer.Good()) break;
      ++summary.skipped;
    }
  }
  summary.units = writer.UnitsWritten();
  if (!writer.Close()) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

// The state whose polygon holds the point; the nearest state when none does
// (points on the coast or just off it), 0 when there are no states.
int16_t StateOfPoint(const std::vector<PolygonUnit>& states, double x, double y) {
  OGRPoint point(x, y);
  for (const PolygonUnit& s : states) {
    const OGREnvelope& e = s.envelope;
    // A cheap test on the box first, so the exact one runs for few states.
    if (x < e.MinX || x > e.MaxX || y < e.MinY || y > e.MaxY) continue;
    const bool inside = s.prepared ? OGRPreparedGeometryContains(s.prepared.get(), OGRGeometry::ToHandle(&point))
                                   : s.geometry->Contains(&point);
    // The first match wins. A point exactly on a border is not contained, so it falls through to
    // the distance search, where its distance is 0.
    if (inside) return s.stateCode;
  }
  int16_t best = 0;
  double bestDistance = std::numeric_limits<double>::max();
  for (const PolygonUnit& s : states) {
    const double d = s.geometry->Distance(&point);
    // OGR gives a negative distance on failure, which must not pass for the nearest. Distances are
    // in degrees, and on a tie the earlier state is kept.
    if (d >= 0 && d < bestDistance) {
      bestDistance = d;
      best = s.stateCode;
    }
  }
  return best;
}

bool ReadFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  text = s.str();
  // An empty file counts as read; ParseZipList then reports that it holds no list.
  return !in.bad();
}

uint32_t CodeWidth(uint32_t width) { return width << LAYER_CODE_WIDTH_SHIFT; }

}  // namespace

Result BuildCartography(const Options& options) {
  Result result;
  // The drivers must be registered before the first dataset is opened.
  GDALAllRegister();
  if (options.outDir.empty()) {
    result.error = "no output folder given";
    return result;
  }
  if (options.statesPath.empty() && options.countiesPath.empty() && options.zipsPath.empty()) {
    result.error = "no input given";
    return result;
  }
  std::string out = options.outDir;
  if (out.back() != '/') out += '/';
  std::error_code ec;
  // Creates the output folder as well when it is missing; folders that already exist are no error.
  std::filesystem::create_directories(out + "Maps", ec);
  if (ec) {
    result.error = "cannot create " + out + "Maps: " + ec.message();
    return result;
  }
  auto layerPath = [&](const char* name) { return out + "Maps/" + name + ".zwc"; };
  // A layer is entered only after its file has been closed without error, in the order written.
  std::vector<std::pair<int32_t, std::string>> table;

  // Declared outside the block below because the ZIP layer needs it. Without a state file it stays
  // empty and every ZIP point gets state 0.
  std::vector<PolygonUnit> states;
  if (!options.statesPath.empty()) {
    LayerSummary summary{kStatesLayerName};
    if (!ReadPolygonLayer(options.statesPath, options.statesLayer, "states", options, true, true,
                          states, summary.skipped, result.error))
      return result;
    LayerRecord header = cart::MakeLayerHeader(kStatesLayerName, "State", SHAPE_POLYGON, CodeWidth(2));
    header.LineColour = 0x404040;
    header.PenWidth = 2;
    if (!WritePolygonLayer(layerPath(kStatesLayerName), header, states, options, summary, result.error))
      return result;
    table.emplace_back(kStatesLayerCode, kStatesLayerName);
    result.layers.push_back(summary);
  }

  if (!options.countiesPath.empty()) {
    LayerSummary summary{kCountiesLayerName};
    // Needed only in this block and read without keeping the geometry, since no point is looked up
    // in a county.
    std::vector<PolygonUnit> counties;
    if (!ReadPolygonLayer(options.countiesPath, options.countiesLayer, "counties", options, false,
                          false, counties, summary.skipped, result.error))
      return result;
    LayerRecord header = cart::MakeLayerHeader(
        kCountiesLayerName, "County", SHAPE_POLYGON,
        LAYER_ALIGNMENT_CANDIDATE | LAYER_CONTAINMENT | CodeWidth(5));
    header.LineColour = 0x808080;
    header.PenWidth = 1;
    if (!WritePolygonLayer(layerPath(kCountiesLayerName), header, counties, options, summary, result.error))
      return result;
    table.emplace_back(kCountiesLayerCode, kCountiesLayerName);
    result.layers.push_back(summary);
  }

  if (!options.zipsPath.empty()) {
    LayerSummary summary{kZipLayerName};
    std::string text;
    if (!ReadFile(options.zipsPath, text)) {
      result.error = "cannot read " + options.zipsPath;
      return result;
    }
    std::vector<ZipPoint> zips;
    // ParseZipList resets its counter and needs a size_t, so the count is taken here and copied to
    // the summary.
    size_t skipped = 0;
    if (!ParseZipList(text, zips, skipped, result.error)) {
      result.error = options.zipsPath + ": " + result.error;
      return result;
    }
    summary.skipped = static_cast<uint32_t>(skipped);
    LayerRecord header =
        cart::MakeLayerHeader(kZipLayerName, "ZIP", SHAPE_POINT, LAYER_CONTAINMENT | CodeWidth(5));
    header.LineColour = 0x000080;  // dark red symbols
    header.PenStyle = 193;         // the symbol character: a small dot
    header.PenWidth = 1;
    cart::LayerFileWriter writer;
    const std::string path = layerPath(kZipLayerName);
    if (!writer.Open(path, header)) {
      result.error = "cannot write " + path;
      return result;
    }
    for (const ZipPoint& z : zips) {
      cart::UnitSpec spec;
      spec.code = z.code;
      // The public list holds no place names: a ZIP point is named by its
      // code, so the name label point units show by default reads it.
      spec.name = z.code;
      spec.geometry.ShapeType = SHAPE_POINT;
      // Longitude is x and latitude is y. The lookup uses the full doubles, before they are
      // narrowed to float for storage.
      spec.geometry.StateCode = StateOfPoint(states, z.longitude, z.latitude);
      if (Excluded(options, spec.geometry.StateCode)) {
        ++summary.skipped;
        continue;
      }
      const MapPointF p{static_cast<float>(z.longitude), static_cast<float>(z.latitude)};
      spec.geometry.LabelX = p.x;
      spec.geometry.LabelY = p.y;
      // One part with one point: the unit takes 68 + 8 + 4 = 80 bytes in the file.
      spec.parts = {{p}};
      spec.recordFlags = RECORD_SINGLE_PART | (uint32_t{kZipSizeClass} << RECORD_SIZE_CLASS_SHIFT);
      if (!writer.AddUnit(spec)) {
        if (!writer.Good()) break;
        ++summary.skipped;
      }
    }
    summary.units = writer.UnitsWritten();
    if (!writer.Close()) {
      result.error = "cannot write " + path;
      return result;
    }
    table.emplace_back(kZipLayerCode, kZipLayerName);
    result.layers.push_back(summary);
  }

  if (!cart::WriteCartographyTable(out + "mapcart.tbl", table)) {
    result.error = "cannot write " + out + "mapcart.tbl";
    return result;
  }
  result.ok = true;
  return result;
}

}  // namespace zw::cartbuild
