// The pictures of the side panel's trees, drawn in code: the hierarchy icons
// (16 x 16, white as the mask) and the check-box state images (12 x 12).
#pragma once

#include <wx/imaglist.h>

#include <memory>

// 96 icons: per kind (root 0, territory 6, district 12, region 18) six
// pictures: normal, selected, no members, no members selected, no territory,
// no territory selected; the locked variants 24 further on, the
// alternate-hierarchy variants 48 further on.
std::unique_ptr<wxImageList> MakeHierarchyImages();
// The Layers tab's pictures (16 x 16): 0 blank, 1 a layer sheet, 2 the
// country (the root).
std::unique_ptr<wxImageList> MakeLayerImages();
// 0 empty, 1 empty box, 2 blue check, 3 grey check, 4 red check.
std::unique_ptr<wxImageList> MakeCheckStateImages();
