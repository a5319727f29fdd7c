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

#include "document/Records.h"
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

  // --- cartography ----------------------------------------------------------
  void LoadMapLayer(int layerCode, const std::string& path);
  bool InitMapDocument();

  // --- projection -----------------------------------------------------------
  void InitProjection();
  void ReprojectDocument();

  // --- alignment operations -------------------------------------------------
  void RelinkUnit(uint32_t unit, int item);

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
