// The one map view of the open document: its window, drawing and tools on
// top of CViewCore, which holds the open layer files, the display state, the
// undo log and everything else that needs no window (loading, mapping,
// alignment), so that it works on a view whose window was never created.
#pragma once

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/dcmemory.h>
#include <wx/menu.h>
#include <wx/pen.h>
#include <wx/scrolwin.h>
#include <wx/timer.h>

#include <array>
#include <cfloat>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "document/Records.h"
#include "document/UndoLog.h"
#include "document/ViewCore.h"
#include "document/ViewMapping.h"
#include "document/ViewTypes.h"
#include "mapview/ViewHost.h"
#include "platform/File.h"

class CZonewrightDoc;
class CDestinationDlg;
class CQueryResultsWnd;
class CLegendWnd;
namespace zw::paint {
class CairoPainter;
}
class CSelectSourceDlg;
namespace zw::labels {
struct LabelState;
}

// What the first update of a view needs to know about the start-up state.
struct ViewOpenRequest {
  bool started = false;        // start-up has finished
  bool newDocument = false;    // the document comes from File New
  std::string openPath;        // the path being opened
  bool wizardRunning = false;  // the wizard finishes the opening itself
};

class CZonewrightView : public wxScrolledCanvas, public CViewCore {
 public:
  // A view without a window; Create() gives it one later.
  CZonewrightView();
  // Whether the display holds the left button down; tests that synthesize a
  // drag replace it.
  static bool (*LeftButtonHeld)();
  static bool DisplayLeftButtonHeld();
  ~CZonewrightView() override;

  // --- window and life cycle (ViewLifecycle.cpp) ----------------------------
  // Gives the view its window, child of parent; binds every concern's events.
  bool Create(wxWindow* parent);
  void BindLifecycleEvents();
  // The first update: global pointers, title, the timer of the load sequence.
  void OnInitialUpdate(const ViewOpenRequest& request);
  // What the open-document timer runs: cartography, document file, ready.
  void RunLoadSequence();
  // The view's timers by id; a timer is killed when it fires, then its
  // handler runs (the redraw queue's handler kills its timer itself).
  void StartTimer(int id, int milliseconds);
  void KillTimer(int id);
  bool IsTimerRunning(int id) const;
  void SetTimerHandler(int id, std::function<void()> handler);
  void OnViewTimer(int id);
  // The windows around the view (the program's wiring sets it); without one
  // the view asks them nothing.
  IViewHost* Host = nullptr;
  IViewHost& Around();
  // The closing document's view is no longer the program's current one.
  void DocumentClosing() override;

  // --- state and mapping ---------------------------------------------------
  void ResetViewState() override;
  // The map mapping (logical (0, 0) at the window centre, y down, 16,000
  // units across the longer side) and the pixel mapping; both recompute
  // Scale, HalfWidth and HalfHeight and record the transform in DcMap. The
  // DC may be null (mapping only).
  void PrepareMapDC(wxDC* dc);
  void PrepareDeviceDC(wxDC* dc);
  void SetupClipAndPage(wxDC* dc);
  // The printed page's layout, viewport and clip (PrintPage set).
  void SetupPrintedPage(wxDC* dc);
  // Two logical points (a rectangle) to device points, in the map mapping.
  void LogicalToDevice(PointL points[2]);
  // A rectangle in logical units as device pixels, both end pixels included;
  // empty stays empty.
  RectL LogicalRectToDevice(const RectL& logical);
  // The inclusive client rectangle in logical units, in the map mapping.
  RectL ClientRectLogical();
  RectL* GetClientRectInclusive(RectL* rect) const;
  void UpdateScrollBars();
  // The transform the last PrepareMapDC or PrepareDeviceDC left.
  zw::viewmap::DcMapping DcMap;
  // The client size of a view whose window was never created (batch
  // output, tests); a created window answers its own.
  wxSize DetachedClientSize{0, 0};
  // (ViewBlock conversions: mapview/ViewMapping.h)
  // Working buffers, allocated by the constructor.
  std::vector<RectL> PlacedLabelRects;
  int32_t PlacedLabelCount = 0;
  std::vector<PointL> PolyPoints;
  std::vector<MapPointF> MapPoints;
  std::vector<PointL> PartPoints;
  std::vector<MapPointF> LassoPoints;
  void AllocPointBuffers();

