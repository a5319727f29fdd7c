// Edit > Copy, Paste and Copy View of a map view in its window, through the
// display's clipboard (which is why these run alone): annotations selected
// as the Query tool's hit test selects them, pictures pasted into the
// document's picture store, and the damaged data another program may offer.
#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "document/ProgramContext.h"
#include "document/ZonewrightDoc.h"
#include "mapview/MouseInput.h"
#include "mapview/PastedImageStore.h"
#include "mapview/ZonewrightView.h"
#include "platform/Dib.h"
#include "platform/File.h"
#include "platform/gui/FontConversion.h"
#include "platform/gui/ImageObject.h"
#include "tests/platform/PixelProbe.h"
#include "tests/support/MapOnScreenFixture.h"

namespace {

// A file that can't be opened gives an empty vector, so callers check the size before they look at
// the header.
std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// A picture whose every pixel differs from its neighbours'.
wxImage Pattern(int w, int h) {
  wxImage image(w, h);
  // Red is the column and green twice the row, so pixel (199, 50) is (199, 100, 200). Up to 200
  // columns red stays below 200, which the ink searches below rely on together with the fixed
  // blue.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.SetRGB(x, y, static_cast<unsigned char>(x), static_cast<unsigned char>(y * 2), 200);
  return image;
}

// An ASSERT here leaves this helper, not the test that called it. The locker closes the clipboard
// on return, before the view opens it for a paste.
void PutOnClipboard(wxDataObject* data) {
  wxClipboardLocker locker;
  ASSERT_TRUE(!!locker);
  // The clipboard takes ownership of the object, so callers pass a new one and don't delete it.
  ASSERT_TRUE(wxTheClipboard->SetData(data));
}

wxCustomDataObject* Custom(const char* format, const std::vector<uint8_t>& bytes) {
  auto* data = new wxCustomDataObject(wxDataFormat(format));
  // The bytes are copied into the object, so the vector may go away before the paste.
  data->SetData(bytes.size(), bytes.data());
  return data;
}

// Gives false both when the clipboard can't be opened and when the format is absent. With a vector
// it also fetches the data.
bool Holds(const wxDataFormat& format, std::vector<uint8_t>* bytes = nullptr) {
  wxClipboardLocker locker;
  if (!locker || !wxTheClipboard->IsSupported(format)) return false;
  if (!bytes) return true;
  wxCustomDataObject data(format);
  if (!wxTheClipboard->GetData(data)) return false;
  const auto* p = static_cast<const uint8_t*>(data.GetData());
  // Copied out here because the buffer belongs to the local data object.
  bytes->assign(p, p + data.GetSize());
  return true;
}

// The record's plain memory, which is how these tests build the payload of the program's own
// formats; use it just for types without pointers or owned strings.
template <typename Record>
std::vector<uint8_t> BytesOf(const Record& r) {
  const auto* p = reinterpret_cast<const uint8_t*>(&r);
  return std::vector<uint8_t>(p, p + sizeof r);
}

class Clipboard : public zw::test::MapOnScreenTest {
 protected:
  // Set in the constructor so that it is in place before SetUp runs. The size leaves room for a
  // 200 by 100 picture at double zoom, 400 by 200.
  Clipboard() { clientSize = wxSize(600, 300); }
  void SetUp() override {
    MapOnScreenTest::SetUp();
    zw::EnsureImageHandlers();
    view->Flags |= VF_SHOW_TEXT | VF_SHOW_SYMBOLS | VF_SHOW_PUSHPINS;
    // The path is taken while the document is untitled; it stays the old one after a Save As,
    // which the last test uses.
    store = zw::PastedImageStorePath(*doc);
    ASSERT_FALSE(store.empty());
    {
      // The block closes the clipboard again before the test body needs it.
      wxClipboardLocker locker;
      wxTheClipboard->Clear();
    }
    // Cleared last, so that a modified document later on is the work of the test's own steps.
    doc->SetModifiedFlag(false);
  }
  void MapPointOf(wxPoint device, float* x, float* y) {
    // The way from a window pixel to the map has two steps: DcMap gives the logical point, and
    // DeviceToMapX and DeviceToMapY take that logical point, whatever their names say. The DC is
    // prepared first so that the mapping fits the view's present place and zoom.
    view->PrepareMapDC(nullptr);
    const PointL l = view->DcMap.ToLogical({device.x, device.y});
    *x = static_cast<float>(view->DeviceToMapX(l.x));
    *y = static_cast<float>(view->DeviceToMapY(l.y));
  }
  // What the Query tool does on a click at `at`: the annotation hit test,
  // then the one it found becomes the one being edited.
  void SelectAt(wxPoint at) {
    view->PrepareMapDC(nullptr);
    // The hit test is passed no point, so the click has to be in these globals, in both coordinate
    // systems, before the call.
    g_ptDevice = {at.x, at.y};
    g_ptLogical = view->DcMap.ToLogical(g_ptDevice);
    view->HitTestAnnotations(nullptr);
    ASSERT_NE(view->HitKind, 0) << "nothing at " << at.x << "," << at.y;
    // HitKind 1 is a pushpin, 2 a text and 3 a shape. Copy then goes by TrackKind and the matching
    // selected index. A shape hands on its own Kind, so a pasted picture is tracked as a
    // rectangle.
    if (view->HitKind == 1) view->TrackKind = TOOL_PUSHPIN, view->SelectedPushpin = view->HitIndex;
    if (view->HitKind == 2) view->TrackKind = TOOL_TEXT, view->SelectedText = view->HitIndex;
    if (view->HitKind == 3)
      view->TrackKind = static_cast<int32_t>(doc->Symbols[view->HitIndex].Kind), view->SelectedShape = view->HitIndex;
  }
  // The corners come in window pixels but are stored as map coordinates, so they hold for the view
  // as it is at the call. The result refers to the document's own slot, whose former content is
  // wiped.
  MapSymbol& Shape(int slot, uint32_t kind, wxPoint a, wxPoint b) {
    MapSymbol& s = doc->Symbols[slot];
    s = MapSymbol{};
    s.Kind = kind;
    s.PenWidth = 2;
    s.LineColour = 0x0000FF;
    s.FillColour = 0x00FF00;
    s.Flags = 1;
    MapPointOf(a, &s.X1, &s.Y1);
    MapPointOf(b, &s.X2, &s.Y2);
    return s;
  }
  wxImage Screen() {
    // Pending drawing has to finish before the buffer is read. Some tests drop the image and call
    // this for the drawing alone, so that what they select next has been laid out.
    SettleWindow();
    return view->FrontBuffer.ConvertToImage();
  }
  void PasteBitmap(const wxImage& image) {
    PutOnClipboard(new wxBitmapDataObject(wxBitmap(image)));
    view->OnEditPaste();
  }
  std::string store;
};

TEST_F(Clipboard, ATextCopiedAndPastedTwiceGivesTwoLaidOutTextsAtTheTopLeft) {
  MapText& note = doc->Texts[0];
  note.Font = zw::MakeLogFont("Arial", -16);
  note.BackColour = 0xFFFFFF;
  note.Style = 3;
  note.Flags = 1;
  MapPointOf({200, 150}, &note.X, &note.Y);
  doc->TextStrings[0] = "North office";
  // Fills in the note's Bounds, which the click 5 pixels inside its corner depends on.
  view->LayoutTextObject(&note.Bounds, nullptr, 0, false);
  Screen();
  SelectAt({205, 155});
  view->OnEditCopy();
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(Holds(wxDataFormat("Map Text"), &bytes));
  // The record is followed by the 12 characters of "North office", without a closing NUL.
  EXPECT_EQ(bytes.size(), sizeof(MapText) + 12);
  // The other copy of the program has its own staging field; the clipboard's
  // data is what counts.
  doc->ClipTextString = "something else";
  view->OnEditPaste();
  view->OnEditPaste();
  float x = 0, y = 0;
  MapPointOf({0, 0}, &x, &y);
  // Each paste takes the next free slot. Both land on the same point; the second is not shifted
  // away from the first.
  for (int slot : {1, 2}) {
    const MapText& t = doc->Texts[slot];
    EXPECT_TRUE(t.Flags & 1);
    EXPECT_EQ(doc->TextStrings[slot], "North office");
    EXPECT_FLOAT_EQ(t.X, x);
    EXPECT_FLOAT_EQ(t.Y, y);
    EXPECT_GT(t.Bounds.right, t.Bounds.left);
    EXPECT_GT(t.Bounds.bottom, t.Bounds.top);
  }
  EXPECT_EQ(view->SelectedText, 2);
  EXPECT_TRUE(doc->IsModified());
}

TEST_F(Clipboard, APushpinAndAShapePasteAtTheTopLeftAndAShapeBecomesItsKindsTemplate) {
  MapPushpin& pin = doc->Pushpins[0];
  pin.Font = zw::MakeLogFont("Arial", -14);
  pin.Flags = PUSHPIN_IN_USE | PUSHPIN_LABEL_SHOWN | 120;
  std::strcpy(pin.Label, "HQ");
  MapPointOf({300, 150}, &pin.X, &pin.Y);
  Shape(0, TOOL_ELLIPSE, {100, 100}, {160, 140});
  Screen();
  ASSERT_GT(pin.Bounds.bottom, pin.Bounds.top);
  // Two pixels above the map point, because the pin stands on its point and its ink lies above it.
  SelectAt({300, 148});
  view->OnEditCopy();
  ASSERT_TRUE(Holds(wxDataFormat("Map Pushpin")));
  view->OnEditPaste();
  ASSERT_TRUE(doc->Pushpins[1].Flags & PUSHPIN_IN_USE);
  EXPECT_STREQ(doc->Pushpins[1].Label, "HQ");
  view->PrepareMapDC(nullptr);
  const PointL topLeft = view->DcMap.ToLogical({0, 0});
  EXPECT_FLOAT_EQ(doc->Pushpins[1].X, static_cast<float>(view->DeviceToMapX(topLeft.x)));
  // The point is the pin's foot, so it goes down by the height of the pin: with Bounds 20 units
  // high it lies 20 below the window's top, and the whole pin stays in view.
  EXPECT_FLOAT_EQ(doc->Pushpins[1].Y,
                  static_cast<float>(view->DeviceToMapY(topLeft.y + pin.Bounds.bottom - pin.Bounds.top)));

  // The ellipse spans 100 to 160 across and 100 to 140 down, so its left end is at (100, 120) and
  // this click falls on the outline.
  SelectAt({101, 120});
  view->OnEditCopy();
  view->OnEditPaste();
  const MapSymbol& pasted = doc->Symbols[1];
  EXPECT_EQ(pasted.Kind, TOOL_ELLIPSE);
  float x = 0, y = 0;
  MapPointOf({0, 0}, &x, &y);
  EXPECT_FLOAT_EQ(pasted.X1, x);
  EXPECT_FLOAT_EQ(pasted.Y1, y);
  // The same size as the copied one.
  EXPECT_NEAR(pasted.X2 - pasted.X1, doc->Symbols[0].X2 - doc->Symbols[0].X1, 1e-4);
  // The template is the copied record.
  EXPECT_EQ(std::memcmp(&doc->DefaultSymbols[1], &doc->Symbols[0], sizeof pasted), 0);
  EXPECT_EQ(view->SelectedShape, 1);
}

TEST_F(Clipboard, APastedPictureCoversItsPixelsIsStoredAndGrowsWhenZoomedIn) {
  const wxImage picture = Pattern(200, 100);
  PasteBitmap(picture);
  const MapSymbol& s = doc->Symbols[0];
  ASSERT_EQ(s.Kind, TOOL_RECTANGLE);
  // This PenStyle tells a pasted picture from an ordinary rectangle, and PenWidth then carries the
  // picture's id in the store instead of a width: 0 for the first, 1 for the second.
  EXPECT_EQ(s.PenStyle, 11030);
  EXPECT_EQ(s.PenWidth, 0);
  EXPECT_TRUE(s.Flags & 1);
  EXPECT_TRUE(doc->IsModified());
  // The store: id, length, a BMP of the same pixels.
  const std::vector<uint8_t> bytes = ReadBytes(store);
  ASSERT_GT(bytes.size(), 8u);
  uint32_t head[2];
  std::memcpy(head, bytes.data(), 8);
  EXPECT_EQ(head[0], 0u);
  // The length counts the picture's bytes without the 8 bytes of id and length before them.
  ASSERT_EQ(head[1], bytes.size() - 8);
  const auto decoded = zw::DecodeDib(bytes.data() + 8, head[1]);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->Width, 200);
  EXPECT_EQ(decoded->Height, 100);
  EXPECT_EQ(std::memcmp(decoded->Rgb.data(), picture.GetData(), decoded->Rgb.size()), 0);

