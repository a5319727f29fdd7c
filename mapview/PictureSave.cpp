/*
 * Wraps a picture save so that a failure raises a message box before the caller gets false.
 */
#include "mapview/PictureSave.h"

#include <cstdio>

#include "document/ProgramContext.h"
#include "platform/UiServices.h"
#include "platform/gui/ImageObject.h"
#include "resources/StringTable.h"

bool SavePictureReported(BTCImageObject& picture, const std::string& path, int format) {
  if (picture.Save(path, format)) return true;
  char text[1400];
  // The loaded text is the format, so path is its one argument.
  std::snprintf(text, sizeof text, zw::LoadString(10090).c_str(), path.c_str());
  zw::Ui().MessageBox(text, Program().Product(), zw::MsgButtons::Ok, zw::MsgIcon::Exclamation);
  return false;
}
