#include "document/ZonewrightDoc.h"
#include "mapview/ZonewrightView.h"

// Placeholder until the loader lands.
bool CZonewrightView::InitMapDocument() { return false; }
