// Loading the cartography into the document: layer slots, unit records,
// extent, areas, the unit limit and damaged or hostile files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <cfloat>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "document/Cartography.h"
#include "document/Globals.h"
#include "document/UnitIndex.h"
#include "document/ZonewrightDoc.h"
#include "document/ViewCore.h"
#include "platform/File.h"
#include "platform/Settings.h"
#include "platform/Text.h"
#include "platform/VirtualMemory.h"
#include "resources/StringTable.h"
#include "document/ProgramContext.h"
#include "tests/support/CartographyFixture.h"
#include "tests/support/ChainChecks.h"
#include "tests/support/ReferenceSort.h"
#include "tests/support/TestEnvironment.h"

namespace {

using zw::test::FixtureLayer;
using zw::test::MakeFixtureLayer;
using zw::test::PointUnit;
using zw::test::SquareUnit;

// Fixture for loads through a real document and view, over layer files written below ProgramDir().
// A test writes its files, sets any limit or setting, then calls Load(), which builds the document
// on first use; later calls reuse the same document and view.
class CartographyLoad : public zw::test::ProgramTest {
 protected:
  // The global pointer is cleared before the document it names is freed, and the view goes before
  // the document because it was given a plain pointer to it. The limits are not part of the
  // fixture object, so they are set back to 0 for the next test.
  void TearDown() override {
    g_pDoc = nullptr;
    view.reset();
    doc.reset();
    SetUnitLimitForTesting(0);
    zw::vm::SetLimitsForTesting(0, 0);
    ProgramTest::TearDown();
  }

  void Write(const std::vector<FixtureLayer>& layers) {
    ASSERT_TRUE(zw::test::WriteCartography(ProgramDir(), layers));
  }

  // The document reserves room for the units found in the layer files at this moment, so Write has
  // to come first. Tests that change the view, a limit or the modified flag between construction
  // and loading call this themselves.
  void MakeDocument() {
    doc = std::make_unique<CZonewrightDoc>();
    view = std::make_unique<CViewCore>();
    view->SetDocument(doc.get());
    g_pDoc = doc.get();
  }

  // True does not mean that units were loaded: a reached unit limit gives true with no units,
  // while a refused commit, a missing table or a missing password list gives false.
  bool Load() {
    if (!doc) MakeDocument();
    return view->InitMapDocument();
  }

  int MessagesWithText(const std::string& text) const {
    int n = 0;
    for (const auto& m : ui.Messages()) n += m.text == text;
    return n;
  }
  // Substring search, for messages of which a test knows just a part, such as the path of a layer
  // file.
  int MessagesContaining(const std::string& part) const {
    int n = 0;
    for (const auto& m : ui.Messages()) n += m.text.find(part) != std::string::npos;
    return n;
  }

  // The document holds no unit and nothing names one.
  void ExpectNoUnits() const {
    EXPECT_EQ(doc->UnitCount, 0);
    EXPECT_EQ(doc->CodeIndexCount, 0);
    EXPECT_EQ(doc->NameIndexCount, 0);
    // Item 3 is the unassigned territory, so its chain of member units must be empty as well.
    // Units are numbered from 1, which leaves 0 free to mean no child.
    EXPECT_EQ(doc->Items[3].FirstChild, 0u);
    EXPECT_EQ(doc->Items[3].LastChild, 0u);
    EXPECT_TRUE(zw::test::ChainsConsistent(*doc));
  }

  std::string LayerPath(const std::string& name) const {
    return zw::test::FixtureLayerPath(ProgramDir(), name);
  }

  // "text/layer code/unit" of every entry, sorted, whatever order the index keeps.
  static std::vector<std::string> IndexEntries(const UnitIndexEntry* index, int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i)
      out.push_back(zw::FieldText(index[i].Text, sizeof index[i].Text) + "/" +
                    std::to_string(index[i].LayerCode) + "/" + std::to_string(index[i].Unit));
    std::sort(out.begin(), out.end());
    return out;
  }

  // Members are destroyed in reverse order, so declaring the document first keeps it alive until
  // the view is gone.
  std::unique_ptr<CZonewrightDoc> doc;
  std::unique_ptr<CViewCore> view;
};

// --- layer slots ------------------------------------------------------------

struct CartDisplayCase {
  int setting;  // -1: not set
  bool firstShown, secondShown;
};

class CartDisplayBits : public CartographyLoad,
                        public testing::WithParamInterface<CartDisplayCase> {};

