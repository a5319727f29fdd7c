/*
 * Runs the floating legend window: it picks and sorts the items of the current level, hands them
 * to the list and fits its own height to the rows. Rebuild leads to FillAlignmentLegend, which
 * shows the window, seeds the remembered sizes on the first fill and ends in FitHeight. OnSize
 * records a size for the current level unless the window set that size itself. Closing only hides
 * the window and clears Ready, so the next fill shows it again with the remembered sizes intact.
 */
#include "mapview/LegendWnd.h"

#include <algorithm>

#include "document/HierarchyItems.h"
#include "document/UnitIndex.h"
#include "document/ViewDocument.h"
#include "document/ZonewrightDoc.h"
#include "mapview/LegendListBox.h"
#include "mapview/ZonewrightView.h"
#include "platform/Text.h"
#include "platform/gui/UserClose.h"
#include "resources/StringTable.h"

namespace {
constexpr unsigned kCaption = 335;  // "Alignment Legend"
constexpr int kRowsEndAbove = 3;    // pixels of white below the last row
constexpr int kLevels = 6;
}  // namespace

CLegendWnd::CLegendWnd(CZonewrightView* view)
    : wxDialog(wxGetTopLevelParent(view), wxID_ANY, zw::FromCp1252(zw::LoadString(kCaption)), wxDefaultPosition,
               wxDefaultSize, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxFRAME_TOOL_WINDOW),
      view_(view) {
  SetClientSize(ConvertDialogToPixels(wxSize(110, 230)));
  List = new CLegendListBox(this, kListId, view);
  List->SetSize(GetClientSize());
  CentreOnParent();

  zw::HideOnUserClose(*this, [this] { OnClose(); });
  Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_ESCAPE) OnClose();
    else event.Skip();
  });
  Bind(wxEVT_SIZE, &CLegendWnd::OnSize, this);
  // Over the legend the map's tip would stand in the way.
  auto quietMap = [this](wxSetCursorEvent& event) {
    if (view_) view_->RestartQueryTimer(false);
    event.Skip();
  };
  Bind(wxEVT_SET_CURSOR, quietMap);
  List->Bind(wxEVT_SET_CURSOR, quietMap);
}

CLegendWnd::~CLegendWnd() {
  // The view's pointer is cleared only if it still names this window, so a newer legend is not
  // lost; after ForgetView the view is not touched.
  if (view_ && view_->LegendWnd == this) view_->LegendWnd = nullptr;
}

void CLegendWnd::ForgetView() {
  view_ = nullptr;
  List->ForgetView();
}

int CLegendWnd::Level() const {
  const int level = view_ ? view_->CurrentLevel : 0;
  // Level indexes the six-entry size arrays, so an out-of-range level is brought to 0 or 5.
  return std::clamp(level, 0, kLevels - 1);
}

void CLegendWnd::Rebuild() {
  if (List->Mode == CLegendListBox::kAlignmentMode) FillAlignmentLegend();
}

std::vector<int32_t> CLegendWnd::AlignmentLegendItems(CZonewrightDoc& doc, int level) {
  std::vector<int32_t> items;
  if (!doc.Items) return items;
  // Item numbers run up to and including ItemCount.
  for (int i = kFirstUserItem; i <= doc.ItemCount; ++i) {
    const HierarchyItem& it = doc.Items[i];
    if ((it.Flags & ITEM_DISPLAYED) && it.Level == level && doc.CanUserAccessItem(i) &&
        ItemHasAlignmentMembers(i, false))
      items.push_back(i);
  }
  const HierarchyItem* all = doc.Items;
  std::sort(items.begin(), items.end(), [all](int32_t a, int32_t b) {
    const int order = CompareIndexTexts(all[a].Name, all[b].Name);
    // Equal names fall back to the item number, which gives std::sort a strict order and keeps the
    // rows in the same places from one fill to the next.
    return order != 0 ? order < 0 : a < b;
  });
  return items;
}

void CLegendWnd::FillAlignmentLegend() {
  CZonewrightDoc* doc = view_ ? DocOf(*view_) : nullptr;
  // Without a document or units the window is left as it stands, neither shown nor emptied.
  if (!doc || doc->UnitCount < 1) return;
  if (!Ready) {
    Ready = true;
    Show();
  }
  SetTitle(zw::FromCp1252(zw::LoadString(kCaption)));
  List->SetRows(AlignmentLegendItems(*doc, view_->CurrentLevel));
  // ListWidth is still 0 only on the first fill, so sizes the user chose later are not overwritten
  // by this seeding of all six levels.
  if (ListWidth == 0) {
    const wxSize client = GetClientSize();
    List->SetSize(client);
    ClientRects.fill(client);
    ListRects.fill(ListClientFor(client));
    ListWidth = List->GetSize().x;
  }
  FitHeight(Level());
}

wxSize CLegendWnd::ListClientFor(wxSize client) const { return client - List->GetWindowBorderSize(); }

void CLegendWnd::FitHeight(int level) {
  // An empty legend keeps the room of one row.
  const int rows = std::max<int>(1, static_cast<int>(List->Rows().size()));
  const int rowsBottom = rows * CLegendListBox::kRowHeight + kRowsEndAbove;
  // The height is taken from the remembered size, not the present one, so a short list does not
  // shrink the level for good. With a remembered height of 304, a list height of 300 and 5 rows,
  // rowsBottom is 83 and the window becomes 304 - 217 = 87 high. Longer lists keep the remembered
  // height and scroll.
  int height = ClientRects[level].y;
  const int listBottom = ListRects[level].y;
  if (rowsBottom < listBottom) height -= listBottom - rowsBottom;
  const wxSize client(GetClientSize().x, height);
  // Both marks are set before SetClientSize: Resizing covers a size event sent during the call,
  // lastSetClient_ one that arrives after it.
  Resizing = true;
  lastSetClient_ = client;
  SetClientSize(client);
  List->SetSize(wxRect(wxPoint(0, 0), client));
  Resizing = false;
}

void CLegendWnd::OnSize(wxSizeEvent& event) {
  event.Skip();
  if (!Ready) return;
  const wxSize client = GetClientSize();
  List->SetSize(wxRect(wxPoint(0, 0), client));
  if (Resizing || client == lastSetClient_) return;
  const int level = Level();
  ClientRects[level] = client;
  ListRects[level] = ListClientFor(client);
  lastSetClient_ = client;
}

void CLegendWnd::OnClose() {
  Ready = false;
  Hide();
  if (view_) view_->Flags &= ~static_cast<uint32_t>(VF_ALIGNMENT_LEGEND);
}
