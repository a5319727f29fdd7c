// The document file: its layout, round trips, older versions and damaged files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <vector>

#include "document/BaseName.h"
#include "document/Globals.h"
#include "document/LevelNames.h"
#include "document/ZonewrightDoc.h"
#include "document/ViewCore.h"
#include "platform/File.h"
#include "resources/StringTable.h"
#include "document/ProgramContext.h"
#include "tests/support/CartographyFixture.h"
#include "tests/support/JournalFixture.h"

namespace zw::test {
namespace {

// Expected file bytes, written field by field.
class Bytes {
 public:
  // Copies the object representation of v, so expected files come out in the byte order of the
  // machine running the test. Pass plain scalars with the exact stored width: a struct would bring
  // its padding along. Returning *this lets a chain of calls read in file order.
  template <typename T>
  Bytes& Add(T v) {
    const auto* p = reinterpret_cast<const uint8_t*>(&v);
    b_.insert(b_.end(), p, p + sizeof v);
    return *this;
  }
  Bytes& Zero(size_t n) {
    b_.insert(b_.end(), n, 0);
    return *this;
  }
  // A fixed-size field padded with zeros. At most size - 1 characters are copied, so a longer
  // string is cut and still ends in a zero; size must be at least 1, or the subtraction wraps.
  Bytes& Field(const std::string& s, size_t size) {
    std::vector<uint8_t> f(size, 0);
    std::memcpy(f.data(), s.data(), std::min(s.size(), size - 1));
    b_.insert(b_.end(), f.begin(), f.end());
    return *this;
  }
  // A variable string: a 32-bit byte count, then the bytes without a terminator. An empty string
  // is therefore four zero bytes.
  Bytes& Text(const std::string& s) {
    Add<uint32_t>(static_cast<uint32_t>(s.size()));
    b_.insert(b_.end(), s.begin(), s.end());
    return *this;
  }
  // Overwrites bytes that already exist and never grows the buffer. Callers first append the whole
  // record with Zero and then fill in the fields that are not zero.
  template <typename T>
  void PutAt(size_t offset, T v) {
    std::memcpy(b_.data() + offset, &v, sizeof v);
  }
  size_t Size() const { return b_.size(); }
  const std::vector<uint8_t>& Get() const { return b_; }

