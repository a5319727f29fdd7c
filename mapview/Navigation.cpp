// Moving the visible map: zoom to the full extent, to a unit, to a hierarchy
// item and back to the full view, the scroll bars and the wheel. A scroll
// never renders while it lasts: the window shows a shifted copy, and at its
// end the layer snapshots are shifted too and the view is drawn afresh.
#include "mapview/Navigation.h"

#include <wx/dcmemory.h>
#include <wx/event.h>
#include <wx/scrolwin.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "document/Globals.h"
#include "document/ZonewrightDoc.h"
#include "mapview/ViewLifecycle.h"
#include "document/ViewDocument.h"
#include "mapview/ZonewrightView.h"
#include "platform/Settings.h"
#include "platform/UiServices.h"
#include "resources/CommandIds.h"
#include "resources/StringTable.h"

namespace vm = zw::viewmap;

namespace {

// Views built without a document work on the program's one document.
// The framework's page on the 10,000 scale: a tenth of it.
constexpr int32_t kWheelLimit = vm::kScrollTotal - vm::kScrollTotal / 10;

struct Box {
  double minX = DBL_MAX, maxX = -DBL_MAX, minY = DBL_MAX, maxY = -DBL_MAX;
  bool Empty() const { return !(minX <= maxX && minY <= maxY); }
  void Add(const UnitGeometry& g) {
    minX = std::min<double>(minX, g.MinX);
    maxX = std::max<double>(maxX, g.MaxX);
    minY = std::min<double>(minY, g.MinY);
    maxY = std::max<double>(maxY, g.MaxY);
  }
};

bool ValidUnit(const CZonewrightDoc* doc, int32_t unit) {
  return doc && doc->Units && doc->Geometry && unit >= 1 && unit <= doc->UnitCount && unit < kAccountBase;
}

bool ValidItem(const CZonewrightDoc& doc, int item) { return doc.Items && item >= 0 && item <= doc.ItemCount; }

// Whether the walk up from `from` while the level is below the item's level
// reaches the item.
bool ReachesItem(const CZonewrightDoc& doc, int from, int item) {
  if (!ValidItem(doc, item)) return false;
  const int level = doc.Items[item].Level;
  int i = from;
  for (int steps = 0; steps <= doc.ItemCount + 1 && ValidItem(doc, i); ++steps) {
    if (doc.Items[i].Level >= level || i == 0) return i == item;
    i = doc.Items[i].Parent;
  }
  return false;
}

// The units of the alignment layer, ids first..last.
bool AlignmentRange(const CZonewrightView& v, const CZonewrightDoc& doc, int32_t* first, int32_t* last) {
  const int L = v.AlignmentLayer;
  if (L < 1 || L >= kLayerSlots) return false;
  int32_t u = v.FirstUnit[L];
  if (u < 1 || u > doc.UnitCount || doc.Units[u].Layer != L) return false;
  *first = u;
  while (u + 1 <= doc.UnitCount && doc.Units[u + 1].Layer == L) ++u;
  *last = u;
  return true;
}

double ExtentWidth(const float e[4]) { return static_cast<double>(e[1]) - e[0]; }
double ExtentHeight(const float e[4]) { return static_cast<double>(e[3]) - e[2]; }

bool UsableZoom(double z) { return std::isfinite(z) && z > 0 && z < FLT_MAX; }

void MarkModified(CZonewrightView& v) {
  if (CZonewrightDoc* doc = DocOf(v)) doc->MarkModified();
}

int ScrollCodeOf(wxEventType type) {
  if (type == wxEVT_SCROLLWIN_LINEUP) return SB_LINEUP;
  if (type == wxEVT_SCROLLWIN_LINEDOWN) return SB_LINEDOWN;
  if (type == wxEVT_SCROLLWIN_PAGEUP) return SB_PAGEUP;
  if (type == wxEVT_SCROLLWIN_PAGEDOWN) return SB_PAGEDOWN;
  if (type == wxEVT_SCROLLWIN_THUMBTRACK) return SB_THUMBTRACK;
  if (type == wxEVT_SCROLLWIN_THUMBRELEASE) return SB_ENDSCROLL;
  if (type == wxEVT_SCROLLWIN_TOP) return SB_TOP;
  if (type == wxEVT_SCROLLWIN_BOTTOM) return SB_BOTTOM;
  return -1;
}

// Sits on top of the view's handler chain: the scrolled window would move its
// contents itself on scroll and wheel events.
class NavigationEvents : public wxEvtHandler {
 public:
  explicit NavigationEvents(CZonewrightView* view) : view_(view) {}

