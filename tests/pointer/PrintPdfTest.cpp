// The small fixture map printed through the real GTK print dialog to PDF
// pages, read back with poppler: one page of the paper chosen, the title
// centred 10 printer pixels over the map, the territory's colour inside the
// black frame and white margins; and the map saved as a picture in each of
// the five formats. The print dialog opens on the screen: these run alone.
#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/image.h>

#include <string>

#include "document/ZonewrightDoc.h"
#include "mapview/PrintJob.h"
#include "mapview/PrintLayout.h"
#include "platform/Settings.h"
#include "platform/Text.h"
#include "platform/gui/ImageObject.h"
#include "tests/support/GtkPrintDriver.h"
#include "tests/support/MapOnScreenFixture.h"
#include "tests/support/PdfPage.h"

namespace {

using zw::test::PdfWord;

constexpr int kDpi = 300;  // what GTK's print settings give after its dialog

bool IsRed(const wxImage& image, int x, int y) {
  return image.GetRed(x, y) > 200 && image.GetGreen(x, y) < 60 && image.GetBlue(x, y) < 60;
}
bool IsWhite(const wxImage& image, int x, int y) {
  return image.GetRed(x, y) > 245 && image.GetGreen(x, y) > 245 && image.GetBlue(x, y) > 245;
}
bool IsDark(const wxImage& image, int x, int y) {
  return image.GetRed(x, y) < 90 && image.GetGreen(x, y) < 90 && image.GetBlue(x, y) < 90;
}

class PrintPdf : public zw::test::MapOnScreenTest {
 protected:
  void SetUp() override {
    MapOnScreenTest::SetUp();
    if (HasFatalFailure()) return;
    north = AddItem(LEVEL_TERRITORY, "North", 2, 0x0000FF);
    for (const char* c : {"C2", "C3", "C4"}) MoveUnit(Unit(c), north);
    view->RedrawImmediately(nullptr, true);
    zw::print::ProgramPrintData().SetPaperId(wxPAPER_LETTER);
  }
  void TearDown() override {
    zw::print::ProgramPrintData() = wxPrintData();
    MapOnScreenTest::TearDown();
  }
  // The map rectangle of the printed page, in page pixels.
  wxRect MapOnPage(int pw, int ph) {
    RectL client;
    view->GetClientRectInclusive(&client);
    const zw::print::PageLayout p = zw::print::ComputePageLayout(pw, ph, kDpi, kDpi, client.right, client.bottom,
                                                                 (view->Flags & VF_ALIGNMENT_LEGEND) != 0);
    return wxRect(p.cx + p.pageRect.left, p.cy + p.pageRect.top, p.pageRect.right - p.pageRect.left,
                  p.pageRect.bottom - p.pageRect.top);
  }
  // The page as the tests expect it of every printed view.
  void ExpectFramedMapWithTitle(const std::string& pdf, const std::string& title) {
    const zw::test::PdfInfo info = zw::test::ReadPdfInfo(pdf);
    EXPECT_EQ(info.pages, 1);
    // US Letter, as the print settings chose it.
    EXPECT_NEAR(info.width, 612, 1.0);
    EXPECT_NEAR(info.height, 792, 1.0);
    const int pw = static_cast<int>(info.width / 72 * kDpi + 0.5), ph = static_cast<int>(info.height / 72 * kDpi + 0.5);
    const wxRect map = MapOnPage(pw, ph);

    const std::vector<PdfWord> words = zw::test::ReadPdfWords(pdf);
    ASSERT_FALSE(words.empty());
    // The title is what stands above the map; the map's own labels print too.
    const double toPixels = kDpi / 72.0;
    std::string text;
    double left = 1e9, right = -1e9, bottom = 0;
    for (const PdfWord& w : words) {
      if (w.yMax * toPixels > map.y) continue;
      text += (text.empty() ? "" : " ") + w.text;
      left = std::min(left, w.xMin);
      right = std::max(right, w.xMax);
      bottom = std::max(bottom, w.yMax);
    }
    EXPECT_EQ(text, title);
    EXPECT_NEAR((left + right) / 2 * toPixels, map.x + map.width / 2.0, 4) << "centred over the map";
    EXPECT_NEAR(map.y - bottom * toPixels, 10, 3) << "the title's bottom 10 printer pixels above the map";

    const wxImage page = zw::test::RenderPdfPage(pdf, kDpi);
    ASSERT_TRUE(page.IsOk());
    ASSERT_NEAR(page.GetWidth(), pw, 1);
    int redInside = 0, redOutside = 0;
    for (int y = 0; y < page.GetHeight(); y += 7)
      for (int x = 0; x < page.GetWidth(); x += 7)
        if (IsRed(page, x, y)) ++(map.Contains(x, y) ? redInside : redOutside);
    EXPECT_GT(redInside, 100) << "the territory's colour inside the map";
    EXPECT_EQ(redOutside, 0);
    for (const wxPoint margin : {wxPoint(kDpi / 4, kDpi / 4), wxPoint(pw - kDpi / 4, ph - kDpi / 4),
                                 wxPoint(map.x - kDpi / 8, map.y + map.height / 2)})
      EXPECT_TRUE(IsWhite(page, margin.x, margin.y)) << margin.x << "," << margin.y;
    // The frame one pixel inside the map rectangle, on all four sides.
    auto darkNear = [&](int x, int y, bool vertical) {
      for (int d = -2; d <= 2; ++d)
        if (IsDark(page, vertical ? x + d : x, vertical ? y : y + d)) return true;
      return false;
    };
    EXPECT_TRUE(darkNear(map.x + 1, map.y + map.height / 3, true)) << "left edge";
    EXPECT_TRUE(darkNear(map.GetRight() - 1, map.y + map.height / 3, true)) << "right edge";
    EXPECT_TRUE(darkNear(map.x + map.width / 5, map.y + 1, false)) << "top edge";
    EXPECT_TRUE(darkNear(map.x + map.width / 5, map.GetBottom() - 1, false)) << "bottom edge";
  }

