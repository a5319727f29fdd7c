// Which of the document's three shape templates a shape kind (its tool's
// command) takes its style from and gives it back to.
#pragma once

#include <cstdint>

#include "document/ViewTypes.h"

namespace zw {

inline int ShapeTemplateIndex(uint32_t kind) {
  switch (kind) {
    case TOOL_LINE: return 0;
    case TOOL_ELLIPSE: return 1;
    default: return 2;  // rectangles and pasted pictures
  }
}

}  // namespace zw
