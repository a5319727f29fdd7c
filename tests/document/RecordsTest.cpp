// The stored records keep the byte layouts of the files they come from: each
// record is filled with distinct values and its bytes are read back at the
// offsets the files use.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "document/Records.h"
#include "document/ViewTypes.h"

namespace {

// Pins the byte layout of the stored record types. A test starts from a value-initialised record,
// assigns members by name, asserts the record's size and reads the bytes back at literal offsets,
// so a member that is moved or resized shows up as a mismatch. Fonts and geometry, which are
// nested in other records, have one function that fills them and one that checks them at an offset
// in the outer record; the two share their values and have to change together. For records with
// gaps, a last pass checks that bytes outside the listed ranges are still zero.
template <typename T, typename Record>
T At(const Record& r, size_t offset) {
  // Copying raw bytes out of a record is defined only for trivially copyable types; a member such
  // as a std::string added to a record stops the build here.
  static_assert(std::is_trivially_copyable_v<Record>);
  T value{};
  // The last offset allowed is the record's size less that of T: 32 for a float in a 36-byte
  // record.
  EXPECT_LE(offset + sizeof(T), sizeof(Record));
  // memcpy reads the value whatever the alignment of the offset, and without the aliasing breach
  // of a cast to T*.
  std::memcpy(&value, reinterpret_cast<const uint8_t*>(&r) + offset, sizeof(T));
  return value;
}

// Reads up to the first NUL, so the field has to hold a terminated text, and bytes after the NUL
// go unchecked. A field without a terminator, such as the Code of LayerRecord, needs a string
// built with an explicit length.
template <typename Record>
std::string TextAt(const Record& r, size_t offset) {
  return reinterpret_cast<const char*>(&r) + offset;
}

// Every byte of the record that is not listed stays zero.
template <typename Record>
void ExpectZeroOutside(const Record& r, std::initializer_list<std::pair<size_t, size_t>> fields) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(&r);
  for (size_t i = 0; i < sizeof(Record); ++i) {
    bool listed = false;
    // Ranges are offset and length, with the end excluded: {12, 32} covers bytes 12 to 43. They
    // may touch or overlap, since one match is enough.
    for (auto [off, size] : fields) listed = listed || (i >= off && i < off + size);
    if (!listed) {
      EXPECT_EQ(bytes[i], 0) << "unlisted byte " << i << " of a " << sizeof(Record) << "-byte record";
    }
  }
}

// At reads values in the host's own byte order, so an offset check alone could pass on a
// big-endian machine too. This test ties the layouts to the low byte first.
TEST(RecordLayout, LittleEndianBytes) {
  uint32_t word = 0x11223344;
  const auto* b = reinterpret_cast<const uint8_t*>(&word);
  EXPECT_EQ(b[0], 0x44);
  EXPECT_EQ(b[3], 0x11);
}

