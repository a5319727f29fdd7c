/*
 * Runs the cartography builder on small hand-made maps and reads back the files it writes. The
 * fixture puts GeoJSON states and counties and a ZIP list into the work folder and directs the
 * output to the program folder; a test may change the options or supply its own map before it
 * calls BuildCartography. Results are checked both in the returned counts and in the layer files,
 * which are parsed by a separate test reader. The ZIP list parser and the size class rule are also
 * tested directly, without files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "document/Records.h"
#include "platform/File.h"
#include "tests/support/TestEnvironment.h"
#include "tests/tools/LayerFileRead.h"
#include "tools/cartbuild/CartBuild.h"

namespace {

using namespace zw::cartbuild;
using zw::test::ReadLayer;
using zw::test::ReadLayerFile;

// The temporary stream closes at the end of the statement, so the file is complete before the
// builder opens it. Binary mode keeps the bytes as given.
void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The geometry is pasted in as raw JSON, so the text null gives a feature without a shape. Nothing
// is escaped: an id or name must not hold quotes or backslashes.
std::string Feature(const std::string& id, const std::string& name, const std::string& geometry) {
  return R"({"type":"Feature","properties":{"id":")" + id + R"(","name":")" + name +
         R"("},"geometry":)" + geometry + "}";
}

std::string Collection(const std::vector<std::string>& features) {
  std::string s = R"({"type":"FeatureCollection","features":[)";
  for (size_t i = 0; i < features.size(); ++i) s += (i ? "," : "") + features[i];
  return s + "]}";
}

// Gives one closed ring of five points, the first repeated at the end, with x as longitude and y
// as latitude. Box(0, 0, 10, 10) runs (0,0), (10,0), (10,10), (0,10), (0,0). Callers add the outer
// brackets that make it a polygon or one part of several.
std::string Box(double x0, double y0, double x1, double y1) {
  auto p = [](double x, double y) { return "[" + std::to_string(x) + "," + std::to_string(y) + "]"; };
  return "[" + p(x0, y0) + "," + p(x1, y0) + "," + p(x1, y1) + "," + p(x0, y1) + "," + p(x0, y0) +
         "]";
}

// Two states: Alpha (01) a square, Beta (02) a square and an island.
// Three counties and one without geometry; ZIP points inside each state, on
// the island, outside every state and one without a code.
class CartBuildTest : public zw::test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    WriteText(WorkDir() + "states.geojson",
              Collection({
                  Feature("01", "Alpha", R"({"type":"Polygon","coordinates":[)" + Box(0, 0, 10, 10) + "]}"),
                  Feature("02", "Beta", R"({"type":"MultiPolygon","coordinates":[[)" +
                                            Box(20, 20, 30, 30) + "],[" + Box(40, 40, 42, 42) + "]]}"),
              }));
    // The first name is split after \xB1 because a hex escape takes as many hex digits as follow,
    // and the next letter, a, is one.
    WriteText(WorkDir() + "counties.geojson",
              Collection({
                  Feature("01001", "Do\xC3\xB1" "a Ana", R"({"type":"Polygon","coordinates":[)" +
                                                             Box(0, 0, 5, 10) + "]}"),
                  // A ring with a hole around the box centre, and an island.
                  Feature("01003", "A county name much too long",
                          R"({"type":"MultiPolygon","coordinates":[[)" + Box(5, 0, 10, 10) + "," +
                              Box(6, 2, 9, 8) + "],[" + Box(11, 0, 12, 1) + "]]}"),
                  Feature("02001", "Gamma", R"({"type":"Polygon","coordinates":[)" +
                                                Box(20, 20, 30, 30) + "]}"),
                  Feature("02003", "Lost", "null"),
              }));
    // Latitude comes first here, the reverse of GeoJSON's order: 10002 lies at x = 12, y = 5, just
    // east of Alpha. The text is a script module rather than plain JSON, so the parser has to get
    // past the assignment before the list.
    WriteText(WorkDir() + "zips.js",
              "module.exports = [\n"
              R"(  {"latitude":5,"longitude":5,"zipCode":"10001"},)" "\n"
              R"(  {"latitude":25,"longitude":25,"zipCode":"20001"},)" "\n"
              R"(  {"latitude":41,"longitude":41,"zipCode":"20002"},)" "\n"
              R"(  {"latitude":5,"longitude":12,"zipCode":"10002"},)" "\n"
              R"(  {"latitude":5,"longitude":5,"zipCode":""})" "\n"
              "]\n");
    options.statesPath = WorkDir() + "states.geojson";
    options.countiesPath = WorkDir() + "counties.geojson";
    options.zipsPath = WorkDir() + "zips.js";
    options.outDir = ProgramDir();
  }

  // Reads the file anew on each call. The layer's name is also its file name, space included, as
  // in "ZIP Codes.zwc".
  ReadLayer Layer(const char* name) { return ReadLayerFile(ProgramDir() + "Maps/" + name + ".zwc"); }

  Options options;
};

TEST_F(CartBuildTest, WritesTheTableAndLayerHeaders) {
  const Result r = BuildCartography(options);
  ASSERT_TRUE(r.ok) << r.error;

  const auto table = zw::test::ReadFileBytes(ProgramDir() + "mapcart.tbl");
  // The expected table is the bytes 1, 0, 0, 0 and then, for each layer, its code and name length
  // as 32-bit words and the name without a terminator. States therefore takes 4 + 4 + 6 = 14
  // bytes. The words are copied from memory, so the comparison holds on a little-endian machine.
  std::vector<uint8_t> expected = {1, 0, 0, 0};
  for (auto [code, name] : {std::pair{kStatesLayerCode, "States"}, {kCountiesLayerCode, "Counties"},
                            {kZipLayerCode, "ZIP Codes"}}) {
    const int32_t words[2] = {code, static_cast<int32_t>(std::strlen(name))};
    expected.insert(expected.end(), reinterpret_cast<const uint8_t*>(words),
                    reinterpret_cast<const uint8_t*>(words) + 8);
    expected.insert(expected.end(), name, name + std::strlen(name));
  }
  // Compares the whole file, so an extra byte or another order of layers fails too.
  EXPECT_EQ(table, expected);

  // `flags` must all be set and `absent` must all be clear; a flag in neither is not checked by
  // these two.
  struct Case {
    const char* file;
    const char* display;
    uint32_t shape, flags, absent;
    int codeWidth;
  };
  const Case cases[] = {
      {"States", "State", SHAPE_POLYGON, LAYER_DISPLAYED,
       LAYER_ALIGNMENT_CANDIDATE | LAYER_CONTAINMENT, 2},
      {"Counties", "County", SHAPE_POLYGON,
       LAYER_DISPLAYED | LAYER_ALIGNMENT_CANDIDATE | LAYER_CONTAINMENT, 0, 5},
      {"ZIP Codes", "ZIP", SHAPE_POINT, LAYER_DISPLAYED | LAYER_CONTAINMENT,
       LAYER_ALIGNMENT_CANDIDATE, 5},
  };
  for (const Case& c : cases) {
    const ReadLayer layer = Layer(c.file);
    ASSERT_TRUE(layer.wellFormed) << c.file;
    const LayerRecord& h = layer.header;
    EXPECT_STREQ(h.Name, c.file);
    EXPECT_STREQ(h.DisplayName, c.display);
    EXPECT_EQ(h.Flags & LAYER_SHAPE_MASK, c.shape) << c.file;
    EXPECT_EQ(h.Flags & c.flags, c.flags) << c.file;
    EXPECT_EQ(h.Flags & c.absent, 0u) << c.file;
    // No layer starts with code or name labels switched on.
    EXPECT_EQ(h.Flags & (LAYER_CODE_LABELS_MASK | LAYER_NAME_LABELS_MASK), 0u) << c.file;
    EXPECT_EQ(LayerCodeWidth(h), c.codeWidth) << c.file;
    EXPECT_STREQ(h.LabelStyles[0].Font.FaceName, "Arial");
  }
  // States outlines are heavier than county outlines.
  EXPECT_GT(Layer("States").header.PenWidth, Layer("Counties").header.PenWidth);
}

TEST_F(CartBuildTest, PolygonUnitsKeepCodesNamesStatesAndRings) {
  const Result r = BuildCartography(options);
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(r.layers.size(), 3u);
  EXPECT_EQ(r.layers[1].units, 3u);
  EXPECT_EQ(r.layers[1].skipped, 1u);  // the county without geometry

  // `parts` counts rings, not polygons: a hole is a part of its own. County 01003 has an outer
  // ring, a hole and an island, hence 3.
  struct Expect {
    const char* file;
    const char* code;
    const char* name;
    int16_t state;
    size_t parts;
  };
  // The overlong county name is cut to 19 characters, and the space that then ends it is kept.
  const Expect expects[] = {
      {"States", "01", "Alpha", 1, 1},
      {"States", "02", "Beta", 2, 2},
      {"Counties", "01001", "Do\xF1" "a Ana", 1, 1},  // stored in Windows-1252
      {"Counties", "01003", "A county name much ", 1, 3},
      {"Counties", "02001", "Gamma", 2, 1},
  };
  std::map<std::string, ReadLayer> layers = {{"States", Layer("States")},
                                             {"Counties", Layer("Counties")}};
  EXPECT_EQ(layers["States"].units.size(), 2u);
  EXPECT_EQ(layers["Counties"].units.size(), 3u);
  for (const Expect& e : expects) {
    const ReadLayer& layer = layers[e.file];
    // Points into the layers map, which no longer changes once the loop runs.
    const zw::test::ReadUnit* found = nullptr;
    for (const auto& u : layer.units)
      if (std::string(u.record.Code) == e.code) found = &u;
    ASSERT_NE(found, nullptr) << e.code;
    const LayerFileUnit& rec = found->record;
    const UnitGeometry& g = rec.Geometry;
    EXPECT_EQ(std::string(rec.Name), e.name) << e.code;
    EXPECT_EQ(g.ShapeType, SHAPE_POLYGON) << e.code;
    EXPECT_EQ(g.StateCode, e.state) << e.code;
    EXPECT_EQ(found->parts.size(), e.parts) << e.code;
    // The flag must be set for one ring and clear for more, so both directions are tested.
    EXPECT_EQ((rec.RecordFlags & RECORD_SINGLE_PART) != 0, e.parts == 1) << e.code;
    EXPECT_EQ(rec.RecordFlags & RECORD_JOINED_RINGS, 0u) << e.code;
    // County 01003 is the hard case. Its rings span x 5 to 12 and y 0 to 10, so the box centre is
    // (8.5, 5), which falls in the hole from (6, 2) to (9, 8). A label simply put at the centre
    // would fail here.
    EXPECT_TRUE(zw::test::InsideRings(found->parts, g.LabelX, g.LabelY))
        << e.code << " label " << g.LabelX << "," << g.LabelY;
    // The box is the box of the rings; the size class follows from it.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const auto& part : found->parts)
      for (const MapPointF& p : part) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
      }
    // Exact comparison is meant: the box must match the points as stored in the file, not the
    // decimal input.
    EXPECT_EQ(g.MinX, minX) << e.code;
    EXPECT_EQ(g.MaxX, maxX) << e.code;
    EXPECT_EQ(g.MinY, minY) << e.code;
    EXPECT_EQ(g.MaxY, maxY) << e.code;
    // The longer side decides the class. The shapes here measure 10 or more, so they all come out
    // as class 0; the finer classes are covered by the SizeClass test.
    EXPECT_EQ((rec.RecordFlags & RECORD_SIZE_CLASS_MASK) >> RECORD_SIZE_CLASS_SHIFT,
              static_cast<uint32_t>(SizeClassForExtent(std::max(maxX - minX, maxY - minY))))
        << e.code;
  }
}

TEST_F(CartBuildTest, ZipPointsFindTheirStates) {
  const Result r = BuildCartography(options);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.layers[2].units, 4u);
  EXPECT_EQ(r.layers[2].skipped, 1u);  // the entry without a code

  const std::map<std::string, int16_t> expected = {
      {"10001", 1},  // inside Alpha
      {"20001", 2},  // inside Beta
      {"20002", 2},  // on Beta's island
      {"10002", 1},  // outside both: Alpha is nearest
  };
  const ReadLayer layer = Layer("ZIP Codes");
  // With the counts equal, the lookup below then rejects any code that was not expected.
  ASSERT_EQ(layer.units.size(), expected.size());
  for (const auto& u : layer.units) {
    const UnitGeometry& g = u.record.Geometry;
    const std::string code = u.record.Code;
    // Must stop the test here, since at() throws for a code that is not in the map.
    ASSERT_TRUE(expected.count(code)) << code;
    EXPECT_EQ(g.StateCode, expected.at(code)) << code;
    EXPECT_EQ(std::string(u.record.Name), code) << "named by its code";
    EXPECT_EQ(g.ShapeType, SHAPE_POINT);
    ASSERT_EQ(u.parts.size(), 1u);
    ASSERT_EQ(u.parts[0].size(), 1u);
    // A point's single vertex is also its label position.
    EXPECT_EQ(g.LabelX, u.parts[0][0].x);
    EXPECT_EQ(g.LabelY, u.parts[0][0].y);
    EXPECT_EQ(g.MinX, g.MaxX);
    EXPECT_TRUE(u.record.RecordFlags & RECORD_SINGLE_PART);
    // A point has no extent to measure, so the class expected is the builder's constant for ZIPs.
    EXPECT_EQ((u.record.RecordFlags & RECORD_SIZE_CLASS_MASK) >> RECORD_SIZE_CLASS_SHIFT,
              uint32_t{kZipSizeClass});
  }
}

TEST_F(CartBuildTest, ExcludedStatesLeaveOutTheirCountiesAndZips) {
  // Beta is excluded by its number, 2, not by the text "02" of its code.
  options.excludeStates = {2};
  const Result r = BuildCartography(options);
  ASSERT_TRUE(r.ok) << r.error;
  // Lists the codes in file order, so the comparisons below check the order as well.
  auto codes = [&](const char* name) {
    std::vector<std::string> out;
    for (const auto& u : Layer(name).units) out.push_back(u.record.Code);
    return out;
  };
  EXPECT_EQ(codes("States"), std::vector<std::string>({"01"}));
  EXPECT_EQ(codes("Counties"), std::vector<std::string>({"01001", "01003"}));
  // The ZIPs inside Beta and on its island go with it; the one nearest Alpha stays.
  EXPECT_EQ(codes("ZIP Codes"), std::vector<std::string>({"10001", "10002"}));
}

// The island at 172 to 178 must be moved by 360 degrees to -188 to -182, next to the mainland at
// -170 to -140. Left where it was, the unit's box would run from -170 to 178, almost round the
// globe.
TEST_F(CartBuildTest, UnitAcrossTheAntimeridianStaysInOnePiece) {
  WriteText(WorkDir() + "alaska.geojson",
            Collection({Feature("02", "Alaska", R"({"type":"MultiPolygon","coordinates":[[)" +
                                                    Box(-170, 55, -140, 70) + "],[" +
                                                    Box(172, 52, 178, 54) + "]]}")}));
  // Fresh options with only a states file: a build without counties or ZIPs must succeed.
  Options o;
  o.statesPath = WorkDir() + "alaska.geojson";
  o.outDir = ProgramDir();
  const Result r = BuildCartography(o);
  ASSERT_TRUE(r.ok) << r.error;
  const ReadLayer layer = Layer("States");
  ASSERT_EQ(layer.units.size(), 1u);
  const UnitGeometry& g = layer.units[0].record.Geometry;
  EXPECT_FLOAT_EQ(g.MinX, 172.0f - 360.0f);
  EXPECT_FLOAT_EQ(g.MaxX, -140.0f);
  EXPECT_TRUE(zw::test::InsideRings(layer.units[0].parts, g.LabelX, g.LabelY));
}

// A ring longer than the readers' buffers is thinned, not dropped.
TEST_F(CartBuildTest, LongRingIsThinnedToTheBufferSize) {
  // Enough points over the limit that the ring cannot be stored as it is.
  const int n = kMaxPartPoints + 1001;
  std::string ring = "[";
  for (int i = 0; i < n; ++i) {
    // Dividing by n - 1 makes the last point a full turn, so at six decimals it equals the first
    // and the ring is closed.
    const double a = 2 * 3.14159265358979 * i / (n - 1);
    ring += (i ? "," : "") + std::string("[") + std::to_string(10 * std::cos(a)) + "," +
            std::to_string(10 * std::sin(a)) + "]";
  }
  ring += "]";
  WriteText(WorkDir() + "round.geojson",
            Collection({Feature("07", "Round", R"({"type":"Polygon","coordinates":[)" + ring + "]}")}));
  Options o;
  o.statesPath = WorkDir() + "round.geojson";
  o.outDir = ProgramDir();
  const Result r = BuildCartography(o);
  ASSERT_TRUE(r.ok) << r.error;
  const ReadLayer layer = Layer("States");
  ASSERT_TRUE(layer.wellFormed);
  ASSERT_EQ(layer.units.size(), 1u);
  const auto& part = layer.units[0].parts.at(0);
  EXPECT_LE(part.size(), static_cast<size_t>(kMaxPartPoints));
  // Guards against thinning that goes too far and leaves only a rough outline.
  EXPECT_GT(part.size(), 1000u);
  EXPECT_EQ(part.front().x, part.back().x);  // still closed
  EXPECT_EQ(part.front().y, part.back().y);
}

TEST_F(CartBuildTest, FailuresWriteNoTable) {
  struct Case {
    const char* what;
    // A plain function pointer takes only lambdas that capture nothing, so the work folder is
    // passed in as an argument.
    void (*change)(Options&, const std::string& work);
  };
  const Case cases[] = {
      {"missing states file", [](Options& o, const std::string& w) { o.statesPath = w + "none.geojson"; }},
      {"missing ZIP file", [](Options& o, const std::string& w) { o.zipsPath = w + "none.js"; }},
      {"no id field", [](Options& o, const std::string&) { o.idField = "GEOID"; }},
      {"no such layer", [](Options& o, const std::string&) { o.countiesLayer = "tracts"; }},
      {"broken ZIP list",
       [](Options& o, const std::string& w) {
         // The list ends where a number should follow, so the file opens but cannot be parsed.
         WriteText(w + "broken.js", R"(module.exports = [ {"latitude":1,"longitude":)");
         o.zipsPath = w + "broken.js";
       }},
  };
  for (const Case& c : cases) {
    // Each case changes a copy, so that exactly one thing is wrong at a time.
    Options o = options;
    c.change(o, WorkDir());
    const Result r = BuildCartography(o);
    EXPECT_FALSE(r.ok) << c.what;
    EXPECT_FALSE(r.error.empty()) << c.what;
    // The cases share one program folder, so a table left by one would fail the later ones too.
    EXPECT_FALSE(zw::File::Exists(ProgramDir() + "mapcart.tbl")) << c.what;
  }
}

TEST(ZipList, ParsesTheModuleAndPlainLists) {
  struct Case {
    const char* what;
    std::string text;
    bool ok;
    std::vector<std::string> codes;
    size_t skipped;
  };
  // The cases draw the line between a bad entry and a bad list. A latitude of 91, one given as a
  // string and a missing one are skipped and counted, giving 3, while the fourth entry is kept. A
  // missing list, or text that ends before the closing bracket, fails as a whole even when a
  // complete entry came first.
  const std::vector<Case> cases = {
      {"module", "module.exports = [\n {\"latitude\":40.7,\"longitude\":-74,\"zipCode\":\"10001\"}\n]\n",
       true, {"10001"}, 0},
      {"plain JSON, keys in another order, spaces",
       "[ { \"zipCode\" : \"00501\" , \"longitude\" : -73.04 , \"latitude\" : 40.81 } ]", true, {"00501"}, 0},
      {"empty list", "module.exports = [];", true, {}, 0},
      {"trailing comma", "[{\"latitude\":1,\"longitude\":2,\"zipCode\":\"1\"},]", true, {"1"}, 0},
      {"bad values left out",
       "[{\"latitude\":91,\"longitude\":2,\"zipCode\":\"1\"},{\"latitude\":\"x\",\"longitude\":2,"
       "\"zipCode\":\"2\"},{\"longitude\":2,\"zipCode\":\"3\"},{\"latitude\":1,\"longitude\":2,"
       "\"zipCode\":\"4\"}]",
       true, {"4"}, 3},
      {"no list", "module.exports = {};", false, {}, 0},
      {"cut off", "[{\"latitude\":1,\"longitude\":2,\"zipCode\":\"1\"},", false, {}, 0},
      {"unterminated string", "[{\"zipCode\":\"1", false, {}, 0},
  };
  for (const Case& c : cases) {
    std::vector<ZipPoint> points;
    size_t skipped = 0;
    std::string error;
    EXPECT_EQ(ParseZipList(c.text, points, skipped, error), c.ok) << c.what;
    // After a failure the points and the count are not looked at.
    if (!c.ok) continue;
    std::vector<std::string> codes;
    for (const ZipPoint& p : points) codes.push_back(p.code);
    EXPECT_EQ(codes, c.codes) << c.what;
    EXPECT_EQ(skipped, c.skipped) << c.what;
  }
  // Checks the values themselves, with a latitude and longitude different enough that swapping
  // them would show.
  std::vector<ZipPoint> points;
  size_t skipped = 0;
  std::string error;
  ASSERT_TRUE(ParseZipList("[{\"latitude\":40.5,\"longitude\":-74.25,\"zipCode\":\"08901\"}]", points,
                           skipped, error));
  EXPECT_DOUBLE_EQ(points[0].latitude, 40.5);
  EXPECT_DOUBLE_EQ(points[0].longitude, -74.25);
}

// Limits 360, 50, 10, 2, 0.4: the deepest class whose limit is at least
// twenty times the extent.
TEST(SizeClass, FollowsThePointLimits) {
  // The values sit on both sides of the borders. An extent of 0.02 needs a limit of 0.4 and just
  // gets class 4; 0.021 needs 0.42 and drops to class 3, whose limit is 2. At 40 the need is 800,
  // beyond even the limit of 360, and class 0 is still the answer.
  const std::pair<double, int> cases[] = {
      {0.0, 4}, {0.02, 4}, {0.021, 3}, {0.1, 3}, {0.5, 2}, {0.6, 1}, {2.5, 1}, {2.6, 0}, {40.0, 0},
  };
  for (auto [extent, expected] : cases) EXPECT_EQ(SizeClassForExtent(extent), expected) << extent;
}

}  // namespace
