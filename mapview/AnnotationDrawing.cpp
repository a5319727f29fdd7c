// The user's own marks on the map: pushpins with their labels, text notes
// and shapes. Each draws in device pixels through the view's mapping and
// stores the rectangle it took (logical units) for the hit tests; a printed
// page never changes a record.
#include <wx/dc.h>
#include <wx/dcprint.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "document/ZonewrightDoc.h"
#include "mapview/PenStyles.h"
#include "mapview/SymbolCells.h"
#include "mapview/TextLineCut.h"
#include "mapview/ZonewrightView.h"
#include "platform/Text.h"
#include "platform/gui/ColourRef.h"
#include "platform/gui/DrawableFont.h"
#include "platform/gui/StyledText.h"
#include "platform/gui/SymbolText.h"

namespace {

constexpr char kSoftBreak = 7;

bool IsPrinting(const wxDC* dc) { return dynamic_cast<const wxPrinterDC*>(dc) != nullptr; }

bool Finite(float x, float y) { return std::isfinite(x) && std::isfinite(y); }

wxSize TextSize(wxDC& dc, const wxString& text) {
  wxCoord w = 0, h = 0;
  dc.GetTextExtent(text, &w, &h);
  return wxSize(w, h);
}

// The device point of a map point; on a printed page relative to the
// page's own origin.
PointL DevicePoint(CZonewrightView& view, wxDC& dc, float x, float y, bool printing) {
  PointL p = view.DcMap.ToDevice(view.MapToDevice(x, y));
  if (printing) {
    const wxPoint origin = dc.GetDeviceOrigin();
    p.x -= origin.x;
    p.y -= origin.y;
  }
  return p;
}

RectL ToLogical(const CZonewrightView& view, const RectL& device) {
  const PointL a = view.DcMap.ToLogical({device.left, device.top});
  const PointL b = view.DcMap.ToLogical({device.right, device.bottom});
  return RectL{a.x, a.y, b.x, b.y};
}

// Leading blanks and soft breaks go, then whole hard breaks (a carriage
// return with its line feed; a carriage return alone takes nothing after
// it); returns the new start.
size_t SkipToLine(const std::string& text, size_t at) {
  for (;;) {
    while (at < text.size() && (text[at] == ' ' || text[at] == kSoftBreak)) ++at;
    if (at < text.size() && text[at] == '\r') {
      ++at;
      if (at < text.size() && text[at] == '\n') ++at;
    } else {
      return at;
    }
  }
}

}  // namespace

void CZonewrightView::DrawPushpin(wxDC* dc, int index) {
  CZonewrightDoc* doc = GetDocument();
  if (!dc || !doc || index < 0 || index >= static_cast<int>(std::size(doc->Pushpins))) return;
  MapPushpin& pin = doc->Pushpins[index];
  if (!Finite(pin.X, pin.Y)) return;
  const bool printing = IsPrinting(dc);
  const PointL p = DevicePoint(*this, *dc, pin.X, pin.Y, printing);
  const LogFont record = printing ? zw::ScaledLogFont(pin.Font, PrintFactor) : pin.Font;
  const wxFont previous = dc->GetFont();

  // The symbol, its point 48 % across and 90 % down its cell on the map point.
  const uint8_t code = static_cast<uint8_t>(pin.Flags & PUSHPIN_SYMBOL_MASK);
  const wxFont& symbols = zw::CachedSymbolFont(record);
  dc->SetFont(symbols);
  dc->SetTextForeground(zw::ColourOf(pin.SymbolColour));
  const wxSize cell = zw::SymbolCell(*dc, symbols, record, code);
  RectL box;
  box.left = p.x - (48 * cell.x) / 100;
  box.right = p.x + (52 * cell.x) / 100;
  box.top = p.y - (9 * cell.y) / 10;
  box.bottom = box.top + cell.y;
  dc->SetTextBackground(zw::ColourOf(pin.BackColour));
  if (zw::HasSymbolGlyph(code)) zw::DrawStyledText(*dc, box.left, box.top, zw::SymbolText(code), pin.Style);

  dc->SetFont(zw::CachedFont(record));
  if (pin.Flags & PUSHPIN_LABEL_SHOWN) {
    // The label field may be full, without its NUL.
    const wxString label = " " + zw::FieldString(pin.Label);
    dc->SetTextForeground(zw::ColourOf(pin.TextColour));
    const wxSize size = TextSize(*dc, label);
    zw::DrawStyledText(*dc, box.right, box.top, label, pin.Style);
    box.right += size.x;
    box.bottom = std::max(box.bottom, box.top + size.y);
  }
  // One blank either side, which the Query tool hits too.
  const int blank = TextSize(*dc, " ").x;
  box.left -= blank;
  box.right += blank;
  dc->SetFont(previous);
  if (!printing) pin.Bounds = ToLogical(*this, box);
}

