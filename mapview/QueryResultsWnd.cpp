/*
 * Shows what a map query hit and keeps the queried unit highlighted. The caller sets the click
 * point and calls FillResults, which copies the view's hits, moves the highlight, collects the
 * lines and loads the list. HitUnits links these steps: slot 0 holds a point object, the other
 * slots are indexed by layer. CurrentUnit outlives the closing of the window, because the view's
 * timer reads it to end the highlight.
 */
#include "mapview/QueryResultsWnd.h"

#include <wx/button.h>
#include <wx/dcclient.h>

#include <algorithm>
#include <iterator>

#include "document/LevelNames.h"
#include "document/ViewDocument.h"
#include "document/ZonewrightDoc.h"
#include "mapview/ViewLifecycle.h"
#include "mapview/ZonewrightView.h"
#include "platform/Text.h"
#include "platform/gui/FontConversion.h"
#include "platform/gui/QueryListBox.h"
#include "platform/gui/UserClose.h"

namespace {

constexpr int kListId = 1037, kSourceDataButtonId = 1134;
// FillResults writes the list's arrays by line index, so this cap keeps that index at 99 or below.
constexpr size_t kMaxLines = 100;
constexpr COLORREF kValueColour = 0xFF0000;  // blue
constexpr int kPlacementMargin = 2;           // pixels inside the view

}  // namespace

CQueryResultsWnd::CQueryResultsWnd(CZonewrightView* view)
    : wxFrame(wxGetTopLevelParent(view), wxID_ANY, "Query Results", wxDefaultPosition, wxDefaultSize,
              wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxFRAME_TOOL_WINDOW | wxFRAME_FLOAT_ON_PARENT),
      view_(view) {
  // The template's 140 by 118 dialog units: the list, the button below it.
  SetClientSize(ConvertDialogToPixels(wxSize(140, 118)));
  const wxSize list = ConvertDialogToPixels(wxSize(140, 100));
  SourceDataButton = new wxButton(this, kSourceDataButtonId, "Source Data Query", ConvertDialogToPixels(wxPoint(30, 102)),
                                  ConvertDialogToPixels(wxSize(79, 14)));
  List = new CQueryListBox(this, kListId, wxPoint(0, 0), list);

  zw::HideOnUserClose(*this, [this] { OnClose(); });
  // Escape and Enter are not skipped, so the focused list does not receive them; other keys go on
  // to it.
  Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    if (key == WXK_ESCAPE) {
      OnClose();
      return;
    }
    if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) return;
    event.Skip();
  });
  Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
    event.Skip();
    // Until the window is shown, the list keeps its template size, whatever resizing goes on.
    if (Shown) List->SetSize(GetClientSize());
  });
}

CQueryResultsWnd::~CQueryResultsWnd() {
  // The pointer is cleared only if it still names this window; after ForgetView the view is not
  // touched at all.
  if (view_ && view_->QueryResults == this) view_->QueryResults = nullptr;
}

void CQueryResultsWnd::OnClose() {
  // The tip stands in the map's own picture: put back what it covered.
  if (view_) view_->HideMapTip();
  Shown = 0;
  Hide();
  // The highlight stays for another 250 ms, and a new query in that time stops the timer and takes
  // the highlight over.
  if (view_) view_->StartTimer(IDT_QUERY_HIGHLIGHT, 250);
}

// Puts the window in the corner opposite the click, so that it covers as little as possible of
// what was asked about. With the view at screen x 100 and 800 wide, and a window 200 wide, left is
// 102 and right is 698; a click at 500 lies past the middle, 400, and gives 102.
void CQueryResultsWnd::PlaceAwayFromClick() {
  const wxSize view = view_->GetClientSize();
  const wxPoint origin = view_->ClientToScreen(wxPoint(0, 0));
  const wxSize size = GetSize();
  const int left = origin.x + kPlacementMargin, right = origin.x + view.x - size.x - kPlacementMargin;
  const int top = origin.y + kPlacementMargin, bottom = origin.y + view.y - size.y - kPlacementMargin;
  Move(ClickX > view.x / 2 ? left : right, ClickY > view.y / 2 ? top : bottom);
}

void CQueryResultsWnd::FillResults() {
  CZonewrightDoc* doc = view_ ? DocOf(*view_) : nullptr;
  if (!doc || !doc->Units || doc->UnitCount == 0) return;
  // This query moves the highlight itself: the end of an earlier one, still
  // pending, would take it from the unit now listed.
  view_->KillTimer(IDT_QUERY_HIGHLIGHT);
  if (!Shown) {
    if (FirstShow) {
      SourceDataButton->Hide();
      // Cutting the client area at the button's top removes the strip of the hidden button. This
      // precedes the placing, which reads the window's size. Later showings keep the position the
      // user left.
      SetClientSize(GetClientSize().x, SourceDataButton->GetPosition().y);
      PlaceAwayFromClick();
      FirstShow = 0;
    }
    Show();
    Shown = 1;
    // Resizing done while Shown was 0 passed the list by, so it is fitted here.
    List->SetSize(GetClientSize());
  }
  std::copy(std::begin(view_->HitUnit), std::end(view_->HitUnit), HitUnits);
  MoveHighlight(*doc);

  const std::vector<Line> lines = CollectLines(*doc);
  List->LabelWidth = MeasureLabelColumn(lines);
  List->ClearLines();
  for (size_t i = 0; i < lines.size(); ++i) {
    // The tab parts the label from the value.
    List->Lines[i] = lines[i].label + "\t" + lines[i].value;
    List->LineColors[i] = kValueColour;
    List->AppendLine(static_cast<int>(i));
  }
  Raise();
  List->SetFocus();
}

