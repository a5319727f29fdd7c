// Tool routines the mouse dispatch already calls but whose gestures come
// with their own tools; each body moves to its tool's file when it is built.
#include "mapview/ZonewrightView.h"

void CZonewrightView::ToolShape(wxDC*, int) {}
void CZonewrightView::ToolText(wxDC*, int) {}
void CZonewrightView::ToolPushpin(wxDC*, int) {}
void CZonewrightView::ToolMoveResize(wxDC*, int) {}