  struct ViewState {
    float zoom, cx, cy;
    int32_t level;
    uint32_t flags;
    bool operator==(const ViewState& o) const {
      return zoom == o.zoom && cx == o.cx && cy == o.cy && level == o.level && flags == o.flags;
    }
  };
  ViewState State() const { return {view->Zoom, view->CenterX, view->CenterY, view->CurrentLevel, view->Flags}; }

  int north = 0;
};

TEST_F(PrintPdf, TheCurrentViewPrintsOnePageWithItsTitleOverTheFramedMap) {
  zw::test::GtkPrintDriver driver;
  const std::string pdf = WorkDir() + "view.pdf";
  zw::test::GtkPrintDriver::OutputTo(zw::print::ProgramPrintData(), pdf);
  view->TitleTemplate = "Plan %H";
  view->ExpandTitles(0);
  const ViewState before = State();
  EXPECT_TRUE(view->PrintView(1));
  EXPECT_EQ(driver.Confirmed(), 1);
  EXPECT_FALSE(view->PrintPrepared);
  EXPECT_TRUE(State() == before);
  // The current view keeps "%H" as it stands.
  ExpectFramedMapWithTitle(pdf, "Plan %H");
  wxCopyFile(pdf + ".page.png", zw::test::ArtifactFolder() + "printed-page.png");
}

// The label pass changes between map and pixel units for every label: on
// the page each label stays where the page's mapping puts it, inside the map.
TEST_F(PrintPdf, EveryLabelTheScreenPlacesPrintsInsideTheMap) {
  for (int l = 1; l <= doc->LayerCount; ++l) {
    zw::CopyToField(doc->Layers[l].LabelStyles[0].Font.FaceName, sizeof doc->Layers[l].LabelStyles[0].Font.FaceName,
                    "Liberation Sans");
    doc->Layers[l].LabelStyles[0].Font.Height = -12;
    doc->Layers[l].LabelStyles[0].Flags |= LAYER_LABELS_OVERLAP;
  }
  for (int u = 1; u <= doc->UnitCount; ++u) {
    doc->Units[u].CodeLabelShown = 1;
    doc->Units[u].NameLabelShown = 0;
  }
  view->RedrawImmediately(nullptr, true);
  const int placed = view->PlacedLabelCount;
  ASSERT_GE(placed, 4);

  zw::test::GtkPrintDriver driver;
  const std::string pdf = WorkDir() + "labels.pdf";
  zw::test::GtkPrintDriver::OutputTo(zw::print::ProgramPrintData(), pdf);
  view->TitleTemplate.clear();
  view->ExpandTitles(0);
  EXPECT_TRUE(view->PrintView(1));
  const zw::test::PdfInfo info = zw::test::ReadPdfInfo(pdf);
  const wxRect map = MapOnPage(static_cast<int>(info.width / 72 * kDpi + 0.5),
                               static_cast<int>(info.height / 72 * kDpi + 0.5));
  const double toPixels = kDpi / 72.0;
  int inside = 0;
  for (const PdfWord& w : zw::test::ReadPdfWords(pdf)) {
    const wxRect word(wxPoint(static_cast<int>(w.xMin * toPixels), static_cast<int>(w.yMin * toPixels)),
                      wxPoint(static_cast<int>(w.xMax * toPixels), static_cast<int>(w.yMax * toPixels)));
    EXPECT_TRUE(map.Contains(word)) << w.text << " at " << word.x << "," << word.y;
    inside += map.Contains(word) ? 1 : 0;
  }
  EXPECT_EQ(inside, placed) << "every label the screen shows";
}

TEST_F(PrintPdf, TheFullViewPrintsFromPrintSelectAndTheViewComesBack) {
  // Zoomed in on C1: the full view shows all six.
  view->Zoom = 3.0f;
  view->CenterX = 0.5f;
  view->RedrawImmediately(nullptr, true);
  zw::test::GtkPrintDriver driver;
  const std::string pdf = WorkDir() + "full.pdf";
  zw::test::GtkPrintDriver::OutputTo(zw::print::ProgramPrintData(), pdf);
  const ViewState before = State();
  input.WhenWindowOpens([&](const wxRect&) {
    wxWindow* dialog = zw::test::OpenDialog<wxDialog>();
    ClickButtonOf(dialog, 1263);
    ClickButtonOf(dialog, 1266);
    input.Type("Whole map");
    ClickButtonOf(dialog, wxID_OK);
  });
  view->OnFilePrint();
  EXPECT_TRUE(input.Answered());
  EXPECT_EQ(driver.Confirmed(), 1);
  EXPECT_TRUE(State() == before);
  EXPECT_EQ(view->TitleTemplate, "Whole map");
  ExpectFramedMapWithTitle(pdf, "Whole map");
}

TEST_F(PrintPdf, CopiesAreOneJobWhoseDialogShowsTheCount) {
  zw::test::GtkPrintDriver driver;
  const std::string pdf = WorkDir() + "copies.pdf";
  zw::test::GtkPrintDriver::OutputTo(zw::print::ProgramPrintData(), pdf);
  EXPECT_TRUE(view->PrintView(3));
  EXPECT_EQ(driver.Confirmed(), 1);
  EXPECT_EQ(driver.LastCopies(), 3);
  EXPECT_EQ(zw::test::ReadPdfInfo(pdf).pages, 3);
}

TEST_F(PrintPdf, ADirectPrintNoPrinterTakesIsReportedNotTakenForDone) {
  // GTK sends a job without its dialog to real printers only; "Print to
  // File" answers it as cancelled.
  zw::test::GtkPrintDriver driver;
  zw::test::GtkPrintDriver::OutputTo(zw::print::ProgramPrintData(), WorkDir() + "direct.pdf");
  view->PrintDirect = 1;
  bool failed = false;
  EXPECT_FALSE(view->PrintView(1, &failed));
  view->PrintDirect = 0;
  EXPECT_TRUE(failed);
  EXPECT_EQ(ui.Messages().size(), 1u);
  EXPECT_FALSE(view->PrintPrepared);
  EXPECT_FALSE(wxFileExists(WorkDir() + "direct.pdf"));
}

TEST_F(PrintPdf, SaveAsGraphicWritesEachFormatWithItsExtension) {
  zw::EnsureImageHandlers();

  const wxPoint inside = [&] {
    view->PrepareMapDC(nullptr);
    const PointL d = view->DcMap.ToDevice(view->MapToDevice(2.5f, 0.5f));  // C3
    return wxPoint(d.x, d.y);
  }();
  const struct {
    int filter;
    const char* ext;
    wxBitmapType type;
  } formats[] = {{1, ".bmp", wxBITMAP_TYPE_BMP}, {2, ".pcx", wxBITMAP_TYPE_PCX}, {3, ".jpg", wxBITMAP_TYPE_JPEG},
                 {4, ".tif", wxBITMAP_TYPE_TIFF}, {5, ".gif", wxBITMAP_TYPE_GIF}};
  const ViewState before = State();
  // A name without extension, in a folder whose name has a dot.
  const std::string folder = WorkDir() + "v1.2/";
  ASSERT_TRUE(wxMkdir(folder));
  for (const auto& f : formats) {
    ui.QueueFile(folder + "map", f.filter);
    view->ChooseGraphicFile(-1);
    const std::string written = folder + "map" + f.ext;
    // The next drawing writes it.
    ASSERT_TRUE(zw::test::WaitFor([&] { return view->GraphicFormat == -1 && !view->Drawing; }, 10000));
    ASSERT_TRUE(wxFileExists(written)) << written;
    wxImage image;
    ASSERT_TRUE(image.LoadFile(written, f.type)) << written;
    EXPECT_NEAR(image.GetRed(inside.x, inside.y), 255, 40) << f.ext;
    EXPECT_LT(image.GetGreen(inside.x, inside.y), 60) << f.ext;
    EXPECT_EQ(zw::GetProfileString(zw::kSettingsSection, "ImagePath", ""), folder);
  }
  EXPECT_TRUE(State() == before);
  // The dialog opens in the folder of the last picture.
  ASSERT_FALSE(ui.FileRequests().empty());
  EXPECT_EQ(ui.FileRequests().back().folder, WorkDir() + "v1.2/");
  // Cancel: nothing pending, nothing written at the next drawing.
  view->ChooseGraphicFile(6);
  EXPECT_EQ(view->GraphicFormat, -1);
  view->RedrawImmediately(nullptr, true);
  EXPECT_FALSE(wxFileExists(WorkDir() + "v1.2/map.jpg.jpg"));
}

TEST_F(PrintPdf, TheLegendColumnListsTheShownItemsLeftOfTheNarrowedMap) {
  view->OnViewAlignmentLegend();
  ASSERT_NE(view->LegendWnd, nullptr);
  ASSERT_TRUE(view->Flags & VF_ALIGNMENT_LEGEND);
  zw::test::GtkPrintDriver driver;
  const std::string pdf = WorkDir() + "legend.pdf";
  zw::test::GtkPrintDriver::OutputTo(zw::print::ProgramPrintData(), pdf);
  EXPECT_TRUE(view->PrintView(1));
  const zw::test::PdfInfo info = zw::test::ReadPdfInfo(pdf);
  ASSERT_EQ(info.pages, 1);
  const int pw = static_cast<int>(info.width / 72 * kDpi + 0.5), ph = static_cast<int>(info.height / 72 * kDpi + 0.5);
  const wxRect map = MapOnPage(pw, ph);  // laid out with the column
  const zw::print::LegendColumn column = zw::print::ComputeLegendColumn(pw, ph, kDpi, kDpi);
  EXPECT_GE(map.x, column.cx + column.width / 2) << "the map starts right of the column";
  bool listed = false;
  for (const PdfWord& w : zw::test::ReadPdfWords(pdf))
    if (w.text == "North") {
      listed = true;
      EXPECT_GE(w.xMin * kDpi / 72, column.cx - column.width / 2 - 2);
      EXPECT_LE(w.xMax * kDpi / 72, column.cx + column.width / 2 + 2);
      // The first row's top is the map's top less 10 in the map's own
      // coordinates, taken in the column's, which sit half the title band higher.
      RectL client;
      view->GetClientRectInclusive(&client);
      const zw::print::PageLayout page =
          zw::print::ComputePageLayout(pw, ph, kDpi, kDpi, client.right, client.bottom, true);
      const double rowTop = column.cy + page.pageRect.top + 10;
      EXPECT_GE(w.yMin * kDpi / 72, rowTop - 1);
      EXPECT_LE(w.yMin * kDpi / 72, rowTop + 40);
    }
  EXPECT_TRUE(listed) << "North's row in the column";
}

}  // namespace
