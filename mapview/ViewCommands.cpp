// The view's commands from the toolbar and menus whose handlers exist: the
// tools, Previous Zoom, Restore Full View, the instant-query choice and the
// three shading levels, each with its update rule. A handler re-checks its own rule, since an accelerator
// runs it without asking the rule first.
#include <wx/event.h>

#include <cstdio>

#include "document/LevelNames.h"
#include "document/ViewDocument.h"
#include "mapview/ZonewrightView.h"
#include "platform/Text.h"
#include "resources/CommandIds.h"
#include "resources/StringTable.h"

namespace {

constexpr int kCmdRestoreFullView = 32808;
constexpr int kCmdPreviousZoom = 32798;
constexpr int kCmdQueryName = 32833, kCmdQueryCode = 32834;
// The tools whose buttons make them current (the buttons show no pressed
// state).
constexpr int kTools[] = {TOOL_ZOOM_IN, TOOL_ZOOM_OUT, TOOL_PAN, TOOL_QUERY, TOOL_ALIGNMENT, TOOL_DISTANCE,
                          TOOL_CLIPBOARD};
constexpr int kCmdLevel3Shading = 32782;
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

void CZonewrightView::BindCommandEvents() {
  const auto mapLoaded = [this](wxUpdateUIEvent& e) { e.Enable(HasUnits(*this)); };

  for (int tool : kTools) {
    Bind(wxEVT_MENU, [this, tool](wxCommandEvent&) {
      if (HasUnits(*this)) SetTool(tool);
    }, zw::WxId(tool));
    Bind(wxEVT_UPDATE_UI, mapLoaded, zw::WxId(tool));
  }

  Bind(wxEVT_MENU, [this](wxCommandEvent&) {
    if (HasUnits(*this)) OnEditPreviousZoom();
  }, zw::WxId(kCmdPreviousZoom));
  Bind(wxEVT_UPDATE_UI, mapLoaded, zw::WxId(kCmdPreviousZoom));

  Bind(wxEVT_MENU, [this](wxCommandEvent&) {
    if (HasUnits(*this)) OnViewQueryCode();
  }, zw::WxId(kCmdQueryCode));
  Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) {
    e.Enable(HasUnits(*this));
    e.Check((Flags & VF_QUERY_CODE) != 0);
  }, zw::WxId(kCmdQueryCode));
  Bind(wxEVT_MENU, [this](wxCommandEvent&) {
    if (HasUnits(*this)) OnViewQueryName();
  }, zw::WxId(kCmdQueryName));
  Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) {
    e.Enable(HasUnits(*this));
    e.Check(!(Flags & (VF_QUERY_CODE | VF_INSTANT_QUERY_OPTION)));
  }, zw::WxId(kCmdQueryName));

  Bind(wxEVT_MENU, [this](wxCommandEvent&) {
    if (HasUnits(*this)) RestoreFullView();
  }, zw::WxId(kCmdRestoreFullView));
  Bind(wxEVT_UPDATE_UI, mapLoaded, zw::WxId(kCmdRestoreFullView));

  for (int level = LEVEL_TERRITORY; level <= LEVEL_REGION; ++level) {
    const int id = zw::WxId(kCmdLevel3Shading + level - LEVEL_TERRITORY);
    Bind(wxEVT_MENU, [this, level](wxCommandEvent&) { OnViewLevelShading(level); }, id);
    Bind(wxEVT_UPDATE_UI, [this, level](wxUpdateUIEvent& e) {
      e.SetText(zw::FromCp1252(ShadingText(level)));
      const bool inUse = LevelInUse(*this, level);
      e.Check(inUse && CurrentLevel == level);
      e.Enable(inUse && HasUnits(*this));
    }, id);
  }
}
