// File > Print, Print Preview and Save As Graphic on the map view.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/TextStyle.h"

class CZonewrightView;

void BindPrintCommands(CZonewrightView& view);

// A batch: one page for each ticked item of the page level, the map shaded
// at the shading level (0: every unit in `colour`), to the printer
// (`format` -1) or as image files in `folder`.
struct PrintBatch {
  std::vector<char> ticked;  // by item number
  int pageLevel = 3, shadingLevel = 3;
  COLORREF colour = 0xFFFFFF;
  int copies = 1;
  int32_t format = -1;
  std::string folder;
};
// The pages one after the other; Esc, a failed print or a picture that
// could not be written ends it. The view and the tree are as before after.
void RunPrintBatch(CZonewrightView& view, const PrintBatch& batch);
