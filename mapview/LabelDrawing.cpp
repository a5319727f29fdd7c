// The labels of one unit or item: its code label above the anchor, its name
// label (or route shield, or state abbreviation) below, each placed only
// where it overlaps no label placed before it in this drawing. Point units
// get their symbol here, beside their labels.
#include <wx/dc.h>
#include <wx/dcprint.h>

#include <cctype>
#include <cmath>
#include <cstring>

#include "document/ViewDocument.h"
#include "mapview/LabelState.h"
#include "mapview/ZonewrightView.h"
#include "platform/Text.h"
#include "platform/gui/ColourRef.h"
#include "platform/gui/StyledText.h"
#include "resources/StringTable.h"

namespace zw::labels {

// Gives signed amounts to add to the edges of a text's rectangle so that it takes in the shield,
// with fractions cut towards zero. For a text of 40 by 20, class 1 gives -10, -8, 10, 12, so the
// rectangle grows to 60 by 40. Class 3 takes its side margins from the height, not the width; a
// class without a shield adds nothing.
RectL ShieldMargins(int roadClass, int w, int h) {
  auto t = [](double v) { return static_cast<int32_t>(v); };
  switch (roadClass) {
    case 1: return {t(-0.25 * w), t(-0.4 * h), t(0.25 * w), t(0.6 * h)};
    case 2: return {t(-0.1 * w), t(-0.5 * h), t(0.1 * w), t(0.1 * h)};
    case 3: return {t(-0.5 * h), t(-0.1 * h), t(0.5 * h), t(0.1 * h)};
    default: return {0, 0, 0, 0};
  }
}

std::string StateAbbreviation(int state) {
  // Entries past 5072 are other texts.
  if (state < 1 || state > 72) return {};
  // State 6 reads string 5006. The empty text for a code out of range makes DrawLabel leave the
  // name label out.
  return LoadString(5000u + static_cast<unsigned>(state));
}

}  // namespace zw::labels

namespace {

// A null DC, or one that is not a printer DC, counts as the screen: no print factor and no origin
// correction.
bool IsPrinting(const wxDC* dc) { return dc && dynamic_cast<const wxPrinterDC*>(dc) != nullptr; }

std::string TrimLeadingBlanks(const std::string& text) {
  size_t at = 0;
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
  // A text of blanks alone comes back empty, and DrawLabel then draws no name label.
  return text.substr(at);
}

}  // namespace

void CZonewrightView::DrawStyledText(wxDC* dc, int x, int y, const wxString& text, int style) {
  if (dc) zw::DrawStyledText(*dc, x, y, text, style);
}

// The count and the grid must be reset together, since the grid holds indexes into the rectangle
// list. The list keeps its size; entries from the count on are stale.
void CZonewrightView::ClearPlacedLabels() {
  PlacedLabelCount = 0;
  if (Labels) Labels->grid.Clear();
}

// Without a grid the placed rectangles are scanned one by one.
bool CZonewrightView::LabelOverlapsPlaced(const RectL& r) const {
  if (!Labels) return zw::labels::OverlapsAny(PlacedLabelRects, PlacedLabelCount, r);
  return Labels->grid.Overlaps(PlacedLabelRects, r);
}

void CZonewrightView::PlaceLabel(const RectL& r) {
  // A unit may place two labels and the items theirs: the list grows.
  if (static_cast<size_t>(PlacedLabelCount) >= PlacedLabelRects.size())
    PlacedLabelRects.resize(PlacedLabelRects.size() * 2 + 64);
  // The rectangle is stored under the index the grid receives, and the count moves on last. An
  // empty list grows to 64 entries, then to 192.
  PlacedLabelRects[static_cast<size_t>(PlacedLabelCount)] = r;
  if (!Labels) Labels = std::make_shared<zw::labels::LabelState>();
  Labels->grid.Add(r, PlacedLabelCount);
  ++PlacedLabelCount;
}