  bool ProcessEvent(wxEvent& event) override {
    const wxEventType type = event.GetEventType();
    if (event.GetEventObject() == view_) {
      const int code = ScrollCodeOf(type);
      if (code >= 0) {
        auto& scroll = static_cast<wxScrollWinEvent&>(event);
        const bool horizontal = scroll.GetOrientation() == wxHORIZONTAL;
        Scroll(horizontal, code, scroll.GetPosition());
        // The bars give no end of a step or a page; the step ends at once.
        if (code != SB_THUMBTRACK && code != SB_ENDSCROLL) Scroll(horizontal, SB_ENDSCROLL, 0);
        return true;
      }
      if (type == wxEVT_MOUSEWHEEL) {
        auto& wheel = static_cast<wxMouseEvent&>(event);
        if (wheel.GetWheelAxis() == wxMOUSE_WHEEL_VERTICAL) {
          const int delta = std::clamp(wheel.GetWheelRotation(), -32768, 32767);
          view_->OnMouseWheel(0, static_cast<int16_t>(delta));
        }
        return true;
      }
    }
    return wxEvtHandler::ProcessEvent(event);
  }

 private:
  void Scroll(bool horizontal, int code, int position) {
    if (horizontal) view_->OnHScroll(code, position);
    else view_->OnVScroll(code, position);
  }
  CZonewrightView* view_;
};

}  // namespace

// --- redraw requests of objects ---------------------------------------------------

void CZonewrightView::InvalidateMapObject(int32_t id) {
  CZonewrightDoc* doc = DocOf(*this);
  if (id == 0 || !doc) return;
  float x1, y1, x2, y2;  // top-left and bottom-right in map units
  if (id >= kAccountBase) {
    const int a = id - kAccountBase;
    if (!doc->Accounts || a < 1 || a > doc->AccountCount) return;
    const float* p = doc->Accounts[a].Position;
    x1 = p[0] - p[2], y1 = p[1] + p[3], x2 = p[0] + p[2], y2 = p[1] - p[3];
  } else {
    if (!ValidUnit(doc, id)) return;
    const UnitGeometry& g = doc->Geometry[id];
    x1 = g.MinX, y1 = g.MaxY, x2 = g.MaxX, y2 = g.MinY;
  }
  PrepareMapDC(nullptr);
  const PointL a = DcMap.ToDevice(MapToDevice(x1, y1));
  const PointL b = DcMap.ToDevice(MapToDevice(x2, y2));
  // A pixel of margin each way: outlines reach past the box's last pixel.
  RequestRedraw(RectL{std::min(a.x, b.x) - 2, std::min(a.y, b.y) - 2, std::max(a.x, b.x) + 2,
                      std::max(a.y, b.y) + 2},
                true);
}

RectL CZonewrightView::GetItemScreenRect(int item) {
  RectL r{32767, 32767, -32767, -32767};
  CZonewrightDoc* doc = DocOf(*this);
  int32_t first = 0, last = -1;
  if (!doc || !doc->Units || !ValidItem(*doc, item) || !AlignmentRange(*this, *doc, &first, &last)) return r;
  for (int32_t u = first; u <= last; ++u) {
    if (!(doc->Units[u].Flags & UNIT_DRAWN) || static_cast<size_t>(u) >= UnitRects.size()) continue;
    if (!ReachesItem(*doc, doc->Units[u].Item, item)) continue;
    const RectL& add = UnitRects[static_cast<size_t>(u)];
    if (add.right <= add.left || add.bottom <= add.top) continue;
    if (r.right <= r.left || r.bottom <= r.top) {
      r = add;
      continue;
    }
    r.left = std::min(r.left, add.left);
    r.top = std::min(r.top, add.top);
    r.right = std::max(r.right, add.right);
    r.bottom = std::max(r.bottom, add.bottom);
  }
  return r;
}