// Bravo is in the table but has no file, so Delta, the third entry, moves up to slot 2. The
// setting counts slots and not table entries: 2 is binary 10 and shows Delta.
TEST_P(CartDisplayBits, MissingFileTakesNoSlotAndBitsFollowSlots) {
  const CartDisplayCase c = GetParam();
  FixtureLayer a = MakeFixtureLayer(10, "Alpha", SHAPE_POLYGON);
  a.units = {SquareUnit("A1", "One", 0, 0)};
  FixtureLayer b = MakeFixtureLayer(20, "Bravo", SHAPE_POLYGON);
  b.writeFile = false;
  FixtureLayer d = MakeFixtureLayer(30, "Delta", SHAPE_POLYGON);
  d.units = {SquareUnit("D1", "", 2, 2), SquareUnit("D2", "", 4, 4)};
  Write({a, b, d});
  // With -1 nothing is written, and the load falls back to showing slot 1 and not slot 2.
  if (c.setting >= 0) zw::WriteSetting("CartDisplay", c.setting);

  ASSERT_TRUE(Load());
  EXPECT_EQ(doc->LayerCount, 2);
  EXPECT_EQ(view->LayerCode[1], 10);
  EXPECT_EQ(view->LayerCode[2], 30);
  EXPECT_EQ(zw::FieldText(doc->Layers[2].Name, 32), "Delta");
  // Units are numbered from 1 across the layers. Alpha takes unit 1, so Delta starts at 2 and its
  // second unit is 3.
  EXPECT_EQ(view->FirstUnit[2], 2);
  EXPECT_EQ(doc->UnitCount, 3);
  EXPECT_EQ(doc->Units[3].Layer, 2);
  EXPECT_EQ(doc->Units[3].LayerCode, 30);
  EXPECT_EQ(view->LayerFileOpen[2], 1);
  ASSERT_TRUE(view->LayerFiles[2]);
  EXPECT_EQ(view->LayerFiles[2]->path, LayerPath("Delta"));
  EXPECT_EQ((doc->Layers[1].Flags & LAYER_DISPLAYED) != 0, c.firstShown);
  EXPECT_EQ((doc->Layers[2].Flags & LAYER_DISPLAYED) != 0, c.secondShown);
  EXPECT_TRUE(ui.Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Settings, CartDisplayBits,
                         testing::Values(CartDisplayCase{-1, true, false},
                                         CartDisplayCase{0, false, false},
                                         CartDisplayCase{2, false, true},
                                         CartDisplayCase{3, true, true}));

// Slot s takes bit (s - 1) % 32 of the setting. With the value 1, bit 0 serves slot 1 and also
// slot 33, since 32 % 32 is 0. Each layer has one unit, so the unit count of 50 shows that layers
// 51 and 52 added nothing.
TEST_F(CartographyLoad, AtMostFiftyLayersTakeSlotsAndDisplayBitsRepeatEvery32) {
  std::vector<FixtureLayer> layers;
  for (int i = 1; i <= 52; ++i) {
    FixtureLayer layer = MakeFixtureLayer(1000 + i, "Layer" + std::to_string(i), SHAPE_POINT);
    layer.units = {PointUnit("P" + std::to_string(i), "", static_cast<float>(i), 0)};
    layers.push_back(layer);
  }
  Write(layers);
  zw::WriteSetting("CartDisplay", 1);

  ASSERT_TRUE(Load());
  EXPECT_EQ(doc->LayerCount, 50);
  EXPECT_EQ(doc->UnitCount, 50);
  EXPECT_EQ(view->LayerCode[50], 1050);
  for (int slot = 1; slot <= 50; ++slot) {
    const bool shown = (doc->Layers[slot].Flags & LAYER_DISPLAYED) != 0;
    EXPECT_EQ(shown, slot == 1 || slot == 33) << "slot " << slot;
  }
}

TEST_F(CartographyLoad, LayerNamesThatLeaveTheMapsFolderAreRefused) {
  // A layer file outside Maps/ that a hostile table tries to reach.
  FixtureLayer outside = MakeFixtureLayer(5, "Outside", SHAPE_POINT);
  outside.units = {PointUnit("X", "", 0, 0)};
  Write({outside});
  // The file now lies one folder above the maps, where ../Outside would find it. The entry
  // therefore has to be refused for its name and not for a missing file.
  ASSERT_TRUE(zw::File::Rename(LayerPath("Outside"), ProgramDir() + "Outside.zwc"));

  FixtureLayer good = MakeFixtureLayer(6, "Good", SHAPE_POINT);
  good.units = {PointUnit("G", "", 1, 1)};
  FixtureLayer also = MakeFixtureLayer(7, "Also", SHAPE_POINT);
  also.units = {PointUnit("H", "", 2, 2)};
  Write({good, also});
  const std::string longName(256, 'n');
  // Replaces the table that Write made. The accepted names stand first and last, which shows that
  // a refused entry is skipped and that reading goes on after it.
  ASSERT_TRUE(zw::cart::WriteCartographyTable(
      ProgramDir() + "mapcart.tbl",
      {{6, "Good"}, {5, "../Outside"}, {8, "sub/Good"}, {9, ""}, {10, longName}, {7, "Also"}}));

  std::vector<CartographyEntry> entries;
  // Refused names do not make the read fail, and they leave no gap: Good and Also get slots 1 and
  // 2 in the load below.
  ASSERT_TRUE(ReadCartographyTable(ProgramDir() + "mapcart.tbl", entries));
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name, "Good");
  EXPECT_EQ(entries[1].name, "Also");

  ASSERT_TRUE(Load());
  EXPECT_EQ(doc->LayerCount, 2);
  EXPECT_EQ(view->LayerCode[1], 6);
  EXPECT_EQ(view->LayerCode[2], 7);
}

TEST_F(CartographyLoad, TableEntryCutOffByTheEndOfTheFileEndsTheList) {
  ASSERT_TRUE(zw::cart::WriteCartographyTable(ProgramDir() + "mapcart.tbl",
                                              {{1, "First"}, {2, std::string(255, 'x')}}));
  // Cut the second name short.
  zw::File table;
  ASSERT_TRUE(table.Open(ProgramDir() + "mapcart.tbl", zw::File::kReadWrite));
  ASSERT_TRUE(table.SetLength(table.Length() - 10));
  table.Close();
  std::vector<CartographyEntry> entries;
  // An incomplete last entry is dropped whole instead of being returned with a shortened name, and
  // the read still counts as a success.
  ASSERT_TRUE(ReadCartographyTable(ProgramDir() + "mapcart.tbl", entries));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, "First");
}

// --- units ------------------------------------------------------------------

TEST_F(CartographyLoad, UnitRecordsIndexesAndMembership) {
  // Roads comes first so that the Zips units do not start at 1: they become units 2 to 4, in slot
  // 2.
  FixtureLayer roads = MakeFixtureLayer(40, "Roads", SHAPE_ROAD);
  roads.units = {PointUnit("R1", "Exit", 5, 5)};
  FixtureLayer zips = MakeFixtureLayer(600104, "Zips", SHAPE_POLYGON, LAYER_ALIGNMENT_CANDIDATE);
  zips.units = {SquareUnit("10001", "Midtown", 0, 0), SquareUnit("10002", "", 1, 0),
                PointUnit("10003", "Dot", 3, 3)};
  // Bit 0 of the unit flags is set whatever the record holds, and record bits 1 to 4 move up by
  // three places: 0x1C << 3 is 0xE0, which gives 0xE1. Bit 0 of the record is not carried over, so
  // 0x1F gives 0xF1 and not 0xF9.
  struct FlagCase {
    uint32_t record, unit;
  } flagCases[] = {{0, 0x1}, {0x1, 0x1}, {0x2, 0x11}, {0x1C, 0xE1}, {0x1F, 0xF1}};
  zips.units[0].recordFlags = flagCases[0].record;
  zips.units[1].recordFlags = flagCases[2].record;
  zips.units[2].recordFlags = flagCases[3].record;
  roads.units[0].recordFlags = flagCases[4].record;
  Write({roads, zips});

  ASSERT_TRUE(Load());
  ASSERT_EQ(doc->UnitCount, 4);
  // This is a slot number, not a layer code. Zips is the one candidate here, and the program
  // context must receive the same value as the view.
  EXPECT_EQ(view->AlignmentLayer, 2);
  EXPECT_EQ(Program().AlignmentLayer, 2);

  const MapUnit& road = doc->Units[1];
  EXPECT_STREQ(road.Code, "R1");
  EXPECT_EQ(road.Layer, 1);
  EXPECT_EQ(road.Level, LEVEL_UNIT);
  // The first unit record follows the layer header directly, so its offset equals the header's
  // size.
  EXPECT_EQ(road.FileOffset, sizeof(LayerRecord));
  EXPECT_EQ(road.Item, 0);  // not an alignment layer
  EXPECT_EQ(road.NameLabelShown, 1);  // a point of a layer that is not of polygons
  EXPECT_EQ(road.Flags, flagCases[4].unit);

  EXPECT_EQ(doc->Units[2].Flags, flagCases[0].unit);
  EXPECT_EQ(doc->Units[3].Flags, flagCases[2].unit);
  EXPECT_EQ(doc->Units[4].Flags, flagCases[3].unit);
  EXPECT_EQ(doc->Units[4].NameLabelShown, 0);  // a point of a polygon layer
  EXPECT_EQ(doc->Units[2].LayerCode, 600104);
  // Geometry is indexed by unit number like Units. Unit 2 is the square from 0 to 1 and unit 3 the
  // one that starts at 1.
  EXPECT_EQ(doc->Geometry[2].MaxX, 1.0f);
  EXPECT_EQ(doc->Geometry[3].MinX, 1.0f);

  // Every unit has a code entry; only named units have a name entry.
  EXPECT_EQ(IndexEntries(doc->CodeIndex, doc->CodeIndexCount),
            (std::vector<std::string>{"10001/600104/2", "10002/600104/3", "10003/600104/4", "R1/40/1"}));
  const std::span<const UnitIndexEntry> names = doc->SortedNameIndex();
  EXPECT_EQ(IndexEntries(names.data(), static_cast<int>(names.size())),
            (std::vector<std::string>{"Dot/600104/4", "Exit/40/1", "Midtown/600104/2"}));

  // The alignment layer's units belong to the unassigned territory in load order.
  EXPECT_EQ(zw::test::MemberUnits(*doc, 3), (std::vector<int>{2, 3, 4}));
  EXPECT_TRUE(zw::test::ChainsConsistent(*doc));
}

