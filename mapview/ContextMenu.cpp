// The map's popup menu: the unit under the pointer (its code and name), the
// item it belongs to at the shading level, and what can be done with them.
#include <wx/menu.h>

#include <cstdio>

#include "document/HierarchyItems.h"
#include "document/LevelNames.h"
#include "document/ViewDocument.h"
#include "mapview/MouseInput.h"
#include "mapview/ZonewrightView.h"
#include "platform/Text.h"
#include "resources/CommandIds.h"
#include "resources/StringTable.h"

namespace {

enum : int {
  kCmdMapQuery = 11037,
  kCmdMapChangeColor = 11019,
  kCmdPreviousZoom = 32798,
  kCmdMapZoomIn = 11033,
  kCmdMapZoomOut = 11034,
  kCmdMapFolderAbove = 11064,
  kCmdMapFolderBelow = 11065,
  kCmdMapDisplayItem = 11053,
  kCmdMapUserPassword = 11059,
  kCmdMapDestination = 11060,
};

wxString Text(unsigned id) { return zw::FromCp1252(zw::LoadString(id)); }

}  // namespace

// Builds the menu for the point under the pointer, or returns null when there is nothing to offer.
// ContextUnit and ContextItem are cleared first and set only once both are known to be valid, so a
// null return leaves them at 0. The command handlers below act on these two and on ContextX and
// ContextY.
std::unique_ptr<wxMenu> CZonewrightView::MakeContextMenu() {
  CZonewrightDoc* doc = DocOf(*this);
  ContextUnit = ContextItem = 0;
  if (!doc || !doc->Units || !doc->Items || doc->UnitCount == 0) return nullptr;
  ContextX = static_cast<float>(DeviceToMapX(g_ptLogical.x));
  ContextY = static_cast<float>(DeviceToMapY(g_ptLogical.y));
  const bool alignmentSlot = AlignmentLayer >= 0 && AlignmentLayer < kLayerSlots;
  HitTestAtPointer();
  // HitTestAllLayers reports an account in slot 0 as kAccountBase plus its index. Such a hit fails
  // the range test below and takes the else branch, where only the alignment layer's slot is read.
  int unit = HitUnit[0] ? HitUnit[0] : (alignmentSlot ? HitUnit[AlignmentLayer] : 0);
  auto menu = std::make_unique<wxMenu>();
  if (unit > 0 && unit < kAccountBase) {
    if (!doc->CanUserAccessUnit(unit)) return nullptr;
    // HitTestUnit also reads into CurUnitRec, so after hit testing it may hold another unit; it is
    // read again before the code and name are taken.
    ReadUnitRecord(unit);
    // Information only; their ids are taken once, not at every right click.
    static const int codeEntry = wxWindow::NewControlId(), nameEntry = wxWindow::NewControlId();
    menu->Append(codeEntry, zw::FieldString(CurUnitRec.Code));
    menu->Append(nameEntry, zw::FieldString(CurUnitRec.Name));
    menu->AppendSeparator();
    menu->Append(zw::WxId(kCmdMapQuery), Text(143));
    menu->Append(zw::WxId(kCmdMapChangeColor), Text(159));
    menu->Append(zw::WxId(kCmdPreviousZoom), Text(168));
    menu->Append(zw::WxId(kCmdMapZoomIn), Text(169));
    menu->Append(zw::WxId(kCmdMapZoomOut), Text(170));
  } else {
    // Units hidden by the display filters still offer to display their item.
    HitTestAllLayers(ContextX, ContextY, false, false);
    unit = alignmentSlot ? HitUnit[AlignmentLayer] : 0;
    if (unit <= 0 || unit > doc->UnitCount || !doc->CanUserAccessUnit(unit)) return nullptr;
  }
  const int level = CurrentLevel;
  // The menu acts on the unit's ancestor at the shading level, which need not be the item the unit
  // is directly assigned to. If there is no such item, the entries appended so far are dropped
  // with the menu.
  const int item = AncestorAt(*doc, doc->Units[unit].Item, level);
  if (item <= 0 || item > doc->ItemCount) return nullptr;
  ContextUnit = unit;
  ContextItem = item;
  const HierarchyItem& it = doc->Items[item];
  const bool shown = IsUnitShown(unit);
  if (shown) {
    if (it.Level < LEVEL_REGION) menu->Append(zw::WxId(kCmdMapFolderAbove), Text(274));
    const int parent = it.Parent;
    // A territory-level item can take a folder below only if its parent or grandparent is a
    // reserved item, one with an index under kFirstUserItem. Items above that level can always
    // take one. The range check on parent comes first because it is used as an index into Items.
    const bool reservedParent = parent >= 0 && parent < kFirstUserItem;
    const bool reservedGrandparent =
        parent > 0 && parent <= doc->ItemCount && doc->Items[parent].Parent >= 0 && doc->Items[parent].Parent < kFirstUserItem;
    if (it.Level > LEVEL_TERRITORY || reservedParent || reservedGrandparent)
      menu->Append(zw::WxId(kCmdMapFolderBelow), Text(157));
  }
  char display[128];
  // String 284 serves as the format and receives the level's name; text beyond 127 characters is
  // cut.
  std::snprintf(display, sizeof display, zw::LoadString(284).c_str(), g_LevelNames.Names[level].c_str());
  menu->AppendCheckItem(zw::WxId(kCmdMapDisplayItem), zw::FromCp1252(display));
  menu->Check(zw::WxId(kCmdMapDisplayItem), (it.Flags & ITEM_DISPLAYED) != 0);
  if (shown) {
    // The map has no password of its own to set: shown, never chosen.
    menu->Append(zw::WxId(kCmdMapUserPassword), Text(295));
    menu->Enable(zw::WxId(kCmdMapUserPassword), false);
    menu->AppendCheckItem(zw::WxId(kCmdMapDestination), Text(294));
    // Ticked when this item is already the level's current destination. The range test on level
    // must come before it indexes CurrentItem.
    menu->Check(zw::WxId(kCmdMapDestination), level >= 0 && level < 6 && doc->CurrentItem[level] == item);
  }
  return menu;
}

