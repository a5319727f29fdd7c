// The cursor over the map, chosen from the tool and the pointer's situation,
// and the program's own cursor pictures, drawn here rather than loaded.
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <map>

#include "mapview/ViewLifecycle.h"
#include "document/ViewTypes.h"

namespace {

enum : uint32_t {
  kToolZoomIn = 32771,
  kToolZoomOut = 32772,
  kToolQuery = 32773,
  kToolPan = 32774,
  kToolEllipse = 32775,
  kToolAlignment = 32777,
  kToolAutoAlignRegion = 11045,
  kToolLabels = 32786,
  kToolDistance = 32788,
  kToolRectangle = 32790,
  kToolClipboard = 32799,
  kToolText = 32812,
  kToolLine = 32824,
  kToolPushpin = 32832,
  kToolMoveResize = 11014,
};

// Stock and Res only describe a cursor; nothing is made until CursorFor turns the choice into one.
ViewCursorChoice Stock(wxStockCursor c) { return {ViewCursorChoice::Stock, c}; }
ViewCursorChoice Res(int id) { return {ViewCursorChoice::Resource, id}; }

// The hit kind matters only to the query tool and the flags only to the distance tool. A tool
// without a case shows the arrow.
ViewCursorChoice ToolCursor(uint32_t tool, uint32_t flags, int hitKind) {
  switch (tool) {
    case kToolZoomIn: return Res(131);
    case kToolZoomOut: return Res(132);
    case kToolQuery: return hitKind != 0 ? Res(328) : Stock(wxCURSOR_ARROW);
    case kToolPan: return Res(136);
    case kToolEllipse: return Res(140);
    case kToolAlignment:
    case kToolAutoAlignRegion: return Res(133);
    case kToolLabels: return Res(158);
    case kToolDistance: return Res((flags & VF_KILOMETERS) ? 168 : 137);
    case kToolRectangle: return Res(141);
    case kToolClipboard: return Res(173);
    case kToolText: return Stock(wxCURSOR_IBEAM);
    case kToolLine: return Res(175);
    case kToolPushpin: return Res(193);
    case kToolRendering: return {ViewCursorChoice::Wait, wxCURSOR_WAIT};
    default: return Stock(wxCURSOR_ARROW);
  }
}

// --- pictures ---------------------------------------------------------------

constexpr int kSize = 32;
// Marks the pixels that Finish makes transparent, so no picture may use this colour for something
// meant to be seen.
const wxColour kMaskColour(255, 0, 255);

// A 32 × 32 canvas for one cursor: construct it, draw, then call Finish once as the last step. The
// bitmap is declared before the dc so that it is destroyed after it.
struct Picture {
  wxBitmap bitmap{kSize, kSize, 24};
  wxMemoryDC dc;
  Picture() {
    dc.SelectObject(bitmap);
    dc.SetBackground(wxBrush(kMaskColour));
    dc.Clear();
  }
  // Line and Arrow leave their own pens behind, so the pictures call this again before drawing
  // outlined white shapes.
  void Pens(int width = 1) {
    dc.SetPen(wxPen(*wxBLACK, width));
    dc.SetBrush(*wxWHITE_BRUSH);
  }
  // A black line with a white border on both sides, visible on any map.
  void Line(int x1, int y1, int x2, int y2) {
    // The white line is three pixels wide and goes first; the black one over it leaves a white
    // pixel on each side.
    dc.SetPen(wxPen(*wxWHITE, 3));
    dc.DrawLine(x1, y1, x2, y2);
    dc.SetPen(wxPen(*wxBLACK, 1));
    dc.DrawLine(x1, y1, x2, y2);
  }
  // DrawLine leaves out its end point, which explains the uneven offsets: around x = 8 the black
  // arms cover 1 to 6 and 10 to 15, equally far from the centre, which stays open.
  void Crosshair(int x, int y) {
    Line(x - 7, y, x - 1, y);
    Line(x + 2, y, x + 8, y);
    Line(x, y - 7, x, y - 1);
    Line(x, y + 2, x, y + 8);
  }
  // The tip is at (0, 0), the hotspot ArrowWith passes to Finish.
  void Arrow() {
    const wxPoint pts[] = {{0, 0}, {0, 15}, {4, 11}, {7, 18}, {9, 17}, {6, 10}, {11, 10}};
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawPolygon(7, pts);
  }
  void Text(const wxString& text, int x, int y) {
    dc.SetFont(wxFontInfo(7).Family(wxFONTFAMILY_SWISS).Bold());
    dc.SetTextForeground(*wxBLACK);
    dc.SetTextBackground(*wxWHITE);
    // A solid background puts the letters on white, so they stay readable over a dark map.
    dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
    dc.DrawText(text, x, y);
  }
  wxCursor Finish(int hotX, int hotY) {
    // The bitmap must leave the dc before it is read; after this the dc has nothing to draw on.
    dc.SelectObject(wxNullBitmap);
    wxImage image = bitmap.ConvertToImage();
    image.SetMaskColour(kMaskColour.Red(), kMaskColour.Green(), kMaskColour.Blue());
    // wxCursor takes its hotspot from these image options, so they are set before it is built.
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, hotX);
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, hotY);
    return wxCursor(image);
  }
};