// First is a candidate too and comes earlier, so the choice survives only if the load respects a
// value already in the view. That is why the document and view are made before the load here.
TEST_F(CartographyLoad, AlignmentLayerChosenBeforeIsKept) {
  FixtureLayer first = MakeFixtureLayer(1, "First", SHAPE_POLYGON, LAYER_ALIGNMENT_CANDIDATE);
  first.units = {SquareUnit("F", "", 0, 0)};
  FixtureLayer second = MakeFixtureLayer(2, "Second", SHAPE_POLYGON, LAYER_ALIGNMENT_CANDIDATE);
  second.units = {SquareUnit("S", "", 5, 5, 2)};
  Write({first, second});
  MakeDocument();
  view->AlignmentLayer = 2;

  ASSERT_TRUE(Load());
  EXPECT_EQ(view->AlignmentLayer, 2);
  // The extent follows the alignment layer only.
  EXPECT_EQ(view->Extent[0], 5.0f);
  // Second is a square of side 2 at 5,5, hence 5 to 7. The square of First at 0,0 would have
  // pulled the minimum down to 0.
  EXPECT_EQ(view->Extent[1], 7.0f);
}

// A first part count of 0 already says that no parts follow, so such a unit has no closing count
// after its record. Empty units stand both before and after a normal one, the last of them at the
// very end of the file.
TEST_F(CartographyLoad, UnitWithoutPartsTakesExactly68Bytes) {
  FixtureLayer layer = MakeFixtureLayer(3, "Sparse", SHAPE_POLYGON);
  zw::cart::UnitSpec empty;
  empty.code = "E";
  empty.geometry.ShapeType = SHAPE_POLYGON;
  layer.units = {empty, SquareUnit("S", "", 0, 0), empty};
  Write({layer});

  ASSERT_TRUE(Load());
  ASSERT_EQ(doc->UnitCount, 3);
  EXPECT_EQ(CountMapUnits(), 3u);
  EXPECT_EQ(doc->Units[1].FileOffset, 376u);
  EXPECT_EQ(doc->Units[2].FileOffset, 376u + 68u);
  // The square takes its 68-byte record, five points of 8 bytes, and a 4-byte count of zero that
  // ends the parts: 112 bytes in all. Unit 3 therefore starts at 376 + 68 + 112 = 556.
  EXPECT_EQ(doc->Units[3].FileOffset, 376u + 68u + 68u + 5 * 8 + 4);
  EXPECT_EQ(doc->Units[1].Area, 0.0f);
  EXPECT_EQ(zw::File::SizeOf(LayerPath("Sparse")), doc->Units[3].FileOffset + 68u);
}

struct AreaCase {
  const char* what;
  int16_t shapeType;
  std::vector<std::vector<MapPointF>> parts;
  float area;
};

// Each ring's area is made positive before it is added: 3 and 1 give 4, where signed areas would
// give 2 because the second ring runs the other way. The shape type matters as well: the line
// would enclose 1.5 if it were closed, yet keeps 0.
TEST_F(CartographyLoad, AreasAddEveryPolygonPartAsAbsoluteValue) {
  const AreaCase cases[] = {
      {"two parts 3 + 1, the second clockwise", SHAPE_POLYGON,
       {{{0, 0}, {3, 0}, {3, 1}, {0, 1}}, {{0, 0}, {0, 1}, {1, 1}, {1, 0}}}, 4.0f},
      {"concave ring", SHAPE_POLYGON, {{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}}, 3.0f},
      {"two-point part", SHAPE_POLYGON, {{{0, 0}, {5, 5}}}, 0.0f},
      {"shape type 4 keeps no area", SHAPE_POLYGON4, {{{0, 0}, {3, 0}, {3, 1}, {0, 1}}}, 0.0f},
      {"a line keeps no area", SHAPE_LINE, {{{0, 0}, {3, 0}, {3, 1}}}, 0.0f},
  };
  FixtureLayer layer = MakeFixtureLayer(4, "Areas", SHAPE_POLYGON);
  for (const AreaCase& c : cases) layer.units.push_back(zw::test::PolygonUnit(c.what, c.parts, c.shapeType));
  Write({layer});

  ASSERT_TRUE(Load());
  ASSERT_EQ(doc->UnitCount, static_cast<int>(std::size(cases)));
  // Unit numbers start at 1, so case i is unit i + 1.
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_FLOAT_EQ(doc->Units[i + 1].Area, cases[i].area) << cases[i].what;
}

// --- extent -----------------------------------------------------------------

struct ExtentCase {
  int displayAKHI;  // -1: not set
  // Minimum X, maximum X, minimum Y, maximum Y.
  float extent[4];
};

class ExtentByDisplayAKHI : public CartographyLoad,
                            public testing::WithParamInterface<ExtentCase> {};