// Expects the map mapping and restores it before returning. The code label is placed first, so
// where the two collide with each other or with earlier labels it has precedence over the name.
// Both share the point p, which the steps below move as they go.
void CZonewrightView::DrawLabel(wxDC* dc, int32_t index, bool isItem) {
  CZonewrightDoc* doc = DocOf(*this);
  if (!dc || !doc) return;
  const LayerRecord* style = nullptr;
  bool codeOn = false, nameOn = false;
  int32_t layerCode = 0;
  if (isItem) {
    if (!ValidItem(*doc, index) || index == 0) return;
    const HierarchyItem& item = doc->Items[index];
    if (item.Level < 0 || item.Level >= 6) return;
    // The item is copied into the current unit record, so the rest of the method reads code, name
    // and geometry from one place for units and items alike.
    std::memcpy(CurUnitRec.Code, item.Code, sizeof CurUnitRec.Code);
    std::memcpy(CurUnitRec.Name, item.Name, sizeof CurUnitRec.Name);
    CurUnitRec.Geometry = item.Geometry;
    CurUnitRec.RecordFlags = item.Unused64;
    style = &doc->LevelStyles[item.Level];
    codeOn = item.CodeLabelShown != 0;
    nameOn = item.NameLabelShown != 0;
  } else {
    if (!ValidUnit(*doc, index) || !doc->Geometry) return;
    const MapUnit& unit = doc->Units[index];
    if (unit.Layer < 0 || unit.Layer >= kLayerSlots) return;
    ReadUnitRecord(index);
    // Set after ReadUnitRecord, so that the anchor used is the one in the document's geometry
    // array.
    CurUnitRec.Geometry = doc->Geometry[index];
    style = &doc->Layers[unit.Layer];
    codeOn = unit.CodeLabelShown != 0;
    nameOn = unit.NameLabelShown != 0;
    layerCode = unit.LayerCode;
  }
  const float lx = CurUnitRec.Geometry.LabelX, ly = CurUnitRec.Geometry.LabelY;
  // An anchor that is infinite or not a number has no pixel position, so it must be refused before
  // the conversion below.
  if (!std::isfinite(lx) || !std::isfinite(ly) || (!codeOn && !nameOn)) return;
  const bool point = !isItem && CurUnitRec.Geometry.ShapeType == SHAPE_POINT;
  const bool mayOverlap = (style->Flags & LAYER_LABELS_OVERLAP) != 0;
  const bool printing = IsPrinting(dc);
  const double factor = printing ? PrintFactor : 1.0;
  const wxPoint origin = printing ? dc->GetDeviceOrigin() : wxPoint(0, 0);
  if (!Labels) Labels = std::make_shared<zw::labels::LabelState>();
  zw::labels::LabelTextCache& texts = Labels->texts;

  // Only the mapping changes between map and device units here: the DC
  // draws in pixels either way, and its clipping (a redraw area's) stays.
  PointL p = DcMap.ToDevice(MapToDevice(lx, ly));
  PrepareDeviceDC(nullptr);
  bool originTaken = false;
  // The printer DC's device origin is taken off p once, by whichever label comes first; a second
  // subtraction would shift the name label away from the code label.
  auto takeOrigin = [&] {
    if (!printing || originTaken) return;
    p.x -= origin.x;
    p.y -= origin.y;
    originTaken = true;
  };
  // The symbol beside the labels, drawn in the map mapping; gives the
  // device x of its rectangle's left or right edge.
  auto drawSymbol = [&](bool rightEdge) {
    // The symbol is drawn in the map mapping while labels are placed in device units, hence the
    // switch there and back. The edge returned has the printer's origin taken off, to match p.
    PrepareMapDC(nullptr);
    DrawPointUnit(dc, index, true);
    const RectL r = static_cast<size_t>(index) < UnitRects.size() ? UnitRects[static_cast<size_t>(index)]
                                                                   : RectL{0, 0, 0, 0};
    const int32_t x = DcMap.ToDevice({rightEdge ? r.right : r.left, 0}).x - (printing ? origin.x : 0);
    PrepareDeviceDC(nullptr);
    return x;
  };
  // Fonts and colours go to the DC only for a label that is drawn (or a
  // text measured the first time): selecting them costs more than placing.
  const wxFont previousFont = dc->GetFont();
  bool fontChanged = false;
  auto select = [&](const wxFont& font) {
    if (!fontChanged || !dc->GetFont().IsSameAs(font)) dc->SetFont(font);
    fontChanged = true;
  };
  auto extent = [&](const LabelStyle& ls, const wxFont& font, const std::string& text) {
    return texts.Extent(*dc, ls.Font, factor, text, printing, [&] { select(font); });
  };
  auto selectStyle = [&](const LabelStyle& ls, const wxFont& font) {
    select(font);
    dc->SetTextForeground(zw::ColourOf(ls.TextColour));
    dc->SetTextBackground(zw::ColourOf(ls.BackColour));
  };

  if (codeOn) {
    const LabelStyle& ls = style->LabelStyles[0];
    takeOrigin();
    const wxFont& font = texts.Font(ls.Font, factor);
    const std::string text = " " + zw::FieldText(CurUnitRec.Code, sizeof CurUnitRec.Code) + " ";
    const wxSize e = extent(ls, font, text);
    // With both labels on, the code's rectangle ends at the anchor and the name's begins there. A
    // code label alone is centred instead: at a height of 16 its bottom moves 8 below the anchor.
    if (!nameOn) p.y += e.y / 2;
    const RectL r{p.x - e.x / 2, p.y - e.y, p.x + e.x / 2, p.y};
    if (mayOverlap || !LabelOverlapsPlaced(r)) {
      int x = p.x - e.x / 2;  // centre and bottom
      if (point) {
        // The text ends at the symbol's left edge instead of being centred. The new p.x stays in
        // force for the name label below.
        p.x = drawSymbol(false);
        x = p.x - e.x;  // right and bottom
      }
      selectStyle(ls, font);
      DrawStyledText(dc, x, p.y - e.y, zw::FromCp1252(text), static_cast<int>(ls.Flags));
      // Recorded even where the style allows overlap, so that later labels of stricter styles keep
      // clear of it.
      PlaceLabel(r);
    }
  }

  if (nameOn) {
    const int roadClass = GetRoadClass();
    // A layer code ending in 01, such as 101 or 201, gets the abbreviation when the view flag is
    // on.
    const bool abbreviate = (Flags & VF_LABEL_ABBREVIATIONS) && !isItem && layerCode % 100 == 1;
    const std::string text =
        TrimLeadingBlanks(abbreviate ? zw::labels::StateAbbreviation(CurUnitRec.Geometry.StateCode) : GetRouteNumber());
    // A name label needs its anchor inside the view, edges included. The code label has no such
    // test, so it can be placed from an anchor off the map.
    const bool inView = lx >= CenterX - HalfWidth && lx <= CenterX + HalfWidth && ly >= CenterY - HalfHeight &&
                        ly <= CenterY + HalfHeight;
    if (inView && !text.empty()) {
      const LabelStyle& ls = style->LabelStyles[1];
      takeOrigin();
      const wxFont& font = texts.Font(ls.Font, factor);
      // The blanks at both ends count in the measured width and so keep neighbouring labels apart.
      const std::string measured = " " + text + " ";
      const wxSize e = extent(ls, font, measured);
      RectL r;
      if (point) {
        // A point's name stands to the right of and above p; half the width and height of an X is
        // added around it as room.
        const wxSize x = extent(ls, font, "X");
        r = RectL{p.x - x.x / 2, p.y - e.y, p.x + e.x + x.x / 2, p.y + x.y / 2};
      } else {
        // The counterpart of the code label's shift: a name alone moves up by half its height to
        // be centred on the anchor.
        if (!codeOn) p.y -= e.y / 2;
        r = RectL{p.x - e.x / 2, p.y, p.x + e.x / 2, p.y + e.y};
      }
      const RectL m = zw::labels::ShieldMargins(roadClass, e.x, e.y);
      // The margins are added before the overlap test, so a shield is tested at its full reach and
      // not just by its text.
      r = RectL{r.left + m.left, r.top + m.top, r.right + m.right, r.bottom + m.bottom};
      if (mayOverlap || !LabelOverlapsPlaced(r)) {
        int x = p.x - e.x / 2, y = p.y;  // centre and top
        if (point) {
          p.x = drawSymbol(true);
          x = p.x;  // left and bottom
          y = p.y - e.y;
        }
        selectStyle(ls, font);
        const int anchor = point ? kShieldBottomLeft : kShieldTopCentre;
        // The shields take p and an anchor mode instead of x and y, and the text without the
        // padding blanks.
        switch (roadClass) {
          case 1: DrawInterstateShield(dc, p, text, anchor); break;
          case 2: DrawUsHighwayShield(dc, p, text, anchor); break;
          case 3: DrawStateHighwayShield(dc, p, text, anchor); break;
          default:
            DrawStyledText(dc, x, y, zw::FromCp1252(point ? text + " " : measured), static_cast<int>(ls.Flags));
        }
        PrepareDeviceDC(nullptr);
        PlaceLabel(r);
      }
    }
  }
  if (fontChanged) dc->SetFont(previousFont);
  // Callers get back the map mapping replaced above; the early returns come before that change.
  PrepareMapDC(nullptr);
}
