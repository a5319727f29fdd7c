// Save As Graphic and the image outputs of printing: the file and format
// are chosen here; the render pass writes the picture after its next drawing.
#include <string>

#include "mapview/PrintLayout.h"
#include "mapview/PrintOutputPathDlg.h"
#include "mapview/ZonewrightView.h"
#include "platform/AppFolders.h"
#include "platform/Settings.h"
#include "platform/UiServices.h"

namespace {

struct GraphicChoice {
  int32_t format;
  const char* name;
  const char* filter;
};

constexpr GraphicChoice kChoices[] = {
    {-1, "*.bmp",
     "BMP Files (*.bmp)|*.bmp|PCX Files (*.pcx)|*.pcx|JPEG Files (*.jpg)|*.jpg|TIFF Files (*.tif)|*.tif|GIF Files "
     "(*.gif)|*.gif||"},
    {0, "*.bmp", "BMP Files (*.bmp)|*.bmp||"},
    {1, "*.pcx", "PCX Files (*.pcx)|*.pcx||"},
    {6, "*.jpg", "JPEG Files (*.jpg)|*.jpg||"},
    {8, "*.tif", "TIFF Files (*.tif)|*.tif||"},
    {9, "*.gif", "GIF Files (*.gif)|*.gif||"},
};

}  // namespace

std::string ImageOutputFolder() {
  const std::string folder = zw::GetProfileString(zw::kSettingsSection, "ImagePath", "");
  return folder.empty() ? zw::ProgramFolder() : folder;
}

void CZonewrightView::ChooseGraphicFile(int32_t format) {
  const GraphicChoice* choice = &kChoices[0];
  for (const GraphicChoice& c : kChoices)
    if (c.format == format) choice = &c;
  zw::FileRequest request;
  request.save = true;
  // The dialog starts in the folder of the last picture; the process's
  // current folder stays as it is.
  request.folder = ImageOutputFolder();
  request.fileName = choice->name;
  request.filter = choice->filter;
  request.overwritePrompt = true;
  zw::FileChoice chosen;
  if (!zw::Ui().ChooseFile(request, &chosen) || chosen.path.empty()) {
    GraphicFormat = -1;
    return;
  }
  const int32_t chosenFormat = format >= 0 ? format : zw::print::OutputFormat(chosen.filterIndex);
  GraphicPath = zw::print::WithGraphicExtension(chosen.path, chosenFormat < 0 ? 0 : chosenFormat);
  GraphicFormat = chosenFormat < 0 ? 0 : chosenFormat;
  RequestRedraw(nullptr, true);
}