 private:
  std::vector<uint8_t> b_;
};

// The default label font as the records store it: 60 bytes at `at`.
void PutDefaultFont(Bytes& b, size_t at) {
  // Just the values that differ from zero are put, so the record must have been zero-filled
  // before. That fill also supplies the zero that ends the face name.
  b.PutAt<int32_t>(at + 0, -12);
  b.PutAt<int32_t>(at + 16, 400);
  b.PutAt<char>(at + 28, 'A');
  b.PutAt<char>(at + 29, 'r');
  b.PutAt<char>(at + 30, 'i');
  b.PutAt<char>(at + 31, 'a');
  b.PutAt<char>(at + 32, 'l');
}

// Goes through memcpy because the counts follow variable-length strings and may lie at unaligned
// offsets. There is no bounds check, so it suits complete files only.
uint32_t U32At(const std::vector<uint8_t>& f, size_t at) {
  uint32_t v;
  std::memcpy(&v, f.data() + at, 4);
  return v;
}

// Where the item label count follows the six level names and templates.
size_t ItemCountOffset(const std::vector<uint8_t>& f) {
  // The header is 4 + 4 + 124 + 256 = 388 bytes: version, edition, banner text and journal path.
  size_t p = 388;
  for (int k = 0; k < 6; ++k) {
    // Four 32-bit numbers precede the two strings of a level. Each string is then skipped by its
    // count plus the 4 bytes of the count itself, so "Region" takes 4 + 6 = 10 bytes.
    p += 16;
    p += 4 + U32At(f, p);
    p += 4 + U32At(f, p);
  }
  return p;
}

// Where the pushpins start in a file the program wrote.
size_t PushpinOffset(const std::vector<uint8_t>& f) {
  size_t p = ItemCountOffset(f);
  // Ten bytes per item are five 16-bit words. The unit label entries behind them are 25 bytes each
  // and start with a nonzero byte; a single zero byte ends the list, and the pushpins begin one
  // byte after it.
  p += 4 + 10ull * U32At(f, p);
  while (f[p] != 0) p += 25;
  return p + 1;
}

// Adds saving and reopening to the journal fixture. The document file holds labels, styles and the
// view, while the assignment of units comes back from the journal beside it, so plan.atr and
// plan.aln must stay together in the work folder.
class DocumentFile : public JournalDocumentTest {
 protected:
  // A loaded untitled document with a view, as the start-up leaves it.
  void LoadUntitled() {
    // The path is cleared before the document is made, so that a path left by an earlier step
    // cannot tie the new document to a saved file.
    Program().DocPath.clear();
    MakeDocument();
    ASSERT_TRUE(Load());
  }
  // Closes the document and opens the saved one again.
  bool Reopen(const std::string& path) {
    CloseDocument();
    // The path is set before Load so that the document opens under its own name. ReadDocumentFile
    // comes last because it lays the stored values over what Load has set up, and a value missing
    // from the file keeps the loaded default.
    Program().DocPath = path;
    MakeDocument();
    if (!Load()) return false;
    return doc->ReadDocumentFile(path);
  }
  std::string Saved() const { return WorkDir() + "plan.atr"; }
};

// Dots in folder names do not count, and everything from the first dot of the file name is
// dropped, so plan.v2.atr and plan.atr share one base. A name that starts with a dot leaves just
// its folder.
TEST(BaseNameRule, CutsAtTheFirstDotOfTheFileName) {
  struct Case {
    const char* path;
    const char* base;
  } cases[] = {
      {"D:\\My.Docs\\plan.atr", "D:\\My.Docs\\plan"},
      {"/home/u/plan.v2.atr", "/home/u/plan"},
      {"/home/u.x/plan", "/home/u.x/plan"},
      {"plan.atr", "plan"},
      {"C:plan.atr", "C:plan"},
      {"/a/.hidden", "/a/"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(BaseName(c.path), c.base) << c.path;
}

// The dot and the whole extension must match: a longer extension or a bare "zws" is not enough.
TEST(BaseNameRule, LegacyPathsAnyCase) {
  EXPECT_TRUE(IsLegacyDocumentPath("/a/old.ZWS"));
  EXPECT_TRUE(IsLegacyDocumentPath("old.zws"));
  EXPECT_FALSE(IsLegacyDocumentPath("old.zwsx"));
  EXPECT_FALSE(IsLegacyDocumentPath("zws"));
}

// The subfolder has to exist for "sub/.." to be resolved on disk. The equal pair also differs in
// its extensions, plan.atr against plan.v2.atr, so it checks the cut at the first dot together
// with the folder.
TEST(BaseNameRule, CanonicalFormResolvesTheFolder) {
  TempDir dir;
  ASSERT_EQ(::mkdir((dir.Path() + "sub").c_str(), 0755), 0);
  EXPECT_EQ(CanonicalBaseName(dir.Path() + "sub/../plan.atr"), CanonicalBaseName(dir.Path() + "plan.v2.atr"));
  EXPECT_NE(CanonicalBaseName(dir.Path() + "sub/plan.atr"), CanonicalBaseName(dir.Path() + "plan.atr"));
}

// The layout of an empty document, written from the table of the format.
TEST_F(DocumentFile, EmptyDocumentHasTheFixedLayout) {
  MakeDocument();  // constructed, nothing loaded
  const std::string path = WorkDir() + "empty.atr";
  ASSERT_TRUE(doc->WriteDocumentFile(path));

  Bytes e;
  e.Add<uint32_t>(161).Add<uint32_t>(1);
  e.Field("This is a Zonewright document file.\r\nWritten by Zonewright of Halvorn.", 124);
  e.Field(WorkDir() + "empty.aln", 256);
  ASSERT_EQ(e.Size(), 388u);
  const char* names[6] = {"Deleted", "Account", "Map Object", "Territory", "District", "Region"};
  // The three upper levels start with one item each, numbered from the top: Region 1, District 2,
  // Territory 3. The other three have no current item and store 0.
  const int32_t current[6] = {0, 0, 0, 3, 2, 1};
  for (int k = 0; k < 6; ++k) {
    e.Add<int32_t>(current[k]).Add<int32_t>(0).Add<int32_t>(0).Add<int32_t>(1);
    e.Text(names[k]).Text(std::string(names[k]) + " ###");
  }
  e.Add<uint32_t>(3);
  // Items count from 1; entry 0 is not written. The fifth word holds the flags, where 1 means
  // displayed and 2 collapsed.
  for (int i = 1; i <= 3; ++i) e.Add<int16_t>(0).Add<int16_t>(0).Add<int16_t>(0).Add<int16_t>(0).Add<int16_t>(1);
  e.Add<uint8_t>(0);  // no unit label entries
  // Pushpins are stored as whole 128-byte records even when unused, so this part is 500 * 128 =
  // 64000 bytes in any file. The flags of an untouched pushpin are 0x278 and not 0.
  for (int i = 0; i < 500; ++i) {
    const size_t at = e.Size();
    e.Zero(128);
    PutDefaultFont(e, at + 24);
    e.PutAt<uint32_t>(at + 88, 0xFFFFFF);
    e.PutAt<uint32_t>(at + 92, 1);
    e.PutAt<uint32_t>(at + 124, 0x278);
  }
  // A text is a 100-byte record followed by its string, so an empty one takes 104 bytes. Strings
  // make this part variable in length, which is why the tests find the later parts by counting
  // back from the end of the file.
  for (int i = 0; i < 500; ++i) {
    const size_t at = e.Size();
    e.Zero(100);
    PutDefaultFont(e, at + 24);
    e.PutAt<uint32_t>(at + 88, 0xFFFFFF);
    e.PutAt<uint32_t>(at + 92, 3);
    e.Add<uint32_t>(0);
  }
  e.Zero(100 * 36);
  // The draw order has 51 places and -1 marks a free one. Nothing is loaded here, so no layer has
  // a place yet.
  for (int i = 0; i < 51; ++i) e.Add<int32_t>(-1);
  const size_t layers = e.Size();
  e.Zero(51 * 376);
  // Get() returns a const reference to a buffer that is not itself const, so writing through the
  // cast is well defined. PutAt handles single values and could not place a string.
  std::memcpy(const_cast<uint8_t*>(e.Get().data()) + layers + 40, "Account", 7);
  const size_t styles = e.Size();
  e.Zero(6 * 376);
  // Only levels 3 to 5 have default styles; records 0 to 2 stay zero but are still written, which
  // keeps the part at 6 * 376 bytes. The name goes in twice, at 8 and at 40.
  for (int level = 3; level <= 5; ++level) {
    const size_t at = styles + 376u * static_cast<size_t>(level);
    std::memcpy(const_cast<uint8_t*>(e.Get().data()) + at + 8, names[level], std::strlen(names[level]));
    std::memcpy(const_cast<uint8_t*>(e.Get().data()) + at + 40, names[level], std::strlen(names[level]));
    e.PutAt<uint32_t>(at + 4, 0x3040008);
    const size_t nameStyle = at + 88 + 72;
    PutDefaultFont(e, nameStyle);
    e.PutAt<uint32_t>(nameStyle + 64, 0xFFFFFF);
    e.PutAt<uint32_t>(nameStyle + 68, 0x103);
  }
  const size_t v = e.Size();
  e.Zero(504);
  for (size_t off : {0, 8, 12, 16, 20, 24}) e.PutAt<int32_t>(v + off, -1);
  e.PutAt<int32_t>(v + 32, 3);
  // The extent is stored inverted, with FLT_MAX before -FLT_MAX in both pairs, because no map data
  // has been loaded.
  e.PutAt<float>(v + 304, FLT_MAX);
  e.PutAt<float>(v + 308, -FLT_MAX);
  e.PutAt<float>(v + 312, FLT_MAX);
  e.PutAt<float>(v + 316, -FLT_MAX);
  e.PutAt<float>(v + 340, 0.9f);
  const float points[5] = {360, 50, 10, 2, 0.4f};
  const float lines[5] = {360, 60, 10, 1.5f, 0.25f};
  for (int i = 0; i < 5; ++i) {
    e.PutAt<float>(v + 344 + 4u * static_cast<size_t>(i), points[i]);
    e.PutAt<float>(v + 364 + 4u * static_cast<size_t>(i), lines[i]);
  }
  e.PutAt<uint32_t>(v + 496, 0x9E001);

  const std::vector<uint8_t> file = ReadBytes(path);
  // The sizes are compared first so that the loop cannot index past the expected bytes. The loop
  // asserts instead of expecting, so a shifted layout reports its first wrong offset and not
  // thousands of them.
  ASSERT_EQ(file.size(), e.Size());
  for (size_t i = 0; i < file.size(); ++i) ASSERT_EQ(file[i], e.Get()[i]) << "first difference at offset " << i;
  // Writing makes the path the document's own and clears the modified state, even for a document
  // that was never loaded.
  EXPECT_FALSE(doc->IsModified());
  EXPECT_EQ(Program().DocPath, path);
}

// Sets at least one value in each part of the file, saves, and reads into a fresh document. Some
// values are set because they must not survive: deleted annotations, the alignment legend flag.
TEST_F(DocumentFile, RoundTripKeepsEverythingTheFileHolds) {
  LoadUntitled();
  const int c2 = Unit("C2"), t1 = Unit("T1", 1002);
  // Unit numbers start at 1. Without this check a unit the fixture lacks would have the test write
  // to entry 0 and compare it with itself.
  ASSERT_GT(c2, 0);
  ASSERT_GT(t1, 0);
  const int territory = AddItem(LEVEL_TERRITORY, "North", 2);
  MoveUnit(c2, territory);

  g_LevelNames.Names[3] = "Patch";
  g_LevelNames.Templates[3] = "Patch ##";
  g_LevelNames.NextNumber[3] = 7;
  doc->Units[c2].CodeLabelShown = 1;
  doc->Units[c2].LabelWords[1] = 42;
  ASSERT_EQ(doc->Units[t1].NameLabelShown, 1);  // the load's default for points
  // Load turns the name label of points on again, so the file has to record that it was switched
  // off. T2, left alone, must still show its label after reopening.
  doc->Units[t1].NameLabelShown = 0;              // switched off by the user
  doc->Items[territory].CodeLabelShown = 1;
  doc->Items[territory].LabelWords[0] = 5;
  doc->Items[territory].Flags |= ITEM_COLLAPSED;
  doc->Pushpins[4].Flags |= PUSHPIN_IN_USE;
  doc->Pushpins[4].X = 1.25f;
  doc->Pushpins[4].Y = 0.5f;
  std::strcpy(doc->Pushpins[4].Label, "Depot");
  doc->Pushpins[6].Flags |= PUSHPIN_IN_USE | PUSHPIN_DELETED;
  doc->Texts[2].Flags = 1;
  doc->Texts[2].X = 3.5f;
  // The length 10 takes in the closing NUL of the literal: 6 + 3 characters and the zero. The
  // string must come back by its stored count, with the bytes above 0x7F unchanged.
  doc->TextStrings[2] = std::string("Sales \xE9t\xE9", 10);
  doc->Texts[3].Flags = 3;  // deleted
  doc->Symbols[9].Kind = 32775;
  doc->Symbols[9].X2 = 2.0f;
  doc->Symbols[10].Kind = 32824;
  doc->Symbols[10].Flags = 2;  // deleted
  doc->Layers[1].LineColour = 0x123456;
  doc->Layers[1].Flags |= LAYER_CODE_LABELS_ALL;
  doc->DrawOrder[0] = 2;
  doc->DrawOrder[1] = 1;
  doc->LevelStyles[4].LineColour = 0x654321;
  view->CenterX = 2.5f;
  view->Zoom = 2.0f;
  view->Flags |= VF_KILOMETERS | VF_ALIGNMENT_LEGEND;
  view->SelectedText = 2;
  view->LabelTarget = 11;
  view->HitUnit[1] = c2;

  ASSERT_TRUE(doc->WriteDocumentFile(Saved()));
  // The level names are global and outlive the document. Without this reset the checks below would
  // pass on values still in memory, even if the file held none.
  g_LevelNames.Reset();
  ASSERT_TRUE(Reopen(Saved()));

  EXPECT_EQ(g_LevelNames.Names[3], "Patch");
  EXPECT_EQ(g_LevelNames.Templates[3], "Patch ##");
  EXPECT_EQ(g_LevelNames.NextNumber[3], 7);
  EXPECT_EQ(doc->Units[c2].Item, territory);  // from the journal
  EXPECT_EQ(doc->Units[c2].CodeLabelShown, 1);
  EXPECT_EQ(doc->Units[c2].LabelWords[1], 42);
  EXPECT_EQ(doc->Units[t1].NameLabelShown, 0);
  EXPECT_EQ(doc->Units[Unit("T2", 1002)].NameLabelShown, 1);
  EXPECT_EQ(doc->Items[territory].CodeLabelShown, 1);
  EXPECT_EQ(doc->Items[territory].LabelWords[0], 5);
  EXPECT_TRUE(doc->Items[territory].Flags & ITEM_COLLAPSED);
  EXPECT_TRUE(doc->Items[territory].Flags & ITEM_DISPLAYED);
  EXPECT_STREQ(doc->Pushpins[4].Label, "Depot");
  EXPECT_EQ(doc->Pushpins[4].X, 1.25f);
  EXPECT_EQ(doc->Pushpins[6].Flags, 0u);  // deleted ones come back cleared
  EXPECT_EQ(doc->TextStrings[2], std::string("Sales \xE9t\xE9", 10));
  EXPECT_EQ(doc->Texts[2].X, 3.5f);
  EXPECT_EQ(doc->Texts[3].Flags, 0u);
  EXPECT_EQ(doc->Symbols[9].Kind, 32775u);
  EXPECT_EQ(doc->Symbols[9].X2, 2.0f);
  EXPECT_EQ(doc->Symbols[10].Kind, 0u);
  EXPECT_EQ(doc->Layers[1].LineColour, 0x123456u);
  // Only the label bits are compared, since the other layer flags may also be set by loading.
  EXPECT_EQ(doc->Layers[1].Flags & LAYER_CODE_LABELS_MASK, LAYER_CODE_LABELS_ALL);
  EXPECT_EQ(doc->DrawOrder[0], 2);
  EXPECT_EQ(doc->DrawOrder[1], 1);
  EXPECT_EQ(doc->LevelStyles[4].LineColour, 0x654321u);
  EXPECT_EQ(view->CenterX, 2.5f);
  EXPECT_EQ(view->Zoom, 2.0f);
  EXPECT_TRUE(view->Flags & VF_KILOMETERS);
  // The legend flag was set before saving, and the tool comes back as the query tool: these are
  // states of the session that reading does not carry over.
  EXPECT_FALSE(view->Flags & VF_ALIGNMENT_LEGEND);
  EXPECT_EQ(view->CurrentTool, static_cast<uint32_t>(TOOL_QUERY));
  EXPECT_EQ(view->SelectedText, 2);
  EXPECT_EQ(view->LabelTarget, 11);
  EXPECT_EQ(view->HitUnit[1], c2);
  // Must be back at 0 after any reading; the tests for refused and damaged files check the same.
  EXPECT_EQ(view->NoTreeRefresh, 0);
  EXPECT_FALSE(doc->IsModified());
}

TEST_F(DocumentFile, NoLabelChangesWriteOneZeroByte) {
  LoadUntitled();
  ASSERT_TRUE(doc->WriteDocumentFile(Saved()));
  const std::vector<uint8_t> f = ReadBytes(Saved());
  const size_t pins = PushpinOffset(f);
  size_t p = ItemCountOffset(f);
  uint32_t items;
  std::memcpy(&items, &f[p], 4);
  // PushpinOffset steps over 25 bytes per entry, so this equality means there are none. The name
  // labels that Load itself turns on for points do not count as changes.
  EXPECT_EQ(pins, p + 4 + 10u * items + 1);
  EXPECT_EQ(f[pins - 1], 0);
}

TEST_F(DocumentFile, WhileAHierarchySlotIsSetTheAlternativeItemsAreWritten) {
  LoadUntitled();
  // Slots count from 1 while AltItems counts from 0, so slot 1 reads AltItems[0]. Items inside it
  // count from 1 again.
  view->HierarchySlot = 1;
  doc->AltItemCount[0] = 1;
  doc->AltItems[0][1].CodeLabelShown = 7;
  doc->AltItems[0][1].Flags = ITEM_COLLAPSED;
  ASSERT_TRUE(doc->WriteDocumentFile(Saved()));
  const std::vector<uint8_t> f = ReadBytes(Saved());
  size_t p = 388;
  for (int k = 0; k < 6; ++k) {
    int32_t current;
    uint32_t n;
    std::memcpy(&current, &f[p], 4);
    // With a slot set, the current items run 6, 5, 4, 3, 2, 1 over the six levels, in contrast to
    // the 0, 0, 0, 3, 2, 1 of an ordinary empty document.
    EXPECT_EQ(current, 6 - k);
    p += 16;
    std::memcpy(&n, &f[p], 4);
    p += 4 + n;
    std::memcpy(&n, &f[p], 4);
    p += 4 + n;
  }
  uint32_t items;
  int16_t first[5];
  std::memcpy(&items, &f[p], 4);
  std::memcpy(first, &f[p + 4], sizeof first);
  EXPECT_EQ(items, 1u);
  EXPECT_EQ(first[0], 7);
  EXPECT_EQ(first[4], 2);  // collapsed, not displayed
}

TEST_F(DocumentFile, EqualAreaAnnotationsAreStoredGeographic) {
  LoadUntitled();
  view->Flags |= VF_EQUAL_AREA;
  // Done right after the flag changes, so that the loaded map and the flag agree before a point is
  // projected and placed.
  view->ReprojectDocument();
  float x = -90.0f, y = 40.0f;
  view->ProjectPoint(&x, &y);
  doc->Pushpins[0].Flags |= PUSHPIN_IN_USE;
  doc->Pushpins[0].X = x;
  doc->Pushpins[0].Y = y;
  ASSERT_TRUE(doc->WriteDocumentFile(Saved()));
  EXPECT_EQ(doc->Pushpins[0].X, x);  // memory keeps its projected coordinates

  const std::vector<uint8_t> f = ReadBytes(Saved());
  MapPushpin stored;
  std::memcpy(&stored, &f[PushpinOffset(f)], sizeof stored);
  // The tolerance covers projecting and unprojecting in float. The reopened pushpin goes through a
  // further projection and gets the same allowance.
  EXPECT_NEAR(stored.X, -90.0f, 1e-3);
  EXPECT_NEAR(stored.Y, 40.0f, 1e-3);

  ASSERT_TRUE(Reopen(Saved()));
  EXPECT_TRUE(view->Flags & VF_EQUAL_AREA);
  EXPECT_NEAR(doc->Pushpins[0].X, x, 1e-3);
  EXPECT_NEAR(doc->Pushpins[0].Y, y, 1e-3);
}

TEST_F(DocumentFile, StoredLayerWithoutMatchLosesItsStyle) {
  LoadUntitled();
  doc->Layers[1].LineColour = 0xABCDEF;
  doc->DrawOrder[0] = 2;
  doc->DrawOrder[1] = 1;
  // The colour Load gave the layer, taken before it is changed. It must win over the stored green
  // once the stored record no longer matches by name.
  const uint32_t fileColour = doc->Layers[2].LineColour;
  doc->Layers[2].LineColour = 0x00FF00;
  ASSERT_TRUE(doc->WriteDocumentFile(Saved()));
  // The stored "Towns" record gets a name no loaded layer has.
  std::vector<uint8_t> f = ReadBytes(Saved());
  // Counted from the end, because the strings before this part vary in length. Record 2 belongs to
  // layer 2, and its name lies 40 bytes in.
  const size_t layers = f.size() - 504 - 6 * 376 - 51 * 376;
  std::memcpy(&f[layers + 2 * 376 + 40], "Gone\0\0\0\0\0\0", 10);
  ASSERT_TRUE(WriteBytes(Saved(), f));

  ASSERT_TRUE(Reopen(Saved()));
  EXPECT_EQ(doc->Layers[1].LineColour, 0xABCDEFu);
  EXPECT_EQ(doc->Layers[2].LineColour, fileColour);
  // Its entry became -1 and the unknown loaded layer took the first free one.
  EXPECT_EQ(doc->DrawOrder[0], 2);
  EXPECT_EQ(doc->DrawOrder[1], 1);
  EXPECT_EQ(std::count(doc->DrawOrder, doc->DrawOrder + kLayerSlots, 2), 1);
}

// Files of older versions, built by hand.
std::vector<uint8_t> BuildOldFile(uint32_t version, uint32_t storedFlags, float centerX) {
  Bytes b;
  // Files before version 110 have no header and start with the level records. They also lack the
  // level styles further down.
  if (version >= 110) {
    b.Add<uint32_t>(version).Add<uint32_t>(1).Zero(124).Zero(256);
  }
  for (int k = 0; k < 6; ++k) {
    // Without the header the first two words are checked as version and edition.
    b.Add<int32_t>(k == 0 && version < 110 ? static_cast<int32_t>(version) : 0);
    b.Add<int32_t>(k == 0 && version < 110 ? 1 : 0).Add<int32_t>(0).Add<int32_t>(4);
    b.Text("Old " + std::to_string(k)).Text("");
  }
  b.Add<uint32_t>(0).Add<uint8_t>(0);
  b.Zero(500 * 128);
  for (int i = 0; i < 500; ++i) b.Zero(100).Add<uint32_t>(0);
  b.Zero(100 * 36);
  // Old files have 21 layer slots where the current format has 51, both in the draw order and in
  // the layer records.
  for (int i = 0; i < 21; ++i) b.Add<int32_t>(-1);
  b.Zero(21 * 376);
  if (version >= 110) b.Zero(6 * 376);
  const size_t v = b.Size();
  // The old view block is 120 bytes shorter than the current 504. The hit units start at 48 and
  // have 21 entries instead of 51, which is 30 * 4 bytes, so later fields lie 120 lower:
  // HierarchySlot at 132 instead of 252, the flags at 376 instead of 496.
  b.Zero(384);
  b.PutAt<int32_t>(v + 132, 1);     // HierarchySlot: forced back to 0
  b.PutAt<float>(v + 200, centerX);  // old 180: LogicalPerPixel, Extent, then CenterX
  b.PutAt<float>(v + 208, 1.5f);     // HalfWidth
  b.PutAt<uint32_t>(v + 376, storedFlags);
  return b.Get();
}

TEST_F(DocumentFile, OlderVersionsAreRead) {
  struct Case {
    uint32_t version;
    uint32_t storedFlags;
    uint32_t mustHave, mustNotHave;
  } cases[] = {
      {140, 0x4000, VF_SHOW_TEXT, VF_SHOW_SYMBOLS},        // stored bit 14 becomes 0x2000
      {140, 0x2000, 0, VF_SHOW_TEXT | VF_SHOW_SYMBOLS},    // stored bit 13 is dropped
      {100, 0x8008, VF_SHOW_SYMBOLS | VF_KILOMETERS, 0},   // no banner, no level styles
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    LoadUntitled();
    // A marker colour that tells the two cases apart: version 100 has no level styles and must
    // leave it alone, while version 140 stores zeros that replace it.
    doc->LevelStyles[4].LineColour = 0x777777;
    // Bits 19 to 31 must keep the values they had before the reading, although the old file has
    // them as zero.
    const uint32_t highBits = view->Flags & 0xFFF80000u;
    ASSERT_TRUE(WriteBytes(Saved(), BuildOldFile(c.version, c.storedFlags, 3.25f)));
    Program().DocPath = Saved();
    ASSERT_TRUE(doc->ReadDocumentFile(Saved()));
    EXPECT_EQ(g_LevelNames.Names[2], "Old 2");
    EXPECT_EQ(view->CenterX, 3.25f);
    EXPECT_EQ(view->HalfWidth, 1.5f);
    EXPECT_EQ(view->HierarchySlot, 0);
    EXPECT_EQ(view->Flags & c.mustHave, c.mustHave);
    EXPECT_EQ(view->Flags & c.mustNotHave, 0u);
    EXPECT_EQ(view->Flags & 0xFFF80000u, highBits);
    if (c.version < 110) EXPECT_EQ(doc->LevelStyles[4].LineColour, 0x777777u);
    else EXPECT_EQ(doc->LevelStyles[4].LineColour, 0u);
    // The loaded layers the file did not know take free draw-order places.
    EXPECT_EQ(std::count(doc->DrawOrder, doc->DrawOrder + kLayerSlots, 1), 1);
    EXPECT_EQ(std::count(doc->DrawOrder, doc->DrawOrder + kLayerSlots, 2), 1);
    CloseDocument();
  }
}

TEST_F(DocumentFile, OldFileOnAWideCartographyPlacesLayersBeyondTwenty) {
  std::vector<FixtureLayer> layers;
  for (int i = 1; i <= 23; ++i) {
    FixtureLayer layer = MakeFixtureLayer(2000 + i, "L" + std::to_string(i), SHAPE_POINT);
    layer.units.push_back(PointUnit("P" + std::to_string(i), "Point", static_cast<float>(i), 1.0f));
    layers.push_back(layer);
  }
  // Written before LoadUntitled, which is what loads the 23 layers. Slot 0 is not a layer, so 21
  // old slots cover layers 1 to 20, and 21 to 23 need places the file knows nothing about.
  ASSERT_TRUE(WriteCartography(ProgramDir(), layers));
  LoadUntitled();
  ASSERT_EQ(doc->LayerCount, 23);
  ASSERT_TRUE(WriteBytes(Saved(), BuildOldFile(140, 0, 0.0f)));
  Program().DocPath = Saved();
  ASSERT_TRUE(doc->ReadDocumentFile(Saved()));
  for (int layer = 1; layer <= 23; ++layer)
    EXPECT_EQ(std::count(doc->DrawOrder, doc->DrawOrder + kLayerSlots, layer), 1) << layer;
}

// Prepares one good file with a mark in nearly every part, then loads a fresh document under the
// same path. Tests damage a copy of the good bytes and tell from the marks how far the reading
// came.
class DamagedDocumentFile : public DocumentFile {
 protected:
  void SetUp() override {
    DocumentFile::SetUp();
    LoadUntitled();
    territory = AddItem(LEVEL_TERRITORY, "North", 2);
    MoveUnit(Unit("C1"), territory);
    g_LevelNames.Names[3] = "Patch";
    doc->TextStrings[0] = "first";
    doc->TextStrings[499] = "last";
    doc->Units[Unit("C1")].CodeLabelShown = 1;
    doc->Pushpins[0].Flags |= PUSHPIN_IN_USE;
    doc->Symbols[0].Kind = 32775;
    doc->LevelStyles[4].LineColour = 0x654321;
    doc->DrawOrder[0] = 2;
    doc->DrawOrder[1] = 1;
    view->CenterX = 2.5f;
    ASSERT_TRUE(doc->WriteDocumentFile(Saved()));
    good = ReadBytes(Saved());
    CloseDocument();
    Program().DocPath = Saved();
    MakeDocument();
    ASSERT_TRUE(Load());
    // The default centre after Load, before any file is read. It differs from the stored 2.5 only
    // if taken here, and it is what a damaged view block must leave in place.
    loadedCenterX = view->CenterX;
  }
  // Reads the damaged bytes; the refusal must change nothing.
  void ExpectRefused(const std::vector<uint8_t>& bytes, unsigned message) {
    ASSERT_TRUE(WriteBytes(Saved(), bytes));
    ui.Clear();
    g_LevelNames.Reset();
    const int items = doc->ItemCount;
    // Taken before the reading, to show afterwards that a refused file has not touched the journal
    // beside it.
    const std::vector<uint8_t> journal = ReadBytes(WorkDir() + "plan.aln");
    EXPECT_FALSE(doc->ReadDocumentFile(Saved()));
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_NE(ui.Messages()[0].caption.find("#" + std::to_string(message)), std::string::npos)
        << ui.Messages()[0].text;
    EXPECT_EQ(g_LevelNames.Names[3], "Territory");
    EXPECT_EQ(doc->ItemCount, items);  // nothing replayed
    EXPECT_EQ(view->NoTreeRefresh, 0);
    // A Save now cannot overwrite the file that was refused.
    EXPECT_TRUE(Program().DocPath.empty());
    ASSERT_TRUE(doc->JournalFile);
    // The document now writes its journal to the temporary base, so further edits cannot reach
    // plan.aln.
    EXPECT_EQ(doc->JournalFile->Path(), doc->TempBase);
    EXPECT_EQ(ReadBytes(Saved()), bytes);
    EXPECT_EQ(ReadBytes(WorkDir() + "plan.aln"), journal);
    // Puts back the path that the refusal cleared, so that a test can call this helper again.
    Program().DocPath = Saved();
  }
  // What a damaged file leaves of the document: the parts before the damage
  // as stored, the damaged part and the rest at their defaults, the whole
  // alignment from the journal, and the document's own name.
  struct Kept {
    // Unit labels and texts are kept entry by entry up to the damage, so the part number alone
    // does not tell whether they survive. For the other parts it does.
    bool unitLabel, firstText, lastText;
  };
  void ExpectReadOnWithDefaults(const std::vector<uint8_t>& bytes, unsigned partName, Kept kept) {
    ASSERT_TRUE(WriteBytes(Saved(), bytes));
    MakeDocument();
    ASSERT_TRUE(Load());
    ui.Clear();
    // Neither the default nor the stored name, so a reading that leaves the names untouched would
    // show.
    g_LevelNames.Names[3] = "Stale";
    // Message 10140 names part 1, the header, and 10149 part 10, the view block. A mark survives
    // if its part number is lower than the damaged one: for 10146 the damaged part is 7, so the
    // texts are kept and the symbols are not.
    const unsigned damaged = partName - 10139;  // the parts in file order, header first
    EXPECT_TRUE(doc->ReadDocumentFile(Saved()));
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_NE(ui.Messages()[0].caption.find("#10126"), std::string::npos) << ui.Messages()[0].text;
    EXPECT_NE(ui.Messages()[0].text.find(Saved()), std::string::npos) << ui.Messages()[0].text;
    EXPECT_NE(ui.Messages()[0].text.find(LoadString(partName)), std::string::npos) << ui.Messages()[0].text;
    EXPECT_EQ(doc->Units[Unit("C1")].Item, territory);
    EXPECT_EQ(doc->Units[Unit("T1", 1002)].Item, territory);
    EXPECT_STREQ(doc->Items[territory].Name, "North");
    EXPECT_EQ(Program().DocPath, Saved());
    EXPECT_EQ(doc->JournalFile->Path(), WorkDir() + "plan.aln");
    EXPECT_EQ(g_LevelNames.Names[3], damaged <= 2 ? "Territory" : "Patch");
    EXPECT_EQ(doc->Units[Unit("C1")].CodeLabelShown, kept.unitLabel ? 1 : 0);
    EXPECT_EQ((doc->Pushpins[0].Flags & PUSHPIN_IN_USE) != 0, damaged > 5);
    EXPECT_EQ(doc->Pushpins[1].Flags, 0x278u);  // the reset's, stored or not
    EXPECT_EQ(doc->TextStrings[0], kept.firstText ? "first" : "");
    EXPECT_EQ(doc->TextStrings[499], kept.lastText ? "last" : "");
    EXPECT_EQ(doc->Symbols[0].Kind, damaged > 7 ? 32775u : 0u);
    // The draw order and the layer records form one part. If the file ends between them, the
    // complete draw order is dropped as well.
    EXPECT_EQ(doc->DrawOrder[0], damaged > 8 ? 2 : 1);  // stored, or the loaded layers in turn
    EXPECT_EQ(doc->DrawOrder[1], damaged > 8 ? 1 : 2);
    EXPECT_EQ(doc->LevelStyles[4].LineColour, damaged > 9 ? 0x654321u : 0u);
    EXPECT_EQ(view->CenterX, damaged > 10 ? 2.5f : loadedCenterX);
    EXPECT_EQ(view->NoTreeRefresh, 0);
    EXPECT_EQ(ReadBytes(Saved()), bytes);
  }
  std::vector<uint8_t> good;
  int territory = 0;
  float loadedCenterX = 0;
};

TEST_F(DamagedDocumentFile, TruncatedFileKeepsWhatLiesBeforeTheCutAndReplaysTheJournal) {
  const size_t pins = PushpinOffset(good);
  const size_t texts = pins + 500 * 128;
  // Start of the symbols, counted back over the view, level styles, layers, draw order and
  // symbols. The last text ends here, so tail - 4 removes exactly the four letters of "last".
  const size_t tail = good.size() - 504 - 6 * 376 - 51 * 376 - 51 * 4 - 100 * 36;
  // Cuts fall on the borders of parts as well as inside them. At texts + 104 the first text has
  // its record and count but no letters; five bytes later "first" is complete and must be kept.
  struct Case {
    size_t cut;
    unsigned part;
    Kept kept;
  } cases[] = {
      {0, 10140, {false, false, false}},
      {4, 10140, {false, false, false}},
      {8, 10140, {false, false, false}},
      {132, 10140, {false, false, false}},
      {388, 10141, {false, false, false}},
      {388 + 20, 10141, {false, false, false}},
      {pins - 26, 10143, {false, false, false}},  // inside the one unit label entry
      {pins - 1, 10143, {true, false, false}},    // the entry whole, its end marker missing
      {pins, 10144, {true, false, false}},
      {pins + 100, 10144, {true, false, false}},  // inside the first pushpin
      {texts + 104, 10145, {true, false, false}},  // the first text's length, not its bytes
      {texts + 109, 10145, {true, true, false}},
      {tail - 4, 10145, {true, true, false}},
      {tail, 10146, {true, true, true}},
      {tail + 3600, 10147, {true, true, true}},
      {tail + 3600 + 204, 10147, {true, true, true}},
      {good.size() - 504 - 6 * 376, 10148, {true, true, true}},
      {good.size() - 504, 10149, {true, true, true}},
      {good.size() - 1, 10149, {true, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cut);
    ExpectReadOnWithDefaults(std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(c.cut)), c.part,
                             c.kept);
  }
}

TEST_F(DamagedDocumentFile, HostileLengthsEndTheReadingAtTheirPart) {
  const size_t firstName = 388 + 16;
  const size_t items = ItemCountOffset(good);
  // The count of the first text, behind its 100-byte record.
  const size_t firstText = PushpinOffset(good) + 500 * 128 + 100;
  struct Case {
    size_t offset;
    uint32_t value;
    unsigned part;
    Kept kept;
  } cases[] = {
      {firstName, 0xFFFFFFFFu, 10141, {false, false, false}},
      {firstName, 1001, 10141, {false, false, false}},
      {firstName, 0x7FFFFFFF, 10141, {false, false, false}},
      {items, 0xFFFFFFFFu, 10142, {false, false, false}},
      {items, 25003, 10142, {false, false, false}},
      {firstText, 1001, 10145, {true, false, false}},
      {firstText, 0x40000000, 10145, {true, false, false}},
  };
  // A count of 1001 is rejected although the file has enough bytes behind it, so strings have a
  // limit of their own and not just the end of the file. The largest value would wrap in 32 bits:
  // 4 + 0xFFFFFFFF gives 3.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    std::vector<uint8_t> bytes = good;
    std::memcpy(&bytes[c.offset], &c.value, 4);
    ExpectReadOnWithDefaults(bytes, c.part, c.kept);
  }
}

TEST_F(DamagedDocumentFile, OversizedFileIsReadUpToItsViewBlock) {
  {
    File file;
    ASSERT_TRUE(file.Open(Saved(), File::kReadWrite));
    // Appends zeros up to 65 MiB. The reading ends with the view block, so they are no damage, and
    // the last check confirms that the file is not cut back.
    ASSERT_TRUE(file.SetLength(65ull << 20));  // sparse: cheap to make
  }
  ui.Clear();
  EXPECT_TRUE(doc->ReadDocumentFile(Saved()));
  EXPECT_TRUE(ui.Messages().empty());
  EXPECT_EQ(Program().DocPath, Saved());
  EXPECT_EQ(doc->Units[Unit("C1")].Item, territory);
  EXPECT_EQ(doc->TextStrings[499], "last");
  EXPECT_EQ(view->CenterX, 2.5f);
  EXPECT_EQ(File::SizeOf(Saved()), 65ull << 20);
}

TEST_F(DamagedDocumentFile, MissingFileGivesFalseWithoutMessage) {
  ASSERT_TRUE(File::Remove(Saved()));
  ui.Clear();
  EXPECT_FALSE(doc->ReadDocumentFile(Saved()));
  EXPECT_TRUE(ui.Messages().empty());
  // The document becomes untitled with a temporary base, as after a refusal, but without a
  // message.
  EXPECT_TRUE(Program().DocPath.empty());
  EXPECT_FALSE(doc->TempBase.empty());
}

TEST_F(DamagedDocumentFile, NewerVersionAndOtherEditionAreRefused) {
  std::vector<uint8_t> newer = good;
  // The low byte of the version, 161 becoming 162; byte 4 below is the low byte of the edition.
  // Each is refused with a message of its own.
  newer[0] = 162;
  ExpectRefused(newer, 10069);
  std::vector<uint8_t> edition = good;
  edition[4] = 2;
  ExpectRefused(edition, 10022);
}

TEST_F(DamagedDocumentFile, StoredIndexesOutOfRangeAreDropped) {
  std::vector<uint8_t> bytes = good;
  const size_t v = bytes.size() - 504;
  auto put = [&](size_t off, int32_t value) { std::memcpy(&bytes[v + off], &value, 4); };
  put(0, 77);        // alignment layer
  put(4, 9);         // label style index
  put(8, 9999);      // label target
  put(16, 100);      // selected shape
  put(20, -7);       // selected text
  put(32, 40);       // current level
  put(48 + 4, 1 << 30);  // hit unit
  put(252, 3);       // hierarchy slot
  ASSERT_TRUE(WriteBytes(Saved(), bytes));
  // Bad indexes are not treated as damage: the reading succeeds and replaces each one by its own
  // fallback, which is -1 for a selection or target, 0 for a style, unit or slot, and 3 for the
  // level.
  ASSERT_TRUE(doc->ReadDocumentFile(Saved()));
  EXPECT_EQ(view->AlignmentLayer, -1);
  EXPECT_EQ(view->LabelStyleIndex, 0);
  EXPECT_EQ(view->LabelTarget, -1);
  EXPECT_EQ(view->SelectedShape, -1);
  EXPECT_EQ(view->SelectedText, -1);
  EXPECT_EQ(view->CurrentLevel, 3);
  EXPECT_EQ(view->HitUnit[1], 0);
  EXPECT_EQ(view->HierarchySlot, 0);
}

TEST_F(DamagedDocumentFile, TheLabelChoiceNamesALevelOrALoadedLayerAndCodeOrNameLabels) {
  const int loaded = doc->LayerCount;
  // The case with target 11 needs at least one loaded layer.
  ASSERT_GT(loaded, 0);
  struct Case {
    int32_t index, target, keptIndex, keptTarget;
  };
  // Targets 3 to 5 are levels and 10 + n is layer n, so with two layers 12 is kept and 13 becomes
  // -1. The style index may be 0 or 1, otherwise it becomes 0. The two are judged separately: {2,
  // 5} loses its index but keeps its target.
  const Case cases[] = {
      {1, 4, 1, 4},         {2, 5, 0, 5},    {-1, 3, 0, 3},   {0, 2, 0, -1},
      {0, 6, 0, -1},        {0, 10, 0, -1},  {1, 11, 1, 11},  {0, 10 + loaded, 0, 10 + loaded},
      {0, 11 + loaded, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.index << " " << c.target);
    std::vector<uint8_t> bytes = good;
    const size_t v = bytes.size() - 504;
    std::memcpy(&bytes[v + 4], &c.index, 4);
    std::memcpy(&bytes[v + 8], &c.target, 4);
    ASSERT_TRUE(WriteBytes(Saved(), bytes));
    ASSERT_TRUE(doc->ReadDocumentFile(Saved()));
    EXPECT_EQ(view->LabelStyleIndex, c.keptIndex);
    EXPECT_EQ(view->LabelTarget, c.keptTarget);
  }
}

}  // namespace
}  // namespace zw::test
