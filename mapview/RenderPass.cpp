// The render pass: every layer in draw order, then the annotation passes,
// into a retained back buffer that is copied to the front buffer the window
// shows (the paint handler only blits). Three snapshots let later drawings
// start after the bottom layer or after all layers. A pass over a rectangle
// draws every layer there and changes the front buffer and the snapshots only
// inside it; outside, they keep the finished picture. Redraw requests made
// while a paint or a pass is pending wait in a small queue drained by a
// 10 ms timer, so a pass is never entered twice.
#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/eventfilter.h>
#include <wx/graphics.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <memory>

#include "document/HierarchyItems.h"
#include "document/ZonewrightDoc.h"
#include "mapview/PictureSave.h"
#include "mapview/ViewLifecycle.h"
#include "mapview/MouseInput.h"
#include "mapview/ZonewrightView.h"
#include "platform/Settings.h"
#include "platform/UiServices.h"
#include "platform/gui/ImageObject.h"
#include "document/ProgramContext.h"

namespace {

constexpr uint32_t kEraseRequest = 0x1;
constexpr uint32_t kWholeViewRequest = 0x2;
constexpr int64_t kPollSpacingMs = 20;
constexpr int kBlitEvery = 2500;

int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool BoxOverlaps(const UnitGeometry& g, double left, double right, double low, double high) {
  return g.MaxX > left && g.MinX < right && g.MaxY > low && g.MinY < high;
}

void NoAntialias(wxDC& dc) {
  if (wxGraphicsContext* gc = dc.GetGraphicsContext()) gc->SetAntialiasMode(wxANTIALIAS_NONE);
}

// The front buffer's DC while a screen drawing runs.
std::unique_ptr<wxMemoryDC> g_frontDC;

// Keeps input out of a running pass: key presses, mouse buttons and moves,
// size, move and close requests are dropped. Key releases go on (Esc released
// is noted), or the view would take the key as still held and drop its next
// press.
class PassInputFilter : public wxEventFilter {
 public:
  explicit PassInputFilter(wxWindow* view) : view_(view) {}
  int FilterEvent(wxEvent& event) override {
    const wxEventType t = event.GetEventType();
    // A release on the map is kept for after the pass: dropped, it would
    // leave the gesture open until the pointer next moves.
    if (t == wxEVT_LEFT_UP && event.GetEventObject() == view_) {
      released = true;
      releaseAt = static_cast<wxMouseEvent&>(event).GetPosition();
      releaseKeys = MouseKeysOf(static_cast<wxMouseEvent&>(event));
    }
    if (t == wxEVT_KEY_UP) {
      if (static_cast<wxKeyEvent&>(event).GetKeyCode() == WXK_ESCAPE) escape = true;
      return Event_Skip;
    }
    if (t == wxEVT_KEY_DOWN || t == wxEVT_CHAR || t == wxEVT_CHAR_HOOK || t == wxEVT_MOTION ||
        t == wxEVT_LEFT_DOWN || t == wxEVT_LEFT_UP || t == wxEVT_LEFT_DCLICK || t == wxEVT_SIZE ||
        t == wxEVT_MOVE || t == wxEVT_CLOSE_WINDOW || t == wxEVT_QUERY_END_SESSION ||
        t == wxEVT_END_SESSION || t == wxEVT_MENU)
      return Event_Processed;
    return Event_Skip;
  }
  bool escape = false;
  bool released = false;
  wxPoint releaseAt;
  int releaseKeys = 0;

 private:
  wxWindow* view_;
};

bool EmptyRect(const RectL& r) { return r.right <= r.left || r.bottom <= r.top; }

// What a pass changed in the back buffer since it last copied it to the window.
struct ChangedArea {
  bool all = true;
  RectL box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  void Add(const RectL& r) {
    box = RectL{std::min(box.left, r.left), std::min(box.top, r.top), std::max(box.right, r.right),
                std::max(box.bottom, r.bottom)};
  }
};

// How far (pixels) a unit's drawing may reach past its box: half the widest
// pen of a displayed layer (roads have their 4-pixel casing), the end boxes of
// roads and a pixel of rounding, with room to spare.
int PaintMargin(const CZonewrightDoc& doc) {
  int widest = 4;
  for (int L = 1; L < kLayerSlots; ++L)
    if (doc.Layers[L].Flags & LAYER_DISPLAYED) widest = std::max(widest, std::min(doc.Layers[L].PenWidth, 256));
  return widest / 2 + 4;
}

}  // namespace

