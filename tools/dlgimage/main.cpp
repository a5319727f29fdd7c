// Writes the dialog picture archive: zw_dlgimage <output path>.
#include <wx/init.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/File.h"
#include "shell/DialogImageArchive.h"
#include "platform/gui/ImageObject.h"
#include "tools/dlgimage/Pictures.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: zw_dlgimage <output dlgimage.bin>\n");
    return 2;
  }
  // Must stay alive while wxWidgets is in use; its destructor shuts the library down when main
  // returns.
  wxInitializer init;
  if (!init.IsOk()) return 1;
  // Needed before encoding, since wxImage has only the BMP handler registered by default and the
  // splash picture is a GIF.
  wxInitAllImageHandlers();

  // The whole archive is built in memory first, so a picture that fails to encode or append ends
  // the run before the output is opened for writing.
  std::vector<uint8_t> archive;
  for (const DialogPicture& picture : DrawDialogPictures()) {
    bool gif = picture.name.size() > 4 && picture.name.substr(picture.name.size() - 4) == ".gif";
    std::string encoded;
    if (!zw::EncodeImage(picture.image, gif ? wxBITMAP_TYPE_GIF : wxBITMAP_TYPE_BMP, &encoded)) {
      std::fprintf(stderr, "zw_dlgimage: cannot encode %s\n", picture.name.c_str());
      return 1;
    }
    std::vector<uint8_t> bytes(encoded.begin(), encoded.end());
    if (!zw::AppendDialogImage(archive, picture.name, bytes)) {
      std::fprintf(stderr, "zw_dlgimage: name too long: %s\n", picture.name.c_str());
      return 1;
    }
  }
  zw::EndDialogImageArchive(archive);

  zw::SafeFileWriter writer(argv[1]);
  // The short circuit keeps the order Begin, Write, Commit, and a failed step skips those after
  // it.
  if (!writer.Begin() || !writer.Write(archive.data(), archive.size()) || !writer.Commit()) {
    std::fprintf(stderr, "zw_dlgimage: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