  const wxImage screen = Screen();
  // At the zoom of the paste one picture pixel covers one window pixel, so all 200 * 100 * 3 =
  // 60,000 colour bytes must agree.
  EXPECT_EQ(std::memcmp(screen.GetSubImage(wxRect(0, 0, 200, 100)).GetData(), picture.GetData(), 200 * 100 * 3), 0);
  // This is the colour of the last column at row 50, and the next check uses the last row's at
  // column 100: neither edge may be repeated one pixel further out.
  EXPECT_NE(zw::test::PixelOf(screen, 200, 50), wxColour(199, 100, 200));
  EXPECT_NE(zw::test::PixelOf(screen, 100, 100), wxColour(100, 198, 200));
  // Zoomed in about the picture's centre it spreads over twice the pixels.
  MapPointOf({100, 50}, &view->CenterX, &view->CenterY);
  // Centred on (100, 50), the doubled picture takes 400 by 200 in the middle of the 600 by 300
  // window, so no side is cut off.
  view->Zoom *= 2;
  view->ViewMoved();
  const wxImage zoomed = Screen();
  const zw::test::Ink ink = zw::test::FindInk(zoomed, wxRect(wxPoint(0, 0), zoomed.GetSize()),
                                              [](const wxColour& c) { return c.Blue() == 200 && c.Red() < 200; });
  EXPECT_NEAR(ink.box.width, 400, 3);
  EXPECT_NEAR(ink.box.height, 200, 3);
}