// --- zooming ----------------------------------------------------------------------

void CZonewrightView::ZoomToFullExtent(bool recentre) {
  CZonewrightDoc* doc = DocOf(*this);
  if (!doc || !doc->Items || !doc->Units || !doc->Geometry) return;
  const bool allStates = zw::GetSetting("DisplayAKHI", 0) != 0;
  const int32_t level = CurrentLevel;

  auto collect = [&](bool withAllStates) {
    Box box;
    int guard = 0;
    for (int i = doc->NextItem(0); i > 0 && guard <= doc->ItemCount; i = doc->NextItem(i), ++guard) {
      const HierarchyItem& it = doc->Items[i];
      if (it.Level != LEVEL_TERRITORY || !(it.Flags & ITEM_DISPLAYED)) continue;
      uint32_t m = it.FirstChild;
      for (int steps = 0; m != 0 && steps <= doc->UnitCount + doc->AccountCount; ++steps) {
        if (m >= static_cast<uint32_t>(kAccountBase)) {
          const int a = static_cast<int>(m) - kAccountBase;
          m = doc->Accounts && a >= 1 && a <= doc->AccountCount ? doc->Accounts[a].NextMember : 0;
          continue;
        }
        const int32_t u = static_cast<int32_t>(m);
        if (!ValidUnit(doc, u)) break;
        const UnitGeometry& g = doc->Geometry[u];
        if (doc->Units[u].Layer == AlignmentLayer && doc->CanUserAccessUnit(u) &&
            (withAllStates || (g.StateCode != 2 && g.StateCode != 15)))
          box.Add(g);
        m = doc->Units[u].NextMember;
      }
    }
    return box;
  };

  Box box = collect(allStates);
  if (box.Empty() && !allStates) box = collect(true);
  doc->MarkModified();
  if (box.Empty()) {
    Extent[0] = Extent[1] = Extent[2] = Extent[3] = 0;
    CenterX = CenterY = 0;
    Zoom = 1.0f;
    if (recentre) RequestRedraw(nullptr, true);
    CurrentLevel = level;
    return;
  }
  Extent[0] = static_cast<float>(box.minX);
  Extent[1] = static_cast<float>(box.maxX);
  Extent[2] = static_cast<float>(box.minY);
  Extent[3] = static_cast<float>(box.maxY);
  if (recentre) {
    Zoom = 0.9f;
    CenterX = static_cast<float>((box.minX + box.maxX) * 0.5);
    CenterY = static_cast<float>((box.minY + box.maxY) * 0.5);
  }
  RememberView();
  if (AlignmentLayer != AccountsLayer) {
    if (doc->Accounts) {
      for (int32_t a = 1; a <= doc->AccountCount; ++a) {
        Account& account = doc->Accounts[a];
        HitTestAllLayers(account.Position[0], account.Position[1], false, true);
        if (AlignmentLayer >= 0 && AlignmentLayer < kLayerSlots)
          account.ContainingUnit = static_cast<uint32_t>(HitUnit[AlignmentLayer]);
      }
    }
    AccountsLayer = AlignmentLayer;
  }
  if (recentre) RequestRedraw(nullptr, true);
  CurrentLevel = level;
}