// The last argument of SquareUnit is the state. Without the setting, Z7 and Z8 alone count and
// cover 0 to 2 both ways. With it, Z2 at -10,50 gives the minimum X of -10 and the maximum Y of
// 51, and Z15 at 20,-30 gives the other two, 21 and -30.
TEST_P(ExtentByDisplayAKHI, StatesTwoAndFifteenCountOnlyWhenAsked) {
  const ExtentCase c = GetParam();
  FixtureLayer states = MakeFixtureLayer(1, "States", SHAPE_POLYGON);
  states.units = {SquareUnit("FAR", "", 100, 100)};  // other layers never count
  FixtureLayer zips = MakeFixtureLayer(2, "Zips", SHAPE_POLYGON, LAYER_ALIGNMENT_CANDIDATE);
  zips.units = {SquareUnit("Z7", "", 0, 0, 1, 7), SquareUnit("Z2", "", -10, 50, 1, 2),
                SquareUnit("Z15", "", 20, -30, 1, 15), SquareUnit("Z8", "", 1, 1, 1, 8)};
  Write({states, zips});
  if (c.displayAKHI >= 0) zw::WriteSetting("DisplayAKHI", c.displayAKHI);

  ASSERT_TRUE(Load());
  for (int i = 0; i < 4; ++i) EXPECT_EQ(view->Extent[i], c.extent[i]) << "extent " << i;
  // The view starts on the middle of the extent. In the widest case that is X = (-10 + 21) / 2 =
  // 5.5 and Y = (-30 + 51) / 2 = 10.5.
  EXPECT_FLOAT_EQ(view->CenterX, (c.extent[0] + c.extent[1]) * 0.5f);
  EXPECT_FLOAT_EQ(view->CenterY, (c.extent[2] + c.extent[3]) * 0.5f);
  // The load sets the previous position and zoom along with the current ones, so they start out
  // equal.
  EXPECT_EQ(view->PrevCenterX, view->CenterX);
  EXPECT_EQ(view->PrevZoom, view->Zoom);
}

INSTANTIATE_TEST_SUITE_P(Settings, ExtentByDisplayAKHI,
                         testing::Values(ExtentCase{-1, {0, 2, 0, 2}}, ExtentCase{0, {0, 2, 0, 2}},
                                         ExtentCase{1, {-10, 21, -30, 51}}));

// --- the unit limit -----------------------------------------------------------

struct LimitCase {
  // Reaching the limit already counts as too many: the seven units of this test fail at 7 and load
  // at 8, so at most limit - 1 units fit.
  int limit;
  bool reached;
  // The layer in which the limit is met is included. With limit 5 the fifth unit is B2, in the
  // second layer; with limit 7 it is D1, in the third.
  int layersLoaded;
};

class UnitLimit : public CartographyLoad, public testing::WithParamInterface<LimitCase> {};

TEST_P(UnitLimit, ReachingItLeavesTheDocumentEmptyAndConsistent) {
  const LimitCase c = GetParam();
  FixtureLayer a = MakeFixtureLayer(1, "A", SHAPE_POLYGON, LAYER_ALIGNMENT_CANDIDATE);
  a.units = {SquareUnit("A1", "a", 0, 0), SquareUnit("A2", "b", 1, 0), SquareUnit("A3", "c", 2, 0)};
  FixtureLayer b = MakeFixtureLayer(2, "B", SHAPE_POLYGON, LAYER_ALIGNMENT_CANDIDATE);
  b.units = {SquareUnit("B1", "d", 0, 1), SquareUnit("B2", "e", 1, 1), SquareUnit("B3", "f", 2, 1)};
  FixtureLayer d = MakeFixtureLayer(3, "D", SHAPE_POINT);
  d.units = {PointUnit("D1", "g", 0, 0)};
  Write({a, b, d});
  // Set ahead of Load(), which also constructs the document, so the limit is in force from
  // construction on.
  SetUnitLimitForTesting(c.limit);

  // Meeting the limit does not make the load fail. The user is told once, and no stored unit,
  // index entry or chain link remains, while the layers stay counted.
  ASSERT_TRUE(Load());
  EXPECT_EQ(MessagesWithText(zw::LoadString(10033)), c.reached ? 1 : 0);
  EXPECT_EQ(doc->LayerCount, c.layersLoaded);
  if (c.reached) {
    ExpectNoUnits();
    // FLT_MAX is the starting value of a minimum into which no unit has been counted.
    EXPECT_EQ(view->Extent[0], FLT_MAX);
  } else {
    EXPECT_EQ(doc->UnitCount, 7);
    // Both candidate layers put their units into the unassigned territory, not just the one chosen
    // for alignment: three from A and three from B. D is not a candidate, so D1 is no member.
    EXPECT_EQ(zw::test::MemberUnits(*doc, 3).size(), 6u);
  }
}

INSTANTIATE_TEST_SUITE_P(Limits, UnitLimit,
                         testing::Values(LimitCase{5, true, 2}, LimitCase{4, true, 2},
                                         LimitCase{7, true, 3}, LimitCase{8, false, 3}));

// The file grows from 2 to 40 units between the counting and the load. The room reserved is fixed
// by then, so the third unit finds no place, and the load ends in the way a reached unit limit
// does, with the same message.
TEST_F(CartographyLoad, NeverStoresMoreUnitsThanWereReserved) {
  FixtureLayer a = MakeFixtureLayer(1, "Grows", SHAPE_POLYGON, LAYER_ALIGNMENT_CANDIDATE);
  a.units = {SquareUnit("1", "", 0, 0), SquareUnit("2", "", 1, 0)};
  Write({a});
  MakeDocument();  // reserves for the two units counted now
  ASSERT_EQ(doc->UnitCapacity(), 2u);
  for (int i = 3; i <= 40; ++i) a.units.push_back(SquareUnit(std::to_string(i), "", 0, 0));
  Write({a});

  ASSERT_TRUE(Load());
  EXPECT_EQ(MessagesWithText(zw::LoadString(10033)), 1);
  ExpectNoUnits();
}

TEST_F(CartographyLoad, RefusedCommitEndsTheLoadWithTheOutOfMemoryMessage) {
  FixtureLayer a = MakeFixtureLayer(1, "Big", SHAPE_POLYGON, LAYER_ALIGNMENT_CANDIDATE);
  for (int i = 1; i <= 300; ++i) a.units.push_back(SquareUnit(std::to_string(i), "n", 0, 0));
  Write({a});
  // Made before the limit is set, so that it is the load and not the construction that is refused
  // memory.
  MakeDocument();
  // One page for each per-unit array: the units' second page is refused.
  zw::vm::SetLimitsForTesting(0, 9 * zw::vm::PageSize());

  // Unlike the unit limit, a refused commit makes the load return false, but the units are cleared
  // in the same way.
  EXPECT_FALSE(Load());
  EXPECT_EQ(MessagesWithText(zw::LoadString(10080)), 1);
  ExpectNoUnits();
}

// --- damaged layer files ------------------------------------------------------

