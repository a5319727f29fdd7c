/*
 * Writes small layers and a table to disk, then checks the stored bytes, sizes and label points.
 * The byte tests read at offsets worked out by hand from a 376-byte header, 68-byte unit records,
 * 8-byte points and 4-byte part counts, so a change to the record layout fails here. Each writer
 * goes through Open, AddUnit and Close before its file is read, except where a test leaves out
 * Close on purpose. Label points are judged by the separate even-odd test in InsideRings.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <vector>

#include "document/LayerFileWriter.h"
#include "platform/File.h"
#include "tests/tools/LayerFileRead.h"
#include "tests/support/TestEnvironment.h"

namespace {

using zw::cart::LayerFileWriter;
using zw::cart::UnitSpec;
using Ring = std::vector<MapPointF>;

using zw::test::ReadFileBytes;

// Copies the value out with memcpy because the offsets need not be aligned for T. An offset past
// the end is recorded as a failure and gives a zeroed value, so the test goes on without reading
// outside the buffer.
template <typename T>
T At(const std::vector<uint8_t>& bytes, size_t offset) {
  T value{};
  EXPECT_LE(offset + sizeof(T), bytes.size());
  if (offset + sizeof(T) <= bytes.size()) std::memcpy(&value, bytes.data() + offset, sizeof(T));
  return value;
}

class LayerFileWriterTest : public zw::test::ProgramTest {};

TEST_F(LayerFileWriterTest, WritesUnitsByteForByte) {
  const std::string path = WorkDir() + "Tiny.zwc";
  LayerRecord header = zw::cart::MakeLayerHeader("Tiny", "T", SHAPE_POLYGON, LAYER_CONTAINMENT);

  // Rings repeat their first point at the end, and the repeat is stored: the square counts 5
  // points and the island 4.
  const Ring square{{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}};
  const Ring island{{10, 10}, {11, 10}, {11, 11}, {10, 10}};

  UnitSpec one;
  one.code = "A";
  one.name = "Alpha";
  one.geometry.ShapeType = SHAPE_POLYGON;
  one.recordFlags = RECORD_SINGLE_PART;
  one.parts = {square};

  UnitSpec two;
  two.code = "LONGCODE12345";            // 13 bytes: cut to 11
  two.name = "A name that is far too long";  // cut to 19
  two.geometry.ShapeType = SHAPE_POLYGON;
  two.geometry.StateCode = 15;
  two.parts = {square, island};

  // A unit without parts is accepted and still gets its record.
  UnitSpec empty;
  empty.code = "E";
  empty.geometry.ShapeType = SHAPE_POLYGON;

  LayerFileWriter w;
  ASSERT_TRUE(w.Open(path, header));
  ASSERT_TRUE(w.AddUnit(one));
  ASSERT_TRUE(w.AddUnit(two));
  ASSERT_TRUE(w.AddUnit(empty));
  EXPECT_EQ(w.UnitsWritten(), 3u);
  ASSERT_TRUE(w.Close());

  const auto bytes = ReadFileBytes(path);
  const size_t unit1 = 376;
  // Record, five points and one closing count put unit 2 at 376 + 68 + 40 + 4 = 488. Unit 2 adds a
  // second count and four points, so unit 3 starts at 488 + 68 + 40 + 4 + 32 + 4 = 636 and the
  // file ends at 704.
  const size_t unit2 = unit1 + 68 + 5 * 8 + 4;
  const size_t unit3 = unit2 + 68 + 5 * 8 + 4 + 4 * 8 + 4;
  ASSERT_EQ(bytes.size(), unit3 + 68);  // the empty unit is exactly 68 bytes

  // The header is stored just as it stands in memory, so the writer may not fill in anything of
  // its own there, such as a unit count.
  EXPECT_EQ(std::memcmp(bytes.data(), &header, sizeof header), 0);

  // Unit 1: one part, bbox and an interior label point.
  const auto u1 = At<LayerFileUnit>(bytes, unit1);
  EXPECT_STREQ(u1.Code, "A");
  EXPECT_STREQ(u1.Name, "Alpha");
  EXPECT_EQ(u1.RecordFlags, RECORD_SINGLE_PART);
  // The count, the box and the label point were not set in the spec: the writer works them out
  // from the parts.
  EXPECT_EQ(u1.Geometry.FirstPartCount, 5);
  EXPECT_EQ(u1.Geometry.MinX, 0.0f);
  EXPECT_EQ(u1.Geometry.MaxX, 4.0f);
  EXPECT_EQ(u1.Geometry.MinY, 0.0f);
  EXPECT_EQ(u1.Geometry.MaxY, 4.0f);
  EXPECT_FLOAT_EQ(u1.Geometry.LabelX, 2.0f);
  EXPECT_FLOAT_EQ(u1.Geometry.LabelY, 2.0f);
  // 8 bytes into the points is the square's second corner, (4, 0).
  EXPECT_EQ(At<MapPointF>(bytes, unit1 + 68 + 8).x, 4.0f);
  EXPECT_EQ(At<int32_t>(bytes, unit1 + 68 + 5 * 8), 0);  // terminator

  // Unit 2: cut code and name, second part count, terminator.
  const auto u2 = At<LayerFileUnit>(bytes, unit2);
  EXPECT_EQ(std::string(u2.Code), "LONGCODE123");
  EXPECT_EQ(u2.Code[11], '\0');
  // Exactly 19 bytes are kept, so the cut leaves a trailing space.
  EXPECT_EQ(std::string(u2.Name), "A name that is far ");
  EXPECT_EQ(u2.Name[19], '\0');
  EXPECT_EQ(u2.Geometry.StateCode, 15);
  EXPECT_EQ(u2.Geometry.FirstPartCount, 5);
  EXPECT_EQ(u2.Geometry.MaxX, 11.0f);
  EXPECT_EQ(u2.Geometry.MaxY, 11.0f);
  // The first part's 40 bytes of points end at 68 + 40, where the island's count stands. Its
  // points start 4 bytes later and take 32 bytes, which puts the closing 0 at 68 + 44 + 32.
  EXPECT_EQ(At<int32_t>(bytes, unit2 + 68 + 40), 4);
  EXPECT_EQ(At<MapPointF>(bytes, unit2 + 68 + 44).x, 10.0f);
  EXPECT_EQ(At<int32_t>(bytes, unit2 + 68 + 44 + 32), 0);
  // The label point (box centre 5.5, 5.5 is outside) lies inside a part.
  EXPECT_TRUE(zw::test::InsideRings({square, island}, u2.Geometry.LabelX, u2.Geometry.LabelY));

  // Unit 3: no parts, nothing after the record.
  const auto u3 = At<LayerFileUnit>(bytes, unit3);
  EXPECT_STREQ(u3.Code, "E");
  EXPECT_STREQ(u3.Name, "");
  EXPECT_EQ(u3.Geometry.FirstPartCount, 0);
}

TEST_F(LayerFileWriterTest, KeepsAGivenLabelPoint) {
  UnitSpec u;
  u.code = "P";
  u.geometry.ShapeType = SHAPE_POLYGON;
  // The point (1, 3) lies outside the triangle, beyond its y = x edge, so a writer that corrected
  // or replaced given label points would fail here.
  u.geometry.LabelX = 1.0f;
  u.geometry.LabelY = 3.0f;
  u.parts = {{{0, 0}, {4, 0}, {4, 4}, {0, 0}}};
  const std::string path = WorkDir() + "L.zwc";
  LayerFileWriter w;
  ASSERT_TRUE(w.Open(path, zw::cart::MakeLayerHeader("L", "L", SHAPE_POLYGON, 0)));
  ASSERT_TRUE(w.AddUnit(u));
  ASSERT_TRUE(w.Close());
  const auto rec = At<LayerFileUnit>(ReadFileBytes(path), 376);
  EXPECT_EQ(rec.Geometry.LabelX, 1.0f);
  EXPECT_EQ(rec.Geometry.LabelY, 3.0f);
}

// Label points of awkward shapes: the box centre is outside (U shape, ring
// with a hole at its centre) or the middle scan line runs along vertices.
TEST(InteriorPoint, LiesInsideAwkwardPolygons) {
  struct Case {
    const char* what;
    std::vector<Ring> rings;
  };
  // The box centres are (1.5, 1.5) in the notch of the U, (3, 3) in the hole, (4.5, 4.5) between
  // the islands and (2.5, 2.5) in the opening of the C. The diamond's centre is inside, but the
  // line y = 2 meets two of its corners, where a crossing could be counted twice.
  const std::vector<Case> cases = {
      {"U shape", {{{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}, {0, 0}}}},
      {"square with centred hole",
       {{{0, 0}, {6, 0}, {6, 6}, {0, 6}, {0, 0}}, {{2, 2}, {4, 2}, {4, 4}, {2, 4}, {2, 2}}}},
      {"diamond, vertex on the middle line", {{{2, 0}, {4, 2}, {2, 4}, {0, 2}, {2, 0}}}},
      {"two islands", {{{0, 0}, {1, 0}, {1, 1}, {0, 0}}, {{5, 5}, {9, 5}, {9, 9}, {5, 9}, {5, 5}}}},
      {"C shape open to the right",
       {{{0, 0}, {5, 0}, {5, 1}, {1, 1}, {1, 4}, {5, 4}, {5, 5}, {0, 5}, {0, 0}}}},
  };
  for (const Case& c : cases) {
    const MapPointF p = zw::cart::InteriorPoint(c.rings, SHAPE_POLYGON);
    EXPECT_TRUE(zw::test::InsideRings(c.rings, p.x, p.y)) << c.what << " at " << p.x << "," << p.y;
  }
}

TEST_F(LayerFileWriterTest, RefusesPartsItCouldNotReadBack) {
  struct Case {
    const char* what;
    std::vector<Ring> parts;
    bool accepted;
  };
  // Only the number of points matters here, so they are all the same.
  const Ring longest(kMaxPartPoints, MapPointF{1, 1});
  const Ring tooLong(kMaxPartPoints + 1, MapPointF{1, 1});
  const std::vector<Case> cases = {
      {"8,000 points", {longest}, true},
      {"8,001 points", {tooLong}, false},
      {"8,001 points in a later part", {longest, tooLong}, false},
      {"empty later part", {longest, {}}, false},
  };
  for (const Case& c : cases) {
    const std::string path = WorkDir() + "Limit.zwc";
    LayerFileWriter w;
    ASSERT_TRUE(w.Open(path, zw::cart::MakeLayerHeader("Limit", "L", SHAPE_POLYGON, 0)));
    UnitSpec u;
    u.code = "X";
    u.geometry.ShapeType = SHAPE_POLYGON;
    u.parts = c.parts;
    EXPECT_EQ(w.AddUnit(u), c.accepted) << c.what;
    EXPECT_TRUE(w.Good()) << c.what;  // a refused unit does not spoil the file
    ASSERT_TRUE(w.Close());
    // An accepted unit gives 376 + 68 + 64,000 + 4 = 64,448 bytes. A refused one must leave just
    // the header, without even the valid first part of the last two cases. The cases share one
    // path, so the smaller size after the first case also shows that Close replaces the earlier
    // file.
    const uint64_t expected =
        c.accepted ? 376 + 68 + 8ull * kMaxPartPoints + 4 : 376;  // refused: nothing written
    EXPECT_EQ(zw::File::SizeOf(path), expected) << c.what;
  }
}

TEST_F(LayerFileWriterTest, AbandonedWriteLeavesOldFile) {
  const std::string path = WorkDir() + "Keep.zwc";
  {
    std::ofstream(path) << "old";
  }
  {
    // The inner block destroys the writer before the size is checked; the 3 bytes expected below
    // are those of "old".
    LayerFileWriter w;
    ASSERT_TRUE(w.Open(path, zw::cart::MakeLayerHeader("Keep", "K", SHAPE_POLYGON, 0)));
  }  // never closed
  EXPECT_EQ(zw::File::SizeOf(path), 3u);
}

TEST_F(LayerFileWriterTest, WritesTheCartographyTable) {
  const std::string path = ProgramDir() + "mapcart.tbl";
  ASSERT_TRUE(zw::cart::WriteCartographyTable(path, {{600101, "States"}, {600104, "ZIP Codes"}}));
  const auto bytes = ReadFileBytes(path);
  // After the leading 4 bytes each entry is a code, a name length and the name without a closing
  // zero: 4 + (8 + 6) + (8 + 9) = 35 bytes. The leading value is not the number of entries, since
  // it is 1 while two are written.
  ASSERT_EQ(bytes.size(), 4u + 8 + 6 + 8 + 9);
  EXPECT_EQ(At<uint32_t>(bytes, 0), 1u);
  EXPECT_EQ(At<int32_t>(bytes, 4), 600101);
  EXPECT_EQ(At<int32_t>(bytes, 8), 6);
  EXPECT_EQ(std::string(bytes.begin() + 12, bytes.begin() + 18), "States");
  EXPECT_EQ(At<int32_t>(bytes, 18), 600104);
  EXPECT_EQ(At<int32_t>(bytes, 22), 9);
  EXPECT_EQ(std::string(bytes.begin() + 26, bytes.end()), "ZIP Codes");
}

TEST(LayerHeader, HasTheUsualDefaults) {
  const LayerRecord h = zw::cart::MakeLayerHeader("A layer name longer than thirty-one bytes",
                                                  "Display name too long", SHAPE_POINT,
                                                  LAYER_CONTAINMENT);
  EXPECT_EQ(h.Flags & LAYER_SHAPE_MASK, uint32_t{SHAPE_POINT});
  EXPECT_TRUE(h.Flags & LAYER_CONTAINMENT);
  // Not passed in above: MakeLayerHeader sets this flag itself, beside the shape and the flags it
  // is given.
  EXPECT_TRUE(h.Flags & LAYER_DISPLAYED);
  EXPECT_EQ(h.Name[31], '\0');
  // Both names are cut with room left for a closing zero, the layer name at 31 bytes or less and
  // the display name at 15.
  EXPECT_EQ(std::strlen(h.DisplayName), 15u);
  for (const LabelStyle& s : h.LabelStyles) {
    EXPECT_STREQ(s.Font.FaceName, "Arial");
    EXPECT_EQ(s.Font.Height, -12);
    EXPECT_EQ(s.Font.Weight, 400);
  }
}

}  // namespace
