// The toolbar pictures (16 by 16) and the frame icon, drawn in code.
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/icon.h>
#include <wx/image.h>

#include "platform/gui/PictureCanvas.h"
#include "shell/MainFrame.h"

namespace {

// Width and height of each toolbar picture in pixels, so drawn coordinates run from 0 to 15.
constexpr int kPic = 16;

// A fresh surface for one picture. The magenta given here is the colour Done() turns clear, so no
// shape may be painted in exactly that colour. White is the brush until Fill() or a case sets
// another, which is why some shapes are drawn without a Fill() first.
struct Canvas : zw::PictureCanvas {
  Canvas() : PictureCanvas(kPic, kPic, wxColour(255, 0, 255)) { dc.SetBrush(*wxWHITE_BRUSH); }
  void Magnifier(int sign) {  // sign: +1 plus, -1 minus, 0 back arrow
    dc.SetPen(wxPen(wxColour(90, 60, 20), 3));
    // The handle comes before the lens, so the circle covers its inner end.
    dc.DrawLine(10, 10, 14, 14);
    dc.SetPen(*wxBLACK_PEN);
    Fill(wxColour(200, 230, 255));
    dc.DrawCircle(6, 6, 5);
    dc.SetPen(wxPen(*wxBLACK, 2));
    // Both signs get the level stroke and only a positive one the upright, so +1 draws a plus and
    // -1 a minus.
    if (sign != 0) dc.DrawLine(4, 6, 9, 6);
    if (sign > 0) dc.DrawLine(6, 4, 6, 9);
    if (sign == 0) {
      // Back to a thin pen, as the 2-pixel one would swell the small arrow head.
      dc.SetPen(*wxBLACK_PEN);
      Fill(*wxBLACK);
      Poly({{3, 6}, {6, 3}, {6, 9}});
      dc.DrawLine(6, 6, 9, 6);
    }
  }
  void Arrow() {
    // Sets its own brush, because the Alignment picture calls this with its red one still
    // selected.
    Fill(*wxWHITE);
    Poly({{1, 1}, {1, 12}, {4, 9}, {6, 14}, {8, 13}, {6, 8}, {10, 8}});
  }
  void Letter(const wxString& s, int x, int y, int size, const wxColour& c) {
    dc.SetFont(wxFontInfo(size).Family(wxFONTFAMILY_SWISS).Bold());
    dc.SetTextForeground(c);
    dc.DrawText(s, x, y);
  }
  // Magenta is the clear part of a button's picture.
  wxBitmap Done() {
    // The mask is set on a wxImage, where it is given as a colour; only pixels of exactly this
    // value become clear.
    wxImage image = PictureCanvas::Done().ConvertToImage();
    image.SetMaskColour(255, 0, 255);
    return wxBitmap(image);
  }
};

void Shading(Canvas& c, int level) {
  // Larger blocks for higher levels: territories, districts, regions.
  const wxColour colours[] = {{230, 120, 110}, {120, 190, 120}, {120, 150, 230}, {240, 210, 90}};
  // Cells per side: level 3 gives 4, level 4 gives 2 and any other level a single block.
  int cells = level == 3 ? 4 : level == 4 ? 2 : 1;
  // Whole-number division: 4 cells are 3 pixels each, 2 cells 7, and one cell 14.
  int size = 14 / cells;
  int k = 0;
  for (int y = 0; y < cells; ++y)
    for (int x = 0; x < cells; ++x) {
      // Adding y shifts the colours by one in each row, so blocks above each other differ: with 4
      // cells, row 0 takes 0 1 2 3 and row 1 takes 1 2 3 0.
      c.Fill(colours[(k++ + y) % 4]);
      // One pixel more than the step, so that neighbours share a border line instead of showing a
      // double one.
      c.dc.DrawRectangle(1 + x * size, 1 + y * size, size + 1, size + 1);
    }
}

}  // namespace

