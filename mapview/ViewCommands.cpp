// The view's commands of the menus and the toolbar: the tools, Save,
// Previous Zoom, Restore Full View, the instant-query choice, the three
// shading levels, the projection, and the hierarchy commands the view passes
// on to the Hierarchy tab. Each is attached to its row of the command table
// with the rule that narrows the row's own.
#include <wx/event.h>

#include <cstdio>

#include "document/LevelNames.h"
#include "document/ProgramContext.h"
#include "document/ViewDocument.h"
#include "mapview/CommandBinding.h"
#include "mapview/ZonewrightView.h"
#include "platform/Text.h"
#include "resources/StringTable.h"

namespace {

enum : int {
  kCmdFileSave = 57603,
  kCmdPreviousZoom = 32798,
  kCmdQueryName = 32833,
  kCmdQueryCode = 32834,
  kCmdEqualArea = 32793,
  kCmdRestoreFullView = 32808,
  kCmdAlignmentLegend = 32787,
  kCmdShowUnassigned = 32891,
  kCmdLevel3Shading = 32782,
  kCmdAddFolderAbove = 11052,
  kCmdAddFolderBelow = 11051,
  kCmdDeleteItem = 11023,
  kCmdRenameItem = 11024,
  kCmdHierarchyProperties = 32826,
};
// The tools whose buttons make them current (the buttons show no pressed
// state).
constexpr int kTools[] = {TOOL_ZOOM_IN, TOOL_ZOOM_OUT, TOOL_PAN, TOOL_QUERY, TOOL_ALIGNMENT, TOOL_DISTANCE,
                          TOOL_CLIPBOARD};
constexpr unsigned kShadingText = 211;  // "%s Shading"

bool HasUnits(const CZonewrightView& view) {
  const CZonewrightDoc* doc = DocOf(view);
  return doc && doc->UnitCount != 0;
}

// Whether the document holds an item of the level the user may see.
bool LevelInUse(CZonewrightView& view, int level) {
  CZonewrightDoc* doc = DocOf(view);
  return doc && doc->GetHighestLevel() >= level;
}

std::string ShadingText(int level) {
  char text[128];
  std::snprintf(text, sizeof text, zw::LoadString(kShadingText).c_str(), g_LevelNames.Names[level].c_str());
  return text;
}

}  // namespace

void CZonewrightView::OnViewLevelShading(int level) {
  CZonewrightDoc* doc = DocOf(*this);
  if (!doc || !HasUnits(*this) || !LevelInUse(*this, level) || CurrentLevel == level) return;
  CurrentLevel = level;
  doc->MarkModified();
  // Hidden unassigned units stay hidden at the new level too.
  const int unassigned = 6 - level;
  if (!(Flags & VF_SHOW_UNASSIGNED) && ValidItem(*doc, unassigned) &&
      (doc->Items[unassigned].Flags & ITEM_DISPLAYED)) {
    if (!Around().ToggleItemDisplay(unassigned)) doc->Items[unassigned].Flags &= ~ITEM_DISPLAYED;
  }
  ZoomToFullExtent(true);
}

void CZonewrightView::OnViewEqualAreaProjection() {
  CZonewrightDoc* doc = DocOf(*this);
  if (!doc || !HasUnits(*this)) return;
  Flags ^= VF_EQUAL_AREA;
  ReprojectDocument();
  doc->MarkModified();
  ZoomToFullExtent(true);
}

void CZonewrightView::OnFileSave() {
  CZonewrightDoc* doc = DocOf(*this);
  if (doc && !Program().DocPath.empty()) doc->WriteDocumentFile(Program().DocPath);
}

int CZonewrightView::SelectedHierarchyLevel() {
  CZonewrightDoc* doc = DocOf(*this);
  const int item = Around().SelectedTreeItem();
  return doc && ValidItem(*doc, item) ? doc->Items[item].Level : -1;
}