  // --- cartography ----------------------------------------------------------
  // File New: asks for the hierarchy when Program().AskHierarchySetup is set,
  // prepares the map and creates the requested items (NewDocument.cpp).
  void SetUpNewDocument();

  // --- alignment operations (the others: CViewCore) --------------------------
  void AssignUnit(int32_t unit, bool redraw);
  bool DropDraggedItem();
  // Undo and redo of the newest (next) group, and the Edit menu entries
  // (UndoLog.cpp). Each command re-checks its own enabling rule.
  void BindUndoEvents();
  void OnEditUndo();
  void OnEditRedo();
  // Edit > Preferences (defined with its dialog in shell/).
  void OnEditPreferences();
  // The menu text of Undo (redo false) or Redo; *enabled whether it can run.
  std::string UndoMenuText(bool redo, bool* enabled) const;
  // Forgets the delete records of annotations of a kind (a tool id; any shape
  // kind stands for all shapes) once their slots were cleared.
  void DropAnnotationUndoRecords(uint32_t kind);

  // --- Auto Align (AutoAlign.cpp, AutoAlignRegion.cpp) ------------------------
  // Alignment > Auto Align...: the dialog, then the run or the region tool.
  void BindAutoAlignCommand();
  void OnAlignmentAutoAlign();
  // Its rule: a user territory the user may access and the unassigned one
  // both have members on the alignment layer.
  bool AutoAlignAllowed();
  // The run in a mode of zw::autoalign: the search, then the units found
  // assigned as one undo group; Esc during the search changes nothing.
  void AutoAlign(int mode);

