// The label commands of the view: Layers > Labels... (the Label Selection
// dialog, then the Labels tool), the Labels tool itself, which switches the
// chosen label of the clicked unit or item, and its Change Font.
#include <wx/menu.h>

#include <algorithm>
#include <iterator>

#include "document/ViewDocument.h"
#include "mapview/CommandBinding.h"
#include "mapview/LabelSelectionDlg.h"
#include "mapview/MouseInput.h"
#include "mapview/ZonewrightView.h"
#include "platform/Text.h"
#include "platform/UiServices.h"
#include "resources/CommandIds.h"
#include "resources/StringTable.h"

namespace {

enum : int { kCmdLabels = TOOL_LABELS, kCmdChangeFont = 11035 };
constexpr unsigned kLabelsText = 147, kChangeFontText = 171;

// The mode bits of a label (0 code, 1 name) in a style record's flags.
uint32_t ModeMask(int label) { return label == 0 ? LAYER_CODE_LABELS_MASK : LAYER_NAME_LABELS_MASK; }
// Code modes sit from bit 8 and name modes from bit 10: mode 2 is stored as 0x200 for codes and as
// 0x800 for names.
uint32_t ModeOf(const LayerRecord& r, int label) { return (r.Flags & ModeMask(label)) >> (label == 0 ? 8 : 10); }
// The mode isn't masked here, so a caller must pass one that fits its field, or it spills into
// neighbouring flags.
void SetMode(LayerRecord& r, int label, uint32_t mode) {
  r.Flags = (r.Flags & ~ModeMask(label)) | (mode << (label == 0 ? 8 : 10));
}

// All on sets every object's switch, all off clears it, some on leaves it.
void ApplyMode(const LayerRecord& r, int16_t& code, int16_t& name) {
  for (int label = 0; label < 2; ++label) {
    int16_t& word = label == 0 ? code : name;
    // Modes other than 2 and 0 fall through both tests, which is how single switches set with the
    // Labels tool survive.
    if (ModeOf(r, label) == 2) word = 1;
    else if (ModeOf(r, label) == 0) word = 0;
  }
}

// Units follow the record of their own layer, items that of their level. Both arrays are walked
// from index 1, a layer or level out of range is skipped, and items the user may not access keep
// their switches.
void ApplyLabelModes(CZonewrightDoc& doc) {
  for (int u = 1; doc.Units && u <= doc.UnitCount; ++u) {
    MapUnit& unit = doc.Units[u];
    if (unit.Layer >= 0 && unit.Layer < kLayerSlots)
      ApplyMode(doc.Layers[unit.Layer], unit.CodeLabelShown, unit.NameLabelShown);
  }
  for (int i = 1; doc.Items && i <= doc.ItemCount; ++i) {
    HierarchyItem& item = doc.Items[i];
    if (item.Level >= 0 && item.Level < 6 && doc.CanUserAccessItem(i))
      ApplyMode(doc.LevelStyles[item.Level], item.CodeLabelShown, item.NameLabelShown);
  }
}

// The style record of the view's label target, null when it names none.
LayerRecord* TargetRecord(CZonewrightDoc& doc, int32_t target) {
  // Targets from LEVEL_TERRITORY to LEVEL_REGION index LevelStyles directly, and layers are offset
  // by 10: target 12 means Layers[2]. OnLayersLabels' dialog uses the same numbering for its
  // Owner.
  if (target >= LEVEL_TERRITORY && target <= LEVEL_REGION) return &doc.LevelStyles[target];
  if (target >= 10 && target < 10 + kLayerSlots) return &doc.Layers[target - 10];
  return nullptr;
}

// The dialog on copies of every style record; true on OK, with the copies
// and the choice taken back.
bool RunLabelSelection(CZonewrightView& view) {
  CZonewrightDoc* doc = DocOf(view);
  if (!doc) return false;
  CLabelSelectionDlg dlg(view.GetHandle() ? &view : nullptr);
  dlg.Field = view.LabelStyleIndex;
  dlg.Owner = view.LabelTarget;
  // The dialog edits these copies directly, so leaving it without OK needs no undo.
  std::copy(std::begin(doc->Layers), std::end(doc->Layers), std::begin(dlg.LayerCopies));
  std::copy(std::begin(doc->LevelStyles), std::end(doc->LevelStyles), std::begin(dlg.LevelCopies));
  if (dlg.DoModal() != wxID_OK) return false;
  view.LabelStyleIndex = dlg.Field;
  view.LabelTarget = dlg.Owner;
  // The copies go back even when Changed is unset: a font or background edit to a label whose mode
  // is 0 alters its record without setting Changed, as nothing on the map looks different.
  std::copy(std::begin(dlg.LayerCopies), std::end(dlg.LayerCopies), std::begin(doc->Layers));
  std::copy(std::begin(dlg.LevelCopies), std::end(dlg.LevelCopies), std::begin(doc->LevelStyles));
  if (dlg.Changed) {
    // The modes have to reach the single switches before the redraw, because DrawLabel looks at
    // the switches and not at the modes.
    ApplyLabelModes(*doc);
    view.RequestRedraw(nullptr, true);
    doc->MarkModified();
  }
  return true;
}

}  // namespace

