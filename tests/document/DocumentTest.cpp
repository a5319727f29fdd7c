// The document's empty state, its reset and what its destruction does to the
// journal and the settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "document/LevelNames.h"
#include "document/ZonewrightDoc.h"
#include "platform/File.h"
#include "platform/Settings.h"
#include "platform/Text.h"
#include "document/ProgramContext.h"
#include "tests/support/TestEnvironment.h"

namespace {

using zw::File;

// Checks one link of the fixed chain 0 > 1 > 2 > 3. The caller passes the fields that differ
// between the items; the others have the same value in all four, apart from the child links worked
// out below.
void ExpectFixedItem(const CZonewrightDoc& doc, int i, const char* code, const char* name, int level,
                     int parent, COLORREF colour) {
  SCOPED_TRACE("item " + std::to_string(i));
  const HierarchyItem& it = doc.Items[i];
  EXPECT_STREQ(it.Code, code);
  EXPECT_STREQ(it.Name, name);
  EXPECT_EQ(it.Level, level);
  EXPECT_EQ(it.Parent, parent);
  EXPECT_EQ(it.Colour, colour);
  EXPECT_EQ(it.Word84, -1);
  EXPECT_EQ(it.Word88, 0u);
  EXPECT_EQ(it.PrevSibling, 0u);
  EXPECT_EQ(it.NextSibling, 0u);
  EXPECT_EQ(it.TreeItem, 0u);
  EXPECT_EQ(it.Geometry.LabelX, 0.0f);
  EXPECT_EQ(it.Geometry.LabelY, 0.0f);
  EXPECT_EQ(it.Flags, ITEM_DISPLAYED | ITEM_NO_MEMBERS);
  // Items 0 to 2 have the next item as their one child, so first and last child are equal: item 1
  // gives 2. Item 3 ends the chain and gives 0.
  const uint32_t child = i < 3 ? uint32_t(i + 1) : 0u;
  EXPECT_EQ(it.FirstChild, child);
  EXPECT_EQ(it.LastChild, child);
}

// The state of a fresh document and of every reset one.
void ExpectEmptyDocument(const CZonewrightDoc& doc) {
  // A null array ends this function here, since the checks below read through it. The calling test
  // still goes on.
  ASSERT_NE(doc.Items, nullptr);
  // The count is also the highest index: the root at 0 is not counted, so 3 means four items.
  EXPECT_EQ(doc.ItemCount, 3);
  ExpectFixedItem(doc, 0, "H000", "Hierarchy", 6, 0, 0);
  ExpectFixedItem(doc, 1, "H001", "Unassigned", 5, 0, 0xDFDFDF);
  ExpectFixedItem(doc, 2, "H002", "Unassigned", 4, 1, 0xDFDFDF);
  ExpectFixedItem(doc, 3, "H003", "Unassigned", 3, 2, 0xDFDFDF);
  // Indexed by level and in step with the items above: level 5 stands at item 1, level 4 at item 2
  // and level 3 at item 3.
  EXPECT_EQ(doc.CurrentItem[5], 1);
  EXPECT_EQ(doc.CurrentItem[4], 2);
  EXPECT_EQ(doc.CurrentItem[3], 3);
  EXPECT_EQ(doc.CurrentItem[2], 0);
  EXPECT_EQ(doc.CurrentItem[6], 0);
  EXPECT_EQ(doc.TopLevel, 6);
  EXPECT_EQ(doc.CurrentUser, 0);
  EXPECT_FALSE(doc.Locked);
  for (int c : doc.AltItemCount) EXPECT_EQ(c, 0);
  EXPECT_EQ(doc.UnitCount, 0);
  EXPECT_EQ(doc.LayerCount, 0);
  EXPECT_EQ(doc.AccountCount, 0);
  EXPECT_EQ(doc.CodeIndexCount, 0);
  EXPECT_EQ(doc.SortedCodeCount, 0);
  EXPECT_EQ(doc.NameIndexCount, 0);
  EXPECT_EQ(doc.ContainmentCount, 0);

  for (int i = 0; i < kLayerSlots; ++i) {
    EXPECT_FALSE(doc.LayerLoaded[i]);
    // -1 rather than 0, because 0 is itself a valid layer slot.
    EXPECT_EQ(doc.DrawOrder[i], -1);
    EXPECT_EQ(doc.Layers[i].Flags, 0u);
    EXPECT_STREQ(doc.Layers[i].Name, "");
    EXPECT_STREQ(doc.Layers[i].DisplayName, i == 0 ? "Account" : "");
  }

  const LogFont font = DefaultLogFont();
  EXPECT_EQ(font.Height, -12);
  EXPECT_EQ(font.Weight, 400);
  EXPECT_STREQ(font.FaceName, "Arial");
  for (const MapPushpin& pin : doc.Pushpins) {
    EXPECT_EQ(pin.Flags, 0x278u);
    EXPECT_EQ(pin.Flags & PUSHPIN_IN_USE, 0u);
    EXPECT_EQ(pin.Style, 1u);
    EXPECT_EQ(pin.BackColour, 0xFFFFFFu);
    EXPECT_EQ(pin.TextColour, 0u);
    EXPECT_EQ(pin.SymbolColour, 0u);
    EXPECT_STREQ(pin.Label, "");
    // Compared as raw bytes, so the whole structure has to match and not just the three fields
    // read above.
    EXPECT_EQ(std::memcmp(&pin.Font, &font, sizeof font), 0);
  }
  // The loop has already checked pushpin 0, so equal bytes carry the same values over to the
  // default.
  EXPECT_EQ(std::memcmp(&doc.DefaultPushpin, &doc.Pushpins[0], sizeof(MapPushpin)), 0);
  for (const MapText& text : doc.Texts) {
    EXPECT_EQ(text.Style, 3u);
    EXPECT_EQ(text.Flags, 0u);
    EXPECT_EQ(text.BackColour, 0xFFFFFFu);
    EXPECT_EQ(text.X, 0.0f);
    EXPECT_EQ(std::memcmp(&text.Font, &font, sizeof font), 0);
  }
  EXPECT_EQ(std::memcmp(&doc.DefaultText, &doc.Texts[0], sizeof(MapText)), 0);
  const MapSymbol noSymbol{};
  for (const MapSymbol& s : doc.Symbols) EXPECT_EQ(std::memcmp(&s, &noSymbol, sizeof s), 0);
  for (const MapSymbol& s : doc.DefaultSymbols) {
    EXPECT_EQ(s.PenWidth, 1);
    EXPECT_EQ(s.Flags, 0u);
    EXPECT_EQ(s.Kind, 0u);
  }
  for (const DataDotStyle& d : doc.DataDots) {
    EXPECT_EQ(d.Word0, -1);
    EXPECT_EQ(d.Word4, -1);
    EXPECT_EQ(d.Word8, 61);
    EXPECT_EQ(d.Word12, 10);
    EXPECT_EQ(d.Word16, 255);
    EXPECT_EQ(d.Scale, 1.0);
    EXPECT_EQ(d.Flags & 0x7u, 0u);
  }
  // The expected names are worked out from g_LevelNames at the time of the check, so a test that
  // changes those names has to do it before it creates the document.
  for (int level = 3; level <= 5; ++level) {
    SCOPED_TRACE("level style " + std::to_string(level));
    const LayerRecord& style = doc.LevelStyles[level];
    EXPECT_EQ(style.Flags, 0x3040008u);
    EXPECT_EQ(zw::FieldText(style.Name, sizeof style.Name), g_LevelNames.Names[level].substr(0, 31));
    EXPECT_EQ(zw::FieldText(style.DisplayName, sizeof style.DisplayName),
              g_LevelNames.Names[level].substr(0, 15));
    EXPECT_EQ(style.LabelStyles[1].Flags, 0x103u);
    EXPECT_EQ(style.LabelStyles[1].BackColour, 0xFFFFFFu);
    EXPECT_EQ(style.LabelStyles[1].TextColour, 0u);
    EXPECT_EQ(std::memcmp(&style.LabelStyles[1].Font, &font, sizeof font), 0);
    EXPECT_EQ(style.LabelStyles[0].Flags, 0u);
    EXPECT_EQ(style.LineColour, 0u);
  }
  for (const PasswordEntry& p : doc.Passwords) EXPECT_EQ(p.Text[0], 0);
}

class DocumentState : public zw::test::ProgramTest {};

TEST_F(DocumentState, AFreshDocumentIsEmptyWithTheFixedItems) {
  CZonewrightDoc doc;
  ExpectEmptyDocument(doc);
  EXPECT_TRUE(ui.Messages().empty());
  EXPECT_FALSE(doc.IsModified());
  EXPECT_FALSE(Program().NoDocument);
  EXPECT_EQ(doc.JournalFile, nullptr);
  EXPECT_EQ(doc.InBatch, 0);
}

// Puts values that differ from the empty state into the document, then runs the same checks as for
// a fresh one, so a checked field that the reset passes over shows up.
TEST_F(DocumentState, AResetEmptiesAFilledDocument) {
  CZonewrightDoc doc;
  // The fill below needs the room first: a count of 10 takes the eleven slots 0 to 10.
  ASSERT_TRUE(doc.GrowItemArrays(10));
  std::memset(&doc.Items[0], 0x5A, 11 * sizeof(HierarchyItem));
  doc.ItemCount = 10;
  doc.UnitCount = 4;
  doc.LayerCount = 2;
  doc.AccountCount = 1;
  doc.CodeIndexCount = doc.SortedCodeCount = doc.NameIndexCount = doc.ContainmentCount = 9;
  doc.TopLevel = 3;
  doc.CurrentUser = 4;
  doc.Locked = true;
  // Fills the entries of all levels, so that after the reset an untouched one still reads 9 and
  // can be told from one set to 0.
  for (int& c : doc.CurrentItem) c = 9;
  for (int& c : doc.AltItemCount) c = 2;
  doc.LayerLoaded[3] = true;
  doc.DrawOrder[3] = 3;
  std::strcpy(doc.Layers[3].Name, "Counties");
  std::strcpy(doc.Layers[0].DisplayName, "Other");
  // Differs from the reset value 0x278 by the single bit 0x100.
  doc.Pushpins[7].Flags = 0x378;
  std::strcpy(doc.Pushpins[7].Label, "Pin");
  doc.Texts[8].Flags = 1;
  doc.Symbols[9].Kind = 32775;
  doc.DataDots[2].Flags = 1;
  doc.DefaultSymbols[1].PenWidth = 4;
  std::strcpy(doc.Passwords[5].Text, "secret");
  std::memset(&doc.LevelStyles[4], 0x11, sizeof(LayerRecord));
  doc.LevelStyles[1].Flags = 0x42;  // levels 0 to 2 are the document file's business
  doc.AlignmentDate = doc.RecordDate = 12345;

  ASSERT_TRUE(doc.ResetContents());
  ExpectEmptyDocument(doc);
  EXPECT_EQ(doc.LevelStyles[1].Flags, 0x42u) << "a reset leaves levels 0 to 2 alone";
  EXPECT_EQ(doc.CurrentItem[0], 9) << "only levels 2 to 6 are set";
  // Lowering the count to 3 is what frees the slots, so code that takes one again has to
  // initialise it itself.
  EXPECT_EQ(reinterpret_cast<uint8_t*>(&doc.Items[7])[0], 0x5A) << "items past 3 keep their bytes";
}

TEST_F(DocumentState, LongLevelNamesAreCutToTheStyleFields) {
  // Set before the document exists, because its construction copies the names into the styles.
  // This one has 45 bytes, of which Name keeps 31 and DisplayName 15.
  g_LevelNames.Names[3] = "A territory name longer than thirty-one bytes";
  g_LevelNames.Names[4] = "Sixteen bytes ok";  // 16: display name keeps 15
  g_LevelNames.Names[5] = "Zone";
  CZonewrightDoc doc;
  EXPECT_STREQ(doc.LevelStyles[3].Name, "A territory name longer than th");
  EXPECT_STREQ(doc.LevelStyles[3].DisplayName, "A territory nam");
  EXPECT_STREQ(doc.LevelStyles[4].Name, "Sixteen bytes ok");
  EXPECT_STREQ(doc.LevelStyles[4].DisplayName, "Sixteen bytes o");
  EXPECT_STREQ(doc.LevelStyles[5].DisplayName, "Zone");
  ExpectEmptyDocument(doc);
}

// The alignment date is today's local midnight, in any time zone.
class AlignmentDate : public zw::test::ProgramTest,
                      public testing::WithParamInterface<std::pair<const char*, uint32_t>> {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    const char* tz = std::getenv("TZ");
    // Tells a variable that was unset from one set to an empty text, which TearDown has to restore
    // differently.
    hadTz_ = tz != nullptr;
    // Copied at once, since the setenv call below may invalidate the string that getenv returned.
    if (tz) oldTz_ = tz;
    ::setenv("TZ", GetParam().first, 1);
    ::tzset();
  }
  // The environment belongs to the whole process, so without this the tests that follow would run
  // in the last zone used here. The C library reads the variable again at tzset.
  void TearDown() override {
    if (hadTz_) ::setenv("TZ", oldTz_.c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
    ProgramTest::TearDown();
  }

 private:
  bool hadTz_ = false;
  std::string oldTz_;
};

TEST_P(AlignmentDate, IsTodayAtLocalMidnight) {
  // The test clock stands at 2026-03-14 15:30:00 UTC.
  CZonewrightDoc doc;
  EXPECT_EQ(doc.AlignmentDate, GetParam().second) << GetParam().first;
  EXPECT_EQ(doc.RecordDate, doc.AlignmentDate);
}

// The values are seconds since 1970. 1773446400 is 14 March 00:00 UTC; midnight in Chicago comes
// five hours later, which adds 18000. In Tokyo the test clock reads 00:30 on 15 March, and that
// day began at 15:00 UTC, which adds 54000.
INSTANTIATE_TEST_SUITE_P(TimeZones, AlignmentDate,
                         testing::Values(std::make_pair("UTC", 1773446400u),
                                         std::make_pair("America/Chicago", 1773464400u),  // CDT since 8 March
                                         std::make_pair("Asia/Tokyo", 1773500400u)));     // already 15 March

TEST_F(DocumentState, MarkModifiedGoesThroughTheVirtualFlag) {
  struct CountingDoc : CZonewrightDoc {
    void SetModifiedFlag(bool modified) override {
      // Counts the call and then hands it on, since the base class still has to change the flag
      // that IsModified reads.
      ++calls;
      CZonewrightDoc::SetModifiedFlag(modified);
    }
    int calls = 0;
  };
  CountingDoc doc;
  EXPECT_FALSE(doc.IsModified());
  doc.MarkModified();
  EXPECT_TRUE(doc.IsModified());
  // Read before the second call, so the test leaves open whether marking a modified document calls
  // the function again.
  EXPECT_EQ(doc.calls, 1);
  doc.MarkModified();  // already modified: stays so
  EXPECT_TRUE(doc.IsModified());
  doc.SetModifiedFlag(false);
  EXPECT_FALSE(doc.IsModified());
}

// --- destruction ---------------------------------------------------------

struct JournalCase {
  const char* what;
  uint32_t version;
  uint32_t savedLength;
  uint32_t fileLength;  // bytes in the file (a header shorter than 512 when below)
  // Equals savedLength when the journal is cut, and fileLength when the header is rejected and the
  // file stays as it was.
  uint32_t lengthAfter;
};

class JournalCutBack : public zw::test::ProgramTest, public testing::WithParamInterface<JournalCase> {};

// Writes a journal, hands it to a document and lets the document go, which does the cutting. By
// the table below a header is sound with a version from 140 to 161 and a saved length from 512 up
// to the length of the file.
TEST_P(JournalCutBack, OnlyASoundHeaderCutsTheJournal) {
  const JournalCase& c = GetParam();
  const std::string path = WorkDir() + "East.aln";
  {
    JournalHeader h{};
    h.Version = c.version;
    h.SavedLength = c.savedLength;
    std::string bytes(c.fileLength, '\x42');
    // Copies no more of the header than the file holds: the 300-byte file gets its first 300
    // bytes, the empty one nothing.
    std::memcpy(bytes.data(), &h, std::min<size_t>(sizeof h, bytes.size()));
    File f;
    ASSERT_TRUE(f.Open(path, File::kWrite | File::kCreate | File::kTruncate));
    ASSERT_TRUE(f.Write(bytes.data(), bytes.size()));
  }
  {
    // The inner block ends the document's life before the size is read. The journal is opened for
    // writing too, since cutting changes the file.
    CZonewrightDoc doc;
    doc.JournalFile = std::make_unique<File>();
    ASSERT_TRUE(doc.JournalFile->Open(path, File::kReadWrite));
  }
  EXPECT_EQ(File::SizeOf(path), c.lengthAfter) << c.what;
}

// The limits are tested from both sides: versions 139 and 140, 161 and 162, saved lengths 511 and
// 512, and 800 against 900 for a file of 800 bytes.
INSTANTIATE_TEST_SUITE_P(
    Headers, JournalCutBack,
    testing::Values(JournalCase{"sound: cut to the saved length", 161, 600, 800, 600},
                    JournalCase{"oldest recoverable version", 140, 600, 800, 600},
                    JournalCase{"saved length equals the file", 161, 800, 800, 800},
                    JournalCase{"saved length of the bare header", 161, 512, 800, 512},
                    JournalCase{"version too old", 139, 600, 800, 800},
                    JournalCase{"version too new", 162, 600, 800, 800},
                    JournalCase{"never saved", 161, 0, 800, 800},
                    JournalCase{"saved length inside the header", 161, 511, 800, 800},
                    JournalCase{"saved length past the end", 161, 900, 800, 800},
                    JournalCase{"header cut short", 161, 100, 300, 300},
                    JournalCase{"empty file", 161, 0, 0, 0}));

class DocumentEnd : public zw::test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // A marker that no document here writes, so a destruction that leaves the setting alone can be
    // told from one that stores a path or an empty text.
    zw::WriteProfileString(Program().Section, "PreviousSession", "/before.atr");
  }
  std::string PreviousSession() { return zw::GetProfileString(Program().Section, "PreviousSession", ""); }
  // Seven bytes are too few for a journal header, so the cut-back leaves such a file alone and a
  // length of 7 afterwards means that it was not touched.
  void Touch(const std::string& path) {
    File f;
    ASSERT_TRUE(f.Open(path, File::kWrite | File::kCreate));
    ASSERT_TRUE(f.Write("journal", 7));
  }
};