  // --- mouse input and the Alignment tool (MouseInput.cpp, AlignmentTool.cpp)
  void BindMouseEvents();
  // The handlers of the window's mouse messages; keys are the event's
  // modifier state (wxMOD_CONTROL, wxMOD_SHIFT).
  void OnLButtonDown(wxPoint device, int keys);
  void OnMouseMove(wxPoint device, int keys);
  void OnLButtonUp(wxPoint device, int keys);
  void OnRButtonDown(wxPoint device, int keys);
  void OnLButtonDblClk(wxPoint device);
  // The map tip's timer: hides a shown tip and stops the timer, and with
  // restart starts it again (only with a map ready and not drawing).
  void RestartQueryTimer(bool restart);
  // Destroys the open context menu; true when one was open.
  bool CloseContextMenu();
  // Hands a message (512 move, 513 press, 514 release) to the current tool.
  void DispatchTool(wxDC* dc, int message);
  void ToolAlignment(wxDC* dc, int message);
  bool SelectUnitsInPolygon(wxDC* dc, float minX, float minY, float maxX, float maxY);
  void ClearSelection();
  void HitTestAtPointer();
  void CancelTracking();
  // Drags between the map and the hierarchy tree (ViewDragDrop.cpp): the
  // view takes a drop of the tree's drag; a map drag passes over and drops
  // onto the window under the pointer once it leaves the view.
  void BindDragDropEvents();
  bool TakeTreeDrop(wxPoint device, int keys);
  bool PointerOutsideView() const;
  wxPoint PointerOnScreen() const;
  void FollowDragOutside();
  bool DropOutsideView();
  // Inverts the rubber segment from PolyPoints[i - 1] to PolyPoints[i] in
  // the front buffer (twice restores it); nothing when i < 1.
  void DrawRubberSegment(wxDC* dc, int32_t i);
  // A polyline traced with the button down (the lasso, the Distance tool):
  // started at the pointer, then extended by a vertex whenever the pointer
  // is more than the vertex spacing away from the last one, up to the cap;
  // Extend returns whether it recorded one.
  void StartPolyline();
  bool ExtendPolyline(wxDC* dc);
  // Distance in pixels from the pointer to the line through a and b (device).
  int32_t DistanceToSegment(wxDC* dc, PointL a, PointL b) const;
  // Editing an annotation (AnnotationHitTests.cpp): its handles, their hit
  // test and drag, the square constraint and the annotation hit tests.
  void DrawRubberShape(wxDC* dc);
  void DrawSelectionHandles(wxDC* dc);
  int32_t HitTestHandles() const;
  void TrackHandle(wxDC* dc);
  void SnapCursorToHandle(wxDC* dc);
  int32_t HitTestPushpin(wxDC* dc) const;
  int32_t HitTestText(wxDC* dc) const;
  int32_t HitTestShape(wxDC* dc) const;
  void HitTestAnnotations(wxDC* dc);
  RectL HandleRects[9] = {};
  // Whether the handles are inverted into the front buffer now.
  bool HandlesShown = false;
  void ShowHandles(wxDC* dc);
  void HideHandles(wxDC* dc);
  // Draws the annotations again; a pass ends any editing, this one keeps
  // the edited annotation and its frame.
  void RenderAnnotationsKeepingEdit();
  // The other tools' routines (their gestures come with those tools).
  void ToolZoomIn(wxDC* dc, int message);
  void ToolZoomOut(wxDC* dc, int message);
  void ToolQuery(wxDC* dc, int message);
  void ToolPan(wxDC* dc, int message);
  void ToolShape(wxDC* dc, int message);
  void ToolLabels(wxDC* dc, int message);
  void ToolPolyline(wxDC* dc, int message);
  void ToolClipboard(wxDC* dc, int message);
  void ToolText(wxDC* dc, int message);
  void ToolPushpin(wxDC* dc, int message);
  void ToolMoveResize(wxDC* dc, int message);
  void FinishAutoAlignRegion(wxDC* dc, int message);
  // Annotations placed and edited on the map (AnnotationTools.cpp,
  // AnnotationEditing.cpp, AnnotationKeys.cpp): the Query tool's half that
  // selects, resizes and restyles them, the dialogs of a text or pushpin
  // (a new one at logical (x, y) when none is selected), a moved shape or
  // pushpin stored, the Delete and Esc keys and the Clear All commands.
  void ToolQueryAnnotations(wxDC* dc, int message);
  void EditTextObject(wxDC* dc, int32_t x, int32_t y);
  void EditPushpin(wxDC* dc, int32_t x, int32_t y);
  void EditShapeStyle(int32_t slot);
  void FinishShape(wxDC* dc);
  void MeasureTextObject(wxDC* dc);
  bool OnKeyDown(int key);
  void OnEditClearAllPushpins();
  void OnEditClearAllText();
  void OnEditClearAllSymbols();
  void BindAnnotationCommands();
  // Before a zoom or pan: the view it leaves, for Previous Zoom. After it:
  // the document is modified and the whole view drawn afresh.
  void RememberView();
  void ViewMoved();
  // Previous Zoom and the instant-query choice (NavigationTools.cpp).
  void OnEditPreviousZoom();
  void OnViewQueryCode();
  void OnViewQueryName();
  // The status text of the Distance tool's path and rubber segment.
  void ShowDistanceStatus();
  // Copies a rectangle of the window's picture (device pixels, as dragged)
  // to the clipboard as a bitmap; an empty area copies nothing.
  bool CopyViewToClipboard(const RectL& area);
  // Edit > Copy, Paste and Copy View (Clipboard.cpp): the annotation being
  // edited as its own format carrying its record, a picture of another
  // program pasted as a stored picture, and the whole window as a bitmap.
  void BindClipboardCommands();
  void OnEditCopy();
  void OnEditPaste();
  void OnEditCopyView();
  // The map's context menu and the map tip, with their own features.
  // The map's popup menu about the unit under the pointer and its item at
  // the shading level (ContextMenu.cpp): built (null when there is no unit
  // the user may reach), then shown at the pointer until it closes.
  void BuildContextMenu();
  std::unique_ptr<wxMenu> MakeContextMenu();
  // The unit and item the open menu is about, and the click's map point.
  bool ContextMenuShowing = false;  // its popup's loop is running
  // A release of the left button that came during a pass, handled after it.
  bool PendingRelease = false;
  wxPoint PendingReleaseAt;
  int PendingReleaseKeys = 0;
  int32_t ContextUnit = 0, ContextItem = 0;
  float ContextX = 0, ContextY = 0;
  void BindContextMenuEvents();
  void OnMapChangeColor();
  void OnMapZoomIn();
  void OnMapZoomOut();
  void OnMapAddFolderAbove();
  void OnMapAddFolderBelow();
  void OnMapDisplayItem();
  void OnMapAlignmentDestination();
  // The Query Results window, made hidden with the view's window and
  // destroyed with the view (QueryTool.cpp); the menu's Query fills it.
  CQueryResultsWnd* QueryResults = nullptr;
  void BindQueryResults();
  void DestroyQueryResults();
  void OnMapQuery();
  // The Alignment Legend (ViewLegend.cpp): made at the first command that
  // shows it, destroyed with the view; refilled while shown.
  CLegendWnd* LegendWnd = nullptr;
  void OnViewAlignmentLegend();
  void RebuildShownLegend();
  void DestroyLegend();
  // Printing (PrintHooks.cpp, PrintJob.cpp; File > Print itself lives with
  // the hierarchy tree it lists). One page: the map, its frame and titles,
  // the legend column when VF_ALIGNMENT_LEGEND is set.
  struct PrintSurface {
    bool active = false;   // a printout is drawing
    bool preview = false;  // into the preview's scaled memory DC
    int32_t pw = 0, ph = 0, dx = 0, dy = 0;
  };
  PrintSurface PrintPage;
  // File > Print (commands 57607, 57608): defined beside the hierarchy tree
  // (sidepanel/PrintCommands.cpp), whose items a batch prints.
  void OnFilePrint();
  // One print job of `copies` (direct: without the print dialog); false
  // when it was cancelled or failed (then `failed` says which).
  bool PrintView(int copies, bool* failed = nullptr);
  void OnFilePrintPreview();
  void OnPreparePrinting();
  void OnBeginPrinting(bool preview);
  void OnPrint(wxDC& dc);
  void OnEndPrinting();
  void PrintLegend(wxDC& dc);
  void DrawPageFrameAndTitles(wxDC& dc);
  // The titles from the templates for an item (0: the templates as they are).
  void ExpandTitles(int item);
  // Save As Graphic and the image outputs of printing (PrintGraphicFile.cpp):
  // the file dialog for `format` (-1: any of the five) leaves a save pending.
  void ChooseGraphicFile(int32_t format);
  // Timer 11070: the unit the window highlighted loses its highlight.
  void EndQueryHighlight();
  // Clears the highlight of a unit or an account and redraws it.
  void UnhighlightMapObject(int32_t id);
  // Lays out map text `index` in its box (its stored rectangle with
  // `keepSize`, else the window from its point on), rewriting the soft line
  // breaks (code 7) in its stored text; `out` gets the rectangle the text
  // takes, in logical units (TextLayout.cpp).
  void LayoutTextObject(RectL* out, wxDC* dc, int32_t index, bool keepSize);
  // The map tip (MapTip.cpp): the code or name of the unit under the
  // resting pointer beside it, drawn into the front buffer over the saved
  // picture it covers (PanSnapshot, at PageRect).
  void OnMapTipTimer();
  void ShowMapTip(int32_t id);
  void SaveTipBackground(const RectL& box);
  void HideMapTip();
  // The status text of the visible map's width and height (TrackRect holds
  // the client rectangle in logical units), and the same for the window as
  // it is now (ExtentStatus.cpp).
  void ShowViewExtentStatus();
  void UpdateViewExtentStatus();
  // Great-circle distance in miles between two points given in degrees.
  static double GreatCircleMiles(float lat1, float lon1, float lat2, float lon2);
  std::unique_ptr<wxMenu> ContextMenu;  // while the map's popup menu is open
  std::shared_ptr<CDestinationDlg> DestinationDlg;
  std::shared_ptr<CSelectSourceDlg> SelectSourceDlg;
  // Hierarchy display filters and the user's access (ids of 500,000 and up
  // name accounts).
  bool IsUnitShown(int32_t id);
  // Redraw request for the object's screen rectangle.
  void InvalidateMapObject(int32_t id);
  // Queues a redraw of a device rectangle.
  void RequestRedraw(const RectL& rect, bool erase);
  // Drag and drop: the dragged object and the drop target with their levels.
  int32_t DragItem = 0, DragLevel = 0, DropItem = 0, DropLevel = 0;
  // 141 when the hierarchy tree is the drag's source or the drop's target.
  int32_t DragState = 0, DropState = 0;
  // Union of the screen rectangles a change touched (logical units).
  RectL ChangeRect = {};
  // Each unit's rectangle in the last drawing (logical units), by unit id.
  std::vector<RectL> UnitRects;

