// The passes the render pass calls after the layers: pushpins, texts, shapes
// and pasted images. Until their own drawing exists they draw nothing.
#include <wx/dc.h>

#include "document/ZonewrightDoc.h"
#include "mapview/ZonewrightView.h"

