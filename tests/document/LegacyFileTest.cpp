// Version 1.1 documents (".zws"): the conversion into a document file and a
// journal, each version's blocks, pictures, the projection, and damaged files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "document/BaseName.h"
#include "document/Globals.h"
#include "document/LegacyFormat.h"
#include "document/LevelNames.h"
#include "document/ProgramContext.h"
#include "document/ViewCore.h"
#include "document/ZonewrightDoc.h"
#include "platform/File.h"
#include "tests/support/JournalFixture.h"
#include "tests/support/LegacyFileBuilder.h"

namespace zw::test {
namespace {

using zw::legacy::LEGACY_ITEM_DISPLAYED;

// Fixture for the conversion tests. A test fills a LegacyFileBuilder, opens its file from the work
// directory and then compares the document, the view, the messages and the files on disk with what
// the builder was given. Answers to questions must be queued before Open, because the questions
// come up while it runs.
class LegacyFile : public JournalDocumentTest {
 protected:
  std::string Zws() const { return WorkDir() + "plan.zws"; }
  // Opens the file as the program does: the map load, then the reader.
  bool Open(const LegacyFileBuilder& file, const std::string& path) {
    // The order matters: the file and DocPath must be in place before MakeDocument and Load, and
    // ReadDocumentFile runs only on a document whose Load succeeded. A false result can therefore
    // come from the write, from Load or from the reader.
    if (!file.WriteTo(path)) return false;
    Program().DocPath = path;
    MakeDocument();
    if (!Load()) return false;
    return doc->ReadDocumentFile(path);
  }
  bool Open(const LegacyFileBuilder& file) { return Open(file, Zws()); }
  // A region, a district under it and a territory under that: items 4, 5, 6.
  static LegacyFileBuilder SmallTree() {
    // A fresh builder already holds items 1 to 3, so the first AddItem becomes item 4. The second
    // argument is the parent's item number, with 0 for the top level, which is why Coast names 4
    // and Harbour names 5.
    LegacyFileBuilder b;
    b.AddItem(LEVEL_REGION, 0, "West", 0x0000FF);
    b.AddItem(LEVEL_DISTRICT, 4, "Coast", 0x00FF00);
    b.AddItem(LEVEL_TERRITORY, 5, "Harbour", 0xFF0000);
    b.AddLayer(3, "Counties", 0x1000F00, 0x123456);
    b.AddLayer(4, "Towns", 0, 0x654321);
    return b;
  }
  // The units of a territory's member chain, in unit order.
  std::vector<int> Members(int territory, int layerCode = 1001) const {
    // FirstChild of a territory is a unit index, while for higher levels it is an item index, so
    // this helper must only be given territories. Index 0 ends the chain. Sorting makes the result
    // independent of the order in which units were linked.
    std::vector<int> members;
    for (uint32_t u = doc->Items[territory].FirstChild; u; u = doc->Units[u].NextMember)
      if (doc->Units[u].LayerCode == layerCode) members.push_back(int(u));
    std::sort(members.begin(), members.end());
    return members;
  }
  // Unlike Members, this keeps the chain order, because the order of siblings is itself checked.
  // Pass 0 for the top level, and never a territory, whose chain runs through Units.
  std::vector<int> Children(int item) const {
    std::vector<int> children;
    for (uint32_t c = doc->Items[item].FirstChild; c; c = doc->Items[c].NextSibling) children.push_back(int(c));
    return children;
  }
};

TEST_F(LegacyFile, ItemsKeepTheirTreeAndTheJournalHoldsTheNewItemsThenTheirMoves) {
  LegacyFileBuilder b = SmallTree();
  ASSERT_TRUE(Open(b));
  ASSERT_EQ(doc->ItemCount, 6);
  const struct {
    const char* code;
    const char* name;
    int level, parent;
    COLORREF colour;
  } expected[] = {{"H0004", "West", 5, 0, 0x0000FF}, {"H0005", "Coast", 4, 4, 0x00FF00}, {"H0006", "Harbour", 3, 5, 0xFF0000}};
  for (int i = 4; i <= 6; ++i) {
    const HierarchyItem& it = doc->Items[i];
    // Three bases meet here: item 4 is compared with expected[0] and with b.items[3], since the
    // builder's records start at item 1.
    const auto& e = expected[i - 4];
    EXPECT_STREQ(it.Code, e.code);
    EXPECT_STREQ(it.Name, e.name);
    EXPECT_EQ(it.Level, e.level);
    EXPECT_EQ(it.Parent, e.parent);
    EXPECT_EQ(it.Colour, e.colour);
    EXPECT_EQ(it.Created, b.items[i - 1].Created);
    EXPECT_EQ(it.Changed, b.items[i - 1].Changed);
    EXPECT_EQ(it.Geometry.LabelX, b.items[i - 1].Geometry.LabelX);
    EXPECT_TRUE(it.Flags & ITEM_DISPLAYED);
    EXPECT_FALSE(it.Flags & ITEM_CHANGED);
  }
  // Siblings in name order.
  EXPECT_EQ(Children(0), (std::vector<int>{1, 4}));
  EXPECT_EQ(Children(4), (std::vector<int>{5}));
  EXPECT_EQ(Children(5), (std::vector<int>{6}));

  // Type -1 records create an item and type 0 records move one. All creations must come before the
  // first move, so that a move never refers to an item the journal has not yet introduced.
  std::vector<std::pair<int, std::string>> records;
  for (const JournalEntry& e : ReadJournalEntries(JournalPath())) records.push_back({e.record.Type, e.record.Code});
  const std::vector<std::pair<int, std::string>> order = {
      {-1, "H0004"}, {-1, "H0005"}, {-1, "H0006"}, {0, "H0004"}, {0, "H0005"}, {0, "H0006"}};
  EXPECT_EQ(records, order);
}

TEST_F(LegacyFile, UnitsAreAssignedInTheOrderOfTheirKeysAndOnlyToTerritories) {
  LegacyFileBuilder b = SmallTree();
  const int harbour = 6;
  // The fourth argument is the assignment key. Keys 300, 100 and 200 for C1, C2 and C3 must give
  // the journal order C2, C3, C1, whatever the order of the records in the file.
  b.AddUnit("C1", 1001, harbour, 300, zw::legacy::LEGACY_CODE_LABEL);
  b.AddUnit("C2", 1001, harbour, 100);
  b.AddUnit("C3", 1001, harbour, 200, zw::legacy::LEGACY_NAME_LABEL | zw::legacy::LEGACY_LABEL_WORD_2);
  b.AddUnit("C4", 1001, harbour, 0);   // never assigned
  b.AddUnit("C5", 1001, 5, 400);       // a district
  b.AddUnit("C6", 1001, 99, 500);      // no such item
  // A second record for C6, so that an item number below the range is tried as well as one above
  // it. Neither may move the unit.
  b.AddUnit("C6", 1001, -1, 600);
  b.AddUnit("ZZ", 1001, harbour, 700);  // not on the map
  ASSERT_TRUE(Open(b));
  const int c1 = Unit("C1"), c2 = Unit("C2"), c3 = Unit("C3");
  EXPECT_EQ(Members(harbour), (std::vector<int>{c1, c2, c3}));
  // Item 3 is where units without a valid assignment stay. A zero key, a parent that is not a
  // territory and an unknown item all end there without failing the load.
  for (const char* code : {"C4", "C5", "C6"}) EXPECT_EQ(doc->Units[Unit(code)].Item, 3) << code;
  std::vector<std::string> moved;
  // Item moves are type 0 as well, so the layer code is needed to pick out the unit moves.
  for (const JournalEntry& e : ReadJournalEntries(JournalPath()))
    if (e.record.Type == 0 && e.record.LayerCode == 1001) moved.push_back(e.record.Code);
  EXPECT_EQ(moved, (std::vector<std::string>{"C2", "C3", "C1"}));
  EXPECT_EQ(doc->Units[c1].CodeLabelShown, 1);
  EXPECT_EQ(doc->Units[c2].CodeLabelShown, 0);
  EXPECT_EQ(doc->Units[c3].NameLabelShown, 1);
  // The second label word alone was flagged, so the first must stay off: the flags map to separate
  // words.
  EXPECT_EQ(doc->Units[c3].LabelWords[0], 0);
  EXPECT_EQ(doc->Units[c3].LabelWords[1], 1);
}

TEST_F(LegacyFile, ConvertsIntoTheDocumentFileAndJournalOfItsBaseName) {
  LegacyFileBuilder b = SmallTree();
  b.AddUnit("C1", 1001, 6, 1);
  b.AddUnit("C2", 1001, 6, 2);
  // The base name ends at the first dot, not the last, so Plan.2019.ZWS becomes Plan.atr and
  // Plan.aln. The upper-case extension must be recognised too.
  struct Case {
    const char* file;
    const char* base;
  } cases[] = {{"plan.zws", "plan"}, {"Plan.2019.ZWS", "Plan"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string base = WorkDir() + c.base;
    ASSERT_TRUE(WriteBytes(base + ".atr", std::vector<uint8_t>(40, 7)));  // an older conversion
    ui.Clear();
    // The existing .atr file makes the conversion ask before replacing it. The size check below,
    // more than 40 bytes, shows that the placeholder really was replaced.
    ui.QueueAnswer(zw::ID_MSG_YES);
    ASSERT_TRUE(Open(b, WorkDir() + c.file));
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_NE(ui.Messages()[0].text.find(base + ".atr"), std::string::npos);
    EXPECT_EQ(Program().DocPath, base + ".atr");
    EXPECT_FALSE(doc->IsModified());
    EXPECT_GT(File::SizeOf(base + ".atr"), 40u);
    // The header's saved length must cover the whole journal, so the records written by the
    // conversion count as saved and not as pending changes.
    EXPECT_EQ(ReadJournalHeaderOf(base + ".aln").SavedLength, File::SizeOf(base + ".aln"));
    // Taken before the document is closed, to compare with the units found when the converted pair
    // is opened again.
    const std::vector<int> members = Members(6);
    EXPECT_EQ(members.size(), 2u);

    // From now on an ordinary document: the pair opens with the same alignment.
    CloseDocument();
    // The conversion leaves its source file in place.
    ASSERT_TRUE(File::Exists(WorkDir() + c.file));
    ui.Clear();
    Program().DocPath = base + ".atr";
    MakeDocument();
    ASSERT_TRUE(Load());
    ASSERT_TRUE(doc->ReadDocumentFile(base + ".atr"));
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_EQ(doc->ItemCount, 6);
    EXPECT_STREQ(doc->Items[6].Name, "Harbour");
    EXPECT_EQ(Members(6), members);
    CloseDocument();
  }
}

TEST_F(LegacyFile, EachVersionReadsItsOwnBlocks) {
  struct Case {
    uint32_t version;
    int texts;
    bool levelStyles;
  } cases[] = {{109, 100, false}, {112, 100, true}, {113, 500, true}, {150, 500, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    LegacyFileBuilder b(c.version);
    b.AddItem(LEVEL_REGION, 0, "North");
    b.levelNames[5] = "Zone";
    // The indices lie on both sides of the limits: 99 is the last text of a 100-text version, 100
    // the first one beyond it, and 499 the last of a 500-text version.
    for (int i : {0, 99, 100, 499}) {
      b.texts[i].Flags = 1;
      b.textStrings[i] = "note " + std::to_string(i);
    }
    b.levelStyles[5].LineColour = 0xABCDEF;
    // Version 150 is given a higher layer slot than the older ones. Whichever slot the file used,
    // Counties must end up as loaded layer 1, so a stored slot is not a loaded index.
    b.AddLayer(c.version >= 150 ? 40 : 20, "Counties", 0, 0x445566);
    ASSERT_TRUE(Open(b));
    EXPECT_EQ(g_LevelNames.Names[5], "Zone");
    EXPECT_STREQ(doc->Items[4].Name, "North");
    EXPECT_EQ(doc->TextStrings[99], "note 99");
    EXPECT_EQ(doc->TextStrings[100], c.texts > 100 ? "note 100" : "");
    EXPECT_EQ(doc->TextStrings[499], c.texts > 100 ? "note 499" : "");
    // Compares two truth values: the colour must arrive from version 112 on, and must not appear
    // for 109, which has no level style block.
    EXPECT_EQ(doc->LevelStyles[5].LineColour == 0xABCDEFu, c.levelStyles);
    EXPECT_EQ(doc->Layers[1].LineColour, 0x445566u);
    EXPECT_EQ(doc->DrawOrder[0], 1);
  }
}

TEST_F(LegacyFile, APictureBesideTheFileGoesIntoANewStoreUnderItsSlot) {
  LegacyFileBuilder b = SmallTree();
  // The symbol's slot gives the picture file's extension, so slot 7 looks for plan.007. Slot 9 has
  // no plan.009.
  b.symbols[7].Kind = 32790;
  b.symbols[7].PenStyle = zw::legacy::kPicturePenStyle;
  b.symbols[9].Kind = 32790;
  b.symbols[9].PenStyle = zw::legacy::kPicturePenStyle;  // its file is missing
  const std::vector<uint8_t> picture = {'B', 'M', 1, 2, 3, 4, 5};
  ASSERT_TRUE(WriteBytes(WorkDir() + "plan.007", picture));
  // A store of an earlier conversion holds an old picture under the same id.
  ASSERT_TRUE(WriteBytes(WorkDir() + "plan.vbm", {7, 0, 0, 0, 1, 0, 0, 0, 'X'}));
  ui.QueueAnswer(zw::ID_MSG_YES);
  ASSERT_TRUE(Open(b));
  ASSERT_EQ(ui.Messages().size(), 1u);
  EXPECT_NE(ui.Messages()[0].text.find(WorkDir() + "plan.vbm"), std::string::npos);
  // The expected store is exactly one record of 8 + 7 = 15 bytes. The old record with the same id
  // must be gone, and the missing picture of slot 9 must leave no record.
  std::vector<uint8_t> store = {7, 0, 0, 0, uint8_t(picture.size()), 0, 0, 0};
  store.insert(store.end(), picture.begin(), picture.end());
  EXPECT_EQ(ReadBytes(WorkDir() + "plan.vbm"), store);
  EXPECT_EQ(ReadBytes(WorkDir() + "plan.007"), picture);
  // After the move the symbol refers to its picture by the store id, kept in PenWidth. Symbol 9,
  // whose file was not found, keeps the old pen style.
  EXPECT_EQ(doc->Symbols[7].PenWidth, 7);
  EXPECT_EQ(doc->Symbols[9].PenStyle, zw::legacy::kPicturePenStyle);
}

TEST_F(LegacyFile, AStoreIsLeftAloneWhenNoPictureMoves) {
  LegacyFileBuilder b = SmallTree();
  // No answer is queued, as no question may be asked. The store must keep its 4 + 4 + 1 = 9 bytes.
  ASSERT_TRUE(WriteBytes(WorkDir() + "plan.vbm", {7, 0, 0, 0, 1, 0, 0, 0, 'X'}));
  ASSERT_TRUE(Open(b));
  EXPECT_TRUE(ui.Messages().empty());
  EXPECT_EQ(File::SizeOf(WorkDir() + "plan.vbm"), 9u);
}

TEST_F(LegacyFile, StoredEqualAreaProjectsTheAnnotationsOnce) {
  LegacyFileBuilder b = SmallTree();
  b.SetView(3.0f, 0.5f, 0.9f, VF_EQUAL_AREA);
  b.texts[0].Flags = 1;
  b.texts[0].X = -90.0f;
  b.texts[0].Y = 40.0f;
  b.pushpins[0].Flags = 1;
  b.pushpins[0].X = -100.0f;
  b.pushpins[0].Y = 35.0f;
  b.symbols[0].Kind = 32775;
  b.symbols[0].X1 = -80.0f;
  b.symbols[0].Y1 = 30.0f;
  ASSERT_TRUE(Open(b));
  ASSERT_TRUE(view->Flags & VF_EQUAL_AREA);
  EXPECT_EQ(view->GeometryProjected, 1);
  // Projects a copy of the raw coordinates through the view just loaded, so it can only be used
  // after Open. Exact equality holds only if the loader applied the same projection a single time;
  // unprojected or doubly projected points would differ.
  auto once = [this](float x, float y) {
    view->ProjectPoint(&x, &y);
    return std::pair<float, float>(x, y);
  };
  EXPECT_EQ(std::make_pair(doc->Texts[0].X, doc->Texts[0].Y), once(-90.0f, 40.0f));
  EXPECT_EQ(std::make_pair(doc->Pushpins[0].X, doc->Pushpins[0].Y), once(-100.0f, 35.0f));
  EXPECT_EQ(std::make_pair(doc->Symbols[0].X1, doc->Symbols[0].Y1), once(-80.0f, 30.0f));
  EXPECT_EQ(doc->Pushpins[0].Flags, 120u | PUSHPIN_IN_USE);
}

TEST_F(LegacyFile, TheViewBlockIsCheckedAsAStoredView) {
  LegacyFileBuilder b = SmallTree();
  // The last argument is the alignment layer as a stored slot, which has to be translated to a
  // loaded layer index.
  b.SetView(3.0f, 0.5f, std::numeric_limits<float>::quiet_NaN(), VF_ALIGNMENT_LEGEND | VF_KILOMETERS, 3);
  b.PutInView<int32_t>(4, 9);       // label style index
  b.PutInView<int32_t>(20, 7000);   // selected text
  b.PutInView<int32_t>(40, -5);     // last text
  b.PutInView<float>(216, 0.0f);    // scale
  b.PutInView<float>(224, std::numeric_limits<float>::infinity());
  ASSERT_TRUE(Open(b));
  EXPECT_EQ(view->AlignmentLayer, 1);  // stored slot 3 is the loaded Counties
  EXPECT_EQ(Program().AlignmentLayer, 1);
  // The mask limits the check to the two flags that were stored: the legend flag must be dropped
  // and the kilometres flag kept.
  EXPECT_EQ(view->Flags & (VF_ALIGNMENT_LEGEND | VF_KILOMETERS), uint32_t(VF_KILOMETERS));
  EXPECT_EQ(view->LabelStyleIndex, 0);
  // Out-of-range indices fall back to different values: 7000 becomes -1 for the selected text,
  // while -5 becomes 0 for the last text and 9 becomes 0 for the label style.
  EXPECT_EQ(view->SelectedText, -1);
  EXPECT_EQ(view->LastText, 0);
  EXPECT_TRUE(std::isfinite(view->PointClassLimits[0]));
}

TEST_F(LegacyFile, DamagedFilesAreRefusedBeforeAnythingIsDeleted) {
  struct Case {
    const char* what;
    unsigned message;
    std::function<void(LegacyFileBuilder&)> damage;
    size_t cutAt = 0;  // keep only this many bytes (0: all)
  };
  // SmallTree ends at item 6, so an item added here is number 7. Parent 8 is then past the
  // records, 7 is the item itself, 6 is another territory and 4 is a region, which skips the
  // district level.
  std::vector<Case> cases = {
      {"edition 2", 10022, [](LegacyFileBuilder& b) { b.edition = 2; }},
      {"level name of 2^32-1 bytes", 10120, [](LegacyFileBuilder& b) { b.levelNameLengthOverride[4] = 0xFFFFFFFFll; }},
      {"level name of 1001 bytes", 10120, [](LegacyFileBuilder& b) { b.levelNames[2] = std::string(1001, 'x'); }},
      {"text of 2^31 bytes", 10120, [](LegacyFileBuilder& b) { b.textLengthOverride[3] = 0x80000000u; }},
      {"more items than the hierarchy holds", 10120, [](LegacyFileBuilder& b) { b.itemCountOverride = 25003; }},
      {"a huge item count", 10120, [](LegacyFileBuilder& b) { b.itemCountOverride = 0xFFFFFFFFu; }},
      {"an item of level 2", 10120, [](LegacyFileBuilder& b) { b.AddItem(2, 0, "Bad"); }},
      {"an item of level 6", 10120, [](LegacyFileBuilder& b) { b.AddItem(6, 0, "Bad"); }},
      {"a parent past the records", 10120, [](LegacyFileBuilder& b) { b.AddItem(LEVEL_TERRITORY, 8, "Bad"); }},
      {"a negative parent", 10120, [](LegacyFileBuilder& b) { b.AddItem(LEVEL_TERRITORY, -1, "Bad"); }},
      {"its own parent", 10120, [](LegacyFileBuilder& b) { b.AddItem(LEVEL_DISTRICT, 7, "Bad"); }},
      {"a cycle", 10120,
       [](LegacyFileBuilder& b) {
         // A is item 7 with parent 8, and B is item 8 with parent 7. Both numbers are within the
         // records, so a range check alone would accept them.
         b.AddItem(LEVEL_DISTRICT, 8, "A");
         b.AddItem(LEVEL_DISTRICT, 7, "B");
       }},
      {"a parent of its own level", 10120, [](LegacyFileBuilder& b) { b.AddItem(LEVEL_TERRITORY, 6, "Bad"); }},
      {"a territory under a region", 10120, [](LegacyFileBuilder& b) { b.AddItem(LEVEL_TERRITORY, 4, "Bad"); }},
  };
  // Cut inside every block and just before each block's end.
  const std::vector<size_t> ends = SmallTree().BlockEnds();
  for (size_t i = 0; i < ends.size(); ++i) {
    // The ends are offsets from the start of the file. A block from 100 to 140 would be cut at 120
    // and at 139, so both a half-read block and one short by a single byte are tried.
    const size_t start = i == 0 ? 0 : ends[i - 1];
    cases.push_back({"cut inside a block", 10120, nullptr, start + (ends[i] - start) / 2});
    cases.push_back({"cut at a block's last byte", 10120, nullptr, ends[i] - 1});
  }
  // The outputs of an earlier conversion are written once, before the loop. Every case must leave
  // them at their sizes, so a refusal that came after a deletion would show up.
  ASSERT_TRUE(WriteBytes(WorkDir() + "plan.atr", std::vector<uint8_t>(40, 7)));
  JournalBuilder journal;
  ASSERT_TRUE(journal.WriteTo(JournalPath()));
  ASSERT_TRUE(WriteBytes(WorkDir() + "plan.vbm", {0, 0, 0, 0, 0, 0, 0, 0}));
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.what << " " << c.cutAt);
    LegacyFileBuilder b = SmallTree();
    if (c.damage) c.damage(b);
    std::vector<uint8_t> bytes = b.Bytes();
    if (c.cutAt) bytes.resize(c.cutAt);
    ASSERT_TRUE(WriteBytes(Zws(), bytes));
    ui.Clear();
    // A yes is ready, so a question asked too early would let the deletion go ahead and be
    // noticed. The single message expected below must be the refusal itself.
    ui.QueueAnswer(zw::ID_MSG_YES);
    Program().DocPath = Zws();
    // The steps of Open are spelled out because the bytes may be cut after building, and because
    // the refusal must already come from Load, before the reader runs.
    MakeDocument();
    EXPECT_FALSE(Load());
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_NE(ui.Messages()[0].caption.find("#" + std::to_string(c.message)), std::string::npos)
        << ui.Messages()[0].caption;
    if (c.message == 10120) {
      EXPECT_NE(ui.Messages()[0].text.find(Zws()), std::string::npos);
    }
    // Only the three items of a new document may remain: nothing from the refused file is kept,
    // and no journal has been opened.
    EXPECT_EQ(doc->ItemCount, 3);
    EXPECT_FALSE(doc->JournalFile);
    CloseDocument();
    EXPECT_EQ(File::SizeOf(WorkDir() + "plan.atr"), 40u);
    EXPECT_EQ(File::SizeOf(JournalPath()), journal.Size());
    EXPECT_EQ(File::SizeOf(WorkDir() + "plan.vbm"), 8u);
    EXPECT_EQ(ReadBytes(Zws()), bytes);
  }
}

TEST_F(LegacyFile, AFailedWriteLeavesAnUntitledUnmodifiedDocumentAndNoJournal) {
  LegacyFileBuilder b = SmallTree();
  b.AddUnit("C1", 1001, 6, 1);
  // Returning false makes a file step fail. Only the rename onto plan.atr is stopped, so the
  // conversion gets as far as putting the finished document file in place.
  zw::SetFileStepHook([](FileStep step, const std::string& path) {
    return !(step == FileStep::Rename && path.find("plan.atr") != std::string::npos);
  });
  const bool opened = Open(b);
  // The hook is shared by the whole program, so it is removed before the first assertion; a failed
  // ASSERT returns at once and would leave it active for later tests.
  zw::SetFileStepHook(nullptr);
  EXPECT_FALSE(opened);
  ASSERT_EQ(ui.Messages().size(), 1u);
  EXPECT_NE(ui.Messages()[0].caption.find("#10121"), std::string::npos);
  // With no document file written, the path must be cleared and the converted items dropped, or a
  // later save could go to a name that was never created.
  EXPECT_TRUE(Program().DocPath.empty());
  EXPECT_FALSE(doc->IsModified());
  EXPECT_EQ(doc->ItemCount, 3);
  EXPECT_FALSE(File::Exists(WorkDir() + "plan.atr"));
  EXPECT_FALSE(File::Exists(JournalPath()));
  EXPECT_TRUE(File::Exists(Zws()));
}

}  // namespace
}  // namespace zw::test