void CZonewrightView::ZoomToUnit(int32_t u) {
  CZonewrightDoc* doc = DocOf(*this);
  if (!ValidUnit(doc, u)) return;
  const int layer = doc->Units[u].Layer;
  if (layer >= 0 && layer < kLayerSlots && !(doc->Layers[layer].Flags & LAYER_DISPLAYED)) {
    if (zw::Ui().MessageBox(zw::LoadString(306), zw::LoadString(101), zw::MsgButtons::YesNo,
                            zw::MsgIcon::Question) != zw::ID_MSG_YES)
      return;
    doc->Layers[layer].Flags |= LAYER_DISPLAYED;
    Around().FillLayerTree(true);
  }
  RememberView();
  const UnitGeometry& g = doc->Geometry[u];
  CenterX = g.LabelX;
  CenterY = g.LabelY;
  const double ew = ExtentWidth(Extent), eh = ExtentHeight(Extent);
  double w = static_cast<double>(g.MaxX) - g.MinX, h = static_cast<double>(g.MaxY) - g.MinY;
  // A point, a single-part marker or a box of no size zooms to one percent
  // of the extent instead of dividing by zero.
  if (g.ShapeType == SHAPE_POINT || (doc->Units[u].Flags & UNIT_SINGLE_PART) || !(w > 0)) w = ew * 0.01;
  if (g.ShapeType == SHAPE_POINT || (doc->Units[u].Flags & UNIT_SINGLE_PART) || !(h > 0)) h = eh * 0.01;
  RectL client;
  GetClientRectInclusive(&client);
  const double R = client.right, B = client.bottom;
  const double z = h / B <= w / R ? ew / w * 0.9 : eh / h * 0.9;
  if (UsableZoom(z)) Zoom = static_cast<float>(z);
  doc->MarkModified();
  RequestRedraw(nullptr, true);
}

void CZonewrightView::ZoomToHierarchyItem(int item) {
  CZonewrightDoc* doc = DocOf(*this);
  int32_t first = 0, last = -1;
  if (!doc || !doc->Units || !doc->Geometry || !ValidItem(*doc, item)) return;
  Box box;
  if (AlignmentRange(*this, *doc, &first, &last))
    for (int32_t u = first; u <= last; ++u)
      if (ReachesItem(*doc, doc->Units[u].Item, item)) box.Add(doc->Geometry[u]);
  // An item without units on the alignment layer has nothing to zoom to.
  if (box.Empty()) return;
  CenterX = static_cast<float>((box.minX + box.maxX) * 0.5);
  CenterY = static_cast<float>((box.minY + box.maxY) * 0.5);
  RectL client;
  GetClientRectInclusive(&client);
  const double a = static_cast<double>(client.bottom) / client.right;
  const double ew = ExtentWidth(Extent), eh = ExtentHeight(Extent);
  double bw = box.maxX - box.minX, bh = box.maxY - box.minY;
  if (!(bw > 0)) bw = ew * 0.01;
  if (!(bh > 0)) bh = eh * 0.01;
  double zx, zy;
  if (eh / ew < a) {
    zx = ew / bw;
    zy = ew * a / bh;
  } else {
    zx = (eh / a) / bw;
    zy = eh / bh;
  }
  const double z = std::min(zx, zy) * 0.9;
  if (UsableZoom(z)) Zoom = static_cast<float>(z);
  doc->MarkModified();
  RequestRedraw(nullptr, true);
}

void CZonewrightView::RememberView() {
  PrevZoom = Zoom;
  PrevCenterX = CenterX;
  PrevCenterY = CenterY;
}

void CZonewrightView::ViewMoved() {
  MarkModified(*this);
  RequestRedraw(nullptr, true);
}

void CZonewrightView::RestoreFullView() {
  RememberView();
  Zoom = 0.9f;
  CenterX = static_cast<float>((static_cast<double>(Extent[0]) + Extent[1]) * 0.5);
  CenterY = static_cast<float>((static_cast<double>(Extent[2]) + Extent[3]) * 0.5);
  MarkModified(*this);
  RequestRedraw(nullptr, true);
}

bool CZonewrightView::HideInaccessibleItems() {
  CZonewrightDoc* doc = DocOf(*this);
  if (!doc || !doc->Items || !doc->Locked) return false;
  if (HierarchySlot != 0 && doc->CurrentUser != 0) return false;
  bool hidden = false;
  for (int i = 1; i <= doc->ItemCount; ++i) {
    HierarchyItem& it = doc->Items[i];
    if (it.Level != LEVEL_TERRITORY || doc->CanUserAccessItem(i)) continue;
    if (it.Flags & ITEM_DISPLAYED) hidden = true;
    it.Flags &= ~static_cast<uint32_t>(ITEM_DISPLAYED);
  }
  return hidden;
}

// --- scrolling --------------------------------------------------------------------