void CZonewrightView::DrawTextObject(wxDC* dc, int index) {
  CZonewrightDoc* doc = GetDocument();
  if (!dc || !doc || index < 0 || index >= static_cast<int>(std::size(doc->Texts))) return;
  MapText& text = doc->Texts[index];
  if (!Finite(text.X, text.Y)) return;
  const PointL anchor = MapToDevice(text.X, text.Y);
  if (anchor.x < -32765 || anchor.x > 32764 || anchor.y < -32765 || anchor.y > 32764) return;
  const bool printing = IsPrinting(dc);

  // The box: laid out afresh on the screen, the screen's layout on paper.
  RectL laid = text.Bounds;
  if (!printing) LayoutTextObject(&laid, dc, index, true);
  const PointL a = DcMap.ToDevice({laid.left, laid.top}), b = DcMap.ToDevice({laid.right, laid.bottom});
  const int32_t boxWidth = std::abs(b.x - a.x), boxHeight = std::abs(b.y - a.y);
  if (boxWidth < 1 || boxHeight + 2 < 1) {
    // Nothing to show: an empty text is dropped.
    text.Flags &= ~1u;
    return;
  }

  PointL p = DevicePoint(*this, *dc, text.X, text.Y, printing);
  const int32_t bottomLimit = p.y + boxHeight + 2;
  const wxFont previous = dc->GetFont();
  dc->SetFont(zw::CachedFont(printing ? zw::ScaledLogFont(text.Font, PrintFactor) : text.Font));
  dc->SetTextForeground(zw::ColourOf(text.TextColour));
  dc->SetTextBackground(zw::ColourOf(text.BackColour));
  RectL drawn{p.x, p.y, p.x, p.y};

  const std::string& rest = doc->TextStrings[index];
  for (size_t at = SkipToLine(rest, 0); at < rest.size(); at = SkipToLine(rest, at)) {
    std::string line = rest.substr(at, rest.find_first_of("\a\r", at) - at);
    wxString shown = zw::FromCp1252(" " + line + " ");
    wxSize size = TextSize(*dc, shown);
    if (p.y + size.y > bottomLimit) break;  // lines below the box are not drawn
    while (size.x > boxWidth) {
      const size_t cut = zw::TextCutPoint(line);
      if (cut == std::string::npos) break;  // a word wider than the box is drawn whole
      line.resize(cut);
      shown = zw::FromCp1252(" " + line + " ");
      size = TextSize(*dc, shown);
    }
    zw::DrawStyledText(*dc, p.x, p.y, shown, text.Style);
    drawn.right = std::max(drawn.right, p.x + size.x);
    p.y += size.y;
    drawn.bottom = p.y;
    at += line.size();
  }
  dc->SetFont(previous);
  if (!printing) text.Bounds = ToLogical(*this, drawn);
}

void CZonewrightView::DrawShape(wxDC* dc, int index) {
  CZonewrightDoc* doc = GetDocument();
  if (!dc || !doc || index < 0 || index >= static_cast<int>(std::size(doc->Symbols))) return;
  const MapSymbol& shape = doc->Symbols[index];
  if (!Finite(shape.X1, shape.Y1) || !Finite(shape.X2, shape.Y2)) return;
  const PointL p1 = DcMap.ToDevice(MapToDevice(shape.X1, shape.Y1));
  const PointL p2 = DcMap.ToDevice(MapToDevice(shape.X2, shape.Y2));
  // A pasted picture carries its image id in the pen width.
  if (shape.PenStyle == 11030) {
    if (shape.PenWidth >= 0) DrawPastedImage(dc, static_cast<uint32_t>(shape.PenWidth), p1, p2);
    return;
  }

  const wxPen oldPen = dc->GetPen();
  const wxBrush oldBrush = dc->GetBrush();
  const wxPenStyle style = zw::PenStyleOf(shape.PenStyle);
  dc->SetPen(style == wxPENSTYLE_TRANSPARENT
                 ? *wxTRANSPARENT_PEN
                 : wxPen(zw::ColourOf(shape.LineColour), zw::PenPixels(*this, shape.PenWidth), style));
  dc->SetBrush((shape.Flags & 1) ? wxBrush(zw::ColourOf(shape.FillColour)) : *wxTRANSPARENT_BRUSH);
  switch (shape.Kind) {
    case 32775: {
      const int32_t left = std::min(p1.x, p2.x), top = std::min(p1.y, p2.y);
      dc->DrawEllipse(left, top, std::abs(p2.x - p1.x), std::abs(p2.y - p1.y));
      break;
    }
    case 32790: {
      // Through the four corners in turn, so either pair of opposite
      // corners gives the same rectangle.
      const wxPoint corners[5] = {{p1.x, p1.y}, {p2.x, p1.y}, {p2.x, p2.y}, {p1.x, p2.y}, {p1.x, p1.y}};
      dc->DrawPolygon(5, corners);
      break;
    }
    case 32824:
      dc->DrawLine(p1.x, p1.y, p2.x, p2.y);
      break;
    default:
      break;
  }
  dc->SetPen(oldPen);
  dc->SetBrush(oldBrush);
}
