// The one map view of the open document, reachable from the windows above
// it. Set when the view is first updated, cleared when its document closes.
#pragma once

class CZonewrightView;

extern CZonewrightView* g_pView;
