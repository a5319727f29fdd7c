// The dialog pictures, drawn in code on white.
#include "platform/gui/DialogBitmaps.h"

#include <wx/dcmemory.h>
#include <wx/graphics.h>

#include <map>

#include "platform/gui/FontConversion.h"
#include "platform/gui/PictureCanvas.h"

namespace zw {
namespace {

const wxColour kNavy(0, 0, 128);

struct Canvas : PictureCanvas {
  Canvas(int width, int height) : PictureCanvas(width, height, *wxWHITE) {
    // Hard edges: a blended edge pixel would be neither the picture nor
    // the transparent white around it.
    if (wxGraphicsContext* gc = dc.GetGraphicsContext()) gc->SetAntialiasMode(wxANTIALIAS_NONE);
  }
};

// The little picture at the left of a title, in a 24 by 24 square at (x, y).
void TitleIcon(Canvas& c, int id, int x, int y) {
  wxDC& dc = c.dc;
  switch (id) {
    case 332: {  // the start: a map of four territories
      const wxColour colours[] = {{230, 120, 110}, {120, 190, 120}, {120, 150, 230}, {240, 210, 90}};
      for (int i = 0; i < 4; ++i) {
        c.Fill(colours[i]);
        dc.DrawRectangle(x + 1 + (i % 2) * 11, y + 1 + (i / 2) * 11, 12, 12);
      }
      break;
    }
    case 286:  // a new document: a page with a folded corner
      c.Fill(*wxWHITE);
      c.Poly({{x + 4, y + 1}, {x + 15, y + 1}, {x + 20, y + 6}, {x + 20, y + 22}, {x + 4, y + 22}});
      dc.DrawLine(x + 15, y + 1, x + 15, y + 6);
      dc.DrawLine(x + 15, y + 6, x + 20, y + 6);
      c.Fill(wxColour(230, 120, 110));
      dc.DrawRectangle(x + 7, y + 10, 10, 9);
      break;
    case 285:  // the hierarchy: one box over three
      dc.DrawLine(x + 12, y + 7, x + 12, y + 12);
      dc.DrawLine(x + 3, y + 12, x + 21, y + 12);
      for (int i = 0; i < 3; ++i) dc.DrawLine(x + 3 + i * 9, y + 12, x + 3 + i * 9, y + 16);
      c.Fill(wxColour(120, 150, 230));
      dc.DrawRectangle(x + 8, y + 1, 9, 7);
      c.Fill(wxColour(120, 190, 120));
      for (int i = 0; i < 3; ++i) dc.DrawRectangle(x + i * 9, y + 16, 7, 7);
      break;
    case 282:  // a data source: a stack of disks
      c.Fill(wxColour(240, 210, 90));
      dc.DrawRectangle(x + 3, y + 4, 18, 16);
      dc.DrawEllipse(x + 3, y + 16, 18, 7);
      dc.SetPen(*wxTRANSPARENT_PEN);
      dc.DrawRectangle(x + 4, y + 18, 16, 2);
      dc.SetPen(*wxBLACK_PEN);
      dc.DrawEllipse(x + 3, y + 1, 18, 7);
      dc.DrawLine(x + 3, y + 10, x + 21, y + 10);
      break;
    case 284:  // the fields: a table with its heading row
      c.Fill(*wxWHITE);
      dc.DrawRectangle(x + 1, y + 3, 22, 18);
      c.Fill(wxColour(120, 150, 230));
      dc.DrawRectangle(x + 1, y + 3, 22, 5);
      for (int row = 0; row < 3; ++row) dc.DrawLine(x + 1, y + 12 + row * 4, x + 23, y + 12 + row * 4);
      dc.DrawLine(x + 9, y + 3, x + 9, y + 21);
      dc.DrawLine(x + 16, y + 3, x + 16, y + 21);
      break;
    default: break;
  }
}

wxBitmap Title(int id, const wxString& text) {
  const wxFont font = FontFromLogFont(MakeLogFont("Arial", -18, 700));
  wxSize extent;
  {
    wxBitmap probe(1, 1);
    wxMemoryDC dc(probe);
    dc.SetFont(font);
    extent = dc.GetTextExtent(text);
  }
  const int height = 32;
  Canvas c(4 + 24 + 8 + extent.x + 4, height);
  TitleIcon(c, id, 4, 3);
  c.dc.SetFont(font);
  c.dc.SetTextForeground(kNavy);
  c.dc.DrawText(text, 4 + 24 + 8, (height - 2 - extent.y) / 2);
  c.dc.SetPen(*wxTRANSPARENT_PEN);
  c.Fill(kNavy);
  c.dc.DrawRectangle(0, height - 2, c.bitmap.GetWidth(), 2);
  return c.Done();
}

// The ends of the link line between a field and a map layer: the line
// leaves the field's end on its row 3 and arrives at the layer's end on it.
constexpr int kEndWidth = 17, kEndHeight = 8;

wxBitmap FieldEnd() {
  Canvas c(kEndWidth, kEndHeight);
  c.dc.DrawCircle(3, 3, 3);
  c.dc.DrawLine(3, 3, kEndWidth, 3);
  return c.Done();
}

wxBitmap LayerEnd() {
  Canvas c(kEndWidth, kEndHeight);
  c.dc.DrawLine(0, 3, 10, 3);
  c.Poly({{10, 0}, {16, 3}, {10, 6}});
  return c.Done();
}

// A record arrow: a triangle pointing back (-1) or on (+1).
wxBitmap RecordArrow(int direction) {
  constexpr int kSize = 12;
  Canvas c(kSize, kSize);
  c.Fill(kNavy);
  c.dc.SetPen(wxPen(kNavy));
  if (direction < 0)
    c.Poly({{8, 1}, {8, 10}, {3, 5}});
  else
    c.Poly({{3, 1}, {3, 10}, {8, 5}});
  return c.Done();
}

std::map<int, wxBitmap> MakeAll() {
  std::map<int, wxBitmap> all;
  all[282] = Title(282, "Select Data Source");
  all[284] = Title(284, "Select Alignment Fields");
  all[285] = Title(285, "Setup Hierarchy");
  all[286] = Title(286, "Create a New Document");
  all[332] = Title(332, "Startup Wizard");
  all[280] = FieldEnd();
  all[281] = LayerEnd();
  all[330] = RecordArrow(-1);
  all[331] = RecordArrow(+1);
  return all;
}

}  // namespace

const wxBitmap& DialogBitmap(int id) {
  static const std::map<int, wxBitmap> all = MakeAll();
  const auto it = all.find(id);
  return it == all.end() ? wxNullBitmap : it->second;
}

}  // namespace zw
