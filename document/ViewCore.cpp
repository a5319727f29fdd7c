// The view's state without its window: construction, the reset of a view
// opened afresh, the map mapping's conversions and the undo log's records.
#include "document/ViewCore.h"

#include <algorithm>
#include <cfloat>

#include "document/ViewMapping.h"
#include "document/ZonewrightDoc.h"

namespace vm = zw::viewmap;

CViewCore::CViewCore() {
  UndoLog.assign(static_cast<size_t>(kUndoLogRecords), UndoRecord{});
  CViewCore::ResetViewState();
}

CViewCore::~CViewCore() { SetDocument(nullptr); }

void CViewCore::SetDocument(CZonewrightDoc* doc) {
  if (document_ && document_->View() == this) document_->SetView(nullptr);
  document_ = doc;
  if (doc) doc->SetView(this);
}

void CViewCore::ResetViewState() {
  Flags = (Flags & 0xFFF9F881u) | 0x9E001u;
  CurrentLevel = 3;
  LabelStyleIndex = 0;
  LabelTarget = -1;
  HandleIndex = -1;
  LastText = 0;
  LastPushpin = 0;
  HierarchySlot = 0;

  Extent[0] = FLT_MAX;
  Extent[1] = -FLT_MAX;
  Extent[2] = FLT_MAX;
  Extent[3] = -FLT_MAX;
  Zoom = 0.9f;
  const float points[5] = {360, 50, 10, 2, 0.4f};
  const float lines[5] = {360, 60, 10, 1.5f, 0.25f};
  for (int i = 0; i < 5; ++i) {
    PointClassLimits[i] = points[i];
    LineClassLimits[i] = lines[i];
  }

  NoTreeRefresh = AutoAligning = Replaying = 0;
  // The cartography load that resets the view re-reads geographic geometry.
  GeometryProjected = 0;
  UndoPos = UndoLimit = UndoGroup = 0;
  AccountsLayer = -1;
  for (int i = 0; i < kLayerSlots; ++i) {
    FirstUnit[i] = 0;
    LayerFileOpen[i] = 0;
    LayerCode[i] = 0;
  }
}

PointL CViewCore::MapToDevice(float x, float y) const { return vm::MapToDevice(x, y, CenterX, CenterY, Scale); }

double CViewCore::DeviceToMapX(int32_t x) const { return vm::DeviceToMapX(x, Scale, CenterX); }

double CViewCore::DeviceToMapY(int32_t y) const { return vm::DeviceToMapY(y, Scale, CenterY); }

void CViewCore::AddUndoRecord(uint16_t action, uint32_t object, uint32_t oldValue, uint32_t newValue,
                              uint32_t flags) {
  const uint16_t group = static_cast<uint16_t>(UndoGroup);
  // A full log makes room by dropping earlier actions, never the current
  // one: the log grows instead, so that every action undoes whole.
  while (UndoPos >= kUndoLogRecords && UndoPos > 0 && UndoLog[0].Group != group) {
    const int32_t before = UndoPos;
    DropOldestUndoGroup();
    if (UndoPos >= before) break;
  }
  const UndoRecord record{group, action, object, oldValue, newValue, flags & kUndoUnitFlag};
  if (UndoPos < 0) UndoPos = 0;
  if (static_cast<size_t>(UndoPos) < UndoLog.size()) UndoLog[static_cast<size_t>(UndoPos)] = record;
  else UndoLog.push_back(record);
  ++UndoPos;
  UndoLimit = UndoPos;
}

void CViewCore::DropOldestUndoGroup() {
  const int32_t limit = std::clamp<int32_t>(UndoLimit, 0, static_cast<int32_t>(UndoLog.size()));
  if (limit == 0) return;
  const uint16_t oldest = UndoLog[0].Group;
  int32_t n = 1;
  while (n < limit && UndoLog[static_cast<size_t>(n)].Group == oldest) ++n;
  std::copy(UndoLog.begin() + n, UndoLog.begin() + limit, UndoLog.begin());
  // Records that Redo could replay stay redoable.
  UndoPos = std::max<int32_t>(0, UndoPos - n);
  UndoLimit = limit - n;
}
