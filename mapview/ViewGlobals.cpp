/*
 * Defines the global view pointer, null until OnInitialUpdate stores the view.
 */
#include "mapview/ViewGlobals.h"

CZonewrightView* g_pView = nullptr;