// --- queue ----------------------------------------------------------------------

namespace {
void Enqueue(CZonewrightView& v, const RectL* rect, bool erase) {
  if (v.RedrawQueueCount >= 10) return;
  if (v.RedrawQueueCount > 0) {
    const uint32_t last = v.RedrawQueue[v.RedrawQueueCount - 1].flags;
    if ((last & kEraseRequest) && (last & kWholeViewRequest)) return;  // covered
  }
  CZonewrightView::RedrawRequest entry{};
  if (!rect) {
    if (erase) v.RedrawQueueCount = 0;
    entry.flags = kWholeViewRequest | (erase ? kEraseRequest : 0);
  } else {
    entry.rect = *rect;
    entry.flags = erase ? kEraseRequest : 0;
  }
  v.RedrawQueue[v.RedrawQueueCount++] = entry;
  v.StartTimer(IDT_REDRAW_QUEUE, 10);
}
}  // namespace

void CZonewrightView::RequestRedraw(const RectL& rect, bool erase) { RequestRedraw(&rect, erase); }

void CZonewrightView::RequestRedraw(const RectL* rect, bool erase) {
  // A pass in progress counts as a pending paint even with NeverDefer: it
  // must not be entered again.
  if (!Drawing && !PrintPage.active && (!PaintPending || NeverDefer)) {
    RedrawImmediately(rect, erase);
    return;
  }
  Enqueue(*this, rect, erase);
}

void CZonewrightView::DrainRedrawQueue() {
  // A page being printed holds the view's mapping: the screen waits.
  if (PaintPending || Drawing || !MapReady || PrintPage.active) return;  // the timer keeps running
  KillTimer(IDT_REDRAW_QUEUE);
  // Taken out first: requests made while these run queue up afresh.
  const int count = RedrawQueueCount;
  RedrawRequest entries[10];
  std::copy(RedrawQueue, RedrawQueue + count, entries);
  RedrawQueueCount = 0;
  for (int i = 0; i < count; ++i) {
    const RedrawRequest& e = entries[i];
    RedrawImmediately((e.flags & kWholeViewRequest) ? nullptr : &e.rect, (e.flags & kEraseRequest) != 0);
  }
}

void CZonewrightView::RedrawImmediately(const RectL* rect, bool erase) {
  if (Replaying) return;
  if (Drawing || PrintPage.active) {
    Enqueue(*this, rect, erase);
    return;
  }
  // The tip's saved background would be stale once the map is drawn anew.
  if (MapTipShown) HideMapTip();
  // A rectangle can be drawn alone only over snapshots of the current map at
  // the window's size; otherwise the whole view is drawn afresh.
  const bool fit = SnapshotFits(0) && SnapshotFits(1) && SnapshotFits(2);
  if (rect && SnapshotsValid && !fit) erase = true;
  const RectL* use = SnapshotsValid && fit ? rect : nullptr;
  ImmediateRedraw = 1;
  ImmediateErase = erase ? 1 : 0;
  HasRedrawArea = false;
  bool empty = false;
  if (!use) {
    if (erase) BackBufferValid = SnapshotsValid = 0;
  } else if (EmptyRect(*use)) {
    empty = true;
  } else {
    // The caller's rectangle is left as it is.
    RectL r = *use;
    if (r.left > r.right) std::swap(r.left, r.right);
    if (r.top > r.bottom) std::swap(r.top, r.bottom);
    r.right += 1;
    r.bottom += 1;
    RectL client;
    GetClientRectInclusive(&client);
    RedrawArea = RectL{std::max(r.left - 1, client.left), std::max(r.top - 1, client.top),
                       std::min(r.right + 1, client.right), std::min(r.bottom + 1, client.bottom)};
    HasRedrawArea = !EmptyRect(RedrawArea);
  }
  DrawScreen();
  if (use) {
    if (empty) HasRedrawArea = false;
    RenderNow(2);
  }
  HasRedrawArea = false;
  ImmediateRedraw = 0;
  ImmediateErase = 0;
  RebuildShownLegend();
}