TEST_F(Clipboard, ACopiedPictureAddsOneRecordUnderTheNewId) {
  PasteBitmap(Pattern(30, 20));
  // With one picture pasted, the file's size is the size of one record, and so the offset where
  // the next one starts.
  const size_t before = ReadBytes(store).size();
  Screen();
  SelectAt({10, 10});
  ASSERT_EQ(view->TrackKind, TOOL_RECTANGLE);
  view->OnEditCopy();
  view->OnEditPaste();
  ASSERT_EQ(doc->Symbols[1].PenStyle, 11030);
  EXPECT_EQ(doc->Symbols[1].PenWidth, 1);
  const std::vector<uint8_t> bytes = ReadBytes(store);
  ASSERT_EQ(bytes.size(), 2 * before);
  uint32_t id = 0;
  std::memcpy(&id, bytes.data() + before, 4);
  EXPECT_EQ(id, 1u);
  // Skips the 4 id bytes of each record: length and picture must be the same, and the ids alone
  // differ.
  EXPECT_TRUE(std::equal(bytes.begin() + 4, bytes.begin() + before, bytes.begin() + before + 4));
}

TEST_F(Clipboard, ABitmapWinsOverTheProgramsOwnFormat) {
  Shape(0, TOOL_LINE, {10, 10}, {50, 50});
  // A composite offers both formats at once and owns the objects added to it.
  auto* both = new wxDataObjectComposite;
  both->Add(new wxBitmapDataObject(wxBitmap(Pattern(8, 8))));
  both->Add(Custom("Map Symbol", BytesOf(doc->Symbols[0])));
  PutOnClipboard(both);
  view->OnEditPaste();
  EXPECT_EQ(doc->Symbols[1].PenStyle, 11030);
  // Slot 0 holds the source line and slot 1 the picture; an empty slot 2 shows that the second
  // format was not pasted as well.
  EXPECT_EQ(doc->Symbols[2].Kind, 0u);
}

