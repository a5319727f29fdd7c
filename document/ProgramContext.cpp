/*
 * Holds the one context object that the layers share, and builds the program's message texts from
 * the string table. Program() hands out the registered object, or a function-local static while
 * none is registered. ShowError passes its id through FormatError to ReplaceMessageTokens, which
 * draws on g_LevelNames and Product().
 */
#include "document/ProgramContext.h"

#include <cstdio>

#include "document/LevelNames.h"
#include "platform/File.h"
#include "platform/UiServices.h"
#include "resources/StringTable.h"

namespace {
CProgramContext* g_context = nullptr;
}  // namespace

CProgramContext& Program() {
  static CProgramContext standIn;
  return g_context ? *g_context : standIn;
}

// Keeps the bare pointer without owning it, so the object must outlive its registration or be
// replaced by null first.
void SetProgramContext(CProgramContext* context) { g_context = context; }

std::string CProgramContext::Product() const { return ProductName.empty() ? zw::LoadString(101) : ProductName; }

std::string CProgramContext::FormatError(unsigned id) const { return ReplaceMessageTokens(zw::LoadString(id)); }

std::string CProgramContext::ReplaceMessageTokens(const std::string& text) const {
  // One pass over the message, so that a level name holding a token stays
  // as typed.
  std::string out;
  size_t pos = 0;
  bool productDone = false;
  const std::string product = Product();
  while (pos < text.size()) {
    if (text.compare(pos, 3, "-3-") == 0 || text.compare(pos, 3, "-4-") == 0 ||
        text.compare(pos, 3, "-5-") == 0) {
      // The digit is the index: "-4-" gives '4' - '0' = 4, hence Names[4]. A message ending in
      // "-3" matches no token and is copied as it stands.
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

bool CProgramContext::OpenLocatingFile(zw::File& file, const std::string& path, unsigned flags) {
  return file.Open(path, flags);
}

void CProgramContext::ShowError(unsigned id) {
  char caption[512];
  std::snprintf(caption, sizeof caption, zw::LoadString(210).c_str(), Product().c_str(), static_cast<int>(id));
  zw::Ui().MessageBox(FormatError(id), caption, zw::MsgButtons::Ok, zw::MsgIcon::Exclamation);
}

void ShowOutOfMemory() {
  zw::Ui().MessageBox(zw::LoadString(10080), Program().Product(), zw::MsgButtons::Ok, zw::MsgIcon::Error);
}
