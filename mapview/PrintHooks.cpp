// The view's side of printing: the hooks the printout calls, the frame and
// titles around the printed map and the legend column beside it.
#include <wx/dc.h>
#include <wx/font.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>

#include "document/HierarchyItems.h"
#include "document/ViewDocument.h"
#include "document/ZonewrightDoc.h"
#include "mapview/LegendListBox.h"
#include "mapview/LegendWnd.h"
#include "mapview/PrintLayout.h"
#include "mapview/ZonewrightView.h"
#include "platform/Text.h"

namespace {

// Arial's line is about 1.15 of its em, the height a font record names.
constexpr double kLineToEm = 1.15;

// A font whose em is `pixels` device pixels on this DC. Point sizes do not
// survive the printer DC (it scales them by its own resolution), so the
// size is measured on the DC itself.
wxFont FontOfPixelHeight(wxDC& dc, int pixels, bool bold) {
  wxFont font(wxFontInfo(10).FaceName("Arial").Bold(bold));
  pixels = std::max(1, std::abs(pixels));
  dc.SetFont(font);
  const int line = dc.GetCharHeight();
  if (line > 0) font.SetFractionalPointSize(10.0 * pixels * kLineToEm / line);
  return font;
}

std::string ItemName(const HierarchyItem& item) { return std::string(item.Name, strnlen(item.Name, sizeof item.Name)); }

}  // namespace

void CZonewrightView::OnPreparePrinting() {
  RepaintAfterPrint = 1;
  PrintPrepared = 1;
}

void CZonewrightView::OnBeginPrinting(bool preview) {
  if (!preview) return;
  Around().ShowSidePane(false);
  Printing = 1;
}

void CZonewrightView::OnPrint(wxDC& dc) {
  if (Flags & VF_ALIGNMENT_LEGEND) PrintLegend(dc);
  RenderMap(&dc, 0);
}

void CZonewrightView::OnEndPrinting() {
  Around().ShowSidePane(true);
  Printing = 0;
  PrintPrepared = 0;
}

void CZonewrightView::ExpandTitles(int item) {
  const CZonewrightDoc* doc = DocOf(*this);
  if (item == 0 || !doc || !doc->Items || item < 0 || item > doc->ItemCount) {
    Title = TitleTemplate;
    Subtitle = SubtitleTemplate;
    return;
  }
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const std::string name = ItemName(doc->Items[item]);
  Title = zw::print::ExpandTitleTemplate(TitleTemplate, name, local);
  Subtitle = zw::print::ExpandTitleTemplate(SubtitleTemplate, name, local);
}

void CZonewrightView::DrawPageFrameAndTitles(wxDC& dc) {
  PrepareDeviceDC(&dc);
  const int ox = DcMap.originX, oy = DcMap.originY;
  // The page is white already; an opaque text background would not help,
  // and GTK's printer DC loses the text's place drawing one.
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  dc.SetTextForeground(*wxBLACK);
  dc.SetPen(*wxBLACK_PEN);
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  // The clip box is the map rectangle; the frame runs one pixel inside it.
  const int in = PrintPage.preview ? 3 : 0;
  const int l = ox + PageRect.left + 1, t = oy + PageRect.top + 1;
  const int r = ox + PageRect.right - 2 - in, b = oy + PageRect.bottom - 2 - in;
  const wxPoint frame[5] = {{l, t}, {r, t}, {r, b}, {l, b}, {l, t}};
  dc.DrawLines(5, frame);
  dc.DestroyClippingRegion();
  if (Title.empty()) return;
  const RectL page{ox + PageRect.left, oy + PageRect.top, ox + PageRect.right, oy + PageRect.bottom};
  int hs = 0;
  if (!Subtitle.empty()) {
    dc.SetFont(FontOfPixelHeight(dc, static_cast<int>(std::trunc(PrintFactor * -12)), true));
    const wxString text = zw::FromCp1252(Subtitle);
    const wxSize size = dc.GetTextExtent(text);
    const zw::print::TextPlace at = zw::print::TitlePlace(page, size.x, size.y, page.top - 5);
    dc.DrawText(text, at.x, at.y);
    hs = size.y;
  }
  dc.SetFont(FontOfPixelHeight(dc, static_cast<int>(std::trunc(PrintFactor * -16)), true));
  const wxString text = zw::FromCp1252(Title);
  const wxSize size = dc.GetTextExtent(text);
  const zw::print::TextPlace at = zw::print::TitlePlace(page, size.x, size.y, page.top - hs - 10);
  dc.DrawText(text, at.x, at.y);
}

void CZonewrightView::PrintLegend(wxDC& dc) {
  CZonewrightDoc* doc = DocOf(*this);
  if (!doc || !doc->Items) return;
  PrepareMapDC(&dc);
  const int32_t mapTop = PageRect.top + 10;
  PrepareDeviceDC(&dc);
  const zw::print::LegendColumn column = zw::print::ComputeLegendColumn(PrintPage.pw, PrintPage.ph, PrintPage.dx,
                                                                        PrintPage.dy);
  RectL area = column.pageRect;
  if (PrintPage.preview) {
    area.right -= 2;
    area.bottom -= 1;
  }
  dc.DestroyClippingRegion();
  dc.SetClippingRegion(column.cx + area.left, column.cy + area.top, area.right - area.left, area.bottom - area.top);

  auto listed = [&](int i) {
    const HierarchyItem& it = doc->Items[i];
    return i > 3 && (it.Flags & ITEM_DISPLAYED) && it.Level == CurrentLevel && doc->CanUserAccessItem(i);
  };
  int32_t rows = 0;
  std::string widest;
  int widestWidth = -1;
  dc.SetFont(FontOfPixelHeight(dc, 12, false));
  for (int i = 4; i <= doc->ItemCount; ++i) {
    if (!listed(i)) continue;
    ++rows;
    const std::string name = ItemName(doc->Items[i]);
    const int w = dc.GetTextExtent(zw::FromCp1252(name)).x;
    if (w > widestWidth) {
      widestWidth = w;
      widest = name;
    }
  }
  const wxString measured = zw::FromCp1252(widest + "  ");
  const int32_t fitted = zw::print::LegendRowHeight(column.width, [&](int32_t h) {
    dc.SetFont(FontOfPixelHeight(dc, h, false));
    return static_cast<int32_t>(dc.GetTextExtent(measured).x);
  });
  const int32_t R = zw::print::LegendRowHeightFor(fitted, column.height, rows);
  if (R <= 0) {
    dc.DestroyClippingRegion();
    return;
  }
  int32_t y = zw::print::LegendFirstRowY(mapTop, R, rows);
  if (LegendWnd && LegendWnd->List) {
    for (const int32_t item : LegendWnd->List->Rows()) {
      if (item < 0 || item > doc->ItemCount || !listed(item) || !ItemHasDisplayedMembers(item, true)) continue;
      LegendWnd->List->DrawEntry(dc, wxRect(column.cx - column.width / 2, column.cy + y, column.width, R),
                                 static_cast<uint32_t>(item));
      y += R;
    }
  }
  dc.DestroyClippingRegion();
}