TEST(RecordLayout, MapUnit) {
  MapUnit u{};
  // Eleven characters and the NUL fill the twelve bytes before LayerCode at offset 12.
  std::strcpy(u.Code, "12345678901");
  u.LayerCode = 600102;
  u.Layer = 7;
  u.FileOffset = 0xA1B2C3D4;
  u.Level = 2;
  u.Item = 25002;
  // Both links are above 65535, so they survive only in fields wider than 16 bits.
  u.PrevMember = 499999;
  u.NextMember = 500001;
  u.CodeLabelShown = 1;
  u.NameLabelShown = -1;
  u.LabelWords[0] = 0x1234;
  u.LabelWords[1] = 0x5678;
  u.LastJournalPos = 0x01020304;
  u.LastChange = 1773446400;
  u.Area = 12.5f;
  u.Flags = 0x1F1;
  ASSERT_EQ(sizeof u, 64u);
  EXPECT_EQ(TextAt(u, 0), "12345678901");
  EXPECT_EQ(At<int32_t>(u, 12), 600102);
  EXPECT_EQ(At<int32_t>(u, 16), 7);
  EXPECT_EQ(At<uint32_t>(u, 20), 0xA1B2C3D4u);
  EXPECT_EQ(At<int16_t>(u, 24), 2);
  EXPECT_EQ(At<int16_t>(u, 26), 25002);
  EXPECT_EQ(At<uint32_t>(u, 28), 499999u);
  EXPECT_EQ(At<uint32_t>(u, 32), 500001u);
  EXPECT_EQ(At<int16_t>(u, 36), 1);
  EXPECT_EQ(At<int16_t>(u, 38), -1);
  // Two 16-bit words read as one 32-bit value: the first word, 0x1234, lies at the lower address
  // and becomes the low half.
  EXPECT_EQ(At<uint32_t>(u, 40), 0x56781234u);
  EXPECT_EQ(At<uint32_t>(u, 48), 0x01020304u);
  EXPECT_EQ(At<uint32_t>(u, 52), 1773446400u);
  EXPECT_EQ(At<float>(u, 56), 12.5f);
  EXPECT_EQ(At<uint32_t>(u, 60), 0x1F1u);
  // The second range ends at byte 43 and the third begins at 48, which leaves bytes 44 to 47 to be
  // zero.
  ExpectZeroOutside(u, {{0, 12}, {12, 32}, {48, 16}});
}

// ExpectGeometryAt repeats these values as literals. They differ from one another, so two
// exchanged members cannot pass.
UnitGeometry SampleGeometry() {
  UnitGeometry g{};
  g.ShapeType = 8;
  g.SymbolVariant = 3;
  g.StateCode = 15;
  g.FirstPartCount = 8000;
  g.LabelX = -95.5f;
  g.LabelY = 40.25f;
  // Both X bounds are stored before both Y bounds, so the box is not a pair of corner points.
  g.MinX = -100.0f;
  g.MaxX = -90.0f;
  g.MinY = 30.0f;
  g.MaxY = 50.0f;
  return g;
}

// Copies the part out first, so the offsets below count from the start of the geometry and not of
// the outer record. The size behind the pointer is unknown here: the caller has to pass an offset
// with a whole UnitGeometry after it.
void ExpectGeometryAt(const void* record, size_t off) {
  const auto* p = static_cast<const uint8_t*>(record) + off;
  UnitGeometry g;
  std::memcpy(&g, p, sizeof g);
  EXPECT_EQ(At<int16_t>(g, 0), 8);
  EXPECT_EQ(At<int16_t>(g, 2), 3);
  EXPECT_EQ(At<int16_t>(g, 4), 15);
  EXPECT_EQ(At<int16_t>(g, 6), 8000);
  EXPECT_EQ(At<float>(g, 8), -95.5f);
  EXPECT_EQ(At<float>(g, 12), 40.25f);
  EXPECT_EQ(At<float>(g, 16), -100.0f);
  EXPECT_EQ(At<float>(g, 20), -90.0f);
  EXPECT_EQ(At<float>(g, 24), 30.0f);
  EXPECT_EQ(At<float>(g, 28), 50.0f);
}

TEST(RecordLayout, UnitGeometry) {
  const UnitGeometry g = SampleGeometry();
  ASSERT_EQ(sizeof g, 32u);
  ExpectGeometryAt(&g, 0);
}

