// The files loaded into the program's own process, as the Loaded Modules
// list shows them: the shared objects the dynamic linker holds, the
// executable, and the font files mapped into memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zw {

struct LoadedModule {
  std::string name;  // the file name, upper-cased
  std::string path;  // as the file system spells it
  std::string kind;  // "DLL", "EXE", "FON" or empty (others)
};

// The own process's modules: the executable first, then the linker's shared
// objects in load order, then the mapped font files, each path once.
std::vector<LoadedModule> ListLoadedModules();

// A file name's kind: "DLL" for a name ending in ".so" or ".so." followed
// by digits and dots, otherwise empty (the executable and fonts are told
// by where they were found).
std::string SharedObjectKind(const std::string& fileName);
// Whether a mapped file is a font (by its extension, any letter case).
bool IsFontFile(const std::string& path);
// The font files named in the text of /proc/<pid>/maps, in order, each once.
std::vector<std::string> FontFilesInMaps(const std::string& mapsText);

// "1,234,567".
std::string GroupedNumber(uint64_t value);
// The numbers after ".so." of a shared object's real file name, padded with
// zeros to four ("libgtk-3.so.0.2406.32" gives "0.2406.32.0"); empty when
// the name has none.
std::string SharedObjectVersion(const std::string& realName);

// What the Version Info column shows of a file: size, modification date and
// version; all empty when the file is gone.
struct ModuleFileInfo {
  std::string size, date, version;
};
ModuleFileInfo ReadModuleFileInfo(const std::string& path);

}  // namespace zw