TEST_F(Clipboard, CopyWithNothingSelectedLeavesTheClipboardEmpty) {
  // Something must be there beforehand, so that its absence afterwards shows that the copy cleared
  // the clipboard.
  PutOnClipboard(Custom("Map Pushpin", std::vector<uint8_t>(sizeof(MapPushpin))));
  view->TrackKind = 0;
  view->OnEditCopy();
  EXPECT_FALSE(Holds(wxDataFormat("Map Pushpin")));
  EXPECT_FALSE(Holds(wxDataFormat("Map Symbol")));
  EXPECT_FALSE(Holds(wxDataFormat("Map Text")));
}

TEST_F(Clipboard, DamagedDataOfTheProgramsFormatsPastesNothing) {
  // A sound record from which the bad shapes are made, each spoilt in one respect, so that a
  // refusal can be put down to that.
  MapSymbol line{};
  line.Kind = TOOL_LINE;
  line.X2 = line.Y2 = 1;
  MapSymbol unknown = line;
  unknown.Kind = 32800;
  MapSymbol nan = line;
  nan.Y1 = std::numeric_limits<float>::quiet_NaN();
  MapSymbol picture = line;
  picture.Kind = TOOL_RECTANGLE;
  // Marked as a picture but with no picture bytes behind the record; badPicture below adds 60
  // bytes that are no bitmap.
  picture.PenStyle = 11030;
  std::vector<uint8_t> longer = BytesOf(line);
  longer.push_back(0);
  std::vector<uint8_t> badPicture = BytesOf(picture);
  badPicture.insert(badPicture.end(), 60, 'B');
  std::vector<uint8_t> longText = BytesOf(MapText{});
  // One byte over the limit of 1,000.
  longText.insert(longText.end(), 1001, 'x');
  std::vector<uint8_t> withNul = BytesOf(MapText{});
  // A NUL inside the text must refuse the whole paste, not shorten it to "a".
  withNul.insert(withNul.end(), {'a', 0, 'b'});
  struct Case {
    const char* format;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"Map Symbol", std::vector<uint8_t>(35)},
      {"Map Symbol", longer},
      {"Map Symbol", BytesOf(unknown)},
      {"Map Symbol", BytesOf(nan)},
      {"Map Symbol", BytesOf(picture)},
      {"Map Symbol", badPicture},
      {"Map Text", std::vector<uint8_t>(99)},
      {"Map Text", longText},
      {"Map Text", withNul},
      {"Map Pushpin", std::vector<uint8_t>(127)},
      {"Map Pushpin", std::vector<uint8_t>(129)},
  };
  // The cases share one document and nothing is reset between them, so the first slots must still
  // be empty after each one.
  for (const Case& c : cases) {
    PutOnClipboard(Custom(c.format, c.bytes));
    view->OnEditPaste();
    EXPECT_EQ(doc->Symbols[0].Kind, 0u) << c.format << " " << c.bytes.size();
    EXPECT_FALSE(doc->Texts[0].Flags & 1) << c.format << " " << c.bytes.size();
    EXPECT_FALSE(doc->Pushpins[0].Flags & PUSHPIN_IN_USE) << c.format << " " << c.bytes.size();
    EXPECT_FALSE(doc->IsModified()) << c.format << " " << c.bytes.size();
  }
  // Refusal has to come before the store is touched: the bad pictures must not even create the
  // file.
  EXPECT_FALSE(zw::File::Exists(store));
  // A text of exactly 1,000 bytes is taken.
  longText.pop_back();
  PutOnClipboard(Custom("Map Text", longText));
  view->OnEditPaste();
  EXPECT_EQ(doc->TextStrings[0].size(), 1000u);
}