TEST(RecordLayout, HierarchyItem) {
  HierarchyItem it{};
  std::strcpy(it.Code, "H12345");
  // Nineteen characters and the NUL take bytes 12 to 31, right up to the geometry at 32.
  std::strcpy(it.Name, "Nineteen characters");
  it.Geometry = SampleGeometry();
  it.Word84 = -1;
  it.Word88 = 0x88;
  it.Level = -3;
  it.Parent = 25001;
  it.PrevSibling = 41;
  it.NextSibling = 42;
  it.CodeLabelShown = 1;
  it.NameLabelShown = 2;
  it.LabelWords[0] = 3;
  it.LabelWords[1] = 4;
  it.LastJournalPos = 0x7777;
  it.Flags = 0x1107;
  it.Colour = 0xDFDFDF;
  it.FirstChild = 500001;
  it.LastChild = 499999;
  // TreeItem has no offset check of its own: it stays zero, and its bytes fall among those
  // ExpectZeroOutside tests.
  it.TreeItem = 0;
  it.Created = 1000;
  it.Changed = 2000;
  it.LastChange = 3000;
  it.LinkedUnit = 77;
  it.PasswordSlot = 255;
  ASSERT_EQ(sizeof it, 260u);
  EXPECT_EQ(TextAt(it, 0), "H12345");
  EXPECT_EQ(TextAt(it, 12), "Nineteen characters");
  ExpectGeometryAt(&it, 32);
  EXPECT_EQ(At<int32_t>(it, 84), -1);
  EXPECT_EQ(At<uint32_t>(it, 88), 0x88u);
  EXPECT_EQ(At<int16_t>(it, 92), -3);
  EXPECT_EQ(At<int16_t>(it, 94), 25001);
  EXPECT_EQ(At<uint32_t>(it, 96), 41u);
  EXPECT_EQ(At<uint32_t>(it, 100), 42u);
  EXPECT_EQ(At<int16_t>(it, 104), 1);
  EXPECT_EQ(At<int16_t>(it, 106), 2);
  EXPECT_EQ(At<int16_t>(it, 108), 3);
  EXPECT_EQ(At<int16_t>(it, 110), 4);
  EXPECT_EQ(At<uint32_t>(it, 116), 0x7777u);
  EXPECT_EQ(At<uint32_t>(it, 128), 0x1107u);
  EXPECT_EQ(At<uint32_t>(it, 132), 0xDFDFDFu);
  EXPECT_EQ(At<uint32_t>(it, 140), 500001u);
  EXPECT_EQ(At<uint32_t>(it, 144), 499999u);
  EXPECT_EQ(At<uint32_t>(it, 152), 1000u);
  EXPECT_EQ(At<uint32_t>(it, 156), 2000u);
  EXPECT_EQ(At<uint32_t>(it, 160), 3000u);
  EXPECT_EQ(At<uint32_t>(it, 164), 77u);
  EXPECT_EQ(At<int32_t>(it, 168), 255);
  // The gaps are 64 to 83, 112 to 115, 120 to 127, 136 to 139, 148 to 151 and 172 to 259. A member
  // placed in one of them needs its range added here once the test gives it a value.
  ExpectZeroOutside(it, {{0, 64}, {84, 28}, {116, 4}, {128, 8}, {140, 8}, {152, 20}});

  // Seen as a unit (68 bytes on): level, parent, sibling links and label
  // switches lie where a unit keeps level, item, member links and switches.
  MapUnit asUnit;
  // Subtracting 68 turns the item's offsets into the unit's: Level at 92 becomes 24, Parent at 94
  // becomes 26, PrevSibling at 96 becomes 28. Moving one of these fields in only one of the two
  // types breaks the shared view. LabelWords, LastJournalPos and Flags line up in the same way, at
  // 40, 48 and 60.
  std::memcpy(&asUnit, reinterpret_cast<const uint8_t*>(&it) + 68, sizeof asUnit);
  EXPECT_EQ(asUnit.Level, -3);
  EXPECT_EQ(asUnit.Item, 25001);
  EXPECT_EQ(asUnit.PrevMember, 41u);
  EXPECT_EQ(asUnit.NextMember, 42u);
  EXPECT_EQ(asUnit.CodeLabelShown, 1);
  EXPECT_EQ(asUnit.NameLabelShown, 2);
}

LogFont SampleFont() {
  LogFont f{};
  f.Height = -12;
  f.Width = 5;
  f.Escapement = 900;
  f.Orientation = 450;
  f.Weight = 700;
  // The eight one-byte members get 1 to 8 in storage order, which lets ExpectFontAt check them in
  // a loop: the byte at 20 + i holds i + 1.
  f.Italic = 1;
  f.Underline = 2;
  f.StrikeOut = 3;
  f.CharSet = 4;
  f.OutPrecision = 5;
  f.ClipPrecision = 6;
  f.Quality = 7;
  f.PitchAndFamily = 8;
  std::strcpy(f.FaceName, "Arial");
  return f;
}