void CZonewrightView::RenderNow(int mode) {
  if (!SnapshotsValid) {
    RequestRedraw(nullptr, true);
    return;
  }
  if (Drawing) {
    Enqueue(*this, nullptr, false);
    return;
  }
  CreateMemoryDC();
  RenderMap(MemDC, mode);
  ReleaseMemoryDC();
}

// --- screen drawing -------------------------------------------------------------

void CZonewrightView::DrawScreen() {
  CZonewrightDoc* doc = GetDocument();
  if (!doc || doc->UnitCount < 1 || !MapReady || Drawing) return;
  CreateMemoryDC();
  // While a scroll is open its bars show where it goes; its end sets them.
  if (!HScrollTrack.Open() && !VScrollTrack.Open()) UpdateScrollBars();
  // Only the area counts: a pass copies nothing of the back buffer outside
  // it, and the snapshots keep their outside. The area starts as the
  // finished picture, when there is one to draw over, or white.
  RectL area;
  if (HasRedrawArea) area = RedrawArea;
  else GetClientRectInclusive(&area);
  const bool overPicture = BackBufferValid && (!ImmediateRedraw || !ImmediateErase) && SnapshotsValid &&
                           SnapshotFits(0);
  if (overPicture) {
    RestoreSnapshot(0);
  } else {
    PrepareDeviceDC(MemDC);
    MemDC->SetPen(*wxTRANSPARENT_PEN);
    MemDC->SetBrush(*wxWHITE_BRUSH);
    MemDC->DrawRectangle(area.left, area.top, area.right - area.left + 1, area.bottom - area.top + 1);
  }
  if (!ImmediateRedraw && BackBufferValid) BlitBackBuffer();
  else RenderMap(MemDC, 0);
  ReleaseMemoryDC();
  TrackRect = ClientRectLogical();
  ShowViewExtentStatus();
}

void CZonewrightView::CreateMemoryDC() {
  Drawing = 1;
  PrepareDeviceDC(nullptr);
  RectL client;
  GetClientRectInclusive(&client);
  const int w = std::max(1, client.right), h = std::max(1, client.bottom);
  auto fresh = [w, h](wxBitmap& bitmap) {
    if (bitmap.IsOk() && bitmap.GetWidth() == w && bitmap.GetHeight() == h) return;
    bitmap.Create(w, h, 24);
    // A new buffer starts white, never with whatever the memory held.
    wxMemoryDC clear(bitmap);
    clear.SetBackground(*wxWHITE_BRUSH);
    clear.Clear();
  };
  fresh(BackBufferBitmap);
  fresh(FrontBuffer);
  MemDC = new wxMemoryDC(BackBufferBitmap);
  NoAntialias(*MemDC);
  g_frontDC = std::make_unique<wxMemoryDC>(FrontBuffer);
}

void CZonewrightView::ReleaseMemoryDC() {
  if (!Drawing) return;
  Drawing = 0;
  if (PendingRelease) {
    // The release the pass kept out ends the gesture now that it is done.
    PendingRelease = false;
    const wxPoint at = PendingReleaseAt;
    const int keys = PendingReleaseKeys;
    CallAfter([this, at, keys] {
      if (Flags & VF_BUTTON_DOWN) OnLButtonUp(at, keys);
    });
  }
  delete MemDC;
  MemDC = nullptr;
  g_frontDC.reset();
}

void CZonewrightView::BlitBackBuffer() {
  RectL area;
  if (HasRedrawArea) area = RedrawArea;
  else GetClientRectInclusive(&area);
  BlitBackBufferPart(area);
}