wxBitmap ToolPicture(int id) {
  // Each call starts a new canvas, so pens, brushes and fonts changed by one case never reach
  // another picture. An id without a case still gets a plain box.
  Canvas c;
  wxDC& dc = c.dc;
  switch (id) {
    case 57600:  // New: a page with a folded corner
      c.Poly({{3, 1}, {10, 1}, {13, 4}, {13, 14}, {3, 14}});
      dc.DrawLine(10, 1, 10, 4);
      dc.DrawLine(10, 4, 13, 4);
      break;
    case 57601:  // Open: a folder
      c.Fill(wxColour(240, 200, 80));
      c.Poly({{1, 4}, {5, 4}, {6, 5}, {12, 5}, {12, 13}, {1, 13}});
      c.Fill(wxColour(250, 225, 130));
      c.Poly({{3, 8}, {15, 8}, {12, 13}, {1, 13}});
      break;
    case 57603:  // Save: a disk
      c.Fill(wxColour(60, 80, 150));
      dc.DrawRectangle(1, 1, 14, 14);
      c.Fill(*wxWHITE);
      dc.DrawRectangle(4, 1, 8, 6);
      c.Fill(wxColour(190, 190, 190));
      dc.DrawRectangle(4, 10, 8, 5);
      break;
    case 57643:  // Undo: a curved arrow back
      dc.SetPen(wxPen(wxColour(0, 0, 160), 2));
      // DrawArc() fills its sector with the current brush, so the brush must be transparent to
      // leave just the curve.
      dc.SetBrush(*wxTRANSPARENT_BRUSH);
      dc.DrawArc(13, 12, 5, 6, 9, 10);
      dc.SetPen(*wxBLACK_PEN);
      c.Fill(wxColour(0, 0, 160));
      c.Poly({{1, 6}, {7, 2}, {7, 10}});
      break;
    case 32799:  // Clipboard
      c.Fill(wxColour(190, 140, 80));
      dc.DrawRectangle(2, 2, 12, 13);
      c.Fill(*wxWHITE);
      dc.DrawRectangle(4, 4, 8, 9);
      c.Fill(wxColour(120, 120, 120));
      dc.DrawRectangle(5, 1, 6, 3);
      break;
    case 57607:  // Print: a printer with paper
      c.Fill(*wxWHITE);
      dc.DrawRectangle(4, 1, 8, 6);
      c.Fill(wxColour(170, 170, 170));
      dc.DrawRectangle(1, 6, 14, 6);
      c.Fill(*wxWHITE);
      dc.DrawRectangle(4, 10, 8, 5);
      break;
    case 32808:  // Restore Full View: a globe
      c.Fill(wxColour(120, 180, 240));
      dc.DrawCircle(8, 8, 7);
      c.Fill(wxColour(90, 170, 90));
      c.Poly({{4, 4}, {8, 3}, {9, 7}, {6, 9}, {4, 8}});
      c.Poly({{9, 10}, {12, 9}, {12, 13}, {10, 14}});
      break;
    case 32798: c.Magnifier(0); break;
    case 32771: c.Magnifier(1); break;
    case 32772: c.Magnifier(-1); break;
    case 32774:  // Pan: a hand
      c.Fill(wxColour(255, 225, 190));
      // Fingers 3 pixels wide at x 4, 7, 10 and 13; the middle two start at y 1, the outer two at
      // y 3. The palm is drawn afterwards and hides their lower ends.
      for (int i = 0; i < 4; ++i) dc.DrawRoundedRectangle(4 + i * 3, 1 + (i == 1 || i == 2 ? 0 : 2), 3, 9, 1);
      dc.DrawRoundedRectangle(4, 6, 12, 9, 3);
      dc.DrawRoundedRectangle(1, 6, 5, 3, 1);
      break;
    case 32773:  // Query: an arrow and a question mark
      c.Arrow();
      c.Letter("?", 9, 2, 8, wxColour(0, 0, 170));
      break;
    case 32777:  // Alignment: an arrow over a shaded unit
      c.Fill(wxColour(230, 120, 110));
      dc.DrawRectangle(6, 6, 9, 9);
      c.Arrow();
      break;
    case 32782: Shading(c, 3); break;
    case 32783: Shading(c, 4); break;
    case 32784: Shading(c, 5); break;
    case 32788:  // Distance: a ruler
      c.Fill(wxColour(250, 230, 120));
      c.Poly({{1, 11}, {11, 1}, {15, 5}, {5, 15}});
      // Each mark starts 2 right and 2 up from the last, along the ruler's long edge, and runs
      // across it: (4,10) to (6,12), then (6,8) to (8,10).
      for (int i = 0; i < 4; ++i) dc.DrawLine(4 + i * 2, 10 - i * 2, 6 + i * 2, 12 - i * 2);
      break;
    case 32787:  // Alignment Legend: a legend box with swatches
      dc.DrawRectangle(1, 1, 14, 14);
      c.Fill(wxColour(230, 120, 110));
      dc.DrawRectangle(3, 3, 4, 3);
      c.Fill(wxColour(120, 190, 120));
      dc.DrawRectangle(3, 7, 4, 3);
      c.Fill(wxColour(120, 150, 230));
      dc.DrawRectangle(3, 11, 4, 3);
      dc.DrawLine(8, 4, 13, 4);
      dc.DrawLine(8, 8, 13, 8);
      dc.DrawLine(8, 12, 13, 12);
      break;
    case 32832:  // Pushpin
      // The needle goes first, so the head covers its upper end.
      dc.DrawLine(2, 14, 7, 9);
      c.Fill(wxColour(210, 0, 0));
      dc.DrawCircle(10, 6, 5);
      break;
    case 32790:  // Rectangle
      c.Fill(wxColour(200, 230, 255));
      dc.DrawRectangle(1, 3, 14, 10);
      break;
    case 32775:  // Ellipse
      c.Fill(wxColour(200, 230, 255));
      dc.DrawEllipse(1, 3, 14, 10);
      break;
    case 32824:  // Line
      dc.SetPen(wxPen(*wxBLACK, 2));
      dc.DrawLine(2, 13, 14, 3);
      break;
    case 32812: c.Letter("A", 3, 0, 11, *wxBLACK); break;  // Text
    case 32786:  // Labels: a tag with text
      c.Fill(wxColour(255, 255, 200));
      c.Poly({{1, 4}, {12, 4}, {15, 8}, {12, 12}, {1, 12}});
      c.Letter("ab", 2, 3, 6, *wxBLACK);
      break;
    default:
      dc.DrawRectangle(2, 2, 12, 12);
      break;
  }
  return c.Done();
}

wxIcon FrameIcon() {
  // A small map of four shaded territories.
  wxBitmap bitmap(32, 32, 24);
  {
    // The inner block ends the memory DC's life, which releases the bitmap before the icon is
    // copied from it.
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetPen(wxPen(*wxBLACK, 2));
    const wxColour colours[] = {{230, 120, 110}, {120, 190, 120}, {120, 150, 230}, {240, 210, 90}};
    for (int i = 0; i < 4; ++i) {
      dc.SetBrush(wxBrush(colours[i]));
      // i % 2 is the column and i / 2 the row: tile 3 starts at (16, 16). Tiles are 15 wide at a
      // step of 14, so they share borders.
      dc.DrawRectangle(2 + (i % 2) * 14, 2 + (i / 2) * 14, 15, 15);
    }
  }
  wxIcon icon;
  icon.CopyFromBitmap(bitmap);
  return icon;
}
