// Tool routines the mouse dispatch already calls but whose gestures come
// with their own tools; each body moves to its tool's file when it is built.
#include "mapview/ZonewrightView.h"

void CZonewrightView::ToolLabels(wxDC*, int) {}
