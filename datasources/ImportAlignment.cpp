// Building an alignment from a table: each row names a unit by its geocode
// and the territory (and perhaps the district and region) it belongs to.
// Items are found or created and units assigned only through the hierarchy
// and alignment operations, so every change is journalled; with the Redo
// command as the current tool none of them enters the undo log.
#include <wx/evtloop.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "datasources/DataLink.h"
#include "datasources/ItemNameIndex.h"
#include "document/Globals.h"
#include "document/HierarchyItems.h"
#include "document/ProgramContext.h"
#include "document/ZonewrightDoc.h"
#include "mapview/ViewGlobals.h"
#include "mapview/ZonewrightView.h"
#include "platform/Text.h"
#include "platform/UiServices.h"
#include "resources/StatusTexts.h"

namespace {

constexpr size_t kNameBytes = 19;
constexpr int kProgressEvery = 25;

std::string_view TextOf(const LinkValue& value) {
  if (value.length <= 0) return std::string_view();
  return std::string_view(value.text, strnlen(value.text, std::min<size_t>(value.length, kLinkValueMax)));
}

// A numeric code delivered as 12345.0 is 12345. Blanks around it are no part
// of it: the text sources keep them, the dBase reader does not.
std::string GeocodeOf(const LinkValue& value) {
  std::string_view text = TextOf(value);
  return std::string(zw::TrimBlanks(text.substr(0, text.find('.'))));
}

std::string NameOf(const LinkValue& value) {
  return std::string(zw::TrimBlanks(TextOf(value)).substr(0, kNameBytes));
}

// GTK maps and paints windows only from its event loop. Paint and size
// events are let through, input is not, so the import still cannot be
// stopped; without a running loop one is made for the import.
class PaintingLoop {
 public:
  void Paint() {
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    if (!loop) {
      own_ = std::make_unique<wxGUIEventLoop>();
      active_ = std::make_unique<wxEventLoopActivator>(own_.get());
      loop = own_.get();
    }
    loop->YieldFor(wxEVT_CATEGORY_UI);
  }

 private:
  std::unique_ptr<wxGUIEventLoop> own_;
  std::unique_ptr<wxEventLoopActivator> active_;
};

// What the import changes for its duration, given back on every way out
// together with the progress bar it started; the whole map is drawn again.
class ImportScope {
 public:
  ImportScope(CZonewrightDoc& doc, CZonewrightView& view, int layer)
      : view_(view),
        level_(view.CurrentLevel),
        alignmentLayer_(view.AlignmentLayer),
        tool_(view.CurrentTool),
        autoPointGeoAlign_(Program().AutoPointGeoAlign) {
    // Assignments change territories, and the alignment layer's units inside
    // an assigned unit stay where they are.
    view.CurrentLevel = LEVEL_TERRITORY;
    Program().AutoPointGeoAlign = 0;
    doc.CurrentItem[LEVEL_TERRITORY] = 3;
    doc.CurrentItem[LEVEL_DISTRICT] = 2;
    doc.CurrentItem[LEVEL_REGION] = 1;
    view.AlignmentLayer = layer;
    // The Redo command's id: no undo records, hidden units not skipped.
    view.SetTool(TOOL_REDO);
  }
  ~ImportScope() {
    if (progressStarted) EndProgress();
    view_.CurrentLevel = level_;
    view_.AlignmentLayer = alignmentLayer_;
    view_.SetTool(tool_);
    Program().AutoPointGeoAlign = autoPointGeoAlign_;
    view_.RequestRedraw(static_cast<const RectL*>(nullptr), true);
  }
  ImportScope(const ImportScope&) = delete;
  ImportScope& operator=(const ImportScope&) = delete;

  bool progressStarted = false;

 private:
  CZonewrightView& view_;
  int32_t level_;
  int32_t alignmentLayer_;
  uint32_t tool_;
  int32_t autoPointGeoAlign_;
};

// The rows' work on the hierarchy: finding items by name, creating the
// missing ones, moving found ones under the current item above.
class ImportHierarchy {
 public:
  ImportHierarchy(CZonewrightDoc& doc, CZonewrightView& view, bool districtsGiven, bool regionsGiven)
      : doc_(doc),
        view_(view),
        regions_(doc, LEVEL_REGION, false),
        districts_(doc, LEVEL_DISTRICT, regionsGiven),
        territories_(doc, LEVEL_TERRITORY, districtsGiven),
        regionsGiven_(regionsGiven),
        districtsGiven_(districtsGiven) {}

