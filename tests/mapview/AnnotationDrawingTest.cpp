// Pushpins, text notes and shapes drawn into a memory bitmap through the
// view's mapping: the pixels they leave and the rectangles they store for
// the hit tests, with the records a damaged file may hold.
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "document/ZonewrightDoc.h"
#include "mapview/ZonewrightView.h"
#include "platform/Text.h"
#include "platform/gui/FontConversion.h"
#include "platform/gui/SymbolText.h"
#include "resources/StringTable.h"
#include "tests/platform/PixelProbe.h"
#include "tests/support/JournalMapFixture.h"

namespace {

// The view's client area and the bitmap share this size, so a device pixel of the mapping is the
// same pixel in the image.
constexpr int kSize = 400;
// Each part has its own colour, so a test can find the symbol, the label, the outline or the fill
// by colour alone.
const wxColour kSymbolColour(0, 0, 255), kLabelColour(255, 0, 0), kLineColour(0, 128, 0), kFill(255, 200, 0);

// Red goes in the lowest byte and blue in the third: kFill (255, 200, 0) becomes 0x00C8FF.
COLORREF Ref(const wxColour& c) { return c.Red() | c.Green() << 8 | c.Blue() << 16; }

// Pin and Note write records straight into the document at a chosen device pixel, Drawn renders
// them, and DeviceRect turns the rectangle the drawing stored back into pixels for comparison.
class AnnotationDrawing : public zw::test::JournalMapTest {
 protected:
  void SetUp() override {
    JournalMapTest::SetUp();
    ASSERT_TRUE(Load());
    view->DetachedClientSize = wxSize(kSize, kSize);
    view->Zoom = 1.0f;
    view->CenterX = 3.0f;
    view->CenterY = 0.5f;
    view->MapReady = 1;
    // This comes after the size, zoom and centre that the mapping depends on. Pin and Note convert
    // through the mapping before any DC exists, so it has to be ready here.
    view->PrepareMapDC(nullptr);
  }
  // The map point of a device pixel.
  void MapPointOf(wxPoint device, float* x, float* y) {
    // This runs the drawing's conversion backwards, from device to logical to map coordinates.
    // Rounding to whole logical units and to float is one reason the tests allow a pixel or so of
    // difference.
    const PointL l = view->DcMap.ToLogical({device.x, device.y});
    *x = static_cast<float>(view->DeviceToMapX(l.x));
    *y = static_cast<float>(view->DeviceToMapY(l.y));
  }
  // The stored right and bottom edges are exclusive while this wxRect constructor takes the last
  // pixel inside, hence the minus one. Device edges 100 and 140 give pixels 100 to 139, a width of
  // 40.
  wxRect DeviceRect(const RectL& logical) {
    const PointL a = view->DcMap.ToDevice({logical.left, logical.top});
    const PointL b = view->DcMap.ToDevice({logical.right, logical.bottom});
    return wxRect(wxPoint(a.x, a.y), wxPoint(b.x - 1, b.y - 1));
  }
  template <typename Draw>
  wxImage Drawn(Draw draw) {
    // Each call starts from a fresh white bitmap, whose DC has to be given the map's mapping
    // before anything is drawn. Tests that need only the stored rectangle ignore the returned
    // image.
    return zw::test::DrawnImage(wxSize(kSize, kSize), *wxWHITE, [&](wxDC& dc) {
      view->PrepareMapDC(&dc);
      draw(&dc);
    });
  }
  // The slot is reset completely, so nothing carries over from an earlier case. The returned
  // reference is the document's own record, so Bounds can be read from it after drawing.
  MapPushpin& Pin(int slot, wxPoint at, uint8_t code, const char* label) {
    MapPushpin& pin = doc->Pushpins[slot];
    pin = MapPushpin{};
    MapPointOf(at, &pin.X, &pin.Y);
    pin.Font = zw::MakeLogFont("Arial", -24);
    pin.SymbolColour = Ref(kSymbolColour);
    pin.TextColour = Ref(kLabelColour);
    pin.BackColour = 0xFFFFFF;
    // The symbol's character code sits in the low byte of Flags, beside the in-use and label bits.
    pin.Flags = PUSHPIN_IN_USE | code | (label ? static_cast<uint32_t>(PUSHPIN_LABEL_SHOWN) : 0u);
    // Shorter labels end in the zeros left by the reset. A label as long as the field gets no
    // terminator, which the whole-field test needs.
    if (label) std::memcpy(pin.Label, label, std::min(std::strlen(label), sizeof pin.Label));
    return pin;
  }
  // `boxWidth` is in device pixels and sets the width at which the drawing wraps the text.
  MapText& Note(int slot, wxPoint at, const std::string& text, int boxWidth) {
    MapText& note = doc->Texts[slot];
    note = MapText{};
    MapPointOf(at, &note.X, &note.Y);
    note.Font = zw::MakeLogFont("Arial", -16);
    note.TextColour = 0;
    note.BackColour = 0xFFFFFF;
    note.Flags = 1;
    // The box the user gave it, from its point.
    const PointL a = view->DcMap.ToLogical({at.x, at.y}), b = view->DcMap.ToLogical({at.x + boxWidth, at.y + 200});
    // This is only the starting box, 200 pixels high; drawing replaces it with the size of the
    // laid-out lines.
    note.Bounds = RectL{a.x, a.y, b.x, b.y};
    // The text is kept apart from its record, under the same slot number, and drawing may rewrite
    // it with soft breaks.
    doc->TextStrings[slot] = text;
    return note;
  }
  // Text sizes in the fonts the annotations use.
  static wxSize Measure(const wxFont& font, const wxString& text) {
    // A memory DC needs a bitmap selected before it can measure, but one pixel is enough as
    // nothing is drawn. The bitmap is declared first so that it outlives the DC.
    wxBitmap scratch(1, 1);
    wxMemoryDC dc(scratch);
    dc.SetFont(font);
    return dc.GetTextExtent(text);
  }
  // The height has to match the font that Pin gives its records, or the measured cell would not be
  // the one drawn.
  static wxFont SymbolFont24() { return zw::SymbolFont(zw::MakeLogFont("Arial", -24), zw::LoadString(101)); }
};

TEST_F(AnnotationDrawing, APushpinWithoutItsLabelTakesItsSymbolAndABlankEachSide) {
  const wxPoint at(200, 200);
  MapPushpin& pin = Pin(0, at, 120, nullptr);
  const wxImage image = Drawn([&](wxDC* dc) { view->DrawPushpin(dc, 0); });

  const wxSize cell = Measure(SymbolFont24(), zw::SymbolText(120));
  const int blank = Measure(zw::FontFromLogFont(pin.Font), " ").x;
  const wxRect box = DeviceRect(pin.Bounds);
  // The symbol's cell lies 48% left and 52% right of the point, with a blank of the label font
  // outside each. With a cell 24 wide and a blank of 7, the edges are 200 - 11 - 7 = 182 and 200 +
  // 12 + 7 = 219.
  EXPECT_NEAR(box.x, at.x - 48 * cell.x / 100 - blank, 1);
  EXPECT_NEAR(box.GetRight() + 1, at.x + 52 * cell.x / 100 + blank, 1);
  // Nine tenths of the cell stand above the point: a cell 27 high starts 24 pixels above it, at
  // 176, and ends at 203.
  EXPECT_NEAR(box.y, at.y - 9 * cell.y / 10, 1);
  EXPECT_NEAR(box.GetBottom() + 1, at.y - 9 * cell.y / 10 + cell.y, 1);
  // The pin's tip stands on the map point.
  const zw::test::Ink ink = zw::test::FindInk(image, wxRect(0, 0, kSize, kSize),
                                              [](const wxColour& c) { return c.Blue() > 128 && c.Red() < 160; });
  // The checks below read the ink's box, which means nothing if no ink was found.
  ASSERT_GT(ink.count, 20);
  EXPECT_NEAR(ink.box.GetBottom(), at.y, 2);
  EXPECT_NEAR(ink.box.x + ink.box.width / 2.0, at.x, 2);
  EXPECT_TRUE(box.Contains(ink.box));
}

TEST_F(AnnotationDrawing, APushpinLabelWidensItsRectangleToTheRight) {
  const wxPoint at(100, 200);
  MapPushpin& bare = Pin(0, at, 120, nullptr);
  MapPushpin& labelled = Pin(1, at, 120, "Depot");
  // Drawn only to have its rectangle stored; the image is dropped.
  Drawn([&](wxDC* dc) { view->DrawPushpin(dc, 0); });
  const wxImage image = Drawn([&](wxDC* dc) { view->DrawPushpin(dc, 1); });

  // The label is measured with the blank in front of it, because that blank is part of the added
  // width.
  const wxSize label = Measure(zw::FontFromLogFont(labelled.Font), " Depot");
  const wxRect without = DeviceRect(bare.Bounds), with = DeviceRect(labelled.Bounds);
  EXPECT_EQ(with.x, without.x);
  EXPECT_EQ(with.y, without.y);
  EXPECT_NEAR(with.width, without.width + label.x, 1);
  // The label's line may be taller than the symbol's cell, so the height may grow but never
  // shrink.
  EXPECT_GE(with.height, without.height);
  // The label in its colour, right of the symbol.
  const zw::test::Ink red = zw::test::FindColour(image, wxRect(0, 0, kSize, kSize), kLabelColour, 60);
  ASSERT_GT(red.count, 20);
  EXPECT_GT(red.box.x, at.x);
  EXPECT_TRUE(with.Contains(red.box));
}

TEST_F(AnnotationDrawing, ALabelFillingItsWholeFieldIsDrawnWhole) {
  const std::string full(24, 'W');
  MapPushpin& pin = Pin(0, {20, 200}, 120, full.c_str());
  // A terminator inside the field would make this an ordinary label and the test would prove
  // nothing.
  ASSERT_EQ(std::memchr(pin.Label, 0, sizeof pin.Label), nullptr);
  MapPushpin& bare = Pin(1, {20, 200}, 120, nullptr);
  Drawn([&](wxDC* dc) {
    view->DrawPushpin(dc, 0);
    view->DrawPushpin(dc, 1);
  });
  // All 24 letters and the leading blank must count. Stopping early or reading on past the field
  // would give another width.
  const int label = Measure(zw::FontFromLogFont(pin.Font), zw::FromCp1252(" " + full)).x;
  EXPECT_NEAR(DeviceRect(pin.Bounds).width - DeviceRect(bare.Bounds).width, label, 1);
}

TEST_F(AnnotationDrawing, SymbolByteZeroDrawsNothingButKeepsItsRectangle) {
  MapPushpin& pin = Pin(0, {200, 200}, 0, nullptr);
  const wxImage image = Drawn([&](wxDC* dc) { view->DrawPushpin(dc, 0); });
  EXPECT_EQ(zw::test::FindColour(image, wxRect(0, 0, kSize, kSize), *wxWHITE).count, kSize * kSize);
  const wxRect box = DeviceRect(pin.Bounds);
  // Code 0 takes the room of code 32, so its rectangle is measured with that cell.
  const wxSize cell = Measure(SymbolFont24(), zw::SymbolText(32));
  const int blank = Measure(zw::FontFromLogFont(pin.Font), " ").x;
  EXPECT_NEAR(box.width, cell.x + 2 * blank, 2);
  EXPECT_NEAR(box.height, cell.y, 1);
}

TEST_F(AnnotationDrawing, ALongNoteWrapsAtItsLastHyphenWhichStartsTheNextLine) {
  const std::string words = "north-east-region";
  const wxFont font = zw::FontFromLogFont(zw::MakeLogFont("Arial", -16));
  // Lines are drawn with a blank at each end, so both widths are measured with them.
  const wxSize whole = Measure(font, " north-east-region "), first = Measure(font, " north-east ");
  const wxPoint at(40, 40);
  // The box holds " north-east " but not the whole.
  MapText& note = Note(0, at, words, (whole.x + first.x) / 2);
  const wxImage image = Drawn([&](wxDC* dc) { view->DrawTextObject(dc, 0); });

  // Drawing changes the document's text: the soft break is stored as a bell character before the
  // hyphen, and no character of the note is lost.
  EXPECT_EQ(doc->TextStrings[0], "north-east\a-region");
  const wxRect box = DeviceRect(note.Bounds);
  EXPECT_EQ(box.x, at.x);
  EXPECT_NEAR(box.height, 2 * first.y, 1);
  // The stored width is that of the widest line, not the width the user gave the box.
  EXPECT_NEAR(box.width, std::max(first.x, Measure(font, " -region ").x), 1);
  // Ink on both lines, none below them.
  const auto dark = [](const wxColour& c) { return c.Red() < 100; };
  EXPECT_GT(zw::test::FindInk(image, wxRect(at.x, at.y, box.width, first.y), dark).count, 20);
  EXPECT_GT(zw::test::FindInk(image, wxRect(at.x, at.y + first.y, box.width, first.y), dark).count, 20);
  EXPECT_EQ(zw::test::FindInk(image, wxRect(0, at.y + 2 * first.y + 2, kSize, 100), dark).count, 0);
}

TEST_F(AnnotationDrawing, NotesFromADamagedFileDrawOrDropWithoutLosingCharacters) {
  const wxFont font = zw::FontFromLogFont(zw::MakeLogFont("Arial", -16));
  const int line = Measure(font, " x ").y;
  struct Case {
    const char* name;
    std::string text;
    bool kept;
    int lines;
    const char* widest;  // the widest line as drawn
    int boxWidth = 300;
  };
  const Case cases[] = {
      {"lone carriage return", "ab\rWide line", true, 2, " Wide line "},
      // Soft breaks are laid out afresh: these fit on one line.
      {"bell characters", "\a\aWide\a line", true, 1, " Wide  line "},
      {"blanks only", "     ", false, 0, ""},
      {"bells only", "\a\a\a", false, 0, ""},
      {"empty", "", false, 0, ""},
      // A cut before the hyphen would leave nothing: the word stays whole.
      {"hyphen first in a narrow box", "-Wideword", true, 1, " -Wideword ", 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Note sets the in-use flag again, so a note dropped in one case does not affect the next.
    MapText& note = Note(0, {40, 40}, c.text, c.boxWidth);
    Drawn([&](wxDC* dc) { view->DrawTextObject(dc, 0); });
    EXPECT_EQ((note.Flags & 1) != 0, c.kept);
    // A dropped note has no layout to compare.
    if (!c.kept) continue;
    const wxRect box = DeviceRect(note.Bounds);
    EXPECT_NEAR(box.height, c.lines * line, 1);
    // The width has only a lower bound, as a word that cannot be broken may be wider than its box:
    // "-Wideword" must outgrow its 10 pixels.
    EXPECT_GE(box.width + 1, Measure(font, c.widest).x);
  }
}

TEST_F(AnnotationDrawing, ARectangleIsTheSameFromEitherCorner) {
  auto shape = [&](int slot, wxPoint a, wxPoint b) {
    MapSymbol& s = doc->Symbols[slot];
    s = MapSymbol{};
    s.Kind = 32790;
    MapPointOf(a, &s.X1, &s.Y1);
    MapPointOf(b, &s.X2, &s.Y2);
    s.PenWidth = 2;
    s.LineColour = Ref(kLineColour);
    s.FillColour = Ref(kFill);
    // Bit 0 of a shape's Flags asks for the fill.
    s.Flags = 1;
  };
  // The three calls describe one box, 60 to 300 by 80 to 220, from the top left, the bottom right
  // and the bottom left corner.
  shape(0, {60, 80}, {300, 220});
  shape(1, {300, 220}, {60, 80});
  shape(2, {60, 220}, {300, 80});
  const wxImage forward = Drawn([&](wxDC* dc) { view->DrawShape(dc, 0); });
  for (int slot : {1, 2}) {
    const wxImage other = Drawn([&](wxDC* dc) { view->DrawShape(dc, slot); });
    EXPECT_EQ(std::memcmp(forward.GetData(), other.GetData(), kSize * kSize * 3), 0) << slot;
  }
  // The box's middle is (60 + 300) / 2 = 180 by (80 + 220) / 2 = 150, well away from the outline.
  EXPECT_TRUE(zw::test::Near(zw::test::PixelOf(forward, 180, 150), kFill));
  EXPECT_TRUE(zw::test::Near(zw::test::PixelOf(forward, 60, 150), kLineColour, 40));
  EXPECT_TRUE(zw::test::Near(zw::test::PixelOf(forward, 180, 80), kLineColour, 40));
  EXPECT_TRUE(zw::test::Near(zw::test::PixelOf(forward, 30, 150), *wxWHITE));
}

TEST_F(AnnotationDrawing, EachShapeKindDrawsItsOwnFigure) {
  struct Case {
    uint32_t kind;
    wxPoint inked, blank;
  };
  const Case cases[] = {
      {32790, {100, 100}, {200, 150}},  // a corner of the rectangle; its middle is hollow
      {32775, {200, 100}, {100, 100}},  // the ellipse's top; the box corner stays blank
      {32824, {200, 150}, {100, 200}},  // the line's middle
      {1, {10, 10}, {200, 150}},        // an unknown kind draws nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    MapSymbol& s = doc->Symbols[0];
    // The reset leaves Flags at 0, so the figures are hollow and their middles can serve as blank
    // points.
    s = MapSymbol{};
    s.Kind = c.kind;
    MapPointOf({100, 100}, &s.X1, &s.Y1);
    MapPointOf({300, 200}, &s.X2, &s.Y2);
    s.PenWidth = 3;
    s.LineColour = Ref(kLineColour);
    const wxImage image = Drawn([&](wxDC* dc) { view->DrawShape(dc, 0); });
    const auto green = [](const wxColour& col) { return col.Green() > 60 && col.Red() < 100; };
    // A square of 5 by 5 pixels around the point absorbs the rounding of the mapping.
    const zw::test::Ink near = zw::test::FindInk(image, wxRect(c.inked - wxPoint(2, 2), wxSize(5, 5)), green);
    EXPECT_EQ(near.count > 0, c.kind != 1);
    EXPECT_FALSE(green(zw::test::PixelOf(image, c.blank.x, c.blank.y)));
  }
}

TEST_F(AnnotationDrawing, CoordinatesThatAreNotNumbersDrawNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  // Converting a NaN or an infinity to an integer is undefined in C++, so such coordinates have to
  // be turned away before they become pixels. Each record gets just one bad value.
  for (float bad : {nan, inf, -inf}) {
    MapPushpin& pin = Pin(0, {200, 200}, 120, "Bad");
    pin.X = bad;
    // These values are markers: finding them unchanged shows that the pushpin's rectangle was not
    // written.
    pin.Bounds = RectL{1, 2, 3, 4};
    MapText& note = Note(0, {40, 40}, "text", 300);
    note.Y = bad;
    // A copy, since drawing could change the record that `note` refers to.
    const RectL noteBox = note.Bounds;
    MapSymbol& s = doc->Symbols[0];
    s = MapSymbol{};
    s.Kind = 32824;
    s.X1 = 0;
    s.Y1 = 0;
    s.X2 = bad;
    s.Y2 = 1;
    s.LineColour = Ref(kLineColour);
    const wxImage image = Drawn([&](wxDC* dc) {
      view->DrawPushpin(dc, 0);
      view->DrawTextObject(dc, 0);
      view->DrawShape(dc, 0);
    });
    EXPECT_EQ(zw::test::FindColour(image, wxRect(0, 0, kSize, kSize), *wxWHITE).count, kSize * kSize);
    EXPECT_EQ(pin.Bounds.left, 1);
    EXPECT_EQ(pin.Bounds.bottom, 4);
    EXPECT_EQ(note.Bounds.right, noteBox.right);
    // Unlike an empty note, one with a bad position stays in use.
    EXPECT_EQ(note.Flags & 1, 1u);
  }
}

TEST_F(AnnotationDrawing, FontsFromADamagedFileStillDraw) {
  struct Case {
    const char* name;
    int32_t height;
    const char* face;  // nullptr: 32 letters without a NUL
  };
  const Case cases[] = {
      {"height zero", 0, "Arial"},
      {"huge height", 2000000000, "Arial"},
      {"most negative height", std::numeric_limits<int32_t>::min(), "Arial"},
      {"face without NUL", -20, nullptr},
      {"unknown face", -20, "No Such Face Anywhere"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MapPushpin& pin = Pin(0, {100, 300}, 120, "Label");
    // The lowest 32-bit height has no positive counterpart in 32 bits, so simply negating it would
    // overflow.
    pin.Font.Height = c.height;
    if (c.face) zw::CopyToField(pin.Font.FaceName, sizeof pin.Font.FaceName, c.face);
    else std::memset(pin.Font.FaceName, 'A', sizeof pin.Font.FaceName);
    const LogFont before = pin.Font;
    Drawn([&](wxDC* dc) { view->DrawPushpin(dc, 0); });
    // Any limit on the height or the face name has to be applied to a copy, because the document's
    // font must stay byte for byte as it was read.
    EXPECT_EQ(std::memcmp(&before, &pin.Font, sizeof before), 0) << "the record changed";
    const wxRect box = DeviceRect(pin.Bounds);
    EXPECT_GT(box.width, 0);
    EXPECT_LE(box.height, 1250);  // at most 1,000 pixels high, with its line
  }
}

}  // namespace
