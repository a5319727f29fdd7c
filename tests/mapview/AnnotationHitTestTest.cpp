// Hit tests of annotations and the handles of the one being edited: the
// distance to a line, the drawing order that decides which annotation is on
// top, the handles each kind shows, and resizing by a handle.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/utils.h>

#include "document/ZonewrightDoc.h"
#include "mapview/MouseInput.h"
#include "mapview/ZonewrightView.h"
#include "shell/ZonewrightApp.h"
#include "tests/mapview/SmallMapView.h"

namespace {

TEST(DistanceToSegment, MeasuresToTheInfiniteLineInWholePixels) {
  struct Case {
    PointL a, b, p;
    int32_t expected;
  };
  const Case cases[] = {
      {{10, 0}, {10, 50}, {13, 200}, 3},   // vertical: |x - x1|, beyond the ends too
      {{0, 7}, {40, 7}, {-20, 3}, 4},      // horizontal: |y - y1|
      {{0, 0}, {10, 10}, {5, 5}, 0},       // on the diagonal
      {{0, 0}, {10, 10}, {0, 10}, 7},      // foot (5, 5), distance 7.07 truncated
      {{0, 0}, {10, 10}, {30, 30}, 0},     // past the end: the line, not the segment
      {{0, 0}, {20, 10}, {0, 10}, 8},      // foot (4, 2) truncated, distance 8.94
  };
  CZonewrightView view;
  for (const Case& c : cases) {
    g_ptDevice = c.p;
    EXPECT_EQ(view.DistanceToSegment(nullptr, c.a, c.b), c.expected)
        << c.a.x << "," << c.a.y << " " << c.b.x << "," << c.b.y << " at " << c.p.x << "," << c.p.y;
  }
}

class AnnotationHits : public zw::test::SmallMapTest {
 protected:
  void TearDown() override {
    theApp.SymbolDrawOrder = 1234;
    SmallMapTest::TearDown();
  }
  // A logical frame around a device rectangle.
  RectL Frame(int l, int t, int r, int b) {
    const PointL lt = view->DcMap.ToLogical({l, t}), rb = view->DcMap.ToLogical({r, b});
    return {lt.x, lt.y, rb.x, rb.y};
  }
  void Point(int x, int y) {
    g_ptDevice = {x, y};
    g_ptLogical = view->DcMap.ToLogical(g_ptDevice);
  }
  // A shape whose corners are the map points of two device points.
  void Shape(int slot, uint32_t kind, PointL a, PointL b, int16_t pen = 0) {
    MapSymbol& s = doc->Symbols[slot];
    s = MapSymbol{};
    s.Kind = kind;
    s.PenStyle = pen;
    const PointL la = view->DcMap.ToLogical(a), lb = view->DcMap.ToLogical(b);
    s.X1 = static_cast<float>(view->DeviceToMapX(la.x));
    s.Y1 = static_cast<float>(view->DeviceToMapY(la.y));
    s.X2 = static_cast<float>(view->DeviceToMapX(lb.x));
    s.Y2 = static_cast<float>(view->DeviceToMapY(lb.y));
  }
  int HandleCount() const {
    int n = 0;
    for (const RectL& r : view->HandleRects) n += r.left < r.right ? 1 : 0;
    return n;
  }
};

TEST_F(AnnotationHits, TheDrawingOrderDecidesWhichAnnotationIsOnTop) {
  doc->Pushpins[3].Flags = PUSHPIN_IN_USE;
  doc->Pushpins[3].Bounds = Frame(100, 100, 140, 140);
  doc->Texts[7].Flags = 1;
  doc->Texts[7].Bounds = Frame(120, 120, 200, 150);
  struct Case {
    int32_t order;
    int kind, index;
  };
  const Case cases[] = {{1234, 2, 7}, {20134, 1, 3}, {2134, 2, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order);
    theApp.SymbolDrawOrder = c.order;
    Point(130, 130);
    view->HitTestAnnotations(nullptr);
    EXPECT_EQ(view->HitKind, c.kind);
    EXPECT_EQ(view->HitIndex, c.index);
  }
  // A deleted text is not hit; the pushpin below it is.
  doc->Texts[7].Flags |= 2;
  theApp.SymbolDrawOrder = 1234;
  view->HitTestAnnotations(nullptr);
  EXPECT_EQ(view->HitKind, 1);
  Point(300, 300);
  view->HitTestAnnotations(nullptr);
  EXPECT_EQ(view->HitKind, 0);
}

TEST_F(AnnotationHits, AHorizontalLineIsHitOnlyOnItsOwnRowInsideItsEnds) {
  Shape(5, TOOL_LINE, {50, 200}, {250, 200});
  const PointL a = view->DcMap.ToDevice(view->MapToDevice(doc->Symbols[5].X1, doc->Symbols[5].Y1));
  const int row = a.y;
  struct Case {
    int x, y;
    int32_t slot;
  };
  const Case cases[] = {{150, row, 5}, {150, row + 1, -1}, {150, row - 1, -1}, {a.x - 5, row, -1}};
  for (const Case& c : cases) {
    Point(c.x, c.y);
    EXPECT_EQ(view->HitTestShape(nullptr), c.slot) << c.x << "," << c.y;
  }
  // A diagonal line: within 2 pixels of its course.
  Shape(6, TOOL_LINE, {0, 0}, {100, 100});
  Point(52, 50);
  EXPECT_EQ(view->HitTestShape(nullptr), 6);
  Point(60, 50);
  EXPECT_EQ(view->HitTestShape(nullptr), -1);
}

TEST_F(AnnotationHits, EachKindShowsItsHandles) {
  struct Case {
    int32_t kind;
    int count;
  };
  const Case cases[] = {{TOOL_ELLIPSE, 4}, {TOOL_LINE, 2}, {TOOL_TEXT, 8}, {TOOL_PUSHPIN, 8}, {TOOL_RECTANGLE, 8}};
  view->TrackRect = Frame(100, 100, 200, 160);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    view->TrackKind = c.kind;
    view->DrawSelectionHandles(nullptr);
    EXPECT_EQ(HandleCount(), c.count);
    EXPECT_EQ(view->HandleIndex, -1);
    // The pointer on the bottom-right corner finds handle 8 where the kind has it.
    Point(200, 160);
    EXPECT_EQ(view->HitTestHandles(), c.kind == TOOL_ELLIPSE ? -1 : 8);
    view->DrawSelectionHandles(nullptr);  // hides them again
  }
  view->TrackKind = 0;
  EXPECT_EQ(view->HitTestHandles(), -1);
}