  // --- unit drawing, pens and the render pass (UnitDrawing.cpp, UnitPens.cpp,
  // RenderPass.cpp) ---------------------------------------------------------
  // The primitives draw through the DC they are given, in device pixels: the
  // logical points are turned into pixels with DcMap.
  void DrawPolygonUnit(wxDC* dc, int32_t unit);
  void DrawLineUnit(wxDC* dc, int32_t unit);
  void DrawRoadEnds(wxDC* dc, int32_t unit);
  void DrawPointUnit(wxDC* dc, int32_t unit, bool draw);
  // Reads the next part (count points) of the unit from its layer file at
  // UnitReadPos; false when it does not touch the visible map or could not
  // be read whole (a short read ends the unit: UnitReadPos then stays at
  // the file's end).
  bool LoadUnitPart(int32_t unit, int32_t* count);
  int32_t DrawPointPolygonMarker(int32_t unit);
  void DrawOutline(wxDC* dc, int32_t count);
  // One part of a polygon unit through the DC (hatched: the layer's hatch,
  // no fill), or straight through cairo (false when the look is one only the
  // DC draws).
  void DrawPolygonPart(wxDC* dc, int32_t unit, int32_t count, bool hatched);
  bool PaintPolygonPart(const zw::paint::CairoPainter& painter, int32_t unit, int32_t count);
  bool IsSegmentOffRange(int32_t i) const;
  void ReadUnitRecord(int32_t unit);
  // Each returns the pen or brush selected before.
  wxPen SelectUnitPen(wxDC* dc, int32_t unit);
  wxBrush SelectUnitBrush(wxDC* dc, int32_t unit);
  // What those select, decided from the unit and its record: a pen of a
  // colour, width (pixels) and style, and a fill that is none, a colour or an
  // 8 x 8 pattern (resource 320 or 321) in a colour.
  struct PenChoice {
    COLORREF colour;
    int pixels;
    wxPenStyle style;
  };
  struct BrushChoice {
    enum Kind { Hollow, Solid, Pattern } kind;
    COLORREF colour;
    int pattern;
  };
  PenChoice UnitPenChoice(int32_t unit) const;
  BrushChoice UnitBrushChoice(int32_t unit) const;
  // Roads of classes 1 and 2 get a casing under their line.
  bool UnitHasCasing(int32_t unit) const;
  PenChoice CasingPenChoice() const;
  void HatchPolygon(wxDC* dc, int32_t count, int32_t pattern);
  // Road class 1..4 from the unit record's name.
  int GetRoadClass() const;
  // Reading position in the current unit's layer file; past the end when the
  // unit could not be read.
  uint64_t UnitReadPos = 0;
  // UnitReadPos after a unit record could not be read, or its parts ended.
  static constexpr uint64_t kUnitEnded = UINT64_MAX;
  wxPen UnitPen;
  wxBrush UnitBrush;