// ContextMenu owns the menu while it is on screen and is released once PopupMenu returns. Without
// a menu or a native window nothing is shown.
void CZonewrightView::BuildContextMenu() {
  ContextMenu = MakeContextMenu();
  if (!ContextMenu || !GetHandle()) return;
  // Blocking until a command is chosen or the menu is dismissed.
  ContextMenuShowing = true;
  PopupMenu(ContextMenu.get(), wxPoint(g_ptDevice.x, g_ptDevice.y));
  ContextMenuShowing = false;
  ContextMenu.reset();
}

// The ids go through WxId here just as they do when the entries are appended; the two must agree
// for a choice to reach its handler. The password entry needs no handler, being always disabled.
void CZonewrightView::BindContextMenuEvents() {
  auto on = [this](int id, auto handler) {
    Bind(wxEVT_MENU, [this, handler](wxCommandEvent&) { (this->*handler)(); }, zw::WxId(id));
  };
  on(kCmdMapQuery, &CZonewrightView::OnMapQuery);
  on(kCmdMapChangeColor, &CZonewrightView::OnMapChangeColor);
  on(kCmdMapZoomIn, &CZonewrightView::OnMapZoomIn);
  on(kCmdMapZoomOut, &CZonewrightView::OnMapZoomOut);
  on(kCmdMapFolderAbove, &CZonewrightView::OnMapAddFolderAbove);
  on(kCmdMapFolderBelow, &CZonewrightView::OnMapAddFolderBelow);
  on(kCmdMapDisplayItem, &CZonewrightView::OnMapDisplayItem);
  on(kCmdMapDestination, &CZonewrightView::OnMapAlignmentDestination);
}

void CZonewrightView::OnMapChangeColor() {
  CloseContextMenu();
  CZonewrightDoc* doc = DocOf(*this);
  if (doc && ChooseItemColour(*doc, ContextItem)) RequestRedraw(nullptr, true);
}

// RememberView must run while the centre and zoom still hold their old values. The clicked point
// then becomes the centre, and a Zoom of 4 becomes 8.
void CZonewrightView::OnMapZoomIn() {
  CloseContextMenu();
  RememberView();
  CenterX = ContextX;
  CenterY = ContextY;
  Zoom *= 2;
  ViewMoved();
}

void CZonewrightView::OnMapZoomOut() {
  CloseContextMenu();
  RememberView();
  CenterX = ContextX;
  CenterY = ContextY;
  Zoom /= 2;
  ViewMoved();
}

// AddTreeFolder is given no item, only the side (true for above), so the context item has to be
// selected in the tree first.
void CZonewrightView::OnMapAddFolderAbove() {
  Around().SelectTreeItem(ContextItem);
  Around().AddTreeFolder(true);
}

void CZonewrightView::OnMapAddFolderBelow() {
  Around().SelectTreeItem(ContextItem);
  Around().AddTreeFolder(false);
}

void CZonewrightView::OnMapDisplayItem() {
  CloseContextMenu();
  // When the toggle reports false, the view keeps its present extent.
  if (!Around().ToggleItemDisplay(ContextItem)) return;
  ZoomToFullExtent(true);
}

void CZonewrightView::OnMapAlignmentDestination() {
  CloseContextMenu();
  Around().SelectTreeItem(ContextItem);
}