// Expects the values of SampleFont. The font begins at 0 in a label style and at 24 in a text or
// pushpin.
void ExpectFontAt(const void* record, size_t off) {
  const auto* p = static_cast<const uint8_t*>(record) + off;
  LogFont f;
  std::memcpy(&f, p, sizeof f);
  EXPECT_EQ(At<int32_t>(f, 0), -12);
  EXPECT_EQ(At<int32_t>(f, 4), 5);
  EXPECT_EQ(At<int32_t>(f, 8), 900);
  EXPECT_EQ(At<int32_t>(f, 12), 450);
  EXPECT_EQ(At<int32_t>(f, 16), 700);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(At<uint8_t>(f, 20 + i), i + 1);
  EXPECT_EQ(TextAt(f, 28), "Arial");
}

// The two colours are fixed, so a caller has to set the same ones; the flags are a parameter
// because the LayerRecord test gives its four styles different ones.
void ExpectLabelStyleAt(const void* record, size_t off, uint32_t flags) {
  const auto* p = static_cast<const uint8_t*>(record) + off;
  LabelStyle s;
  std::memcpy(&s, p, sizeof s);
  ExpectFontAt(&s, 0);
  EXPECT_EQ(At<uint32_t>(s, 60), 0x0000FFu);
  EXPECT_EQ(At<uint32_t>(s, 64), 0xFFFFFFu);
  EXPECT_EQ(At<uint32_t>(s, 68), flags);
}

TEST(RecordLayout, LabelStyle) {
  LabelStyle s{};
  s.Font = SampleFont();
  s.TextColour = 0x0000FF;
  s.BackColour = 0xFFFFFF;
  s.Flags = 0x103;
  ASSERT_EQ(sizeof s, 72u);
  ExpectLabelStyleAt(&s, 0, 0x103);
}

TEST(RecordLayout, LayerRecord) {
  LayerRecord l{};
  // Four characters fill Code up to Flags at offset 4, with no room for a NUL; strcpy would write
  // its terminator into the next member.
  std::memcpy(l.Code, "CNTY", 4);
  l.Flags = 0x3040008;
  // Thirty-one characters and the NUL fill bytes 8 to 39, up to DisplayName.
  std::strcpy(l.Name, "Counties of the lower forty-eig");
  std::strcpy(l.DisplayName, "County");
  l.LineColour = 0x808080;
  l.PenStyle = 21;
  l.PenWidth = 2;
  l.HatchPattern = 5;
  for (int i = 0; i < 4; ++i) {
    l.LabelStyles[i].Font = SampleFont();
    l.LabelStyles[i].TextColour = 0x0000FF;
    l.LabelStyles[i].BackColour = 0xFFFFFF;
    // The index tells the otherwise equal styles apart, so a wrong order shows.
    l.LabelStyles[i].Flags = static_cast<uint32_t>(i);
  }
  ASSERT_EQ(sizeof l, 376u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&l), 4), "CNTY");
  EXPECT_EQ(At<uint32_t>(l, 4), 0x3040008u);
  EXPECT_EQ(TextAt(l, 8), "Counties of the lower forty-eig");
  EXPECT_EQ(TextAt(l, 40), "County");
  EXPECT_EQ(At<uint32_t>(l, 56), 0x808080u);
  EXPECT_EQ(At<int32_t>(l, 60), 21);
  EXPECT_EQ(At<int32_t>(l, 64), 2);
  EXPECT_EQ(At<int32_t>(l, 68), 5);
  // The styles start at 88, 160, 232 and 304; the last one ends at 376, the size of the record.
  for (int i = 0; i < 4; ++i) ExpectLabelStyleAt(&l, 88 + 72 * i, static_cast<uint32_t>(i));
  // 288 is four styles of 72 bytes, so only bytes 72 to 87 are left to be zero.
  ExpectZeroOutside(l, {{0, 72}, {88, 288}});
}