struct DamageCase {
  const char* what;
  std::vector<uint8_t> tail;
  bool wholeUnitAfter;  // a whole unit follows the damage (cut-off tails end the file)
};

// GoogleTest finds this function by its name and uses it to describe a parameter; without it a
// failure would show the raw bytes of the case.
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.what; }

// RawUnitBlock takes the code, the first part count, the number of points really written and the
// counts that follow them. In the case of 8,001 all the points are present, so nothing but the
// ceiling of 8,000 makes the block wrong.
std::vector<DamageCase> DamageCases() {
  using zw::test::RawUnitBlock;
  std::vector<uint8_t> partial = RawUnitBlock("P", 0, 0, {});
  // Leaves 30 of the record's 68 bytes.
  partial.resize(30);
  std::vector<uint8_t> cutPoints = RawUnitBlock("C", 4, 0, {});
  // Four points need 32 bytes and just 20 follow the record, so the file ends in the middle of the
  // third point.
  cutPoints.resize(cutPoints.size() + 20);
  return {
      {"negative first count", RawUnitBlock("N", -1, 0, {}), true},
      {"first count above 8,000", RawUnitBlock("O", 8001, 8001, {0}), true},
      {"negative second count", RawUnitBlock("S", 4, 4, {-5, 0}), true},
      {"second count above 8,000", RawUnitBlock("T", 4, 4, {9000}), true},
      {"points cut off", cutPoints, false},
      {"record cut off", partial, false},
      {"no end count", RawUnitBlock("E", 4, 4, {}), false},
  };
}

class DamagedLayerFile : public CartographyLoad,
                         public testing::WithParamInterface<DamageCase> {};

// Damage ends the reading of its own layer and not the whole load. H1 and H2 stay, the rest of
// Hurt is ignored, because a wrong count hides where the next record starts, and F1 still loads as
// unit 3.
TEST_P(DamagedLayerFile, StopsAtTheLastWholeUnitAndSaysSoOnce) {
  FixtureLayer hurt = MakeFixtureLayer(1, "Hurt", SHAPE_POLYGON, LAYER_ALIGNMENT_CANDIDATE);
  hurt.units = {SquareUnit("H1", "", 0, 0), SquareUnit("H2", "", 1, 0)};
  FixtureLayer fine = MakeFixtureLayer(2, "Fine", SHAPE_POINT);
  fine.units = {PointUnit("F1", "", 0, 0)};
  Write({hurt, fine});
  ASSERT_TRUE(zw::test::AppendBytes(LayerPath("Hurt"), GetParam().tail));
  // A whole unit after the damage must not be read either.
  if (GetParam().wholeUnitAfter) {
    // After a cut-off tail these bytes would pass for the missing ones, so the block is added just
    // where a count is wrong.
    ASSERT_TRUE(zw::test::AppendBytes(LayerPath("Hurt"), zw::test::RawUnitBlock("AFTER", 0, 0, {})));
  }

  ASSERT_TRUE(Load());
  EXPECT_EQ(doc->UnitCount, 3);
  EXPECT_STREQ(doc->Units[2].Code, "H2");
  EXPECT_STREQ(doc->Units[3].Code, "F1");
  // The document reserves its room by counting the files, so the count has to stop at the same
  // unit as the load.
  EXPECT_EQ(CountMapUnits(), 3u);  // the count agrees with the load
  EXPECT_EQ(MessagesContaining(LayerPath("Hurt")), 1);
  EXPECT_EQ(ui.Messages().size(), 1u);
  EXPECT_TRUE(zw::test::ChainsConsistent(*doc));
}

INSTANTIATE_TEST_SUITE_P(Tails, DamagedLayerFile, testing::ValuesIn(DamageCases()),
                         [](const testing::TestParamInfo<DamageCase>& info) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so the index is used and not the description.
                           return "case" + std::to_string(info.index);
                         });

TEST_F(CartographyLoad, PartOfExactly8000PointsIsWhole) {
  FixtureLayer layer = MakeFixtureLayer(1, "Wide", SHAPE_LINE);
  zw::cart::UnitSpec line;
  line.code = "W";
  line.geometry.ShapeType = SHAPE_LINE;
  // Two full parts put the largest allowed count both into the unit record and into the count
  // after the first part. The point unit behind them is found only if the reader steps over
  // exactly 16,000 points.
  line.parts.assign(2, std::vector<MapPointF>(kMaxPartPoints, MapPointF{1, 1}));
  layer.units = {line, PointUnit("Q", "", 0, 0)};
  Write({layer});

  ASSERT_TRUE(Load());
  EXPECT_EQ(doc->UnitCount, 2);
  EXPECT_TRUE(ui.Messages().empty());
}

// --- the arrays and indexes of a shuffled map -------------------------------------

// Maps made to trouble the index sorts, four layers (one with a negative
// layer code) in shuffled unit order.
enum class MapKind {
  // Units that share a name within a layer and a state, codes that differ
  // only in letter case, codes of every byte value.
  EqualEntries,
  // No two entries equal; codes and names sharing prefixes longer than 8 bytes.
  AllDistinct,
  // Distinct but for codes that differ only in letter case.
  CaseTwins,
};

