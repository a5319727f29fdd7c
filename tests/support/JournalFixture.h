// Journals for tests: reading back what the program wrote, building journal
// files byte by byte (also hostile ones), and a small loaded document whose
// hierarchy and alignment can be rebuilt from its journal.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <type_traits>

#include "document/Globals.h"
#include "document/Records.h"
#include "document/ViewCore.h"
#include "document/ZonewrightDoc.h"
#include "tests/support/TestEnvironment.h"

namespace zw::test {

struct JournalEntry {
  uint64_t pos = 0;  // of the marker
  uint32_t marker = 0;
  JournalRecord record{};  // an old-form record converted, flags 0
  bool hasImage = false;
  HierarchyItem image{};
};

// A whole file's bytes (empty when it cannot be read), and writing them
// in place of a file's contents.
std::vector<uint8_t> ReadBytes(const std::string& path);
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);

// The header of a journal file (zero when it is shorter than a header).
JournalHeader ReadJournalHeaderOf(const std::string& path);
// Every whole record after the header, in file order.
std::vector<JournalEntry> ReadJournalEntries(const std::string& path);
// Records whose PrevPos does not name the previous record of the same object
// (0 for its first), in words; empty when every link is right.
std::vector<std::string> JournalLinkProblems(const std::string& path);

// A move, delete or link record of the 48-byte form, all other bytes zero.
JournalRecord MakeJournalRecord(int type, const std::string& code, int level, int parent, Time32 date,
                                uint32_t flags = 3, int layerCode = 0);
// An item as it is stored after records -1 and -3.
HierarchyItem MakeItemImage(int number, const std::string& name, int level, COLORREF colour = 0x112233);
// The code of item n: "H" and at least four digits.
std::string ItemCode(int n);

// Journal bytes built in order: a header, then records.
class JournalBuilder {
 public:
  explicit JournalBuilder(uint32_t version = kJournalVersion, uint32_t savedLength = 0,
                          const std::string& ownPath = std::string());
  JournalBuilder& Add(const JournalRecord& record, const HierarchyItem* image = nullptr,
                      uint32_t marker = 161);
  // The older 36-byte form, written as the old program wrote it.
  JournalBuilder& AddOld(const JournalRecordV1& record, const HierarchyItem* image = nullptr,
                         uint32_t marker = 150);
  JournalBuilder& Raw(const void* data, size_t size);
  JournalBuilder& SavedLengthIsEnd();  // stamps the header as a save now would
  JournalHeader& Header();
  uint32_t Size() const { return static_cast<uint32_t>(bytes_.size()); }
  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  bool WriteTo(const std::string& path) const;

 private:
  std::vector<uint8_t> bytes_;
};

// The fixture's pieces that need no view type.
struct FixtureLayer;
// The fixture's two layers (below), and writing them as the cartography.
std::vector<FixtureLayer> JournalCartographyLayers();
void WriteJournalCartography(const std::string& programDir);
void PrepareFreshJournalAt(const std::string& workDir);
void StampSaved(CZonewrightDoc& doc);
int UnitOfCode(const CZonewrightDoc& doc, const std::string& code, int layerCode);
int MakeJournalItem(CZonewrightDoc& doc, int level, const std::string& name, COLORREF colour);
// What the Alignment tool does to the document at territory shading: the
// units inside follow, an undo record, the move.
void AssignAsTheToolDoes(CViewCore& view, int unit);

// A program test with a small cartography in its program folder:
//  layer 1 "Counties" (code 1001, alignment candidate, containment): squares C1..C6;
//  layer 2 "Towns" (code 1002, alignment candidate, containment): points T1..T4, T1 and T2
//  inside C1, T3 inside C2, T4 outside every county.
// MakeDocument creates the document (as g_pDoc) and its view, a View: the
// document model's own view (CViewCore) or the map view with its window
// (JournalMapTest); Load runs InitMapDocument for Program().DocPath.
template <class View>
class BasicJournalDocumentTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    WriteJournalCartography(ProgramDir());
  }
  void TearDown() override {
    CloseDocument();
    ProgramTest::TearDown();
  }

  void MakeDocument() {
    CloseDocument();
    doc = std::make_unique<CZonewrightDoc>();
    view = std::make_unique<View>();
    view->SetDocument(doc.get());
    g_pDoc = doc.get();
    ViewMade();
  }
  bool Load() {
    if (!doc) MakeDocument();
    return view->InitMapDocument();
  }
  // Opens the titled document "plan" with a fresh, empty journal.
  void LoadFresh() {
    PrepareFreshJournal();
    MakeDocument();
    ASSERT_TRUE(Load());
    ASSERT_GT(doc->UnitCount, 0);
  }
  // The titled document "plan" in the work folder, with an empty journal
  // "plan.aln" in place of any earlier one.
  std::string JournalPath() const { return WorkDir() + "plan.aln"; }
  void PrepareFreshJournal() { PrepareFreshJournalAt(WorkDir()); }
  // Destroys view and document (the journal is cut back as on closing).
  void CloseDocument() {
    ViewClosing();
    if (g_pDoc == doc.get()) g_pDoc = nullptr;
    view.reset();
    doc.reset();
  }
  // Stamps the journal as saved now (header version 161, saved length = length).
  void StampJournalSaved() { StampSaved(*doc); }
  // The unit of a code on a layer code, 0 when missing.
  int Unit(const std::string& code, int layerCode = 1001) const { return UnitOfCode(*doc, code, layerCode); }
  // A new item as the hierarchy editing makes one: record -1, then moved
  // under the current item of the level above (record 0). Returns its number.
  int AddItem(int level, const std::string& name, int parent, COLORREF colour = 0x336699) {
    const int n = MakeJournalItem(*doc, level, name, colour);
    doc->CurrentItem[level + 1] = parent;
    view->ReparentItem(n, false);
    return n;
  }
  // Assigns a unit to territory t as the Alignment tool does (record 0);
  // the units it contains follow it.
  void MoveUnit(int unit, int territory) {
    doc->CurrentItem[LEVEL_TERRITORY] = territory;
    view->CurrentLevel = LEVEL_TERRITORY;
    if constexpr (std::is_same_v<View, CViewCore>) AssignAsTheToolDoes(*view, unit);
    else view->AssignUnit(unit, false);
    EXPECT_EQ(doc->Units[unit].Item, territory) << doc->Units[unit].Code;
  }

  // What a view with a window adds to its making and closing.
  virtual void ViewMade() {}
  virtual void ViewClosing() {}

  std::unique_ptr<CZonewrightDoc> doc;
  std::unique_ptr<View> view;
};

// The document model's tests: the view without a window.
using JournalDocumentTest = BasicJournalDocumentTest<CViewCore>;

}  // namespace zw::test
