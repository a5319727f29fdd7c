/*
 * Holds the program-wide pointer to the open document, initially null.
 */
#include "document/Globals.h"

CZonewrightDoc* g_pDoc = nullptr;
