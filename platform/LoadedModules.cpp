/*
 * Builds the module list from three sources in turn: the /proc link to the executable, the dynamic
 * linker's object list, and the font files found in the process's memory map. One set of seen
 * paths spans all three, so the first source to name a file decides its kind. ReadModuleFileInfo
 * works separately on a single path and derives the version from the file's name, not from its
 * contents.
 */
#include "platform/LoadedModules.h"

#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/File.h"
#include "platform/FileDates.h"

namespace zw {

namespace {

std::string Upper(std::string text) {
  // The lambda takes unsigned char because toupper is undefined for negative values, which bytes
  // above 127 can be as plain char.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

bool DigitsAndDots(const std::string& text) {
  return !text.empty() && text.front() != '.' &&
         std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) || c == '.'; });
}

std::string ReadLinkPath(const char* link) {
  char buffer[PATH_MAX];
  const ssize_t n = readlink(link, buffer, sizeof buffer - 1);
  // readlink writes no terminating NUL, so the string is built from the returned length.
  return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

std::string RealPath(const std::string& path) {
  // Given a null buffer, realpath allocates the result, which must be copied before it is freed
  // here.
  char* real = realpath(path.c_str(), nullptr);
  if (!real) return {};
  std::string result(real);
  std::free(real);
  return result;
}

int CollectObject(dl_phdr_info* info, size_t, void* data) {
  auto* paths = static_cast<std::vector<std::string>*>(data);
  // The executable has no name here; the virtual object has no file.
  if (info->dlpi_name && info->dlpi_name[0] == '/') paths->push_back(info->dlpi_name);
  // Zero keeps dl_iterate_phdr going; any other value would end the walk at this object.
  return 0;
}

}  // namespace

std::string SharedObjectKind(const std::string& fileName) {
  // The last ".so" counts: "libz.so.1" leaves ".1" and is a DLL, "ld.so.conf" leaves ".conf" and
  // is not. A name that starts with its last ".so" has no stem and gets no kind.
  const size_t at = fileName.rfind(".so");
  if (at == std::string::npos || at == 0) return {};
  const std::string rest = fileName.substr(at + 3);
  if (rest.empty() || (rest[0] == '.' && DigitsAndDots(rest.substr(1)))) return "DLL";
  return {};
}

bool IsFontFile(const std::string& path) {
  static const char* const kExtensions[] = {".ttf", ".otf", ".ttc", ".pfb", ".pfa", ".pcf", ".pcf.gz", ".woff", ".woff2"};
  const std::string lower = Lower(path);
  for (const char* ext : kExtensions) {
    const std::string e(ext);
    if (lower.size() > e.size() && lower.compare(lower.size() - e.size(), e.size(), e) == 0) return true;
  }
  return false;
}

std::vector<std::string> FontFilesInMaps(const std::string& mapsText) {
  std::vector<std::string> fonts;
  std::set<std::string> seen;
  std::istringstream in(mapsText);
  std::string line;
  while (std::getline(in, line)) {
    // address perms offset device inode path: the path starts at the first '/'
    // after the inode.
    const size_t slash = line.find('/');
    // Anonymous memory and entries such as "[heap]" have no path.
    if (slash == std::string::npos) continue;
    const std::string path = line.substr(slash);
    // A file usually takes several lines, one for each mapped range, so repeats are dropped here.
    if (IsFontFile(path) && seen.insert(path).second) fonts.push_back(path);
  }
  return fonts;
}

std::vector<LoadedModule> ListLoadedModules() {
  std::vector<LoadedModule> modules;
  std::set<std::string> seen;
  auto add = [&](const std::string& path, std::string kind) {
    // The path is recorded before the module is added, so a later source that names it again
    // changes nothing.
    if (path.empty() || !seen.insert(path).second) return;
    modules.push_back({Upper(FileNameOf(path)), path, std::move(kind)});
  };
  add(ReadLinkPath("/proc/self/exe"), "EXE");
  std::vector<std::string> objects;
  dl_iterate_phdr(CollectObject, &objects);
  for (const std::string& path : objects) add(path, SharedObjectKind(FileNameOf(path)));
  std::ifstream maps("/proc/self/maps");
  std::stringstream text;
  // Files in /proc report a length of 0, so the text is streamed to its end instead of being sized
  // beforehand.
  text << maps.rdbuf();
  for (const std::string& path : FontFilesInMaps(text.str())) add(path, "FON");
  return modules;
}

std::string GroupedNumber(uint64_t value) {
  const std::string digits = std::to_string(value);
  std::string grouped;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in wherever a multiple of three digits remains: in "1234567" before index 1
    // (six left) and index 4 (three left).
    if (i != 0 && (digits.size() - i) % 3 == 0) grouped.push_back(',');
    grouped.push_back(digits[i]);
  }
  return grouped;
}

std::string SharedObjectVersion(const std::string& realName) {
  const size_t at = realName.rfind(".so.");
  if (at == std::string::npos) return {};
  const std::string rest = realName.substr(at + 4);
  if (!DigitsAndDots(rest)) return {};
  std::vector<std::string> parts;
  std::istringstream in(rest);
  std::string part;
  while (std::getline(in, part, '.') && parts.size() < 4) parts.push_back(part.empty() ? "0" : part);
  while (parts.size() < 4) parts.push_back("0");
  return parts[0] + "." + parts[1] + "." + parts[2] + "." + parts[3];
}

ModuleFileInfo ReadModuleFileInfo(const std::string& path) {
  ModuleFileInfo info;
  // Libraries are often loaded through a short link such as "libz.so.1"; the resolved name can
  // carry the fuller version number.
  const std::string real = RealPath(path);
  if (real.empty()) return info;
  const auto modified = FileModificationTime(real);
  // Returning before any field is set keeps size and date together: both filled or both empty.
  if (!modified) return info;
  info.size = GroupedNumber(File::SizeOf(real));
  info.date = ShortDateText(*modified);
  info.version = SharedObjectVersion(FileNameOf(real));
  return info;
}

}  // namespace zw
