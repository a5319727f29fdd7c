// The open document, reachable from everywhere as the rest of the program
// expects. Set when its view is first updated, cleared on close. The windows
// that show it have globals of their own in their folders (g_pView,
// g_pSidePane, g_pMainFrame).
#pragma once

class CZonewrightDoc;

extern CZonewrightDoc* g_pDoc;
