/*
 * Draws the side panel's small pictures into 24-bit bitmaps and packs them into image lists. The
 * order in which a list is filled is its contract: trees address a picture by index arithmetic, so
 * a changed loop changes what they show. DrawIcon paints one hierarchy icon and also serves the
 * Layers list for its root picture. Pure white is the mask colour of the lists, which makes
 * untouched background transparent and is why light fills stay slightly off white.
 */
#include "sidepanel/HierarchyImages.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

namespace {

// The order fixes the image index: each kind takes six consecutive pictures, so kDistrict (2)
// starts at 12.
enum Kind { kRoot, kTerritory, kDistrict, kRegion };

wxColour KindColour(Kind kind) {
  switch (kind) {
    case kRoot: return wxColour(40, 110, 200);
    case kTerritory: return wxColour(60, 160, 70);
    case kDistrict: return wxColour(230, 180, 40);
    case kRegion: return wxColour(210, 100, 40);
  }
  return *wxBLACK;
}

// variant: 0 normal, 1 no members, 2 no territory; selected draws the open form.
void DrawIcon(wxDC& dc, Kind kind, int variant, bool selected, bool locked, bool alternate) {
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
  wxColour fill = KindColour(kind);
  if (variant == 1) fill = wxColour(175, 175, 175);
  const wxColour edge(40, 40, 40);
  // 250 instead of 255 keeps the hollow body opaque, because pure white is masked out; the kind's
  // colour moves to the dashed outline.
  const wxBrush body = variant == 2 ? wxBrush(wxColour(250, 250, 250)) : wxBrush(fill);
  const wxPen outline(variant == 2 ? fill : edge, 1, variant == 2 ? wxPENSTYLE_SHORT_DASH : wxPENSTYLE_SOLID);
  dc.SetPen(outline);
  dc.SetBrush(body);
  switch (kind) {
    case kRoot: {
      dc.DrawCircle(8, 8, 6);
      dc.SetPen(wxPen(variant == 2 ? fill : wxColour(230, 240, 255)));
      dc.DrawLine(2, 8, 15, 8);
      dc.DrawLine(8, 2, 8, 15);
      break;
    }
    case kTerritory: {
      dc.DrawRectangle(3, 4, 10, 9);
      if (selected) {
        dc.SetPen(wxPen(edge, 2));
        dc.DrawLine(5, 9, 8, 11);
        dc.DrawLine(8, 11, 12, 5);
      }
      break;
    }
    case kDistrict:
    case kRegion: {
      // A folder; the region's is a stack of two.
      const int off = kind == kRegion ? 2 : 0;
      if (kind == kRegion) {
        dc.DrawRectangle(4, 2, 11, 9);
      }
      // The offset lowers the tab and body of a region but not the bottom edge: 5 + 9 for a
      // district and 7 + 7 for a region both end at 14.
      wxPoint tab[] = {{1, 4 + off}, {5, 4 + off}, {6, 5 + off}, {6, 5 + off}};
      dc.DrawPolygon(3, tab);
      dc.DrawRectangle(1, 5 + off, 12, 9 - off);
      if (selected) {
        dc.SetBrush(wxBrush(wxColour(255, 255, 255)));
        dc.DrawRectangle(3, 7 + off, 8, 2);
      }
      break;
    }
  }
  if (selected && kind != kTerritory) {
    dc.SetPen(wxPen(wxColour(0, 0, 160)));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(0, 0, 16, 16);
  }
  if (locked) {
    dc.SetPen(wxPen(wxColour(20, 20, 20)));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    // The shackle comes first, since the filled lock body then covers its lower part.
    dc.DrawRectangle(11, 9, 4, 4);
    dc.SetBrush(wxBrush(wxColour(200, 160, 0)));
    dc.DrawRectangle(10, 11, 6, 5);
  }
  if (alternate) {
    dc.SetPen(wxPen(wxColour(150, 40, 170)));
    dc.SetBrush(wxBrush(wxColour(150, 40, 170)));
    // Top right, clear of the lock at the bottom right, so an icon can show both marks.
    wxPoint corner[] = {{10, 0}, {15, 0}, {15, 5}};
    dc.DrawPolygon(3, corner);
  }
}

}  // namespace

std::unique_ptr<wxImageList> MakeHierarchyImages() {
  auto list = std::make_unique<wxImageList>(16, 16, true, 96);
  for (int block = 0; block < 4; ++block) {  // plain, locked, alternate, alternate locked
    for (int kind = 0; kind < 4; ++kind) {
      for (int i = 0; i < 6; ++i) {
        wxBitmap bitmap(16, 16, 24);
        {
          // The inner scope ends the DC before the bitmap is added; a bitmap still selected into a
          // DC must not be used elsewhere.
          wxMemoryDC dc(bitmap);
          // The index is block * 24 + kind * 6 + i. For example 39 is block 1, kind 2, i 3: a
          // locked district of variant 1 (3 / 2), selected (3 % 2).
          DrawIcon(dc, static_cast<Kind>(kind), i / 2, (i % 2) == 1, block == 1 || block == 3, block >= 2);
        }
        list->Add(bitmap, *wxWHITE);
      }
    }
  }
  return list;
}

std::unique_ptr<wxImageList> MakeCheckStateImages() {
  auto list = std::make_unique<wxImageList>(12, 12, true, 5);
  for (int state = 0; state < 5; ++state) {
    wxBitmap bitmap(12, 12, 24);
    {
      wxMemoryDC dc(bitmap);
      dc.SetBackground(*wxWHITE_BRUSH);
      dc.Clear();
      if (state > 0) {
        dc.SetPen(wxPen(wxColour(90, 90, 90)));
        // 254 keeps the box interior opaque under the white mask.
        dc.SetBrush(wxBrush(wxColour(254, 254, 254)));
        dc.DrawRectangle(0, 0, 11, 11);
      }
      if (state >= 2) {
        const wxColour mark = state == 2 ? wxColour(0, 70, 220) : state == 3 ? wxColour(140, 140, 140)
                                                                               : wxColour(220, 0, 0);
        dc.SetPen(wxPen(mark, 2));
        dc.DrawLine(2, 5, 4, 8);
        dc.DrawLine(4, 8, 9, 2);
      }
    }
    list->Add(bitmap, *wxWHITE);
  }
  return list;
}

std::unique_ptr<wxImageList> MakeLayerImages() {
  auto list = std::make_unique<wxImageList>(16, 16, true, 3);
  // Image 0 stays all white and is therefore fully transparent.
  for (int image = 0; image < 3; ++image) {
    wxBitmap bitmap(16, 16, 24);
    {
      wxMemoryDC dc(bitmap);
      dc.SetBackground(*wxWHITE_BRUSH);
      dc.Clear();
      if (image == 1) {
        // Two stacked sheets, the upper one tinted.
        dc.SetPen(wxPen(wxColour(60, 60, 60)));
        dc.SetBrush(wxBrush(wxColour(200, 200, 200)));
        wxPoint lower[] = {{1, 10}, {8, 7}, {15, 10}, {8, 13}};
        dc.DrawPolygon(4, lower);
        dc.SetBrush(wxBrush(wxColour(90, 170, 90)));
        wxPoint upper[] = {{1, 6}, {8, 3}, {15, 6}, {8, 9}};
        dc.DrawPolygon(4, upper);
      } else if (image == 2) {
        DrawIcon(dc, kRoot, 0, false, false, false);
      }
    }
    list->Add(bitmap, *wxWHITE);
  }
  return list;
}
