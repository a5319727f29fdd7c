// The one map view of the open document. It owns the display state, the open
// layer files, the working buffers of drawing and editing and the undo log.
// Everything that needs no window (loading, mapping, alignment) works on a
// view whose window was never created.
#pragma once

#include <wx/scrolwin.h>

#include <array>
#include <cfloat>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/Records.h"
#include "mapview/UndoLog.h"
#include "mapview/ViewMapping.h"
#include "mapview/ViewTypes.h"
#include "platform/File.h"

class CZonewrightDoc;

// A layer file held open by the view, memory-mapped so that reading a unit's
// parts by offset costs no system call.
struct OpenLayerFile {
  zw::MappedFile map;
  std::string path;
};

class CZonewrightView : public wxScrolledCanvas {
 public:
  // A view without a window; Create() gives it one later.
  CZonewrightView();
  ~CZonewrightView() override;

  CZonewrightDoc* GetDocument() const { return document_; }
  void SetDocument(CZonewrightDoc* doc) { document_ = doc; }

  // --- state and mapping ---------------------------------------------------
  void ResetViewState();
  uint32_t SetTool(uint32_t tool) { CurrentTool = tool; return tool; }
  // The map mapping (logical (0, 0) at the window centre, y down, 16,000
  // units across the longer side) and the pixel mapping; both recompute
  // Scale, HalfWidth and HalfHeight and record the transform in DcMap. The
  // DC may be null (mapping only).
  void PrepareMapDC(wxDC* dc);
  void PrepareDeviceDC(wxDC* dc);
  void SetupClipAndPage(wxDC* dc);
  PointL MapToDevice(float x, float y) const;
  double DeviceToMapX(int32_t x) const;
  double DeviceToMapY(int32_t y) const;
  // Two logical points (a rectangle) to device points, in the map mapping.
  void LogicalToDevice(PointL points[2]);
  RectL* GetClientRectInclusive(RectL* rect) const;
  void UpdateScrollBars();
  // The transform the last PrepareMapDC or PrepareDeviceDC left.
  zw::viewmap::DcMapping DcMap;
  // The client size of a view whose window was never created (batch
  // output, tests); a created window answers its own.
  wxSize DetachedClientSize{0, 0};
  // (ViewBlock conversions: mapview/ViewMapping.h)
  // Working buffers, allocated by the constructor.
  std::vector<UndoRecord> UndoLog;
  std::vector<RectL> PlacedLabelRects;
  int32_t PlacedLabelCount = 0;
  std::vector<PointL> PolyPoints;
  std::vector<MapPointF> MapPoints;
  std::vector<PointL> PartPoints;
  std::vector<MapPointF> LassoPoints;
  void AllocPointBuffers();

  // --- cartography ----------------------------------------------------------
  void LoadMapLayer(int layerCode, const std::string& path);
  bool InitMapDocument();

  // --- projection -----------------------------------------------------------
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

  // --- alignment operations -------------------------------------------------
  void RelinkUnit(uint32_t unit, int item);
  void RelinkUnit(uint32_t unit);  // into the current territory
  void AssignUnit(int32_t unit, bool redraw);
  void AlignLinkedUnits(uint32_t unit);
  void ReparentItem(int item, bool writeUndo);
  bool DeleteItem(int item);
  bool DropDraggedItem();
  // Appends one record to the undo log under the current group.
  void AddUndoRecord(uint16_t action, uint32_t object, uint32_t oldValue, uint32_t newValue,
                     uint32_t flags);
  void DropOldestUndoGroup();
  // Hierarchy display filters and the user's access (ids of 500,000 and up
  // name accounts).
  bool IsUnitShown(int32_t id);
  // Redraw request for the object's screen rectangle.
  void InvalidateMapObject(int32_t id);
  // Queues a redraw of a device rectangle.
  void RequestRedraw(const RectL& rect, bool erase);
  // Drag and drop: the dragged object and the drop target with their levels.
  int32_t DragItem = 0, DragLevel = 0, DropItem = 0, DropLevel = 0;
  // Union of the screen rectangles a change touched (logical units).
  RectL ChangeRect = {};
  // Each unit's rectangle in the last drawing (logical units), by unit id.
  std::vector<RectL> UnitRects;

  // --- map geometry ---------------------------------------------------------
  float Extent[4] = {FLT_MAX, -FLT_MAX, FLT_MAX, -FLT_MAX};
  float Zoom = 0.9f;
  float CenterX = 0, CenterY = 0;
  float HalfWidth = 0, HalfHeight = 0;
  float Scale = 0;
  float LogicalPerPixel = 0;
  float PointClassLimits[5] = {360, 50, 10, 2, 0.4f};
  float LineClassLimits[5] = {360, 60, 10, 1.5f, 0.25f};
  float PrevZoom = 0, PrevCenterX = 0, PrevCenterY = 0;
  int32_t HScrollPos = 0, VScrollPos = 0, HScrollPage = 0, VScrollPage = 0;
  RectL PageRect = {};
  float PrintFactor = 1;

  // --- display and editing state ---------------------------------------------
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
  int32_t TrackKind = 0, HitKind = 0, HitIndex = 0;
  RectL TrackRect = {};
  int32_t UndoPos = 0, UndoLimit = 0, UndoGroup = 0;
  double DistanceTotal = 0, DistanceLeg = 0;
  double AutoAlignLimit = 0;
  COLORREF DefaultFill = 0;
  int32_t GraphicFormat = -1;
  std::string GraphicPath;
  std::string TitleTemplate, SubtitleTemplate, Title, Subtitle;
  std::string LastShieldText;
  int32_t AccountsLayer = -1;
  int32_t PolyCount = 0;
  int32_t RedrawQueueCount = 0;

  // State bytes.
  uint8_t HierarchyTabActive = 0, Drawing = 0, SnapshotsValid = 0, BackBufferValid = 0;
  uint8_t MapTipShown = 0, NoTreeRefresh = 0, AutoAligning = 0, Replaying = 0;
  uint8_t PrintDirect = 0, MapReady = 0, WheelScrolling = 0, Printing = 0;
  uint8_t PrintPrepared = 0, RepaintAfterPrint = 0, TipBackgroundValid = 0;
  uint8_t NeverDefer = 0, OutsideRedrawArea = 0;

  // --- layer files and buffers ------------------------------------------------
  std::array<std::unique_ptr<OpenLayerFile>, kLayerSlots> LayerFiles;
  int32_t LayerFileOpen[kLayerSlots] = {};
  int32_t LayerCode[kLayerSlots] = {};
  int32_t FirstUnit[kLayerSlots] = {};
  LayerFileUnit CurUnitRec = {};

 private:
  CZonewrightDoc* document_ = nullptr;
};