void CZonewrightView::BlitBackBufferPart(const RectL& part) {
  if (!Drawing || !MemDC || !g_frontDC) return;
  RectL area;
  if (HasRedrawArea) area = RedrawArea;
  else GetClientRectInclusive(&area);
  area = RectL{std::max(area.left, part.left), std::max(area.top, part.top), std::min(area.right, part.right),
               std::min(area.bottom, part.bottom)};
  const int w = area.right - area.left, h = area.bottom - area.top;
  if (w <= 0 || h <= 0) return;
  g_frontDC->Blit(area.left, area.top, w, h, MemDC, area.left, area.top, wxCOPY);
  if (GetHandle() && IsShownOnScreen()) {
    RefreshRect(wxRect(area.left, area.top, w, h), false);
    PaintPending = 1;
  }
}

// --- snapshots ------------------------------------------------------------------

// The part of the back buffer a copy to or from a snapshot takes: the redraw
// area while one is drawn (the rest of the snapshot stays as it is), else all.
wxRect CZonewrightView::SnapshotCopyArea(int i) const {
  const int w = BackBufferBitmap.GetWidth(), h = BackBufferBitmap.GetHeight();
  const wxRect whole(0, 0, w, h);
  // A snapshot of another size is taken whole.
  if (!HasRedrawArea || !SnapshotFits(i)) return whole;
  return wxRect(RedrawArea.left, RedrawArea.top, RedrawArea.right - RedrawArea.left,
                RedrawArea.bottom - RedrawArea.top)
      .Intersect(whole);
}

bool CZonewrightView::SnapshotFits(int i) const {
  RectL client;
  GetClientRectInclusive(&client);
  return i >= 0 && i <= 2 && Snapshots[i].IsOk() &&
         Snapshots[i].GetSize() == wxSize(std::max(1, client.right), std::max(1, client.bottom));
}

void CZonewrightView::CaptureSnapshot(int i) {
  if (i < 0 || i > 2 || !MemDC || !BackBufferBitmap.IsOk()) return;
  const wxRect r = SnapshotCopyArea(i);
  wxBitmap& snap = Snapshots[i];
  if (!SnapshotFits(i)) snap.Create(BackBufferBitmap.GetWidth(), BackBufferBitmap.GetHeight(), 24);
  if (r.IsEmpty()) return;
  wxMemoryDC to(snap);
  to.Blit(r.x, r.y, r.width, r.height, MemDC, r.x, r.y, wxCOPY);
}

void CZonewrightView::RestoreSnapshot(int i) {
  if (i < 0 || i > 2 || !MemDC || !Snapshots[i].IsOk()) return;
  const wxRect r = SnapshotFits(i) ? SnapshotCopyArea(i) : wxRect(Snapshots[i].GetSize());
  if (r.IsEmpty()) return;
  wxMemoryDC from;
  from.SelectObjectAsSource(Snapshots[i]);
  MemDC->Blit(r.x, r.y, r.width, r.height, &from, r.x, r.y, wxCOPY);
}

void CZonewrightView::CaptureSnapshotOnScreen(int i) {
  if (Printing || !MemDC) return;
  CaptureSnapshot(i);
}

void CZonewrightView::RestoreSnapshotOnScreen(int i) {
  if (Printing || !MemDC || !SnapshotsValid) return;
  RestoreSnapshot(i);
}

// --- Esc ------------------------------------------------------------------------

bool CZonewrightView::PollForEscape() {
  // A page is drawn inside the toolkit's print callback: no events then.
  if (GraphicFormat != -1 || PrintPage.active) return false;
  const int64_t now = NowMs();
  if (now - LastPollMs < kPollSpacingMs) return false;
  LastPollMs = now;
  if (!wxTheApp) return false;
  PassInputFilter filter(this);
  wxEvtHandler::AddFilter(&filter);
  wxTheApp->Yield(true);
  wxEvtHandler::RemoveFilter(&filter);
  if (filter.released) {
    PendingRelease = true;
    PendingReleaseAt = filter.releaseAt;
    PendingReleaseKeys = filter.releaseKeys;
  }
  return filter.escape;
}

// --- the pass -------------------------------------------------------------------

std::string CZonewrightView::ComposeGraphicPath(const std::string& folder, const std::string& name) {
  std::string clean = name;
  const size_t dot = clean.find_last_of('.');
  const size_t end = dot == std::string::npos || dot == 0 ? clean.size() : dot;
  for (size_t i = 0; i < end; ++i) {
    const unsigned char c = static_cast<unsigned char>(clean[i]);
    if (!std::isalnum(c)) clean[i] = '_';
  }
  // The extension may not carry a separator either.
  for (size_t i = end; i < clean.size(); ++i)
    if (clean[i] == '/' || clean[i] == '\\') clean[i] = '_';
  return folder + clean;
}