TEST_F(AnnotationHits, AHandleResizesAndOnlyAPastedImageKeepsItsRatio) {
  struct Case {
    int16_t pen;
    int32_t kind;
    RectL start;
    int handle;
    PointL to;
    RectL expected;
  };
  const Case cases[] = {
      // The right middle handle of a rectangle moves the right edge only.
      {0, TOOL_RECTANGLE, {0, 0, 1000, 500}, 5, {2000, 900}, {0, 0, 2000, 500}},
      // The same handle of a pasted image keeps height / width = 0.5.
      {11030, TOOL_RECTANGLE, {0, 0, 1000, 500}, 5, {2000, 900}, {0, 0, 2000, 1000}},
      // Top-left corner of an image: the top follows the width.
      {11030, TOOL_RECTANGLE, {0, 0, 1000, 500}, 0, {-1000, 300}, {-1000, -500, 1000, 500}},
      // Bottom middle of an image: the right follows the height.
      {11030, TOOL_RECTANGLE, {0, 0, 1000, 500}, 7, {0, 1000}, {0, 0, 2000, 1000}},
      // An image without height has no ratio: the edges follow the pointer.
      {11030, TOOL_RECTANGLE, {0, 0, 1000, 0}, 7, {0, 400}, {0, 0, 1000, 400}},
      {11030, TOOL_RECTANGLE, {0, 0, 0, 500}, 5, {300, 0}, {0, 0, 300, 500}},
      // A pushpin is not resized.
      {0, TOOL_PUSHPIN, {0, 0, 1000, 500}, 8, {3000, 3000}, {0, 0, 1000, 500}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.handle);
    doc->Symbols[2].Kind = TOOL_RECTANGLE;
    doc->Symbols[2].PenStyle = c.pen;
    view->SelectedShape = 2;
    view->TrackKind = c.kind;
    view->TrackRect = c.start;
    view->HandleIndex = c.handle;
    g_ptLogical = c.to;
    view->TrackHandle(nullptr);
    EXPECT_EQ(view->TrackRect.left, c.expected.left);
    EXPECT_EQ(view->TrackRect.top, c.expected.top);
    EXPECT_EQ(view->TrackRect.right, c.expected.right);
    EXPECT_EQ(view->TrackRect.bottom, c.expected.bottom);
    EXPECT_EQ(view->HandleIndex, c.handle);
  }
}

TEST_F(AnnotationHits, TheSquareConstraintKeepsTheDragDirection) {
  struct Case {
    RectL start, expected;
  };
  const Case cases[] = {
      {{0, 0, 300, 100}, {0, 0, 300, 300}},
      {{0, 0, 300, -100}, {0, 0, 300, -300}},
      {{0, 0, -100, 300}, {0, 0, -300, 300}},
      {{0, 0, 100, 100}, {0, 0, 100, 100}},
  };
  for (const Case& c : cases) {
    view->TrackRect = c.start;
    view->SnapCursorToHandle(nullptr);
    EXPECT_EQ(view->TrackRect.right, c.expected.right);
    EXPECT_EQ(view->TrackRect.bottom, c.expected.bottom);
  }
}

// With a window the pointer itself moves to the constrained corner.
}  // namespace
