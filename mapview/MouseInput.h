// The pointer state every tool shares, and the modifier keys of the mouse
// message being handled.
#pragma once

#include "document/Records.h"

extern PointL g_ptDevice;      // device pixels
extern PointL g_ptLogical;     // the same in logical units
extern PointL g_ptPress;       // logical position of the last press
extern PointL g_ptDrag;        // logical position of the last press (the Pan tool reuses it)
extern PointL g_ptLastMove;    // device position of the last handled move
extern PointL g_ptLastVertex;  // last polyline vertex, logical
extern int g_mouseKeys;        // wxMOD_CONTROL | wxMOD_SHIFT of the message

class wxBitmap;
class wxMouseEvent;
// The modifier keys of a mouse event as g_mouseKeys holds them.
int MouseKeysOf(const wxMouseEvent& event);

// Inverts the pixels of a line in the bitmap, the end pixel excluded as a
// line drawn to a point leaves it; inverting twice restores the pixels.
void InvertLine(wxBitmap& bitmap, PointL a, PointL b);

constexpr int kMaxPolylineVertices = 5000;
constexpr int kVertexSpacing = 100;  // logical units in x or y