TEST_F(Clipboard, APictureTooLargeIsRefusedWithAMessage) {
  // One pixel over the limit of 16,384 for a side, with a height of 1 to keep the image small.
  PasteBitmap(wxImage(16385, 1));
  ASSERT_EQ(ui.Messages().size(), 1u);
  EXPECT_NE(ui.Messages()[0].text.find("16,384"), std::string::npos);
  EXPECT_EQ(doc->Symbols[0].Kind, 0u);
  EXPECT_FALSE(zw::File::Exists(store));
}

TEST_F(Clipboard, AFullDiskDuringAPasteLeavesStoreAndMapUnchanged) {
  PasteBitmap(Pattern(10, 10));
  const std::vector<uint8_t> before = ReadBytes(store);
  // The first paste marked the document as modified, which would hide what the failing one does.
  doc->SetModifiedFlag(false);
  // Returning false makes a step fail: here the writes do, while opening and the other steps go
  // through.
  zw::SetFileStepHook([](zw::FileStep step, const std::string&) { return step != zw::FileStep::Write; });
  PasteBitmap(Pattern(12, 12));
  // The hook outlives the test unless it is removed, and would break later writes.
  zw::SetFileStepHook(nullptr);
  EXPECT_EQ(ReadBytes(store), before);
  EXPECT_EQ(doc->Symbols[1].Kind, 0u);
  EXPECT_FALSE(doc->IsModified());
  ASSERT_EQ(ui.Messages().size(), 1u);
  EXPECT_NE(ui.Messages()[0].text.find(store), std::string::npos);
}