void CZonewrightView::RenderMap(wxDC* dc, int mode) {
  CZonewrightDoc* doc = GetDocument();
  if (!dc || !doc || !doc->Units) return;
  const uint32_t rememberedTool = CurrentTool;
  CurrentTool = TOOL_BUSY;
  zw::WaitCursor wait;
  PrepareMapDC(dc);
  NoAntialias(*dc);
  // The printout says whether this is a page (or its preview), not the DC.
  const bool printer = PrintPage.active;
  const bool wasDrawing = Drawing != 0;
  auto lost = [&] { return wasDrawing && !Drawing; };

  // Bounds of this drawing and the reset of the drawn marks.
  double left = static_cast<double>(CenterX) - HalfWidth, right = static_cast<double>(CenterX) + HalfWidth;
  double low = static_cast<double>(CenterY) - HalfHeight, high = static_cast<double>(CenterY) + HalfHeight;
  const double viewLeft = left, viewRight = right, viewLow = low, viewHigh = high;
  auto clearsMark = [&](int u) { return mode == 0 || (mode == 1 && doc->Units[u].Layer != AlignmentLayer); };
  if (!HasRedrawArea) {
    if (mode < 2)
      for (int u = 1; u <= doc->UnitCount; ++u)
        if (clearsMark(u)) doc->Units[u].Flags &= ~UNIT_DRAWN;
  } else {
    // Units near the area are drawn too: their outlines reach into it. The
    // drawing is cut off as far out again (a cut changes the pixels along
    // it), so inside the area it comes out as in a whole pass.
    const int m = PaintMargin(*doc);
    const PointL lt = DcMap.ToLogical({RedrawArea.left - m, RedrawArea.top - m});
    const PointL rb = DcMap.ToLogical({RedrawArea.right + m, RedrawArea.bottom + m});
    dc->SetDeviceClippingRegion(wxRect(RedrawArea.left - 2 * m, RedrawArea.top - 2 * m,
                                       RedrawArea.right - RedrawArea.left + 4 * m,
                                       RedrawArea.bottom - RedrawArea.top + 4 * m));
    left = DeviceToMapX(lt.x);
    right = DeviceToMapX(rb.x);
    low = DeviceToMapY(rb.y);
    high = DeviceToMapY(lt.y);
    if (mode < 2 && doc->Geometry)
      for (int u = 1; u <= doc->UnitCount; ++u)
        if (clearsMark(u) && BoxOverlaps(doc->Geometry[u], left, right, low, high))
          doc->Units[u].Flags &= ~UNIT_DRAWN;
  }
  if (mode < 2 && doc->Accounts) {
    for (int a = 1; a <= doc->AccountCount; ++a) doc->Accounts[a].Flags &= ~1u;
  }

  if (!printer) {
    if (!SnapshotsValid) mode = 0;
    else if (mode == 1 || mode == 2) RestoreSnapshotOnScreen(mode);
    SnapshotsValid = 0;
  }
  RenderAbort = 0;
  LastPollMs = NowMs() - kPollSpacingMs;  // the first unit looks at the queue
  int counter = 0;
  // The copies while the pass runs take what changed since the one before;
  // the first takes all, so the window shows the back buffer after each. A
  // unit changed its box and the reach of its pens; anything else, anything.
  ChangedArea changed;
  const int reach = PaintMargin(*doc);
  auto count = [&](int32_t unit) {
    if (printer) return;
    if (unit > 0 && static_cast<size_t>(unit) < UnitRects.size()) {
      const RectL& r = UnitRects[static_cast<size_t>(unit)];
      if (r.left <= r.right && r.top <= r.bottom) {
        const PointL a = DcMap.ToDevice({r.left, r.top}), b = DcMap.ToDevice({r.right, r.bottom});
        changed.Add(RectL{a.x - reach, a.y - reach, b.x + reach + 1, b.y + reach + 1});
      }
    } else {
      changed.all = true;
    }
    if (++counter % kBlitEvery != 0) return;
    if (changed.all) BlitBackBuffer();
    else BlitBackBufferPart(changed.box);
    changed = ChangedArea{false};
  };
  bool ended = false;

  // One run over a layer's units; false when the pass must end at once.
  auto runLayer = [&](int L, bool roadEnds) {
    for (int u = FirstUnit[L]; u >= 1 && u <= doc->UnitCount; ++u) {
      if (RenderAbort) break;
      if (lost()) return false;
      RenderAbort = PollForEscape();
      if (lost()) return false;
      if (u > doc->UnitCount || doc->Units[u].Layer != L) break;
      if (roadEnds) {
        if (doc->Units[u].Flags & UNIT_DRAWN) {
          const UnitGeometry& g = doc->Geometry[u];
          OutsideRedrawArea = BoxOverlaps(g, left, right, low, high) ? 0 : 1;
          DrawRoadEnds(dc, u);
          count(u);
        }
        continue;
      }
      const UnitGeometry& g = doc->Geometry[u];
      if (!BoxOverlaps(g, viewLeft, viewRight, viewLow, viewHigh)) {
        if (HasRedrawArea) doc->Units[u].Flags &= ~UNIT_DRAWN;
        continue;
      }
      OutsideRedrawArea = BoxOverlaps(g, left, right, low, high) ? 0 : 1;
      if (L == AlignmentLayer && !IsUnitShown(u)) continue;
      switch (g.ShapeType) {
        case SHAPE_POINT: DrawPointUnit(dc, u, false); break;
        case SHAPE_LINE:
        case SHAPE_ROAD: DrawLineUnit(dc, u); break;
        case SHAPE_POLYGON4:
        case SHAPE_POLYGON: DrawPolygonUnit(dc, u); break;
        default: break;
      }
      count(u);
    }
    return true;
  };

  if (mode < 2) {
    for (int p = mode; p <= 51 && !ended; ++p) {
      const int L = p == 51 ? 0 : doc->DrawOrder[p];
      const bool shown = L >= 0 && L < kLayerSlots && FirstUnit[L] != 0 &&
                         (L == 0 || (doc->Layers[L].Flags & LAYER_DISPLAYED));
      if (shown) {
        if (!runLayer(L, false)) ended = true;
        else if ((doc->Layers[L].Flags & LAYER_SHAPE_MASK) == SHAPE_ROAD && !runLayer(L, true)) ended = true;
      }
      if (!ended && p == 0) CaptureSnapshotOnScreen(1);
    }
    if (!ended) CaptureSnapshotOnScreen(2);
  }
  OutsideRedrawArea = 0;

  // Annotation passes, in the order of the digits of the setting.
  int order = Program().SymbolDrawOrder;
  for (int k = 4; k >= 0 && !ended; --k) {
    int power = 1;
    for (int i = 0; i < k; ++i) power *= 10;
    const int d = order / power;
    order -= d * power;
    switch (d) {
      case 0:
        if (Flags & VF_SHOW_PUSHPINS)
          for (int i = 0; i < 500 && !RenderAbort; ++i)
            if ((doc->Pushpins[i].Flags & 0x100) && !(doc->Pushpins[i].Flags & 0x400)) DrawPushpin(dc, i);
        break;
      case 1: {
        ComputeLabelAnchors();
        LastShieldText.clear();
        ClearPlacedLabels();
        PrepareMapDC(dc);
        for (int p = 0; p <= 50 && !ended && !RenderAbort; ++p) {
          const int L = doc->DrawOrder[p];
          if (L < 1 || L >= kLayerSlots || FirstUnit[L] == 0 || !(doc->Layers[L].Flags & LAYER_DISPLAYED)) continue;
          for (int u = FirstUnit[L]; u <= doc->UnitCount && doc->Units[u].Layer == L; ++u) {
            if (RenderAbort) break;
            RenderAbort = PollForEscape();
            if (lost()) {
              ended = true;
              break;
            }
            const MapUnit& mu = doc->Units[u];
            if ((mu.Flags & UNIT_DRAWN) && (mu.CodeLabelShown || mu.NameLabelShown)) {
              DrawLabel(dc, u, false);
              count(0);
            }
          }
        }
        for (int i = 4; i <= doc->ItemCount && doc->Items && !ended && !RenderAbort; ++i) {
          const HierarchyItem& item = doc->Items[i];
          if (!(item.Flags & ITEM_DISPLAYED) || !item.NameLabelShown || item.Level <= 0) continue;
          // Only items with members drawn this time on the alignment layer.
          if (!ItemHasAlignmentMembers(i, true)) continue;
          RenderAbort = PollForEscape();
          if (lost()) {
            ended = true;
            break;
          }
          DrawLabel(dc, i, true);
          count(0);
        }
        break;
      }
      case 2:
        if (Flags & VF_SHOW_TEXT)
          for (int i = 0; i < 500 && !RenderAbort; ++i)
            if ((doc->Texts[i].Flags & 1) && !(doc->Texts[i].Flags & 2)) DrawTextObject(dc, i);
        break;
      case 3:
      case 4:
        if (Flags & VF_SHOW_SYMBOLS)
          for (int i = 0; i < 100 && !RenderAbort; ++i) {
            const MapSymbol& s = doc->Symbols[i];
            const bool picture = s.PenStyle == 11030;
            if (s.Kind > 0 && !(s.Flags & 2) && picture == (d == 4)) DrawShape(dc, i);
          }
        break;
      default:
        break;
    }
  }

  if (!ended && printer) DrawPageFrameAndTitles(*dc);
  if (!ended && !printer && Drawing && MemDC) {
    BlitBackBuffer();
    CaptureSnapshotOnScreen(0);
    if (Drawing && !RenderAbort) SnapshotsValid = BackBufferValid = 1;
    if (GraphicFormat != -1) {
      // The file-name part is cleaned before anything is written.
      const size_t b = GraphicPath.find_last_of('/');
      const std::string folder = b == std::string::npos ? std::string() : GraphicPath.substr(0, b + 1);
      const std::string name = b == std::string::npos ? GraphicPath : GraphicPath.substr(b + 1);
      zw::WriteProfileString(zw::kSettingsSection, "ImagePath", folder);
      GraphicPath = ComposeGraphicPath(folder, name);
      // The finished picture: after a partial pass only snapshot 0 holds it whole.
      PrepareDeviceDC(MemDC);
      RectL client;
      GetClientRectInclusive(&client);
      wxMemoryDC finished;
      finished.SelectObjectAsSource(Snapshots[0]);
      BTCImageData picture;
      if (picture.FromDC(finished, client.right - 1, client.bottom - 1, 0, 0)) {
        g_imageObject.Attach(picture);
        SavePictureReported(g_imageObject, GraphicPath, GraphicFormat);
      }
    }
  }
  GraphicFormat = -1;
  TrackKind = 0;
  CurrentTool = rememberedTool;
}

// --- events ---------------------------------------------------------------------

void CZonewrightView::BindRenderEvents() {
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
    wxPaintDC dc(this);
    PaintPending = 0;
    RectL client;
    GetClientRectInclusive(&client);
    if (FrontBuffer.IsOk()) {
      dc.DrawBitmap(FrontBuffer, 0, 0, false);
    } else {
      dc.SetBackground(*wxWHITE_BRUSH);
      dc.Clear();
    }
    // A new size (or no picture yet) is drawn afresh once the paint is done.
    const bool stale = !FrontBuffer.IsOk() || FrontBuffer.GetWidth() != client.right ||
                       FrontBuffer.GetHeight() != client.bottom;
    // Behind the print dialog the window shows its last picture; the first
    // paint after the job draws it afresh a moment later.
    if (PrintPrepared) return;
    if (RepaintAfterPrint) {
      RepaintAfterPrint = 0;
      StartTimer(IDT_REPAINT_AFTER_PRINT, 100);
    }
    if (stale && MapReady && !Drawing) Enqueue(*this, nullptr, true);
  });
  Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) {});
  SetTimerHandler(IDT_REDRAW_QUEUE, [this] { DrainRedrawQueue(); });
}