TEST(RecordLayout, MapSymbol) {
  MapSymbol s{};
  s.Kind = 32824;
  s.X1 = 1.5f;
  s.Y1 = 2.5f;
  s.X2 = 3.5f;
  s.Y2 = 4.5f;
  s.PenWidth = 3;
  s.PenStyle = 11030;
  s.LineColour = 0x010203;
  s.FillColour = 0x040506;
  s.Flags = 3;
  // The checks below cover the 36 bytes without a gap, so there is nothing left for a zero check.
  ASSERT_EQ(sizeof s, 36u);
  EXPECT_EQ(At<uint32_t>(s, 0), 32824u);
  EXPECT_EQ(At<float>(s, 4), 1.5f);
  EXPECT_EQ(At<float>(s, 8), 2.5f);
  EXPECT_EQ(At<float>(s, 12), 3.5f);
  EXPECT_EQ(At<float>(s, 16), 4.5f);
  EXPECT_EQ(At<int16_t>(s, 20), 3);
  EXPECT_EQ(At<int16_t>(s, 22), 11030);
  EXPECT_EQ(At<uint32_t>(s, 24), 0x010203u);
  EXPECT_EQ(At<uint32_t>(s, 28), 0x040506u);
  EXPECT_EQ(At<uint32_t>(s, 32), 3u);
}

// Texts and pushpins share their first 96 bytes.
template <typename Record>
void FillTextPart(Record& r) {
  // Members are reached by name, so both record types have to keep these names as well as the
  // offsets.
  r.X = -95.5f;
  r.Y = 40.0f;
  // Stored in the order given, as 32-bit integers at 8, 12, 16 and 20.
  r.Bounds = {-10, -20, 30, 40};
  r.Font = SampleFont();
  r.TextColour = 0x112233;
  r.BackColour = 0x445566;
  r.Style = 3;
}

// Covers bytes 0 to 95 only. What follows differs, flags at 96 in a text and the label at 96 in a
// pushpin, and is checked by the callers.
template <typename Record>
void ExpectTextPart(const Record& r) {
  EXPECT_EQ(At<float>(r, 0), -95.5f);
  EXPECT_EQ(At<float>(r, 4), 40.0f);
  EXPECT_EQ(At<int32_t>(r, 8), -10);
  EXPECT_EQ(At<int32_t>(r, 12), -20);
  EXPECT_EQ(At<int32_t>(r, 16), 30);
  EXPECT_EQ(At<int32_t>(r, 20), 40);
  ExpectFontAt(&r, 24);
  EXPECT_EQ(At<uint32_t>(r, 84), 0x112233u);
  EXPECT_EQ(At<uint32_t>(r, 88), 0x445566u);
  EXPECT_EQ(At<uint32_t>(r, 92), 3u);
}

TEST(RecordLayout, MapText) {
  MapText t{};
  FillTextPart(t);
  t.Flags = 0x3;
  ASSERT_EQ(sizeof t, 100u);
  ExpectTextPart(t);
  EXPECT_EQ(At<uint32_t>(t, 96), 3u);
}

TEST(RecordLayout, MapPushpin) {
  MapPushpin p{};
  FillTextPart(p);
  // Twenty-three characters and the NUL fill bytes 96 to 119, up to SymbolColour.
  std::strcpy(p.Label, "Twenty-three characters");
  p.SymbolColour = 0x00FF00;
  p.Flags = 0x778;
  ASSERT_EQ(sizeof p, 128u);
  ExpectTextPart(p);
  EXPECT_EQ(TextAt(p, 96), "Twenty-three characters");
  EXPECT_EQ(At<uint32_t>(p, 120), 0x00FF00u);
  EXPECT_EQ(At<uint32_t>(p, 124), 0x778u);
}