// Moves the highlight from CurrentUnit to the newly hit unit. UnhighlightMapObject ignores ids of
// 0 or less, so an empty CurrentUnit needs no test here.
void CQueryResultsWnd::MoveHighlight(CZonewrightDoc& doc) {
  const int point = HitUnits[0];
  if (point) {
    // A point object gets no highlight, and the unit before it keeps none.
    if (CurrentUnit != point) view_->UnhighlightMapObject(CurrentUnit);
    CurrentUnit = point;
    return;
  }
  const int layer = view_->AlignmentLayer;
  const int unit = layer >= 0 && layer < kLayerSlots ? HitUnits[layer] : 0;
  const bool valid = unit > 0 && unit <= doc.UnitCount;
  // The same unit, still flagged, needs no redraw. If its flag has been cleared meanwhile, the
  // steps below set it again.
  if (valid && unit == CurrentUnit && (doc.Units[unit].Flags & UNIT_SELECTED)) return;
  view_->UnhighlightMapObject(CurrentUnit);
  CurrentUnit = valid ? unit : 0;
  if (!valid) return;
  doc.Units[unit].Flags |= UNIT_SELECTED;
  view_->InvalidateMapObject(unit);
}

// Builds the lines in two parts: code and name for each hit, then the hierarchy above the
// alignment layer's unit. Reading a hit overwrites the view's CurUnitRec, so each record is used
// up before the next is read.
std::vector<CQueryResultsWnd::Line> CQueryResultsWnd::CollectLines(CZonewrightDoc& doc) {
  std::vector<Line> lines;
  auto add = [&lines](const wxString& label, const wxString& value) {
    // Lines past the hundredth are dropped silently.
    if (lines.size() < kMaxLines) lines.push_back({label, value});
  };
  // Point objects first, then the layers as they are drawn.
  std::vector<int> slots{0};
  for (int k = 0; k < kLayerSlots; ++k)
    if (doc.DrawOrder[k] > 0 && doc.DrawOrder[k] < kLayerSlots) slots.push_back(doc.DrawOrder[k]);
  for (const int layer : slots) {
    const int id = HitUnits[layer];
    // Slot 0 belongs to no layer, so it is listed without the displayed test.
    if (id == 0 || (layer != 0 && !(doc.Layers[layer].Flags & LAYER_DISPLAYED))) continue;
    view_->ReadUnitRecord(id);
    const bool account = id >= kAccountBase;
    // A record that cannot be read whole says nothing about its unit.
    if (!account && view_->UnitReadPos == CZonewrightView::kUnitEnded) continue;
    const LayerFileUnit& record = view_->CurUnitRec;
    const wxString layerName = zw::FieldString(doc.Layers[layer].DisplayName);
    // Only polygons give a code line, and only with a code present, while the name line is added
    // even when empty. A layer named "County" gives "County Code" and "County Name".
    if (record.Geometry.ShapeType == SHAPE_POLYGON) {
      const wxString code = zw::FieldString(record.Code);
      if (!code.empty()) add(account ? wxString("Account Code") : layerName + " Code", code);
    }
    add(account ? wxString("Account Label") : layerName + " Name", zw::FieldString(record.Name));
  }

  const int layer = view_->AlignmentLayer;
  const int unit = layer >= 0 && layer < kLayerSlots ? HitUnits[layer] : 0;
  if (unit <= 0 || unit > doc.UnitCount || !doc.Items) return lines;
  // The unit's item and its ancestors, up to the highest level the user
  // may see.
  const int highest = doc.GetHighestLevel();
  int item = doc.Units[unit].Item;
  // The step count ends the walk even if parents form a loop: with 3 items it makes at most 4
  // rounds.
  for (int steps = 0; item > 0 && item <= doc.ItemCount && steps <= doc.ItemCount; ++steps) {
    const HierarchyItem& it = doc.Items[item];
    // The bounds on Level also protect the index into the level names. An item above the highest
    // level ends the walk, not just its own line.
    if (it.Level > highest || it.Level < 0 || it.Level >= static_cast<int>(std::size(g_LevelNames.Names))) break;
    add(zw::FromCp1252(g_LevelNames.Names[it.Level]), zw::FieldString(it.Name));
    item = it.Parent;
  }
  return lines;
}

int32_t CQueryResultsWnd::MeasureLabelColumn(const std::vector<Line>& lines) {
  wxClientDC dc(List);
  // A negative height asks for the character height, without the internal leading; 700 is bold.
  dc.SetFont(zw::FontFromLogFont(zw::MakeLogFont("Arial", -11, 700)));
  int widest = 0;
  for (const Line& line : lines) widest = std::max(widest, dc.GetTextExtent(line.label).x);
  // Without lines the width is that of the four blanks alone.
  return widest + dc.GetTextExtent("    ").x;
}