// The seed is fixed, so a kind gives the same map on each run. The expected hashes depend on the
// exact sequence of draws from rng: adding, dropping or moving one changes what follows it.
std::vector<FixtureLayer> ShuffledMap(MapKind kind) {
  std::mt19937 rng(1105);
  auto pick = [&rng](const std::vector<std::string>& from) { return from[rng() % from.size()]; };
  // Gives states from -5 to 54, negative ones included. The draw is unsigned, so it is converted
  // to int before 5 is taken off; otherwise 0 - 5 would wrap to a huge number.
  auto state = [&rng] { return static_cast<int16_t>(static_cast<int>(rng() % 60) - 5); };
  auto square = [&rng](const std::string& code, const std::string& name, int16_t st) {
    return SquareUnit(code, name, static_cast<float>(rng() % 200), static_cast<float>(rng() % 100),
                      1.0f + static_cast<float>(rng() % 3), st);
  };
  auto numbered = [](const char* format, int n) {
    char text[24];
    std::snprintf(text, sizeof text, format, n);
    return std::string(text);
  };
  const bool equal = kind == MapKind::EqualEntries;
  const std::vector<std::string> towns = {"Springfield", "SPRINGFIELD", "springfield", "Franklin", "Clinton",
                                          "Washington Heights", "Washington Heights N", "Washington", "", "Ab"};

  FixtureLayer regions = MakeFixtureLayer(-7, "Regions", SHAPE_POLYGON);
  for (int n = 0; n < 60; ++n)
    regions.units.push_back(equal ? square(pick({"ne", "NE", "Ne", "se", "SE", "w"}), pick({"North", "north", ""}),
                                           state())
                                  : square(numbered("R%02d", n), numbered("Region %02d", n), state()));

  // The flags carry a code width of 5, and the codes made below are all five characters long.
  FixtureLayer counties = MakeFixtureLayer(600101, "Counties", SHAPE_POLYGON, 5u << LAYER_CODE_WIDTH_SHIFT);
  for (int n = 0; n < 1500; ++n) {
    const bool twins = kind == MapKind::CaseTwins;
    // For EqualEntries, 1,500 draws from 3,000 numbers make repeated codes likely, and each
    // seventh unit has an A in last place. For CaseTwins, n / 2 gives two neighbours the same
    // code: 6 and 7 both give 0003A.
    std::string code = equal ? numbered(n % 7 ? "%05d" : "%04dA", static_cast<int>(rng() % 3000))
                             : numbered(twins ? "%04dA" : "%05d", twins ? n / 2 : n);
    // This turns the second twin into lower case, so unit 7 becomes 0003a. In EqualEntries it
    // overwrites the last character of each eleventh code, for example 01234 to 0123a.
    if ((equal && n % 11 == 0) || (twins && n % 2)) code.back() = 'a';
    // Four states and ten town texts over 1,500 units leave many entries alike in name, layer and
    // state when the kind is EqualEntries.
    counties.units.push_back(square(code, equal ? pick(towns) : numbered("Springfield %04d", n),
                                    static_cast<int16_t>(rng() % 4)));
  }

  FixtureLayer zips = MakeFixtureLayer(600104, "Zips", SHAPE_POLYGON, LAYER_ALIGNMENT_CANDIDATE);
  // Both code patterns avoid repeats within the layer. The long one holds n % 13 and n % 997,
  // which together repeat only after 12,961 values; 11 characters and the NUL just fill the
  // buffer. The short one multiplies by 37, which shares no factor with 100,000, so wrapping
  // causes no repeat: 2703 gives 100011 and then 00011.
  for (int n = 0; n < 3000; ++n) {
    char code[12];
    if (n % 5 == 0)
      std::snprintf(code, sizeof code, "%cB%02dCDEF%03d", n % 2 ? 'a' : 'A', n % 13, n % 997);
    else
      std::snprintf(code, sizeof code, "%05d", n * 37 % 100000);
    zips.units.push_back(square(code, equal ? pick(towns) : numbered("Washington H %05d", n), state()));
  }

  FixtureLayer points = MakeFixtureLayer(40, "Points", SHAPE_POINT);
  for (int n = 0; n < 500; ++n) {
    std::string code = numbered("P%04d", n);
    if (equal) {
      code.assign(1 + rng() % 11, ' ');
      // Bytes run from 1 to 255. Zero is left out because it would end the code early, and values
      // above 127 test how the sort treats bytes that may be negative as char.
      for (char& ch : code) ch = static_cast<char>(1 + rng() % 255);
    }
    // Two thirds of the points have no name and so add nothing to the name index.
    points.units.push_back(PointUnit(code, n % 3 ? "" : (equal ? pick(towns) : numbered("Point %d", n)),
                                     static_cast<float>(n), 0.0f));
  }

  std::vector<FixtureLayer> layers = {regions, counties, zips, points};
  // Units are shuffled within their layer and the layers keep their order, so the first unit
  // number of each layer can be worked out from the sizes.
  for (FixtureLayer& layer : layers) std::shuffle(layer.units.begin(), layer.units.end(), rng);
  return layers;
}

// Unit blocks whose code fills all 12 bytes and whose name all 20, with no
// NUL in either: the code index keeps the whole code, the unit record 11
// bytes; the name index keeps 19 bytes of the name.
std::vector<uint8_t> FullFieldBlocks() {
  // The first and third codes differ in the twelfth byte alone: their unit records hold the same
  // 11 characters, while the code index can still tell them apart.
  std::vector<uint8_t> out;
  const char* codes[] = {"ABCDEFGHIJKL", "abcdefghijkm", "ABCDEFGHIJKN", "00000000000Z"};
  const char* names[] = {"Washington Heights W", "Washington Heights X", "Washington Heights Y",
                         "Washington Heights Z"};
  for (int n = 0; n < 4; ++n) {
    LayerFileUnit rec{};
    // Copies the size of the field and not of the literal, so the closing NUL stays behind. The
    // first part count remains 0 from the initialiser, which makes each record a whole unit
    // without points.
    std::memcpy(rec.Code, codes[n], sizeof rec.Code);
    std::memcpy(rec.Name, names[n], sizeof rec.Name);
    rec.Geometry.ShapeType = SHAPE_POLYGON;
    // States 9 to 12 give these four a definite order in the name index although their stored
    // names are equal.
    rec.Geometry.StateCode = static_cast<int16_t>(9 + n);  // the index keeps 19 bytes of the names: all alike
    const auto* bytes = reinterpret_cast<const uint8_t*>(&rec);
    out.insert(out.end(), bytes, bytes + sizeof rec);
  }
  return out;
}

// The running hash goes in and comes out, so several blocks can be chained into one value, and the
// order of the calls is part of the result.
uint64_t Fnv1a(uint64_t hash, const void* data, size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) hash = (hash ^ p[i]) * 0x100000001b3ull;
  return hash;
}

// Everything the load leaves in the document and the view, in one number.
uint64_t LoadedStateHash(CZonewrightDoc& doc, const CViewCore& view) {
  const std::span<const UnitIndexEntry> names = doc.SortedNameIndex();
  const int32_t counts[] = {doc.UnitCount, doc.CodeIndexCount, static_cast<int32_t>(names.size()), doc.ItemCount,
                            doc.LayerCount, view.AlignmentLayer, doc.IsModified(), view.NoTreeRefresh};
  // One more than the unit count, because slot 0 is in front of unit 1 and is hashed too.
  const size_t units = static_cast<size_t>(doc.UnitCount) + 1;
  // The hash covers raw memory, including padding and the unused ends of text fields. The load
  // must leave the same bytes there each time, and a change to the layout of a hashed record
  // changes the expected values.
  uint64_t h = Fnv1a(0xcbf29ce484222325ull, counts, sizeof counts);
  h = Fnv1a(h, doc.Units, units * sizeof(MapUnit));
  h = Fnv1a(h, doc.Geometry, units * sizeof(UnitGeometry));
  for (const uint32_t* words : doc.UnitWords) h = Fnv1a(h, words, units * sizeof(uint32_t));
  h = Fnv1a(h, doc.CodeIndex, static_cast<size_t>(doc.CodeIndexCount) * sizeof(UnitIndexEntry));
  h = Fnv1a(h, names.data(), names.size() * sizeof(UnitIndexEntry));
  h = Fnv1a(h, doc.Items, static_cast<size_t>(doc.ItemCount + 1) * sizeof(HierarchyItem));
  h = Fnv1a(h, view.Extent, sizeof view.Extent);
  h = Fnv1a(h, view.FirstUnit, sizeof view.FirstUnit);
  return h;
}

