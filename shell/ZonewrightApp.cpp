#include "shell/ZonewrightApp.h"

#include <cstdio>

#include "document/LevelNames.h"
#include "platform/AppFolders.h"
#include "platform/UiServices.h"
#include "resources/StringTable.h"

CZonewrightApp theApp;

CZonewrightApp::CZonewrightApp() = default;

void CZonewrightApp::InitFolders() {
  AppDir = zw::ProgramFolder();
  UserDir = zw::UserFolder();
  ProductName = zw::LoadString(101);
}

std::string CZonewrightApp::FormatError(unsigned id) const {
  return ReplaceMessageTokens(zw::LoadString(id));
}

std::string CZonewrightApp::ReplaceMessageTokens(const std::string& text) const {
  // One pass over the message, so that a level name holding a token stays
  // as typed.
  std::string out;
  size_t pos = 0;
  bool productDone = false;
  std::string product = ProductName.empty() ? zw::LoadString(101) : ProductName;
  while (pos < text.size()) {
    if (text.compare(pos, 3, "-3-") == 0 || text.compare(pos, 3, "-4-") == 0 ||
        text.compare(pos, 3, "-5-") == 0) {
      out += g_LevelNames.Names[text[pos + 1] - '0'];
      pos += 3;
    } else if (!productDone && text.compare(pos, 3, "-P-") == 0) {
      out += product;
      productDone = true;
      pos += 3;
    } else {
      out += text[pos++];
    }
  }
  return out;
}

void CZonewrightApp::ShowError(unsigned id) {
  std::string format = zw::LoadString(210);
  std::string product = ProductName.empty() ? zw::LoadString(101) : ProductName;
  char caption[512];
  std::snprintf(caption, sizeof caption, format.c_str(), product.c_str(), static_cast<int>(id));
  zw::Ui().MessageBox(FormatError(id), caption, zw::MsgButtons::Ok, zw::MsgIcon::Exclamation);
}

void ShowOutOfMemory() {
  zw::Ui().MessageBox(zw::LoadString(10080), theApp.ProductName.empty() ? zw::LoadString(101)
                                                                        : theApp.ProductName,
                      zw::MsgButtons::Ok, zw::MsgIcon::Error);
}