TEST_F(Clipboard, CopyViewPutsTheWholeWindowOnTheClipboard) {
  const wxImage shown = Screen();
  view->OnEditCopyView();
  wxBitmapDataObject data;
  {
    wxClipboardLocker locker;
    ASSERT_TRUE(!!locker);
    ASSERT_TRUE(wxTheClipboard->GetData(data));
  }
  const wxImage copied = data.GetBitmap().ConvertToImage();
  // The sizes must agree before the comparison, which reads as many bytes from both images.
  ASSERT_EQ(copied.GetSize(), shown.GetSize());
  EXPECT_EQ(std::memcmp(copied.GetData(), shown.GetData(), shown.GetWidth() * shown.GetHeight() * 3), 0);
}

}  // namespace

namespace {

TEST_F(Clipboard, AnUntitledDocumentsPicturesSurviveSaveAsAndReopening) {
  ASSERT_FALSE(doc->TempBase.empty());
  const wxImage picture = Pattern(40, 30);
  PasteBitmap(picture);
  ASSERT_EQ(doc->Symbols[0].PenStyle, 11030);
  const std::string saved = WorkDir() + "Plan.atr";
  // The answer has to be queued before DoFileSaveAs asks for a file name.
  ui.QueueSaveFile(saved);
  ASSERT_TRUE(doc->DoFileSaveAs());
  // The store follows the document: same folder and base name, with its own extension. The file
  // beside the temporary name must be gone.
  EXPECT_EQ(zw::PastedImageStorePath(*doc), WorkDir() + "Plan.vbm");
  EXPECT_FALSE(zw::File::Exists(store));

  // Read before the document is closed, so that the reopened map gets a window of the same size.
  const wxSize client = view->GetClientSize();
  CloseDocument();
  // The path is set before the new document is made and loaded; doc and view have to be used
  // afresh from here on.
  Program().DocPath = saved;
  MakeDocument();
  ASSERT_TRUE(Load());
  ASSERT_TRUE(doc->ReadDocumentFile(saved));
  ShowMap(client);
  ASSERT_EQ(doc->Symbols[0].PenStyle, 11030);
  // Draws the one shape on white, without the map, so that the colour search counts nothing but
  // the picture.
  const wxImage drawn = zw::test::DrawnImage(client, *wxWHITE, [&](wxDC& dc) {
    view->PrepareMapDC(&dc);
    view->DrawShape(&dc, 0);
  });
  const zw::test::Ink ink = zw::test::FindInk(drawn, wxRect(wxPoint(0, 0), client),
                                              [](const wxColour& c) { return c.Blue() == 200 && c.Red() < 200; });
  // All 1,200 pixels are back, one for one. The white ground has blue 255 and is not counted.
  EXPECT_EQ(ink.count, 40 * 30);
}

}  // namespace
