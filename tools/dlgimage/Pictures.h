// The pictures of the dialogs and the splash window, drawn pixel by pixel so
// the tool needs no display.
#pragma once

#include <wx/image.h>

#include <string>
#include <vector>

struct DialogPicture {
  std::string name;  // archive name; its extension gives the file format
  wxImage image;
};

std::vector<DialogPicture> DrawDialogPictures();