namespace {

// How soon a scroll end that came during a pass is tried again.
constexpr int kDeferredEndMs = 20;

void ScrollStep(CZonewrightView& v, bool horizontal, int code, int position) {
  CZonewrightView::ScrollTrack& s = horizontal ? v.HScrollTrack : v.VScrollTrack;
  if (s.busy) return;
  // Nothing moves the map under a running pass: a step is dropped, and the
  // end of a scroll that began before the pass waits until the pass is done.
  if (v.Drawing) {
    if (code == SB_ENDSCROLL && s.Open()) v.StartTimer(IDT_WHEEL_END, kDeferredEndMs);
    return;
  }
  s.busy = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{s.busy};

  if (code != SB_ENDSCROLL && !s.snapshotTaken) {
    v.CapturePanSnapshot();
    s.snapshotTaken = true;
  }
  const int32_t P = horizontal ? v.HScrollPage : v.VScrollPage;
  const int32_t Q = horizontal ? v.HScrollPos : v.VScrollPos;
  int32_t d = 0;
  switch (code) {
    case SB_LINEUP: d = std::min(P / 64, Q); break;
    case SB_LINEDOWN: d = std::max(-(P / 64), Q + P - vm::kScrollTotal); break;
    case SB_PAGEUP: d = std::min(P, Q); break;
    case SB_PAGEDOWN: d = std::max(-P, Q + P - vm::kScrollTotal); break;
    case SB_THUMBTRACK: d = (horizontal ? v.HScrollPos : v.VScrollPos) - position; break;
    default: break;
  }
  RectL client;
  v.GetClientRectInclusive(&client);
  s.amount += d;
  const double size = horizontal ? client.right : client.bottom;
  // No page (no map yet) means nothing can move.
  const int32_t o = P > 0 ? static_cast<int32_t>(std::trunc(size * s.amount / P)) : 0;
  if (d != 0) {
    if (horizontal) v.ScrollPanSnapshot(o, 0);
    else v.ScrollPanSnapshot(0, o);
  }
  if (code == SB_ENDSCROLL) {
    if (s.snapshotTaken) v.PanSnapshot = wxNullBitmap;
    s.snapshotTaken = false;
    if (s.amount != 0) {
      if (horizontal) v.ShiftSnapshots(o, 0);
      else v.ShiftSnapshots(0, o);
      v.RememberView();
      if (horizontal) {
        if (v.Scale != 0) v.CenterX = static_cast<float>(v.CenterX - o / static_cast<double>(v.Scale));
      } else {
        if (v.Scale != 0) v.CenterY = static_cast<float>(v.CenterY + o / static_cast<double>(v.Scale));
      }
      s.amount = 0;
      MarkModified(v);
      v.BackBufferValid = 0;
      // The whole view, not only the uncovered strip: the map rounds its
      // points towards the window's centre, so the picture moved by whole
      // pixels is not quite the picture at the moved centre, and a strip or
      // a later redrawn rectangle would meet it with one-pixel steps. Until
      // the drawing is done the window and the snapshots hold the moved copy.
      v.RequestRedraw(nullptr, true);
      return;
    }
  }
  const int32_t pos = Q - d;
  if (horizontal) v.HScrollPos = pos;
  else v.VScrollPos = pos;
  if (v.GetHandle()) v.SetScrollPos(horizontal ? wxHORIZONTAL : wxVERTICAL, pos, true);
}

}  // namespace

void CZonewrightView::OnHScroll(int code, int position) { ScrollStep(*this, true, code, position); }

void CZonewrightView::OnVScroll(int code, int position) { ScrollStep(*this, false, code, position); }

bool CZonewrightView::OnMouseWheel(int, int16_t delta) {
  if (WheelBusy || Drawing) return false;
  WheelBusy = true;
  WheelScrolling = 1;
  const int32_t position = std::clamp<int32_t>(VScrollPos - delta, 0, kWheelLimit);
  OnVScroll(SB_THUMBTRACK, position);
  StartTimer(IDT_WHEEL_END, 250);
  WheelBusy = false;
  return false;
}