TEST(RecordLayout, DataDotStyle) {
  DataDotStyle d{};
  d.Word0 = -1;
  d.Word4 = -2;
  d.Word8 = 61;
  d.Word12 = 10;
  d.Word16 = 255;
  d.Scale = 1.0;
  d.Flags = 0x7;
  ASSERT_EQ(sizeof d, 40u);
  EXPECT_EQ(At<int32_t>(d, 0), -1);
  EXPECT_EQ(At<int32_t>(d, 4), -2);
  EXPECT_EQ(At<int32_t>(d, 8), 61);
  EXPECT_EQ(At<int32_t>(d, 12), 10);
  EXPECT_EQ(At<int32_t>(d, 16), 255);
  EXPECT_EQ(At<double>(d, 24), 1.0);
  EXPECT_EQ(At<uint32_t>(d, 32), 7u);
  // Scale sits at 24, a multiple of eight, though Word16 already ends at 20. The four bytes
  // between stay zero, as do the four after Flags.
  ExpectZeroOutside(d, {{0, 20}, {24, 12}});
}

TEST(RecordLayout, JournalHeader) {
  JournalHeader h{};
  h.Version = 161;
  h.Word4 = 1;
  h.Word8 = 1;
  std::strcpy(h.OwnPath, "/home/user/East.aln");
  std::strcpy(h.PasswordListPath, "/home/user/East.alk");
  h.SavedLength = 0x00012345;
  ASSERT_EQ(sizeof h, 512u);
  EXPECT_EQ(At<uint32_t>(h, 0), 161u);
  EXPECT_EQ(At<uint32_t>(h, 4), 1u);
  EXPECT_EQ(At<uint32_t>(h, 8), 1u);
  EXPECT_EQ(TextAt(h, 12), "/home/user/East.aln");
  // The second path starts here, so OwnPath has at most 244 bytes, NUL included.
  EXPECT_EQ(TextAt(h, 256), "/home/user/East.alk");
  EXPECT_EQ(At<uint32_t>(h, 504), 0x12345u);
  // No member assigned above reaches the last four bytes, so they are expected to be zero.
  EXPECT_EQ(At<uint32_t>(h, 508), 0u);
}

TEST(RecordLayout, JournalRecord) {
  JournalRecord r{};
  r.Type = -3;
  std::strcpy(r.Code, "1234567890123456789");
  r.LayerCode = 600104;
  r.User = 12;
  r.Level = 4;
  r.Parent = 25002;
  r.PrevPos = 0xCAFE;
  r.Date = 1773446400;
  r.Flags = 3;
  ASSERT_EQ(sizeof r, 48u);
  EXPECT_EQ(At<int32_t>(r, 0), -3);
  EXPECT_EQ(TextAt(r, 4), "1234567890123456789");
  EXPECT_EQ(At<int32_t>(r, 24), 600104);
  EXPECT_EQ(At<int32_t>(r, 28), 12);
  EXPECT_EQ(At<int16_t>(r, 32), 4);
  EXPECT_EQ(At<int16_t>(r, 34), 25002);
  EXPECT_EQ(At<uint32_t>(r, 36), 0xCAFEu);
  EXPECT_EQ(At<uint32_t>(r, 40), 1773446400u);
  EXPECT_EQ(At<uint32_t>(r, 44), 3u);
}

// The old record is twelve bytes shorter than JournalRecord: eight from the code field and four
// from the missing Flags. The order differs too: User follows PrevPos here but comes before Level
// there, so one form cannot be turned into the other by copying a single block.
TEST(RecordLayout, JournalRecordOldForm) {
  JournalRecordV1 r{};
  r.Type = -1;
  std::strcpy(r.Code, "12345678901");
  r.LayerCode = 600102;
  r.Level = 3;
  r.Parent = 17;
  r.PrevPos = 0xBEEF;
  r.User = 5;
  r.Date = 1000000;
  ASSERT_EQ(sizeof r, 36u);
  EXPECT_EQ(At<int32_t>(r, 0), -1);
  EXPECT_EQ(TextAt(r, 4), "12345678901");
  EXPECT_EQ(At<int32_t>(r, 16), 600102);
  EXPECT_EQ(At<int16_t>(r, 20), 3);
  EXPECT_EQ(At<int16_t>(r, 22), 17);
  EXPECT_EQ(At<uint32_t>(r, 24), 0xBEEFu);
  EXPECT_EQ(At<int32_t>(r, 28), 5);
  EXPECT_EQ(At<uint32_t>(r, 32), 1000000u);
}