  void BindRenderEvents();
  void RequestRedraw(const RectL* rect, bool erase);
  void RedrawImmediately(const RectL* rect, bool erase);
  void DrainRedrawQueue();
  void RenderNow(int mode);
  void RenderMap(wxDC* dc, int mode);
  // The screen drawing a paint used to start: into the back buffer and on to
  // the front buffer the paint handler shows.
  void DrawScreen();
  void CreateMemoryDC();
  void ReleaseMemoryDC();
  void BlitBackBuffer();
  // The same for the part of the area inside a device rectangle.
  void BlitBackBufferPart(const RectL& part);
  // Copies between the back buffer and snapshot i; while a redraw area is
  // drawn, only that area.
  void CaptureSnapshot(int i);
  void RestoreSnapshot(int i);
  wxRect SnapshotCopyArea(int i) const;
  // Snapshot i exists at the back buffer's size.
  bool SnapshotFits(int i) const;
  void CaptureSnapshotOnScreen(int i);
  void RestoreSnapshotOnScreen(int i);
  bool PollForEscape();
  // folder + name with every character of the name's base that is not a
  // letter or digit replaced by '_' (the extension is kept).
  static std::string ComposeGraphicPath(const std::string& folder, const std::string& name);
  // Annotation, label and shield passes the render pass calls.
  void DrawPushpin(wxDC* dc, int index);
  void DrawTextObject(wxDC* dc, int index);
  void DrawShape(wxDC* dc, int index);
  // A stored picture stretched over the device rectangle of two corners
  // (PastedImageDrawing.cpp); nothing without a readable record.
  void DrawPastedImage(wxDC* dc, uint32_t imageId, PointL corner1, PointL corner2);
  void ComputeLabelAnchors();
  void DrawLabel(wxDC* dc, int32_t index, bool isItem);

