/*
 * Gathers facts from uname, text files, the network interface list and an X library loaded at run
 * time, and turns them into short display strings. Two line scanners look up a key's value in a
 * file, and the text functions build their wording on top. A source that fails gives an empty
 * string instead of an error, so callers test for emptiness; the processor text first falls back
 * to the machine name.
 */
#include "platform/SystemFacts.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace zw {

namespace {

// Blanks inside the text stay. The early return covers an empty or all-blank text, for which there
// is no first or last position to cut at.
std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// Stops at the first interface that is up and not loopback. The list is freed from its head, so
// the loop walks a separate pointer.
bool InterfaceUp() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool up = false;
  for (ifaddrs* a = list; a && !up; a = a->ifa_next)
    up = (a->ifa_flags & IFF_UP) && !(a->ifa_flags & IFF_LOOPBACK);
  freeifaddrs(list);
  return up;
}

}  // namespace

std::string OsReleaseValue(const std::string& path, const std::string& key) {
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    // Comparing the key together with its '=' at the line's start keeps "VERSION" from matching
    // "VERSION_ID=12", and "NAME" from matching "PRETTY_NAME=...".
    if (line.compare(0, key.size() + 1, key + "=") != 0) continue;
    std::string value = Trimmed(line.substr(key.size() + 1));
    // The length test keeps a lone quote character from counting as both ends of a pair.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
      value = value.substr(1, value.size() - 2);
    return value;
  }
  return {};
}

std::string ProcFieldValue(const std::string& path, const std::string& key) {
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    const size_t colon = line.find(':');
    // The key is trimmed because such files may pad it before the colon, as in "model name\t: X".
    // Only the first colon splits the line, so the value may hold more of them.
    if (colon == std::string::npos || Trimmed(line.substr(0, colon)) != key) continue;
    return Trimmed(line.substr(colon + 1));
  }
  return {};
}

std::string SystemText(const std::string& osReleasePath) {
  utsname names{};
  if (uname(&names) != 0) return {};
  std::string text = std::string(names.sysname) + " " + names.release;
  const std::string pretty = OsReleaseValue(osReleasePath, "PRETTY_NAME");
  if (!pretty.empty()) text += " (" + pretty + ")";
  return text;
}

std::string CpuText(const std::string& cpuInfoPath) {
  std::string model = ProcFieldValue(cpuInfoPath, "model name");
  if (!model.empty()) return model;
  utsname names{};
  return uname(&names) == 0 ? std::string(names.machine) : std::string();
}

std::string MemoryText(const std::string& memInfoPath) {
  const std::string value = ProcFieldValue(memInfoPath, "MemAvailable");  // "123456 kB"
  if (value.empty()) return {};
  char* end = nullptr;
  const long long kb = std::strtoll(value.c_str(), &end, 10);
  // Parsing stops at the blank before the unit, so "123456 kB" gives 123456. An end pointer that
  // has not moved means there were no digits.
  if (end == value.c_str() || kb < 0) return {};
  char text[64];
  std::snprintf(text, sizeof text, "%lld KB free", kb);
  return text;
}

std::string NetworkText(bool lanUp, bool administrator) {
  if (!lanUp) return {};
  return administrator ? "LAN Support (Administrator)" : "LAN Support (User)";
}

// This tests the real user id, so a set-uid root program started by an ordinary user still reports
// "User".
std::string NetworkText() { return NetworkText(InterfaceUp(), getuid() == 0); }

}  // namespace zw

#include <dlfcn.h>

namespace zw {

std::string XServerVendorText() {
  void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
  if (!x11) return {};
  using OpenFn = void* (*)(const char*);
  using VendorFn = char* (*)(void*);
  using CloseFn = int (*)(void*);
  auto open = reinterpret_cast<OpenFn>(dlsym(x11, "XOpenDisplay"));
  auto vendor = reinterpret_cast<VendorFn>(dlsym(x11, "XServerVendor"));
  auto close = reinterpret_cast<CloseFn>(dlsym(x11, "XCloseDisplay"));
  std::string text;
  // All three functions must be found before a display is opened, so that one that opens can also
  // be closed.
  if (open && vendor && close) {
    if (void* display = open(nullptr)) {
      // The vendor string belongs to the display, so it is copied before the display is closed and
      // the library unloaded.
      if (const char* name = vendor(display)) text = name;
      close(display);
    }
  }
  dlclose(x11);
  return text;
}

}  // namespace zw
