// What the label pass keeps in the view between drawings.
#pragma once

#include "mapview/LabelPlacement.h"
#include "mapview/LabelTextCache.h"

namespace zw::labels {

struct LabelState {
  PlacementGrid grid;
  LabelTextCache texts;
};

// The margins a shield adds around a name label's rectangle, by road class
// (w and h of the label's text with its blanks).
RectL ShieldMargins(int roadClass, int w, int h);

// The state abbreviation of a state number (1 to 72), else empty.
std::string StateAbbreviation(int state);

}  // namespace zw::labels
