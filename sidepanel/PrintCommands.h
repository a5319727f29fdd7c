// File > Print, Print Preview and Save As Graphic on the map view.
#pragma once

#include <wx/event.h>

class CZonewrightView;

void BindPrintCommands(CZonewrightView& view);