  // --- labels and shields (Label*.cpp, Shield*.cpp) --------------------------
  // One text with its top-left corner at (x, y), in the DC's font and colours
  // and one of the three background styles (style & 3).
  void DrawStyledText(wxDC* dc, int x, int y, const wxString& text, int style);
  // The placed-label list of this drawing: emptied before the label pass;
  // touching edges do not overlap.
  void ClearPlacedLabels();
  bool LabelOverlapsPlaced(const RectL& r) const;
  void PlaceLabel(const RectL& r);
  // The unit record's name less its road prefix (the whole name for class 4).
  std::string GetRouteNumber() const;
  // Where a shield's digits stand against p: top centre (ordinary units)
  // or bottom left (point units).
  enum ShieldAnchor : int { kShieldTopCentre = 0, kShieldBottomLeft = 1 };
  void DrawInterstateShield(wxDC* dc, PointL p, const std::string& route, int anchor = kShieldTopCentre);
  void DrawUsHighwayShield(wxDC* dc, PointL p, const std::string& route, int anchor = kShieldTopCentre);
  void DrawStateHighwayShield(wxDC* dc, PointL p, const std::string& route, int anchor = kShieldTopCentre);
  // Layers > Labels..., the same from the Layers tab (the former tool comes
  // back afterwards), and the Labels tool's Change Font (LabelCommands.cpp).
  void OnLayersLabels();
  void ShowLabelSelection();
  void OnChangeFont();
  void BindLabelCommands();
  std::shared_ptr<zw::labels::LabelState> Labels;
  struct RedrawRequest {
    RectL rect;
    uint32_t flags;  // 0x1 erase, 0x2 whole view
  };
  RedrawRequest RedrawQueue[10] = {};
  // The retained pictures: the back buffer a pass draws into, the front
  // buffer the window shows, and the three snapshots.
  wxBitmap BackBufferBitmap, FrontBuffer, Snapshots[3];
  wxMemoryDC* MemDC = nullptr;
  RectL RedrawArea = {};
  bool HasRedrawArea = false;
  uint8_t RenderAbort = 0, ImmediateRedraw = 0, ImmediateErase = 0, PaintPending = 0;
  // Time of the last look at the event queue during a pass (steady clock, ms).
  int64_t LastPollMs = 0;