void CZonewrightView::OnLayersLabels() {
  if (RunLabelSelection(*this)) SetTool(TOOL_LABELS);
}

void CZonewrightView::ShowLabelSelection() {
  // The tool in use is set again whether the dialog ends in OK or not, unlike OnLayersLabels,
  // which goes on to the Labels tool.
  const uint32_t former = CurrentTool;
  RunLabelSelection(*this);
  SetTool(former);
}

void CZonewrightView::ToolLabels(wxDC*, int message) {
  CZonewrightDoc* doc = DocOf(*this);
  if (!doc || !doc->Units) return;
  HitTestAtPointer();
  if (message == 516) {
    // The menu opens if a unit was hit in at least one layer slot, whichever target is chosen.
    if (std::none_of(std::begin(HitUnit), std::end(HitUnit), [](int32_t u) { return u != 0; })) return;
    ContextMenu = std::make_unique<wxMenu>();
    ContextMenu->Append(zw::WxId(kCmdLabels), zw::FromCp1252(zw::LoadString(kLabelsText)));
    ContextMenu->Append(zw::WxId(kCmdChangeFont), zw::FromCp1252(zw::LoadString(kChangeFontText)));
    if (GetHandle()) {
      // PopupMenu returns once the menu has closed, so the flag is true for just that time and the
      // menu can be released afterwards.
      ContextMenuShowing = true;
      PopupMenu(ContextMenu.get(), wxPoint(g_ptDevice.x, g_ptDevice.y));
      ContextMenuShowing = false;
    }
    ContextMenu.reset();
    return;
  }
  if (message != 513 || (LabelStyleIndex != 0 && LabelStyleIndex != 1)) return;
  LayerRecord* record = TargetRecord(*doc, LabelTarget);
  if (!record) return;
  int16_t* word = nullptr;
  // A hierarchy target has no hit of its own: the unit hit in the alignment layer leads to its
  // item, and from there up to the ancestor at the target level.
  if (LabelTarget < 10) {
    if (AlignmentLayer < 0 || AlignmentLayer >= kLayerSlots) return;
    const int32_t unit = HitUnit[AlignmentLayer];
    if (!ValidUnit(*doc, unit)) return;
    const int item = AncestorAt(*doc, doc->Units[unit].Item, LabelTarget);
    // The level is compared again because the ancestor found need not be at the target level;
    // without the test a click could switch an item of another level.
    if (item < kFirstUserItem || doc->Items[item].Level != LabelTarget) return;
    word = LabelStyleIndex == 0 ? &doc->Items[item].CodeLabelShown : &doc->Items[item].NameLabelShown;
  } else {
    const int32_t unit = HitUnit[LabelTarget - 10];
    if (!ValidUnit(*doc, unit)) return;
    word = LabelStyleIndex == 0 ? &doc->Units[unit].CodeLabelShown : &doc->Units[unit].NameLabelShown;
  }
  // The mode has to follow the single switch. If all labels are on (2) and one is switched off,
  // the mode becomes 1; left at 2, the next ApplyLabelModes would switch that label on again.
  // Likewise 0 becomes 1 when one is switched on.
  const uint32_t mode = ModeOf(*record, LabelStyleIndex);
  if (*word) {
    *word = 0;
    if (mode == 2) SetMode(*record, LabelStyleIndex, 1);
  } else {
    *word = 1;
    if (mode == 0) SetMode(*record, LabelStyleIndex, 1);
  }
  RenderNow(2);
  doc->MarkModified();
}

void CZonewrightView::OnChangeFont() {
  CloseContextMenu();
  CZonewrightDoc* doc = DocOf(*this);
  if (!doc || (LabelStyleIndex != 0 && LabelStyleIndex != 1)) return;
  LayerRecord* record = TargetRecord(*doc, LabelTarget);
  if (!record) return;
  LabelStyle& style = record->LabelStyles[LabelStyleIndex];
  // ChooseFont works on local copies, so a cancelled choice leaves the style as it was.
  LogFont font = style.Font;
  COLORREF colour = style.TextColour;
  if (!zw::Ui().ChooseFont(font, colour)) return;
  style.Font = font;
  style.TextColour = colour;
  // The map shows the new font at once where that label is on.
  doc->MarkModified();
  if (ModeOf(*record, LabelStyleIndex) != 0) RequestRedraw(nullptr, true);
}

void CZonewrightView::BindLabelCommands() {
  zw::BindCommand(*this, kCmdLabels, [this] { OnLayersLabels(); });
  zw::BindCommand(*this, kCmdChangeFont, [this] { OnChangeFont(); });
}
