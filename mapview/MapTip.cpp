// The map tip: once the pointer has rested half a second on the map, the
// code or the name of the unit under it stands in a pale yellow box beside
// the pointer. It is drawn into the front buffer the window shows, with
// what it covers saved, so that it goes again without a redraw.
#include <wx/dcmemory.h>

#include "document/ViewDocument.h"
#include "mapview/MouseInput.h"
#include "mapview/ViewLifecycle.h"
#include "mapview/ZonewrightView.h"
#include "platform/Text.h"
#include "platform/gui/ColourRef.h"
#include "platform/gui/FontConversion.h"

namespace {

constexpr COLORREF kTipColour = 0xA0FFFF;  // pale yellow
const wxPoint kTipOffset(20, 20);

void RefreshArea(CZonewrightView& v, const RectL& r) {
  if (v.GetHandle()) v.RefreshRect(wxRect(r.left, r.top, r.right - r.left, r.bottom - r.top), false);
}

}  // namespace

void CZonewrightView::OnMapTipTimer() {
  CZonewrightDoc* doc = DocOf(*this);
  if (!doc || !doc->Units || doc->UnitCount == 0 || !MapReady || Drawing) return;
  HitTestAtPointer();
  int32_t id = HitUnit[0];
  if (id == 0 && AlignmentLayer >= 0 && AlignmentLayer < kLayerSlots) id = HitUnit[AlignmentLayer];
  if (id == 0) return;
  // A unit gets its tip only when the last drawing showed it.
  if (id < kAccountBase && (id > doc->UnitCount || !(doc->Units[id].Flags & UNIT_DRAWN))) return;
  ShowMapTip(id);
}

void CZonewrightView::ShowMapTip(int32_t id) {
  CZonewrightDoc* doc = DocOf(*this);
  if (!doc || !FrontBuffer.IsOk() || id <= 0 || id >= kAccountBase) return;  // no point objects here
  ReadUnitRecord(id);
  if (UnitReadPos == kUnitEnded) return;  // a record not readable whole has no tip
  RectL client;
  GetClientRectInclusive(&client);
  const wxPoint pointer(g_ptDevice.x, g_ptDevice.y);
  if (pointer.x < client.left || pointer.y < client.top || pointer.x > client.right || pointer.y > client.bottom)
    return;
  wxPoint p = pointer + kTipOffset;
  Flags &= ~VF_INSTANT_QUERY_OPTION;
  const wxString text = (Flags & VF_QUERY_CODE) ? zw::FieldString(CurUnitRec.Code) : zw::FieldString(CurUnitRec.Name);
  wxMemoryDC dc(FrontBuffer);
  dc.SetFont(zw::FontFromLogFont(zw::MakeLogFont("Arial", -12)));
  const wxSize extent = dc.GetTextExtent(text);
  RectL box{p.x - 3, p.y - 1, p.x + extent.x + 3, p.y + extent.y + 2};
  // Near the right or bottom edge the tip goes to the other side.
  if (box.right > client.right) {
    const int shift = extent.x + 24;
    box.left -= shift, box.right -= shift, p.x -= shift;
  }
  if (box.bottom > client.bottom) {
    const int shift = extent.y + 24;
    box.top -= shift, box.bottom -= shift, p.y -= shift;
  }
  SaveTipBackground(box);
  dc.SetPen(*wxBLACK_PEN);
  dc.SetBrush(wxBrush(zw::ColourOf(kTipColour)));
  dc.DrawRectangle(box.left, box.top, box.right - box.left, box.bottom - box.top);
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  dc.SetTextForeground(*wxBLACK);
  dc.DrawText(text, p);
  RefreshArea(*this, PageRect);
}

void CZonewrightView::SaveTipBackground(const RectL& box) {
  PageRect = RectL{box.left - 1, box.top - 1, box.right + 1, box.bottom + 1};
  const int w = PageRect.right - PageRect.left, h = PageRect.bottom - PageRect.top;
  PanSnapshot = wxBitmap(std::max(1, w), std::max(1, h), 24);
  wxMemoryDC to(PanSnapshot);
  to.SetBackground(*wxWHITE_BRUSH);
  to.Clear();
  if (FrontBuffer.IsOk()) {
    wxMemoryDC from;
    from.SelectObjectAsSource(FrontBuffer);
    to.Blit(0, 0, w, h, &from, PageRect.left, PageRect.top, wxCOPY);
  }
  MapTipShown = 1;
  TipBackgroundValid = 1;
}

void CZonewrightView::HideMapTip() {
  const bool shown = MapTipShown && PanSnapshot.IsOk(), saved = TipBackgroundValid;
  // Cleared first: the redraw below hides no tip again.
  MapTipShown = 0;
  TipBackgroundValid = 0;
  if (!shown) return;
  if (saved && FrontBuffer.IsOk()) {
    wxMemoryDC to(FrontBuffer);
    wxMemoryDC from;
    from.SelectObjectAsSource(PanSnapshot);
    to.Blit(PageRect.left, PageRect.top, PanSnapshot.GetWidth(), PanSnapshot.GetHeight(), &from, 0, 0, wxCOPY);
    to.SelectObject(wxNullBitmap);
    RefreshArea(*this, PageRect);
  }
  PanSnapshot = wxBitmap();
  if (!saved) RequestRedraw(PageRect, false);
}