TEST_F(DocumentEnd, AnUntitledDocumentWritesNoPreviousSession) {
  { CZonewrightDoc doc; }
  EXPECT_EQ(PreviousSession(), "/before.atr");
}

TEST_F(DocumentEnd, ATitledDocumentIsRememberedForTheWizard) {
  Program().DocPath = WorkDir() + "East Coast.atr";
  { CZonewrightDoc doc; }
  EXPECT_EQ(PreviousSession(), WorkDir() + "East Coast.atr");
}

TEST_F(DocumentEnd, ALegacyDocumentLosesOnlyTheJournalMadeForItAndIsNotRemembered) {
  struct Case {
    const char* folder;
    const char* file;
    const char* journal;
    bool held;  // the document had that journal open
    bool made;  // ... and had made it for converting the file
  };
  // The second case has dots in the folder and in the file name and an extension in capitals, and
  // still has to count as a legacy document. The third leaves the journal on disk without opening
  // it.
  const Case cases[] = {
      {"plain/", "East.zws", "East.aln", true, false},
      {"dotted.folder/", "East.v2.ZWS", "East.aln", true, false},
      {"unheld/", "East.zws", "East.aln", false, false},
      {"made/", "East.zws", "East.aln", true, true},
  };
  // A folder for each case keeps its journal apart from those of the other cases.
  for (const Case& c : cases) {
    const std::string folder = WorkDir() + c.folder;
    std::filesystem::create_directories(folder);
    Touch(folder + c.journal);
    Program().DocPath = folder + c.file;
    {
      CZonewrightDoc doc;
      if (c.held) {
        doc.JournalFile = std::make_unique<File>();
        ASSERT_TRUE(doc.JournalFile->Open(folder + c.journal, File::kReadWrite));
      }
      // This path is what marks the journal as made for the conversion. The first case holds its
      // journal open in the same way but leaves the path unset, and there the file survives.
      if (c.made) doc.LegacyJournalPath = folder + c.journal;
    }
    if (c.made) {
      EXPECT_FALSE(File::Exists(folder + c.journal)) << c.folder;
    } else {
      EXPECT_EQ(File::SizeOf(folder + c.journal), 7u) << c.folder << c.file;
    }
    EXPECT_EQ(PreviousSession(), "/before.atr") << c.file;
  }
}

}  // namespace
