// The view's option word, its tools and the view state stored in documents.
#pragma once

#include <cstddef>
#include <cstdint>

#include "document/Records.h"

// Documents store these bits in ViewBlock::Flags, so a changed value would misread existing files.
// ResetViewState uses them as plain numbers: its 0x9E001 turns on point polygons, text, symbols,
// pushpins, unassigned and accounts, and its mask keeps only VF_POINTER_MOVED and
// VF_LABEL_ABBREVIATIONS of the other bits named here.
enum ViewFlags : uint32_t {
  VF_SHOW_POINT_POLYGONS = 0x1,
  VF_ALIGNMENT_LEGEND = 0x2,
  // The wanted state; CViewCore::GeometryProjected holds the actual one, and ReprojectDocument
  // brings the two together.
  VF_EQUAL_AREA = 0x4,
  VF_KILOMETERS = 0x8,
  VF_TRACKING_POLYLINE = 0x10,
  VF_POINTER_MOVED = 0x80,
  VF_BUTTON_DOWN = 0x100,
  VF_QUERY_CODE = 0x200,
  VF_DROPPING = 0x400,
  VF_LABEL_ABBREVIATIONS = 0x1000,
  VF_SHOW_TEXT = 0x2000,
  VF_SHOW_SYMBOLS = 0x4000,
  VF_SHOW_PUSHPINS = 0x8000,
  VF_SHOW_UNASSIGNED = 0x10000,
  VF_INSTANT_QUERY_OPTION = 0x20000,
  VF_DATA_DOTS_LEGEND = 0x40000,
  VF_SHOW_ACCOUNTS = 0x80000,
};

// DragState and DropState of a drag that starts or ends in the hierarchy tree.
constexpr int kHierarchyTreeState = 141;

// The current tool is the command id that selects it.
enum MapTool : uint32_t {
  // ViewBlock stores these numbers too. Loading replaces CurrentTool with TOOL_QUERY but takes
  // ResumeTool as stored.
  TOOL_ZOOM_IN = 32771,
  TOOL_ZOOM_OUT = 32772,
  TOOL_QUERY = 32773,
  TOOL_PAN = 32774,
  TOOL_ELLIPSE = 32775,
  TOOL_ALIGNMENT = 32777,
  TOOL_LABELS = 32786,
  TOOL_DISTANCE = 32788,
  TOOL_RECTANGLE = 32790,
  TOOL_CLIPBOARD = 32799,
  TOOL_TEXT = 32812,
  TOOL_LINE = 32824,
  TOOL_PUSHPIN = 32832,
  TOOL_MOVE_RESIZE = 11014,
  TOOL_BUSY = 11036,
  TOOL_AUTO_ALIGN_REGION = 11045,
  TOOL_UNDO = 57643,
  TOOL_REDO = 57644,
};

// The 504 bytes of view state a document file stores.
struct ViewBlock {
  int32_t AlignmentLayer;
  int32_t LabelStyleIndex;
  int32_t LabelTarget;
  int32_t HandleIndex;
  int32_t SelectedShape;
  int32_t SelectedText;
  int32_t SelectedPushpin;
  uint32_t CurrentTool;
  int32_t CurrentLevel;
  uint32_t ResumeTool;
  int32_t LastText;
  int32_t LastPushpin;
  int32_t HitUnit[51];
  int32_t HierarchySlot;
  // The number in a reserved field's name is its offset: HierarchySlot ends at 256, and 44 bytes
  // lead to LogicalPerPixel at 300.
  uint8_t Reserved256[44];
  float LogicalPerPixel;
  float Extent[4];
  float CenterX;
  float CenterY;
  float HalfWidth;
  float HalfHeight;
  float Scale;
  float Zoom;
  float PointClassLimits[5];
  float LineClassLimits[5];
  // Carries the offset from 384 to 416, a multiple of 8, so the doubles need no hidden padding.
  uint8_t Reserved384[32];
  double DistanceTotal;
  double DistanceLeg;
  uint8_t Reserved432[64];
  uint32_t Flags;
  uint32_t Reserved500;
};
// The block's layout is the file's layout, so a field that changes the size must stop the build.
static_assert(sizeof(ViewBlock) == 504);
ZW_CHECK_OFFSET(ViewBlock, CurrentTool, 28);
ZW_CHECK_OFFSET(ViewBlock, LastPushpin, 44);
ZW_CHECK_OFFSET(ViewBlock, HitUnit, 48);
ZW_CHECK_OFFSET(ViewBlock, HierarchySlot, 252);
ZW_CHECK_OFFSET(ViewBlock, LogicalPerPixel, 300);
ZW_CHECK_OFFSET(ViewBlock, Extent, 304);
ZW_CHECK_OFFSET(ViewBlock, CenterX, 320);
ZW_CHECK_OFFSET(ViewBlock, Zoom, 340);
ZW_CHECK_OFFSET(ViewBlock, PointClassLimits, 344);
ZW_CHECK_OFFSET(ViewBlock, LineClassLimits, 364);
ZW_CHECK_OFFSET(ViewBlock, DistanceTotal, 416);
ZW_CHECK_OFFSET(ViewBlock, DistanceLeg, 424);
ZW_CHECK_OFFSET(ViewBlock, Flags, 496);