  // --- navigation and hit testing (HitTesting.cpp, Navigation.cpp) ---------
  // Whether the unit lies at the geographic map point (x, y).
  bool HitTestUnit(int32_t unit, float x, float y);
  static bool PointInPolygon(float x, float y, const MapPointF* points, int32_t count);
  // Fills HitUnit for a point in the view's coordinates (projected while
  // VF_EQUAL_AREA is set); the second form names the point's space.
  void HitTestAllLayers(float x, float y, bool drawnOnly, bool allHits);
  void HitTestAllLayers(float x, float y, bool drawnOnly, bool allHits, bool pointProjected);
  // Drops the spatial index of the hit tests; the next test rebuilds it.
  void InvalidateHitGrid();
  RectL GetItemScreenRect(int item);
  void ZoomToFullExtent(bool recentre);
  void ZoomToUnit(int32_t unit);
  void ZoomToHierarchyItem(int item);
  void RestoreFullView();
  bool HideInaccessibleItems();
  // Scroll codes as in mapview/Navigation.h.
  void OnHScroll(int code, int position);
  void OnVScroll(int code, int position);
  bool OnMouseWheel(int flags, int16_t delta);
  void CapturePanSnapshot();
  void ScrollPanSnapshot(int dx, int dy);
  void ShiftSnapshots(int dx, int dy);
  void BindNavigationEvents();
  // The toolbar and menu commands with their update rules (ViewCommands.cpp).
  void BindCommandEvents();
  // Shading at a level (3, 4 or 5): the map shows the items of that level.
  void OnViewLevelShading(int level);
  // Switches the equal-area projection on or off and shows the full extent.
  void OnViewEqualAreaProjection();
  // Writes the document to its path; an untitled document is left alone.
  void OnFileSave();
  // The level of the item selected in the Hierarchy tab, or -1.
  int SelectedHierarchyLevel();
  // The copy of the window shown while a scroll lasts.
  wxBitmap PanSnapshot;
  struct HitGrid;
  std::shared_ptr<HitGrid> HitGridIndex;
  struct ScrollTrack {
    bool busy = false;          // a message of this direction is being handled
    bool snapshotTaken = false;  // the pan snapshot exists for this scroll
    int32_t amount = 0;         // scroll units since the scroll began
    // Between the first step of a scroll and its end.
    bool Open() const { return snapshotTaken || amount != 0; }
  };
  ScrollTrack HScrollTrack, VScrollTrack;
  bool WheelBusy = false;
  // Takes the scroll bar and wheel events before the scrolled window's own
  // handling would move the window.
  std::shared_ptr<wxEvtHandler> NavigationHandler;

  // --- window geometry (the map's: CViewCore) ----------------------------------
  int32_t HScrollPos = 0, VScrollPos = 0, HScrollPage = 0, VScrollPage = 0;
  RectL PageRect = {};
  float PrintFactor = 1;

  // --- display and editing state of the window (the rest: CViewCore) ----------
  int32_t TrackKind = 0, HitKind = 0, HitIndex = 0;
  RectL TrackRect = {};
  double AutoAlignLimit = DBL_MAX;  // in the unit the view shows
  COLORREF DefaultFill = 0;
  int32_t GraphicFormat = -1;
  std::string GraphicPath;
  std::string TitleTemplate, SubtitleTemplate, Title, Subtitle;
  std::string LastShieldText;
  int32_t PolyCount = 0;
  int32_t RedrawQueueCount = 0;

  // State bytes.
  uint8_t HierarchyTabActive = 0, Drawing = 0, SnapshotsValid = 0, BackBufferValid = 0;
  uint8_t MapTipShown = 0;
  uint8_t PrintDirect = 0, MapReady = 0, WheelScrolling = 0, Printing = 0;
  uint8_t PrintPrepared = 0, RepaintAfterPrint = 0, TipBackgroundValid = 0;
  uint8_t NeverDefer = 0, OutsideRedrawArea = 0;

 protected:
  // Input filtering before the view's handlers see an event.
  bool TryBefore(wxEvent& event) override;

 private:
  std::map<int, std::unique_ptr<wxTimer>> timers_;
  std::map<int, std::function<void()>> timerHandlers_;
  std::vector<int> keysDown_;
  bool wizardOpening_ = false;
};
