// Saving the picture of the imaging object where the user asked for it.
#pragma once

#include <string>

class BTCImageObject;

// Saves the picture; a failure is shown to the user (message 10090, with
// the file's name). True when the file was written.
bool SavePictureReported(BTCImageObject& picture, const std::string& path, int format);
