// The program's current objects, reachable from everywhere as the rest of the
// program expects. Set when the view is first updated, cleared on close.
#pragma once

class CZonewrightDoc;
class CZonewrightView;
class CMainFrame;
class CSidePane;

extern CZonewrightDoc* g_pDoc;
extern CZonewrightView* g_pView;
extern CMainFrame* g_pMainFrame;
extern CSidePane* g_pSidePane;