  // Makes the named item of a level current, found or created; false when
  // it could not be created.
  bool MakeCurrent(int level, const std::string& name) {
    const bool parentGiven = level == LEVEL_DISTRICT ? regionsGiven_ : level == LEVEL_TERRITORY && districtsGiven_;
    CItemNameIndex& index = IndexOf(level);
    const int found = index.Find(name, parentGiven ? doc_.CurrentItem[level + 1] : 0);
    if (found == 0) return Create(level, name);
    doc_.CurrentItem[level] = found;
    // Without the level above in the table a found item keeps its parent:
    // moving it under "Unassigned" would undo the document's alignment.
    if (parentGiven && level < LEVEL_REGION) {
      view_.ReparentItem(found, false);
      doc_.Notify(&IDocumentListener::ItemMoved, found);
      index.Update(found);
    }
    return true;
  }

 private:
  CItemNameIndex& IndexOf(int level) {
    return level == LEVEL_REGION ? regions_ : level == LEVEL_DISTRICT ? districts_ : territories_;
  }

  bool Create(int level, const std::string& name) {
    // Once the hierarchy is full its message has been shown: later rows
    // are refused without another box. Reserved names create nothing.
    if (full_ && !IsReservedItemName(name)) return false;
    const int before = doc_.ItemCount;
    const AddItemResult result = AddHierarchyItem(level, name);
    if (result == AddItemResult::Refused) {
      full_ = true;
      return false;
    }
    for (int n = before + 1; n <= doc_.ItemCount; ++n) IndexOf(level).Update(n);
    return true;
  }

  CZonewrightDoc& doc_;
  CZonewrightView& view_;
  CItemNameIndex regions_, districts_, territories_;
  bool regionsGiven_, districtsGiven_;
  bool full_ = false;
};

// The first item of each level from territories up that has no real parent
// gets a new item named "New Item" above it, named in place in the tree.
void GiveOrphansAParent(CZonewrightDoc& doc, CZonewrightView& view) {
  for (int level = LEVEL_TERRITORY; level < doc.GetHighestLevel(); ++level) {
    for (int i = kFirstUserItem; i <= doc.ItemCount; ++i) {
      const HierarchyItem& item = doc.Items[i];
      if (item.Level == level && item.Parent < kFirstUserItem && doc.CanUserAccessItem(i)) {
        // A hidden tree ends the in-place edit at once: the user is to see it.
        view.Around().ShowHierarchyTab();
        view.Around().AddFolderAboveItem(i);
        break;
      }
    }
  }
  for (int i = 1; i <= doc.ItemCount; ++i) doc.Items[i].Flags &= ~static_cast<uint32_t>(ITEM_CHANGED);
}

}  // namespace

void CDataLink::ImportAlignment(int32_t geocodeColumn, int32_t layer, int32_t territoryColumn, int32_t districtColumn,
                                int32_t regionColumn) {
  CZonewrightDoc* doc = g_pDoc;
  CZonewrightView* view = g_pView;
  auto isColumn = [this](int32_t column) { return column >= 0 && column < ColumnCount; };
  if (!doc || !view || !doc->Items || doc->ItemCount < 3 || !Values) return;
  if (!isColumn(geocodeColumn) || !isColumn(territoryColumn) || layer < 1 || layer >= kLayerSlots) return;
  const bool districtsGiven = isColumn(districtColumn);
  const bool regionsGiven = isColumn(regionColumn);

  zw::WaitCursor wait;
  ImportScope scope(*doc, *view, layer);
  const int total = CountRecords();
  scope.progressStarted = BeginProgress(239u, total);
  ImportHierarchy hierarchy(*doc, *view, districtsGiven, regionsGiven);
  PaintingLoop painting;
  // The journal is written once, at the end.
  CZonewrightDoc::JournalAction action(*doc);

  const int layerCode = view->LayerCode[layer];
  int rows = 0;
  // The tree's icons and check boxes are brought up to date once, after the
  // rows, and before the orphans' new items are named in it.
  std::optional<CZonewrightDoc::RefreshBatch> batch(std::in_place, *doc);
  for (int16_t result = FetchNext(); result == 0 || result == 1; result = FetchNext()) {
    ++rows;
    if (scope.progressStarted && rows % kProgressEvery == 0) {
      StepProgress(rows);
      painting.Paint();
    }
    std::string code = GeocodeOf(Values[geocodeColumn]);
    const int unit = doc->FindUnitByCode(code, layerCode);
    if (unit < 1) continue;
    bool assign = true;
    if (regionsGiven) {
      const std::string name = NameOf(Values[regionColumn]);
      if (!name.empty() && !hierarchy.MakeCurrent(LEVEL_REGION, name)) assign = false;
    }
    if (districtsGiven) {
      const std::string name = NameOf(Values[districtColumn]);
      if (!name.empty() && !hierarchy.MakeCurrent(LEVEL_DISTRICT, name)) assign = false;
    }
    const std::string name = NameOf(Values[territoryColumn]);
    if (name.empty() || !hierarchy.MakeCurrent(LEVEL_TERRITORY, name)) continue;
    if (assign) view->AssignUnit(unit, false);
  }
  batch.reset();
  // A table without rows changes nothing, not even the items it found.
  if (rows > 0) GiveOrphansAParent(*doc, *view);
}