void CZonewrightView::BindCommandEvents() {
  using zw::BindCommand;
  for (int tool : kTools) BindCommand(*this, tool, [this, tool] { SetTool(tool); });
  BindLabelCommands();
  BindClipboardCommands();

  BindCommand(*this, kCmdFileSave, [this] { OnFileSave(); },
              [](wxUpdateUIEvent& e) { e.Enable(!Program().DocPath.empty()); });
  BindCommand(*this, kCmdPreviousZoom, [this] { OnEditPreviousZoom(); });
  BindCommand(*this, kCmdQueryCode, [this] { OnViewQueryCode(); },
              [this](wxUpdateUIEvent& e) { e.Check((Flags & VF_QUERY_CODE) != 0); });
  BindCommand(*this, kCmdQueryName, [this] { OnViewQueryName(); },
              [this](wxUpdateUIEvent& e) { e.Check(!(Flags & (VF_QUERY_CODE | VF_INSTANT_QUERY_OPTION))); });
  BindCommand(*this, kCmdEqualArea, [this] { OnViewEqualAreaProjection(); },
              [this](wxUpdateUIEvent& e) { e.Check((Flags & VF_EQUAL_AREA) != 0); });
  BindCommand(*this, kCmdRestoreFullView, [this] { RestoreFullView(); });
  BindCommand(*this, kCmdAlignmentLegend, [this] { OnViewAlignmentLegend(); });
  BindCommand(*this, kCmdShowUnassigned, [this] { Around().ShowUnassignedUnits(); }, [this](wxUpdateUIEvent& e) {
    CZonewrightDoc* doc = DocOf(*this);
    e.Check(doc && ValidItem(*doc, 3) && (doc->Items[3].Flags & ITEM_DISPLAYED) != 0);
  });

  for (int level = LEVEL_TERRITORY; level <= LEVEL_REGION; ++level) {
    BindCommand(*this, kCmdLevel3Shading + level - LEVEL_TERRITORY, [this, level] { OnViewLevelShading(level); },
                [this, level](wxUpdateUIEvent& e) {
                  e.SetText(zw::FromCp1252(ShadingText(level)));
                  const bool inUse = LevelInUse(*this, level);
                  e.Check(inUse && CurrentLevel == level);
                  if (!inUse) e.Enable(false);
                });
  }

  // The Hierarchy menu acts on the item selected in the Hierarchy tab.
  BindCommand(*this, kCmdAddFolderAbove, [this] { Around().AddTreeFolder(true); }, [this](wxUpdateUIEvent& e) {
    const int level = SelectedHierarchyLevel();
    const CZonewrightDoc* doc = DocOf(*this);
    e.Enable(level >= 0 && level < LEVEL_REGION && doc && level < doc->TopLevel - 1);
  });
  BindCommand(*this, kCmdAddFolderBelow, [this] { Around().AddTreeFolder(false); },
              [this](wxUpdateUIEvent& e) { e.Enable(SelectedHierarchyLevel() > LEVEL_TERRITORY); });
  BindCommand(*this, kCmdHierarchyProperties, [this] { Around().ShowItemProperties(); }, [this](wxUpdateUIEvent& e) {
    const int level = SelectedHierarchyLevel();
    e.Enable(level >= 0 && level < LEVEL_ROOT);
  });
  // Items 1 to 3 are the reserved unassigned ones: they may be neither
  // renamed nor deleted.
  const auto userItemSelected = [this](wxUpdateUIEvent& e) {
    const CZonewrightDoc* doc = DocOf(*this);
    const int item = Around().SelectedTreeItem();
    e.Enable(doc && item > 3 && ValidItem(*doc, item));
  };
  BindCommand(*this, kCmdRenameItem, [this] { Around().ShowItemProperties(); }, userItemSelected);
  BindCommand(*this, kCmdDeleteItem, [this] { Around().DeleteTreeItem(); }, userItemSelected);
  BindAutoAlignCommand();
  BindAnnotationCommands();
}