// The index entries as the loader has always made them, straight from the
// layer files, sorted by the fixed-stack quicksort.
struct ReferenceIndexes {
  std::vector<UnitIndexEntry> codes, names;
};

// Builds both indexes without the loader's own code for storing units, then sorts them as a
// reference. The document must already be loaded, since the name order needs its states.
ReferenceIndexes ReadReferenceIndexes(const std::string& programDir, CZonewrightDoc& doc) {
  ReferenceIndexes ref;
  std::vector<CartographyEntry> table;
  EXPECT_TRUE(ReadCartographyTable(programDir + kCartographyTable, table));
  uint32_t unit = 0;
  for (const CartographyEntry& layer : table) {
    zw::MappedFile file;
    // A layer without a file adds no units, so the running unit number stays in step with the
    // loader's.
    if (!file.Open(LayerFilePath(programDir, layer.name))) continue;
    const uint8_t* data = file.Data();
    for (uint64_t pos = sizeof(LayerRecord); pos + sizeof(LayerFileUnit) <= file.Size();) {
      LayerFileUnit rec;
      std::memcpy(&rec, data + pos, sizeof rec);
      // Counts on across layers and starts at 1, like the document's unit numbers.
      ++unit;
      auto append = [&](std::vector<UnitIndexEntry>& index, const char* text, size_t size) {
        // Cleared first, because SameEntries compares whole entries byte by byte, unused text
        // bytes included.
        UnitIndexEntry e{};
        zw::CopyToField(e.Text, sizeof e.Text, zw::FieldText(text, size));
        e.LayerCode = layer.layerCode;
        e.Unit = unit;
        index.push_back(e);
      };
      // A 12-byte code may fill its field with no NUL, so the size is passed along to bound the
      // text.
      append(ref.codes, rec.Code, sizeof rec.Code);
      if (rec.Name[0] != '\0') append(ref.names, rec.Name, sizeof rec.Name);
      pos += sizeof rec;
      // A part is n points of 8 bytes followed by the count of the next part, and a count of 0
      // ends the unit. For a ring of five points, 40 bytes are skipped, the 0 is read and 4 more
      // bytes lead to the next record. The walk expects whole units, as the fixtures write them.
      for (int32_t n = rec.Geometry.FirstPartCount; n != 0;) {
        pos += 8 * static_cast<uint64_t>(n);
        std::memcpy(&n, data + pos, 4);
        pos += 4;
      }
    }
  }
  EXPECT_TRUE(zw::test::ReferenceSort(ref.codes.data(), ref.codes.size(), sizeof(UnitIndexEntry), CompareUnitCodes)
                  .fitted);
  // The comparison function receives just two entries, and an entry holds no state. The scope
  // supplies the document to look states up in and has to last as long as the sort.
  const NameOrderScope states(doc);
  EXPECT_TRUE(zw::test::ReferenceSort(ref.names.data(), ref.names.size(), sizeof(UnitIndexEntry), CompareUnitNames)
                  .fitted);
  return ref;
}

// Stricter than being sorted alike: entries that compare equal must also stand in the same order,
// because their unit numbers are among the bytes compared. The size test comes first so that
// memcmp stays within both arrays.
bool SameEntries(std::span<const UnitIndexEntry> ours, const std::vector<UnitIndexEntry>& theirs) {
  return ours.size() == theirs.size() && std::memcmp(ours.data(), theirs.data(), ours.size_bytes()) == 0;
}

// What the load of each map gave before its sorts and commits were made
// faster: computed by that code with LoadedStateHash.
struct ShuffledMapCase {
  MapKind kind;
  // Belongs to the exact map, the appended blocks and the record layouts, so a change to one of
  // these needs a new value.
  uint64_t hash;
  bool equalCodes, equalNames;  // the map holds entries that compare equal
};

const char* KindName(MapKind kind) {
  static const char* const kNames[] = {"EqualEntries", "AllDistinct", "CaseTwins"};
  // The names must stay in the order of the enumerators, as the value of the kind is the index.
  return kNames[static_cast<int>(kind)];
}
std::string ShuffledMapName(const testing::TestParamInfo<ShuffledMapCase>& info) { return KindName(info.param.kind); }
void PrintTo(const ShuffledMapCase& c, std::ostream* os) { *os << KindName(c.kind); }

class ShuffledMapLoad : public CartographyLoad, public testing::WithParamInterface<ShuffledMapCase> {};

TEST_P(ShuffledMapLoad, LoadsIntoTheArraysAndOrderItAlwaysHad) {
  const ShuffledMapCase c = GetParam();
  Write(ShuffledMap(c.kind));
  ASSERT_TRUE(zw::test::AppendBytes(LayerPath("Zips"), FullFieldBlocks()));
  ASSERT_TRUE(Load());
  // 60 regions, 1,500 counties, 3,000 zips and 500 points make 5,060, and the four full-field
  // blocks bring it to 5,064. The blocks follow the zips, so the first of them is unit 60 + 1,500
  // + 3,000 + 1 = 4,561.
  ASSERT_EQ(doc->UnitCount, 5064);

  const ReferenceIndexes ref = ReadReferenceIndexes(ProgramDir(), *doc);
  ASSERT_EQ(doc->CodeIndexCount, static_cast<int32_t>(ref.codes.size()));
  EXPECT_TRUE(SameEntries({doc->CodeIndex, ref.codes.size()}, ref.codes));
  EXPECT_TRUE(SameEntries(doc->SortedNameIndex(), ref.names));
  // Looking at neighbours is enough because the list is sorted, which puts entries that compare
  // equal side by side.
  auto hasEqualNeighbours = [](const std::vector<UnitIndexEntry>& v, int (*compare)(const void*, const void*)) {
    for (size_t k = 1; k < v.size(); ++k)
      if (compare(&v[k - 1], &v[k]) == 0) return true;
    return false;
  };
  // Checks the map itself: if the generator stopped producing ties, the comparison above would no
  // longer say anything about their order. CaseTwins has equal codes because this order ignores
  // letter case.
  EXPECT_EQ(hasEqualNeighbours(ref.codes, CompareUnitCodes), c.equalCodes);
  {
    const NameOrderScope states(*doc);
    EXPECT_EQ(hasEqualNeighbours(ref.names, CompareUnitNames), c.equalNames);
  }
  // The first block whose code fills its field: the unit record keeps 11
  // bytes of it, the index all 12.
  EXPECT_STREQ(doc->Units[4561].Code, "ABCDEFGHIJK");
  // Searched by unit number, as the entry's place depends on the sort.
  const UnitIndexEntry* full = std::find_if(doc->CodeIndex, doc->CodeIndex + doc->CodeIndexCount,
                                            [](const UnitIndexEntry& e) { return e.Unit == 4561; });
  EXPECT_STREQ(full->Text, "ABCDEFGHIJKL");
  EXPECT_EQ(LoadedStateHash(*doc, *view), c.hash);

  // A second load into the same document, over slots holding the first
  // load's values and a stranger's words, leaves the same state.
  for (uint32_t* words : doc->UnitWords)
    for (int u = 1; u <= doc->UnitCount; ++u) words[u] = 0xDEADBEEF;
  ASSERT_TRUE(Load());
  // An equal hash means that each leftover word was overwritten and that no index entry or member
  // was added twice.
  EXPECT_EQ(LoadedStateHash(*doc, *view), c.hash);
}