// The handle is drawn first and the white lens covers its upper end. The hotspot is the centre of
// the lens, where the bars of the plus cross.
wxCursor Magnifier(bool plus) {
  Picture p;
  p.Line(17, 17, 27, 27);
  p.dc.SetPen(wxPen(*wxBLACK, 3));
  p.dc.DrawLine(19, 19, 27, 27);
  p.Pens(2);
  p.dc.DrawCircle(11, 11, 8);
  p.dc.SetPen(wxPen(*wxBLACK, 2));
  p.dc.DrawLine(7, 11, 16, 11);
  if (plus) p.dc.DrawLine(11, 7, 11, 16);
  return p.Finish(11, 11);
}

wxCursor Hand() {
  Picture p;
  p.Pens();
  // Four fingers, a thumb and the palm.
  for (int i = 0; i < 4; ++i) p.dc.DrawRoundedRectangle(9 + i * 4, 5 - (i == 1 || i == 2 ? 2 : 0), 5, 14, 2);
  p.dc.DrawRoundedRectangle(4, 13, 8, 5, 2);
  // Without an outline, the white rectangle wipes out the finger lines where they enter the palm.
  // The second one, after the palm is drawn, does the same to the palm's top edge, so hand and
  // fingers read as one shape.
  p.dc.SetPen(*wxTRANSPARENT_PEN);
  p.dc.DrawRectangle(10, 12, 14, 8);
  p.dc.SetPen(*wxBLACK_PEN);
  p.dc.DrawRoundedRectangle(8, 14, 17, 12, 4);
  p.dc.SetPen(*wxTRANSPARENT_PEN);
  p.dc.DrawRectangle(10, 12, 14, 5);
  return p.Finish(16, 16);
}

// The crosshair's centre is the hotspot; the small picture sits to its lower right, clear of the
// point being aimed at.
wxCursor CrossWith(int picture) {
  Picture p;
  p.Crosshair(8, 8);
  p.Pens();
  switch (picture) {
    case 137: p.Text("mi", 14, 17); break;
    case 168: p.Text("km", 14, 17); break;
    case 140: p.dc.DrawEllipse(16, 18, 14, 10); break;
    case 141: p.dc.DrawRectangle(16, 18, 14, 10); break;
    case 175: p.Line(16, 29, 30, 17); break;
    case 173:
      p.dc.DrawRectangle(17, 17, 12, 14);
      // The black clip goes over the top edge of the white board, so it has to be drawn after it.
      p.dc.SetBrush(*wxBLACK_BRUSH);
      p.dc.DrawRectangle(20, 15, 6, 4);
      break;
    default: break;
  }
  return p.Finish(8, 8);
}