void CZonewrightView::CapturePanSnapshot() {
  // The map tip belongs to the picture being moved: it goes.
  KillTimer(IDT_MAP_TIP);
  MapTipShown = 0;
  RectL client;
  GetClientRectInclusive(&client);
  TrackRect = RectL{client.left, client.top, client.right - 1, client.bottom - 1};
  // The copy has the size of the buffers (a pixel more than the window each
  // way), so the moved copy stays what the shifted snapshots will hold.
  const int w = std::max(1, client.right), h = std::max(1, client.bottom);
  PanSnapshot = wxBitmap(w, h, 24);
  wxMemoryDC to(PanSnapshot);
  to.SetBackground(*wxWHITE_BRUSH);
  to.Clear();
  const wxBitmap& source = SnapshotsValid && Snapshots[0].IsOk() ? Snapshots[0] : FrontBuffer;
  if (source.IsOk()) {
    wxMemoryDC from;
    from.SelectObjectAsSource(source);
    to.Blit(0, 0, std::min(w, source.GetWidth()), std::min(h, source.GetHeight()), &from, 0, 0, wxCOPY);
  }
}

void CZonewrightView::ScrollPanSnapshot(int dx, int dy) {
  if (!PanSnapshot.IsOk()) return;
  RectL c;
  GetClientRectInclusive(&c);
  const int w = std::max(1, c.right), h = std::max(1, c.bottom);
  // The window shows the front buffer: the moved copy goes there.
  if (!FrontBuffer.IsOk() || FrontBuffer.GetWidth() != w || FrontBuffer.GetHeight() != h)
    FrontBuffer = wxBitmap(w, h, 24);
  {
    wxMemoryDC front(FrontBuffer);
    wxMemoryDC from;
    from.SelectObjectAsSource(PanSnapshot);
    front.Blit(dx, dy, PanSnapshot.GetWidth(), PanSnapshot.GetHeight(), &from, 0, 0, wxCOPY);
    front.SetBrush(*wxWHITE_BRUSH);
    front.SetPen(*wxWHITE_PEN);
    auto blank = [&front](int l, int t, int r, int b) {
      if (r > l && b > t) front.DrawRectangle(l, t, r - l, b - t);
    };
    if (dx >= 0) blank(c.left - 1, c.top - 1, TrackRect.left + dx, c.bottom + 1);
    else blank(TrackRect.right + dx, c.top - 1, c.right + 1, c.bottom + 1);
    if (dy >= 0) blank(c.left - 1, c.top - 1, c.right + 1, TrackRect.top + dy);
    else blank(c.left - 1, TrackRect.bottom + dy, c.right + 1, c.bottom + 1);
  }
  if (GetHandle()) {
    Refresh(false);
    Update();
  }
}

void CZonewrightView::ShiftSnapshots(int dx, int dy) {
  CreateMemoryDC();
  if (MemDC) {
    for (int i : {1, 2, 0}) {
      if (!Snapshots[i].IsOk()) continue;
      {
        wxMemoryDC from;
        from.SelectObjectAsSource(Snapshots[i]);
        MemDC->Blit(dx, dy, Snapshots[i].GetWidth(), Snapshots[i].GetHeight(), &from, 0, 0, wxCOPY);
      }
      CaptureSnapshot(i);
    }
  }
  ReleaseMemoryDC();
  // The pixel mapping of the back buffer stays in force: the scroll end turns
  // its pixel offset into map units with it.
  PrepareDeviceDC(nullptr);
}

void CZonewrightView::BindNavigationEvents() {
  if (!NavigationHandler) {
    auto* handler = new NavigationEvents(this);
    PushEventHandler(handler);
    NavigationHandler = std::shared_ptr<wxEvtHandler>(handler, [this](wxEvtHandler* h) {
      RemoveEventHandler(h);
      delete h;
    });
  }
  // Ends the wheel's scroll, and any scroll whose end came while a pass drew.
  SetTimerHandler(IDT_WHEEL_END, [this] {
    if (Drawing) {
      StartTimer(IDT_WHEEL_END, kDeferredEndMs);
      return;
    }
    if (HScrollTrack.Open()) OnHScroll(SB_ENDSCROLL, 0);
    OnVScroll(SB_ENDSCROLL, 0);
    WheelScrolling = 0;
  });
}
