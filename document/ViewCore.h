// What the map view keeps and does without a window: the open layer files,
// the map's geometry and the view's editing state, the undo log, and the
// operations of the document model that work through the view (loading the
// cartography, the projection, and the alignment operations every change of
// a unit's item or an item's parent passes through). CZonewrightView is this
// with a window; the document model and its tests use it as it is.
#pragma once

#include <array>
#include <cfloat>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/Records.h"
#include "document/UndoLog.h"
#include "document/ViewTypes.h"
#include "platform/File.h"

class CZonewrightDoc;

// A layer file held open by the view, memory-mapped so that reading a unit's
// parts by offset costs no system call.
struct OpenLayerFile {
  zw::MappedFile map;
  std::string path;
};

class CViewCore {
 public:
  CViewCore();
  virtual ~CViewCore();
  CViewCore(const CViewCore&) = delete;
  CViewCore& operator=(const CViewCore&) = delete;

  // The view's document; the document learns its view at the same time.
  CZonewrightDoc* GetDocument() const { return document_; }
  void SetDocument(CZonewrightDoc* doc);
  // The document is closing (CloseDocument), after its other listeners
  // heard it; the view may be destroyed with it.
  virtual void DocumentClosing() {}
  // The document went away before the view.
  void DocumentDestroyed() { document_ = nullptr; }

  // --- state (ViewCore.cpp) -------------------------------------------------
  // The state of a view opened afresh; a view with a window resets its own
  // window state too.
  virtual void ResetViewState();
  uint32_t SetTool(uint32_t tool) { CurrentTool = tool; return tool; }
  // Map coordinates to logical units and back, in the map mapping the last
  // PrepareMapDC computed (Scale, CenterX, CenterY).
  PointL MapToDevice(float x, float y) const;
  double DeviceToMapX(int32_t x) const;
  double DeviceToMapY(int32_t y) const;
  // (ViewBlock conversions: document/ViewMapping.h)

  // --- cartography (CartographyLoad.cpp) -------------------------------------
  void LoadMapLayer(int layerCode, const std::string& path);
  bool InitMapDocument();

  // --- projection (Projection.cpp) ----------------------------------------------
  void InitProjection();
  void ProjectPoint(float* x, float* y);
  void UnprojectPoint(float* x, float* y);
  // Brings the document's geometry and annotations to the state of
  // VF_EQUAL_AREA; nothing happens when they are in that state already.
  void ReprojectDocument();
  // 1 while the document's unit geometry and annotation anchors hold
  // projected coordinates. A document file reader that projects annotations
  // as it reads them leaves this as it is: the reader's final
  // ReprojectDocument then converts whatever the stored flags changed.
  uint8_t GeometryProjected = 0;
  // The unit's block in its open layer file (whole and in bounds), else null;
  // *end receives the offset just past the block.
  const uint8_t* UnitBlockInFile(const MapUnit& unit, uint64_t* end) const;

  // --- alignment operations (AlignmentCore.cpp) ---------------------------------
  void RelinkUnit(uint32_t unit, int item);
  void RelinkUnit(uint32_t unit);  // into the current territory
  void AlignLinkedUnits(uint32_t unit);
  void ReparentItem(int item, bool writeUndo);
  bool DeleteItem(int item);

  // --- undo log (ViewCore.cpp) ---------------------------------------------------
  // Appends one record to the undo log under the current group.
  void AddUndoRecord(uint16_t action, uint32_t object, uint32_t oldValue, uint32_t newValue,
                     uint32_t flags);
  void DropOldestUndoGroup();
  std::vector<UndoRecord> UndoLog;
  int32_t UndoPos = 0, UndoLimit = 0, UndoGroup = 0;

  // --- map geometry ---------------------------------------------------------------
  float Extent[4] = {FLT_MAX, -FLT_MAX, FLT_MAX, -FLT_MAX};
  float Zoom = 0.9f;
  float CenterX = 0, CenterY = 0;
  float HalfWidth = 0, HalfHeight = 0;
  float Scale = 0;
  float LogicalPerPixel = 0;
  float PointClassLimits[5] = {360, 50, 10, 2, 0.4f};
  float LineClassLimits[5] = {360, 60, 10, 1.5f, 0.25f};
  float PrevZoom = 0, PrevCenterX = 0, PrevCenterY = 0;

  // --- display and editing state ------------------------------------------------------
  uint32_t Flags = 0;
  uint32_t CurrentTool = 0;
  uint32_t ResumeTool = 0;
  int32_t CurrentLevel = 3;
  int32_t AlignmentLayer = -1;
  int32_t HierarchySlot = 0;
  int32_t HitUnit[kLayerSlots] = {};
  int32_t SelectedShape = -1, SelectedText = -1, SelectedPushpin = -1;
  int32_t LastText = 0, LastPushpin = 0;
  int32_t LabelStyleIndex = 0, LabelTarget = -1;
  int32_t HandleIndex = -1;
  double DistanceTotal = 0, DistanceLeg = 0;
  int32_t AccountsLayer = -1;
  uint8_t NoTreeRefresh = 0, AutoAligning = 0, Replaying = 0;

  // --- layer files ----------------------------------------------------------------------
  std::array<std::unique_ptr<OpenLayerFile>, kLayerSlots> LayerFiles;
  int32_t LayerFileOpen[kLayerSlots] = {};
  int32_t LayerCode[kLayerSlots] = {};
  int32_t FirstUnit[kLayerSlots] = {};
  LayerFileUnit CurUnitRec = {};

 private:
  CZonewrightDoc* document_ = nullptr;
};