wxCursor ArrowWith(int picture) {
  Picture p;
  p.Arrow();
  p.Pens();
  switch (picture) {
    case 133:  // alignment: a small shaded unit under the arrow
      p.dc.SetBrush(wxBrush(wxColour(0, 0, 0), wxBRUSHSTYLE_CROSSDIAG_HATCH));
      p.dc.DrawRectangle(14, 16, 14, 12);
      break;
    case 158: p.Text("A", 15, 16); break;
    case 328: {  // an annotation under the pointer: four-headed arrow
      p.Line(21, 14, 21, 30);
      p.Line(13, 22, 29, 22);
      p.dc.SetPen(*wxBLACK_PEN);
      // The heads are filled black over the ends of the two crossing lines, which meet at (21,
      // 22).
      p.dc.SetBrush(*wxBLACK_BRUSH);
      const wxPoint up[] = {{21, 12}, {18, 16}, {24, 16}};
      const wxPoint down[] = {{21, 31}, {18, 27}, {24, 27}};
      const wxPoint left[] = {{11, 22}, {15, 19}, {15, 25}};
      const wxPoint right[] = {{30, 22}, {26, 19}, {26, 25}};
      p.dc.DrawPolygon(3, up);
      p.dc.DrawPolygon(3, down);
      p.dc.DrawPolygon(3, left);
      p.dc.DrawPolygon(3, right);
      break;
    }
    default: break;
  }
  return p.Finish(0, 0);
}

// The needle's free end at (3, 28) is the hotspot, and the small white circle is a highlight on
// the red head.
wxCursor Pushpin() {
  Picture p;
  p.Line(3, 28, 12, 19);
  p.dc.SetPen(*wxBLACK_PEN);
  p.dc.SetBrush(wxBrush(wxColour(200, 0, 0)));
  p.dc.DrawCircle(19, 12, 7);
  p.dc.SetBrush(*wxWHITE_BRUSH);
  p.dc.DrawCircle(17, 10, 2);
  return p.Finish(3, 28);
}

// Each number ToolCursor passes to Res needs a case here, and in CrossWith or ArrowWith if it goes
// there; otherwise the arrow or a bare shape appears.
wxCursor DrawCursor(int id) {
  switch (id) {
    case 131: return Magnifier(true);
    case 132: return Magnifier(false);
    case 136: return Hand();
    case 137: case 140: case 141: case 168: case 173: case 175: return CrossWith(id);
    case 133: case 158: case 328: return ArrowWith(id);
    case 193: return Pushpin();
    default: return wxCursor(wxCURSOR_ARROW);
  }
}

}  // namespace

ViewCursorChoice ChooseViewCursor(uint32_t tool, uint32_t resumeTool, uint32_t viewFlags,
                                  int hitKind, int handleIndex) {
  // Handles go before the tool. They are numbered row by row in a 3 × 3 grid, so opposite ones add
  // up to 8 and share a cursor: 0 and 8 are the corners on one diagonal. The middle one, 4, leaves
  // the cursor as it is, and other values go on to the tool.
  switch (handleIndex) {
    case 0: case 8: return Stock(wxCURSOR_SIZENWSE);
    case 1: case 7: return Stock(wxCURSOR_SIZENS);
    case 2: case 6: return Stock(wxCURSOR_SIZENESW);
    case 3: case 5: return Stock(wxCURSOR_SIZEWE);
    case 4: return {ViewCursorChoice::Keep, 0};
    default: break;
  }
  // While moving or resizing, the pointer away from a handle shows the cursor of the tool to be
  // resumed; the sizing cursor appears only when that is this same tool.
  if (tool == kToolMoveResize) {
    if (resumeTool == kToolMoveResize) return Stock(wxCURSOR_SIZING);
    return ToolCursor(resumeTool, viewFlags, hitKind);
  }
  return ToolCursor(tool, viewFlags, hitKind);
}

const wxCursor& ViewCursor(int resourceId) {
  // A picture is drawn on its first use and kept. Entries are never removed, so the returned
  // reference stays good while others are added.
  static std::map<int, wxCursor> cache;
  auto it = cache.find(resourceId);
  if (it == cache.end()) it = cache.emplace(resourceId, DrawCursor(resourceId)).first;
  return it->second;
}

wxCursor CursorFor(const ViewCursorChoice& choice) {
  switch (choice.kind) {
    case ViewCursorChoice::Resource: return ViewCursor(choice.id);
    case ViewCursorChoice::Wait: return wxCursor(wxCURSOR_WAIT);
    case ViewCursorChoice::Stock: return wxCursor(static_cast<wxStockCursor>(choice.id));
    case ViewCursorChoice::Keep: break;
  }
  // Keep has no cursor of its own, so callers test for it first, as the view's set-cursor handler
  // does.
  return wxNullCursor;
}