// An index is an array of these entries, so the 28 bytes are also the distance from one entry to
// the next.
TEST(RecordLayout, UnitIndexEntry) {
  UnitIndexEntry e{};
  std::strcpy(e.Text, "Nineteen characters");
  e.LayerCode = -7;
  e.Unit = 499999;
  ASSERT_EQ(sizeof e, 28u);
  EXPECT_EQ(TextAt(e, 0), "Nineteen characters");
  EXPECT_EQ(At<int32_t>(e, 20), -7);
  EXPECT_EQ(At<uint32_t>(e, 24), 499999u);
}

TEST(RecordLayout, ViewBlock) {
  ViewBlock v{};
  v.AlignmentLayer = 2;
  v.LabelStyleIndex = 3;
  v.LabelTarget = 4;
  v.HandleIndex = 5;
  v.SelectedShape = 6;
  v.SelectedText = 7;
  v.SelectedPushpin = 8;
  v.CurrentTool = 32773;
  v.CurrentLevel = 3;
  v.ResumeTool = 32777;
  v.LastText = 11;
  v.LastPushpin = 12;
  // Fifty-one integers take bytes 48 to 251; HierarchySlot follows directly at 252.
  for (int i = 0; i < 51; ++i) v.HitUnit[i] = 1000 + i;
  v.HierarchySlot = 13;
  v.LogicalPerPixel = 20.5f;
  v.Extent[0] = -125.0f;
  v.Extent[1] = -66.0f;
  v.Extent[2] = 24.0f;
  v.Extent[3] = 50.0f;
  v.CenterX = -95.5f;
  v.CenterY = 37.0f;
  v.HalfWidth = 29.5f;
  v.HalfHeight = 13.0f;
  v.Scale = 0.25f;
  // 0.9 has no exact float form, but the bits are copied unchanged, so the test for equality
  // holds.
  v.Zoom = 0.9f;
  for (int i = 0; i < 5; ++i) {
    v.PointClassLimits[i] = 1.0f + i;
    v.LineClassLimits[i] = 10.0f + i;
  }
  v.DistanceTotal = 123.25;
  v.DistanceLeg = 4.5;
  v.Flags = 0x9E001;
  ASSERT_EQ(sizeof v, 504u);
  // Listed in storage order, since the loop turns the position into the offset: 32777 at position
  // 9 is read at 36.
  const int32_t ints[] = {2, 3, 4, 5, 6, 7, 8, 32773, 3, 32777, 11, 12};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(At<int32_t>(v, 4 * i), ints[i]) << "offset " << 4 * i;
  for (int i = 0; i < 51; ++i) EXPECT_EQ(At<int32_t>(v, 48 + 4 * i), 1000 + i);
  EXPECT_EQ(At<int32_t>(v, 252), 13);
  const float floats[] = {20.5f, -125.0f, -66.0f, 24.0f, 50.0f, -95.5f, 37.0f, 29.5f, 13.0f, 0.25f, 0.9f};
  for (int i = 0; i < 11; ++i) EXPECT_EQ(At<float>(v, 300 + 4 * i), floats[i]) << "offset " << 300 + 4 * i;
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(At<float>(v, 344 + 4 * i), 1.0f + i);
    EXPECT_EQ(At<float>(v, 364 + 4 * i), 10.0f + i);
  }
  EXPECT_EQ(At<double>(v, 416), 123.25);
  EXPECT_EQ(At<double>(v, 424), 4.5);
  EXPECT_EQ(At<uint32_t>(v, 496), 0x9E001u);
  // Bytes 256 to 299, 384 to 415, 432 to 495 and 500 to 503 have to be zero.
  ExpectZeroOutside(v, {{0, 256}, {300, 84}, {416, 16}, {496, 4}});
}

}  // namespace
