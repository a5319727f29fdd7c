#include "document/Globals.h"

CZonewrightDoc* g_pDoc = nullptr;
CZonewrightView* g_pView = nullptr;
CMainFrame* g_pMainFrame = nullptr;
CSidePane* g_pSidePane = nullptr;
