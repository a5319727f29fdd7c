// What the link passes to the driver manager: the driver's name and the
// attributes after it, built from the source type and the chosen file.
#include <cstring>

#include "datasources/DataLink.h"
#include "document/ProgramContext.h"
#include "platform/File.h"

namespace {

constexpr size_t kTabScanBlock = 1024;

// The folder of a path without its last '/'; the root stays "/".
std::string FolderWithoutSlash(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return std::string();
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// A value the project's driver takes whole, whatever ';' it holds.
std::string Braced(const std::string& value) { return "{" + value + "}"; }

}  // namespace

void CDataLink::AddConnectAttribute(const std::string& text) {
  if (!ConnectAttributes.empty()) ConnectAttributes += ';';
  ConnectAttributes += text;
}

bool CDataLink::MapInfoIsNative() const {
  zw::File tab;
  if (!tab.Open(Path, zw::File::kRead)) return false;
  // The type line ("  Type NATIVE ...") may stand on any line of the
  // header; a table without one is native.
  const uint64_t length = tab.Length();
  char block[kTabScanBlock];
  for (uint64_t offset = 0; offset < length;) {
    if (!tab.Seek(offset)) return false;
    const size_t got = tab.Read(block, sizeof block);
    const std::string_view text(block, strnlen(block, got < sizeof block ? got : sizeof block - 1));
    if (text.starts_with("  Type ")) return text.substr(7, 7) == "NATIVE ";
    const size_t end = text.find('\n');
    offset += end == std::string_view::npos ? 1 : end + 1;
  }
  return true;
}

bool CDataLink::BuildConnectString() {
  // A '}' would end a braced value early, in any driver.
  if (Path.find('}') != std::string::npos) {
    Program().ShowError(10160);
    return false;
  }
  const std::string defaultDir = "DefaultDir=" + Braced(FolderWithoutSlash(Path));
  ConnectAttributes.clear();
  TableTypes.clear();
  if (SourceType == SOURCE_MAPINFO && !MapInfoIsNative()) return false;
  switch (SourceType) {
    case SOURCE_TEXT:
      Driver = "Microsoft Text Driver (*.txt; *.csv)";
      AddConnectAttribute(defaultDir);
      Table = FileName;
      break;
    case SOURCE_EXCEL:
      Driver = "Microsoft Excel Driver (*.xls)";
      AddConnectAttribute("DBQ=" + Braced(Path));
      AddConnectAttribute(defaultDir);
      AddConnectAttribute("FIL=excel 5.0");
      AddConnectAttribute("");
      TableTypes = "'TABLE', 'VIEW', 'SYSTEM TABLE'";
      break;
    case SOURCE_ACCESS:
      // The Access driver takes the value up to the next ';' and knows no
      // braces.
      if (Path.find(';') != std::string::npos) {
        Program().ShowError(10161);
        return false;
      }
      Driver = "Microsoft Access Driver (*.mdb)";
      AddConnectAttribute("DBQ=" + Path);
      AddConnectAttribute("FIL=MS Access");
      AddConnectAttribute("");
      TableTypes = "'TABLE'";
      break;
    case SOURCE_FOXPRO:
      Driver = "Microsoft Visual FoxPro Driver";
      AddConnectAttribute("SourceType=DBF");
      AddConnectAttribute("SourceDB=" + Braced(Path));
      AddConnectAttribute("");
      Table = FileTitle;
      break;
    default:
      Driver.clear();
      Table = FileTitle;
      break;
  }
  return true;
}
