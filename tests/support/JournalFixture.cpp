/*
 * Writes, reads and checks journal files byte by byte, and drives a document into producing its
 * own. JournalBuilder assembles a header and records in memory, while ReadJournalEntries turns a
 * file back into entries that JournalLinkProblems checks for correct back links. The remaining
 * helpers lay down a small cartography and an empty journal, then create items and assign units as
 * the program would. Builder and reader must agree on the layout: header, then for each record a
 * marker, the record and sometimes an item image.
 */
#include "tests/support/JournalFixture.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>

#include "document/Globals.h"
#include "document/JournalState.h"
#include "document/ZonewrightDoc.h"
#include "document/AlignmentCore.h"
#include "document/ProgramContext.h"
#include "document/UndoLog.h"
#include "platform/File.h"
#include "platform/Text.h"
#include "tests/support/CartographyFixture.h"

namespace zw::test {

std::vector<uint8_t> ReadBytes(const std::string& path) {
  // A file that cannot be opened reads as empty, just like an empty file.
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

JournalHeader ReadJournalHeaderOf(const std::string& path) {
  JournalHeader header{};
  File file;
  // A short read is thrown away whole, so callers see either a complete header or all zeros.
  if (file.Open(path, File::kRead) && file.Read(&header, sizeof header) != sizeof header) header = JournalHeader{};
  return header;
}

std::vector<JournalEntry> ReadJournalEntries(const std::string& path) {
  std::vector<JournalEntry> entries;
  File file;
  if (!file.Open(path, File::kRead)) return entries;
  const uint64_t length = file.Length();
  uint64_t pos = sizeof(JournalHeader);
  file.Seek(pos);
  // Reading stops without an error at the first incomplete entry, and the entries before it are
  // returned. A test for a cut-off tail therefore has to compare counts.
  while (pos + 4 <= length) {
    JournalEntry e;
    e.pos = pos;
    if (file.Read(&e.marker, 4) != 4) break;
    // The marker decides the record's layout: from 160 up the current one, below that the older
    // one, which is copied field by field into the current form so callers handle a single type.
    if (e.marker >= 160) {
      if (file.Read(&e.record, sizeof e.record) != sizeof e.record) break;
    } else {
      JournalRecordV1 old{};
      if (file.Read(&old, sizeof old) != sizeof old) break;
      e.record.Type = old.Type;
      std::memcpy(e.record.Code, old.Code, sizeof old.Code);
      e.record.LayerCode = old.LayerCode;
      e.record.Level = old.Level;
      e.record.Parent = old.Parent;
      e.record.PrevPos = old.PrevPos;
      e.record.User = old.User;
      e.record.Date = old.Date;
    }
    // These two types are followed by an item image. It has to be read even if nobody wants it, or
    // the next marker would be taken from the middle of the image.
    if (e.record.Type == -1 || e.record.Type == -3) {
      e.hasImage = true;
      if (file.Read(&e.image, sizeof e.image) != sizeof e.image) break;
    }
    pos = file.Position();
    entries.push_back(e);
  }
  return entries;
}

std::vector<std::string> JournalLinkProblems(const std::string& path) {
  std::vector<std::string> problems;
  std::map<std::string, uint64_t> last;  // object -> position of its latest record
  for (const JournalEntry& e : ReadJournalEntries(path)) {
    const JournalRecord& r = e.record;
    // A unit is identified by code and layer, as two layers may use the same code; an item by its
    // code alone. This gives keys such as "unit C1/1001" and "item H0004".
    const bool unit = r.Level == LEVEL_ACCOUNT || r.Level == LEVEL_UNIT;
    // A code may fill its field without a terminating zero, so its length is bounded by the field.
    const std::string code(r.Code, strnlen(r.Code, sizeof r.Code));
    const std::string object = unit ? "unit " + code + "/" + std::to_string(r.LayerCode) : "item " + code;
    // An object's first record must link to 0, which cannot be a record's position because the
    // header lies there. If its records stand at 400 and 900, the second must link to 400.
    const uint64_t expected = last.count(object) ? last[object] : 0;
    if (r.PrevPos != expected)
      problems.push_back("record at " + std::to_string(e.pos) + " (" + object + ") links to " +
                         std::to_string(r.PrevPos) + ", not " + std::to_string(expected));
    // Set even after a wrong link, so one bad record is reported once and not again through its
    // successors.
    last[object] = e.pos;
  }
  return problems;
}

JournalRecord MakeJournalRecord(int type, const std::string& code, int level, int parent, Time32 date,
                                uint32_t flags, int layerCode) {
  JournalRecord r{};
  r.Type = type;
  // Longer codes are cut at the field's size and then have no terminating zero; shorter ones keep
  // the zeros from the initialisation.
  std::memcpy(r.Code, code.data(), code.size() < sizeof r.Code ? code.size() : sizeof r.Code);
  r.LayerCode = layerCode;
  r.Level = static_cast<int16_t>(level);
  r.Parent = static_cast<int16_t>(parent);
  r.Date = date;
  r.Flags = flags;
  return r;
}

std::string ItemCode(int n) {
  char code[16];
  // Pads to four digits: 7 gives "H0007", while 12345 gives "H12345".
  std::snprintf(code, sizeof code, "H%04d", n);
  return code;
}

HierarchyItem MakeItemImage(int number, const std::string& name, int level, COLORREF colour) {
  HierarchyItem item{};
  CopyToField(item.Code, sizeof item.Code, ItemCode(number));
  CopyToField(item.Name, sizeof item.Name, name);
  item.Level = static_cast<int16_t>(level);
  item.Colour = colour;
  item.Flags = ITEM_NO_MEMBERS;
  return item;
}

// The header goes in first, so it always occupies the start of the buffer, where Header() expects
// it.
JournalBuilder::JournalBuilder(uint32_t version, uint32_t savedLength, const std::string& ownPath) {
  JournalHeader header{};
  header.Version = version;
  header.Word4 = 1;
  header.Word8 = 1;
  CopyToField(header.OwnPath, sizeof header.OwnPath, ownPath);
  header.SavedLength = savedLength;
  Raw(&header, sizeof header);
}

// The reference points into the buffer and is good only until the next Raw, Add or AddOld, which
// may move the bytes.
JournalHeader& JournalBuilder::Header() { return *reinterpret_cast<JournalHeader*>(bytes_.data()); }

JournalBuilder& JournalBuilder::Raw(const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  bytes_.insert(bytes_.end(), p, p + size);
  return *this;
}

// Nothing is checked against the record. For ReadJournalEntries to read the result back, types -1
// and -3 need an image, other types none, and the marker must be at least 160.
JournalBuilder& JournalBuilder::Add(const JournalRecord& record, const HierarchyItem* image, uint32_t marker) {
  Raw(&marker, 4);
  Raw(&record, sizeof record);
  if (image) Raw(image, sizeof *image);
  return *this;
}

// The counterpart for the older layout, which the reader recognises by a marker below 160.
JournalBuilder& JournalBuilder::AddOld(const JournalRecordV1& record, const HierarchyItem* image, uint32_t marker) {
  Raw(&marker, 4);
  Raw(&record, sizeof record);
  if (image) Raw(image, sizeof *image);
  return *this;
}

JournalBuilder& JournalBuilder::SavedLengthIsEnd() {
  // Takes the length at the time of the call. Records added afterwards lie beyond the saved
  // length, which is how a test gets an unsaved tail.
  Header().SavedLength = Size();
  return *this;
}

bool JournalBuilder::WriteTo(const std::string& path) const {
  File file;
  return file.Open(path, File::kReadWrite | File::kCreate | File::kTruncate) &&
         file.Write(bytes_.data(), bytes_.size());
}

std::vector<FixtureLayer> JournalCartographyLayers() {
  FixtureLayer counties = MakeFixtureLayer(1001, "Counties", SHAPE_POLYGON, LAYER_ALIGNMENT_CANDIDATE | LAYER_CONTAINMENT);
  // Six unit squares side by side: C1 covers x from 0 to 1, C6 from 5 to 6, all with y from 0 to
  // 1.
  for (int i = 0; i < 6; ++i) {
    counties.units.push_back(SquareUnit("C" + std::to_string(i + 1), "County " + std::to_string(i + 1),
                                        static_cast<float>(i), 0.0f));
  }
  FixtureLayer towns = MakeFixtureLayer(1002, "Towns", SHAPE_POINT, LAYER_ALIGNMENT_CANDIDATE | LAYER_CONTAINMENT);
  // T1 and T2 lie in C1 and T3 in C2. T4 at (10, 10) lies outside every county, for the case of a
  // town without a container.
  towns.units.push_back(PointUnit("T1", "Town 1", 0.3f, 0.3f));
  towns.units.push_back(PointUnit("T2", "Town 2", 0.6f, 0.6f));
  towns.units.push_back(PointUnit("T3", "Town 3", 1.5f, 0.5f));
  towns.units.push_back(PointUnit("T4", "Town 4", 10.0f, 10.0f));
  return {counties, towns};
}

void WriteJournalCartography(const std::string& programDir) {
  ASSERT_TRUE(WriteCartography(programDir, JournalCartographyLayers()));
}

void PrepareFreshJournalAt(const std::string& workDir) {
  const std::string journal = workDir + "plan.aln";
  File::Remove(journal);
  File f;
  // A failed assertion leaves only this function; DocPath then keeps its old value and the calling
  // test runs on.
  ASSERT_TRUE(f.Open(journal, File::kReadWrite | File::kCreate | File::kTruncate));
  f.Close();
  Program().DocPath = workDir + "plan.atr";
}

void StampSaved(CZonewrightDoc& doc) {
  JournalHeader header{};
  ASSERT_TRUE(doc.ReadJournalHeader(header));
  header.Version = kJournalVersion;
  // Declares everything now in the journal as saved. The journal must be open and already have a
  // header, since the other header fields are read and written back.
  header.SavedLength = static_cast<uint32_t>(doc.JournalFile->Length());
  ASSERT_TRUE(doc.WriteJournalHeader(header));
}

int UnitOfCode(const CZonewrightDoc& doc, const std::string& code, int layerCode) {
  // Units count from 1, which leaves 0 free to mean not found. The layer is compared too, because
  // a code need not be unique across layers.
  for (int u = 1; u <= doc.UnitCount; ++u) {
    if (code == doc.Units[u].Code && doc.Units[u].LayerCode == layerCode) return u;
  }
  return 0;
}

int MakeJournalItem(CZonewrightDoc& doc, int level, const std::string& name, COLORREF colour) {
  const int n = doc.ItemCount + 1;
  // The arrays must have room before the count is raised and the slot is written; the reference
  // below is taken only afterwards, in case growing moves them.
  EXPECT_TRUE(doc.GrowItemArrays(n));
  doc.ItemCount = n;
  HierarchyItem& item = doc.Items[n];
  item = MakeItemImage(n, name, level, colour);
  // Shown as the replay shows a new item.
  item.Flags = ITEM_DISPLAYED | ITEM_NO_MEMBERS;
  // Set after the slot was overwritten with a fresh image, which would otherwise wipe these times
  // and the flags.
  item.Created = doc.RecordDate;
  item.Changed = doc.RecordDate;
  // Makes the new item the current one of its level. After a territory is made,
  // AssignAsTheToolDoes assigns to it until another takes its place.
  doc.CurrentItem[level] = n;
  doc.AppendJournalRecord(JOURNAL_NEW_ITEM, n, JOURNAL_ITEM);
  return n;
}

void AssignAsTheToolDoes(CViewCore& view, int unit) {
  CZonewrightDoc& doc = *view.GetDocument();
  // Read before any linking, so the undo record names the owner from before the assignment.
  const int owner = doc.Units[unit].Item;
  const int target = doc.CurrentItem[LEVEL_TERRITORY];
  view.AlignLinkedUnits(static_cast<uint32_t>(unit));
  // A unit already in the target territory, or one outside the candidate layers, gets neither an
  // undo record nor a relink.
  if (owner != target && IsCandidateUnit(doc, static_cast<uint32_t>(unit))) {
    // Replay tools leave no undo record but still relink. The record comes before RelinkUnit.
    if (!IsReplayTool(view.CurrentTool))
      view.AddUndoRecord(static_cast<uint16_t>(view.CurrentTool & 0xFFFF), static_cast<uint32_t>(unit),
                         static_cast<uint32_t>(owner), static_cast<uint32_t>(target), kUndoUnitFlag);
    view.RelinkUnit(static_cast<uint32_t>(unit));
  }
}

}  // namespace zw::test