INSTANTIATE_TEST_SUITE_P(Maps, ShuffledMapLoad,
                         testing::Values(ShuffledMapCase{MapKind::EqualEntries, 9106952586434416731ull, true, true},
                                         ShuffledMapCase{MapKind::AllDistinct, 9305088055614794384ull, false, false},
                                         ShuffledMapCase{MapKind::CaseTwins, 18321070849751923276ull, true, false}),
                         ShuffledMapName);

// --- reloading and the password list -------------------------------------------

TEST_F(CartographyLoad, ReloadReplacesTheFirstLoad) {
  FixtureLayer a = MakeFixtureLayer(1, "Again", SHAPE_POLYGON, LAYER_ALIGNMENT_CANDIDATE);
  a.units = {SquareUnit("1", "x", 0, 0), SquareUnit("2", "y", 1, 0)};
  Write({a});
  ASSERT_TRUE(Load());
  // Marks left in the loaded records, which the second load has to clear.
  doc->Units[1].LabelWords[0] = 77;
  doc->Units[2].LastJournalPos = 1234;
  // The same number of units, but the second now has a longer ring.
  a.units[1] = zw::test::PolygonUnit("2", {{{1, 0}, {2, 0}, {2, 1}, {1.5f, 1.5f}, {1, 1}, {1, 0}}});
  Write({a});

  ASSERT_TRUE(Load());
  EXPECT_EQ(doc->LayerCount, 1);
  EXPECT_EQ(doc->UnitCount, 2);
  EXPECT_EQ(doc->CodeIndexCount, 2);
  EXPECT_EQ(doc->Units[1].LabelWords[0], 0);
  EXPECT_EQ(doc->Units[2].LastJournalPos, 0u);
  ASSERT_TRUE(view->LayerFiles[1]);
  // The open mapping must be of the rewritten, longer file and not of the first one.
  EXPECT_EQ(view->LayerFiles[1]->map.Size(), zw::File::SizeOf(LayerPath("Again")));
  // The new ring is a square of area 1 with a triangle of base 1 and height 0.5 on top: 1 + 0.25.
  EXPECT_FLOAT_EQ(doc->Units[2].Area, 1.25f);
  // Each unit is listed once, so the first load's members were removed before the units were added
  // again.
  EXPECT_EQ(zw::test::MemberUnits(*doc, 3), (std::vector<int>{1, 2}));
  EXPECT_TRUE(zw::test::ChainsConsistent(*doc));
}

TEST_F(CartographyLoad, AMissingPasswordListStopsTheLoadBeforeAnyLayer) {
  FixtureLayer a = MakeFixtureLayer(1, "Locked", SHAPE_POLYGON, LAYER_ALIGNMENT_CANDIDATE);
  a.units = {SquareUnit("1", "", 0, 0)};
  Write({a});
  Program().DocPath = WorkDir() + "locked.atr";
  JournalHeader header{};
  header.Version = kJournalVersion;
  header.Word4 = header.Word8 = 1;
  zw::CopyToField(header.OwnPath, sizeof header.OwnPath, WorkDir() + "locked.aln");
  // The journal names a password list that this test does not create; that alone is what stops the
  // load.
  zw::CopyToField(header.PasswordListPath, sizeof header.PasswordListPath, WorkDir() + "locked.alk");
  // The journal ends with its header, so it holds no entries.
  header.SavedLength = sizeof header;
  {
    // The block ends the file object's life before the load looks at the journal.
    zw::File journal;
    ASSERT_TRUE(journal.Open(WorkDir() + "locked.aln", zw::File::kReadWrite | zw::File::kCreate));
    ASSERT_TRUE(journal.Write(&header, sizeof header));
  }
  MakeDocument();
  // Sets the flag so that the check below shows the failed load clearing it.
  doc->MarkModified();

  EXPECT_FALSE(Load());
  EXPECT_TRUE(ui.PasswordPrompts().empty()) << "no list, no password to ask for";
  EXPECT_EQ(doc->LayerCount, 0);
  EXPECT_EQ(doc->UnitCount, 0);
  EXPECT_FALSE(doc->IsModified());
  EXPECT_FALSE(doc->Locked);
  EXPECT_TRUE(Program().NoDocument);
  // MakeDocument had set this pointer, so the failed load must have cleared it, although the
  // fixture still owns the document.
  EXPECT_EQ(g_pDoc, nullptr);
  // The refused load must not have written to the journal.
  EXPECT_EQ(zw::File::SizeOf(WorkDir() + "locked.aln"), sizeof header);
  Program().DocPath.clear();
}

// The counterpart to the test above: nothing here names a password list, so the document loads
// unlocked, as user 0 and without a prompt.
TEST_F(CartographyLoad, JournalWithoutPasswordListLoadsUnlocked) {
  FixtureLayer a = MakeFixtureLayer(1, "Open", SHAPE_POLYGON, LAYER_ALIGNMENT_CANDIDATE);
  a.units = {SquareUnit("1", "", 0, 0)};
  Write({a});

  ASSERT_TRUE(Load());
  EXPECT_FALSE(doc->Locked);
  EXPECT_EQ(doc->CurrentUser, 0);
  EXPECT_FALSE(Program().NoDocument);
  EXPECT_EQ(g_pDoc, doc.get());
  EXPECT_EQ(doc->UnitCount, 1);
  EXPECT_TRUE(ui.Messages().empty());
  EXPECT_TRUE(ui.PasswordPrompts().empty());
}

TEST_F(CartographyLoad, MissingCartographyTableIsReported) {
  // No table was written, so the load has no list of layers to start from. It fails with one
  // message and takes no slot.
  EXPECT_FALSE(Load());
  EXPECT_EQ(MessagesWithText(zw::LoadString(10023)), 1);
  EXPECT_EQ(doc->LayerCount, 0);
}

}  // namespace
